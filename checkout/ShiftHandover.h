#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::checkout {

// The cashier's handover sheet at the end of a shift: what the shift took
// in on its settled bills, by payment type, and besides the bills (locker
// hire, private coaching, card top-ups, ticket and coupon sales), with the
// one total the cashier hands over. Every build reads afresh with a fixed
// number of statements, whatever the day holds.

// Which rows the sheet covers. An empty shift or operator is no filter.
struct HandoverFilter
{
    QString date;         // the business date "yyyy-MM-dd"
    QString shiftName;    // the cashier shift's name
    QString operatorName; // the cashier's name
};

// What the customer-service area adds to the sheet: the locker hires and
// the private coaching sales of the business date. That area registers it
// with the module registry; while none is registered both are 0. Runs on
// the store connection; throws DbError.
class HandoverSideTakings
{
public:
    virtual ~HandoverSideTakings() = default;
    // The money taken for locker hires (rent and deposit, less deposits
    // paid back): DepositMoney of the hires opened on the date (OpenDate),
    // by the operator (Operator) and in the shift (BanCiName) when given.
    virtual Money lockerHire(Db &store, const HandoverFilter &filter) = 0;
    // The audited private coaching sales of the date (OpenDate, isAudit
    // "y"): SumMoney, by the operator (Auditor) and in the shift
    // (BanCiName) when given.
    virtual Money coachingSales(Db &store, const HandoverFilter &filter) = 0;
};

// The sheet as asked at the window: the date, the shift and the operator
// as typed there, and the logged-in operator's store (top-ups made there).
struct HandoverRequest
{
    QString date;
    QString shiftText;    // "全部" or blank: every shift
    QString operatorText; // blank: every operator
    QString hotelId;
};

// The sums over the shift's settled bills (one row, "DbTitle").
struct HandoverBillSums
{
    Money InGiftsMoney;
    Money OutGiftsMoney;
    Money InvoiceMoney;
    Money DepositaMoney;
    Money SumMoney;
    Money AgioZsSumMoney;
    Money WaiterFeeMoney;
    Money FeeMoney;
    Money RealMoney; // FeeMoney + RealMoney + DepositaMoney of the bills
    int billCount = 0;
};

// One payment type of those bills ("DbDetail").
struct HandoverPayment
{
    QString CheckTypeName;
    Money RealMoney;
};

struct ShiftHandover
{
    // The sheet's texts, as the template reads them.
    QString RptDate;             // the business date
    QString RptTime;             // the shift typed, or "全部"
    QString RptOperator;         // the operator typed, or "全部"
    QString CabinetMoneyStr;     // locker hire, two decimals
    QString TeacherStr;          // private coaching, two decimals
    QString CardMoneyStr;        // "(C)<payment type>:<amount>" entries, "0" for none, empty when not read
    QString TaoPiaoQuanMoneyStr; // "<payment type>:<amount>" entries, "0" for none
    QString SumMoneyStr;         // the total, two decimals

    HandoverBillSums DbTitle;
    QList<HandoverPayment> DbDetail; // by the payment types' order, then name
    Money total;
    // False when the head office could not be reached: no top-ups read.
    bool topUpsRead = false;
};

// The filter a request stands for: the trimmed operator text, the shift
// text unless it is blank or "全部".
HandoverFilter handoverFilter(const HandoverRequest &request);

// Builds the sheet. headOffice is null when it cannot be reached: the
// top-ups are then left out (CardMoneyStr empty) and the caller says so.
// side is null while no area provides the locker and coaching takings.
// Ticket and coupon sales count when their finance record carries the
// module code of the catalogue settings row (CY_config.MokuanID).
// Throws DbError.
ShiftHandover BuildShiftHandover(Db &store, Db *headOffice, HandoverSideTakings *side, const HandoverRequest &request);

} // namespace lumba::checkout
