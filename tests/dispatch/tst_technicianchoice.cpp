// The technician choice of a service line: candidates, the status checks
// and their messages, supervisor approval, first dispatch against change of
// technician (change log, rebound, slip), times across midnight, past
// entries and add-clock lines, on a real database.
#include "tests/dispatch/ChoiceFixture.h"

#include "dispatch/QueueKinds.h"

#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

// Each slot builds its own ChoiceDesk, so every test starts from the fixture's sample queues,
// plates and clock.
class TestTechnicianChoice : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void opening();
    void statusChecks_data();
    void statusChecks();
    void firstDispatch();
    void changeOfTechnician();
    void cancelledReasonGivesDefault();
    void sameTechnicianRefused();
    void typedNumberOnlyInCurrentQueue();
    void emptyListAndNoSelection();
    void typedBusyTechnicianHearsWhy_data();
    void typedBusyTechnicianHearsWhy();
    void supervisorNeeded();
    void acrossMidnight();
    void pastEntry();
    void addClockLineRebound();
    void outsideRotationChange_data();
    void outsideRotationChange();
    void reservedRowsSetTheirKind();
    void itemBinding();
    void blankBoard();
    void lineCommissionOfSetPart();
};

static orders::OrderLine posted(ChoiceDesk &d, const TechnicianChoice &c)
{
    // The choice's line is written with updateOrderLine and read back by its BuyItemLsh, so the
    // assertions see what was stored, not only the line in memory; the read is assumed to find the
    // line.
    orders::updateOrderLine(d.db(), c.line());
    return *orders::readOrderLine(d.db(), c.line().BuyItemLsh);
}

void TestTechnicianChoice::opening()
{
    ChoiceDesk d;
    // The clock is moved to 10:40 before opening, so the bookings due by then are taken into
    // account when the list is read.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 40)));
    orders::OrderLine line = d.footLine();
    line.WaiterGroupID.clear();
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    // The second argument is false: a live dispatch that runs the queue checks, unlike the past
    // entry test.
    c.open(line, false);
    // No queue on the line: the first queue by GroupOrder.
    QCOMPARE(c.waiterGroupId(), d.sample.footQueue);
    QCOMPARE(c.waiterGroupName(), QStringLiteral("足疗"));
    QCOMPARE(c.queues().size(), 2);
    QCOMPARE(c.shiftKind(), QStringLiteral("轮钟"));
    QVERIFY(c.kindsOffered());
    QCOMPARE(c.itemKind(), QStringLiteral("DX"));
    QCOMPARE(c.businessDate(), QStringLiteral("2024-03-05"));
    // The called booking of 105 at 11:00 is due at 10:40 and reserves him.
    QStringList codes;
    for (const TechnicianCandidate &t : c.candidates())
        codes << t.WaiterCode + QLatin1Char(':') + QString::number(t.SvrStatus);
    // Candidates are joined as code:status in list order; 105 shows status 118 because of his
    // booking.
    QCOMPARE(codes.join(QLatin1Char(' ')), QStringLiteral("101:0 102:0 103:0 104:0 105:118"));

    // A plate that is busy is not listed.
    d.setStatus(d.sample.footQueue, QStringLiteral("102"), WaiterSvrStatus::ServingInTurn, QStringLiteral("轮钟"));
    c.chooseQueue(d.sample.footQueue);
    QCOMPARE(c.candidates().size(), 4);
    c.chooseQueue(d.sample.bodyQueue);
    QCOMPARE(c.waiterGroupName(), QStringLiteral("按摩"));
    // The body queue lists 103 first.
    QCOMPARE(c.candidates().first().WaiterCode, QStringLiteral("103"));
}

