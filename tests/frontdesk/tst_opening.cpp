// Opening a guest: the hand row, its checks and messages in order, the
// member card lookup on the head office, the bill card number under
// concurrency and the place's beds and reservations.
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/devices/VisualCard.h"
#include "core/ui/dialogs/MoneyEdit.h"
#include "frontdesk/HandOpening.h"
#include "members/CardStore.h"
#include "members/MemberCardReads.h"
#include "frontdesk/ui/ConsoleWindows.h"
#include "frontdesk/ui/UntMz_OpenHand.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/ConsoleFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::members;
using namespace lumba::test;

// Most tests drive the TFrmMz_OpenHand dialog through its widgets. The race tests call saveOpening
// directly from two threads. init rebuilds the database and workstation for every slot.
class TestOpening : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void handRowOfASingleOpening();
    void checksInOrder_data();
    void checksInOrder();
    void morePersonsThanFreeBeds_data();
    void morePersonsThanFreeBeds();
    void escapeWritesNothing();
    void missingPlaceCloses();
    void billCardNumberInUse_data();
    void billCardNumberInUse();
    void twoOpeningsRaceForOneBillCardNumber();
    void secondDeskMeetsTheBedTaken_data();
    void secondDeskMeetsTheBedTaken();
    void twoDesksRaceForTheLastBed();
    void reservationsFulfilledOnlyFromAReservation_data();
    void reservationsFulfilledOnlyFromAReservation();
    void memberLookup_data();
    void memberLookup();
    void memberShownInTheDialog();
    void cardKindShownByItsName_data();
    void cardKindShownByItsName();
    void headOfficeUnreachable();
    void orderAfterOpening();
    void visualCardPortReadsExactly_data();
    void visualCardPortReadsExactly();
    void visualCardRead();
    void icCardNotConfigured();

private:
    Db &db() { return m_ws->db(); }
    // The dialog is opened on the workstation's context with room and mode set before show,
    // because show is what loads the place.
    std::unique_ptr<TFrmMz_OpenHand> openDialog(const QString &room, const QString &mode = QStringLiteral("0"));
    // Two workstations, each on its own connection and thread, write the
    // opening `which` (1 or 2) of `round` at the same moment; the results,
    // and how many threads met a database error.
    struct RaceResults
    {
        // One entry per thread that returned, in the order the threads finished. freeBedsSeen is
        // filled beside it under the same lock, so one index finds both a result and the free-bed
        // count that thread saw.
        QList<OpeningCheck> checks;
        QList<int> freeBedsSeen;
        // Threads that threw DbError add nothing to checks, so checks.size() plus failed is 2.
        int failed = 0;
        // For example, one winner and one refusal give count(Ok) == 1 and count(CardNumberInUse)
        // == 1.
        int count(OpeningCheck c) const { return int(checks.count(c)); }
    };
    RaceResults raceTwoOpenings(const QString &room, int round, const std::function<void(Hand &, OpeningSave &)> &prepare);
    // Counts every CY_OpenDisk row, whatever its status, including hands inserted directly by a
    // test.
    int hands() { return value(db(), QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk")).toInt(); }
    int useBeds(const QString &room)
    {
        return value(db(), QStringLiteral("SELECT UseBedNumber FROM SN_RoomDetail WHERE RoomDetailSN = ?"), {room}).toInt();
    }
    void setCardNumberRule(const QString &rule)
    {
        // The rule is written to every SN_config row, and the cached config query is reloaded so
        // the next dialog opened reads the new rule.
        db().exec(QStringLiteral("UPDATE SN_config SET isInputCardHao = ?"), {rule});
        m_ws->ctx->Mz_Dm->qrySys_config.reload();
    }

    // The Workstation is built on *m_db, so cleanup resets m_ws before m_db and the workstation
    // never outlives its database.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
};

void TestOpening::init()
{
    LUMBA_REQUIRE_DB();
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    m_ws->loginAs(QStringLiteral("002"));
    // The clock is fixed at 2024-03-05 10:20, so bill numbers, dates and times compare exactly.
    // For example, the first bill of the day is KP2403050001.
    m_ws->clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 20)));
    addSampleCards(db());
    addRoomType(db(), QStringLiteral("01"), QStringLiteral("沐足大厅"), QStringLiteral("MZ"));
    // Place 101 has 4 beds with 1 in use and hand card C101, leaving 3 free. Place 102 has 2 beds,
    // both free.
    PlaceSeed room{QStringLiteral("101"), QStringLiteral("101房"), QStringLiteral("01"), 4, 1, QStringLiteral("C101")};
    addPlace(db(), room);
    addPlace(db(), {QStringLiteral("102"), QStringLiteral("102房"), QStringLiteral("01"), 2, 0});
}

