// The parts of a set line at the front desk: start and stop of a part's
// clock with their refusals and right 701, the tip with its log, the
// technician and item commands' refusals, the sums written onto the set
// line when the window closes, and F11 of the order window.
#include "dispatch/QueueKinds.h"
#include "dispatch/ServiceClock.h"
#include "frontdesk/SetParts.h"
#include "frontdesk/ui/UntMz_BuyItem.h"
#include "frontdesk/ui/UntPub_ChangeTaoCai.h"
#include "core/ui/Pickers.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "dispatch/TechnicianChoice.h"
#include "tests/fixtures/ErrorLogText.h"
#include "tests/frontdesk/CatalogueTestSupport.h"
#include "tests/frontdesk/OrderFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;
using orders::OrderLine;

namespace {
// The flag values order lines store in their y/n text columns.
const QString y = QStringLiteral("y");
const QString n = QStringLiteral("n");

// The employee picker answering with the employee it is given.
struct PickOne : EmployeePicker
{
    EmployeeChoice choice;
    void choose(const QString &code, const QString &name)
    {
        choice.EmployeSN = code;
        choice.EmployeName = name;
    }
    EmployeeChoice pickEmployee(AppContext &, QWidget *) override { return choice; }
};
} // namespace

class TestSetParts : public QObject
{
    Q_OBJECT
private slots:
    // Every slot gets a fresh desk holding set S01 with two NOR parts: the foot item and the plain
    // item. The set is ordered once, its line is the first order line, and its two part lines are
    // read by the set line's key.
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_desk = std::make_unique<OrderDesk>();
        OrderDesk &d = *m_desk;
        d.addSetTables();
        d.addSet(QStringLiteral("S01"), QStringLiteral("足浴养生套餐"), 168);
        d.addSetPart(QStringLiteral("S01"), d.sample.footItem, QStringLiteral("足疗"), QStringLiteral("NOR"), 1);
        d.addSetPart(QStringLiteral("S01"), d.sample.plainItem, QStringLiteral("修甲"), QStringLiteral("NOR"), 1);
        QVERIFY(d.adders.AddSetItem(QStringLiteral("S01"), 1, false));
        // m_set is the set line the window is pointed at. sumsOntoTheSetLine checks that closing
        // the window writes the sums into it.
        m_set = d.lines().first();
        m_parts = setParts(d.db(), m_set.BuyItemLsh);
        QCOMPARE(m_parts.size(), 2);
    }
    void cleanup()
    {
        // The window goes first because it holds the desk's context and a pointer into m_set.
        m_window.reset();
        m_desk.reset();
    }

    void startRefusals_data();
    void startRefusals();
    void stopRefusals_data();
    void stopRefusals();
    void startAndStopNeedTheRight();
    void startAndStop();
    void stoppedPartNotStoppedAgain();
    void tipLoggedWhenChanged();
    void commandRefusals();
    void commissionEmployee();
    void sumsOntoTheSetLine();
    void f11OfTheOrderWindow();

private:
    // The technician part served by 101 in turn.
    OrderLine servedPart(bool started);
    TFrmPub_ChangeTaoCai &open();
    void grant701();
    OrderLine stored(const OrderLine &l) { return *orders::readOrderLine(m_desk->db(), l.BuyItemLsh); }
    QStringList texts() const { return m_desk->ws.prompter.texts(); }
    void at(int hour, int minute) { m_desk->ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(hour, minute))); }

    std::unique_ptr<OrderDesk> m_desk;
    OrderLine m_set;
    QList<OrderLine> m_parts;
    std::unique_ptr<TFrmPub_ChangeTaoCai> m_window;
};

OrderLine TestSetParts::servedPart(bool started)
{
    // The first part gets technician 101 in the foot queue on a turn shift, timed at 60 minutes.
    // With started set, the part gets start flag y, times 09:00 to 10:00, and a ServingInTurn
    // plate for the stop to release. Otherwise both times are 00:00.
    OrderLine p = m_parts.first();
    p.WaiterCode = QStringLiteral("101");
    p.WaiterName = QStringLiteral("李娜");
    p.WaiterGroupID = m_desk->sample.footQueue;
    p.NowShift = dispatch::ShiftKind::LunZhong;
    p.isShiftRule = y;
    p.isTime = y;
    p.TimeMuch = 60;
    p.WaiterQiZhongFlag = started ? y : n;
    p.SvrStartTime = started ? QStringLiteral("09:00") : QStringLiteral("00:00");
    p.SvrEndTime = started ? QStringLiteral("10:00") : QStringLiteral("00:00");
    // The part is written back so that the window and stored() read what was set here.
    orders::updateOrderLine(m_desk->db(), p);
    if (started)
        m_desk->setStatus(m_desk->sample.footQueue, p.WaiterCode, dispatch::WaiterSvrStatus::ServingInTurn,
                          dispatch::ShiftKind::LunZhong);
    return p;
}

