/*
 * Carries out the order window's commands on a line, hand or bill: giving a line free, cancelling
 * a bill or a hand, and changing a line's tip, salesman or commission employee. Authorisation is
 * settled first from SN_config settings and the operator's own rights; each write then rereads the
 * line or hand in a transaction, repeats its check, and updates only on Ok. Checks return enums
 * that the message functions turn into the texts shown. Cancels also cancel queued technician
 * items, free the place's beds and, once no hand is left, delete the provisional checkout.
 */
#include "frontdesk/LineCommands.h"
#include "core/CodeText.h"

#include "core/BusinessDate.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Rights.h"
#include "dispatch/RotationQueue.h"
#include "frontdesk/HandRow.h"
#include "frontdesk/PlaceBeds.h"

#include <QSqlRecord>

namespace lumba::frontdesk {

using orders::OrderLine;

namespace {

// Written to SvrEndTime as hours and minutes.
QString hhmm(const QDateTime &t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

// An amount as the log writes it: no trailing zeros ("30", "12.5").
QString plainAmount(Money m)
{
    // Fifteen significant digits in 'g' format drop trailing zeros: 30.00 gives "30", 12.50 gives
    // "12.5".
    return QString::number(m.toDouble(), 'g', 15);
}

// A supervisor's answer counts only when the dialog was not abandoned.
Authorisation supervisorAnswer(AuthorisationQuestions &q, const QString &code)
{
    // An empty reason or "n" marks the dialog as abandoned: the authoriser is cleared and the
    // reason kept as returned.
    Authorisation a = q.supervisor(code);
    if (a.reason.isEmpty() || a.reason == QLatin1String("n"))
        a.authoriser.clear();
    return a;
}

// The provisional checkout rows of a bill (a printed provisional bill and
// its payment rows) go with its last hand.
void deleteProvisionalCheckout(Db &db, const QString &ktsn)
{
    // The detail rows go first, while CY_CheckOut still holds the CKSN values their subquery
    // needs.
    db.exec(QStringLiteral("DELETE FROM CY_CheckOutDetail WHERE CKSN IN (SELECT CKSN FROM CY_CheckOut WHERE KTSN = ?)"),
            {ktsn});
    db.exec(QStringLiteral("DELETE FROM CY_CheckOut WHERE KTSN = ?"), {ktsn});
}

std::optional<OrderLine> lineOf(Db &db, const QString &buyItemLsh)
{
    // A cancelled line is treated like a missing one, so the callers report Gone for both.
    auto line = orders::readOrderLine(db, buyItemLsh);
    if (line && isYes(line->isCancel))
        return std::nullopt;
    return line;
}

} // namespace

// ---- settings ----

LineCommandSettings readLineCommandSettings(Db &db)
{
    // The first settings row by RowID is read; without one, the fields keep their defaults.
    // GNumberMinute is 0 when its column is NULL.
    LineCommandSettings s;
    if (const auto r = db.row(QStringLiteral("SELECT isGiveAudit, isGiveReason, isAllCancelAudit, isAllCancel, isPrintToCF, "
                                             "isPrintToDL FROM SN_config ORDER BY RowID LIMIT 1"))) {
        s.isGiveAudit = r->value(0).toString();
        s.isGiveReason = r->value(1).toString();
        s.isAllCancelAudit = r->value(2).toString();
        s.isAllCancel = r->value(3).toString();
        s.isPrintToCF = r->value(4).toString();
        s.isPrintToDL = r->value(5).toString();
    }
    s.GNumberMinute = db.scalar(QStringLiteral("SELECT COALESCE(GNumberMinute, 0) FROM sys_system WHERE MokuanID = 'SN'"), {}, 0)
                          .toInt();
    return s;
}

OperatorFlags operatorFlags(const OperatorSession &session)
{
    OperatorFlags f;
    f.EmployeName = session.employeName();
    f.isGiveItemAudit = session.text(QStringLiteral("isGiveItemAudit"));
    f.isNorAudit = session.text(QStringLiteral("isNorAudit"));
    f.XdhChangeItemNumber = session.text(QStringLiteral("XdhChangeItemNumber"));
    return f;
}

// ---- authorisation ----

Authorisation giveAuthorisation(const LineCommandSettings &s, const OperatorFlags &op, AuthorisationQuestions &q)
{
    // A supervisor is asked when give audit is on and the operator lacks the own give-audit right.
    // Otherwise, without a required reason the operator authorises alone; with one, the operator
    // authorises only when a real reason was typed, else the authoriser stays empty.
    if (isYes(s.isGiveAudit) && !isYes(op.isGiveItemAudit))
        return supervisorAnswer(q, QStringLiteral("GiveItem"));
    if (!isYes(s.isGiveReason))
        return {op.EmployeName, noReasonGiven()};
    Authorisation a;
    a.reason = q.giveReason();
    if (!a.reason.isEmpty() && a.reason != QLatin1String("n"))
        a.authoriser = op.EmployeName;
    return a;
}

Authorisation cancelAuthorisation(const LineCommandSettings &s, const OperatorFlags &op, AuthorisationQuestions &q)
{
    // A reason is asked unless isAllCancelAudit says no.
    const bool askReason = !isNo(s.isAllCancelAudit);
    // A supervisor must authorise when isAllCancel is on and the operator lacks isNorAudit; the
    // supervisor's reason is then replaced when no reason is wanted, but the authoriser is kept.
    const bool supervisor = isYes(s.isAllCancel) && !isYes(op.isNorAudit);
    if (supervisor) {
        Authorisation a = supervisorAnswer(q, QStringLiteral("BillCancel"));
        if (!askReason)
            a.reason = noReasonGiven();
        return a;
    }
    if (!askReason)
        return {op.EmployeName, noReasonGiven()};
    return {op.EmployeName, q.cancelReason()};
}

// ---- checks ----

QString giveMessage(GiveCheck check)
{
    // Ok and Gone give an empty text.
    switch (check) {
    case GiveCheck::Settled:
        return QStringLiteral("所选项目已结帐,不能赠送!");
    case GiveCheck::CannotGive:
        return QStringLiteral("所选项目不能赠送!");
    case GiveCheck::AlreadyGiven:
        return QStringLiteral("所选项目已赠送!");
    case GiveCheck::Ok:
    case GiveCheck::Gone:
        break;
    }
    return {};
}

// Checked in this order, so a settled line reports Settled even if it is also given.
GiveCheck checkGive(const OrderLine &line)
{
    if (isYes(line.isCheckOut))
        return GiveCheck::Settled;
    if (isNo(line.isCanGive))
        return GiveCheck::CannotGive;
    if (isYes(line.isGive))
        return GiveCheck::AlreadyGiven;
    return GiveCheck::Ok;
}

// The two settled texts differ only by whether the change came from the button or another entry
// path.
QString quantityMessage(QuantityCheck check, QuantityEntry entry)
{
    switch (check) {
    case QuantityCheck::Settled:
        return entry == QuantityEntry::Button
                   ? QStringLiteral("所选项目已结帐,请再给该项目点单,数量或正或负,达到重点单修正该项目数量的目的【冲红】!")
                   : QStringLiteral("所选项目已结帐,请再点给此项目点单,数量或正或负,达到重点单修正该项目数量的目的【冲红】!");
    case QuantityCheck::Timed:
        return QStringLiteral("所选项目是计时计价项目,不能改数量!");
    case QuantityCheck::Ok:
        break;
    }
    return {};
}

QuantityCheck checkQuantityChange(const OrderLine &line)
{
    if (isYes(line.isCheckOut))
        return QuantityCheck::Settled;
    if (line.DishTypeFlag == orders::LineKind::Timed)
        return QuantityCheck::Timed;
    return QuantityCheck::Ok;
}

// An operator with XdhChangeItemNumber never needs a supervisor; for others one is needed once
// more than GNumberMinute minutes have passed since the line was ordered. Example: a limit of 10
// and a line ordered 12 minutes ago need a supervisor.
bool quantityNeedsSupervisor(const OrderLine &line, const LineCommandSettings &s, const OperatorFlags &op,
                             const Clock &clock)
{
    if (isYes(op.XdhChangeItemNumber))
        return false;
    return MinutesSince(clock, line.BuyDishDate, line.BuyDishTime) > s.GNumberMinute;
}

// ---- giving ----

GiveCheck giveLine(Db &db, const QString &buyItemLsh, const Authorisation &a)
{
    // Reading and checking inside the transaction means the check sees the line as it is when the
    // update runs.
    Db::Transaction tx(db);
    const auto line = lineOf(db, buyItemLsh);
    if (!line)
        return GiveCheck::Gone;
    const GiveCheck check = checkGive(*line);
    if (check != GiveCheck::Ok)
        return check;
    // The status is left alone: giving a line changes its price, not its
    // service.
    const int changed = db.execAffected(QStringLiteral("UPDATE CY_BuyDish SET Memo = ?, KeyAuditOperator = ?, KeyAuditMemo = ?, "
                                                       "isGive = 'y', AgioRate = 1, GiveNumber = Number "
                                                       "WHERE BuyItemLsh = ? AND COALESCE(isCheckOut, 'n') <> 'y' AND COALESCE(isGive, 'n') <> 'y'"),
                                        {QStringLiteral("赠送"), a.authoriser, a.reason, buyItemLsh});
    // The update's WHERE repeats the settled and given tests, so a line that changed after it was
    // read updates nothing and is reported Gone without a commit. AgioRate 1 and GiveNumber =
    // Number give the whole quantity free.
    if (changed == 0)
        return GiveCheck::Gone;
    tx.commit();
    return GiveCheck::Ok;
}

// ---- cancelling ----

BillCancelCheck checkBillCancel(Db &db, const QString &ktsn)
{
    // Any hand of the bill not cancelled and in status 4, 6 or 8 blocks the whole cancel.
    const int blocking = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = ? AND isCancel = 'n' "
                                                  "AND Status IN ('4', '6', '8')"),
                                   {ktsn}, 0)
                             .toInt();
    return blocking > 0 ? BillCancelCheck::PrintedOrSettled : BillCancelCheck::Ok;
}