void TestOpening::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

std::unique_ptr<TFrmMz_OpenHand> TestOpening::openDialog(const QString &room, const QString &mode)
{
    auto dlg = std::make_unique<TFrmMz_OpenHand>(*m_ws->ctx);
    // Without this, closing the dialog would delete it while the unique_ptr still owns it. Keeping
    // it alive also lets tests read OpenResult after the dialog hides.
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    dlg->RoomDetailSN = room;
    dlg->OpenMode = mode;
    dlg->show();
    return dlg;
}

void TestOpening::handRowOfASingleOpening()
{
    auto dlg = openDialog(QStringLiteral("101"));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("散客开单"));
    QCOMPARE(dlg->NewKTSN, QStringLiteral("KP2403050001"));
    QCOMPARE(dlg->EdtRoomDetailName->text(), QStringLiteral("101房"));
    // 4 beds minus the 1 already in use.
    QCOMPARE(dlg->EdtFreeBeds->text(), QStringLiteral("3"));
    QCOMPARE(dlg->EdtDeliver->text(), QStringLiteral("收银员"));
    QCOMPARE(dlg->EdtPersonNum->text(), QStringLiteral("1"));
    dlg->EdtPersonNum->setText(QStringLiteral("2"));
    dlg->EdtDepositaMoney->setText(QStringLiteral("100"));
    // The blanks around the card number are trimmed before saving; the hand reads back 0088.
    dlg->EdtDishCardSn->setText(QStringLiteral(" 0088 "));
    dlg->EdtMemo->setText(QStringLiteral("靠窗"));
    dlg->EdtLinkman->setText(QStringLiteral("李先生"));
    // PageUp in the persons field opens the hand and closes the dialog with no prompt at all.
    QTest::keyClick(dlg->EdtPersonNum, Qt::Key_PageUp);
    QCOMPARE(dlg->OpenResult, QStringLiteral("y"));
    QVERIFY(!dlg->isVisible());
    QVERIFY(m_ws->prompter.shown.isEmpty());

    const Hand h = readHand(db(), QStringLiteral("KP2403050001"));
    QCOMPARE(h.KTSN, QStringLiteral("KP2403050001"));
    QCOMPARE(h.Status, HandStatus::Open);
    QCOMPARE(h.DishCardSn, QStringLiteral("0088"));
    QCOMPARE(h.RoomDetailSN, QStringLiteral("101"));
    QCOMPARE(h.RoomDetailName, QStringLiteral("101房"));
    QCOMPARE(h.DiningRoomSN, QStringLiteral("01"));
    QCOMPARE(h.HandCardCode, QStringLiteral("C101"));
    QCOMPARE(h.OpenDate, QStringLiteral("2024-03-05"));
    QCOMPARE(h.OpenTime, QStringLiteral("10:20"));
    QCOMPARE(h.OrderTime, QStringLiteral("10:20"));
    QCOMPARE(h.OrderDay, QStringLiteral("2024-03-05"));
    QCOMPARE(h.RealDate, QStringLiteral("2024-03-05"));
    QCOMPARE(h.CheckoutDate, QStringLiteral("2024-03-05"));
    QCOMPARE(h.Operator, QStringLiteral("收银员"));
    QCOMPARE(h.OpenRoomer, QStringLiteral("收银员"));
    QCOMPARE(h.Deliver, QStringLiteral("收银员"));
    QCOMPARE(h.Linkman, QStringLiteral("李先生"));
    QCOMPARE(h.Memo, QStringLiteral("靠窗"));
    QCOMPARE(h.PersonNum, 2);
    QCOMPARE(h.DepositaMoney, Money::fromYuan(100));
    QCOMPARE(h.isLock, QStringLiteral("n"));
    QCOMPARE(h.isShengxiao, QStringLiteral("y"));
    QCOMPARE(h.isMulKTSN, QStringLiteral("y"));
    QCOMPARE(h.isCancel, QStringLiteral("n"));
    QCOMPARE(h.isCheckout, QStringLiteral("n"));
    QCOMPARE(h.CardGroupID, QStringLiteral("IdCard"));
    QVERIFY(h.MemberCode.isEmpty());
    QCOMPARE(h.CurPosName, QStringLiteral("TESTPC"));
    QCOMPARE(h.HotelID, QStringLiteral("01"));
    QCOMPARE(h.MokuanID, QStringLiteral("SN"));
    // Beds in use rise by the persons opened: 1 + 2 = 3.
    QCOMPARE(useBeds(QStringLiteral("101")), 3);
}

