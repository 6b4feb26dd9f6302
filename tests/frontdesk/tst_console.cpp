// The front-desk console: its map, the choice of bills at a place, the code
// box, the hand lock between workstations and the two repair dialogs.
#include "core/DataModules.h"
#include "core/ErrorLog.h"
#include "core/ui/BillWindows.h"
#include "frontdesk/ConsoleMap.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/PlaceBeds.h"
#include "frontdesk/ui/ConsoleWindows.h"
#include "frontdesk/ui/RoomMapView.h"
#include "frontdesk/ui/UntMz_ChangeBedNumber.h"
#include "frontdesk/ui/UntMz_ExceptUnLockRoomBed.h"
#include "frontdesk/ui/UntMz_Proscenim.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/ConsoleFixture.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Qt Test case for the front-desk console. QTEST_MAIN runs each private slot as a test, with init
// before and cleanup after every one, so each test starts from a fresh database and workstation. A
// slot ending in _data supplies the rows that the test of the same name reads with QFETCH.
class TestConsole : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void iconTable_data();
    void iconTable();
    void captionByBedCount_data();
    void captionByBedCount();
    void mapStatesFromHandsAndReservations();
    void mapReadsAFixedNumberOfStatements();
    void billChoiceByHandsAndBills_data();
    void billChoiceByHandsAndBills();
    void placeFoundByKeyOrCard_data();
    void placeFoundByKeyOrCard();
    void refreshInterval_data();
    void refreshInterval();
    void orphanQueueRowsRemoved();

    void lockTakesTheWholeBillOnce();
    void twoConnectionsRaceForOneBill();
    void staleLockReleasedForEveryHand();

    void consoleShowsMapAndRoomTypes();
    void refreshShowsAnotherWorkstationsOpening();
    void clickSelectsAndDoubleClickOrders();
    void orderRefusedOnALockedBill();
    void codeBoxMessages();
    void checkoutNeedsRightFive();
    void windowsNotProvidedSayNotAvailable();
    void failedRefreshIsLoggedNotShown();

    void bedCountSaved_data();
    void bedCountSaved();
    void bedCountShownOnTheMapAfterSave();
    void longNameKeepsTheBedCount();
    void unlockDialog();

private:
    // The workstation's own connection. Tests that need a second connection either build another
    // Workstation on m_db or call m_db->connect().
    Db &db() { return m_ws->db(); }
    // Creates and shows a console on this workstation's context. The caller must take ownership,
    // as every test does with a unique_ptr.
    TFrmMz_Proscenim *showConsole();
    // Texts of the messages the workstation's prompter has shown since its last clear(). Tests use
    // it to check that no message, or exactly one, was shown.
    QStringList shownTexts() const { return m_ws->prompter.texts(); }

    // m_ws is built on *m_db in init, so cleanup resets m_ws before m_db.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
};

// Runs before every test. It creates a new TestDb and a Workstation on it and logs in as employee
// 002. It then adds two room types and four places that all tests share.
void TestConsole::init()
{
    LUMBA_REQUIRE_DB();
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    m_ws->loginAs(QStringLiteral("002"));
    // The clock is fixed at 10:00 on 2024-03-05, so every reservation and business-date check
    // below compares against that moment.
    m_ws->clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    Db &d = db();
    // Room type 01 has category MZ and type 02 has category MR. The category selects the tile
    // images in mapImageIndex.
    addRoomType(d, QStringLiteral("01"), QStringLiteral("沐足大厅"), QStringLiteral("MZ"), 1);
    addRoomType(d, QStringLiteral("02"), QStringLiteral("美容房"), QStringLiteral("MR"), 2);
    // Place fields are key, name, room type, bed count and beds in use, with an optional card code
    // and stop flag after them. Places 101, 102 and 103 are of type 01; 102 has card code C102.
    addPlace(d, {QStringLiteral("101"), QStringLiteral("101房"), QStringLiteral("01"), 4, 0});
    addPlace(d, {QStringLiteral("102"), QStringLiteral("102房"), QStringLiteral("01"), 1, 0, QStringLiteral("C102")});
    addPlace(d, {QStringLiteral("103"), QStringLiteral("103房"), QStringLiteral("01"), 2, 0});
    addPlace(d, {QStringLiteral("201"), QStringLiteral("201房"), QStringLiteral("02"), 1, 0});
}

void TestConsole::cleanup()
{
    // The workstation goes first because it was built on the database.
    m_ws.reset();
    m_db.reset();
}

TFrmMz_Proscenim *TestConsole::showConsole()
{
    auto *c = new TFrmMz_Proscenim(*m_ws->ctx);
    // Delete-on-close is off, so closing the window can never delete it while the test's
    // unique_ptr still owns it.
    c->setAttribute(Qt::WA_DeleteOnClose, false);
    c->resize(1024, 700);
    c->show();
    return c;
}

// ---- the map ----

