/*
 * Carries out the console's one-hand commands: empty hand, abnormal clear, person count, bill card
 * number and deposit. Except for setDeposit, which is one guarded UPDATE, each writing command
 * opens a transaction and reads the hand by YKSN, returning Gone or false before anything is
 * written when it is missing. Writes to CY_OpenDisk also reset isTransfer and isBackup to 'n'.
 * Beds are released through releasePlaceBeds or moved by a clamped UPDATE, and log rows go through
 * WriteOperateLog with the operator, computer and time of the OpeningContext.
 */
#include "frontdesk/HandCommands.h"
#include "core/CodeText.h"

#include "core/Db.h"
#include "core/Rights.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/PlaceBeds.h"

#include <QRegularExpression>

namespace lumba::frontdesk {

namespace {

// markFree is true only for the empty hand; the abnormal clear drops the beds without marking the
// place free.
void releaseBeds(Db &db, const Hand &h, bool markFree)
{
    releasePlaceBeds(db, h.RoomDetailSN, h.PersonNum, markFree);
}

void log(Db &db, const OpeningContext &c, const QString &type, const QString &memo, const QString &reason)
{
    WriteOperateLog(db, c.operatorName, c.curPosName, c.now, type, memo, reason);
}

QString stamp(const QDateTime &now)
{
    return now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Refusals are tested in the enum's order and the first one wins, so a locked hand reports Locked
// even if it has also left.
EmptyHandCheck emptyHandCheckOf(Db &db, const Hand &h)
{
    if (h.YKSN.isEmpty())
        return EmptyHandCheck::Gone;
    if (isYes(h.isLock))
        return EmptyHandCheck::Locked;
    if (h.Status.trimmed() == HandStatus::LeftEarly || isYes(h.isCheckout))
        return EmptyHandCheck::LeftOrSettled;
    // A bill with one hand in all is a single-hand bill, which cannot be emptied.
    const int all = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = ?"), {h.KTSN}, 0).toInt();
    if (all == 1)
        return EmptyHandCheck::SingleHand;
    // E.g. a bill of three hands with two already emptied (status 6) has all 3 and open 1, so its
    // remaining guest gets LastOpenGuest.
    const int open = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = ? AND isCancel = 'n' AND Status = '3'"),
                               {h.KTSN}, 0)
                         .toInt();
    if (open == 1)
        return EmptyHandCheck::LastOpenGuest;
    return EmptyHandCheck::Ok;
}

// Trimmed and upper-cased so ' ab12' and 'AB12' share one named lock.
QString billLockName(const QString &ktsn)
{
    return QStringLiteral("bill ") + ktsn.trimmed().toUpper();
}

} // namespace

QString emptyHandMessage(EmptyHandCheck check)
{
    switch (check) {
    case EmptyHandCheck::Ok:
    case EmptyHandCheck::Gone:
        return {};
    case EmptyHandCheck::Locked:
        return billLockedMessage();
    case EmptyHandCheck::LeftOrSettled:
        return QStringLiteral("该单已空牌或已结帐!");
    case EmptyHandCheck::SingleHand:
        return QStringLiteral("单牌消费不能空牌!");
    case EmptyHandCheck::LastOpenGuest:
        return QStringLiteral("团体消费最后走的客人须结帐,不能空牌)!");
    }
    return {};
}

EmptyHandCheck checkEmptyHand(Db &db, const QString &yksn)
{
    return emptyHandCheckOf(db, readHand(db, yksn));
}

EmptyHandCheck emptyHand(Db &db, const QString &yksn, const OpeningContext &c)
{
    Db::Transaction tx(db);
    // Read once only to learn the bill number for the lock.
    Hand h = readHand(db, yksn);
    if (h.YKSN.isEmpty())
        return EmptyHandCheck::Gone;
    // Of two workstations emptying guests of one bill, the second one counts
    // after the first one's change.
    db.lockUntilCommit(billLockName(h.KTSN));
    // Read again under the lock, since another workstation may have emptied a guest of this bill
    // while this one waited.
    h = readHand(db, yksn);
    const EmptyHandCheck check = emptyHandCheckOf(db, h);
    if (check != EmptyHandCheck::Ok)
        return check;
    const QString when = stamp(c.now);
    // The audit memo is the stamp, the operator and a fixed suffix, and LeaveDateTime gets the
    // same minute-precision stamp.
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET Status = '6', isHideBill = 'KP', KeyAuditOperator = ?, KeyAuditMemo = ?, "
                           "LeaveDateTime = ?, isTransfer = 'n', isBackup = 'n' WHERE YKSN = ?"),
            {c.operatorName, when + QLatin1Char(' ') + c.operatorName + QStringLiteral("空牌"), when, yksn});
    releaseBeds(db, h, true);
    log(db, c, QStringLiteral("KP"),
        QStringLiteral("位置:") + h.RoomDetailName + QStringLiteral("被空牌;") + QStringLiteral("流水单号:") + h.KTSN
            + QStringLiteral("卡单号:") + h.DishCardSn,
        QStringLiteral("空牌"));
    tx.commit();
    return EmptyHandCheck::Ok;
}

