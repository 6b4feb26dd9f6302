#pragma once

#include "core/Money.h"
#include "dispatch/DispatchSettings.h"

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
};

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

    // Sets gross (the items in use that are additions), deductions (the
    // other items in use) and net (gross − deductions) on every row of the
    // month, in one transaction. Throws DbError.
    void recalculate(const QString &year, const QString &month);

private:
    struct Totals;
    QString quoted(const QString &fieldCode) const;
    std::optional<QString> columnNamed(const WageSheet &sheet, const QString &name) const;

    Db &m_db;
    Db &m_zd;
    const Clock &m_clock;
};

} // namespace lumba::hr