HandCancelCheck checkHandCancel(Db &db, const QString &yksn)
{
    // A missing hand is read with an empty YKSN; it and a cancelled hand are Gone. A hand that
    // left early and is not settled cannot be cancelled.
    const Hand h = readHand(db, yksn);
    if (h.YKSN.isEmpty() || isYes(h.isCancel))
        return HandCancelCheck::Gone;
    if (h.Status.trimmed() == HandStatus::LeftEarly && !isYes(h.isCheckout))
        return HandCancelCheck::LeftEarlyUnsettled;
    return HandCancelCheck::Ok;
}

BillCancelCheck cancelBill(Db &db, const Clock &clock, const OpeningContext &c, const QString &ktsn,
                           const Authorisation &a)
{
    Db::Transaction tx(db);
    const BillCancelCheck check = checkBillCancel(db, ktsn);
    if (check != BillCancelCheck::Ok)
        return check;
    // Queued technician items are cancelled first, then each remaining hand's beds are freed,
    // PersonNum rounded to whole people and NULL read as 0.
    dispatch::RotationQueue(db, clock).CancelHandItems(c.buziDate, dispatch::HandCancelMode::CancelHand, ktsn);
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT RoomDetailSN, COALESCE(PersonNum, 0) FROM CY_OpenDisk "
                                                      "WHERE KTSN = ? AND isCancel = 'n' ORDER BY YKSN"),
                                       {ktsn}))
        releasePlaceBeds(db, r.value(0).toString(), qRound(r.value(1).toDouble()));
    // Each line still open is cancelled with status 2 and the current time as its service end.
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y', Status = '2', Memo = ?, KeyAuditOperator = ?, "
                           "KeyAuditMemo = ?, SvrEndTime = ? WHERE KTSN = ? AND isCancel = 'n'"),
            {QStringLiteral("取消"), a.authoriser, a.reason, hhmm(c.now), ktsn});
    // Hands cancelled before keep who cancelled them and why.
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET Status = '7', KeyAuditMemo = ?, KeyAuditOperator = ?, CurPosName = ?, "
                           "Memo = ?, isCancel = 'y' WHERE KTSN = ? AND isCancel = 'n'"),
            {a.reason, a.authoriser, c.curPosName, QStringLiteral("整单取消"), ktsn});
    deleteProvisionalCheckout(db, ktsn);
    tx.commit();
    return BillCancelCheck::Ok;
}

