/*
 * Builds, reads and edits the non-technician monthly payroll in GZ_PutoutByMonth, on top of the
 * shared wage helpers (wageSheetColumns, openWageMonth, WageTotals, lockWageMonth). generate reads
 * the current columns, refuses when a total's formula is missing, then inside one transaction
 * locks the month, deletes all its rows, copies each non-technician base standard row with the
 * month's sales commission in batched multi-row inserts, and sets the totals. recalculate and
 * store change rows already written; every column name in SQL goes through quoted, which asks
 * WageItems each time.
 */
#include "hr/Payroll.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "hr/WageItems.h"

#include <QSet>
#include <QSqlRecord>
#include <algorithm>

namespace lumba::hr {

namespace {

// The month condition shared by monthGenerated and the totals update; it takes two parameters,
// year then month, and keeps only non-technician rows.
const QString kPayrollMonth = QStringLiteral("ByYear = ? AND ByMonth = ? AND isWaiter = 'n'");

// The employee columns a payroll row copies from the base row.
const QStringList kPayrollEmployee = {QStringLiteral("EmployeSN"),      QStringLiteral("EmployeName"),
                                      QStringLiteral("DepartmentName"), QStringLiteral("EmployeTypeName"),
                                      QStringLiteral("DepartmentSN"),   QStringLiteral("EmployeTypeID"),
                                      QStringLiteral("BankAccount")};

// Values bound in one statement at most, below what either database takes.
constexpr int kValuesPerStatement = 30000;

// Trims and upper-cases a seller or employee code, so " e01 " from the sale lines and "E01" from
// the base row give the same key.
QString employeeKey(const QVariant &v)
{
    return v.toString().trimmed().toUpper();
}

} // namespace

QString Payroll::quoted(const QString &fieldCode) const
{
    // A fresh WageItems is made on every call; the lambdas handed to WageTotals and
    // storeWageAmounts come back here.
    return WageItems(m_db, m_clock).quotedColumn(fieldCode);
}

WageSheet Payroll::columns()
{
    return wageSheetColumns(m_db, m_clock);
}

WageSheet Payroll::open(const QString &year, const QString &month, const QString &nodeKey)
{
    // The tree node's condition is narrowed to non-technician rows before the month's own
    // condition is added by openWageMonth.
    SqlFilter where = wageNodeFilter(nodeKey);
    where.andAlso(QStringLiteral("isWaiter = 'n'"));
    return openWageMonth(m_db, m_clock, year, month, where);
}

bool Payroll::monthGenerated(const QString &year, const QString &month)
{
    // Year and month are trimmed, as generate does, so " 5" and "5" name the same month;
    // technician rows of the month do not count.
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM GZ_PutoutByMonth WHERE ") + kPayrollMonth,
                       {year.trimmed(), month.trimmed()})
               .toInt()
           > 0;
}

QString Payroll::missingFormula()
{
    // Only the first missing name is returned, in the order WageTotals::missing gives them.
    const QStringList missing = WageTotals(columns()).missing();
    return missing.isEmpty() ? QString() : missing.first();
}