void TestOpening::checksInOrder_data()
{
    QTest::addColumn<QString>("persons");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("cardNumber");
    QTest::addColumn<QString>("message");
    QTest::newRow("no persons") << "" << "m" << "" << "请输入人数!";
    // A persons field of blanks counts as empty. Rules m and s require a card number and treat
    // blanks as empty; rule n does not ask for one.
    QTest::newRow("no persons, blanks") << "  " << "n" << "" << "请输入人数!";
    QTest::newRow("zero persons") << "0" << "m" << "" << "人数不能小于等于0!";
    QTest::newRow("required card number, m") << "1" << "m" << "" << "请输入卡单号!";
    QTest::newRow("required card number, s") << "1" << "s" << "  " << "请输入卡单号!";
    QTest::newRow("card number optional") << "1" << "n" << "" << "";
    QTest::newRow("card number given") << "1" << "m" << "12" << "";
}

void TestOpening::checksInOrder()
{
    QFETCH(QString, persons);
    QFETCH(QString, rule);
    QFETCH(QString, cardNumber);
    QFETCH(QString, message);
    setCardNumberRule(rule);
    auto dlg = openDialog(QStringLiteral("101"));
    dlg->EdtPersonNum->setText(persons);
    dlg->EdtDishCardSn->setText(cardNumber);
    dlg->btnOpenHand->click();
    // An empty message means every check passed: no prompt, OpenResult y and one hand written.
    if (message.isEmpty()) {
        QVERIFY(m_ws->prompter.shown.isEmpty());
        QCOMPARE(dlg->OpenResult, QStringLiteral("y"));
        QCOMPARE(hands(), 1);
        return;
    }
    // Only the first failing check is reported. The "no persons" row also lacks a required card
    // number, yet shows only the persons message.
    QCOMPARE(m_ws->prompter.texts(), QStringList{message});
    QCOMPARE(m_ws->prompter.shown.first().icon, Prompter::Icon::Information);
    QVERIFY(dlg->isVisible());
    // hasFocus only holds while the window is active, which an offscreen test run does not always
    // give.
    QVERIFY(dlg->EdtDishCardSn->hasFocus() || !dlg->isActiveWindow());
    QCOMPARE(hands(), 0);
    // A refused opening leaves the bed count at its seeded 1.
    QCOMPARE(useBeds(QStringLiteral("101")), 1);
}

void TestOpening::morePersonsThanFreeBeds_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestOpening::morePersonsThanFreeBeds()
{
    QFETCH(bool, answer);
    auto dlg = openDialog(QStringLiteral("102"));
    QCOMPARE(dlg->EdtFreeBeds->text(), QStringLiteral("2"));
    dlg->EdtPersonNum->setText(QStringLiteral("3"));
    m_ws->prompter.answers = {answer};
    dlg->btnOpenHand->click();
    // Room 102 has 2 free beds and 3 persons are asked for, so the dialog asks a warning question
    // before it writes anything.
    QCOMPARE(m_ws->prompter.texts(), QStringList{QStringLiteral("人数大于空位数,是否继续?")});
    QVERIFY(m_ws->prompter.shown.first().question);
    QCOMPARE(m_ws->prompter.shown.first().icon, Prompter::Icon::Warning);
    QCOMPARE(hands(), answer ? 1 : 0);
    // The beds in use stop at the bed count.
    QCOMPARE(useBeds(QStringLiteral("102")), answer ? 2 : 0);
}

void TestOpening::escapeWritesNothing()
{
    auto dlg = openDialog(QStringLiteral("101"));
    dlg->EdtPersonNum->setText(QStringLiteral("2"));
    dlg->EdtLinkman->setText(QStringLiteral("王先生"));
    QTest::keyClick(dlg->EdtLinkman, Qt::Key_Escape);
    // Escape closes with OpenResult n, unlike missingPlaceCloses, where OpenResult stays empty.
    QCOMPARE(dlg->OpenResult, QStringLiteral("n"));
    QVERIFY(!dlg->isVisible());
    QCOMPARE(hands(), 0);
    QCOMPARE(useBeds(QStringLiteral("101")), 1);
    // The drawn number is not used again.
    auto next = openDialog(QStringLiteral("101"));
    // The next dialog draws 0002 even though 0001 was never saved.
    QCOMPARE(next->NewKTSN, QStringLiteral("KP2403050002"));
}

