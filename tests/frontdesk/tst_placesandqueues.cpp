// Places (rooms, beds, booths, hand tags) and the technician queues: new
// rows, save checks, duplicate numbers and codes, the card code that means
// "no card", and the queue rename that moves everything naming the queue.
#include "frontdesk/QueueSetup.h"
#include "frontdesk/RoomSetup.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/CatalogueTestSupport.h"

#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Most slots build their own TestDb and Workstation, so each one starts from the sample catalogue
// alone. newPlace and placeChecks use only static RoomSetup calls.
class TestPlacesAndQueues : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void newPlace();
    void placeChecks_data();
    void placeChecks();
    void placeSaveAndDuplicateNumber();
    void cardLookups_data();
    void cardLookups();
    void newQueue();
    void queueRenameMovesEverything();
    void failedQueueRenameChangesNothing_data();
    void failedQueueRenameChangesNothing();
    void queueInUseAndDelete();
};

// A new place row starts with one bed, none in use, status "0", numbered by room and bed, not
// stopped, with no bound item, no phone and no card.
void TestPlacesAndQueues::newPlace()
{
    const RoomRow r = RoomSetup::newPlaceRow();
    QCOMPARE(r.BedNumber, 1);
    QCOMPARE(r.UseBedNumber, 0);
    QCOMPARE(r.Status, QStringLiteral("0"));
    QCOMPARE(r.isStop, false);
    QCOMPARE(r.isSNRoomBed, true);
    QCOMPARE(r.isBindItem, false);
    QCOMPARE(r.BindItemTypeFlag, QStringLiteral("NOR"));
    QCOMPARE(r.isPhone, false);
    QCOMPARE(r.DkxLightNo, 0);
    QVERIFY(r.CardSN.isEmpty());
}

// Each row fills one place and names the refusal text it must get; an empty message means the
// check passes.
void TestPlacesAndQueues::placeChecks_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QString>("phoneNumber");
    QTest::addColumn<QString>("message");
    // A number of a single blank counts as missing, so the number is trimmed before it is checked.
    QTest::newRow("no number") << " " << "A房" << "R01" << false << "" << "请输入房床/卡座/场地/手牌号!";
    QTest::newRow("no name") << "A9" << "" << "R01" << false << "" << "请输入房床/卡座/场地/手牌名!";
    QTest::newRow("no type") << "A9" << "A房" << "" << false << "" << "请输入房床卡座类型!";
    // Two blanks are not a phone number when isPhone is on.
    QTest::newRow("phone without number") << "A9" << "A房" << "R01" << true << "  " << "请输入正确的电话号码!";
    QTest::newRow("phone with number") << "A9" << "A房" << "R01" << true << "8001" << "";
    // With isPhone off, an empty phone number passes.
    QTest::newRow("no phone reminder") << "A9" << "A房" << "R01" << false << "" << "";
}

void TestPlacesAndQueues::placeChecks()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(bool, phone);
    QFETCH(QString, phoneNumber);
    QFETCH(QString, message);
    RoomRow r = RoomSetup::newPlaceRow();
    r.RoomDetailSN = number;
    r.RoomDetailName = name;
    r.DiningRoomSN = type;
    r.isPhone = phone;
    r.Phone = phoneNumber;
    const Refusal refusal = RoomSetup::check(r);
    QCOMPARE(refusal.text, message);
    // A passing check leaves both text and title empty; a refusal always carries the title 提示.
    QCOMPARE(refusal.title, message.isEmpty() ? QString() : QStringLiteral("提示"));
}

