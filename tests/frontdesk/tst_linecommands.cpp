// Giving a line, the quantity rule, cancelling a hand or the whole bill
// with their authorisations, and the tip, salesman and commission
// employee of a line.
#include "dispatch/TechnicianChoice.h"
#include "frontdesk/LineCommands.h"
#include "tests/frontdesk/LineFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Qt Test runs each private slot as a test function, calling init before and cleanup after each
// one, so every test starts from a newly built LineDesk whose fixture hands are handB1 (bill KB1,
// hand YB1, place B01) and handB2 (hand YB2, place B02).
class TestLineCommands : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        // Built after LUMBA_REQUIRE_DB so the desk is only constructed once that check has passed;
        // the tests below read it through m_desk.
        m_desk = std::make_unique<LineDesk>();
    }
    void cleanup() { m_desk.reset(); }

    void cancelAuthorisation_data();
    void cancelAuthorisation();
    void giveAuthorisation_data();
    void giveAuthorisation();
    void givingKeepsTheStatus();
    void givingRefusals_data();
    void givingRefusals();
    void quantityRule_data();
    void quantityRule();
    void billCancelRefused_data();
    void billCancelRefused();
    void billCancel();
    void handCancel();
    void handCancelOfTheLastHand();
    void handCancelOfALeftHand();
    void handCancelTellsProduction();
    void tip();
    void settledLinesRefuseChanges();
    void salesmanAndCommissionEmployee();

private:
    // Owned by the test object; cleanup resets it so no desk outlives a single test function.
    std::unique_ptr<LineDesk> m_desk;
};

// Each row sets the two cancel settings and the operator's flag, scripts the supervisor and reason
// dialogs, and states which prompts must be asked and what comes back. Across the rows,
// isAllCancelAudit 'y' asks for a reason, isAllCancel 'y' sends the request to a supervisor unless
// the operator's isNorAudit is 'y', and a dialog answer of "n" refuses.
void TestLineCommands::cancelAuthorisation_data()
{
    QTest::addColumn<QString>("audit");      // isAllCancelAudit
    QTest::addColumn<QString>("allCancel");  // isAllCancel
    QTest::addColumn<QString>("norAudit");   // the operator's isNorAudit
    QTest::addColumn<QString>("supervisor"); // the supervisor's name; empty: abandoned
    QTest::addColumn<QString>("reason");     // the cancel reason dialog's answer
    // The prompts the scripted authorisation recorded, joined by commas in the order they were
    // asked; empty means no prompt was shown at all.
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("authoriser"); // expected; empty: not granted
    QTest::addColumn<QString>("stored");     // expected reason

    // Reason asked, no supervisor needed: the operator becomes the authoriser and the typed reason
    // is stored.
    QTest::newRow("reason asked of the operator") << "y" << "n" << "n" << "" << "走错房" << "cancel reason" << "op" << "走错房";
    // The reason dialog answers "n", so nothing is granted; the stored column is not checked for
    // refused rows.
    QTest::newRow("reason abandoned") << "y" << "n" << "n" << "" << "n" << "cancel reason" << "" << "n";
    QTest::newRow("audited operator gives the reason") << "y" << "y" << "y" << "" << "走错房" << "cancel reason" << "op" << "走错房";
    // When a supervisor authorises, the cancel reason dialog is not shown: the reason stored is
    // the one that came with the supervisor's answer.
    QTest::newRow("supervisor gives the reason") << "y" << "y" << "n" << "经理" << "" << "supervisor BillCancel" << "经理" << "客人要求";
    QTest::newRow("supervisor abandons") << "y" << "y" << "n" << "" << "" << "supervisor BillCancel" << "" << "n";
    // With no reason asked, a fixed default reason is stored whoever authorises.
    QTest::newRow("no reason, the operator") << "n" << "n" << "n" << "" << "" << "" << "op" << "没说明原因";
    QTest::newRow("no reason, audited operator") << "n" << "y" << "y" << "" << "" << "" << "op" << "没说明原因";
    QTest::newRow("no reason, supervisor") << "n" << "y" << "n" << "经理" << "" << "supervisor BillCancel" << "经理" << "没说明原因";
    // Even without a reason prompt, a supervisor who abandons leaves the request refused.
    QTest::newRow("no reason, supervisor abandons") << "n" << "y" << "n" << "" << "" << "supervisor BillCancel" << "" << "没说明原因";
}

