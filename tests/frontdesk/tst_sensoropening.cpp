// The sensor opening: hand tags staged, marked and opened into one bill.
#include "core/BillNo.h"
#include "core/DataModules.h"
#include "frontdesk/SensorOpening.h"
#include "frontdesk/ui/UntMz_ZiKeOpenHand.h"
#include "tests/frontdesk/ConsoleDesk.h"
#include "tests/frontdesk/ConsoleFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <atomic>
#include <thread>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Each test gets a fresh ConsoleDesk from init with three places of room type 03. S01/T01 and
// S02/T02 can be staged. S03/T03 is added with an extra "y" argument, and the "stopped place" row
// shows it refused as if its tag did not exist.
class TestSensorOpening : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void stagingRefusals_data();
    void stagingRefusals();
    void stagedRowValues();
    void twoTagsBecomeOneBill();
    void unmarkedRowsStayAndNoMarkOpensNothing();
    void busyPlaceStaysStaged();
    void deleteAndMarksFromTheDialog();
    void twoConnectionsConfirmOneStagedRow();

private:
    Db &db() { return m_desk->db(); }
    OpeningContext ctx() const { return m_desk->opening(); }
    // Stages a tag with a bill-number source that draws the next LS number for 2024-03-05, so the
    // first staged row of a test gets LS2403050001.
    StageCheck stage(Db &d, const QString &code)
    {
        return stageHandCode(d, code, ctx(), [](Db &x) { return GetBillNoOfDate(x, QStringLiteral("LS"), QStringLiteral("2024-03-05")); });
    }
    std::unique_ptr<TFrmMz_ZiKeOpenHand> openDialog();
    // Reads the first column of the first row as an int, so it serves both COUNT(*) queries and
    // the UseBedNumber reads.
    int count(const QString &sql) { return value(db(), sql).toInt(); }

    // Owned here, built in init and destroyed in cleanup, so no staged or open rows carry from one
    // test or data row to the next.
    std::unique_ptr<ConsoleDesk> m_desk;
};

void TestSensorOpening::init()
{
    LUMBA_REQUIRE_DB();
    // The desk clock is fixed at 10:20, which is the OpenTime later asserted on staged and opened
    // rows.
    m_desk = std::make_unique<ConsoleDesk>(QTime(10, 20));
    addRoomType(db(), QStringLiteral("03"), QStringLiteral("手牌"), QStringLiteral("SP"));
    addPlace(db(), {QStringLiteral("S01"), QStringLiteral("手牌1"), QStringLiteral("03"), 1, 0, QStringLiteral("T01")});
    addPlace(db(), {QStringLiteral("S02"), QStringLiteral("手牌2"), QStringLiteral("03"), 1, 0, QStringLiteral("T02")});
    addPlace(db(), {QStringLiteral("S03"), QStringLiteral("手牌3"), QStringLiteral("03"), 1, 0, QStringLiteral("T03"),
                    QStringLiteral("y")});
}

void TestSensorOpening::cleanup()
{
    // Dropping the desk between data rows keeps each stagingRefusals row starting from no staged
    // hands.
    m_desk.reset();
}

std::unique_ptr<TFrmMz_ZiKeOpenHand> TestSensorOpening::openDialog()
{
    auto dlg = std::make_unique<TFrmMz_ZiKeOpenHand>(*m_desk->ws.ctx);
    // The dialog must not delete itself on close, because the unique_ptr owns it. After Escape in
    // deleteAndMarksFromTheDialog the object is still alive for the isVisible check.
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    dlg->show();
    return dlg;
}

void TestSensorOpening::stagingRefusals_data()
{
    // "before" is empty, or a code to stage first, or "open <place>" to put an open hand on that
    // place before the dialog starts.
    QTest::addColumn<QString>("before"); // a code staged first, or a place opened
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // A code of only spaces counts as no code.
    QTest::newRow("empty") << "" << "  " << "请输入手牌号!";
    QTest::newRow("unknown") << "" << "T99" << "该手牌不存在,请重新输入手牌号!";
    QTest::newRow("stopped place") << "" << "T03" << "该手牌不存在,请重新输入手牌号!";
    // An empty message means the code is accepted and staged; a place is found both by its card
    // code (T01) and by its own key (S01).
    QTest::newRow("by card") << "" << "T01" << "";
    QTest::newRow("by key") << "" << "S01" << "";
    QTest::newRow("staged twice") << "T01" << "T01" << "该手牌已开,请重新输入手牌号!";
    // Staging by key and then typing that place's card still counts as the same place already
    // taken.
    QTest::newRow("staged by key, typed by card") << "S01" << "T01" << "该手牌已开,请重新输入手牌号!";
    QTest::newRow("open on the console") << "open S02" << "T02" << "该手牌已开,请重新输入手牌号!";
}