TFrmPub_ChangeTaoCai &TestSetParts::open()
{
    m_window = std::make_unique<TFrmPub_ChangeTaoCai>(*m_desk->ws.ctx);
    // With delete-on-close off, Esc or btnClose only hides the window. The unique_ptr still owns
    // it, so the tests can check it after closing.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->SetLine = &m_set;
    m_window->show();
    return *m_window;
}

void TestSetParts::grant701()
{
    // Grants right 701 to the session's operator. Without this row F6 and F7 are refused, as
    // startAndStopNeedTheRight shows.
    m_desk->db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, 701)"),
                      {NewGuidKey(), m_desk->ws.ctx->session.opLsh()});
}

namespace {

// The start and stop tables share these columns, so fetchPart reads the same six fields for both.
void partColumns()
{
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("needWaiter");
    QTest::addColumn<QString>("isTime");
    QTest::addColumn<QString>("waiter");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("started");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("warning");
}

// QFETCH reads the current data row even from this helper. The part carries only the fields the
// refusal checks read.
OrderLine fetchPart()
{
    QFETCH(QString, settled);
    QFETCH(QString, needWaiter);
    QFETCH(QString, isTime);
    QFETCH(QString, waiter);
    QFETCH(QString, status);
    QFETCH(QString, started);
    OrderLine p;
    p.isCheckOut = settled;
    p.isNeedWaiter = needWaiter;
    p.isTime = isTime;
    p.WaiterCode = waiter;
    p.Status = status;
    p.WaiterQiZhongFlag = started;
    return p;
}

} // namespace

void TestSetParts::startRefusals_data()
{
    partColumns();
    // The settled row has every other field ready and is still refused first, so being settled is
    // checked before anything else.
    QTest::newRow("settled") << "y" << "y" << "y" << "101" << "1" << "n" << settext::Settled << false;
    // A part that needs no technician and a part that is not timed are both refused with the same
    // start text.
    QTest::newRow("no technician needed") << "n" << "n" << "y" << "101" << "1" << "n" << settext::StartNotTimed << false;
    QTest::newRow("not timed") << "n" << "y" << "n" << "101" << "1" << "n" << settext::StartNotTimed << false;
    QTest::newRow("no technician") << "n" << "y" << "y" << "" << "1" << "n" << settext::StartNoTechnician << false;
    QTest::newRow("stopped") << "n" << "y" << "y" << "101" << "2" << "y" << settext::Stopped << false;
    QTest::newRow("started") << "n" << "y" << "y" << "101" << "1" << "y" << settext::Started << false;
    // A part that is unsettled, timed, has a technician, status 1 and is not started gets an empty
    // refusal and may be started.
    QTest::newRow("ready") << "n" << "y" << "y" << "101" << "1" << "n" << "" << false;
}

void TestSetParts::startRefusals()
{
    QFETCH(QString, refusal);
    QFETCH(bool, warning);
    const PartRefusal r = setPartStartRefusal(fetchPart());
    QCOMPARE(r.text, refusal);
    QCOMPARE(r.warning, warning);
}

void TestSetParts::stopRefusals_data()
{
    partColumns();
    QTest::newRow("settled") << "y" << "y" << "y" << "101" << "1" << "y" << settext::Settled << false;
    // This is the only refusal flagged as a warning: stopping a part that is not timed. Every
    // other refusal in both tables is not a warning.
    QTest::newRow("not timed is a warning") << "n" << "y" << "n" << "101" << "1" << "y" << settext::StopNotTimed << true;
    QTest::newRow("not started") << "n" << "y" << "y" << "101" << "1" << "n" << settext::NotStarted << false;
    QTest::newRow("no technician") << "n" << "y" << "y" << "" << "1" << "y" << settext::StopNoTechnician << false;
    QTest::newRow("already stopped") << "n" << "y" << "y" << "101" << "2" << "y" << settext::Stopped << false;
    // A started part with status 1 and a technician is running and may be stopped.
    QTest::newRow("running") << "n" << "y" << "y" << "101" << "1" << "y" << "" << false;
}

