#pragma once

#include "core/Money.h"
#include "dispatch/DispatchSettings.h"
#include "hr/HrRows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lumba {
class Clock;
class Db;
}

namespace lumba::hr {

// The check of a typed year and month before a wage sheet is shown or
// generated, in the order the checks run.
enum class WageMonthCheck { Ok, NoYear, NoMonth, BadYearFormat, BadMonthFormat, BadDate };
WageMonthCheck checkWageMonth(const QString &year, const QString &month);
// "请输入年份!", "请输入月份!", "年份格式不正确!", "月份格式不正确!",
// "年份或月份输入不正确!"; empty for Ok.
QString wageMonthMessage(WageMonthCheck check);

// The computed items of the sheet, by the names the wage items carry.
namespace WageItemName {
inline const QString SaleCommission = QStringLiteral("推销提成");
inline const QString ServiceCommission = QStringLiteral("服务提成");
inline const QString ServiceTips = QStringLiteral("服务小费");
inline const QString GradeCommission = QStringLiteral("业绩提成");
inline const QString Gross = QStringLiteral("应发工资");
inline const QString Deductions = QStringLiteral("应扣工资");
inline const QString Net = QStringLiteral("实发工资");
} // namespace WageItemName

// A money column of the sheet: a wage item in use (GZ_Item, in ShowOrder)
// or a formula item (GZ_Expression, by code), shown under its name.
struct WageColumn
{
    QString FieldCode;
    QString FieldName;
    bool isFormula = false;
    bool isAddition = false; // OpFlag "加项"
};

// One employee's row of a month (GZ_PutoutByMonth).
struct WageSheetRow
{
    QString PutoutID;
    QString EmployeSN;
    QString EmployeName;
    QString DepartmentName;
    QString EmployeTypeName;
    QString DepartmentSN;
    QString EmployeTypeID;
    QString BankAccount;
    QString ByYear;
    QString ByMonth;
    QString CreateDate;
    QString Operator;
    // By FieldCode, in upper case; no entry (or none) for an empty cell.
    QHash<QString, std::optional<Money>> values;

    std::optional<Money> value(const QString &fieldCode) const { return values.value(fieldCode.toUpper()); }
};

struct WageSheet
{
    QList<WageColumn> columns;
    QList<WageSheetRow> rows;
    // Items and formulas whose column is not in the wage tables: left out.
    QStringList missingColumns;

    // The sum of a column over the rows (the footer).
    Money sum(const QString &fieldCode) const;
    // The code of the column shown under a name.
    std::optional<QString> codeNamed(const QString &name) const;
};

// The rule of totals of every wage sheet: gross (应发工资) is the sum of
// the items in use that are additions, deductions (应扣工资) the sum of the
// other items in use, net (实发工资) gross minus deductions; an empty amount
// counts 0. The sums are made by the database from the stored two-decimal
// amounts, in whole cents, one statement for all the rows a condition
// names, so the totals equal the cells shown however many rows there are.
class WageTotals
{
public:
    explicit WageTotals(const WageSheet &sheet);

    // The result names whose formula item (or its column) is missing.
    QStringList missing() const;
    // Sets the three results (those that exist) on the GZ_PutoutByMonth rows
    // that `condition` selects, with isBackup and isTransfer "n"; does
    // nothing when none of them exists. `quoted` gives a code as a column
    // name. Throws DbError.
    void update(Db &db, const std::function<QString(const QString &)> &quoted, const QString &condition,
                const QVariantList &args) const;

private:
    std::optional<QString> m_gross, m_deductions, m_net;
    QStringList m_additions, m_others;
};

// Two writers rebuild a month (the technician sheet and the payroll), each
// deleting the whole month first: inside the writer's transaction this
// waits for any other writer of the same month and holds it off until the
// commit, so a month is never written by two at once.
void lockWageMonth(Db &db, const QString &year, const QString &month);

// An amount as the two-decimal wage tables keep it: rounded once, half
// away from zero, to cents; null for an empty cell.
Money wageCents(Money m);
QVariant wageCell(const std::optional<Money> &m);

// The wage columns of the sheets: the items in use (in ShowOrder) and the
// formula items (by code) whose column really is in the monthly table,
// checked against its columns; the others are named in missingColumns.
WageSheet wageSheetColumns(Db &db, const Clock &clock);

// The rows of a wage table (GZ_PutoutByMonth, with the month's columns,
// or GZ_BaseStandard) that `where` selects, by employee number, with the
// sheet's columns (which must be columns of the table). Throws DbError.
WageSheet readWageRows(Db &db, const Clock &clock, WageSheet sheet, const QString &table, const SqlFilter &where);

// The rows of a month (GZ_PutoutByMonth) by employee number, with the
// sheet's columns; `where` narrows them further. Throws DbError.
WageSheet openWageMonth(Db &db, const Clock &clock, const QString &year, const QString &month,
                        const SqlFilter &where = {});

// What a generation did.
struct WageGeneration
{
    int rows = 0;
    // Computed items that could not be computed (no column for them in the
    // sheet, or their query failed), by name; their cells stay empty.
    QStringList uncomputed;
};

// Points of a generation where a test may make it fail as a database
// would: called after each row is written, with the rows written so far.
using WageGenerationProbe = std::function<void(int rowsWritten)>;

// The monthly wage sheet: the base wage of every employee plus the seller,
// service and performance commissions and the tips of the month, with the
// gross, deduction and net totals.
class MonthWages
{
public:
    // headOffice holds the card-value log (the recharge commissions); it
    // may be the store connection itself.
    MonthWages(Db &store, Db &headOffice, const Clock &clock) : m_db(store), m_zd(headOffice), m_clock(clock) {}

    // The sheet's columns: the items in use and the formula items whose
    // column really is in the monthly table (checked against its columns).
    WageSheet columns();
    // The rows of a month by employee number.
    WageSheet open(const QString &year, const QString &month);
    bool monthExists(const QString &year, const QString &month);

    struct GenerateInput
    {
        QString year;
        QString month;
        QString hotelId;      // this store: its recharges count
        QString operatorName; // written as Operator
        dispatch::SalesMeasure measure = dispatch::SalesMeasure::QuantityTimesPrice;
    };
    // Replaces every row of the month by a new row per base wage row, with
    // the computed items and the totals, in one transaction: on any failure
    // the month stays as it was. Throws DbError.
    WageGeneration generate(const GenerateInput &in, const WageGenerationProbe &probe = {});

    // Sets gross, deductions and net (WageTotals) on every row of the
    // month, in one transaction. Throws DbError.
    void recalculate(const QString &year, const QString &month);

private:
    QString quoted(const QString &fieldCode) const;

    Db &m_db;
    Db &m_zd;
    const Clock &m_clock;
};

} // namespace lumba::hr