void TestPlacesAndQueues::placeSaveAndDuplicateNumber()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    RoomSetup rooms(ws.db());
    RoomRow r = RoomSetup::newPlaceRow();
    // The number is given with blanks around it, and the row is then read back under 'B01', so the
    // saved number is trimmed. The quote in the name is stored as typed.
    r.RoomDetailSN = QStringLiteral(" B01 ");
    r.RoomDetailName = QStringLiteral("B01'房");
    r.DiningRoomSN = c.roomType;
    r.BedNumber = 3;
    // A new row is saved with true and no old number; the edits below pass false and the number
    // being edited.
    rooms.save(r, true, {});
    const auto row = ws.db().row(QStringLiteral("SELECT DiningRoomName, BedNumber, UseBedNumber, Status, isSNRoomBed, "
                                                "CardSN, RoomDetailName FROM SN_RoomDetail WHERE RoomDetailSN = 'B01'"));
    QVERIFY(row);
    // DiningRoomName is filled in from the room type, not from the row passed in.
    QCOMPARE(row->value(0).toString(), QStringLiteral("足疗房"));
    QCOMPARE(row->value(1).toInt(), 3);
    QCOMPARE(row->value(2).toInt(), 0);
    QCOMPARE(row->value(3).toString(), QStringLiteral("0"));
    QCOMPARE(row->value(4).toString(), QStringLiteral("y"));
    QCOMPARE(row->value(5).toString(), QString());
    QCOMPARE(row->value(6).toString(), QStringLiteral("B01'房"));
    // The console's figures survive a save of the set-up.
    ws.db().exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = 2, Status = '3' WHERE RoomDetailSN = 'B01'"));
    r.isPhone = true;
    r.Phone = QStringLiteral("8001");
    rooms.save(r, false, QStringLiteral("B01"));
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM SN_RoomDetail WHERE RoomDetailSN = 'B01' "
                                             "AND UseBedNumber = 2 AND Status = '3' AND Phone = '8001'")),
             1);
    // A second place with a number in use is refused.
    RoomRow twin = RoomSetup::newPlaceRow();
    twin.RoomDetailSN = c.room;
    twin.RoomDetailName = QStringLiteral("重复");
    twin.DiningRoomSN = c.roomType;
    // c.room already exists in the sample catalogue, so saving a second place with that number
    // throws DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, rooms.save(twin, true, {}));
    // So is renumbering a place onto another's number.
    r.RoomDetailSN = c.room2;
    // Renumbering B01 onto c.room2 also throws, and c.room keeps its own name.
    QVERIFY_THROWS_EXCEPTION(DbError, rooms.save(r, false, QStringLiteral("B01")));
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT RoomDetailName FROM SN_RoomDetail WHERE RoomDetailSN = ?"), {c.room}),
             QStringLiteral("A01房"));
    // The room type still has three places after both refusals, so neither refused save left a row
    // behind.
    QCOMPARE(rooms.placesOf(c.roomType).size(), 3);
}

// Each row gives what is typed and the place number expected to be found; an empty expectation
// means nothing is found.
void TestPlacesAndQueues::cardLookups_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::newRow("place number") << "A01" << "A01";
    QTest::newRow("card code") << "CARD02" << "A02";
    // Card codes are matched without regard to case.
    QTest::newRow("card code in another case") << "card02" << "A02";
    QTest::newRow("n is no card") << "n" << "";
    QTest::newRow("N is no card") << "N" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks") << "  " << "";
    QTest::newRow("unknown") << "Z99" << "";
    // A03 is stopped, so typing its number finds nothing.
    QTest::newRow("stopped place") << "A03" << "";
}

// Places without a card hold "n" (older rows) or nothing: typing "n" must
// not find them.
void TestPlacesAndQueues::cardLookups()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    // Both new places have an empty CardSN, one stopped and one in use. The empty and blank rows
    // must not find A04 through its empty card code.
    ws.db().exec(QStringLiteral("INSERT INTO SN_RoomDetail (RoomDetailSN, RoomDetailName, DiningRoomSN, CardSN, isStop) VALUES "
                                "('A03', 'A03房', ?, '', 'y'), ('A04', 'A04房', ?, '', 'n')"),
                 {c.roomType, c.roomType});
    // isNoCard accepts "n", a null string and " N ", so it trims and ignores case.
    QVERIFY(isNoCard(QStringLiteral("n")) && isNoCard(QString()) && isNoCard(QStringLiteral(" N ")));
    QVERIFY(!isNoCard(QStringLiteral("CARD02")));
    const std::optional<RoomRow> place = findPlaceByCodeOrCard(ws.db(), typed);
    QCOMPARE(place ? place->RoomDetailSN : QString(), found);
}

void TestPlacesAndQueues::newQueue()
{
    TestDb t;
    Workstation ws(t);
    // ws.clock is passed in so the new codes are made from the workstation's clock.
    QueueSetup queues(ws.db(), ws.clock);
    const WaiterGroupRow q = queues.newQueue();
    QCOMPARE(q.WaiterGroupID, QStringLiteral("ST2403050001"));
    QCOMPARE(q.GroupOrder, 1);
    QVERIFY(q.WaiterGroupName.isEmpty());
    // A second call without any save in between gives the next number, so two new rows never share
    // a code.
    QCOMPARE(queues.newQueue().WaiterGroupID, QStringLiteral("ST2403050002"));
}