void TestConsole::iconTable_data()
{
    // Each row gives the tile image index expected for a free place and for an open place of that
    // category.
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("free");
    QTest::addColumn<int>("open");
    QTest::newRow("MR") << "MR" << 4 << 5;
    QTest::newRow("MF") << "MF" << 6 << 7;
    QTest::newRow("CD") << "CD" << 10 << 11;
    QTest::newRow("SP") << "SP" << 8 << 9;
    QTest::newRow("MZ") << "MZ" << 2 << 3;
    // An unknown or empty category falls back to 0 when free and 3 when open.
    QTest::newRow("other") << "XX" << 0 << 3;
    QTest::newRow("empty") << "" << 0 << 3;
}

void TestConsole::iconTable()
{
    QFETCH(QString, category);
    QFETCH(int, free);
    QFETCH(int, open);
    QCOMPARE(mapImageIndex(PlaceState::Free, category), free);
    QCOMPARE(mapImageIndex(PlaceState::Open, category), open);
    // A printed provisional bill and a due reservation give the same index whatever the category.
    QCOMPARE(mapImageIndex(PlaceState::ProvisionalBill, category), 1);
    QCOMPARE(mapImageIndex(PlaceState::Reserved, category), 0);
}

void TestConsole::captionByBedCount_data()
{
    // The bed count is a QVariant so that a null count can be tested.
    QTest::addColumn<QVariant>("beds");
    QTest::addColumn<int>("inUse");
    QTest::addColumn<QString>("caption");
    // A null, zero or single bed shows the bare name. Two or more beds append "(in use/beds)", so
    // 4 beds with 2 in use gives A1(2/4).
    QTest::newRow("null") << QVariant() << 0 << "A1";
    QTest::newRow("0") << QVariant(0) << 0 << "A1";
    QTest::newRow("1") << QVariant(1) << 1 << "A1";
    QTest::newRow("4 of which 2 in use") << QVariant(4) << 2 << "A1(2/4)";
    QTest::newRow("2 of which none in use") << QVariant(2) << 0 << "A1(0/2)";
}

void TestConsole::captionByBedCount()
{
    QFETCH(QVariant, beds);
    QFETCH(int, inUse);
    QFETCH(QString, caption);
    // Room type 09 has no other place, so the map read for it holds only A1.
    addPlace(db(), {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("09"), beds, inUse});
    const auto map = readRoomMap(db(), QStringLiteral("09"), QStringLiteral("MZ"), m_ws->clock.now());
    QCOMPARE(map.size(), 1);
    QCOMPARE(map.first().caption, caption);
}