void TestLineCommands::cancelAuthorisation()
{
    QFETCH(QString, audit);
    QFETCH(QString, allCancel);
    QFETCH(QString, norAudit);
    QFETCH(QString, supervisor);
    QFETCH(QString, reason);
    QFETCH(QString, asked);
    QFETCH(QString, authoriser);
    QFETCH(QString, stored);
    LineCommandSettings s;
    s.isAllCancelAudit = audit;
    s.isAllCancel = allCancel;
    OperatorFlags op;
    op.EmployeName = QStringLiteral("op");
    op.isNorAudit = norAudit;
    ScriptedAuthorisation q;
    // An empty supervisor column scripts an abandoned answer, empty authoriser and reason "n";
    // otherwise the supervisor answers with a name and a reason.
    q.supervisorAnswer = supervisor.isEmpty() ? Authorisation{QString(), QStringLiteral("n")}
                                              : Authorisation{supervisor, QStringLiteral("客人要求")};
    q.cancelAnswer = reason;
    // The scripted object records into q.asked every prompt the function shows, which is what the
    // next check reads.
    const Authorisation a = frontdesk::cancelAuthorisation(s, op, q);
    QCOMPARE(q.asked.join(QLatin1Char(',')), asked);
    QCOMPARE(a.granted(), !authoriser.isEmpty());
    // Authoriser and reason are compared only when granted, so a refused row's stored column plays
    // no part.
    if (a.granted()) {
        QCOMPARE(a.authoriser, authoriser);
        QCOMPARE(a.reason, stored);
    }
}

// Same scheme for giving: isGiveAudit 'y' needs a supervisor unless the operator's isGiveItemAudit
// is 'y', and isGiveReason 'y' asks the give reason dialog when no supervisor is involved.
void TestLineCommands::giveAuthorisation_data()
{
    QTest::addColumn<QString>("audit");      // isGiveAudit
    QTest::addColumn<QString>("askReason");  // isGiveReason
    QTest::addColumn<QString>("giveAudit");  // the operator's isGiveItemAudit
    QTest::addColumn<QString>("supervisor"); // empty: abandoned
    QTest::addColumn<QString>("reason");     // the give reason dialog's answer
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("authoriser");
    QTest::addColumn<QString>("stored");

    // Nothing asked at all: the operator authorises and the default reason is stored.
    QTest::newRow("operator, no reason") << "n" << "n" << "n" << "" << "" << "" << "op" << "没说明原因";
    QTest::newRow("operator with a reason") << "n" << "y" << "n" << "" << "老客户" << "give reason" << "op" << "老客户";
    // An "n" answer to the give reason dialog refuses and leaves the authoriser empty.
    QTest::newRow("reason abandoned") << "n" << "y" << "n" << "" << "n" << "give reason" << "" << "";
    QTest::newRow("audited, operator may give") << "y" << "n" << "y" << "" << "" << "" << "op" << "没说明原因";
    // Here isGiveReason is 'y' but only the supervisor prompt is recorded: the supervisor's own
    // reason replaces the give reason dialog.
    QTest::newRow("audited: supervisor") << "y" << "y" << "n" << "经理" << "" << "supervisor GiveItem" << "经理" << "客人要求";
    // A supervisor who abandons refuses; the reason dialog is not reached.
    QTest::newRow("audited: supervisor abandons") << "y" << "n" << "n" << "" << "" << "supervisor GiveItem" << "" << "";
}

