/*
 * Builds and writes the hand of a single opening. A place row read with openingPlaceColumns and
 * openingPlaceFromRecord supplies the beds and bound item that newSingleHand copies, with an
 * OpeningContext, onto a Hand; applyMemberCard then fills its card fields. checkPlaceAndPersons
 * tests the typed input before anything is written. saveOpening then tests the free beds and bill
 * card number again under named database locks inside one transaction, inserts the hand, raises
 * the beds in use, adds the bound item and, for a reservation opening, marks the due reservations.
 * clearOpeningLock releases the bill through unlockBill.
 */
#include "frontdesk/HandOpening.h"

#include "core/Db.h"
#include "dispatch/Reservations.h"
#include "frontdesk/HandLock.h"

#include <QRegularExpression>

namespace lumba::frontdesk {

QString timeOfDay(const QDateTime &t)
{
    return t.time().toString(QStringLiteral("HH:mm"));
}

QString calendarDay(const QDateTime &t)
{
    return t.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString openingPlaceColumns()
{
    return QStringLiteral("RoomDetailSN, RoomDetailName, DiningRoomSN, CardSN, COALESCE(BedNumber, 0) AS Beds, "
                          "COALESCE(UseBedNumber, 0) AS InUse, isBindItem, BindItemID, BindItemName, BindItemTypeFlag");
}

// Reads by position, so the record must carry the columns in the order openingPlaceColumns lists
// them. The bed counts arrive already COALESCEd to 0 and are rounded, so 2.0 gives 2.
OpeningPlace openingPlaceFromRecord(const QSqlRecord &r)
{
    OpeningPlace p;
    p.RoomDetailSN = r.value(0).toString();
    p.RoomDetailName = r.value(1).toString();
    p.DiningRoomSN = r.value(2).toString();
    p.CardSN = r.value(3).toString();
    p.BedNumber = qRound(r.value(4).toDouble());
    p.UseBedNumber = qRound(r.value(5).toDouble());
    p.isBindItem = r.value(6).toString();
    p.BindItemID = r.value(7).toString();
    p.BindItemName = r.value(8).toString();
    p.BindItemTypeFlag = r.value(9).toString();
    return p;
}

std::optional<OpeningPlace> readOpeningPlace(Db &db, const QString &roomDetailSN)
{
    const auto r = db.row(QStringLiteral("SELECT ") + openingPlaceColumns() + QStringLiteral(" FROM SN_RoomDetail WHERE RoomDetailSN = ?"),
                          {roomDetailSN});
    if (!r)
        return std::nullopt;
    return openingPlaceFromRecord(*r);
}

OpeningMode openingModeOf(const QString &openMode)
{
    // Spaces are trimmed first, so " 2 " is FromReservation, while "1", "" or "02" are Normal.
    return openMode.trimmed() == QLatin1String("2") ? OpeningMode::FromReservation : OpeningMode::Normal;
}

// KTSN and YKSN both take ktsn, which makes this hand the only hand of its bill. OpenDate and
// CheckoutDate take the business date c.buziDate, while OrderDay and RealDate take the calendar
// day of c.now.
Hand newSingleHand(const OpeningPlace &place, const OpeningContext &c, const QString &ktsn)
{
    Hand h;
    h.KTSN = ktsn;
    h.YKSN = ktsn;
    h.Status = HandStatus::Open;
    h.RoomDetailSN = place.RoomDetailSN;
    h.RoomDetailName = place.RoomDetailName;
    h.DiningRoomSN = place.DiningRoomSN;
    h.HandCardCode = place.CardSN;
    h.OpenDate = c.buziDate;
    h.OpenTime = timeOfDay(c.now);
    h.OrderTime = h.OpenTime;
    h.OrderDay = calendarDay(c.now);
    h.RealDate = h.OrderDay;
    h.CheckoutDate = c.buziDate;
    h.RiceMarketName = c.banCiName;
    h.Operator = c.operatorName;
    h.OpenRoomer = c.operatorName;
    h.Deliver = c.operatorName;
    h.PersonNum = 1;
    // An empty flag becomes "n", and saveOpening adds the bound item only for "y".
    h.isBindItem = place.isBindItem.isEmpty() ? QStringLiteral("n") : place.isBindItem;
    h.BindItemID = place.BindItemID;
    h.BindItemName = place.BindItemName;
    h.BindItemTypeFlag = place.BindItemTypeFlag;
    h.CurPosName = c.curPosName;
    h.HotelID = c.hotelId;
    return h;
}

void applyMemberCard(Hand &hand, const std::optional<members::MemberCard> &card, const QString &typedCode)
{
    // Without a card, every card field is reset to its Hand default (group "IdCard", zero value
    // and points), so nothing from an earlier card stays on the hand. The typed code becomes the
    // guest name.
    if (!card) {
        hand.Linkman = typedCode;
        hand.MemberCode.clear();
        hand.CardFaceID.clear();
        hand.CardGroupID = QStringLiteral("IdCard");
        hand.CardCreateDate.clear();
        hand.CardLimitDate.clear();
        hand.CardValue = Money();
        hand.CardJiFen = 0;
        hand.PrvRealDate.clear();
        hand.CardTypeID.clear();
        hand.CardTypeName.clear();
        return;
    }
    hand.Linkman = card->ClientName;
    hand.MemberCode = card->CardCode;
    hand.CardFaceID = card->CardFaceID;
    hand.CardGroupID = card->CardGroupID;
    hand.CardCreateDate = card->CreateDate;
    hand.CardLimitDate = card->EndDate;
    hand.CardValue = card->MoneyOrTimes;
    hand.CardJiFen = card->NowJiFen.toDouble();
    hand.PrvRealDate = card->PrvRealDate;
    hand.CardTypeID = card->CardTypeID;
    hand.CardTypeName = card->CardTypeName;
}

QString openingCheckMessage(OpeningCheck check)
{
    switch (check) {
    case OpeningCheck::Ok:
        return {};
    case OpeningCheck::NoPlaceName:
        return QStringLiteral("位置名不能为空!");
    case OpeningCheck::NoPersons:
        return QStringLiteral("请输入人数!");
    case OpeningCheck::PersonsNotPositive:
        return QStringLiteral("人数不能小于等于0!");
    case OpeningCheck::NoCardNumber:
        return QStringLiteral("请输入卡单号!");
    case OpeningCheck::CardNumberInUse:
        return QStringLiteral("该卡已开,请重新输入卡单号!");
    case OpeningCheck::MorePersonsThanBeds:
        // This case returns the question text rather than an error text, because the operator is
        // asked to confirm.
        return morePersonsThanBedsQuestion();
    }
    // Reached only for a value outside the enumerators.
    return {};
}

OpeningCheck checkPlaceAndPersons(const QString &roomDetailName, const QString &personsText, int *persons)
{
    if (roomDetailName.trimmed().isEmpty())
        return OpeningCheck::NoPlaceName;
    // Accepts an optional sign and 1 to 6 digits, which keeps toInt in range. "1.5", "" and
    // "1234567" give NoPersons, while "-3" and "0" pass this test and are refused as
    // PersonsNotPositive.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d{1,6}$"));
    const QString t = personsText.trimmed();
    if (!whole.match(t).hasMatch())
        return OpeningCheck::NoPersons;
    const int n = t.toInt();
    if (n <= 0)
        return OpeningCheck::PersonsNotPositive;
    // persons may be null, and it is written only on Ok.
    if (persons)
        *persons = n;
    return OpeningCheck::Ok;
}

bool billCardNumberRequired(const QString &isInputCardHao)
{
    // Trimmed and lower-cased, so "M" and " s " both require a number.
    const QString v = isInputCardHao.trimmed().toLower();
    return v == QLatin1String("m") || v == QLatin1String("s");
}

void raiseBedsInUse(Db &db, const QString &roomDetailSN, int persons)
{
    // Null counts are read as 0, and the sum is capped at the bed count: with 3 in use, 4 beds and
    // 2 persons, 5 exceeds 4, so 4 is stored. persons is bound twice because the placeholder
    // appears twice.
    db.exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = CASE "
                           "WHEN COALESCE(UseBedNumber, 0) + ? > COALESCE(BedNumber, 0) THEN COALESCE(BedNumber, 0) "
                           "ELSE COALESCE(UseBedNumber, 0) + ? END WHERE RoomDetailSN = ?"),
            {persons, persons, roomDetailSN});
}