void TestTechnicianChoice::statusChecks_data()
{
    // Status is the plate's SvrStatus number, kind the shift kind the cashier picked; the message
    // is what the prompt shows on refusal.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // empty: accepted
    const QString leave = QStringLiteral("该技师已请/休假,不能上钟!");
    const QString serving = QStringLiteral("该技师正在给客人服务,不能上钟!");
    const QString reserved = QStringLiteral("技师被预约,不能上钟!");
    QTest::newRow("leave") << 2 << "轮钟" << leave;
    QTest::newRow("day off") << 5 << "点钟" << leave;
    QTest::newRow("in turn") << 1 << "轮钟" << serving;
    QTest::newRow("requested") << 3 << "跳牌" << serving;
    QTest::newRow("called") << 6 << "轮钟" << serving;
    QTest::newRow("busy") << 88 << "轮钟" << serving;
    QTest::newRow("locked") << 55 << "轮钟" << "该技师被锁定,不能上钟!";
    QTest::newRow("stopped") << 66 << "轮钟" << "该技师不处于空闲状态,不能上钟!";
    QTest::newRow("circled") << 77 << "留牌" << "该技师不处于空闲状态,不能上钟!";
    QTest::newRow("kept plate") << 99 << "轮钟" << "该技师不处于空闲状态,不能上钟!";
    // An idle plate is refused for a kept plate dispatch, since 留牌 needs a reservation.
    QTest::newRow("idle kept") << 0 << "留牌" << "该技师处于轮钟状态,不能留牌上钟!";
    QTest::newRow("idle in turn") << 0 << "轮钟" << "";
    QTest::newRow("idle requested") << 0 << "点钟" << "";
    QTest::newRow("idle out of turn") << 0 << "跳牌" << "";
    QTest::newRow("idle called") << 0 << "Call钟" << "";
    QTest::newRow("reserved in turn") << 4 << "轮钟" << reserved;
    QTest::newRow("reserved called") << 4 << "Call钟" << reserved;
    // A plate reserved with status 4 may only be dispatched as a kept plate; in turn or called it
    // is refused.
    QTest::newRow("reserved kept") << 4 << "留牌" << "";
    // A plate with status 118 is the opposite case: only a called dispatch takes it, kept or
    // requested are refused.
    QTest::newRow("call reserved kept") << 118 << "留牌" << reserved;
    QTest::newRow("call reserved requested") << 118 << "点钟" << reserved;
    QTest::newRow("call reserved called") << 118 << "Call钟" << "";
}

void TestTechnicianChoice::statusChecks()
{
    QFETCH(int, status);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    ChoiceDesk d;
    const orders::OrderLine line = d.footLine();
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(line, false);
    // The plate changes after the list was read (another workstation): the
    // check takes the state it has now.
    d.setStatus(d.sample.footQueue, QStringLiteral("102"), status,
                status == 4 ? QStringLiteral("场内倒牌") : QStringLiteral("空闲"));
    c.setShiftKind(kind);
    // accept checks the plate as it is in the database at this moment, not the state read when the
    // list was opened.
    const bool ok = c.accept(QStringLiteral("102"));
    if (message.isEmpty()) {
        QVERIFY(ok);
        QCOMPARE(c.choiceResult(), QStringLiteral("y"));
        QCOMPARE(c.line().WaiterCode, QStringLiteral("102"));
        QCOMPARE(c.line().NowShift, kind);
        QVERIFY(d.ws.prompter.shown.isEmpty());
        // On success the plate takes the status that belongs to the chosen kind, as given by
        // ShiftKind::statusOf.
        QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("102")), ShiftKind::statusOf(kind));
    } else {
        QVERIFY(!ok);
        QVERIFY(c.choiceResult().isEmpty());
        // A refusal is shown as an information prompt titled 提示; the line gets no technician and
        // the plate keeps its status.
        QCOMPARE(d.ws.prompter.last(), message);
        QCOMPARE(d.ws.prompter.shown.last().icon, Prompter::Icon::Information);
        QCOMPARE(d.ws.prompter.shown.last().title, QStringLiteral("提示"));
        QCOMPARE(c.line().WaiterCode, QString());
        QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("102")), status);
    }
}