void TestLineCommands::giveAuthorisation()
{
    QFETCH(QString, audit);
    QFETCH(QString, askReason);
    QFETCH(QString, giveAudit);
    QFETCH(QString, supervisor);
    QFETCH(QString, reason);
    QFETCH(QString, asked);
    QFETCH(QString, authoriser);
    QFETCH(QString, stored);
    LineCommandSettings s;
    s.isGiveAudit = audit;
    s.isGiveReason = askReason;
    OperatorFlags op;
    op.EmployeName = QStringLiteral("op");
    op.isGiveItemAudit = giveAudit;
    ScriptedAuthorisation q;
    q.supervisorAnswer = supervisor.isEmpty() ? Authorisation{QString(), QStringLiteral("n")}
                                              : Authorisation{supervisor, QStringLiteral("客人要求")};
    q.giveAnswer = reason;
    const Authorisation a = frontdesk::giveAuthorisation(s, op, q);
    QCOMPARE(q.asked.join(QLatin1Char(',')), asked);
    QCOMPARE(a.granted(), !authoriser.isEmpty());
    // Unlike the cancel test, the authoriser is compared even on refusal, so a refused give
    // authorisation must carry an empty authoriser.
    QCOMPARE(a.authoriser, authoriser);
    if (a.granted())
        QCOMPARE(a.reason, stored);
}

// Giving a whole line: traced with a service line forced to status '2', quantity 2 and rate 0.8,
// giving keeps status '2', sets GiveNumber to the full 2, resets AgioRate to 1.0 and writes the
// manager's name and reason into the audit columns.
void TestLineCommands::givingKeepsTheStatus()
{
    LineDesk &d = *m_desk;
    // An ended service of 2 is given: it stays ended, all of it is given.
    orders::OrderLine l = d.addService(d.handB1, QStringLiteral("101"));
    // Written straight to the table so the line's state does not depend on any command under test.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '2', Number = 2, AgioRate = 0.8 WHERE BuyItemLsh = ?"),
                {l.BuyItemLsh});
    // d.manager is the fixture's authorisation; its authoriser and reason are what the audit
    // columns receive below.
    QCOMPARE(giveLine(d.db(), l.BuyItemLsh, d.manager), GiveCheck::Ok);
    l = d.line(l.BuyItemLsh);
    QCOMPARE(l.Status, QStringLiteral("2"));
    QCOMPARE(l.isGive, QStringLiteral("y"));
    QCOMPARE(l.GiveNumber, 2.0);
    QCOMPARE(l.AgioRate, 1.0);
    QCOMPARE(l.Memo, QStringLiteral("赠送"));
    QCOMPARE(l.KeyAuditOperator, QStringLiteral("经理"));
    QCOMPARE(l.KeyAuditMemo, QStringLiteral("客人要求"));
    // A given line cannot be given again.
    QCOMPARE(giveLine(d.db(), l.BuyItemLsh, d.manager), GiveCheck::AlreadyGiven);
    // giveMessage maps each refusal code to the text shown to the operator.
    QCOMPARE(giveMessage(GiveCheck::AlreadyGiven), QStringLiteral("所选项目已赠送!"));
}

// Each row sets one column of a plain line to the value that forbids giving, with the message that
// refusal must produce.
void TestLineCommands::givingRefusals_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("settled") << "isCheckOut" << "y" << "所选项目已结帐,不能赠送!";
    QTest::newRow("not to be given") << "isCanGive" << "n" << "所选项目不能赠送!";
    QTest::newRow("given") << "isGive" << "y" << "所选项目已赠送!";
}

void TestLineCommands::givingRefusals()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, message);
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addLine(d.handB1);
    // The column name is pasted into the statement from the data row; only the three names listed
    // in the data are ever used.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET %1 = ? WHERE BuyItemLsh = ?").arg(column), {value, l.BuyItemLsh});
    // The refusal is checked twice: once through giveLine against the database and once through
    // checkGive on the line as read back, and both must give the same message.
    const GiveCheck check = giveLine(d.db(), l.BuyItemLsh, d.manager);
    QCOMPARE(giveMessage(check), message);
    QCOMPARE(giveMessage(checkGive(d.line(l.BuyItemLsh))), message);
    // An empty Memo shows the refused give wrote nothing to the line.
    QCOMPARE(d.line(l.BuyItemLsh).Memo, QString());
}

// The rows test the supervisor rule for a quantity change against a free period of 15 minutes: 10
// minutes old needs no supervisor, 16 minutes old does, and an operator with XdhChangeItemNumber
// 'y' never needs one, even at 120 minutes.
void TestLineCommands::quantityRule_data()
{
    QTest::addColumn<QString>("mayChange"); // XdhChangeItemNumber
    QTest::addColumn<int>("minutesAgo");
    QTest::addColumn<bool>("supervisor");
    QTest::newRow("within the free minutes") << "n" << 10 << false;
    QTest::newRow("after them") << "n" << 16 << true;
    QTest::newRow("after them, operator may") << "y" << 120 << false;
}

