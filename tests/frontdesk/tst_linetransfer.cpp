// Transfer of a line to another hand, and the room and hand picker's lists
// and change of place.
#include "frontdesk/HandLock.h"
#include "frontdesk/LineTransfer.h"
#include "frontdesk/PlaceChoice.h"
#include "tests/frontdesk/LineFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Qt Test class for moving a line to another hand and for the place picker and change of place;
// init and cleanup give each test a newly built LineDesk with hands YB1 on B01 and YB2 on B02 of
// bill KB1.
class TestLineTransfer : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_desk = std::make_unique<LineDesk>();
    }
    void cleanup() { m_desk.reset(); }

    void wholeLine();
    void partOfALine();
    void partOfAGivenLine();
    void negativeQuantity();
    void setLineTakesItsParts();
    void badInput_data();
    void badInput();
    void targetFieldDecides_data();
    void targetFieldDecides();
    void lockedBillRefused();
    void settledLineRefused();
    void pickerLists();
    void changeOfPlace();
    void changeOfPlaceIntoATakenPlace();

private:
    // Fills a request from the line's key, hand and place name, with the quantity and target field
    // as typed; empty chosen hand and place mean nothing was picked, so only the typed field names
    // the target.
    TransferRequest request(const orders::OrderLine &l, const QString &quantity, const QString &field,
                            const QString &chosen = {}, const QString &chosenPlace = {})
    {
        TransferRequest r;
        r.buyItemLsh = l.BuyItemLsh;
        r.currentYKSN = l.YKSN;
        r.currentRoomDetailName = l.RoomDetailName;
        r.quantityText = quantity;
        r.targetField = field;
        r.chosenYKSN = chosen;
        r.chosenRoomDetailSN = chosenPlace;
        return r;
    }
    // Reads the lines of one hand of one bill, used to see a hand emptied or filled by a transfer.
    QList<orders::OrderLine> linesOf(const QString &ktsn, const QString &yksn)
    {
        return handLines(m_desk->db(), ktsn, yksn);
    }
    std::unique_ptr<LineDesk> m_desk;
};

// Moving the whole quantity moves the row itself: no new key comes back and the total line count
// stays the same, while hand, place, place name and DishCardSn switch to those of YB2 on B02.
void TestLineTransfer::wholeLine()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addLine(d.handB1, 3);
    const int before = d.allLines();
    const TransferOutcome out = transferLine(d.db(), d.commandContext(), request(l, QStringLiteral("3"), QStringLiteral("B02"),
                                                                                 QStringLiteral("YB2"), QStringLiteral("B02")));
    QCOMPARE(out.check, TransferCheck::Ok);
    QVERIFY(out.newLineLsh.isEmpty());
    QCOMPARE(d.allLines(), before);
    const orders::OrderLine moved = d.line(l.BuyItemLsh);
    QCOMPARE(moved.YKSN, QStringLiteral("YB2"));
    QCOMPARE(moved.RoomDetailSN, QStringLiteral("B02"));
    QCOMPARE(moved.RoomDetailName, QStringLiteral("B02房"));
    QCOMPARE(moved.DishCardSn, QStringLiteral("CYB2"));
    QCOMPARE(moved.Number, 3.0);
    // The memo records where the line came from and how much moved, as place name, "->" and the
    // quantity.
    QCOMPARE(moved.Memo, QStringLiteral("B01房->3次"));
    QCOMPARE(moved.Operator, d.ws.ctx->session.employeName());
    // Each transfer writes one log row of type ZD with source place, target place, item and
    // quantity.
    QCOMPARE(d.lastLogMemo(QStringLiteral("ZD")), QStringLiteral("B01房 向 B02房 转 修甲 3 次"));
    QVERIFY(linesOf(QStringLiteral("KB1"), QStringLiteral("YB1")).isEmpty());
}