void TestOpening::missingPlaceCloses()
{
    auto dlg = openDialog(QString());
    QCOMPARE(m_ws->prompter.texts(), QStringList{QStringLiteral("该位置号不存在!")});
    // The dialog closes after the message rather than at once, so the check waits with
    // QTRY_VERIFY.
    QTRY_VERIFY(!dlg->isVisible());
    QVERIFY(dlg->OpenResult.isEmpty());
    QCOMPARE(hands(), 0);
}

void TestOpening::billCardNumberInUse_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("cancelled");
    QTest::addColumn<bool>("refused");
    QTest::newRow("settled last month, m") << "m" << "4" << "n" << true;
    QTest::newRow("open, s") << "s" << "3" << "n" << true;
    QTest::newRow("cancelled hand, m") << "m" << "7" << "y" << false;
    QTest::newRow("not tested under n") << "n" << "3" << "n" << false;
}

void TestOpening::billCardNumberInUse()
{
    QFETCH(QString, rule);
    QFETCH(QString, status);
    QFETCH(QString, cancelled);
    QFETCH(bool, refused);
    setCardNumberRule(rule);
    // The old hand is on room 102 in February with card number 66. The tested rules compare 66
    // across rooms and months.
    Hand old = handAt(QStringLiteral("KP2402010001"), QStringLiteral("KP2402010001"), QStringLiteral("102"), QStringLiteral("01"));
    old.OpenDate = QStringLiteral("2024-02-01");
    old.Status = status;
    old.isCancel = cancelled;
    // isCheckout is y only for status 4, to match the other fields of the row.
    old.isCheckout = status == QLatin1String("4") ? QStringLiteral("y") : QStringLiteral("n");
    old.DishCardSn = QStringLiteral("66");
    insertHand(db(), old);
    auto dlg = openDialog(QStringLiteral("101"));
    dlg->EdtDishCardSn->setText(QStringLiteral("66"));
    dlg->btnOpenHand->click();
    QCOMPARE(m_ws->prompter.texts(),
             refused ? QStringList{QStringLiteral("该卡已开,请重新输入卡单号!")} : QStringList{});
    // A refused opening leaves only the old hand and 101's single bed. Otherwise the new hand adds
    // one row and one person.
    QCOMPARE(hands(), refused ? 1 : 2);
    QCOMPARE(useBeds(QStringLiteral("101")), refused ? 1 : 2);
}

TestOpening::RaceResults TestOpening::raceTwoOpenings(const QString &room, int round,
                                                      const std::function<void(Hand &, OpeningSave &)> &prepare)
{
    // ready is a spin barrier: each thread prepares its hand and connection, then waits until both
    // have arrived, so the two saveOpening calls start as close together as possible.
    std::atomic<int> ready{0};
    QMutex lock;
    RaceResults results;
    auto workstation = [&](int which) {
        try {
            // Each thread opens its own connection, because a single connection shared across
            // threads would serialise the race.
            auto conn = m_db->connect();
            // Numbers such as KPR3-2 differ per round and per thread, so the two hands never clash
            // on their key.
            const QString no = QStringLiteral("KPR%1-%2").arg(round).arg(which);
            Hand h = handAt(no, no, room, QStringLiteral("01"));
            OpeningSave save;
            prepare(h, save);
            ++ready;
            while (ready.load() < 2)
                std::this_thread::yield();
            // Starts at -1, a value no bed count takes.
            int freeNow = -1;
            const OpeningCheck r = saveOpening(*conn, h, save, QDateTime(QDate(2024, 3, 5), QTime(10, 0)), &freeNow);
            QMutexLocker locked(&lock);
            results.checks << r;
            results.freeBedsSeen << freeNow;
        } catch (const DbError &) {
            QMutexLocker locked(&lock);
            ++results.failed;
        }
    };
    // The lambda captures results, lock and ready by reference. Both joins happen before results
    // is returned.
    std::thread a(workstation, 1);
    std::thread b(workstation, 2);
    a.join();
    b.join();
    return results;
}