void TestLineCommands::quantityRule()
{
    QFETCH(QString, mayChange);
    QFETCH(int, minutesAgo);
    QFETCH(bool, supervisor);
    LineDesk &d = *m_desk;
    // Sets the free period the rule reads, in the SN row of sys_system; readLineCommandSettings
    // below picks it up.
    d.db().exec(QStringLiteral("UPDATE sys_system SET GNumberMinute = 15 WHERE MokuanID = 'SN'"));
    orders::OrderLine l = d.addLine(d.handB1);
    // The order time is put back from the fixture clock, so the result does not depend on the real
    // time; only date and minutes are stored, seconds are dropped.
    const QDateTime ordered = d.ws.clock.now().addSecs(-60 * minutesAgo);
    l.BuyDishDate = ordered.toString(QStringLiteral("yyyy-MM-dd"));
    l.BuyDishTime = ordered.toString(QStringLiteral("HH:mm"));
    OperatorFlags op;
    op.XdhChangeItemNumber = mayChange;
    // Traced for "after them": the line is 16 minutes old, more than the 15 free minutes, and
    // XdhChangeItemNumber is 'n', so a supervisor is needed.
    QCOMPARE(quantityNeedsSupervisor(l, readLineCommandSettings(d.db()), op, d.ws.clock), supervisor);
    // Settled and timed lines refuse a quantity change.
    l.DishTypeFlag = QStringLiteral("TIM");
    QCOMPARE(quantityMessage(checkQuantityChange(l), QuantityEntry::Button), QStringLiteral("所选项目是计时计价项目,不能改数量!"));
    // With both the timed flag and isCheckOut 'y' set, the edit entry reports the settled refusal;
    // only the start of that message is compared.
    l.isCheckOut = QStringLiteral("y");
    QVERIFY(quantityMessage(checkQuantityChange(l), QuantityEntry::Edit).startsWith(QStringLiteral("所选项目已结帐,请再点给此项目点单")));
}

// Each row puts one hand of bill KB1 in a status that must stop cancelling the whole bill.
void TestLineCommands::billCancelRefused_data()
{
    QTest::addColumn<QString>("status");
    QTest::newRow("provisional bill printed") << "8";
    QTest::newRow("settled") << "4";
    QTest::newRow("left early") << "6";
}

void TestLineCommands::billCancelRefused()
{
    QFETCH(QString, status);
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addLine(d.handB1);
    // Only YB2 gets the refusing status; YB1 keeps the fixture status, so one such hand is enough
    // to refuse.
    d.db().exec(QStringLiteral("UPDATE CY_OpenDisk SET Status = ? WHERE YKSN = 'YB2'"), {status});
    // Every row yields the same PrintedOrSettled code, and the checks below show that nothing of
    // the bill was touched: line not cancelled, YB1 still in status '3', B01 still counting 2
    // beds.
    QCOMPARE(cancelBill(d.db(), d.ws.clock, d.commandContext(), QStringLiteral("KB1"), d.manager),
             BillCancelCheck::PrintedOrSettled);
    QCOMPARE(d.line(l.BuyItemLsh).isCancel, QStringLiteral("n"));
    QCOMPARE(d.handColumn(QStringLiteral("YB1"), QStringLiteral("Status")), QStringLiteral("3"));
    QCOMPARE(d.usedBeds(QStringLiteral("B01")), 2);
}

