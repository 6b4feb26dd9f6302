#pragma once

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::checkout {

// The takings of settled bills, as the owner reads them every morning and
// the cashiers hand over by them. Every amount counts for the business
// date and the shift that the settlement stamped on the bill, its payment
// rows, hands and lines; shifts are matched by name. Each build reads the
// settled rows afresh with a fixed number of grouped statements, whatever
// the range, and hands its rows back in the order built: nothing is kept
// in a table, so two workstations building at once each get their own.

// At most this many cashier shifts get a column.
inline constexpr int kMaxTakingsShifts = 9;

// What the takings read of the front-desk settings row (SN_config).
struct TakingsSettings
{
    // isQdPDJlcInCw "NW": signed bills, walked-out bills, manager's meals
    // and gift cards are not takings; they are listed with the discounts
    // and left out of the payment types of the day-and-month report.
    bool specialTypesAsDiscount = false;
};
TakingsSettings readTakingsSettings(Db &store);

// The cashier shifts (Sys_BanCi, MokuanID "SN") by ShowOrder: the columns.
QStringList cashierShifts(Db &store);

// ---------------------------------------------------------------------------
// Takings by shift over a range of business dates.

enum class TakingsRowKind { Line, Subtotal, Separator };

struct ShiftTakingsRow
{
    TakingsRowKind kind = TakingsRowKind::Line;
    // The caption; "*小计*" on subtotals, empty on separators.
    QString Field1;
    // Field2 to Field10, one per cashier shift in column order; no value is
    // a null cell (shifts beyond the last, subtotal cells of a shift
    // without bills, separators).
    std::array<std::optional<QString>, kMaxTakingsShifts> cells;
    // The row total the report windows add (AddRowTotals); empty until then.
    QString FiledHz;
};

struct ShiftTakings
{
    QStringList shifts; // the cashier shifts in column order
    QList<ShiftTakingsRow> rows;
    // More than nine cashier shifts: nothing was built.
    bool tooManyShifts = false;
};

// Builds the takings of the bills settled from start to end (business
// dates "yyyy-MM-dd", both included). mode "0": revenue by item category,
// "1": by accounting subject, anything else: no revenue section. Then
// surcharges, turnover subtotal, discounts, discount subtotal, other
// amounts, payment types, payment subtotal (in home currency) and counts,
// with separators between. Money as "0.00" texts, counts as integers.
// Throws DbError.
ShiftTakings BuildDayChargeReport(Db &store, const TakingsSettings &settings, const QString &mode,
                                  const QString &start, const QString &end);

// The row totals FiledHz: the sum of the cells of every cashier shift of
// the report where all of them hold a value, with two decimals; none on
// "单均消费", separators and subtotals with a shift without bills.
void AddRowTotals(ShiftTakings &takings);

// ---------------------------------------------------------------------------
// One business day with its month to date.

// Field1 is the section code (LB, KM, QT, ZS, ZQ, JZ, CS), "XJ" on a
// subtotal, empty on a separator. Field2 caption, Field3 the day, Field4
// the month to date, Field5 the daily average of the month, Field6 and
// Field7 the discount-and-give amounts of the day and the month (revenue
// rows). Cells a section does not use are empty.
struct DayMonthRow
{
    QString Field1;
    QString Field2;
    QString Field3;
    QString Field4;
    QString Field5;
    QString Field6;
    QString Field7;
};

struct DayMonthTakings
{
    QString monthStart; // "yyyy-MM-01"
    int dayCount = 1;   // days of the month to date
    QList<DayMonthRow> rows;
};

// Builds the report of the business date (a valid "yyyy-MM-dd"; anything
// else builds nothing). mode as for BuildDayChargeReport. Throws DbError.
DayMonthTakings BuildDayMonthReport(Db &store, const TakingsSettings &settings, const QString &mode,
                                    const QString &date);

// ---------------------------------------------------------------------------
// Day by day over a range.

struct DayCompareRow
{
    QString OpenDate;
    qint64 OpenDiskCount = 0;
    qint64 PersonNumber = 0;
    Money CheckoutMoney;
    Money AgioZsMoney;
    Money RealMoney; // received: RealMoney + DepositaMoney of the bills
    qint64 CheckoutCount = 0;
    Money BillAvgMoney;   // RealMoney / CheckoutCount to the cent; 0 without bills
    Money PersonAvgMoney; // RealMoney / PersonNumber to the cent; 0 without guests
};

// One row per date from start to end, ascending; none when the end is
// before the start. Two grouped statements, whatever the range. Throws DbError.
QList<DayCompareRow> BuildCompareTable(Db &store, const QDate &start, const QDate &end);

// ---------------------------------------------------------------------------
// The footer under the takings by shift.

struct FootMemoRequest
{
    QString hotelId; // the operator's store: top-ups made there
    QString start;
    QString end;
    // The day report leaves out top-ups booked under the back-office shift.
    bool leaveOutBackOffice = false;
};

// "备注:", the card top-ups of the head office's card-value log (left out
// when headOffice is null: it could not be reached), ticket and coupon
// sales and the tickets and coupons taken in, one entry a line indented
// by nine spaces, lines joined by carriage returns. Throws DbError.
QString BuildFootMemo(Db &store, Db *headOffice, const FootMemoRequest &request);

// Money divided by a count, rounded half away from zero to the cent.
Money moneyPerCount(Money total, qint64 count);
// Money divided by a count, rounded half away from zero to four decimals
// (daily averages before they are shown).
Money moneyDivided(Money total, qint64 count);

} // namespace lumba::checkout