void TestTechnicianChoice::firstDispatch()
{
    ChoiceDesk d;
    // The slip after a change of technician is switched on, to show that a first dispatch still
    // prints none.
    d.setLocal(QStringLiteral("isPrtCGDAfterChangeWaiter"), QStringLiteral("y"));
    const orders::OrderLine line = d.footLine();
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(line, false);
    // An empty code means the selected row; after open that is the head of the queue.
    QVERIFY2(c.accept(QString()), qPrintable(d.ws.prompter.last())); // the selected row: the head of the queue
    const orders::OrderLine l = posted(d, c);
    QCOMPARE(l.WaiterCode, QStringLiteral("101"));
    QCOMPARE(l.WaiterName, QStringLiteral("李娜"));
    QCOMPARE(l.NowShift, QStringLiteral("轮钟"));
    QCOMPARE(l.WaiterGroupID, d.sample.footQueue);
    QCOMPARE(l.AdminCode, QStringLiteral("002"));
    QCOMPARE(l.AdminName, QStringLiteral("收银员"));
    // The pay is the item's 轮钟 percentage, 20 yuan.
    QCOMPARE(l.WaiterPayMoney, Money::fromYuan(20)); // the item's Percentage for 轮钟
    QCOMPARE(l.WaiterPzTime, QStringLiteral("10:00"));
    // With automatic shift times the service starts at the clock's 10:00 and ends an hour later at
    // 11:00.
    QCOMPARE(l.SvrStartTime, QStringLiteral("10:00"));
    QCOMPARE(l.SvrEndTime, QStringLiteral("11:00"));
    QCOMPARE(l.WaiterQiZhongFlag, QStringLiteral("y"));
    // The three flags are joined into one string; 'nnn' means none of them is set on a live
    // dispatch.
    QCOMPARE(l.isZFPrint + l.isZFAudio + l.isZFInform, QStringLiteral("nnn"));
    // The plate serves; no log, no rebound, no slip, no reason asked.
    const WaiterPlate p = *readPlate(d.db(), d.sample.footQueue, QStringLiteral("101"));
    QCOMPARE(p.SvrStatus, WaiterSvrStatus::ServingInTurn);
    QCOMPARE(p.SvrTime, QStringLiteral("10:00-11:00"));
    QCOMPARE(p.SvrHandID, QStringLiteral("A01"));
    QCOMPARE(p.Memo, QStringLiteral("足疗"));
    QCOMPARE(d.count(QStringLiteral("SN_ChangeWaiterLog")), 0);
    QVERIFY(d.host.asked.isEmpty());
    QVERIFY(d.host.slips.isEmpty());
}

void TestTechnicianChoice::changeOfTechnician()
{
    ChoiceDesk d;
    d.setLocal(QStringLiteral("isPrtCGDAfterChangeWaiter"), QStringLiteral("y"));
    // With isAutoWriteShiftTime off the first dispatch writes 00:00 as its start time instead of
    // the clock.
    d.setRules({{QStringLiteral("isAutoWriteShiftTime"), QStringLiteral("n")}});
    TechnicianChoice first(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    first.open(d.footLine(), false);
    QVERIFY(first.accept(QStringLiteral("101")));
    const orders::OrderLine dispatched = posted(d, first);
    QCOMPARE(dispatched.SvrStartTime, QStringLiteral("00:00"));
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), WaiterSvrStatus::ServingInTurn);

    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 12)));
    // The reason the host returns when the change asks for one; it ends up in the change log.
    d.host.reason = QStringLiteral("手法不合适");
    TechnicianChoice change(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    change.open(dispatched, false);
    // The change is made under another kind, so the log records both the old and the new shift.
    change.setShiftKind(ShiftKind::TiaoPai);
    QVERIFY(change.accept(QStringLiteral("102")));
    const orders::OrderLine l = posted(d, change);
    QCOMPARE(l.WaiterCode, QStringLiteral("102"));
    QCOMPARE(l.NowShift, QStringLiteral("跳牌"));
    // isChangeWaiterTime is off: the times stay.
    QCOMPARE(l.WaiterPzTime, QStringLiteral("10:00"));

    // The replaced technician is back idle (rebound), the new one serves.
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), WaiterSvrStatus::Idle);
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("102")), WaiterSvrStatus::ServingInTurn);

    const auto log = d.db().row(QStringLiteral("SELECT * FROM SN_ChangeWaiterLog"));
    QVERIFY(log);
    const auto v = [&](const char *c) { return log->value(QLatin1String(c)).toString(); };
    // The log row copies the line's own details: its order number, item, place and card, besides
    // both technicians.
    QCOMPARE(v("KTSN"), QStringLiteral("KP2403050001"));
    QCOMPARE(v("OldShift"), QStringLiteral("轮钟"));
    QCOMPARE(v("NowShift"), QStringLiteral("跳牌"));
    QCOMPARE(v("WaiterCode"), QStringLiteral("101"));
    QCOMPARE(v("WaiterName"), QStringLiteral("李娜"));
    QCOMPARE(v("NowWaiterCode"), QStringLiteral("102"));
    QCOMPARE(v("NowWaiterName"), QStringLiteral("王芳"));
    QCOMPARE(v("AdminCode"), QStringLiteral("002"));
    QCOMPARE(v("ItemID"), d.sample.footItem);
    QCOMPARE(v("ItemName"), QStringLiteral("足疗"));
    QCOMPARE(v("CreateDate"), QStringLiteral("2024-03-05"));
    // StartTime is the start of the replaced service (00:00), ChangeTime the clock at the change
    // (10:12).
    QCOMPARE(v("StartTime"), QStringLiteral("00:00"));
    QCOMPARE(v("ChangeTime"), QStringLiteral("10:12"));
    QCOMPARE(v("HandBrandName"), QStringLiteral("A01床"));
    QCOMPARE(v("DishCardSn"), QStringLiteral("H08"));
    QCOMPARE(v("ReasonStr"), QStringLiteral("手法不合适"));
    QCOMPARE(v("Operator"), QStringLiteral("收银员"));
    QCOMPARE(v("ChangeOperator"), QStringLiteral("收银员"));
    // The host was asked once, with the default reason as its suggestion.
    QCOMPARE(d.host.asked, QStringList{QStringLiteral("客人要求换技师")});
    // This computer asks for the slip, so one is printed, for the new technician 102.
    QCOMPARE(d.host.slips, QStringList{QStringLiteral("102")});

    // With isChangeWaiterTime the change sets the times anew.
    d.setRules({{QStringLiteral("isChangeWaiterTime"), QStringLiteral("y")},
                {QStringLiteral("isAutoWriteShiftTime"), QStringLiteral("y")}});
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    TechnicianChoice again(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    again.open(l, false);
    QVERIFY(again.accept(QStringLiteral("103")));
    // With both rules on, the times start again from the clock: 10:30 plus the hour gives 11:30.
    QCOMPARE(again.line().SvrStartTime, QStringLiteral("10:30"));
    QCOMPARE(again.line().SvrEndTime, QStringLiteral("11:30"));
    // The second change adds a second log row.
    QCOMPARE(d.count(QStringLiteral("SN_ChangeWaiterLog")), 2);
}