void TestConsole::mapStatesFromHandsAndReservations()
{
    Db &d = db();
    // 101: an open hand and a due reservation: the hand wins.
    insertHand(d, handAt(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("101"), QStringLiteral("01")));
    // This reservation runs from 09:00 to 09:30 and so is due at 10:00.
    addPlaceReservation(d, QStringLiteral("101"), QStringLiteral("2024-03-05"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    // 102: a hand whose provisional bill is printed.
    Hand printed = handAt(QStringLiteral("KP2"), QStringLiteral("KP2"), QStringLiteral("102"), QStringLiteral("01"));
    printed.Status = HandStatus::ProvisionalBill;
    printed.OpenTime = QStringLiteral("08:15");
    insertHand(d, printed);
    // 103: due exactly now; a later one and a cancelled hand do not count.
    addPlaceReservation(d, QStringLiteral("103"), QStringLiteral("2024-03-05"), QStringLiteral("10:00"), QStringLiteral("10:30"));
    addPlaceReservation(d, QStringLiteral("103"), QStringLiteral("2024-03-05"), QStringLiteral("10:01"), QStringLiteral("11:00"));
    Hand cancelled = handAt(QStringLiteral("KP3"), QStringLiteral("KP3"), QStringLiteral("103"), QStringLiteral("01"));
    cancelled.isCancel = QStringLiteral("y");
    insertHand(d, cancelled);
    // A stopped place is not on the map.
    addPlace(d, {QStringLiteral("104"), QStringLiteral("104房"), QStringLiteral("01"), 1, 0, QStringLiteral("n"), QStringLiteral("y")});

    const auto map = readRoomMap(d, QStringLiteral("01"), QStringLiteral("MZ"), m_ws->clock.now());
    // 104 is stopped, so only 101, 102 and 103 are on the map, in key order.
    QCOMPARE(map.size(), 3);
    QCOMPARE(map[0].dataString(), QStringLiteral("1013"));
    // The open hand gives 101 the MZ open image (3), yet its second line still shows the
    // reservation's end, 09:30.
    QCOMPARE(map[0].imageIndex, 3);
    QCOMPARE(map[0].secondLine, QStringLiteral("09:30"));
    QCOMPARE(map[0].caption, QStringLiteral("101房(0/4)"));
    QCOMPARE(map[1].dataString(), QStringLiteral("1028"));
    // The printed provisional bill gives image 1, and its open time becomes the second line.
    QCOMPARE(map[1].imageIndex, 1);
    QCOMPARE(map[1].secondLine, QStringLiteral("08:15"));
    // 103 shows as reserved (image 0) with the end of the reservation due at 10:00. The 10:01
    // reservation is not due yet, and the cancelled hand is ignored.
    QCOMPARE(map[2].dataString(), QStringLiteral("1032"));
    QCOMPARE(map[2].imageIndex, 0);
    QCOMPARE(map[2].secondLine, QStringLiteral("10:30"));

    // A minute earlier the reservation of 103 was not yet due.
    const auto before = readRoomMap(d, QStringLiteral("01"), QStringLiteral("MZ"), m_ws->clock.now().addSecs(-60));
    QCOMPARE(before[2].state, PlaceState::Free);
    QCOMPARE(before[2].imageIndex, 2);
    QVERIFY(before[2].secondLine.isEmpty());
}

void TestConsole::mapReadsAFixedNumberOfStatements()
{
    Db &d = db();
    // Adds 40 places with keys 9000 to 9039: arg(i, 3, 10, '0') pads i to three digits, so i = 7
    // gives 9007. Every even place gets an open hand (20 in all) and every fifth place gets a
    // reservation on the day before (8 in all).
    for (int i = 0; i < 40; ++i) {
        const QString sn = QStringLiteral("9%1").arg(i, 3, 10, QLatin1Char('0'));
        addPlace(d, {sn, sn, QStringLiteral("01"), 2, 0});
        if (i % 2 == 0)
            insertHand(d, handAt(QStringLiteral("KPX%1").arg(i), QStringLiteral("KPX%1").arg(i), sn, QStringLiteral("01")));
        if (i % 5 == 0)
            addPlaceReservation(d, sn, QStringLiteral("2024-03-04"), QStringLiteral("23:00"), QStringLiteral("23:30"));
    }
    const qint64 before = statementsRun(d);
    const auto map = readRoomMap(d, QStringLiteral("01"), QStringLiteral("MZ"), m_ws->clock.now());
    // Reading the map must take exactly three statements however many places, hands and
    // reservations there are, so it cannot run a query per place.
    QCOMPARE(statementsRun(d) - before, qint64(3));
    // 43 is the 40 new places plus 101, 102 and 103 from init.
    QCOMPARE(map.size(), 43);
}

void TestConsole::billChoiceByHandsAndBills_data()
{
    // Each hand gets its own YKSN (YS0, YS1, ...), so two entries with the same bill number are
    // two hands of one bill.
    QTest::addColumn<QStringList>("bills"); // one entry per hand at the place: its bill number
    QTest::addColumn<int>("choice");
    // Choice 0 means no hand and 1 means a single hand. Choice 2 means several hands of one bill,
    // and 3 means hands of more than one bill, however many.
    QTest::newRow("none") << QStringList{} << 0;
    QTest::newRow("one hand") << QStringList{"KP1"} << 1;
    QTest::newRow("two hands of one bill") << QStringList{"KP1", "KP1"} << 2;
    QTest::newRow("hands of two bills") << QStringList{"KP1", "KP2"} << 3;
    QTest::newRow("three hands of two bills") << QStringList{"KP1", "KP2", "KP1"} << 3;
}

void TestConsole::billChoiceByHandsAndBills()
{
    QFETCH(QStringList, bills);
    QFETCH(int, choice);
    for (int i = 0; i < bills.size(); ++i)
        insertHand(db(), handAt(bills[i], QStringLiteral("YS%1").arg(i), QStringLiteral("101"), QStringLiteral("01")));
    const RoomSelection s = selectRoom(db(), QStringLiteral("101"));
    QCOMPARE(int(s.choice), choice);
    QCOMPARE(s.hands.size(), bills.size());
}

void TestConsole::placeFoundByKeyOrCard_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("place");
    // The code is trimmed and matched against place keys and card codes. The code n matches no
    // card, and a stopped place such as 105 is never found.
    QTest::newRow("key") << "101" << "101";
    QTest::newRow("key with blanks") << " 101 " << "101";
    QTest::newRow("card code") << "C102" << "102";
    QTest::newRow("no card is not a card") << "n" << "";
    QTest::newRow("stopped place") << "105" << "";
    QTest::newRow("unknown") << "999" << "";
}

void TestConsole::placeFoundByKeyOrCard()
{
    QFETCH(QString, code);
    QFETCH(QString, place);
    addPlace(db(), {QStringLiteral("105"), QStringLiteral("105房"), QStringLiteral("01"), 1, 0, QStringLiteral("n"), QStringLiteral("y")});
    // value_or(QString()) turns "not found" into an empty string, so it can be compared with the
    // empty expected place.
    QCOMPARE(findPlaceByCode(db(), code).value_or(QString()), place);

    // A hand's tag code finds its hand as a place key does.
    Hand h = handAt(QStringLiteral("KP9"), QStringLiteral("KP9"), QStringLiteral("102"), QStringLiteral("01"));
    // A hand's card code finds only that hand; the hand at 103 is not returned. The code n returns
    // no hand.
    h.HandCardCode = QStringLiteral("C102");
    insertHand(db(), h);
    insertHand(db(), handAt(QStringLiteral("KP8"), QStringLiteral("KP8"), QStringLiteral("103"), QStringLiteral("01")));
    QCOMPARE(selectRoom(db(), QStringLiteral("C102")).hands.size(), 1);
    QCOMPARE(selectRoom(db(), QStringLiteral("n")).hands.size(), 0);
}

void TestConsole::refreshInterval_data()
{
    QTest::addColumn<QVariant>("minutes");
    QTest::addColumn<int>("ms");
    // An empty, zero or negative minute count falls back to two minutes (120000 ms). Otherwise the
    // result is minutes × 60000, so 5 gives 300000.
    QTest::newRow("empty") << QVariant() << 120000;
    QTest::newRow("0") << QVariant(0) << 120000;
    QTest::newRow("negative") << QVariant(-3) << 120000;
    QTest::newRow("1") << QVariant(1) << 60000;
    QTest::newRow("5") << QVariant(5) << 300000;
}

void TestConsole::refreshInterval()
{
    QFETCH(QVariant, minutes);
    QFETCH(int, ms);
    QCOMPARE(refreshIntervalMs(minutes), ms);
}

void TestConsole::orphanQueueRowsRemoved()
{
    Db &d = db();
    // Only queue group QX exists. T99 gets one row under QX and one under the missing group GONE
    // in each of the two queue tables.
    d.exec(QStringLiteral("INSERT INTO SN_WaiterGroup (WaiterGroupID, WaiterGroupName) VALUES ('QX', '现有队列')"));
    for (const char *group : {"QX", "GONE"}) {
        d.exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode) VALUES (?, 'T99')"),
               {QLatin1String(group)});
        d.exec(QStringLiteral("INSERT INTO SN_WaiterGroupBanCi (WaiterGroupID, WaiterCode) VALUES (?, 'T99')"),
               {QLatin1String(group)});
    }
    deleteOrphanQueueRows(d);
    // After the cleanup only the row under the existing group QX is left in each table.
    QCOMPARE(value(d, QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE WaiterCode = 'T99'")).toInt(), 1);
    QCOMPARE(value(d, QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterCode = 'T99'")).toInt(), 1);
    QCOMPARE(value(d, QStringLiteral("SELECT WaiterGroupID FROM SN_WaiterGroupOrder WHERE WaiterCode = 'T99'")).toString(),
             QStringLiteral("QX"));
}

// ---- the hand lock ----

void TestConsole::lockTakesTheWholeBillOnce()
{
    Db &d = db();
    // Two hands, YS1 and YS2, belong to bill KP1.
    for (const char *yksn : {"YS1", "YS2"})
        insertHand(d, handAt(QStringLiteral("KP1"), QLatin1String(yksn), QStringLiteral("101"), QStringLiteral("01")));
    QVERIFY(lockBill(d, QStringLiteral("KP1")));
    // lockBill marks every hand of the bill. A second lockBill fails while the first still holds
    // the bill.
    QCOMPARE(value(d, QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = 'KP1' AND isLock = 'y'")).toInt(), 2);
    QVERIFY(!lockBill(d, QStringLiteral("KP1")));
    unlockBill(d, QStringLiteral("KP1"));
    QVERIFY(!isBillLocked(d, QStringLiteral("KP1")));
    // A bill of which one hand is still held (a hand joined to it later) is held.
    d.exec(QStringLiteral("UPDATE CY_OpenDisk SET isLock = 'y' WHERE YKSN = 'YS2'"));
    QVERIFY(!lockBill(d, QStringLiteral("KP1")));
    QVERIFY(!lockBill(d, QStringLiteral("NO-SUCH-BILL")));
    {
        // The bill is unlocked first so that the scope can take it. The scope holds the lock while
        // it lives and releases it when destroyed, as the check after the block shows.
        unlockBill(d, QStringLiteral("KP1"));
        BillLockScope scope(d, QStringLiteral("KP1"));
        QVERIFY(scope.held());
        QVERIFY(isBillLocked(d, QStringLiteral("KP1")));
    }
    QVERIFY(!isBillLocked(d, QStringLiteral("KP1")));
}

void TestConsole::twoConnectionsRaceForOneBill()
{
    // Three hands of KP1, then ten rounds. In each round two threads on separate connections call
    // lockBill at the same moment.
    for (int i = 0; i < 3; ++i)
        insertHand(db(), handAt(QStringLiteral("KP1"), QStringLiteral("YS%1").arg(i), QStringLiteral("101"), QStringLiteral("01")));
    for (int round = 0; round < 10; ++round) {
        // Each round starts from an unlocked bill, so exactly one thread can win it.
        unlockBill(db(), QStringLiteral("KP1"));
        std::atomic<int> ready{0};
        std::atomic<int> held{0};
        std::atomic<int> failed{0};
        auto workstation = [&] {
            try {
                auto conn = m_db->connect();
                ++ready;
                // The threads spin until both are connected, so the two lockBill calls overlap
                // instead of running one after the other.
                while (ready.load() < 2)
                    std::this_thread::yield();
                if (lockBill(*conn, QStringLiteral("KP1")))
                    ++held;
            } catch (const DbError &) {
                ++failed;
            }
        };
        std::thread a(workstation);
        std::thread b(workstation);
        a.join();
        b.join();
        QCOMPARE(failed.load(), 0);
        // Exactly one connection wins, and all three hands end up locked. The lock is therefore
        // taken for the whole bill or not at all.
        QCOMPARE(held.load(), 1);
        QCOMPARE(value(db(), QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = 'KP1' AND isLock = 'y'")).toInt(), 3);
    }
}

void TestConsole::staleLockReleasedForEveryHand()
{
    Db &d = db();
    // All three hands of KP1 at place 101 start out locked.
    for (const char *yksn : {"YS1", "YS2", "YS3"}) {
        Hand h = handAt(QStringLiteral("KP1"), QLatin1String(yksn), QStringLiteral("101"), QStringLiteral("01"));
        h.isLock = QStringLiteral("y");
        insertHand(d, h);
    }
    // Another bill's lock is left alone.
    Hand other = handAt(QStringLiteral("KP2"), QStringLiteral("KP2"), QStringLiteral("103"), QStringLiteral("01"));
    other.isLock = QStringLiteral("y");
    insertHand(d, other);
    // The place code is trimmed. Every locked hand of the bill open at 101 is released, and the
    // KP2 lock at 103 is kept.
    QCOMPARE(releaseStaleLock(d, QStringLiteral(" 101 ")), StaleLockRelease::Released);
    QCOMPARE(value(d, QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = 'KP1' AND isLock = 'y'")).toInt(), 0);
    QVERIFY(isBillLocked(d, QStringLiteral("KP2")));
    // 102 has no open hand, so nothing is released and NoOpenHand is returned.
    QCOMPARE(releaseStaleLock(d, QStringLiteral("102")), StaleLockRelease::NoOpenHand);
}

// ---- the console window ----

void TestConsole::consoleShowsMapAndRoomTypes()
{
    insertHand(db(), handAt(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("101"), QStringLiteral("01")));
    // No refresh period set: every two minutes.
    db().exec(QStringLiteral("UPDATE SN_LocalConfig SET RefurbishFrequency = 0"));
    m_ws->ctx->Mz_Dm->qrySys_LocalConfig.reload();
    std::unique_ptr<TFrmMz_Proscenim> c(showConsole());
    // There is one button per room type, and the first one (01, category MZ) is chosen on opening.
    QCOMPARE(c->btnDiskGroup->buttons().size(), 2);
    QCOMPARE(c->btnDiskGroup->button(0)->text(), QStringLiteral("沐足大厅"));
    QCOMPARE(c->CurRoomTypeSN, QStringLiteral("01"));
    QCOMPARE(c->CurRoomCategory, QStringLiteral("MZ"));
    // The map holds 101, 102 and 103, with 101 shown as open because of its hand.
    QCOMPARE(c->Lv->places().size(), 3);
    QCOMPARE(c->Lv->places().first().dataString(), QStringLiteral("1013"));
    // The business-date label is built from the fixed clock.
    QVERIFY(c->lblBuziDate->text().startsWith(QStringLiteral("营业日 2024-03-05  ")));
    // The bottom panel stays closed until a place is chosen.
    QVERIFY(!c->bottomPanelOpen());
    // The zero period falls back to the two-minute interval, and the refresh timer is already
    // running.
    QCOMPARE(c->ResferDiskTimer->interval(), 120000);
    QVERIFY(c->ResferDiskTimer->isActive());
    // Another room type.
    c->btnDiskGroup->button(1)->click();
    QCOMPARE(c->CurRoomTypeSN, QStringLiteral("02"));
    QCOMPARE(c->Lv->places().size(), 1);
    QCOMPARE(c->Lv->places().first().imageIndex, 4);
    QVERIFY(shownTexts().isEmpty());
}

void TestConsole::refreshShowsAnotherWorkstationsOpening()
{
    std::unique_ptr<TFrmMz_Proscenim> c(showConsole());
    // Index 2 on the type 01 map is place 103.
    QCOMPARE(c->Lv->places().at(2).state, PlaceState::Free);
    c->EdtOpenHand->setText(QStringLiteral("abc"));
    // A second workstation on the same database opens a hand at 103. The console learns of it only
    // on refresh.
    Workstation other(*m_db, QStringLiteral("OTHERPC"));
    Hand h = handAt(QStringLiteral("KP7"), QStringLiteral("KP7"), QStringLiteral("103"), QStringLiteral("01"));
    h.OpenTime = QStringLiteral("10:05");
    insertHand(other.db(), h);
    // The timer's slot is called directly instead of waiting for the interval.
    c->ResferDiskTimerTimer();
    QCOMPARE(c->Lv->places().at(2).state, PlaceState::Open);
    QCOMPARE(c->Lv->places().at(2).secondLine, QStringLiteral("10:05"));
    // Each refresh empties the code box and forgets the chosen place.
    QVERIFY(c->EdtOpenHand->text().isEmpty());
    QVERIFY(c->SelRoomSN.isEmpty());
}

void TestConsole::clickSelectsAndDoubleClickOrders()
{
    Db &d = db();
    insertHand(d, handAt(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("101"), QStringLiteral("01")));
    // Bill KP1 gets two order lines on 101. L2 is part of a set (isItemOfSet 'y').
    d.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, RoomDetailSN, DishSN, DishName, Number, Price, "
                          "isItemOfSet) VALUES ('L1', 'KP1', 'KP1', '101', '0101', '足疗', 1, 88, 'n')"));
    d.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, RoomDetailSN, DishSN, DishName, Number, Price, "
                          "isItemOfSet) VALUES ('L2', 'KP1', 'KP1', '101', '0102', '套餐部分', 1, 0, 'y')"));
    bool lockedDuringOrder = false;
    QString orderedBill;
    // The order window TFrmMz_BuyItem is replaced by a function. It records the bill it was given
    // and whether that bill was locked while the window was open.
    m_ws->ctx->modules.services().find<ConsoleWindows>()->provide(
        QStringLiteral("TFrmMz_BuyItem"), [&](AppContext &ctx, QWidget *, const ConsoleTarget &t) {
            orderedBill = t.KTSN;
            lockedDuringOrder = isBillLocked(ctx.db(), t.KTSN);
            return QStringLiteral("y");
        });
    std::unique_ptr<TFrmMz_Proscenim> c(showConsole());
    // Tile 0 is place 101.
    const QPoint tile = c->Lv->tileRect(0).center();
    QTest::mouseClick(c->Lv, Qt::LeftButton, {}, tile);
    QCOMPARE(c->SelRoomSN, QStringLiteral("101"));
    QCOMPARE(c->SelRoomState, PlaceState::Open);
    // A single hand gives choice 1 (see billChoiceByHandsAndBills).
    QCOMPARE(c->BillChoice, 1);
    QVERIFY(c->bottomPanelOpen());
    QCOMPARE(c->GOpenRoomBox->title(), QStringLiteral("位置号:101"));
    QCOMPARE(c->billRows().size(), 1);
    // The set part L2 is not listed among the order lines.
    QCOMPARE(c->lineRows().size(), 1); // set parts are hidden
    QCOMPARE(c->lineRows().first().DishName, QStringLiteral("足疗"));
    // Double-clicking opens the order window with the bill locked. The bill is unlocked after the
    // window returns, and the map is refreshed, which closes the panel.
    QTest::mouseDClick(c->Lv, Qt::LeftButton, {}, tile);
    QCOMPARE(orderedBill, QStringLiteral("KP1"));
    QVERIFY(lockedDuringOrder);
    QVERIFY(!isBillLocked(d, QStringLiteral("KP1")));
    QVERIFY(!c->bottomPanelOpen()); // refreshed afterwards
}

void TestConsole::orderRefusedOnALockedBill()
{
    Hand h = handAt(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("101"), QStringLiteral("01"));
    insertHand(db(), h);
    int opened = 0;
    m_ws->ctx->modules.services().find<ConsoleWindows>()->provide(
        QStringLiteral("TFrmMz_BuyItem"), [&](AppContext &, QWidget *, const ConsoleTarget &) {
            ++opened;
            return QStringLiteral("y");
        });
    std::unique_ptr<TFrmMz_Proscenim> c(showConsole());
    // Another workstation takes the bill after this one read the place.
    c->SelectRoom(QStringLiteral("101"));
    Workstation other(*m_db, QStringLiteral("OTHERPC"));
    QVERIFY(lockBill(other.db(), QStringLiteral("KP1")));
    // The add-item button must check the lock again at click time. It refuses with a warning and
    // opens no window.
    c->btnAddItemClick();
    QCOMPARE(opened, 0);
    QCOMPARE(m_ws->prompter.last(), billLockedMessage());
    QCOMPARE(m_ws->prompter.shown.last().icon, Prompter::Icon::Warning);
    // Read afresh, the locked row is refused before any window opens.
    m_ws->prompter.clear();
    // Typing 101 and + in the code box reads the place afresh and is refused in the same way. The
    // lock stays with the other workstation.
    c->EdtOpenHand->setText(QStringLiteral("101"));
    QTest::keyClick(c->EdtOpenHand, Qt::Key_Plus);
    QCOMPARE(opened, 0);
    QCOMPARE(shownTexts(), QStringList{billLockedMessage()});
    QVERIFY(isBillLocked(db(), QStringLiteral("KP1"))); // the other workstation still holds it
}

void TestConsole::codeBoxMessages()
{
    std::unique_ptr<TFrmMz_Proscenim> c(showConsole());
    c->EdtOpenHand->setFocus();
    // The + typed after the code acts on the code. An unknown code shows one message, and the + is
    // not left in the box.
    QTest::keyClicks(c->EdtOpenHand, QStringLiteral("999+"));
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("该位置不存在,请重输!")});
    QVERIFY(!c->EdtOpenHand->text().contains(QLatin1Char('+')));
    m_ws->prompter.clear();
    c->EdtOpenHand->setText(QStringLiteral("103"));
    // Return on a place without an open hand shows a single warning.
    QTest::keyClick(c->EdtOpenHand, Qt::Key_Return);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("该位置未开单或已结帐!")});
    QCOMPARE(m_ws->prompter.shown.last().icon, Prompter::Icon::Warning);
    // An empty box does nothing.
    m_ws->prompter.clear();
    // With an empty box, neither Return nor + shows anything.
    c->EdtOpenHand->clear();
    QTest::keyClick(c->EdtOpenHand, Qt::Key_Return);
    QTest::keyClick(c->EdtOpenHand, Qt::Key_Plus);
    QVERIFY(shownTexts().isEmpty());
}

void TestConsole::checkoutNeedsRightFive()
{
    Db &d = db();
    // Takes right 5 away from employee 002. Return in the code box on the open place 101 then
    // shows the no-right message, and the bill is left unlocked.
    d.exec(QStringLiteral("DELETE FROM Sys_popedom WHERE ModuleID = 5 AND OpLsh = (SELECT OpLsh FROM Sys_Account WHERE EmployeSN = '002')"));
    insertHand(d, handAt(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("101"), QStringLiteral("01")));
    std::unique_ptr<TFrmMz_Proscenim> c(showConsole());
    c->EdtOpenHand->setText(QStringLiteral("101"));
    QTest::keyClick(c->EdtOpenHand, Qt::Key_Return);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("没有权限,请与系统管理员联系!")});
    QVERIFY(!isBillLocked(d, QStringLiteral("KP1")));
}