void TestOpening::twoOpeningsRaceForOneBillCardNumber()
{
    Db &d = db();
    // Six rounds make a lucky ordering less likely to pass. Each round uses its own card number
    // R<round>.
    for (int round = 0; round < 6; ++round) {
        const QString cardNumber = QStringLiteral("R%1").arg(round);
        const RaceResults r = raceTwoOpenings(QStringLiteral("101"), round, [&](Hand &h, OpeningSave &save) {
            h.DishCardSn = cardNumber;
            save.cardNumberRequired = true;
        });
        QCOMPARE(r.failed, 0);
        QCOMPARE(r.count(OpeningCheck::Ok), 1);
        QCOMPARE(r.count(OpeningCheck::CardNumberInUse), 1);
        // Exactly one row holds the card number, whichever thread won.
        QCOMPARE(value(d, QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE DishCardSn = ?"), {cardNumber}).toInt(), 1);
    }
}

void TestOpening::secondDeskMeetsTheBedTaken_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no") << false;
    QTest::newRow("yes, a second hand on purpose") << true;
}

// Two cashier PCs open the one-bed room from maps that both show it free:
// the second one is asked as if it had seen the room taken.
void TestOpening::secondDeskMeetsTheBedTaken()
{
    QFETCH(bool, answer);
    // Room 103 has a single bed, none in use.
    addPlace(db(), {QStringLiteral("103"), QStringLiteral("103房"), QStringLiteral("01"), 1, 0});
    // A second workstation named SECONDPC on the same database, with the clock copied so both draw
    // numbers for the same day.
    Workstation other(*m_db, QStringLiteral("SECONDPC"));
    other.loginAs(QStringLiteral("002"));
    other.clock.set(m_ws->clock.now());
    auto first = openDialog(QStringLiteral("103"));
    auto second = std::make_unique<TFrmMz_OpenHand>(*other.ctx);
    second->setAttribute(Qt::WA_DeleteOnClose, false);
    second->RoomDetailSN = QStringLiteral("103");
    second->OpenMode = QStringLiteral("0");
    second->show();
    QCOMPARE(first->EdtFreeBeds->text(), QStringLiteral("1"));
    // Both dialogs read the free beds before either saved.
    QCOMPARE(second->EdtFreeBeds->text(), QStringLiteral("1"));

    first->btnOpenHand->click();
    QCOMPARE(first->OpenResult, QStringLiteral("y"));
    QVERIFY(m_ws->prompter.texts().isEmpty());

    other.prompter.answers = {answer};
    second->btnOpenHand->click();
    QCOMPARE(other.prompter.texts(), QStringList{QStringLiteral("人数大于空位数,是否继续?")});
    QVERIFY(other.prompter.shown.first().question);
    QCOMPARE(other.prompter.shown.first().icon, Prompter::Icon::Warning);
    // The second click re-reads the place: the field drops to 0, and the 1 person now exceeds 0
    // free beds, hence the warning question.
    QCOMPARE(second->EdtFreeBeds->text(), QStringLiteral("0"));
    const int open = value(db(), QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE RoomDetailSN = '103' AND isCancel = 'n' "
                                                "AND isCheckout = 'n' AND Status = '3'"))
                         .toInt();
    QCOMPARE(open, answer ? 2 : 1);
    // Even a deliberate second hand leaves beds in use capped at the room's 1 bed.
    QCOMPARE(useBeds(QStringLiteral("103")), 1);
    if (answer) {
        QCOMPARE(second->OpenResult, QStringLiteral("y"));
        return;
    }
    // Refused, the dialog stays open; abandoned, it writes nothing more.
    QVERIFY(second->isVisible());
    QVERIFY(second->OpenResult.isEmpty());
    second->btnClose->click();
    QCOMPARE(hands(), 1);
}