void TestTechnicianChoice::cancelledReasonGivesDefault()
{
    ChoiceDesk d;
    TechnicianChoice first(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    first.open(d.footLine(), false);
    QVERIFY(first.accept(QStringLiteral("101")));
    const orders::OrderLine dispatched = posted(d, first);
    TechnicianChoice change(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    change.open(dispatched, false);
    // No reason was set on the host, so the default text is written to the log.
    QVERIFY(change.accept(QStringLiteral("102")));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT ReasonStr FROM SN_ChangeWaiterLog")).toString(),
             QStringLiteral("客人要求换技师"));
    // No slip unless this computer asks for it.
    QVERIFY(d.host.slips.isEmpty());
}

void TestTechnicianChoice::sameTechnicianRefused()
{
    ChoiceDesk d;
    TechnicianChoice first(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    first.open(d.footLine(), false);
    QVERIFY(first.accept(QStringLiteral("101")));
    const orders::OrderLine dispatched = posted(d, first);
    // He is idle again (another workstation freed him) and is typed again.
    d.setStatus(d.sample.footQueue, QStringLiteral("101"), 0);
    TechnicianChoice change(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    change.open(dispatched, false);
    QVERIFY(!change.accept(QStringLiteral("101")));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("换技师操作不能选原来的技师!"));
    // The refused change leaves the line as it was: the same technician and the same start time,
    // no log row, no result.
    QCOMPARE(change.line().WaiterCode, QStringLiteral("101"));
    QCOMPARE(change.line().SvrStartTime, dispatched.SvrStartTime);
    QCOMPARE(d.count(QStringLiteral("SN_ChangeWaiterLog")), 0);
    QVERIFY(change.choiceResult().isEmpty());
}

void TestTechnicianChoice::typedNumberOnlyInCurrentQueue()
{
    ChoiceDesk d;
    orders::OrderLine line = d.footLine();
    line.WaiterGroupID = d.sample.bodyQueue;
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(line, false);
    // 104 stands in the foot queue, not in the body queue the line points at, so typing him is
    // refused.
    QVERIFY(!c.accept(QStringLiteral("104")));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("该技师未在当前队列中,请重输!"));
    c.chooseQueue(d.sample.footQueue);
    // Spaces around a typed code are trimmed; the line's queue becomes the queue he was found in.
    QVERIFY(c.accept(QStringLiteral(" 104 ")));
    QCOMPARE(c.line().WaiterGroupID, d.sample.footQueue);

    // Letters match without regard to case.
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET WaiterCode = 'A7' WHERE WaiterCode = '105'"));
    TechnicianChoice second(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    second.open(d.footLine(), false);
    QVERIFY(second.accept(QStringLiteral("a7")));
    // The line stores the code as the roster spells it, not as it was typed.
    QCOMPARE(second.line().WaiterCode, QStringLiteral("A7"));
}

void TestTechnicianChoice::emptyListAndNoSelection()
{
    ChoiceDesk d;
    // Every plate is set to status 66, stopped, so no candidate is listed.
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 66"));
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(d.footLine(), false);
    QVERIFY(c.candidates().isEmpty());
    // With nothing listed and nothing typed there is no selected row.
    QVERIFY(!c.accept(QString()));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请选择一个技师!"));
    // 101 stands in the queue, stopped: that is what he is told.
    QVERIFY(!c.accept(QStringLiteral("101")));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("该技师不处于空闲状态,不能上钟!"));
}

// A technician typed who stands in the queue but cannot take the service
// is told why, by his plate's state; one who is not in it hears so.
void TestTechnicianChoice::typedBusyTechnicianHearsWhy_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("serving") << 1 << "101" << "该技师正在给客人服务,不能上钟!";
    QTest::newRow("requested") << 3 << "101" << "该技师正在给客人服务,不能上钟!";
    QTest::newRow("busy") << 88 << "101" << "该技师正在给客人服务,不能上钟!";
    QTest::newRow("on leave") << 2 << "101" << "该技师已请/休假,不能上钟!";
    QTest::newRow("locked") << 55 << "101" << "该技师被锁定,不能上钟!";
    QTest::newRow("kept plate") << 99 << "101" << "该技师不处于空闲状态,不能上钟!";
    QTest::newRow("not in the queue") << 1 << "999" << "该技师未在当前队列中,请重输!";
}