void TestConsole::windowsNotProvidedSayNotAvailable()
{
    // An installation without the checkout's window.
    m_ws->ctx->modules.services().provide<CheckoutOpener>(std::shared_ptr<CheckoutOpener>());
    m_ws->ctx->modules.services().find<ConsoleWindows>()->provide(QStringLiteral("TFrmMz_CheckBillAudit"), {});
    insertHand(db(), handAt(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("101"), QStringLiteral("01")));
    std::unique_ptr<TFrmMz_Proscenim> c(showConsole());
    c->SelectRoom(QStringLiteral("101"));
    c->btnCheckoutClick();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("“结帐”功能暂未开放。"));
    QVERIFY(!isBillLocked(db(), QStringLiteral("KP1")));
    QTest::keyClick(c->EdtOpenHand, Qt::Key_F4);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("“重结帐”功能暂未开放。"));
}

void TestConsole::failedRefreshIsLoggedNotShown()
{
    std::unique_ptr<TFrmMz_Proscenim> c(showConsole());
    const int before = c->Lv->places().size();
    // Renaming the place table makes the next refresh fail. No message is shown, the last map
    // stays, and the error is written to the error log under the refresh label. The table is
    // renamed back afterwards.
    db().exec(QStringLiteral("ALTER TABLE SN_RoomDetail RENAME TO SN_RoomDetail_Gone"));
    c->ResferDiskTimerTimer();
    QVERIFY(shownTexts().isEmpty());
    QCOMPARE(c->Lv->places().size(), before); // the last map stays
    QFile log(errorLogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("刷新房态: database error")));
    db().exec(QStringLiteral("ALTER TABLE SN_RoomDetail_Gone RENAME TO SN_RoomDetail"));
}