HandCancelOutcome cancelHand(Db &db, const Clock &clock, const OpeningContext &c, const LineCommandSettings &s,
                             const QString &yksn, const QString &handStatus, const Authorisation &a)
{
    HandCancelOutcome out;
    Db::Transaction tx(db);
    out.check = checkHandCancel(db, yksn);
    if (out.check != HandCancelCheck::Ok)
        return out;
    // Reread after the check to get the hand's bill, place and person count.
    const Hand h = readHand(db, yksn);
    dispatch::RotationQueue(db, clock).CancelHandItems(c.buziDate, dispatch::HandCancelMode::CancelHand, h.KTSN, yksn);
    releasePlaceBeds(db, h.RoomDetailSN, h.PersonNum);
    const QString cancelled = QStringLiteral("取消");
    // With neither production point printing (isPrintToCF, isPrintToDL), the hand's lines are just
    // cancelled.
    if (!isYes(s.isPrintToCF) && !isYes(s.isPrintToDL)) {
        db.exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y', Status = '2', Memo = ?, KeyAuditOperator = ?, "
                               "KeyAuditMemo = ?, SvrEndTime = ? WHERE KTSN = ? AND YKSN = ? AND isCancel = 'n'"),
                {cancelled, a.authoriser, a.reason, hhmm(c.now), h.KTSN, yksn});
    } else {
        // The production points are told of the cancel: a line whose print
        // was not done yet is marked to be printed out as cancelled. The
        // parts of the hand's sets go first, while their set lines still
        // count as not cancelled.
        db.exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y', Status = '2', Memo = ?, isCpOutBill = 'n', "
                               "isDlOutBill = 'n', CurPosName = ?, isReBuyItem = ? "
                               "WHERE KTSN = ? AND isItemOfSet = 'y' AND ParentBuyItemSN IN "
                               "(SELECT s.BuyItemLsh FROM CY_BuyDish s WHERE s.KTSN = ? AND s.YKSN = ? "
                               "AND s.DishTypeFlag = 'SET' AND s.isItemOfSet = 'n' AND s.isCancel = 'n')"),
                {cancelled, c.curPosName, handStatus, h.KTSN, h.KTSN, yksn});
        // Only lines that are not set parts are touched here; the parts were cancelled by the
        // statement before and get no authoriser or reason. handStatus is stored in isReBuyItem on
        // both.
        db.exec(QStringLiteral("UPDATE CY_BuyDish SET "
                               "isCpOutBill = CASE WHEN COALESCE(isCpPrintEd, 'n') <> 'y' THEN 'y' ELSE 'n' END, "
                               "isDlOutBill = CASE WHEN COALESCE(isDlPrint, 'n') <> 'y' THEN 'y' ELSE 'n' END, "
                               "Status = '2', isCancel = 'y', Memo = ?, isReBuyItem = ?, CurPosName = ?, "
                               "KeyAuditOperator = ?, KeyAuditMemo = ? "
                               "WHERE KTSN = ? AND YKSN = ? AND isItemOfSet = 'n' AND isCancel = 'n'"),
                {cancelled, handStatus, c.curPosName, a.authoriser, a.reason, h.KTSN, yksn});
    }
    // The hand itself is cancelled with status 7 whatever its state, and keeps who authorised it
    // and why.
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET Status = '7', KeyAuditMemo = ?, KeyAuditOperator = ?, CurPosName = ?, "
                           "Memo = ?, isCancel = 'y' WHERE YKSN = ?"),
            {a.reason, a.authoriser, c.curPosName, QStringLiteral("单牌取消"), yksn});
    // Counts the bill's hands still open; example: cancelling one of two hands leaves 1 and keeps
    // the provisional checkout, while cancelling the last leaves 0 and deletes it.
    out.handsLeft = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = ? AND isCancel = 'n'"), {h.KTSN}, 0)
                        .toInt();
    if (out.handsLeft == 0)
        deleteProvisionalCheckout(db, h.KTSN);
    tx.commit();
    return out;
}