void TestTechnicianChoice::typedBusyTechnicianHearsWhy()
{
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, message);
    ChoiceDesk d;
    // Unlike the status test, the plate is changed before the list is read, so 101 is not among
    // the candidates and must be typed.
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ? WHERE WaiterCode = '101'"), {status});
    orders::OrderLine line = d.footLine();
    line.WaiterGroupID = d.sample.footQueue;
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(line, false);
    QVERIFY(!c.accept(code));
    QCOMPARE(d.ws.prompter.last(), message);
    // Every refusal leaves the line without a technician.
    QVERIFY(c.line().WaiterCode.isEmpty());
}

void TestTechnicianChoice::supervisorNeeded()
{
    ChoiceDesk d;
    // With isShangZhongAudit on, requested, out of turn and called dispatches need a supervisor.
    d.setRules({{QStringLiteral("isShangZhongAudit"), QStringLiteral("y")}});
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(d.footLine(), false);
    for (const QString &kind : {ShiftKind::DianZhong, ShiftKind::TiaoPai, ShiftKind::CallZhong}) {
        c.setShiftKind(kind);
        QVERIFY(!c.accept(QStringLiteral("102")));
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("点钟/跳牌/Call钟上钟需要审核!"));
    }
    // The refused attempts left 102's plate idle.
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("102")), 0);
    // 轮钟 needs nobody.
    c.setShiftKind(ShiftKind::DianZhong);
    // Setting a supervisor lets the requested dispatch through, and the line records the
    // supervisor instead of the cashier.
    c.setSupervisor(QStringLiteral("001"), QStringLiteral("管理员"));
    QVERIFY(c.accept(QStringLiteral("102")));
    QCOMPARE(c.line().AdminCode, QStringLiteral("001"));
    QCOMPARE(c.line().AdminName, QStringLiteral("管理员"));
    // A requested dispatch is paid by the item's DzPercentage, 25 yuan.
    QCOMPARE(c.line().WaiterPayMoney, Money::fromYuan(25)); // DzPercentage
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("102")), WaiterSvrStatus::Requested);
}