// ---- the repair dialogs ----

void TestConsole::bedCountSaved_data()
{
    // Place 110 has 10 beds with 5 in use. Counts from 0 to 10 are saved. Any other entry shows
    // its message and leaves 5 stored.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored");
    QTest::newRow("2 of 10") << "110" << "2" << "" << 2;
    QTest::newRow("10 of 10") << "110" << "10" << "" << 10;
    QTest::newRow("0 of 10") << "110" << "0" << "" << 0;
    QTest::newRow("11 of 10") << "110" << "11" << "占用床位数只能是0到10之间的整数,请重输!" << 5;
    QTest::newRow("negative") << "110" << "-1" << "占用床位数只能是0到10之间的整数,请重输!" << 5;
    QTest::newRow("not a number") << "110" << "2a" << "占用床位数只能是0到10之间的整数,请重输!" << 5;
    // Blank code and count fields count as missing, so both are trimmed before they are checked.
    QTest::newRow("no code") << " " << "2" << "请输入房床号!" << 5;
    QTest::newRow("no count") << "110" << " " << "请输入占用床位数!" << 5;
    QTest::newRow("unknown place") << "999" << "2" << "该房床不存在,请重输!" << 5;
}

void TestConsole::bedCountSaved()
{
    QFETCH(QString, code);
    QFETCH(QString, inUse);
    QFETCH(QString, message);
    QFETCH(int, stored);
    addPlace(db(), {QStringLiteral("110"), QStringLiteral("110房"), QStringLiteral("01"), 10, 5});
    TFrmMz_ChangeBedNumber dlg(*m_ws->ctx);
    dlg.setAttribute(Qt::WA_DeleteOnClose, false);
    dlg.show();
    // The focus is only checked when the dialog is the active window.
    QVERIFY(dlg.EdtRoomCode->hasFocus() || !dlg.isActiveWindow());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("改占用床位数"));
    dlg.EdtRoomCode->setText(code);
    dlg.EdtUseBedNumber->setText(inUse);
    // PageDown in the count field saves.
    QTest::keyClick(dlg.EdtUseBedNumber, Qt::Key_PageDown);
    QCOMPARE(m_ws->prompter.last(), message);
    // BedResult is y after a save and n otherwise. The dialog closes only when the save succeeds.
    QCOMPARE(dlg.BedResult, message.isEmpty() ? QStringLiteral("y") : QStringLiteral("n"));
    QCOMPARE(dlg.isVisible(), !message.isEmpty());
    QCOMPARE(value(db(), QStringLiteral("SELECT UseBedNumber FROM SN_RoomDetail WHERE RoomDetailSN = '110'")).toInt(), stored);
}

