/*
 * Desk for the line-command tests, built on OrderDesk. The constructor adds room type BX and
 * places B01–B04 with four beds each. It then opens hands YB1 (two persons on B01) and YB2 (one
 * person on B02) on bill KB1. Places come first because addHand raises the place's used-bed count.
 * addLine and addService store lines, addService also moves the technician's plate, and the other
 * members read back columns and counts. ScriptedAuthorisation returns preset answers and records
 * each question in the order it was asked.
 */
#pragma once

// Bills, hands and lines for the order window's line commands: a bill
// "KB1" of two hands on places B01 and B02, written straight into the
// tables, and authorisation answers from a script.
#include "core/Ids.h"
#include "frontdesk/LineCommands.h"
#include "tests/frontdesk/OrderFixture.h"

#include <QStringList>

namespace lumba::test {

// The dialogs of an authorisation answered from a script; records which
// were shown.
class ScriptedAuthorisation : public frontdesk::AuthorisationQuestions
{
public:
    // Preset answers returned unchanged on every call.
    frontdesk::Authorisation supervisorAnswer;
    QString cancelAnswer;
    QString giveAnswer;
    // One entry per dialog shown, in order. A supervisor request is recorded together with the
    // code it was asked for.
    QStringList asked;

    frontdesk::Authorisation supervisor(const QString &code) override
    {
        asked << QStringLiteral("supervisor ") + code;
        return supervisorAnswer;
    }
    QString cancelReason() override
    {
        asked << QStringLiteral("cancel reason");
        return cancelAnswer;
    }
    QString giveReason() override
    {
        asked << QStringLiteral("give reason");
        return giveAnswer;
    }
};

struct LineDesk : OrderDesk
{
    LineDesk()
    {
        Db &d = db();
        addRoomType(d, QStringLiteral("BX"), QStringLiteral("包厢区"), QStringLiteral("MZ"), 5);
        // Each place gets BX as its room type and 4 beds, in PlaceSeed's field order.
        for (const char *code : {"B01", "B02", "B03", "B04"})
            addPlace(d, {QLatin1String(code), QLatin1String(code) + QStringLiteral("房"), QStringLiteral("BX"), 4});
        // After these two hands, B01 uses 2 beds, B02 uses 1, and B03 and B04 use none.
        handB1 = addHand(QStringLiteral("KB1"), QStringLiteral("YB1"), QStringLiteral("B01"), 2);
        handB2 = addHand(QStringLiteral("KB1"), QStringLiteral("YB2"), QStringLiteral("B02"), 1);
    }

    // The card number is "C" plus the hand code, e.g. CYB1. COALESCE counts a null used-bed number
    // as 0 before the persons are added.
    frontdesk::Hand addHand(const QString &ktsn, const QString &yksn, const QString &room, int persons,
                            const QString &status = QStringLiteral("3"))
    {
        frontdesk::Hand h = handAt(ktsn, yksn, room, QStringLiteral("BX"));
        h.RoomDetailName = room + QStringLiteral("房");
        h.PersonNum = persons;
        h.Status = status;
        h.DishCardSn = QStringLiteral("C") + yksn;
        frontdesk::insertHand(db(), h);
        db().exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = COALESCE(UseBedNumber, 0) + ? WHERE RoomDetailSN = ?"),
                  {persons, room});
        return h;
    }

    // A plain line of the hand (修甲, no technician), quantity and price given.
    orders::OrderLine addLine(const frontdesk::Hand &h, double number = 1, const QString &kind = QStringLiteral("NOR"))
    {
        orders::OrderLine l = lineOf(h, NewGuidKey(), sample.plainItem);
        l.DishName = QStringLiteral("修甲");
        l.DishTypeFlag = kind;
        l.Number = number;
        l.Price = Money::fromYuan(30);
        l.OldPrice = l.Price;
        l.UnitID = QStringLiteral("次");
        l.Status = QStringLiteral("0");
        l.isNeedWaiter = l.isShiftRule = l.isTime = QStringLiteral("n");
        l.isWaiterPay = QStringLiteral("n");
        l.isCanGive = l.isGive = QStringLiteral("n");
        l.isGive = QStringLiteral("n");
        l.isSaleTc = QStringLiteral("y");
        l.isCpOutBill = l.isDlOutBill = l.isCpPrintEd = l.isDlPrint = QStringLiteral("n");
        // This later assignment is the one stored, so the line can be given.
        l.isCanGive = QStringLiteral("y");
        l.BuyDishDate = ws.clock.today().toString(QStringLiteral("yyyy-MM-dd"));
        l.BuyDishTime = ws.clock.now().toString(QStringLiteral("HH:mm"));
        orders::insertOrderLine(db(), l);
        return l;
    }