void TestTechnicianChoice::acrossMidnight()
{
    ChoiceDesk d;
    // The dispatch starts at 23:40, so the end time runs past midnight.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(23, 40)));
    orders::OrderLine line = d.footLine();
    line.TimeMuch = 45;
    // The service lasts TimeMuch times Number: 45 x 2 = 90 minutes, so 23:40 ends at 01:10.
    line.Number = 2;
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(line, false);
    QVERIFY(c.accept(QStringLiteral("103")));
    QCOMPARE(c.line().SvrStartTime, QStringLiteral("23:40"));
    QCOMPARE(c.line().SvrEndTime, QStringLiteral("01:10"));
    QCOMPARE(c.line().WaiterQiZhongFlag, QStringLiteral("y"));
    // The plate's time range carries the same start and end, across midnight.
    QCOMPARE(readPlate(d.db(), d.sample.footQueue, QStringLiteral("103"))->SvrTime, QStringLiteral("23:40-01:10"));

    // (By 23:40 the day's bookings reserve 104 and 105.)
    // Minutes x quantity with a fraction round to the minute, a half to the even one.
    orders::OrderLine half = d.footLine();
    half.TimeMuch = 45;
    half.Number = 1.5; // 67.5 minutes
    TechnicianChoice h(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    h.open(half, false);
    // 103 is now serving, so 102 is taken; 45 x 1.5 = 67.5 minutes rounds to the even 68, and
    // 23:40 plus 68 minutes gives 00:48.
    QVERIFY(h.accept(QStringLiteral("102")));
    QCOMPARE(h.line().SvrEndTime, QStringLiteral("00:48"));

    // An untimed line counts as started; its times are not touched.
    orders::OrderLine untimed = d.footLine();
    // An untimed line still counts as started, but only the dispatch time is written; the service
    // start stays empty.
    untimed.isTime = QStringLiteral("n");
    TechnicianChoice u(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    u.open(untimed, false);
    QVERIFY(u.accept(QStringLiteral("101")));
    QCOMPARE(u.line().WaiterQiZhongFlag, QStringLiteral("y"));
    QCOMPARE(u.line().SvrStartTime, QString());
    QCOMPARE(u.line().WaiterPzTime, QStringLiteral("23:40"));
}

void TestTechnicianChoice::pastEntry()
{
    ChoiceDesk d;
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    orders::OrderLine line = d.footLine();
    // The second argument is true: a past entry that lists the whole roster and skips every queue
    // routine.
    c.open(line, true);
    // The roster, whatever the state: 106 is on leave and listed.
    QStringList codes;
    for (const TechnicianCandidate &t : c.candidates())
        codes << t.WaiterCode;
    QCOMPARE(codes.join(QLatin1Char(' ')), QStringLiteral("101 102 103 104 105 106"));
    c.setShiftKind(ShiftKind::DianZhong);
    QVERIFY(c.accept(QStringLiteral("106")));
    const orders::OrderLine l = posted(d, c);
    QCOMPARE(l.WaiterCode, QStringLiteral("106"));
    // A past entry is stored with status '2', outside the rotation, with 00:00 times and all three
    // flags set to 'y'.
    QCOMPARE(l.Status, QStringLiteral("2"));
    QCOMPARE(l.isShiftRule, QStringLiteral("n"));
    QCOMPARE(l.SvrStartTime, QStringLiteral("00:00"));
    QCOMPARE(l.SvrEndTime, QStringLiteral("00:00"));
    QCOMPARE(l.NowShift, QStringLiteral("点钟"));
    QCOMPARE(l.isZFPrint + l.isZFAudio + l.isZFInform, QStringLiteral("yyy"));
    // The requested kind is paid 25 yuan, as in a live requested dispatch.
    QCOMPARE(l.WaiterPayMoney, Money::fromYuan(25));
    QCOMPARE(l.AdminName, QStringLiteral("收银员"));
    // No queue routine ran.
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), 0);
    // 106 got no plate in the queue, and 101's plate was untouched.
    QVERIFY(!readPlate(d.db(), d.sample.footQueue, QStringLiteral("106")));
    QCOMPARE(d.count(QStringLiteral("SN_ChangeWaiterLog")), 0);
}