// Moving 1 of a running 3-unit service to a hand of another bill splits the line: the source keeps
// 2 and a new line of 1 is added to KB3/YB3 copying price, technician, queue, shift, start time,
// status and salesman.
void TestLineTransfer::partOfALine()
{
    LineDesk &d = *m_desk;
    // A running service of 3 units to a hand of another bill.
    const Hand other = d.addHand(QStringLiteral("KB3"), QStringLiteral("YB3"), QStringLiteral("B03"), 1);
    orders::OrderLine l = d.addService(d.handB1, QStringLiteral("101"));
    // The quantity and salesman are written directly so the split can be seen to carry the
    // salesman over.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET Number = 3, SalerCode = '103', SalerName = '小王' WHERE BuyItemLsh = ?"),
                {l.BuyItemLsh});
    const TransferOutcome out =
        transferLine(d.db(), d.commandContext(), request(l, QStringLiteral("1"), QStringLiteral("B03"), QStringLiteral("YB3"), QStringLiteral("B03")));
    QCOMPARE(out.check, TransferCheck::Ok);
    const orders::OrderLine kept = d.line(l.BuyItemLsh);
    QCOMPARE(kept.Number, 2.0);
    QCOMPARE(kept.YKSN, QStringLiteral("YB1"));
    // No units were given, so GiveNumber stays 0 on the kept line.
    QCOMPARE(kept.GiveNumber, 0.0);
    const orders::OrderLine added = d.line(out.newLineLsh);
    QCOMPARE(added.Number, 1.0);
    QCOMPARE(added.KTSN, QStringLiteral("KB3"));
    QCOMPARE(added.YKSN, QStringLiteral("YB3"));
    QCOMPARE(added.RoomDetailSN, QStringLiteral("B03"));
    QCOMPARE(added.Price, kept.Price);
    QCOMPARE(added.WaiterCode, QStringLiteral("101"));
    QCOMPARE(added.WaiterGroupID, kept.WaiterGroupID);
    QCOMPARE(added.NowShift, QStringLiteral("轮钟"));
    QCOMPARE(added.SvrStartTime, QStringLiteral("10:00"));
    QCOMPARE(added.Status, QStringLiteral("1"));
    QCOMPARE(added.SalerCode, QStringLiteral("103"));
    QCOMPARE(added.isCheckOut, QStringLiteral("n"));
    QCOMPARE(added.Memo, QStringLiteral("B01房->1"));
    // The new line is still marked settled 'n' and belongs to module SN, whatever bill it lands
    // in.
    QCOMPARE(added.MokuanID, QStringLiteral("SN"));
    // The technician's plate keeps the hand where the service started.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT SvrHandID FROM SN_WaiterGroupOrder WHERE WaiterCode = '101' AND WaiterGroupID = ?"),
                           {d.sample.footQueue}).toString(),
             QStringLiteral("B01"));
    QCOMPARE(linesOf(other.KTSN, other.YKSN).size(), 1);
    // The target bill is not left held.
    QVERIFY(!isBillLocked(d.db(), QStringLiteral("KB3")));
}

// A negative quantity is not refused: the line grows by it and the target
// hand gets a line of the negative quantity.
void TestLineTransfer::negativeQuantity()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addLine(d.handB1, 3);
    // No hand is chosen, so the typed B02 picks hand YB2; traced: 3 less -1 leaves the source line
    // at 4.
    const TransferOutcome out = transferLine(d.db(), d.commandContext(), request(l, QStringLiteral("-1"), QStringLiteral("B02")));
    QCOMPARE(out.check, TransferCheck::Ok);
    QCOMPARE(d.line(l.BuyItemLsh).Number, 4.0);
    QCOMPARE(d.line(l.BuyItemLsh).YKSN, QStringLiteral("YB1"));
    const orders::OrderLine added = d.line(out.newLineLsh);
    QCOMPARE(added.Number, -1.0);
    QCOMPARE(added.YKSN, QStringLiteral("YB2"));
    QVERIFY(added.Memo.startsWith(QStringLiteral("B01房->-1")));
    // A negative transfer still writes its single ZD log row.
    QCOMPARE(d.logRows(QStringLiteral("ZD")), 1);
}

// Given units are split in the same proportion as the quantity: 3 given, 1 moved, leaves 2 given
// on the source and 1 on the new line, which is also marked given.
void TestLineTransfer::partOfAGivenLine()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addLine(d.handB1, 3);
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isGive = 'y', GiveNumber = 3 WHERE BuyItemLsh = ?"), {l.BuyItemLsh});
    const TransferOutcome out =
        transferLine(d.db(), d.commandContext(), request(l, QStringLiteral("1"), QStringLiteral("B02")));
    QCOMPARE(out.check, TransferCheck::Ok);
    QCOMPARE(d.line(l.BuyItemLsh).GiveNumber, 2.0);
    QCOMPARE(d.line(out.newLineLsh).GiveNumber, 1.0);
    QCOMPARE(d.line(out.newLineLsh).isGive, QStringLiteral("y"));
}