bool abnormalClear(Db &db, const QString &yksn, const OpeningContext &c)
{
    Db::Transaction tx(db);
    // Unlike emptyHand, no lock, status or bill checks are made: any hand still present is
    // cleared.
    const Hand h = readHand(db, yksn);
    if (h.YKSN.isEmpty())
        return false;
    releaseBeds(db, h, false);
    log(db, c, QStringLiteral("QP"),
        QStringLiteral("位置:") + h.RoomDetailSN + QStringLiteral(" 单号:") + h.KTSN + QStringLiteral(" 被异常清牌"),
        QStringLiteral("清牌"));
    const QString memo = c.operatorName + QStringLiteral("异常清牌");
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET KeyAuditOperator = ?, KeyAuditMemo = ?, Memo = ?, Status = '9', "
                           "isCancel = 'y', isCheckout = 'n', isTransfer = 'n', isBackup = 'n' WHERE YKSN = ?"),
            {c.operatorName, memo, memo, yksn});
    // Only the lines of this bill at this hand's place are marked, so other places of a group bill
    // keep theirs.
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET isReBuyItem = 'QP', isTransfer = 'n', isBackup = 'n' "
                           "WHERE KTSN = ? AND RoomDetailSN = ?"),
            {h.KTSN, h.RoomDetailSN});
    tx.commit();
    return true;
}

PersonCountChange checkPersonCount(Db &db, const QString &yksn, const QString &typed)
{
    PersonCountChange change;
    int persons = 0;
    // The place name is not asked here: the hand has its place.
    change.check = checkPlaceAndPersons(QStringLiteral("-"), typed, &persons);
    if (change.check != OpeningCheck::Ok)
        return change;
    change.persons = persons;
    const Hand h = readHand(db, yksn);
    change.oldPersons = h.PersonNum;
    // freeBeds stays 0 when the place cannot be read. E.g. old 2, typed 5, free 2: 3 joining
    // exceed 2, so moreThanFreeBeds is true.
    if (const auto place = readOpeningPlace(db, h.RoomDetailSN))
        change.freeBeds = place->freeBeds();
    return change;
}

bool changePersonCount(Db &db, const QString &yksn, int persons)
{
    Db::Transaction tx(db);
    const Hand h = readHand(db, yksn);
    if (h.YKSN.isEmpty())
        return false;
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET PersonNum = ?, isTransfer = 'n', isBackup = 'n' WHERE YKSN = ?"),
            {persons, yksn});
    // E.g. 4 beds, 3 in use, persons 2 to 5: delta 3 gives 6, capped at 4; persons 5 to 1 with 2
    // in use gives -2, raised to 0.
    const int delta = persons - h.PersonNum;
    db.exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = CASE "
                           "WHEN COALESCE(UseBedNumber, 0) + ? >= COALESCE(BedNumber, 0) THEN COALESCE(BedNumber, 0) "
                           "WHEN COALESCE(UseBedNumber, 0) + ? < 0 THEN 0 "
                           "ELSE COALESCE(UseBedNumber, 0) + ? END WHERE RoomDetailSN = ?"),
            {delta, delta, delta, h.RoomDetailSN});
    tx.commit();
    return true;
}

CardNumberChange changeBillCardNumber(Db &db, const QString &yksn, const QString &number, bool unique,
                                      const OpeningContext &c)
{
    Db::Transaction tx(db);
    const Hand h = readHand(db, yksn);
    if (h.YKSN.isEmpty())
        return CardNumberChange::Gone;
    if (unique) {
        // The same lock name as the openings, so a number being opened elsewhere cannot be taken
        // here at the same time.
        db.lockUntilCommit(billCardNumberLockName(number));
        // The hand's own row is excluded, so setting its current number again is not refused.
        const int used = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE DishCardSn = ? AND isCancel = 'n' "
                                                  "AND YKSN <> ?"),
                                   {number, yksn}, 0)
                             .toInt();
        if (used > 0)
            return CardNumberChange::InUse;
    }
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET DishCardSn = ?, isTransfer = 'n', isBackup = 'n' WHERE YKSN = ?"),
            {number, yksn});
    // Lines follow only at this hand's place, while the checkout rows follow for the whole bill.
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET DishCardSn = ?, isTransfer = 'n', isBackup = 'n' "
                           "WHERE KTSN = ? AND RoomDetailSN = ?"),
            {number, h.KTSN, h.RoomDetailSN});
    db.exec(QStringLiteral("UPDATE CY_CheckOut SET DishCardSn = ? WHERE KTSN = ?"), {number, h.KTSN});
    log(db, c, QStringLiteral("KH"),
        QStringLiteral("位置") + h.RoomDetailSN + QStringLiteral("的卡单号:") + h.DishCardSn + QStringLiteral("-->") + number,
        QStringLiteral("改卡单号"));
    tx.commit();
    return CardNumberChange::Ok;
}

QString depositMessage(DepositCheck check)
{
    switch (check) {
    case DepositCheck::Ok:
        return {};
    case DepositCheck::NotANumber:
        return QStringLiteral("请输入正确的押金!");
    case DepositCheck::Negative:
        return QStringLiteral("押金不能为负数!");
    }
    return {};
}

DepositCheck parseDeposit(const QString &typed, Money *value)
{
    Money m;
    // A number below zero gives Negative; `value` is written only on Ok.
    if (!Money::parse(typed.trimmed(), &m))
        return DepositCheck::NotANumber;
    if (m.isNegative())
        return DepositCheck::Negative;
    if (value)
        *value = m;
    return DepositCheck::Ok;
}

// One statement: the row is left alone when any hand of the same bill, this one included, has
// isLock 'y', and zero rows changed gives false for a locked bill and a missing hand alike.
bool setDeposit(Db &db, const QString &yksn, Money deposit)
{
    // Not while a window elsewhere holds the bill.
    return db.execAffected(QStringLiteral("UPDATE CY_OpenDisk SET DepositaMoney = ?, isTransfer = 'n', isBackup = 'n' "
                                          "WHERE YKSN = ? AND NOT EXISTS (SELECT 1 FROM CY_OpenDisk h "
                                          "WHERE h.KTSN = CY_OpenDisk.KTSN AND h.isLock = 'y')"),
                           {deposit.toVariant(), yksn})
           > 0;
}

} // namespace lumba::frontdesk