void TestSetParts::stopRefusals()
{
    QFETCH(QString, refusal);
    QFETCH(bool, warning);
    const PartRefusal r = setPartStopRefusal(fetchPart());
    QCOMPARE(r.text, refusal);
    QCOMPARE(r.warning, warning);
}

void TestSetParts::startAndStopNeedTheRight()
{
    // Right 701 is not granted here. F6 is refused with a warning icon and the part stays
    // unstarted. F7 on the part, now started, is refused the same way and status stays 1.
    const OrderLine part = servedPart(false);
    TFrmPub_ChangeTaoCai &w = open();
    w.selectPart(part.BuyItemLsh);
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(texts().last(), QStringLiteral("您没有权限,请与系统管理员联系!"));
    QCOMPARE(m_desk->ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    QCOMPARE(stored(part).WaiterQiZhongFlag, n);
    servedPart(true);
    // LoadParts re-reads the parts, because servedPart wrote the row behind the open window.
    w.LoadParts();
    QTest::keyClick(&w, Qt::Key_F7);
    QCOMPARE(texts().last(), QStringLiteral("您没有权限,请与系统管理员联系!"));
    QCOMPARE(stored(part).Status, QStringLiteral("1"));
}

void TestSetParts::startAndStop()
{
    grant701();
    const OrderLine part = servedPart(false);
    // at sets the workstation clock, which F6 stamps as the start time.
    at(23, 30);
    TFrmPub_ChangeTaoCai &w = open();
    QCOMPARE(w.windowTitle(), QStringLiteral("足浴养生套餐  1套"));
    QCOMPARE(w.GridParts->model()->rowCount(), 2);
    QCOMPARE(w.GridParts->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("说明"));
    w.selectPart(part.BuyItemLsh);
    QTest::keyClick(&w, Qt::Key_F6);
    // A successful start shows no prompt at all.
    QVERIFY(texts().isEmpty());
    OrderLine s = stored(part);
    QCOMPARE(s.WaiterQiZhongFlag, y);
    QCOMPARE(s.SvrStartTime, QStringLiteral("23:30"));
    // Start 23:30 plus TimeMuch 60 gives an end of 00:30, past midnight. The technician's plate
    // shows the same span as "23:30-00:30".
    QCOMPARE(s.SvrEndTime, QStringLiteral("00:30"));
    QCOMPARE(s.Status, QStringLiteral("1"));
    QCOMPARE(w.selectedPart()->SvrStartTime, QStringLiteral("23:30"));
    const auto plate = dispatch::readPlate(m_desk->db(), m_desk->sample.footQueue, QStringLiteral("101"));
    QCOMPARE(plate->SvrStatus, dispatch::WaiterSvrStatus::ServingInTurn);
    QCOMPARE(plate->SvrTime, QStringLiteral("23:30-00:30"));
    // Started once only.
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(texts().last(), QStringLiteral("所选项目已起钟,不能操作!"));

    // The clock moves to 00:25 of the next day, before the planned end. F7 stores that actual time
    // as the end, sets status 2 and the stop memo, stamps WaiterBanCiID with the stop's date, and
    // sets the technician back to Idle.
    m_desk->ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(0, 25)));
    QTest::keyClick(&w, Qt::Key_F7);
    s = stored(part);
    QCOMPARE(s.Status, QStringLiteral("2"));
    QCOMPARE(s.Memo, QStringLiteral("落钟"));
    QCOMPARE(s.SvrEndTime, QStringLiteral("00:25"));
    QCOMPARE(s.WaiterBanCiID, QStringLiteral("2024-03-06"));
    QCOMPARE(m_desk->status(m_desk->sample.footQueue, QStringLiteral("101")), dispatch::WaiterSvrStatus::Idle);
    // A stopped part cannot be started again.
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(texts().last(), QStringLiteral("所选项目已落钟,不能操作!"));
}