// A place name too long for its tile is cut short; the bed count stays.
void TestConsole::longNameKeepsTheBedCount()
{
    const QString longName = QStringLiteral("贵宾至尊豪华双人足浴养生按摩休闲大包房一号");
    db().exec(QStringLiteral("UPDATE SN_RoomDetail SET RoomDetailName = ? WHERE RoomDetailSN = '101'"), {longName});
    std::unique_ptr<TFrmMz_Proscenim> c(showConsole());
    // The console is resized to 1024 × 618, and events are processed so the new layout sets the
    // caption width before it is read.
    c->resize(1024, 768 - 150);
    QCoreApplication::processEvents();
    const MapPlace &place = c->Lv->places().first();
    // The map model keeps the full name. The name is cut only when tileCaption builds the text for
    // the tile.
    QCOMPARE(place.caption, longName + QStringLiteral("(0/4)"));
    const QFontMetrics metrics(c->Lv->captionFont());
    const int width = c->Lv->captionWidth();
    const QString shown = TRoomMapView::tileCaption(place, metrics, width);
    // The shortened caption keeps the bed count "(0/4)" and the first two characters of the name,
    // and it fits within the tile's caption width.
    QVERIFY2(shown.endsWith(QStringLiteral("(0/4)")) && !shown.contains(longName), qPrintable(shown));
    QVERIFY(shown.startsWith(longName.left(2)));
    QVERIFY(metrics.horizontalAdvance(shown) <= width);
    // A name that fits is shown whole.
    const MapPlace &other = c->Lv->places().at(1);
    QCOMPARE(TRoomMapView::tileCaption(other, metrics, width), other.caption);
}