Payroll::Result Payroll::generate(const GenerateInput &in, const WageGenerationProbe &probe)
{
    Result result;
    const QString year = in.year.trimmed();
    const QString month = in.month.trimmed();
    const WageSheet sheet = columns();
    const WageTotals totals(sheet);
    // This check runs before the transaction, so a missing formula leaves the database untouched.
    if (!totals.missing().isEmpty())
        return {Outcome::MissingFormula, totals.missing().first(), 0};

    Db::Transaction tx(m_db);
    // The lock comes before the existence check, so two operators cannot both see an empty month
    // and both write it.
    lockWageMonth(m_db, year, month);
    // Returning here leaves before anything is deleted.
    if (!in.replace && monthGenerated(year, month))
        return {Outcome::AlreadyGenerated, {}, 0};
    // No isWaiter condition: the technician sheet's rows of the month go too.
    m_db.exec(QStringLiteral("DELETE FROM GZ_PutoutByMonth WHERE ByYear = ? AND ByMonth = ?"), {year, month});
    if (probe)
        probe(0);

    // The items of the base rows that are columns of both tables.
    QSet<QString> baseColumns;
    for (const QString &c : m_db.tableColumns(QStringLiteral("GZ_BaseStandard")))
        baseColumns.insert(c.toUpper());
    // The sales commission is computed from the sale lines rather than copied, so its column is
    // left out of the copied list below.
    const std::optional<QString> commissionCode = sheet.codeNamed(WageItemName::SaleCommission);
    QStringList copied;
    for (const WageColumn &c : sheet.columns)
        if (!c.isFormula && baseColumns.contains(c.FieldCode.toUpper())
            && !(commissionCode && c.FieldCode.compare(*commissionCode, Qt::CaseInsensitive) == 0))
            copied << c.FieldCode;
    // The select lists the seven employee columns first, then the copied items; the row loop reads
    // the items at offset kPayrollEmployee.size() + c, so this order must stay.
    QStringList select = kPayrollEmployee;
    for (const QString &code : copied)
        select << quoted(code);
    const QList<QSqlRecord> base = m_db.rows(QStringLiteral("SELECT %1 FROM GZ_BaseStandard WHERE isWaiter = 'n' "
                                                            "ORDER BY EmployeSN")
                                                 .arg(select.join(QStringLiteral(", "))));

    // Every seller's commission of the month in one read: each line's
    // commission in ten-thousandths, summed exactly by the database.
    QHash<QString, Money> commissions;
    if (commissionCode) {
        // The day range is built as text from day 01 to day 31 of the typed month.
        for (const QSqlRecord &r : m_db.rows(
                 QStringLiteral("SELECT SalerCode, SUM(ROUND(SaleTcMoney * Number * 10000)) FROM CY_BuyDish "
                                "WHERE isCheckOut = 'y' AND isCancel = 'n' AND isSaleTc = 'y' "
                                "AND CheckoutDate >= ? AND CheckoutDate <= ? GROUP BY SalerCode"),
                 {year + QLatin1Char('-') + month + QStringLiteral("-01"),
                  year + QLatin1Char('-') + month + QStringLiteral("-31")}))
            commissions[employeeKey(r.value(0))] += Money::fromRaw(Money::fromVariant(r.value(1)).raw() / Money::Scale);
    }

    QStringList insertColumns = kPayrollEmployee;
    // These eight columns follow the employee columns in exactly the order the row loop appends
    // their values.
    insertColumns << QStringLiteral("PutoutID") << QStringLiteral("ByYear") << QStringLiteral("ByMonth")
                  << QStringLiteral("CreateDate") << QStringLiteral("Operator") << QStringLiteral("isWaiter")
                  << QStringLiteral("isBackup") << QStringLiteral("isTransfer");
    for (const QString &code : copied)
        insertColumns << quoted(code);
    if (commissionCode)
        insertColumns << quoted(*commissionCode);
    const QString rowMarks = QLatin1Char('(') + QStringList(insertColumns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                             + QLatin1Char(')');
    const QString insertHead =
        QStringLiteral("INSERT INTO GZ_PutoutByMonth (%1) VALUES ").arg(insertColumns.join(QStringLiteral(", ")));
    // For example, 20 insert columns give 1500 rows per statement, so 3200 employees need three
    // statements of 1500, 1500 and 200 rows; max keeps at least one row when the columns alone
    // pass the limit.
    const int rowsPerStatement = std::max(1, kValuesPerStatement / int(insertColumns.size()));
    const QString today = m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));

    // The rows go in a few multi-row statements, however many employees.
    for (int from = 0; from < base.size(); from += rowsPerStatement) {
        const int count = std::min(rowsPerStatement, int(base.size()) - from);
        QVariantList values;
        values.reserve(count * insertColumns.size());
        for (int i = from; i < from + count; ++i) {
            const QSqlRecord &b = base.at(i);
            for (int c = 0; c < kPayrollEmployee.size(); ++c)
                values << b.value(c).toString();
            // Each row gets its own new PutoutID; isWaiter, isBackup and isTransfer are all "n".
            values << NewGuidKey() << year << month << today << in.operatorName << QStringLiteral("n")
                   << QStringLiteral("n") << QStringLiteral("n");
            for (int c = 0; c < copied.size(); ++c) {
                const QVariant v = b.value(int(kPayrollEmployee.size()) + c);
                // A null base cell stays empty; any other value is rounded to cents by wageCell.
                values << (v.isNull() ? wageCell(std::nullopt) : wageCell(Money::fromVariant(v)));
            }
            if (commissionCode)
                values << wageCell(commissions.value(employeeKey(b.value(0))));
        }
        m_db.exec(insertHead + QStringList(count, rowMarks).join(QStringLiteral(", ")), values);
        result.rows += count;
        if (probe)
            probe(result.rows);
    }
    // After the delete the month holds only the rows just written, so this condition reaches
    // exactly those rows.
    totals.update(m_db, [this](const QString &code) { return quoted(code); }, kPayrollMonth, {year, month});
    tx.commit();
    return result;
}

Payroll::Result Payroll::recalculate(const QString &year, const QString &month, const WageQuickFilter &filter)
{
    // As in generate, a missing formula is reported before any transaction starts; success returns
    // Done with rows left at 0.
    const WageTotals totals(columns());
    if (!totals.missing().isEmpty())
        return {Outcome::MissingFormula, totals.missing().first(), 0};
    SqlFilter where;
    where.andAlso(kPayrollMonth, {year.trimmed(), month.trimmed()});
    const SqlFilter quick = filter.condition();
    // An empty quick filter adds nothing, so all the month's non-technician rows are recalculated.
    if (!quick.where.isEmpty())
        where.andAlso(quick.where, quick.params);
    Db::Transaction tx(m_db);
    totals.update(m_db, [this](const QString &code) { return quoted(code); }, where.where, where.params);
    tx.commit();
    return {};
}

bool Payroll::store(const QString &putoutId, const WageAmounts &amounts)
{
    // The amounts are first passed through amountsOfColumns with the columns as they are now.
    const WageAmounts checked = amountsOfColumns(columns(), amounts);
    Db::Transaction tx(m_db);
    const bool stored = storeWageAmounts(m_db, QStringLiteral("GZ_PutoutByMonth"), QStringLiteral("PutoutID"), putoutId,
                                         checked, [this](const QString &code) { return quoted(code); });
    tx.commit();
    return stored;
}

bool Payroll::remove(const QString &putoutId)
{
    // False only when no row had this PutoutID, e.g. after a regeneration gave the month new IDs.
    return m_db.execAffected(QStringLiteral("DELETE FROM GZ_PutoutByMonth WHERE PutoutID = ?"), {putoutId}) > 0;
}

} // namespace lumba::hr
