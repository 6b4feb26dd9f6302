#pragma once

#include "checkout/SettledBill.h"
#include "frontdesk/HandRow.h"
#include "orders/OrderLine.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumba {
class Db;
}

namespace lumba::checkout {

// What a manager checks of a business day: the lines given free, the
// cancelled lines and hands, the bills settled more than once, and the key
// operations. Each reads with one statement and hands its rows back in a
// fixed order; nothing is written.

// Lines given free and not cancelled, not parts of a set, whose business
// date is the day; by order time, bill and position. Throws DbError.
QList<orders::OrderLine> readGivenLines(Db &db, const QString &day);

// Cancelled lines, not parts of a set, of the day; by order time, bill and
// position. A line given and cancelled later is listed here only.
QList<orders::OrderLine> readCancelledLines(Db &db, const QString &day);

// Cancelled hands opened on the day, by opening time (then their key).
QList<frontdesk::Hand> readCancelledHands(Db &db, const QString &day);

// The caption of the line box under the cancelled hands.
QString cancelledHandLinesCaption(const frontdesk::Hand *hand);

// Settled bills of the day settled more than once, by settlement number.
QList<CheckoutHeader> readReSettledBills(Db &db, const QString &day);

// What a re-settled bill's guest paid: RealMoney + DepositaMoney.
Money BillRealMoney(const CheckoutHeader &h);

// One row of the key-operation log.
struct OperateLogRow
{
    qint64 LogID = 0;
    QString OpTypeID, OpMemo, OpReason, CreateDate, Operator, CurPosName;
};

// The type choice of the key-operation log, "全部" first.
QStringList keyOperationChoices();

// Log rows whose CreateDate ("yyyy-MM-dd HH:mm") falls on a day from
// start to end (both "yyyy-MM-dd", included whole) and, unless the choice
// is "全部", whose type is one of the choice's codes; by time, then in
// the order written. A choice the list does not know gives no rows.
QList<OperateLogRow> readKeyOperations(Db &db, const QString &start, const QString &end, const QString &choice);

} // namespace lumba::checkout