// Cancels bill KB1 as a whole and checks its lines, both hands, the beds, the provisional bill and
// the technician plate, while a second bill sharing place B01 must stay untouched.
void TestLineCommands::billCancel()
{
    LineDesk &d = *m_desk;
    // B02 shows 2 beds in use although its hand has 3 persons: it ends at 0.
    d.db().exec(QStringLiteral("UPDATE CY_OpenDisk SET PersonNum = 3 WHERE YKSN = 'YB2'"));
    d.db().exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = 2 WHERE RoomDetailSN = 'B02'"));
    // Another hand of another bill on B01 is not touched.
    const Hand other = d.addHand(QStringLiteral("KB9"), QStringLiteral("YB9"), QStringLiteral("B01"), 1);
    const orders::OrderLine otherLine = d.addLine(other);
    const orders::OrderLine plain = d.addLine(d.handB1);
    const orders::OrderLine service = d.addService(d.handB2, QStringLiteral("101"));
    // Provisional bills on both bills: after the cancel KB1 must have none left and KB9 must keep
    // its 2 rows.
    d.addProvisionalBill(QStringLiteral("KB1"));
    d.addProvisionalBill(QStringLiteral("KB9"));
    // Plate status 1 for technician 101 while the service runs; after the cancel it must be 0.
    QCOMPARE(d.plateStatus(QStringLiteral("101")), 1);

    QCOMPARE(cancelBill(d.db(), d.ws.clock, d.commandContext(), QStringLiteral("KB1"), d.manager), BillCancelCheck::Ok);
    // Each line of KB1 is cancelled, set to status '2', given the fixed cancel memo and the
    // manager's audit, and ended at the fixture clock's 10:00.
    for (const QString &lsh : {plain.BuyItemLsh, service.BuyItemLsh}) {
        const orders::OrderLine l = d.line(lsh);
        QCOMPARE(l.isCancel, QStringLiteral("y"));
        QCOMPARE(l.Status, QStringLiteral("2"));
        QCOMPARE(l.Memo, QStringLiteral("取消"));
        QCOMPARE(l.KeyAuditOperator, QStringLiteral("经理"));
        QCOMPARE(l.KeyAuditMemo, QStringLiteral("客人要求"));
        QCOMPARE(l.SvrEndTime, QStringLiteral("10:00"));
    }
    // Both hands of KB1 go to status '7' with the whole-bill memo; CurPosName takes the TESTPC
    // value the fixture's context supplies.
    for (const QString &yksn : {QStringLiteral("YB1"), QStringLiteral("YB2")}) {
        QCOMPARE(d.handColumn(yksn, QStringLiteral("Status")), QStringLiteral("7"));
        QCOMPARE(d.handColumn(yksn, QStringLiteral("isCancel")), QStringLiteral("y"));
        QCOMPARE(d.handColumn(yksn, QStringLiteral("Memo")), QStringLiteral("整单取消"));
        QCOMPARE(d.handColumn(yksn, QStringLiteral("KeyAuditOperator")), QStringLiteral("经理"));
        QCOMPARE(d.handColumn(yksn, QStringLiteral("CurPosName")), QStringLiteral("TESTPC"));
    }
    QCOMPARE(d.usedBeds(QStringLiteral("B01")), 1); // 3 in use (2 + 1 of the other bill) less 2
    QCOMPARE(d.usedBeds(QStringLiteral("B02")), 0);
    QCOMPARE(d.checkoutRows(QStringLiteral("KB1")), 0);
    QCOMPARE(d.checkoutRows(QStringLiteral("KB9")), 2);
    // The technician of the running service is free again.
    QCOMPARE(d.plateStatus(QStringLiteral("101")), 0);
    // The line and hand of KB9 on the same place keep their state: the cancel is scoped to bill
    // KB1.
    QCOMPARE(d.line(otherLine.BuyItemLsh).isCancel, QStringLiteral("n"));
    QCOMPARE(d.handColumn(QStringLiteral("YB9"), QStringLiteral("Status")), QStringLiteral("3"));
}