void TestTechnicianChoice::addClockLineRebound()
{
    ChoiceDesk d;
    // An add-clock line served by 101; his plate shows it.
    orders::OrderLine line = d.footLine();
    // An add-clock line in turn, already served by 101, whose plate shows the add-clock kind.
    line.NowShift = ShiftKind::LunZhongJz;
    line.OldShift = ShiftKind::LunZhong;
    line.WaiterCode = QStringLiteral("101");
    line.WaiterName = QStringLiteral("李娜");
    line.WaiterQiZhongFlag = QStringLiteral("y");
    orders::updateOrderLine(d.db(), line);
    d.setStatus(d.sample.footQueue, QStringLiteral("101"), 1, ShiftKind::LunZhongJz);

    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(line, false);
    // On an add-clock line the kind cannot be changed: the choice keeps the line's own kind.
    QVERIFY(!c.kindsOffered());
    QCOMPARE(c.shiftKind(), ShiftKind::LunZhongJz);
    QVERIFY(c.accept(QStringLiteral("102")));
    orders::OrderLine l = posted(d, c);
    QCOMPARE(l.NowShift, ShiftKind::LunZhongJz);
    // isTeaItem holds the code of the technician who was replaced.
    QCOMPARE(l.isTeaItem, QStringLiteral("101"));
    // The first change rebounds nobody.
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), 1);
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("102")), 1);

    TechnicianChoice again(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    again.open(l, false);
    QVERIFY(again.accept(QStringLiteral("103")));
    l = posted(d, again);
    // The second change records 102 as replaced and sets his plate back to idle.
    QCOMPARE(l.isTeaItem, QStringLiteral("102"));
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("102")), 0);
    // Each change writes its own log row.
    QCOMPARE(d.count(QStringLiteral("SN_ChangeWaiterLog")), 2);
}

void TestTechnicianChoice::outsideRotationChange_data()
{
    QTest::addColumn<QString>("changeTime");
    QTest::addColumn<int>("logRows");
    QTest::addColumn<QString>("start");
    // With isChangeWaiterTime on, the change restarts the times from the clock (10:20) and writes
    // no log; with it off the times stay at 10:00 and a log row is written.
    QTest::newRow("new times, no log") << "y" << 0 << "10:20";
    QTest::newRow("times stay, log") << "n" << 1 << "10:00";
}

void TestTechnicianChoice::outsideRotationChange()
{
    QFETCH(QString, changeTime);
    QFETCH(int, logRows);
    QFETCH(QString, start);
    ChoiceDesk d;
    d.setRules({{QStringLiteral("isChangeWaiterTime"), changeTime}});
    orders::OrderLine line = d.footLine();
    // isShiftRule 'n' puts the line outside the rotation.
    line.isShiftRule = QStringLiteral("n");
    TechnicianChoice first(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    first.open(line, false);
    // Outside the rotation the roster is listed; leave does not stop it.
    QCOMPARE(first.candidates().size(), 6);
    QVERIFY(first.accept(QStringLiteral("106")));
    const orders::OrderLine dispatched = posted(d, first);
    QCOMPARE(dispatched.SvrStartTime, QStringLiteral("10:00"));
    // The dispatch outside the rotation left the queue alone: 101 is still idle.
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), 0);

    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 20)));
    TechnicianChoice change(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    change.open(dispatched, false);
    QVERIFY(change.accept(QStringLiteral("101")));
    QCOMPARE(change.line().SvrStartTime, start);
    QCOMPARE(d.count(QStringLiteral("SN_ChangeWaiterLog")), logRows);
    // No queue moves outside the rotation.
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), 0);
}