void TestSetParts::stoppedPartNotStoppedAgain()
{
    grant701();
    // The part runs 09:00 to 10:00 and is stopped early at 09:55.
    const OrderLine part = servedPart(true);
    at(9, 55);
    TFrmPub_ChangeTaoCai &w = open();
    w.selectPart(part.BuyItemLsh);
    QTest::keyClick(&w, Qt::Key_F7);
    QCOMPARE(stored(part).SvrEndTime, QStringLiteral("09:55"));
    // 101 serves the next guest; a second stop must not release him.
    m_desk->setStatus(m_desk->sample.footQueue, QStringLiteral("101"), dispatch::WaiterSvrStatus::ServingInTurn,
                      dispatch::ShiftKind::LunZhong);
    at(10, 30);
    QTest::keyClick(&w, Qt::Key_F7);
    QCOMPARE(texts().last(), QStringLiteral("所选项目已落钟,不能操作!"));
    QCOMPARE(stored(part).SvrEndTime, QStringLiteral("09:55"));
    QCOMPARE(m_desk->status(m_desk->sample.footQueue, QStringLiteral("101")), dispatch::WaiterSvrStatus::ServingInTurn);
}

void TestSetParts::tipLoggedWhenChanged()
{
    OrderLine part = servedPart(true);
    part.RoomDetailName = QStringLiteral("A01");
    Db &db = m_desk->db();
    const OperatorStamp by = m_desk->ws.ctx->stamp();
    // A negative tip is refused with its own text. Nothing is stored and nothing is logged.
    QCOMPARE(setPartTip(db, by, part, Money::fromYuan(-1)), settext::NegativeTip);
    QCOMPARE(m_desk->count(QStringLiteral("Sys_OperateLog")), 0);
    QVERIFY(setPartTip(db, by, part, Money::fromYuan(20)).isEmpty());
    QCOMPARE(stored(part).FeeMoney, Money::fromYuan(20));
    // Going from no tip to 20 writes the tip without a log row. Changing it from 20 to 30 writes
    // one XF row whose memo names the room, item, technician and old and new amounts.
    QCOMPARE(m_desk->count(QStringLiteral("Sys_OperateLog")), 0); // a first tip is not logged
    QVERIFY(setPartTip(db, by, part, Money::fromYuan(30)).isEmpty());
    QCOMPARE(stored(part).FeeMoney, Money::fromYuan(30));
    const auto log = m_desk->db().row(QStringLiteral("SELECT OpTypeID, OpMemo, OpReason FROM Sys_OperateLog"));
    QVERIFY(log);
    QCOMPARE(log->value(0).toString(), QStringLiteral("XF"));
    QCOMPARE(log->value(1).toString(), QStringLiteral("A01的足疗项目,101小费%1->%2")
                                           .arg(Money::fromYuan(20).toString(), Money::fromYuan(30).toString()));
    QCOMPARE(log->value(2).toString(), QStringLiteral("改小费"));

    // Settled, or given to another technician, at another workstation
    // meanwhile: nothing is written and nothing logged.
    const int logRows = m_desk->count(QStringLiteral("Sys_OperateLog"));
    // setPartTip re-reads the stored line. If the line is settled, or now names a technician other
    // than the one the part holds, it answers kLineChangedMeanwhile and writes nothing.
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y' WHERE BuyItemLsh = ?"), {part.BuyItemLsh});
    QCOMPARE(setPartTip(db, by, part, Money::fromYuan(40)), dispatch::kLineChangedMeanwhile);
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'n', WaiterCode = '102' WHERE BuyItemLsh = ?"),
                      {part.BuyItemLsh});
    QCOMPARE(setPartTip(db, by, part, Money::fromYuan(40)), dispatch::kLineChangedMeanwhile);
    QCOMPARE(stored(part).FeeMoney, Money::fromYuan(30));
    // The caller's part still holds 30, the value the last successful tip left in it, so a refused
    // tip does not change it either.
    QCOMPARE(part.FeeMoney, Money::fromYuan(30));
    QCOMPARE(m_desk->count(QStringLiteral("Sys_OperateLog")), logRows);

    // Through F8 and the keypad.
    TFrmPub_ChangeTaoCai &w = open();
    w.selectPart(part.BuyItemLsh);
    // The zero-delay timer fires inside the keypad's modal loop, which F8 starts. It types 45 and
    // confirms. If no keypad is active the lambda does nothing and the check below fails.
    QTimer::singleShot(0, [] {
        if (auto *pad = qobject_cast<TFrmPub_NumberKeyboard *>(QApplication::activeModalWidget())) {
            pad->EdtInputNumber->setText(QStringLiteral("45"));
            pad->btnOk->click();
        }
    });
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(stored(part).FeeMoney, Money::fromYuan(45));
}