void TestOpening::twoDesksRaceForTheLastBed()
{
    Db &d = db();
    addPlace(d, {QStringLiteral("103"), QStringLiteral("103房"), QStringLiteral("01"), 1, 0});
    for (int round = 0; round < 6; ++round) {
        // Each round starts from an empty room: no hands on 103 and no beds in use.
        d.exec(QStringLiteral("DELETE FROM CY_OpenDisk WHERE RoomDetailSN = '103'"));
        d.exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = 0 WHERE RoomDetailSN = '103'"));
        // Both were shown the one bed free.
        const RaceResults r = raceTwoOpenings(QStringLiteral("103"), round, [](Hand &, OpeningSave &save) { save.freeBedsShown = 1; });
        QCOMPARE(r.failed, 0);
        QCOMPARE(r.count(OpeningCheck::Ok), 1);
        QCOMPARE(r.count(OpeningCheck::MorePersonsThanBeds), 1);
        // indexOf finds the losing thread's slot in checks. The same index in freeBedsSeen gives
        // the 0 free beds that thread met.
        QCOMPARE(r.freeBedsSeen.at(r.checks.indexOf(OpeningCheck::MorePersonsThanBeds)), 0);
        QCOMPARE(value(d, QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE RoomDetailSN = '103'")).toInt(), 1);
        // Only the winner's hand is written, and beds in use reach the room's 1 bed.
        QCOMPARE(useBeds(QStringLiteral("103")), 1);
    }
}

void TestOpening::reservationsFulfilledOnlyFromAReservation_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("effective");
    QTest::newRow("from a reservation") << "2" << 2;
    QTest::newRow("normal") << "0" << 0;
}

void TestOpening::reservationsFulfilledOnlyFromAReservation()
{
    QFETCH(QString, mode);
    QFETCH(int, effective);
    Db &d = db();
    addPlaceReservation(d, QStringLiteral("101"), QStringLiteral("2024-03-04"), QStringLiteral("20:00"), QStringLiteral("20:30"));
    // The second reservation starts at 10:20, exactly the clock's minute, and is seeded with
    // status 3.
    addPlaceReservation(d, QStringLiteral("101"), QStringLiteral("2024-03-05"), QStringLiteral("10:20"), QStringLiteral("10:50"),
                        QStringLiteral("3"));
    // Not yet due, another place's, and a cancelled one stay as they are.
    addPlaceReservation(d, QStringLiteral("101"), QStringLiteral("2024-03-05"), QStringLiteral("10:21"), QStringLiteral("11:00"));
    addPlaceReservation(d, QStringLiteral("102"), QStringLiteral("2024-03-04"), QStringLiteral("20:00"), QStringLiteral("20:30"));
    addPlaceReservation(d, QStringLiteral("101"), QStringLiteral("2024-03-04"), QStringLiteral("20:00"), QStringLiteral("20:30"),
                        QStringLiteral("2"));
    auto dlg = openDialog(QStringLiteral("101"), mode);
    dlg->btnOpenHand->click();
    QCOMPARE(dlg->OpenResult, QStringLiteral("y"));
    // Mode 2 moves the two due reservations of 101 (yesterday's and today's 10:20) to status 1.
    // Mode 0 moves none. The one seeded with status 2 stays the only one with that status.
    QCOMPARE(value(d, QStringLiteral("SELECT COUNT(*) FROM Cs_ClientOrderLog WHERE Status = '1'")).toInt(), effective);
    QCOMPARE(value(d, QStringLiteral("SELECT COUNT(*) FROM Cs_ClientOrderLog WHERE Status = '2'")).toInt(), 1);
}

void TestOpening::memberLookup_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("linkman");
    QTest::newRow("card code") << "IC0001" << "IC0001" << "张三";
    QTest::newRow("face number") << "F0003" << "JF0001" << "李四";
    QTest::newRow("blanked-out card") << "LOST01" << "" << "LOST01";
    QTest::newRow("a guest's name") << "赵先生" << "" << "赵先生";
}

void TestOpening::memberLookup()
{
    QFETCH(QString, code);
    QFETCH(QString, member);
    QFETCH(QString, linkman);
    db().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, ClientName, MoneyOrTimes, isBlankOut) "
                             "VALUES ('LOST01', 'F9999', 'IdCard', '丢卡人', 50, 'y')"));
    // A code can match the card code or the face number: F0003 finds card JF0001.
    const auto card = members::CardStore(db()).first(code, members::CardFilter::inUse());
    QCOMPARE(card.has_value(), !member.isEmpty());
    Hand h;
    // The hand is seeded with a member and a card value so the test shows that an empty lookup
    // clears them.
    h.MemberCode = QStringLiteral("OLD");
    h.CardValue = Money::fromYuan(9);
    applyMemberCard(h, card, code);
    QCOMPARE(h.MemberCode, member);
    QCOMPARE(h.Linkman, linkman);
    // Without a card, the typed text becomes the linkman, the card group resets to IdCard and
    // value and points go to zero.
    if (member.isEmpty()) {
        QCOMPARE(h.CardGroupID, QStringLiteral("IdCard"));
        QCOMPARE(h.CardValue, Money());
        QCOMPARE(h.CardJiFen, 0.0);
    }
}