void TestTechnicianChoice::reservedRowsSetTheirKind()
{
    ChoiceDesk d;
    // 103 is reserved outside the room, 104 holds a called booking with status 118; in list order
    // they are rows 2 and 3.
    d.setStatus(d.sample.footQueue, QStringLiteral("103"), 4, QStringLiteral("场外倒牌"));
    d.setStatus(d.sample.footQueue, QStringLiteral("104"), 118, QStringLiteral("Call钟预约"));
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(d.footLine(), false);
    // Clicking a reserved row sets the kind that row allows: a kept plate for status 4, a called
    // dispatch for 118.
    QVERIFY(c.rowClicked(2));
    QCOMPARE(c.shiftKind(), ShiftKind::LiuPai);
    QVERIFY(c.rowClicked(3));
    QCOMPARE(c.shiftKind(), ShiftKind::CallZhong);
    // Row 0 is idle and fixes no kind: the click returns false and the kind stays as it was.
    QVERIFY(!c.rowClicked(0));
    QCOMPARE(c.shiftKind(), ShiftKind::CallZhong);
    c.rowClicked(2);
    // Clicking row 2 again selects 103, and the empty code takes the selected row.
    QVERIFY(c.accept(QString()));
    // An outside reservation makes an outside kept plate.
    QCOMPARE(c.line().NowShift, ShiftKind::LiuPai);
    // The outside memo of the reservation makes the old shift an outside kept plate.
    QCOMPARE(c.line().OldShift, ShiftKind::OutsideLiuPai);
    // An outside kept plate is paid by CwLpPercentage, 22 yuan.
    QCOMPARE(c.line().WaiterPayMoney, Money::fromYuan(22)); // CwLpPercentage
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("103")), WaiterSvrStatus::KeptPlate);
}

void TestTechnicianChoice::itemBinding()
{
    ChoiceDesk d;
    // With isChoiceWaiterRule 'XM' only technicians bound to the line's item are listed.
    d.setRules({{QStringLiteral("isChoiceWaiterRule"), QStringLiteral("XM")}});
    d.db().exec(QStringLiteral("INSERT INTO SN_WaiterItem (WaiterCode, ItemID, ItemName) VALUES ('104', ?, '足疗')"),
                {d.sample.footItem});
    // 102 is bound to the body item only, so he does not appear for the foot item.
    d.db().exec(QStringLiteral("INSERT INTO SN_WaiterItem (WaiterCode, ItemID, ItemName) VALUES ('102', ?, '全身按摩')"),
                {d.sample.bodyItem});
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(d.footLine(), false);
    QCOMPARE(c.candidates().size(), 1);
    QCOMPARE(c.candidates().first().WaiterCode, QStringLiteral("104"));
    // 101 has no binding and is refused with the same message as a technician outside the queue.
    QVERIFY(!c.accept(QStringLiteral("101")));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("该技师未在当前队列中,请重输!"));
    // Without an item nobody is bound.
    orders::OrderLine noItem = d.footLine();
    // With the item cleared no binding can match, so the list is empty.
    noItem.DishSN.clear();
    c.open(noItem, false);
    QVERIFY(c.candidates().isEmpty());
}

void TestTechnicianChoice::blankBoard()
{
    ChoiceDesk d;
    // 101 and 103 are dated on the business day, 102 on the day before and 105 with no date, while
    // 104 keeps the fixture's value.
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = '2024-03-05' WHERE WaiterCode IN ('101', '103')"));
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = '2024-03-04' WHERE WaiterCode = '102'"));
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = NULL WHERE WaiterCode = '105'"));
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(d.footLine(), false);
    QVERIFY(c.showBlankBoard());
    QStringList codes;
    for (const TechnicianCandidate &t : c.candidates())
        codes << t.WaiterCode;
    // With the blank board shown only 102 and 104 are listed: the plates dated on the business day
    // and the one without a date are left out.
    QCOMPARE(codes.join(QLatin1Char(' ')), QStringLiteral("102 104"));
    // Choosing the queue again reads its five plates without the blank board filter.
    c.chooseQueue(d.sample.footQueue);
    QCOMPARE(c.candidates().size(), 5);
}

void TestTechnicianChoice::lineCommissionOfSetPart()
{
    ChoiceDesk d;
    orders::OrderLine line = d.footLine();
    // A line that is part of a set has the item kind TC.
    line.isItemOfSet = QStringLiteral("y");
    TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(line, false);
    QCOMPARE(c.itemKind(), QStringLiteral("TC"));
    QVERIFY(c.accept(QStringLiteral("101")));
    // No set holds the item: a part that is not found earns nothing.
    QCOMPARE(c.line().WaiterPayMoney, Money());
}

QTEST_GUILESS_MAIN(TestTechnicianChoice)
#include "tst_technicianchoice.moc"