void TestPlacesAndQueues::queueRenameMovesEverything()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    Db &db = ws.db();
    // Rows naming the queue are added in the plate tables and in CY_BuyDish. With the sample item
    // in CY_DishDetail, five tables name it.
    db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupBanCi (WaiterGroupID, WaiterCode) VALUES (?, 'J01')"), {c.queue});
    db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode) VALUES (?, 'J01')"), {c.queue});
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, WaiterGroupID) VALUES ('L1', 'K1', ?)"), {c.queue});
    QueueSetup queues(db, ws.clock);
    WaiterGroupRow q = queues.queues().first();
    // The new code and name both contain a quote, so the rename must bind them as values.
    q.WaiterGroupID = QStringLiteral("Q'02");
    q.WaiterGroupName = QStringLiteral("沐足'队列");
    queues.saveQueue(q, false, c.queue);
    // After the rename each table holds exactly one row under the new code and none under the old
    // one.
    for (const char *table : {"SN_WaiterGroup", "SN_WaiterGroupBanCi", "SN_WaiterGroupOrder", "CY_BuyDish", "CY_DishDetail"}) {
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WaiterGroupID = ?").arg(QLatin1String(table)),
                         {QStringLiteral("Q'02")}),
                 1);
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WaiterGroupID = ?").arg(QLatin1String(table)),
                         {c.queue}),
                 0);
    }
    QCOMPARE(queues.queues().first().WaiterGroupName, QStringLiteral("沐足'队列"));
    // Saving again without a change of code changes nothing else.
    queues.saveQueue(q, false, q.WaiterGroupID);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_DishDetail WHERE WaiterGroupID = ?"), {q.WaiterGroupID}), 1);
}

void TestPlacesAndQueues::failedQueueRenameChangesNothing_data()
{
    // Three ways for a rename to fail: a code already used by Q09, an update refused by
    // CY_DishDetail, and a blank code.
    QTest::addColumn<QString>("newCode");
    QTest::newRow("code of another queue") << "Q09";
    QTest::newRow("refused by the items") << "BAD";
    QTest::newRow("empty code") << " ";
}

void TestPlacesAndQueues::failedQueueRenameChangesNothing()
{
    QFETCH(QString, newCode);
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    Db &db = ws.db();
    db.exec(QStringLiteral("INSERT INTO SN_WaiterGroup (WaiterGroupID, WaiterGroupName, GroupOrder) VALUES ('Q09', '其它', 2)"));
    db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode) VALUES (?, 'J01')"), {c.queue});
    // refuseUpdate makes any update that sets CY_DishDetail.WaiterGroupID to BAD fail, which is
    // the failing step for the "BAD" row.
    refuseUpdate(db, QStringLiteral("CY_DishDetail"), QStringLiteral("WaiterGroupID"), QStringLiteral("BAD"));
    QueueSetup queues(db, ws.clock);
    WaiterGroupRow q = queues.queues().first();
    q.WaiterGroupID = newCode;
    // Each row throws DbError. The checks below show the plate row, the item, the queue count and
    // the old queue all unchanged, so no table is moved when one step fails.
    QVERIFY_THROWS_EXCEPTION(DbError, queues.saveQueue(q, false, c.queue));
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ?"), {c.queue}), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_DishDetail WHERE WaiterGroupID = ?"), {c.queue}), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroup")), 2);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroup WHERE WaiterGroupID = ?"), {c.queue}), 1);
}

void TestPlacesAndQueues::queueInUseAndDelete()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    Db &db = ws.db();
    QueueSetup queues(db, ws.clock);
    // The sample item in CY_DishDetail names c.queue, so it counts as in use.
    QVERIFY(queues.queueInUse(c.queue)); // the foot massage names it
    WaiterGroupRow spare = queues.newQueue();
    spare.WaiterGroupName = QStringLiteral("备用");
    queues.saveQueue(spare, true, {});
    // A freshly saved queue that nothing names is not in use; one plate row in SN_WaiterGroupBanCi
    // makes it in use.
    QVERIFY(!queues.queueInUse(spare.WaiterGroupID));
    db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupBanCi (WaiterGroupID, WaiterCode) VALUES (?, 'J01')"),
            {spare.WaiterGroupID});
    QVERIFY(queues.queueInUse(spare.WaiterGroupID));
    // deleteQueue removes the queue row even though it is in use.
    queues.deleteQueue(c.queue);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroup WHERE WaiterGroupID = ?"), {c.queue}), 0);
    // What named it keeps the code.
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_DishDetail WHERE WaiterGroupID = ?"), {c.queue}), 1);
}

QTEST_MAIN(TestPlacesAndQueues)
#include "tst_placesandqueues.moc"
