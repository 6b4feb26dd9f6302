/*
 * Helpers shared by the stock master-data code: placing code-ordered rows into a drawable tree,
 * escaping text for LIKE patterns, drawing the next code in a segmented code tree, and reading y/n
 * flags, typed numbers and plain codes. nextTreeCode builds its pattern with likePrefix, so its
 * SQL must keep the same '!' escape character that escaped uses.
 */
#include "stock/MasterRows.h"
#include "core/Db.h"

#include <QHash>
#include <QVariant>
#include <optional>

namespace lumba::stock {

QList<TreeNode> treeFromCodes(const QList<TreeNode> &rows, int segment)
{
    QList<TreeNode> out;
    QHash<QString, int> at; // folded key -> index in out
    for (const TreeNode &r : rows) {
        TreeNode n = r;
        // Only rows with no preset parent look for one, and keys of one segment or less stay
        // roots. The parent key is the code less its last segment, matched without case: with
        // segment 4, "00010002" goes under "0001" if that row was already placed.
        if (n.parent == -1 && r.key.size() > segment) {
            const auto p = at.constFind(r.key.left(r.key.size() - segment).toLower());
            if (p == at.cend())
                continue; // an orphan: its parent is not shown
            n.parent = *p;
        }
        // A row is registered only after it is placed, so it can parent only later rows; this is
        // why the input must come in code order.
        at.insert(n.key.toLower(), int(out.size()));
        out << n;
    }
    return out;
}

namespace {

QString escaped(const QString &text)
{
    QString s;
    s.reserve(text.size() + 4);
    for (const QChar c : text) {
        // The escape character is doubled too, so "a_b!" becomes "a!_b!!".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            s += QLatin1Char('!');
        s += c;
    }
    return s;
}

} // namespace

QString likePrefix(const QString &text)
{
    return escaped(text) + QLatin1Char('%');
}

QString likeContains(const QString &text)
{
    return QLatin1Char('%') + escaped(text) + QLatin1Char('%');
}

std::optional<QString> nextTreeCode(Db &db, const QString &table, const QString &column, const QString &parent,
                                    const QString &tooDeep, QString *refusal)
{
    constexpr int segment = 4;
    constexpr int levels = 4;
    if (parent.size() >= segment * levels) {
        if (refusal)
            *refusal = tooDeep;
        return std::nullopt;
    }
    // The greatest direct child is the MAX over codes that begin with parent and are exactly one
    // segment longer. Since all candidates have the same length and are zero-padded, text order
    // equals numeric order.
    const QString greatest = db.scalar(QStringLiteral("SELECT MAX(%2) FROM %1 WHERE %2 LIKE ? ESCAPE '!' AND LENGTH(%2) = ?")
                                           .arg(table, column),
                                       {likePrefix(parent), int(parent.size()) + segment})
                                 .toString();
    if (greatest.isEmpty())
        return parent + QStringLiteral("0001");
    bool ok = false;
    const int n = greatest.right(segment).toInt(&ok);
    if (!ok || n >= 9999) {
        if (refusal)
            *refusal = QStringLiteral("该级编码已用完!");
        return std::nullopt;
    }
    // Keeps greatest's own prefix and pads the incremented segment, so "00010009" gives
    // "00010010".
    return greatest.left(greatest.size() - segment) + QStringLiteral("%1").arg(n + 1, segment, 10, QLatin1Char('0'));
}

bool isYes(const QVariant &v)
{
    return v.toString().trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
}

std::optional<Money> typedNumber(const QString &text, bool emptyIsZero)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return emptyIsZero ? std::optional<Money>(Money()) : std::nullopt;
    Money m;
    if (!Money::parse(t, &m))
        return std::nullopt;
    return m;
}

bool isPlainCode(const QString &code)
{
    if (code.isEmpty())
        return false;
    for (const QChar c : code) {
        const ushort u = c.unicode();
        const bool ok = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (!ok)
            return false;
    }
    return true;
}

} // namespace lumba::stock