// Cancels only hand YB1: its own service line is cancelled and its technician freed, while YB2's
// line, status and bed stay as they were.
void TestLineCommands::handCancel()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine mine = d.addService(d.handB1, QStringLiteral("102"));
    const orders::OrderLine theirs = d.addLine(d.handB2);
    d.addProvisionalBill(QStringLiteral("KB1"));
    // The status passed is the one the hand carries in the fixture, '3'; handsLeft reports how
    // many hands of the bill remain afterwards.
    const HandCancelOutcome out = cancelHand(d.db(), d.ws.clock, d.commandContext(), readLineCommandSettings(d.db()),
                                             QStringLiteral("YB1"), QStringLiteral("3"), d.manager);
    QCOMPARE(out.check, HandCancelCheck::Ok);
    QCOMPARE(out.handsLeft, 1);
    QCOMPARE(d.line(mine.BuyItemLsh).isCancel, QStringLiteral("y"));
    QCOMPARE(d.line(mine.BuyItemLsh).Status, QStringLiteral("2"));
    QCOMPARE(d.line(theirs.BuyItemLsh).isCancel, QStringLiteral("n"));
    QCOMPARE(d.handColumn(QStringLiteral("YB1"), QStringLiteral("Status")), QStringLiteral("7"));
    QCOMPARE(d.handColumn(QStringLiteral("YB1"), QStringLiteral("Memo")), QStringLiteral("单牌取消"));
    QCOMPARE(d.handColumn(QStringLiteral("YB2"), QStringLiteral("Status")), QStringLiteral("3"));
    // B01 drops to 0 beds as the hand on it is cancelled; B02 keeps its 1.
    QCOMPARE(d.usedBeds(QStringLiteral("B01")), 0);
    QCOMPARE(d.usedBeds(QStringLiteral("B02")), 1);
    QCOMPARE(d.plateStatus(QStringLiteral("102")), 0);
    // Another hand is still there: the provisional bill stays.
    QCOMPARE(d.checkoutRows(QStringLiteral("KB1")), 2);
}

// Cancels the two hands of a bill in status '8' one after the other: the provisional bill stays
// after the first and goes with the last.
void TestLineCommands::handCancelOfTheLastHand()
{
    LineDesk &d = *m_desk;
    // A hand whose provisional bill was printed can be cancelled alone.
    d.db().exec(QStringLiteral("UPDATE CY_OpenDisk SET Status = '8' WHERE KTSN = 'KB1'"));
    d.addProvisionalBill(QStringLiteral("KB1"));
    const LineCommandSettings s = readLineCommandSettings(d.db());
    // One hand left, so the checkout rows of KB1 are still there.
    QCOMPARE(cancelHand(d.db(), d.ws.clock, d.commandContext(), s, QStringLiteral("YB1"), QStringLiteral("8"), d.manager).handsLeft, 1);
    QCOMPARE(d.checkoutRows(QStringLiteral("KB1")), 2);
    const HandCancelOutcome last =
        cancelHand(d.db(), d.ws.clock, d.commandContext(), s, QStringLiteral("YB2"), QStringLiteral("8"), d.manager);
    QCOMPARE(last.check, HandCancelCheck::Ok);
    QCOMPARE(last.handsLeft, 0);
    // handsLeft 0: the provisional bill's rows are removed with the last hand.
    QCOMPARE(d.checkoutRows(QStringLiteral("KB1")), 0);
    // A cancelled hand is gone for the command.
    QCOMPARE(checkHandCancel(d.db(), QStringLiteral("YB2")), HandCancelCheck::Gone);
}

// A hand in status '6' with an unsettled line is refused; its line and status stay unchanged.
void TestLineCommands::handCancelOfALeftHand()
{
    LineDesk &d = *m_desk;
    d.db().exec(QStringLiteral("UPDATE CY_OpenDisk SET Status = '6' WHERE YKSN = 'YB2'"));
    const orders::OrderLine l = d.addLine(d.handB2);
    const HandCancelOutcome out = cancelHand(d.db(), d.ws.clock, d.commandContext(), readLineCommandSettings(d.db()),
                                             QStringLiteral("YB2"), QStringLiteral("6"), d.manager);
    QCOMPARE(out.check, HandCancelCheck::LeftEarlyUnsettled);
    // handCancelRefusal takes no argument and gives the text for this refusal.
    QCOMPARE(handCancelRefusal(), QStringLiteral("该牌空牌未结帐,不能单牌取消!"));
    QCOMPARE(d.line(l.BuyItemLsh).isCancel, QStringLiteral("n"));
    QCOMPARE(d.handColumn(QStringLiteral("YB2"), QStringLiteral("Status")), QStringLiteral("6"));
}