void TestOpening::memberShownInTheDialog()
{
    db().exec(QStringLiteral("INSERT INTO HY_CardImage (CardCode, CardGroupID, PhotoImg) VALUES ('IC0001', 'IdCard', ?)"),
              {QByteArray("not a picture")});
    auto dlg = openDialog(QStringLiteral("101"));
    // The blanks around the code are trimmed before the lookup.
    dlg->EdtLinkman->setText(QStringLiteral(" IC0001 "));
    QTest::keyClick(dlg->EdtLinkman, Qt::Key_Return);
    QVERIFY(m_ws->prompter.shown.isEmpty());
    QCOMPARE(dlg->EdtLinkman->text(), QStringLiteral("张三"));
    QCOMPARE(dlg->EdtCardFaceID->text(), QStringLiteral("F0001"));
    QCOMPARE(dlg->EdtCardValue->text(), QStringLiteral("1000.00"));
    QCOMPARE(dlg->EdtCardJiFen->text(), QStringLiteral("100"));
    QCOMPARE(dlg->EdtCardTypeName->text(), QStringLiteral("金卡"));
    QCOMPARE(dlg->EdtCardLimitDate->text(), QStringLiteral("2025-01-01"));
    dlg->btnOpenHand->click();
    const Hand h = readHand(db(), dlg->NewKTSN);
    QCOMPARE(h.MemberCode, QStringLiteral("IC0001"));
    QCOMPARE(h.Linkman, QStringLiteral("张三"));
    QCOMPARE(h.CardFaceID, QStringLiteral("F0001"));
    QCOMPARE(h.CardValue, Money::fromYuan(1000));
    QCOMPARE(h.CardJiFen, 100.0);
    QCOMPARE(h.CardTypeID, QStringLiteral("01"));
    QCOMPARE(h.CardCreateDate, QStringLiteral("2024-01-01"));
}

void TestOpening::cardKindShownByItsName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("stored value") << "IC0001" << "充值卡";
    QTest::newRow("count") << "JC0001" << "计次卡";
    QTest::newRow("points") << "JF0001" << "积分卡";
    QTest::newRow("guest name") << "李先生" << "充值卡";
}

// The card kind box names the kind, never its stored code.
void TestOpening::cardKindShownByItsName()
{
    QFETCH(QString, code);
    QFETCH(QString, shown);
    auto dlg = openDialog(QStringLiteral("101"));
    // Before any lookup the box already shows the stored-value kind. A guest name that finds no
    // card leaves it there.
    QCOMPARE(dlg->EdtCardGroupID->text(), QStringLiteral("充值卡"));
    dlg->EdtLinkman->setText(code);
    QTest::keyClick(dlg->EdtLinkman, Qt::Key_Return);
    QCOMPARE(dlg->EdtCardGroupID->text(), shown);
}

void TestOpening::headOfficeUnreachable()
{
    IniFile ini(iniPath());
    // The head office points at port 1 on the local host, where no database server is expected to
    // answer.
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbdriver"), QStringLiteral("postgresql"));
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbserver"), QStringLiteral("127.0.0.1:1"));
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("headoffice"));
    // connect still returns true here; the failure shows only when the lookup reaches the head
    // office.
    QVERIFY(m_ws->ctx->PubDM.connect(ini, m_db->dir(), {}));
    auto dlg = openDialog(QStringLiteral("101"));
    dlg->EdtLinkman->setText(QStringLiteral("IC0001"));
    QTest::keyClick(dlg->EdtLinkman, Qt::Key_Return);
    QCOMPARE(m_ws->prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
    QCOMPARE(m_ws->prompter.shown.first().icon, Prompter::Icon::Information);
    // The opening itself goes on without the card.
    dlg->btnOpenHand->click();
    QCOMPARE(dlg->OpenResult, QStringLiteral("y"));
    // The hand is saved without a member.
    QVERIFY(readHand(db(), dlg->NewKTSN).MemberCode.isEmpty());
}