void TestConsole::bedCountShownOnTheMapAfterSave()
{
    std::unique_ptr<TFrmMz_Proscenim> c(showConsole());
    TFrmMz_ChangeBedNumber dlg(*m_ws->ctx);
    dlg.setAttribute(Qt::WA_DeleteOnClose, false);
    dlg.show();
    dlg.EdtRoomCode->setText(QStringLiteral("101"));
    // Return in the code field loads the place: 4 beds with 0 in use.
    QTest::keyClick(dlg.EdtRoomCode, Qt::Key_Return);
    QCOMPARE(dlg.EdtBedNumber->text(), QStringLiteral("4"));
    QCOMPARE(dlg.EdtUseBedNumber->text(), QStringLiteral("0"));
    dlg.EdtUseBedNumber->setText(QStringLiteral("3"));
    // OK saves 3 beds in use. The next refresh shows 101房(3/4) on the map.
    dlg.btnOk->click();
    QCOMPARE(dlg.BedResult, QStringLiteral("y"));
    c->ResferDiskTimerTimer();
    QCOMPARE(c->Lv->places().first().caption, QStringLiteral("101房(3/4)"));
    // An unknown code read with Enter warns and keeps the focus on the code.
    TFrmMz_ChangeBedNumber again(*m_ws->ctx);
    again.setAttribute(Qt::WA_DeleteOnClose, false);
    again.show();
    // A second dialog gets an unknown code with Enter. It warns and stays open.
    again.EdtRoomCode->setText(QStringLiteral("404"));
    QTest::keyClick(again.EdtRoomCode, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.shown.last().icon, Prompter::Icon::Warning);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("该房床不存在,请重输!"));
}