// A set line takes its parts along: a split gives the new set line parts of its own in the target
// hand, and moving the rest moves the original part too.
void TestLineTransfer::setLineTakesItsParts()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine set = d.addLine(d.handB1, 2, QStringLiteral("SET"));
    orders::OrderLine part = lineOf(d.handB1, NewGuidKey(), d.sample.plainItem);
    part.isItemOfSet = QStringLiteral("y");
    part.ParentBuyItemSN = set.BuyItemLsh;
    orders::insertOrderLine(d.db(), part);
    // Half of it: the new set line gets parts of its own.
    const TransferOutcome half =
        transferLine(d.db(), d.commandContext(), request(set, QStringLiteral("1"), QStringLiteral("B02")));
    QCOMPARE(half.check, TransferCheck::Ok);
    // One part row in YB2 whose parent is the new set line: the part was copied for the split, not
    // moved.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE ParentBuyItemSN = ? AND YKSN = 'YB2'"),
                           {half.newLineLsh}).toInt(),
             1);
    // The rest: the parts go with their set line.
    QCOMPARE(transferLine(d.db(), d.commandContext(), request(d.line(set.BuyItemLsh), QStringLiteral("1"), QStringLiteral("B02"))).check,
             TransferCheck::Ok);
    QCOMPARE(d.line(part.BuyItemLsh).YKSN, QStringLiteral("YB2"));
}

// Each row is one refused input with the message shown; "no target" uses spaces only, so blanks
// count as an empty target.
void TestLineTransfer::badInput_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("no quantity") << "" << "B02" << "请输入转单数量!";
    QTest::newRow("zero") << "0" << "B02" << "请输入转单数量!";
    QTest::newRow("not a number") << "abc" << "B02" << "请输入转单数量!";
    QTest::newRow("no target") << "1" << "  " << "请输入目标位置!";
    // The fixture line holds 3, so 4 is more than the line has.
    QTest::newRow("more than the line") << "4" << "B02" << "转单的数量不能大于原来的数量!";
    // B04 holds no open hand, so the typed target finds none.
    QTest::newRow("no open hand there") << "1" << "B04" << "目标单不存在!";
    // B01 resolves to the line's own hand YB1, which is refused.
    QTest::newRow("the line's own hand") << "1" << "B01" << "目标单号和当前单号相同!";
}

// For every refusal nothing is written: same line count, quantity 3 still in YB1 and no ZD log
// row.
void TestLineTransfer::badInput()
{
    QFETCH(QString, quantity);
    QFETCH(QString, field);
    QFETCH(QString, message);
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addLine(d.handB1, 3);
    const int before = d.allLines();
    QCOMPARE(transferMessage(transferLine(d.db(), d.commandContext(), request(l, quantity, field)).check), message);
    QCOMPARE(d.allLines(), before);
    QCOMPARE(d.line(l.BuyItemLsh).Number, 3.0);
    QCOMPARE(d.line(l.BuyItemLsh).YKSN, QStringLiteral("YB1"));
    QCOMPARE(d.logRows(QStringLiteral("ZD")), 0);
}

// Two hands of KB3 share B03. A chosen hand is used only while the typed field still names its
// place; a different typed place overrides it, and B03 typed alone cannot pick between the two
// hands.
void TestLineTransfer::targetFieldDecides_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("target");
    QTest::newRow("the chosen hand") << "YB3b" << "B03" << "YB3b";
    QTest::newRow("another place typed after the choice") << "YB3b" << "B02" << "YB2";
    QTest::newRow("typed without a choice") << "" << "B02" << "YB2";
    QTest::newRow("typed place with two hands") << "" << "B03" << "";
}

void TestLineTransfer::targetFieldDecides()
{
    QFETCH(QString, chosen);
    QFETCH(QString, field);
    QFETCH(QString, target);
    LineDesk &d = *m_desk;
    d.addHand(QStringLiteral("KB3"), QStringLiteral("YB3a"), QStringLiteral("B03"), 1);
    d.addHand(QStringLiteral("KB3"), QStringLiteral("YB3b"), QStringLiteral("B03"), 1);
    const orders::OrderLine l = d.addLine(d.handB1, 1);
    const TransferOutcome out = transferLine(d.db(), d.commandContext(),
                                             request(l, QStringLiteral("1"), field, chosen, chosen.isEmpty() ? QString() : QStringLiteral("B03")));
    // An empty expected target marks the ambiguous row: the transfer is refused and the line stays
    // in YB1.
    if (target.isEmpty()) {
        QCOMPARE(out.check, TransferCheck::AmbiguousTarget);
        QCOMPARE(d.line(l.BuyItemLsh).YKSN, QStringLiteral("YB1"));
        return;
    }
    QCOMPARE(out.check, TransferCheck::Ok);
    QCOMPARE(d.line(l.BuyItemLsh).YKSN, target);
}