// ---- tip, salesman and commission employee ----

QString lineChangeMessage(LineChangeCheck check)
{
    // Settled and NoTechnicianNeeded use the shared message helpers; Ok and Gone give an empty
    // text.
    switch (check) {
    case LineChangeCheck::Settled:
        return settledLineMessage();
    case LineChangeCheck::NoTechnicianNeeded:
        return noTechnicianNeededMessage();
    case LineChangeCheck::NoTechnician:
        return QStringLiteral("所选项目未指定技师,不能操作!");
    case LineChangeCheck::NegativeTip:
        return QStringLiteral("技师小费不能小于0!");
    case LineChangeCheck::SalesNotAllowed:
        return QStringLiteral("所选项目不允许推销提成!");
    case LineChangeCheck::Ok:
    case LineChangeCheck::Gone:
        break;
    }
    return {};
}

// A tip needs a line that is not settled, needs a technician and has one assigned, checked in that
// order.
LineChangeCheck checkTip(const OrderLine &line)
{
    if (isYes(line.isCheckOut))
        return LineChangeCheck::Settled;
    if (isNo(line.isNeedWaiter))
        return LineChangeCheck::NoTechnicianNeeded;
    if (line.WaiterCode.trimmed().isEmpty())
        return LineChangeCheck::NoTechnician;
    return LineChangeCheck::Ok;
}