void TestConsole::unlockDialog()
{
    // All three hands of KP1 at 101 start out locked.
    for (const char *yksn : {"YS1", "YS2", "YS3"}) {
        Hand h = handAt(QStringLiteral("KP1"), QLatin1String(yksn), QStringLiteral("101"), QStringLiteral("01"));
        h.isLock = QStringLiteral("y");
        insertHand(db(), h);
    }
    TFrmMz_ExceptUnLockRoomBed dlg(*m_ws->ctx);
    dlg.setAttribute(Qt::WA_DeleteOnClose, false);
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("位置异常解锁"));
    dlg.EdtOldHand->setText(QStringLiteral("102"));
    // 102 has no open hand, so a message is shown and the dialog stays open.
    QTest::keyClick(dlg.EdtOldHand, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("位置未处于开单状态!"));
    QVERIFY(dlg.isVisible());
    dlg.EdtOldHand->setText(QStringLiteral("101"));
    // The keypad Enter on 101 releases every hand of the bill and closes the dialog with
    // UnlockResult y.
    QTest::keyClick(dlg.EdtOldHand, Qt::Key_Enter);
    QCOMPARE(dlg.UnlockResult, QStringLiteral("y"));
    QVERIFY(!dlg.isVisible());
    QVERIFY(!isBillLocked(db(), QStringLiteral("KP1")));

    TFrmMz_ExceptUnLockRoomBed cancelled(*m_ws->ctx);
    cancelled.setAttribute(Qt::WA_DeleteOnClose, false);
    cancelled.show();
    // Escape closes a fresh dialog with UnlockResult n.
    QTest::keyClick(cancelled.EdtOldHand, Qt::Key_Escape);
    QCOMPARE(cancelled.UnlockResult, QStringLiteral("n"));
    QVERIFY(!cancelled.isVisible());
}

// QTEST_MAIN supplies main, which creates the application and runs every slot. The .moc include is
// needed because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestConsole)
#include "tst_console.moc"