// A transfer into a bill held by lockBill is refused with nothing written and the lock left as it
// was.
void TestLineTransfer::lockedBillRefused()
{
    LineDesk &d = *m_desk;
    d.addHand(QStringLiteral("KB3"), QStringLiteral("YB3"), QStringLiteral("B03"), 1);
    const orders::OrderLine l = d.addLine(d.handB1, 2);
    QVERIFY(lockBill(d.db(), QStringLiteral("KB3")));
    const int before = d.allLines();
    const TransferOutcome out = transferLine(d.db(), d.commandContext(), request(l, QStringLiteral("1"), QStringLiteral("B03")));
    QCOMPARE(out.check, TransferCheck::TargetLocked);
    QCOMPARE(transferMessage(out.check), QStringLiteral("当前单号被锁住,请稍后"));
    QCOMPARE(d.allLines(), before);
    QCOMPARE(d.line(l.BuyItemLsh).Number, 2.0);
    QCOMPARE(d.logRows(QStringLiteral("ZD")), 0);
    // The refusal does not release the other holder's lock on KB3.
    QVERIFY(isBillLocked(d.db(), QStringLiteral("KB3")));
    // The line's own bill held by its own window does not stop a transfer
    // between its hands.
    QVERIFY(lockBill(d.db(), QStringLiteral("KB1")));
    QCOMPARE(transferLine(d.db(), d.commandContext(), request(l, QStringLiteral("1"), QStringLiteral("B02"))).check,
             TransferCheck::Ok);
    // The own bill's lock survives a transfer between its hands.
    QVERIFY(isBillLocked(d.db(), QStringLiteral("KB1")));
}

// A settled line cannot be transferred; its quantity stays at 2.
void TestLineTransfer::settledLineRefused()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addLine(d.handB1, 2);
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y' WHERE BuyItemLsh = ?"), {l.BuyItemLsh});
    QCOMPARE(transferMessage(transferLine(d.db(), d.commandContext(), request(l, QStringLiteral("1"), QStringLiteral("B02"))).check),
             QStringLiteral("所选项目已结帐,不能转单!"));
    QCOMPARE(d.line(l.BuyItemLsh).Number, 2.0);
}

// Picker lists for area BX around current place B01 and current hand YB1, with B03 holding a hand
// whose provisional bill is printed and B04 stopped.
void TestLineTransfer::pickerLists()
{
    LineDesk &d = *m_desk;
    Db &db = d.db();
    // B03 holds a hand with its provisional bill printed; B04 is stopped.
    d.addHand(QStringLiteral("KB3"), QStringLiteral("YB3"), QStringLiteral("B03"), 1, QStringLiteral("8"));
    db.exec(QStringLiteral("UPDATE SN_RoomDetail SET isStop = 'y' WHERE RoomDetailSN = 'B04'"));
    // With B04 stopped and B01, B02 and B03 holding hands, the area lists no free place.
    QVERIFY(freePlaces(db, QStringLiteral("BX"), QStringLiteral("B01")).isEmpty());
    // The typed lookup still offers B03, which holds a status '8' hand; it offers neither B02,
    // which holds an open hand, nor the current place B01.
    const QList<PickerPlace> typed = typedFreePlace(db, QStringLiteral("B03"), QStringLiteral("B01"));
    QCOMPARE(typed.size(), 1);
    QCOMPARE(typed.first().RoomDetailName, QStringLiteral("B03房"));
    QVERIFY(typedFreePlace(db, QStringLiteral("B02"), QStringLiteral("B01")).isEmpty());
    QVERIFY(typedFreePlace(db, QStringLiteral("B01"), QStringLiteral("B01")).isEmpty());
    db.exec(QStringLiteral("UPDATE SN_RoomDetail SET isStop = 'n' WHERE RoomDetailSN = 'B04'"));
    // Once B04 is running again it is the only free place listed.
    const QList<PickerPlace> free = freePlaces(db, QStringLiteral("BX"), QStringLiteral("B01"));
    QCOMPARE(free.size(), 1);
    QCOMPARE(free.first().RoomDetailSN, QStringLiteral("B04"));
    // Open hands: never the current one, and only open ones (status 3).
    const QList<PickerHand> hands = openHandsOfArea(db, QStringLiteral("BX"), QStringLiteral("YB1"));
    QCOMPARE(hands.size(), 1);
    QCOMPARE(hands.first().YKSN, QStringLiteral("YB2"));
    QCOMPARE(hands.first().PersonNum, 1);
    // The only hand on B01 is the current one, so the list at that place is empty.
    QCOMPARE(openHandsAtPlace(db, QStringLiteral("B01"), QStringLiteral("YB1")).size(), 0);
    QCOMPARE(pickerAreas(db).last().DiningRoomName, QStringLiteral("包厢区"));
}