// A negative tip is refused before anything is read. The change is logged only when the old tip is
// not zero, as old -> new, e.g. "30->12.5".
LineChangeCheck setTip(Db &db, const OpeningContext &c, const QString &buyItemLsh, Money amount)
{
    if (amount.isNegative())
        return LineChangeCheck::NegativeTip;
    Db::Transaction tx(db);
    const auto line = lineOf(db, buyItemLsh);
    if (!line)
        return LineChangeCheck::Gone;
    const LineChangeCheck check = checkTip(*line);
    if (check != LineChangeCheck::Ok)
        return check;
    if (!line->FeeMoney.isZero())
        WriteOperateLog(db, c.operatorName, c.curPosName, c.now, QStringLiteral("XF"),
                        line->RoomDetailName + QStringLiteral("的") + line->DishName + QStringLiteral("项目,") + line->WaiterCode
                            + QStringLiteral("小费") + plainAmount(line->FeeMoney) + QStringLiteral("->") + plainAmount(amount),
                        QStringLiteral("改小费"));
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET FeeMoney = ? WHERE BuyItemLsh = ?"), {amount.toVariant(), buyItemLsh});
    tx.commit();
    return LineChangeCheck::Ok;
}

LineChangeCheck checkSalesman(const OrderLine &line)
{
    if (isYes(line.isCheckOut))
        return LineChangeCheck::Settled;
    // Refused unless isSaleTc reads yes.
    if (!isYes(line.isSaleTc))
        return LineChangeCheck::SalesNotAllowed;
    return LineChangeCheck::Ok;
}

LineChangeCheck setSalesman(Db &db, const OpeningContext &c, const QString &buyItemLsh, const QString &code,
                            const QString &name)
{
    Db::Transaction tx(db);
    const auto line = lineOf(db, buyItemLsh);
    if (!line)
        return LineChangeCheck::Gone;
    const LineChangeCheck check = checkSalesman(*line);
    if (check != LineChangeCheck::Ok)
        return check;
    // Operator is overwritten with the operator making this change.
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET SalerCode = ?, SalerName = ?, Operator = ? WHERE BuyItemLsh = ?"),
            {code, name, c.operatorName, buyItemLsh});
    tx.commit();
    return LineChangeCheck::Ok;
}

LineChangeCheck checkTechnicianChange(const OrderLine &line)
{
    if (isYes(line.isCheckOut))
        return LineChangeCheck::Settled;
    // Unlike the tip check, this one tests isWaiterPay and does not require a technician already
    // assigned.
    if (isNo(line.isWaiterPay))
        return LineChangeCheck::NoTechnicianNeeded;
    return LineChangeCheck::Ok;
}

LineChangeCheck setCommissionEmployee(Db &db, const QString &buyItemLsh, const QString &code, const QString &name)
{
    Db::Transaction tx(db);
    const auto line = lineOf(db, buyItemLsh);
    if (!line)
        return LineChangeCheck::Gone;
    const LineChangeCheck check = checkTechnicianChange(*line);
    if (check != LineChangeCheck::Ok)
        return check;
    // No log entry is written and Operator is left as it was.
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterCode = ?, WaiterName = ? WHERE BuyItemLsh = ?"), {code, name, buyItemLsh});
    tx.commit();
    return LineChangeCheck::Ok;
}

} // namespace lumba::frontdesk
