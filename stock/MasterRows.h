#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::stock {

// One node of a code tree as the windows draw it (goods types, branches
// and warehouses): nodes come in drawing order, a parent before its
// children; `parent` is the index of the parent node, -1 for a root.
struct TreeNode
{
    QString key;  // the code; a branch node's key is its HotelID followed by "Corp"
    QString text; // the name shown
    int parent = -1;
    bool branch = false;
    QString hotelId; // branch nodes and warehouses: the branch
};

// Places rows given in code order under the nearest node whose key is
// their code less the last `segment` characters (or, for `parentKey`,
// under the node of that key); a row whose parent is not in the tree is
// left out, as the windows never show it.
QList<TreeNode> treeFromCodes(const QList<TreeNode> &rowsInCodeOrder, int segment);

// A LIKE pattern for "begins with" / "contains" the text: % _ and the
// escape character match only themselves. Use with " LIKE ? ESCAPE '!'".
QString likePrefix(const QString &text);
QString likeContains(const QString &text);

// A code tree of 4-digit segments, at most four levels (goods types,
// finance subjects and summaries): the next child code under `parent`
// (empty: a new top-level code) is the greatest child's last segment plus
// one, written with leading zeros, or parent + "0001" for the first child.
// Refused with `tooDeep` below the fourth level and with "该级编码已用完!"
// past the 9999th child. One statement on `table`.`column`.
std::optional<QString> nextTreeCode(Db &db, const QString &table, const QString &column, const QString &parent,
                                    const QString &tooDeep, QString *refusal = nullptr);

// What a save or delete came to: done, or refused with the text the
// operator is shown (nothing written).
struct MasterResult
{
    QString refusal;
    bool done() const { return refusal.isEmpty(); }
    static MasterResult ok() { return {}; }
    static MasterResult refused(const QString &text) { return {text}; }
};

// y/n flags as the tables keep them.
inline QString yn(bool on) { return on ? QStringLiteral("y") : QStringLiteral("n"); }
bool isYes(const QVariant &v);

// A number typed into a field: empty counts as 0 when `emptyIsZero`;
// anything else that is not a number gives nothing.
std::optional<Money> typedNumber(const QString &text, bool emptyIsZero = true);

// Letters and digits only (the codes the stock accepts).
bool isPlainCode(const QString &code);

} // namespace lumba::stock