// Moving hand YB1 from B01 to B04 carries its own lines and technician plate, drops its bound item
// and room money, and moves its beds, while hand YB9 of another bill on B01 stays put with its
// service.
void TestLineTransfer::changeOfPlace()
{
    LineDesk &d = *m_desk;
    Db &db = d.db();
    // A second hand of another bill on the same place, with its own service.
    const Hand other = d.addHand(QStringLiteral("KB9"), QStringLiteral("YB9"), QStringLiteral("B01"), 1);
    const orders::OrderLine mine = d.addService(d.handB1, QStringLiteral("101"));
    const orders::OrderLine theirs = d.addService(other, QStringLiteral("102"));
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET isBindItem = 'y', BindItemID = '9001', RoomMoney = 50 WHERE YKSN = 'YB1'"));
    // B04 starts with 3 beds in use, so adding YB1's 2 would give 5; the check below expects it
    // held at 4.
    db.exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = 3 WHERE RoomDetailSN = 'B04'"));
    // The target place as the picker returns it: place code, place name and area.
    const PickerPlace to{QStringLiteral("B04"), QStringLiteral("B04房"), QStringLiteral("BX")};
    QCOMPARE(changePlaceQuestion(QStringLiteral("B01房"), to.RoomDetailName), QStringLiteral("位置:B01房 --> B04房,确认换位置继续吗?"));
    // The hand is named by YKSN; only that hand and its lines move, not every hand on B01.
    QCOMPARE(changePlace(db, d.commandContext(), QStringLiteral("YB1"), to), PlaceChange::Done);

    QCOMPARE(d.handColumn(QStringLiteral("YB1"), QStringLiteral("RoomDetailSN")), QStringLiteral("B04"));
    QCOMPARE(d.handColumn(QStringLiteral("YB1"), QStringLiteral("RoomDetailName")), QStringLiteral("B04房"));
    // The bound item flag and room money are reset, the money to an empty amount.
    QCOMPARE(d.handColumn(QStringLiteral("YB1"), QStringLiteral("isBindItem")), QStringLiteral("n"));
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT RoomMoney FROM CY_OpenDisk WHERE YKSN = 'YB1'"))), Money());
    QCOMPARE(d.line(mine.BuyItemLsh).RoomDetailSN, QStringLiteral("B04"));
    QCOMPARE(d.line(theirs.BuyItemLsh).RoomDetailSN, QStringLiteral("B01"));
    // Reads the hand a technician's plate points to in the foot queue, to check which plates
    // followed the move.
    const auto plateAt = [&](const QString &code) {
        return db.scalar(QStringLiteral("SELECT SvrHandID FROM SN_WaiterGroupOrder WHERE WaiterCode = ? AND WaiterGroupID = ?"),
                         {code, d.sample.footQueue})
            .toString();
    };
    QCOMPARE(plateAt(QStringLiteral("101")), QStringLiteral("B04"));
    QCOMPARE(plateAt(QStringLiteral("102")), QStringLiteral("B01"));
    // 3 in use (2 + 1) less 2; the new place is capped at its 4 beds.
    QCOMPARE(d.usedBeds(QStringLiteral("B01")), 1);
    QCOMPARE(d.usedBeds(QStringLiteral("B04")), 4);
    // The change of place writes an HP log row naming the old place, the bill and the move.
    QCOMPARE(d.lastLogMemo(QStringLiteral("HP")), QStringLiteral("位置:B01房 单号:KB1 被换位置 B01房->B04房"));
    QCOMPARE(d.handColumn(QStringLiteral("YB9"), QStringLiteral("RoomDetailSN")), QStringLiteral("B01"));
}

// A place holding an open hand refuses the move with PlaceTaken and writes nothing; an unknown
// hand gives HandGone.
void TestLineTransfer::changeOfPlaceIntoATakenPlace()
{
    LineDesk &d = *m_desk;
    const PickerPlace to{QStringLiteral("B02"), QStringLiteral("B02房"), QStringLiteral("BX")};
    QCOMPARE(changePlace(d.db(), d.commandContext(), QStringLiteral("YB1"), to), PlaceChange::PlaceTaken);
    QCOMPARE(d.handColumn(QStringLiteral("YB1"), QStringLiteral("RoomDetailSN")), QStringLiteral("B01"));
    QCOMPARE(d.logRows(QStringLiteral("HP")), 0);
    QCOMPARE(changePlace(d.db(), d.commandContext(), QStringLiteral("nope"), to), PlaceChange::HandGone);
}

// QTEST_MAIN runs the slots of this class; the moc include follows because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestLineTransfer)
#include "tst_linetransfer.moc"
