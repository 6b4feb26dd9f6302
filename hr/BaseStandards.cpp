/*
 * Decides which wage items the base-standard grid shows, and reads and writes GZ_BaseStandard
 * through the shared wage-grid helpers. columns() is the gate: open() reads only its columns, and
 * store() drops any amount outside them before writing.
 */
#include "hr/BaseStandards.h"
#include "core/Db.h"
#include "hr/WageItems.h"

#include <QRegularExpression>
#include <QSet>

namespace lumba::hr {

bool BaseStandards::isComputedItem(const QString &fieldCode, const QString &fieldName)
{
    // Anchored and case-insensitive: "field0804210003" matches, while "Field0804210007" and
    // "Field08042100012" do not.
    static const QRegularExpression systemColumn(QStringLiteral("^Field080421000[1-6]$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QStringList computed = {WageItemName::SaleCommission, WageItemName::ServiceCommission,
                                         WageItemName::GradeCommission, WageItemName::ServiceTips,
                                         QStringLiteral("业绩奖惩"), QStringLiteral("业绩工资")};
    return systemColumn.match(fieldCode).hasMatch() || computed.contains(fieldName);
}

QString BaseStandards::quoted(const QString &fieldCode) const
{
    return WageItems(m_db, m_clock).quotedColumn(fieldCode);
}

WageSheet BaseStandards::columns()
{
    WageSheet sheet;
    QSet<QString> real;
    for (const QString &c : m_db.tableColumns(QStringLiteral("GZ_BaseStandard")))
        real.insert(c.toUpper());
    for (const WageItem &w : WageItems(m_db, m_clock).inUse()) {
        if (isComputedItem(w.FieldCode, w.FieldName))
            continue;
        // A code that fails the check or has no column in the table is listed by name in
        // missingColumns instead of reaching the SQL.
        if (WageItems::isValidColumnCode(w.FieldCode) && real.contains(w.FieldCode.toUpper()))
            sheet.columns << WageColumn{w.FieldCode, w.FieldName, false, w.OpFlag == QStringLiteral("加项")};
        else
            sheet.missingColumns << w.FieldName;
    }
    return sheet;
}

WageSheet BaseStandards::open(const QString &nodeKey)
{
    return readWageRows(m_db, m_clock, columns(), QStringLiteral("GZ_BaseStandard"), wageNodeFilter(nodeKey));
}

bool BaseStandards::store(const QString &employeSN, const WageAmounts &amounts)
{
    // Only the columns typed here are ever written.
    const WageAmounts checked = amountsOfColumns(columns(), amounts);
    Db::Transaction tx(m_db);
    const bool stored = storeWageAmounts(m_db, QStringLiteral("GZ_BaseStandard"), QStringLiteral("EmployeSN"), employeSN,
                                         checked, [this](const QString &code) { return quoted(code); });
    // Committed whether or not the row was found; false only means that no row matched.
    tx.commit();
    return stored;
}

bool BaseStandards::remove(const QString &employeSN)
{
    return m_db.execAffected(QStringLiteral("DELETE FROM GZ_BaseStandard WHERE EmployeSN = ?"), {employeSN}) > 0;
}

} // namespace lumba::hr