void TestSensorOpening::stagingRefusals()
{
    QFETCH(QString, before);
    QFETCH(QString, code);
    QFETCH(QString, message);
    if (before.startsWith(QLatin1String("open "))) {
        // mid(5) strips "open ", so "open S02" opens place S02. The card is set to T02 so that
        // typing T02 finds this open hand.
        Hand h = handAt(QStringLiteral("KP1"), QStringLiteral("KP1"), before.mid(5), QStringLiteral("03"));
        h.HandCardCode = QStringLiteral("T02");
        insertHand(db(), h);
    } else if (!before.isEmpty()) {
        QCOMPARE(stage(db(), before), StageCheck::Ok);
    }
    auto dlg = openDialog();
    dlg->EdtHandCode->setText(code);
    QTest::keyClick(dlg->EdtHandCode, Qt::Key_Return);
    // The prompter collects every text shown: either none or exactly the expected one.
    QCOMPARE(m_desk->ws.prompter.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    // ZiKeResult stays "y" whether the code is accepted or refused.
    QCOMPARE(dlg->ZiKeResult, QStringLiteral("y"));
    QVERIFY(dlg->EdtHandCode->text().isEmpty());
    // Expected rows: 1 if a code was staged before, plus 1 if this code is accepted. "staged
    // twice" gives 1+0=1, "by card" 0+1=1, "open on the console" 0+0=0.
    const int staged = (before.isEmpty() || before.startsWith(QLatin1String("open"))) ? 0 : 1;
    QCOMPARE(dlg->stagedHands().size(), staged + (message.isEmpty() ? 1 : 0));
}

void TestSensorOpening::stagedRowValues()
{
    QCOMPARE(stage(db(), QStringLiteral("T01")), StageCheck::Ok);
    const QList<Hand> staged = readStagedHands(db());
    QCOMPARE(staged.size(), 1);
    const Hand &h = staged.first();
    // A staged row carries the staging number in both KTSN and YKSN, with Status "10". After
    // opening, YKSN is replaced (see twoTagsBecomeOneBill).
    QCOMPARE(h.KTSN, QStringLiteral("LS2403050001"));
    QCOMPARE(h.YKSN, h.KTSN);
    QCOMPARE(h.Status, QStringLiteral("10"));
    QCOMPARE(h.RoomDetailSN, QStringLiteral("S01"));
    QCOMPARE(h.HandCardCode, QStringLiteral("T01"));
    QCOMPARE(h.isShengxiao, QStringLiteral("y"));
    QCOMPARE(h.isMulKTSN, QStringLiteral("n"));
    QCOMPARE(h.Deliver, QStringLiteral("收银员"));
    QCOMPARE(h.OpenTime, QStringLiteral("10:20"));
    QCOMPARE(h.CurPosName, QStringLiteral("TESTPC"));
    QCOMPARE(h.PersonNum, 1);
    // A staged row is not an open hand on the console.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE Status IN ('3', '8')")), 0);
}

void TestSensorOpening::twoTagsBecomeOneBill()
{
    auto dlg = openDialog();
    // Each Return stages the typed tag into the dialog's list.
    for (const char *tag : {"T01", "T02"}) {
        dlg->EdtHandCode->setText(QString::fromLatin1(tag));
        QTest::keyClick(dlg->EdtHandCode, Qt::Key_Return);
    }
    QCOMPARE(dlg->stagedHands().size(), 2);
    // "+" anywhere confirms; it does not stay in the box.
    QTest::keyClick(dlg->EdtHandCode, Qt::Key_Plus);
    QVERIFY(dlg->EdtHandCode->text().isEmpty());
    QVERIFY(m_desk->ws.prompter.shown.isEmpty());
    QCOMPARE(dlg->stagedHands().size(), 0);
    // Both places are opened under one KTSN, KP2403050001, with Status '3', the desk date and
    // 10:20.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE Status = '3' AND KTSN = 'KP2403050001' "
                                  "AND OpenDate = '2024-03-05' AND OpenTime = '10:20' AND PersonNum = 1")),
             2);
    // After opening, each row's YKSN is a 32-character uppercase hex value instead of the staging
    // number.
    for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT YKSN FROM CY_OpenDisk")))
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(r.value(0).toString()).hasMatch());
    // Opening sets the place's UseBedNumber to 1; S02 is checked the same way.
    QCOMPARE(count(QStringLiteral("SELECT UseBedNumber FROM SN_RoomDetail WHERE RoomDetailSN = 'S01'")), 1);
    QCOMPARE(count(QStringLiteral("SELECT UseBedNumber FROM SN_RoomDetail WHERE RoomDetailSN = 'S02'")), 1);
}

