// The whole road of a timed service between the front desk and the kiosk,
// two workstations on one database: the desk dispatches, the technician
// starts and ends the service by card at the kiosk, and the desk's console
// and status board show each step.
#include "core/DataModules.h"
#include "core/ProgramRules.h"
#include "dispatch/RotationBoard.h"
#include "dispatch/ui/PlateBoardView.h"
#include "dispatch/ui/UntCs_WaiterStatus.h"
#include "frontdesk/ui/UntMz_Proscenim.h"
#include "terminal/ui/KioskCardWindow.h"
#include "terminal/ui/TerminalModule.h"
#include "terminal/ui/UntMz_ShuKaShiftControl.h"
#include "tests/frontdesk/OrderFixture.h"
#include "tests/terminal/KioskLineFixture.h"

#include <QLineEdit>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;

class TestKioskRoad : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void dispatchStartEnd();
};

namespace {

// The plate of the technician as the desk's status board shows it.
QString boardKey(TFrmCs_WaiterStatus &board, const QString &code)
{
    board.btnAddClick();
    for (const dispatch::BoardPlate &p : board.plates->board.Plates)
        if (p.hint() == code)
            return p.colourKey();
    return {};
}

frontdesk::ConsoleLine consoleLine(frontdesk::TFrmMz_Proscenim &console, const QString &key)
{
    console.SelectRoom(QStringLiteral("A01"));
    for (const frontdesk::ConsoleLine &l : console.lineRows())
        if (l.BuyItemLsh == key)
            return l;
    return {};
}

} // namespace

void TestKioskRoad::dispatchStartEnd()
{
    OrderDesk desk;
    desk.setRules({{"WaiterShuKaSzXzMinute", "10"}});
    giveCard(desk.db(), QStringLiteral("101"), QStringLiteral("CARD101"));

    // Today, as the database server has it: the board works out its
    // business date from the server's time.
    const QDate today = desk.db().serverNow().date();
    desk.ws.clock.set(QDateTime(today, QTime(10, 0)));

    // 1. The desk dispatches 101 onto the foot service of the open bill.
    orders::OrderLine line = desk.footLine();
    line.KTSN = line.YKSN = QStringLiteral("KP1");
    line.BuyDishDate = line.BusinessDate = line.CheckoutDate = today.toString(Qt::ISODate);
    line.isReBuyItem = QStringLiteral("0"); // an ordinary order, not a re-order
    orders::updateOrderLine(desk.db(), line);
    dispatch::TechnicianChoice choice(desk.ws.ctx->operatorDesk(), desk.ws.ctx->prompter, desk.host);
    choice.open(line, false);
    QVERIFY(choice.accept(QStringLiteral("101")));
    QCOMPARE(lineValue(desk.db(), line.BuyItemLsh, QStringLiteral("WaiterCode")), QStringLiteral("101"));

    // The kiosk, its own workstation on the same database.
    Workstation kiosk(desk.t, QStringLiteral("RESTROOM1"));
    terminal::areaModule().registerWindows(kiosk.ctx->modules.windows());
    setProgramRules(*kiosk.ctx, {LocalConfigProgram::RestRoom, BusinessDateVariant::Kiosk});
    kiosk.clock.set(QDateTime(today, QTime(10, 0)));
    TFrmMz_ShuKaShiftControl card(*kiosk.ctx);
    card.setAttribute(Qt::WA_DeleteOnClose, false);
    card.show();
    QCoreApplication::processEvents();
    QCOMPARE(card.model()->rowCount(), 1);

    // 2. The card and Enter: the service starts.
    QTest::keyClicks(card.EdtShiftCardCode, QStringLiteral("CARD101"));
    QTest::keyClick(card.EdtShiftCardCode, Qt::Key_Return);
    QVERIFY(card.EdtWaiterShiftMemo->toPlainText().contains(QStringLiteral("  工号:101")));
    QCOMPARE(plateOf(desk.db(), desk.sample.footQueue, QStringLiteral("101")), QStringLiteral("1|10:00-11:00"));

    // 3. The desk's console and status board, refreshed.
    frontdesk::TFrmMz_Proscenim console(*desk.ws.ctx);
    console.setAttribute(Qt::WA_DeleteOnClose, false);
    console.resize(1024, 700);
    console.show();
    frontdesk::ConsoleLine shown = consoleLine(console, line.BuyItemLsh);
    QCOMPARE(shown.SvrStartTime, QStringLiteral("10:00"));
    QCOMPARE(shown.SvrEndTime, QStringLiteral("11:00"));
    TFrmCs_WaiterStatus board(*desk.ws.ctx);
    board.setAttribute(Qt::WA_DeleteOnClose, false);
    board.show();
    QCoreApplication::processEvents();
    QCOMPARE(boardKey(board, QStringLiteral("101")), QStringLiteral("1"));

    // 4. Within the limit a second swipe ends it; 101 goes to the tail, free.
    kiosk.clock.set(QDateTime(today, QTime(10, 52)));
    QTest::keyClicks(card.EdtShiftCardCode, QStringLiteral("CARD101"));
    QTest::keyClick(card.EdtShiftCardCode, Qt::Key_Return);
    QVERIFY(card.EdtWaiterShiftMemo->toPlainText().contains(QStringLiteral("  操作成功")));
    QCOMPARE(card.model()->rowCount(), 0);
    shown = consoleLine(console, line.BuyItemLsh);
    QCOMPARE(shown.Memo, QStringLiteral("落钟"));
    QCOMPARE(shown.SvrEndTime, QStringLiteral("10:52"));
    QCOMPARE(lineValue(desk.db(), line.BuyItemLsh, QStringLiteral("Status")), QStringLiteral("2"));
    QCOMPARE(boardKey(board, QStringLiteral("101")), QStringLiteral("0"));
    const auto last = desk.db().row(QStringLiteral("SELECT WaiterCode FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? "
                                                   "ORDER BY SvrOrder DESC LIMIT 1"),
                                    {desk.sample.footQueue});
    QVERIFY(last);
    QCOMPARE(last->value(0).toString(), QStringLiteral("101"));
}

QTEST_MAIN(TestKioskRoad)
#include "tst_kioskroad.moc"
