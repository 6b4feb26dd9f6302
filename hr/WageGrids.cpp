/*
 * Filters, parses and stores the money cells of the wage grids. WageQuickFilter tests a loaded row
 * in memory with matches() and gives the matching SQL condition with condition(). wageNodeFilter
 * limits rows to one node of the company tree, parseWageAmount reads one typed amount,
 * amountsOfColumns keeps only the amounts the sheet has columns for, and storeWageAmounts writes a
 * set of amounts into one row.
 */
#include "hr/WageGrids.h"
#include "core/Db.h"
#include "hr/CorpTree.h"

#include <QRegularExpression>

namespace lumba::hr {

const QString kBadWageAmount = QStringLiteral("金额格式不正确!");

bool WageQuickFilter::matches(const WageSheetRow &row) const
{
    if (isOpen())
        return true;
    // Field::Number tests the employee number and any other field tests the name, as a
    // case-insensitive substring.
    const QString &value = field == Field::Number ? row.EmployeSN : row.EmployeName;
    return value.contains(text, Qt::CaseInsensitive);
}

SqlFilter WageQuickFilter::condition() const
{
    SqlFilter f;
    if (isOpen())
        return f;
    // The leading % lets the text match anywhere in the column, as the substring test in matches()
    // does.
    f.andAlso(field == Field::Number ? QStringLiteral("EmployeSN LIKE ? ESCAPE '!'")
                                     : QStringLiteral("EmployeName LIKE ? ESCAPE '!'"),
              {QLatin1Char('%') + likePrefix(text)});
    return f;
}

SqlFilter wageNodeFilter(const QString &nodeKey)
{
    SqlFilter f;
    if (nodeKey.isEmpty())
        return f;
    const NodeKey k = parseNodeKey(nodeKey);
    // A company node keeps departments whose HotelID starts with the node's code; any other node
    // keeps department numbers that start with it.
    if (k.isCompany)
        f.andAlso(QStringLiteral("DepartmentSN IN (SELECT DepartmentSN FROM HR_Department WHERE HotelID LIKE ? ESCAPE '!')"),
                  {likePrefix(k.code)});
    else
        f.andAlso(QStringLiteral("DepartmentSN LIKE ? ESCAPE '!'"), {likePrefix(k.code)});
    return f;
}

bool parseWageAmount(const QString &text, std::optional<Money> *out)
{
    const QString t = text.trimmed();
    // Blank text is a valid entry that means no amount: `out` becomes nullopt and the result is
    // true.
    if (t.isEmpty()) {
        *out = std::nullopt;
        return true;
    }
    // Accepts an optional sign, up to 14 whole digits and at most two decimals: "12.5", "3." and
    // "-.5" pass, while "1.234" fails.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]{1,14}(\\.[0-9]{0,2})?$|^[+-]?\\.[0-9]{1,2}$"));
    Money m;
    if (!pattern.match(t).hasMatch() || !Money::parse(t, &m))
        return false;
    *out = m;
    return true;
}

WageAmounts amountsOfColumns(const WageSheet &sheet, const WageAmounts &amounts)
{
    WageAmounts out;
    // Keys are matched against the columns without regard to case and stored under the column's
    // own FieldCode spelling; a key with no matching column is dropped.
    for (auto it = amounts.cbegin(); it != amounts.cend(); ++it)
        for (const WageColumn &c : sheet.columns)
            if (c.FieldCode.compare(it.key(), Qt::CaseInsensitive) == 0)
                out.insert(c.FieldCode, it.value());
    return out;
}

bool storeWageAmounts(Db &db, const QString &table, const QString &keyColumn, const QString &key,
                      const WageAmounts &amounts, const std::function<QString(const QString &)> &quoted)
{
    QStringList sets;
    QVariantList values;
    for (auto it = amounts.cbegin(); it != amounts.cend(); ++it) {
        sets << quoted(it.key()) + QStringLiteral(" = ?");
        values << wageCell(it.value());
    }
    values << key;
    // Both flags are always reset, so an empty map still runs the update. The result is true when
    // at least one row has the key.
    return db.execAffected(QStringLiteral("UPDATE %1 SET %2isBackup = 'n', isTransfer = 'n' WHERE %3 = ?")
                               .arg(table, sets.isEmpty() ? QString() : sets.join(QStringLiteral(", ")) + QStringLiteral(", "),
                                    keyColumn),
                           values)
           > 0;
}

} // namespace lumba::hr