void TestSensorOpening::unmarkedRowsStayAndNoMarkOpensNothing()
{
    QCOMPARE(stage(db(), QStringLiteral("T01")), StageCheck::Ok);
    QCOMPARE(stage(db(), QStringLiteral("T02")), StageCheck::Ok);
    auto dlg = openDialog();
    // F11 clears the mark on every staged row, setting isShengxiao to 'n' in the table.
    QTest::keyClick(dlg->EdtHandCode, Qt::Key_F11);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE isShengxiao = 'n'")), 2);
    // With no row marked, confirming opens nothing.
    dlg->btnOpenHand->click();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE Status = '3'")), 0);
    // The number was drawn all the same.
    QCOMPARE(GetBillNoOfDate(db(), QStringLiteral("KP"), QStringLiteral("2024-03-05")), QStringLiteral("KP2403050002"));
    // The grid's check box marks one row.
    QAbstractItemModel *m = dlg->HandGrid->model();
    // Column 1 is the check box. Row 1 is the second staged row, which the next assertions show is
    // S02.
    QVERIFY(m->setData(m->index(1, 1), Qt::Checked, Qt::CheckStateRole));
    dlg->btnOpenHand->click();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE Status = '3' AND RoomDetailSN = 'S02'")), 1);
    // Only the marked row leaves the list; the unmarked S01 row stays staged.
    QCOMPARE(dlg->stagedHands().size(), 1);
    // F12 marks every remaining row again, back to isShengxiao 'y'.
    QTest::keyClick(dlg->EdtHandCode, Qt::Key_F12);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE Status = '10' AND isShengxiao = 'y'")), 1);
}

void TestSensorOpening::busyPlaceStaysStaged()
{
    QCOMPARE(stage(db(), QStringLiteral("T01")), StageCheck::Ok);
    QCOMPARE(stage(db(), QStringLiteral("T02")), StageCheck::Ok);
    // Meanwhile the console opened a guest on S01.
    insertHand(db(), handAt(QStringLiteral("KP9"), QStringLiteral("KP9"), QStringLiteral("S01"), QStringLiteral("03")));
    auto dlg = openDialog();
    // Both rows are still marked from staging, so one confirm tries both places.
    dlg->btnOpenHand->click();
    // The refusal names the busy place and says it is not idle.
    QCOMPARE(m_desk->ws.prompter.texts(), QStringList{"S01处于/开牌/印单状态 ，\n也就是说当前不是空闲状态 ，不能开牌！"});
    // The refused S01 row stays staged and marked, while S02 still opens: each place is judged on
    // its own.
    QCOMPARE(dlg->stagedHands().size(), 1);
    QCOMPARE(dlg->stagedHands().first().RoomDetailSN, QStringLiteral("S01"));
    QCOMPARE(dlg->stagedHands().first().isShengxiao, QStringLiteral("y"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE Status = '3' AND RoomDetailSN = 'S02'")), 1);
}

void TestSensorOpening::deleteAndMarksFromTheDialog()
{
    QCOMPARE(stage(db(), QStringLiteral("T01")), StageCheck::Ok);
    auto dlg = openDialog();
    // The prompter's queued answer decides the delete confirmation; false keeps the row.
    m_desk->ws.prompter.answers = {false};
    QTest::keyClick(dlg->EdtHandCode, Qt::Key_Minus);
    QCOMPARE(m_desk->ws.prompter.texts(), QStringList{"要删除该记录吗?"});
    QCOMPARE(dlg->stagedHands().size(), 1);
    // Clearing between steps makes each texts() check see only the prompts of that step.
    m_desk->ws.prompter.clear();
    m_desk->ws.prompter.answers = {true};
    QTest::keyClick(dlg->EdtHandCode, Qt::Key_Minus);
    QCOMPARE(dlg->stagedHands().size(), 0);
    // A confirmed delete removes the staged row from CY_OpenDisk, not only from the dialog.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk")), 0);
    // Empty list: the bound item asks for a tag first.
    m_desk->ws.prompter.clear();
    dlg->btnBindItem->click();
    QCOMPARE(m_desk->ws.prompter.texts(), QStringList{"开牌表格为空,请先开牌!"});
    // The staged rows stay when the dialog closes.
    QCOMPARE(stage(db(), QStringLiteral("T02")), StageCheck::Ok);
    QTest::keyClick(dlg->EdtHandCode, Qt::Key_Escape);
    QVERIFY(!dlg->isVisible());
    // Closing with Escape leaves the T02 row staged in the table.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE Status = '10'")), 1);
}

void TestSensorOpening::twoConnectionsConfirmOneStagedRow()
{
    QCOMPARE(stage(db(), QStringLiteral("T01")), StageCheck::Ok);
    // The only key is the staged row's YKSN, which both threads try to confirm.
    const QStringList keys = {readStagedHands(db()).first().YKSN};
    std::atomic<int> opened{0};
    // Each thread opens its own connection from the store and confirms the same row under its own
    // bill number (KPA or KPB). The atomic sums how many rows each call reports as opened.
    const auto confirm = [&](const QString &ktsn) {
        auto conn = m_desk->store.connect();
        opened += openStagedHands(*conn, keys, ktsn, ctx(), {}).opened;
    };
    std::thread a(confirm, QStringLiteral("KPA"));
    std::thread b(confirm, QStringLiteral("KPB"));
    a.join();
    b.join();
    // Exactly one of the two confirms opens the row. The table still has one row, and UseBedNumber
    // is 1, not 2.
    QCOMPARE(opened.load(), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE Status = '3'")), 1);
    QCOMPARE(count(QStringLiteral("SELECT UseBedNumber FROM SN_RoomDetail WHERE RoomDetailSN = 'S01'")), 1);
}

QTEST_MAIN(TestSensorOpening)
#include "tst_sensoropening.moc"