void TestSetParts::commandRefusals()
{
    // The part without technician.
    OrderLine plain = m_parts.last();
    plain.isWaiterPay = n;
    orders::updateOrderLine(m_desk->db(), plain);
    TFrmPub_ChangeTaoCai &w = open();
    w.selectPart(plain.BuyItemLsh);
    // On a part whose isWaiterPay is n, F2, F3, F5 and F8 are each refused with the same
    // no-technician text.
    for (int key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F8}) {
        QTest::keyClick(&w, Qt::Key(key));
        QCOMPARE(texts().last(), QStringLiteral("所选项目不需要技师!"));
    }
    // Settled technician part.
    OrderLine part = servedPart(true);
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y' WHERE BuyItemLsh = ?"), {part.BuyItemLsh});
    w.LoadParts();
    w.selectPart(part.BuyItemLsh);
    // On a settled technician part, F3, F5 and F6 each give their own settled text.
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(texts().last(), QStringLiteral("所选项目已经结帐,不能操作!"));
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(texts().last(), QStringLiteral("所选项目已结帐,不能换技师!"));
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(texts().last(), QStringLiteral("所选项目已经结帐!"));
    // A tip needs a technician on the part.
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'n', WaiterCode = '' WHERE BuyItemLsh = ?"),
                      {part.BuyItemLsh});
    w.LoadParts();
    w.selectPart(part.BuyItemLsh);
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(texts().last(), QStringLiteral("所选项目未指定技师,不能操作!"));
}

// F2 on a part whose commission goes to an employee without a queue:
// written while the part still names whom the window showed; another
// workstation's choice first, or a failing write, leaves the row alone.
void TestSetParts::commissionEmployee()
{
    // The part needs no technician but still pays commission, so F2 picks an employee through
    // EmployeePicker rather than a technician queue.
    OrderLine plain = m_parts.last();
    plain.isNeedWaiter = n;
    plain.isWaiterPay = y;
    orders::updateOrderLine(m_desk->db(), plain);
    auto picker = std::make_shared<PickOne>();
    // Registering the picker as the context's EmployeePicker service makes the window's F2 call
    // PickOne.
    m_desk->ws.ctx->modules.services().provide<EmployeePicker>(picker);
    picker->choose(QStringLiteral("102"), QStringLiteral("王芳"));
    TFrmPub_ChangeTaoCai &w = open();
    w.selectPart(plain.BuyItemLsh);
    // Clearing earlier prompts lets texts().isEmpty() below check only what F2 showed.
    m_desk->ws.prompter.clear();
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(stored(plain).WaiterCode, QStringLiteral("102"));
    QCOMPARE(stored(plain).WaiterName, QStringLiteral("王芳"));
    QCOMPARE(w.selectedPart()->WaiterCode, QStringLiteral("102"));
    QVERIFY(texts().isEmpty());

    // Another workstation chose 103 meanwhile: the window, showing 102, is refused.
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterCode = '103', WaiterName = '赵敏' WHERE BuyItemLsh = ?"),
                      {plain.BuyItemLsh});
    picker->choose(QStringLiteral("104"), QStringLiteral("孙丽"));
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(texts().last(), dispatch::kLineChangedMeanwhile);
    QCOMPARE(stored(plain).WaiterCode, QStringLiteral("103"));
    QCOMPARE(w.selectedPart()->WaiterCode, QStringLiteral("103")); // reloaded

    // A settled part is not written either.
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y' WHERE BuyItemLsh = ?"), {plain.BuyItemLsh});
    OrderLine settled = stored(plain);
    // setPartCommissionEmployee returns false on a settled line and leaves WaiterCode alone.
    QVERIFY(!setPartCommissionEmployee(m_desk->db(), settled, QStringLiteral("104"), QStringLiteral("孙丽")));
    QCOMPARE(stored(plain).WaiterCode, QStringLiteral("103"));
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'n' WHERE BuyItemLsh = ?"), {plain.BuyItemLsh});

    // The write fails: its statement is logged without the values, the
    // operator sees the fixed text, nothing is written.
    refuseUpdate(m_desk->db(), QStringLiteral("CY_BuyDish"), QStringLiteral("WaiterCode"), QStringLiteral("105"));
    picker->choose(QStringLiteral("105"), QStringLiteral("周婷"));
    const qint64 logged = errorLogSize();
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(texts().last(), QStringLiteral("操作失败!"));
    const QString log = errorLogText(logged);
    QVERIFY2(log.contains(QStringLiteral("UPDATE CY_BuyDish SET WaiterCode = ?, WaiterName = ?")), qPrintable(log));
    QVERIFY(!log.contains(QStringLiteral("周婷")));
    QCOMPARE(stored(plain).WaiterCode, QStringLiteral("103"));
}