void TestOpening::orderAfterOpening()
{
    QString orderedBill;
    bool lockedDuring = false;
    // The order window is replaced by a callback that records the bill it was given and whether a
    // lock was already set, then sets one itself as an order window could.
    m_ws->ctx->modules.services().find<ConsoleWindows>()->provide(
        QStringLiteral("TFrmMz_BuyItem"), [&](AppContext &ctx, QWidget *, const ConsoleTarget &t) {
            orderedBill = t.KTSN;
            lockedDuring = value(ctx.db(), QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE isLock = 'y'")).toInt() > 0;
            ctx.db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isLock = 'y' WHERE KTSN = ?"), {t.KTSN});
            return QStringLiteral("y");
        });
    auto dlg = openDialog(QStringLiteral("101"));
    // PageDown opens the hand and then the order window for the new bill.
    QTest::keyClick(dlg->EdtPersonNum, Qt::Key_PageDown);
    QCOMPARE(orderedBill, dlg->NewKTSN);
    // Held while the order window (and a checkout opened from it) is open,
    // as a bill the console opens is: a workstation that stops there leaves
    // it locked.
    QVERIFY(lockedDuring);
    QCOMPARE(dlg->OpenResult, QStringLiteral("y"));
    // Whatever the order window left, the new bill is not held after the dialog.
    QCOMPARE(value(db(), QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE isLock = 'y'")).toInt(), 0);
}

void TestOpening::visualCardPortReadsExactly_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("port");
    QTest::newRow("com1") << "com1" << 1;
    QTest::newRow("com3") << "com3" << 3;
    QTest::newRow("com4") << "com4" << 4;
    // Only the lower-case texts name a port; any other text is port 1.
    QTest::newRow("COM2") << "COM2" << 1;
    QTest::newRow("Com4 with blanks") << " Com4 " << 1;
    QTest::newRow("com5") << "com5" << 1;
    // An empty setting also falls back to port 1.
    QTest::newRow("empty") << "" << 1;
}

void TestOpening::visualCardPortReadsExactly()
{
    QFETCH(QString, setting);
    QFETCH(int, port);
    QCOMPARE(visualCardPort(setting), port);
}

void TestOpening::visualCardRead()
{
    IniFile ini(iniPath());
    // VisualCardDevice sim reads the card from CardSim.json in the program directory. There, the
    // card IC0001 sits on port 2.
    ini.write(QStringLiteral("Report"), QStringLiteral("VisualCardDevice"), QStringLiteral("sim"));
    QFile sim(QDir(programDir()).filePath(QStringLiteral("CardSim.json")));
    QVERIFY(sim.open(QIODevice::WriteOnly));
    sim.write(R"({ "visual": { "attached": true, "port": 2, "present": true, "cardNumber": "IC0001", "busyPolls": 3 } })");
    sim.close();
    // com2 maps to port 2, the port the simulator uses, so the read finds IC0001 and the lookup
    // fills the linkman.
    db().exec(QStringLiteral("UPDATE CY_config SET VisualCardCom = 'com2'"));
    m_ws->ctx->CY_Dm->qrySys_config.reload();
    auto dlg = openDialog(QStringLiteral("101"));
    dlg->btnReadIcCard->click();
    QCOMPARE(dlg->EdtLinkman->text(), QStringLiteral("张三"));
    QVERIFY(m_ws->prompter.shown.isEmpty());
    // "COM2" is not one of the port texts: port 1, where no printer is
    // reached, and nothing is said.
    db().exec(QStringLiteral("UPDATE CY_config SET VisualCardCom = 'COM2'"));
    m_ws->ctx->CY_Dm->qrySys_config.reload();
    auto second = openDialog(QStringLiteral("101"));
    second->btnReadIcCard->click();
    // Port 1 finds no card, so the linkman stays empty and nothing is prompted.
    QVERIFY(second->EdtLinkman->text().isEmpty());
    QVERIFY(m_ws->prompter.shown.isEmpty());
}

void TestOpening::icCardNotConfigured()
{
    // With IcCardType set to 0 and the cached system query reloaded, SpeedButton1 shows only the
    // configuration prompt.
    db().exec(QStringLiteral("UPDATE sys_system SET IcCardType = '0'"));
    m_ws->ctx->Mz_Dm->qrySys_system.reload();
    auto dlg = openDialog(QStringLiteral("101"));
    dlg->SpeedButton1->click();
    QCOMPARE(m_ws->prompter.texts(), QStringList{QStringLiteral("请在系统管理的系统设置中配置IC卡读卡器!")});
}

QTEST_MAIN(TestOpening)
#include "tst_opening.moc"