QString placeLockName(const QString &roomDetailSN)
{
    // Upper-casing gives "a01" and "A01" the same lock name.
    return QStringLiteral("place ") + roomDetailSN.toUpper();
}

QString billCardNumberLockName(const QString &number)
{
    return QStringLiteral("bill card number ") + number.toUpper();
}

OpeningCheck saveOpening(Db &db, const Hand &hand, const OpeningSave &save, const QDateTime &now, int *freeBedsNow)
{
    // Every return before tx.commit() leaves the transaction uncommitted. This includes both
    // refusals and any DbError.
    Db::Transaction tx(db);
    if (save.freeBedsShown) {
        // The free beds shown may be stale: another workstation may have
        // opened the place since. The place is read again under its lock
        // (on SQLite the transaction already holds the write lock).
        db.lockUntilCommit(placeLockName(hand.RoomDetailSN));
        // FOR UPDATE is appended only on Postgres, so there the row itself is also held until
        // commit.
        const auto place = db.row(QStringLiteral("SELECT COALESCE(BedNumber, 0), COALESCE(UseBedNumber, 0) FROM SN_RoomDetail "
                                                 "WHERE RoomDetailSN = ?")
                                      + (db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                                  {hand.RoomDetailSN});
        // When the place row is missing, the bed test is skipped and the opening is written.
        if (place) {
            const int freeNow = qRound(place->value(0).toDouble()) - qRound(place->value(1).toDouble());
            // Example: the operator was shown 2 free beds and agreed to 3 persons. If 2 are still
            // free, agreed holds and the hand is saved. If another opening took a bed and 1 is
            // free, 1 < 2 clears agreed, and 3 > 1 refuses with freeBedsNow = 1.
            const bool agreed = save.morePersonsAgreed && freeNow >= *save.freeBedsShown;
            if (hand.PersonNum > freeNow && !agreed) {
                if (freeBedsNow)
                    *freeBedsNow = freeNow;
                return OpeningCheck::MorePersonsThanBeds;
            }
        }
    }
    if (save.cardNumberRequired) {
        // No other workstation gets between this test and the insert with
        // the same number (codes compare without regard to case).
        db.lockUntilCommit(billCardNumberLockName(hand.DishCardSn));
        // Only hands that are not cancelled count, so a cancelled hand's number can be reused.
        const int used = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE DishCardSn = ? AND isCancel = 'n'"),
                                   {hand.DishCardSn}, 0)
                             .toInt();
        if (used > 0)
            return OpeningCheck::CardNumberInUse;
    }
    // The hand is inserted first, so that the bound item's line can refer to its YKSN.
    insertHand(db, hand);
    raiseBedsInUse(db, hand.RoomDetailSN, hand.PersonNum);
    // All three are needed: a flag of "y" in any case, a non-blank item id and a given adder.
    if (hand.isBindItem.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 && !hand.BindItemID.trimmed().isEmpty()
        && save.addBindItem)
        save.addBindItem(db, hand.YKSN);
    if (save.mode == OpeningMode::FromReservation) {
        // The place code fills the WaiterAreaCode placeholder, and dueParams fills the
        // placeholders of dueCondition after it. Reservations in status '0' or '3' become '1'.
        QVariantList params = {hand.RoomDetailSN};
        params += dispatch::dueParams(now);
        db.exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '1' WHERE OrderTypeID = 'CD' AND WaiterAreaCode = ? "
                               "AND Status IN ('0', '3') AND ")
                    + dispatch::dueCondition(),
                params);
    }
    tx.commit();
    return OpeningCheck::Ok;
}

void clearOpeningLock(Db &db, const QString &ktsn)
{
    // Clears isLock on every hand of the bill, not only the hand the dialog opened.
    unlockBill(db, ktsn);
}

} // namespace lumba::frontdesk