void TestSetParts::sumsOntoTheSetLine()
{
    OrderLine first = servedPart(true);
    OrderLine second = m_parts.last();
    Db &db = m_desk->db();
    const OperatorStamp by = m_desk->ws.ctx->stamp();
    // The parts get tips of 20 and 30 and a WaiterPayMoney of 15 each. Closing the window must
    // write FeeMoney 50 and WaiterPayMoney 30 onto the set line, both in the database and in
    // m_set.
    QVERIFY(setPartTip(db, by, first, Money::fromYuan(20)).isEmpty());
    QVERIFY(setPartTip(db, by, second, Money::fromYuan(30)).isEmpty());
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterPayMoney = 15 WHERE BuyItemLsh IN (?, ?)"),
                      {first.BuyItemLsh, second.BuyItemLsh});
    TFrmPub_ChangeTaoCai &w = open();
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    const OrderLine set = stored(m_set);
    QCOMPARE(set.FeeMoney, Money::fromYuan(50));
    QCOMPARE(set.WaiterPayMoney, Money::fromYuan(30));
    QCOMPARE(m_set.FeeMoney, Money::fromYuan(50));
    // Closing without a change still rewrites both sums.
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET FeeMoney = 0, WaiterPayMoney = 0 WHERE BuyItemLsh = ?"),
                      {m_set.BuyItemLsh});
    TFrmPub_ChangeTaoCai &again = open();
    again.btnClose->click();
    QCOMPARE(stored(m_set).FeeMoney, Money::fromYuan(50));
}

void TestSetParts::f11OfTheOrderWindow()
{
    // The order window lives on the stack with delete-on-close off, so closing it never deletes a
    // stack object.
    TFrmMz_BuyItem w(*m_desk->ws.ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.OpenKTSN = QStringLiteral("KP1");
    w.resize(1024, 768);
    w.show();
    // A plain item line is added so there is a line that is not a set.
    QVERIFY(m_desk->adders.AddNorItem(m_desk->sample.plainItem, 1, false));
    w.LoadLines();
    // Not a set line.
    w.selectLine(w.lines().last().BuyItemLsh);
    // command finds the toolbar button by name. Pressing it on a line that is not a set is
    // refused.
    w.command(QStringLiteral("btnModTaoCai"))->click();
    QCOMPARE(texts().last(), QStringLiteral("所选项目不是套餐项目!"));
    // A settled set line.
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y' WHERE BuyItemLsh = ?"), {m_set.BuyItemLsh});
    w.LoadLines();
    w.selectLine(m_set.BuyItemLsh);
    w.command(QStringLiteral("btnModTaoCai"))->click();
    // A settled set line is refused with the correction text, which tells the operator to order
    // the item again with a positive or negative quantity instead.
    QCOMPARE(texts().last(), QStringLiteral("所选项目已结帐,不能改数量,请再给该项目点单,数量或正或负,达到重点单修正该项目数量的目的【冲红】!"));
    // Open: the window shows the parts and closes with Esc.
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'n' WHERE BuyItemLsh = ?"), {m_set.BuyItemLsh});
    w.LoadLines();
    w.selectLine(m_set.BuyItemLsh);
    int rows = -1;
    // The timer fires inside the parts window's modal loop, counts its rows and closes it with Esc
    // so that click returns. rows stays -1 if the window never opened.
    QTimer::singleShot(0, [&rows] {
        if (auto *parts = qobject_cast<TFrmPub_ChangeTaoCai *>(QApplication::activeModalWidget())) {
            rows = parts->GridParts->model()->rowCount();
            QTest::keyClick(parts, Qt::Key_Escape);
        }
    });
    w.command(QStringLiteral("btnModTaoCai"))->click();
    QCOMPARE(rows, 2);
}

QTEST_MAIN(TestSetParts)
#include "tst_setparts.moc"