// With isPrintToCF 'y', cancelling a hand resets the out-bill flags of its cancelled lines and
// marks them with isReBuyItem '3', while the set line itself keeps its flags and only gets the
// audit; its part line is cancelled like a plain line.
void TestLineCommands::handCancelTellsProduction()
{
    LineDesk &d = *m_desk;
    d.setGlobalSetting(QStringLiteral("isPrintToCF"), QStringLiteral("y"));
    // A line already printed to both outputs, which must come back with its out-bill flags 'n'.
    const orders::OrderLine printed = d.addLine(d.handB1);
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCpPrintEd = 'y', isDlPrint = 'y' WHERE BuyItemLsh = ?"),
                {printed.BuyItemLsh});
    // A set line, followed by a part built in memory with lineOf, linked to it through
    // ParentBuyItemSN and inserted directly with both out-bill flags 'y'.
    const orders::OrderLine set = d.addLine(d.handB1, 1, QStringLiteral("SET"));
    orders::OrderLine part = lineOf(d.handB1, NewGuidKey(), d.sample.plainItem);
    part.isItemOfSet = QStringLiteral("y");
    part.ParentBuyItemSN = set.BuyItemLsh;
    part.isCpOutBill = part.isDlOutBill = QStringLiteral("y");
    orders::insertOrderLine(d.db(), part);
    QCOMPARE(cancelHand(d.db(), d.ws.clock, d.commandContext(), readLineCommandSettings(d.db()), QStringLiteral("YB1"),
                        QStringLiteral("3"), d.manager)
                 .check,
             HandCancelCheck::Ok);
    const orders::OrderLine p = d.line(printed.BuyItemLsh);
    QCOMPARE(p.isCancel, QStringLiteral("y"));
    QCOMPARE(p.isCpOutBill, QStringLiteral("n"));
    QCOMPARE(p.isDlOutBill, QStringLiteral("n"));
    QCOMPARE(p.isReBuyItem, QStringLiteral("3"));
    const orders::OrderLine s = d.line(set.BuyItemLsh);
    QCOMPARE(s.isCpOutBill, QStringLiteral("y"));
    QCOMPARE(s.isDlOutBill, QStringLiteral("y"));
    QCOMPARE(s.KeyAuditOperator, QStringLiteral("经理"));
    const orders::OrderLine pp = d.line(part.BuyItemLsh);
    QCOMPARE(pp.isCancel, QStringLiteral("y"));
    QCOMPARE(pp.Status, QStringLiteral("2"));
    QCOMPARE(pp.isCpOutBill, QStringLiteral("n"));
    // The part's CurPosName takes the same TESTPC value as the hands in the bill cancel test.
    QCOMPARE(pp.CurPosName, QStringLiteral("TESTPC"));
}

// Setting a technician's tip on a service line: the first amount is not logged, each later change
// is, negative amounts are refused, and lines without a technician are rejected by checkTip.
void TestLineCommands::tip()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addService(d.handB1, QStringLiteral("101"));
    // A first tip is not logged; a change is, also to 0.
    QCOMPARE(setTip(d.db(), d.commandContext(), l.BuyItemLsh, Money::fromYuan(30)), LineChangeCheck::Ok);
    QCOMPARE(d.logRows(QStringLiteral("XF")), 0);
    QCOMPARE(d.line(l.BuyItemLsh).FeeMoney, Money::fromYuan(30));
    QCOMPARE(setTip(d.db(), d.commandContext(), l.BuyItemLsh, Money()), LineChangeCheck::Ok);
    QCOMPARE(d.logRows(QStringLiteral("XF")), 1);
    // The log memo names the place, the item, the technician code and the old and new amounts: 30
    // yuan went to 0, hence "30->0".
    QCOMPARE(d.lastLogMemo(QStringLiteral("XF")), QStringLiteral("B01房的足疗60分钟项目,101小费30->0"));
    QVERIFY(d.line(l.BuyItemLsh).FeeMoney.isZero());
    // A negative amount is refused before anything is written, so the tip stays at 0.
    QCOMPARE(setTip(d.db(), d.commandContext(), l.BuyItemLsh, Money::fromYuan(-5)), LineChangeCheck::NegativeTip);
    QCOMPARE(lineChangeMessage(LineChangeCheck::NegativeTip), QStringLiteral("技师小费不能小于0!"));
    // No technician on the line, or none needed.
    const orders::OrderLine plain = d.addLine(d.handB1);
    // A plain line's item needs no technician, which checkTip reports as its own code.
    QCOMPARE(checkTip(plain), LineChangeCheck::NoTechnicianNeeded);
    // Only an in-memory copy is edited; checkTip judges the line it is given, with WaiterCode now
    // empty.
    orders::OrderLine unserved = l;
    unserved.WaiterCode.clear();
    QCOMPARE(lineChangeMessage(checkTip(unserved)), QStringLiteral("所选项目未指定技师,不能操作!"));
}