    // A running foot service of the hand served by the technician, whose
    // plate in the foot queue shows it.
    orders::OrderLine addService(const frontdesk::Hand &h, const QString &technician)
    {
        // Besides storing the line, sets the technician's plate in the foot queue to status 1 with
        // time 10:00–11:00. The place code goes into both the room and the hand fields. The plate
        // row must already exist; otherwise the UPDATE changes nothing.
        orders::OrderLine l = lineOf(h, NewGuidKey(), sample.footItem);
        l.WaiterCode = technician;
        l.WaiterName = technician;
        l.WaiterGroupID = sample.footQueue;
        l.NowShift = l.OldShift = QStringLiteral("轮钟");
        l.isWaiterPay = QStringLiteral("XM");
        l.isCanGive = QStringLiteral("y");
        l.isGive = QStringLiteral("n");
        l.WaiterQiZhongFlag = QStringLiteral("y");
        l.TimeMuch = 60;
        l.SvrStartTime = QStringLiteral("10:00");
        l.SvrEndTime = QStringLiteral("11:00");
        l.Price = Money::fromYuan(98);
        l.BusinessDate = l.CheckoutDate = QStringLiteral("2024-03-05");
        orders::insertOrderLine(db(), l);
        db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1, SvrShift = '轮钟', SvrTime = '10:00-11:00', "
                                 "SvrRoomID = ?, SvrHandID = ? WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                  {h.RoomDetailSN, h.RoomDetailSN, sample.footQueue, technician});
        return l;
    }

    // Dereferences the read unchecked, so the line must exist.
    orders::OrderLine line(const QString &lsh) { return *orders::readOrderLine(db(), lsh); }
    // The column name is spliced into the SQL text, so it must be a real column of CY_OpenDisk.
    QString handColumn(const QString &yksn, const QString &column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM CY_OpenDisk WHERE YKSN = ?").arg(column), {yksn}).toString();
    }
    int usedBeds(const QString &room)
    {
        return db().scalar(QStringLiteral("SELECT UseBedNumber FROM SN_RoomDetail WHERE RoomDetailSN = ?"), {room}).toInt();
    }
    int plateStatus(const QString &technician) { return status(sample.footQueue, technician); }
    int logRows(const QString &type)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog WHERE OpTypeID = ?"), {type}).toInt();
    }
    // The rows are ordered by LogID descending, so the first row read is the newest log of that
    // type.
    QString lastLogMemo(const QString &type)
    {
        return db().scalar(QStringLiteral("SELECT OpMemo FROM Sys_OperateLog WHERE OpTypeID = ? ORDER BY LogID DESC"), {type})
            .toString();
    }
    // A provisional bill of the bill with one payment row.
    void addProvisionalBill(const QString &ktsn)
    {
        // Header CK plus the bill code, with one cash row of 50.
        db().exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, CheckoutDate) VALUES (?, ?, '2024-03-05')"),
                  {QStringLiteral("CK") + ktsn, ktsn});
        db().exec(QStringLiteral("INSERT INTO CY_CheckOutDetail (CKSN, CheckTypeID, RealMoney) VALUES (?, 'XJ', 50)"),
                  {QStringLiteral("CK") + ktsn});
    }
    // Adds the bill's header rows and the detail rows of its CK code: 2 right after
    // addProvisionalBill, 0 once both are gone.
    int checkoutRows(const QString &ktsn)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE KTSN = ?"), {ktsn}).toInt()
               + db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOutDetail WHERE CKSN = ?"), {QStringLiteral("CK") + ktsn})
                     .toInt();
    }
    // Fixed business date and computer, with the operator taken from the logged-in session. The
    // shift and hotel are left unset.
    frontdesk::OpeningContext commandContext()
    {
        frontdesk::OpeningContext c;
        c.buziDate = QStringLiteral("2024-03-05");
        c.operatorName = ws.ctx->session.employeName();
        c.curPosName = QStringLiteral("TESTPC");
        c.now = ws.clock.now();
        return c;
    }
    // A supervisor answer with a name and reason already filled in.
    frontdesk::Authorisation manager{QStringLiteral("经理"), QStringLiteral("客人要求")};

    // The two hands opened by the constructor.
    frontdesk::Hand handB1, handB2;
};

} // namespace lumba::test