// Once a line is settled, tip, salesman and commission employee are all refused with the same
// message, and a technician choice prepared from the line as read before settlement writes
// nothing.
void TestLineCommands::settledLinesRefuseChanges()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addService(d.handB1, QStringLiteral("101"));
    // isSaleTc 'y' is set so that setSalesman can be refused only for the settlement, not for the
    // commission flag the next test checks.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y', isSaleTc = 'y' WHERE BuyItemLsh = ?"), {l.BuyItemLsh});
    const QString settled = QStringLiteral("所选项目已结帐,不能操作!");
    QCOMPARE(lineChangeMessage(setTip(d.db(), d.commandContext(), l.BuyItemLsh, Money::fromYuan(10))), settled);
    QCOMPARE(lineChangeMessage(setSalesman(d.db(), d.commandContext(), l.BuyItemLsh, QStringLiteral("103"), QStringLiteral("小王"))),
             settled);
    QCOMPARE(lineChangeMessage(setCommissionEmployee(d.db(), l.BuyItemLsh, QStringLiteral("103"), QStringLiteral("小王"))), settled);
    // A technician chosen on the line as it was before the settlement.
    orders::OrderLine chosen = l;
    chosen.WaiterCode = QStringLiteral("103");
    // Both lines passed still carry isCheckOut as read before the update, yet writeChoiceColumns
    // returns false, and the row read back keeps technician 101 with no tip or salesman.
    QVERIFY(!dispatch::writeChoiceColumns(d.db(), l, chosen));
    const orders::OrderLine after = d.line(l.BuyItemLsh);
    QVERIFY(after.FeeMoney.isZero());
    QCOMPARE(after.SalerCode, QString());
    QCOMPARE(after.WaiterCode, QStringLiteral("101"));
}

// Salesman and commission employee setters: each writes its code and name only when the line's
// flags allow it.
void TestLineCommands::salesmanAndCommissionEmployee()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addLine(d.handB1);
    QCOMPARE(setSalesman(d.db(), d.commandContext(), l.BuyItemLsh, QStringLiteral("103"), QStringLiteral("小王")), LineChangeCheck::Ok);
    orders::OrderLine after = d.line(l.BuyItemLsh);
    QCOMPARE(after.SalerCode, QStringLiteral("103"));
    QCOMPARE(after.SalerName, QStringLiteral("小王"));
    // setSalesman also records the session's employee as the line's Operator.
    QCOMPARE(after.Operator, d.ws.ctx->session.employeName());
    // With isSaleTc 'n' the same call is refused with the no-commission message, whatever code is
    // given.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isSaleTc = 'n' WHERE BuyItemLsh = ?"), {l.BuyItemLsh});
    QCOMPARE(lineChangeMessage(setSalesman(d.db(), d.commandContext(), l.BuyItemLsh, QStringLiteral("104"), QString())),
             QStringLiteral("所选项目不允许推销提成!"));
    // A line without technician whose item pays a commission.
    QCOMPARE(setCommissionEmployee(d.db(), l.BuyItemLsh, QStringLiteral("103"), QStringLiteral("小王")),
             LineChangeCheck::NoTechnicianNeeded);
    // After isWaiterPay becomes 'XS' the same call is accepted and writes WaiterCode and
    // WaiterName.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isWaiterPay = 'XS' WHERE BuyItemLsh = ?"), {l.BuyItemLsh});
    QCOMPARE(setCommissionEmployee(d.db(), l.BuyItemLsh, QStringLiteral("103"), QStringLiteral("小王")), LineChangeCheck::Ok);
    after = d.line(l.BuyItemLsh);
    QCOMPARE(after.WaiterCode, QStringLiteral("103"));
    QCOMPARE(after.WaiterName, QStringLiteral("小王"));
}

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestLineCommands)
#include "tst_linecommands.moc"
