// The cashier's actions on single lines at checkout: the line rate, the
// technician's tip, the unit price, giving and taking the gift back, the
// count or period card on a quantity of a line and dropping the card
// payments; each refusal with its text and nothing written; a line that
// another workstation settled or cancelled meanwhile; statements per action.
#include "checkout/CheckoutLineActions.h"
#include "core/Db.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

// Checks CheckoutLineActions against a fresh test database for each test function and each data
// row. Each test edits the bill's lines with SQL, opens a CheckoutSession on the bill, queues
// scripted answers (pad entries, supervisor audits, give reasons) and calls one action by the
// line's index. It then checks the prompter's texts, the row in CY_BuyDish, the session's amounts
// and, for the tip, the operation log. Queued answers are taken front first, so a pad answer still
// queued afterwards shows the action refused before asking. Data rows name their action through
// runAction's table.
class TestLineActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // Built in init on *m_testDb and reset before it in cleanup, because the desk was constructed
    // over that database.
    std::unique_ptr<CheckoutDesk> m_desk;
    // Taken front first by the reason callback in actions(); an empty list answers "n", the same
    // answer the give rows use to abandon the dialog.
    QStringList m_reasons; // answers of the give-reason dialog

    CheckoutDesk &desk() { return *m_desk; }
    Db &db() { return m_desk->db(); }
    QString bill() { return m_desk->bills.threeHands; }
    // Every text the workstation's prompter has shown since it was last cleared; tests join them
    // with '|', so an empty string means nothing was shown.
    QStringList shown() { return m_desk->ws.prompter.texts(); }
    ScriptedCheckoutDialogs &dialogs() { return m_desk->dialogs; }
    void pad(const QString &text) { dialogs().pads << ScriptedCheckoutDialogs::Pad{text, text.toDouble()}; }

    CheckoutLineActions actions(CheckoutSession &s)
    {
        // Settings are read from the database on each call, so a settings UPDATE made earlier in a
        // test applies to the actions built after it.
        return CheckoutLineActions(s, desk().ws.ctx->session, readLineActionSettings(db(), desk().ws.ctx->session), [this] {
            return m_reasons.isEmpty() ? QStringLiteral("n") : m_reasons.takeFirst();
        });
    }
    // Index of the line in the session's grid, or -1 when the grid has no such line; noLine checks
    // how each action treats -1.
    static int at(const CheckoutSession &s, const QString &lsh)
    {
        for (int i = 0; i < s.qryBuyItem.size(); ++i)
            if (s.qryBuyItem[i].BuyItemLsh == lsh)
                return i;
        return -1;
    }
    // Reads straight from CY_BuyDish, so checks see what the action wrote and not the session's
    // copy of the line.
    QVariant line(const QString &lsh, const QString &column)
    {
        // Column names come from the tests only.
        return db().scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM CY_BuyDish WHERE BuyItemLsh = ?"), {lsh});
    }
    // The assignment is spliced into the SQL and its values bind first, with lsh appended last;
    // setLine(lsh, "FeeMoney = ?", {10}) binds 10, then lsh.
    void setLine(const QString &lsh, const QString &assignment, const QVariantList &values = {})
    {
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET ") + assignment + QStringLiteral(" WHERE BuyItemLsh = ?"),
                  QVariantList(values) << lsh);
    }
    // Counts only rows of type 'XF', the type the tip test finds its log row under.
    int logRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog WHERE OpTypeID = 'XF'")).toInt(); }
    void grantPriceRight()
    {
        // Gives the session's operator right 'P270' for module 270; the price rows expect
        // changePrice to refuse with a warning without this row.
        db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('P270', ?, 270)"),
                  {desk().ws.ctx->session.opLsh()});
    }
    // The count card on the window's panel as the card step leaves it,
    // bound to the foot massage ("101") at `perUnit` uses.
    void bindMassage(const QString &card, int perUnit)
    {
        // CalTimes is the number of uses one unit of the item takes: with 2, three massages need 6
        // uses.
        db().exec(QStringLiteral("INSERT INTO HY_JiCiCardItem (CardCode, ItemCode, ItemName, ItemTypeFlg, HotelID, CalTimes) "
                                 "VALUES (?, '101', '足疗60分钟', 'NOR', '01', ?)"),
                  {card, perUnit});
    }
    // Sets the session's card fields directly, with zero uses counted so far, so the card actions
    // run without the card step.
    static void panel(CheckoutSession &s, const QString &card, const QString &kind, double uses)
    {
        s.DbJiCiCardNo = card;
        s.EdtCardGroupID = kind;
        s.DbJiCiCardCanTimes = uses;
        s.DbJiCiCardNowTimes = 0;
    }

    // An action by the name the data tables give it, on line i.
    static void runAction(CheckoutLineActions &a, const QString &action, int i)
    {
        // Every entry has the member-pointer type QString (CheckoutLineActions::*)(int), so one
        // call form serves all seven actions.
        const QHash<QString, QString (CheckoutLineActions::*)(int)> byName{
            {QStringLiteral("rate"), &CheckoutLineActions::itemAgio},
            {QStringLiteral("tip"), &CheckoutLineActions::waiterFee},
            {QStringLiteral("price"), &CheckoutLineActions::changePrice},
            {QStringLiteral("give"), &CheckoutLineActions::giveItem},
            {QStringLiteral("takeBack"), &CheckoutLineActions::cancelGive},
            {QStringLiteral("card"), &CheckoutLineActions::jiCiCard},
            {QStringLiteral("drop"), &CheckoutLineActions::cancelJiCi}};
        // A failed check returns from this helper only; the test is still marked failed, and the
        // caller's later checks run.
        QVERIFY(byName.contains(action));
        (a.*byName.value(action))(i);
    }
    // The line at 0.8 after the window has opened (opening gives the lines
    // the card's rate).
    void discounted(CheckoutSession &s, const QString &lsh)
    {
        // The rate goes into the row, then line and bill amounts are recomputed and the grid
        // reloaded, so EdtRealMoney read afterwards already counts the 0.8.
        setLine(lsh, QStringLiteral("AgioRate = 0.8"));
        s.CalItemMoney();
        s.CalBillMoney();
        s.ReloadBuyItem();
    }

private slots:
    // Each test function and each data row gets a new database and desk, so lines, settings and
    // rights edited by one never reach another; reasons left over are dropped.
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
        m_reasons.clear();
    }
    void cleanup()
    {
        m_desk.reset();
        m_testDb.reset();
    }

    // ---- the line rate ----

    void lineRate_data()
    {
        // Extra line assignment applied after the floor, or empty for none.
        QTest::addColumn<QString>("lineSetup");
        // The line's own lowest rate, LowerAgioRate.
        QTest::addColumn<double>("lower");
        // The lowest rate of operator 002's account.
        QTest::addColumn<double>("operatorRate");
        QTest::addColumn<QString>("typed");
        // Expected prompter texts joined by '|'; empty when accepted.
        QTest::addColumn<QString>("message");
        // Expected rate in the row and the grid; 1.0 in refused rows is the rate the line keeps
        // from opening.
        QTest::addColumn<double>("stored");
        // With floors 0.8 and 0.5 the higher one, the line's 0.8, applies, and typing exactly 0.8
        // passes; 0.79 is refused.
        QTest::newRow("the line's floor") << "" << 0.8 << 0.5 << "0.8" << "" << 0.8;
        QTest::newRow("a cent below the line's floor")
            << "" << 0.8 << 0.5 << "0.79" << "不能小于所选项目后台允许的最低折扣率!" << 1.0;
        // Here the line allows any rate, so the operator's 0.9 is the floor that applies.
        QTest::newRow("the operator's floor") << "" << 0.0 << 0.9 << "0.9" << "" << 0.9;
        QTest::newRow("a cent below the operator's floor")
            << "" << 0.0 << 0.9 << "0.89" << "不能小于当前操作员结帐的最低折扣率!" << 1.0;
        QTest::newRow("above one") << "" << 0.0 << 0.5 << "1.01" << "折扣率不能小于0或大于1!" << 1.0;
        QTest::newRow("below zero") << "" << 0.0 << 0.0 << "-0.1" << "折扣率不能小于0或大于1!" << 1.0;
        QTest::newRow("letters") << "" << 0.0 << 0.5 << "0.8a" << "输入不合法!" << 1.0;
        // More than four decimals is refused as input, not as a range error.
        QTest::newRow("five decimals") << "" << 0.0 << 0.5 << "0.81234" << "输入不合法!" << 1.0;
        // Rows with nothing typed queue no pad answer: the refusal must come before the pad, or
        // the pads check below would fail on an empty queue.
        QTest::newRow("given") << "isGive = 'y'" << 0.0 << 0.5 << "" << "所选项目是赠送,不能打折!" << 1.0;
        QTest::newRow("not discountable") << "isAgio = 'n'" << 0.0 << 0.5 << "" << "所选项目后台不允许折扣!" << 1.0;
    }
    void lineRate()
    {
        QFETCH(QString, lineSetup);
        QFETCH(double, lower);
        QFETCH(double, operatorRate);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, stored);
        const QString lsh = QStringLiteral("L0101");
        setLine(lsh, QStringLiteral("LowerAgioRate = ?"), {lower});
        if (!lineSetup.isEmpty())
            setLine(lsh, lineSetup);
        // The operator's floor is set before logging in as 002 and before the bill is opened with
        // that login.
        db().exec(QStringLiteral("UPDATE Sys_Account SET AgioRate = ? WHERE EmployeSN = '002'"), {operatorRate});
        desk().ws.loginAs(QStringLiteral("002"));
        auto s = desk().open(bill());
        const Money dueBefore = s->EdtRealMoney;
        if (!typed.isEmpty())
            pad(typed);
        // itemAgio returns an empty focus name in every row here, whether it accepts or refuses.
        QCOMPARE(actions(*s).itemAgio(at(*s, lsh)), QString());
        QCOMPARE(shown().join(QLatin1Char('|')), message);
        // Every queued pad answer was consumed; rows without typed text queued none.
        QVERIFY(dialogs().pads.isEmpty());
        QCOMPARE(line(lsh, QStringLiteral("AgioRate")).toDouble(), stored);
        QCOMPARE(s->qryBuyItem[at(*s, lsh)].AgioRate, stored);
        // The amount due follows the line's new rate.
        QCOMPARE(s->EdtRealMoney, dueBefore - Money::fromYuan(98).times(1 - stored));
    }

    // ---- the technician's tip ----

    void tip_data()
    {
        // Written into isNeedWaiter: "y" lets the tip through, "n" refuses it before the pad.
        QTest::addColumn<QString>("needsWaiter");
        // FeeMoney before the action.
        QTest::addColumn<int>("oldTip");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("memo"); // the log row's, empty: none
        QTest::addColumn<double>("stored");
        // A first tip from 0 writes no log row; only rows that change an existing tip expect one.
        QTest::newRow("first tip") << "y" << 0 << "10" << "" << "" << 10.0;
        QTest::newRow("tip taken away") << "y" << 10 << "0" << "" << "A01房的足疗60分钟项目,W01小费10->0" << 0.0;
        // The memo ends with old->new, here 10->12.5; the technician code W01 comes from the setup
        // below.
        QTest::newRow("tip changed") << "y" << 10 << "12.5" << "" << "A01房的足疗60分钟项目,W01小费10->12.5" << 12.5;
        // Refused rows keep the old tip of 10 and log nothing.
        QTest::newRow("below zero") << "y" << 10 << "-1" << "技师小费不能小于0!" << "" << 10.0;
        QTest::newRow("three decimals") << "y" << 10 << "1.005" << "输入不合法!" << "" << 10.0;
        QTest::newRow("no technician needed") << "n" << 0 << "" << "所选项目不需要技师!" << "" << 0.0;
    }
    void tip()
    {
        QFETCH(QString, needsWaiter);
        QFETCH(int, oldTip);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, memo);
        QFETCH(double, stored);
        const QString lsh = QStringLiteral("L0101");
        setLine(lsh, QStringLiteral("isNeedWaiter = ?, WaiterCode = 'W01', FeeMoney = ?"), {needsWaiter, oldTip});
        auto s = desk().open(bill());
        if (!typed.isEmpty())
            pad(typed);
        actions(*s).waiterFee(at(*s, lsh));
        QCOMPARE(shown().join(QLatin1Char('|')), message);
        QCOMPARE(line(lsh, QStringLiteral("FeeMoney")).toDouble(), stored);
        // The session's tip total follows the stored tip.
        QCOMPARE(s->dbWaiterFeeMoney, Money::fromDouble(stored));
        // Exactly one log row when a memo is expected, none otherwise.
        QCOMPARE(logRows(), memo.isEmpty() ? 0 : 1);
        if (!memo.isEmpty()) {
            // Reads the single XF row; the expected operator, workstation name and time are the
            // desk fixture's values.
            const auto r = db().row(QStringLiteral("SELECT OpMemo, OpReason, Operator, CurPosName, CreateDate "
                                                   "FROM Sys_OperateLog WHERE OpTypeID = 'XF'"));
            QVERIFY(r);
            QCOMPARE(r->value(0).toString(), memo);
            QCOMPARE(r->value(1).toString(), QStringLiteral("改小费"));
            QCOMPARE(r->value(2).toString(), QStringLiteral("收银员"));
            QCOMPARE(r->value(3).toString(), QStringLiteral("TESTPC"));
            QCOMPARE(r->value(4).toString(), QStringLiteral("2024-03-05 10:00"));
        }
    }

    // ---- the unit price ----

    void price_data()
    {
        // Whether grantPriceRight runs before the bill is opened.
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("lineSetup");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Expected price in whole yuan; 98 is the line's price on opening.
        QTest::addColumn<int>("stored");
        QTest::newRow("changed") << true << "" << "88" << "" << 88;
        QTest::newRow("without the right") << false << "" << "" << "您没有修改项目单价权限!" << 98;
        // The hour-band and fixed-price rows type nothing: they are refused before the pad.
        QTest::newRow("priced per hour band") << true << "isMulPrice = 'm'" << "" << "该项目每小时的价格不同,不能修改单价!" << 98;
        QTest::newRow("price fixed") << true << "IsMarketPrice = 'n'" << "" << "后台设置不允许该项目改单价!" << 98;
        QTest::newRow("below zero") << true << "" << "-5" << "项目单价不能小于0!" << 98;
        QTest::newRow("letters") << true << "" << "8x" << "输入不合法!" << 98;
    }
    void price()
    {
        QFETCH(bool, right);
        QFETCH(QString, lineSetup);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, stored);
        const QString lsh = QStringLiteral("L0101");
        if (right)
            grantPriceRight();
        if (!lineSetup.isEmpty())
            setLine(lsh, lineSetup);
        auto s = desk().open(bill());
        const Money itemsBefore = s->dbItemMoney;
        if (!typed.isEmpty())
            pad(typed);
        actions(*s).changePrice(at(*s, lsh));
        QCOMPARE(shown().join(QLatin1Char('|')), message);
        // Lacking the right is shown with the warning icon on the last prompt.
        if (!right)
            QCOMPARE(desk().ws.prompter.shown.last().icon, Prompter::Icon::Warning);
        QCOMPARE(Money::fromVariant(line(lsh, QStringLiteral("Price"))), Money::fromYuan(stored));
        // Worked: 88 lowers the item money by 98 − 88 = 10; refused rows keep 98 and a difference
        // of 0.
        QCOMPARE(s->dbItemMoney, itemsBefore - Money::fromYuan(98 - stored));
    }

    // ---- giving and taking the gift back ----

    void give_data()
    {
        // Written into isGiveAudit; "y" asks a supervisor through the audit dialog.
        QTest::addColumn<QString>("audit");
        // Written into isGiveReason; "y" asks the reason callback.
        QTest::addColumn<QString>("askReason");
        QTest::addColumn<QString>("supervisor"); // name, reason
        QTest::addColumn<QString>("reason");     // the reason dialog's answer
        QTest::addColumn<QString>("giver");      // empty: not given
        // Expected KeyAuditMemo, the reason stored with the gift.
        QTest::addColumn<QString>("stored");
        // With the audit on, the supervisor's name and reason are stored, and the callback is not
        // asked.
        QTest::newRow("supervisor's reason") << "y" << "n" << "店长,客人投诉" << "" << "店长" << "客人投诉";
        // The supervisor answer has an empty name and "n" as reason: the gift is abandoned, and
        // nothing is asked of the callback either.
        QTest::newRow("supervisor abandoned") << "y" << "y" << ",n" << "" << "" << "";
        // With neither setting on, the cashier is stored as giver with a default reason text.
        QTest::newRow("no reason asked") << "n" << "n" << "" << "" << "收银员" << "没说明原因";
        QTest::newRow("the reason dialog") << "n" << "y" << "" << "老客户" << "收银员" << "老客户";
        // The callback answers "n", which abandons the gift.
        QTest::newRow("reason dialog abandoned") << "n" << "y" << "" << "n" << "" << "";
    }
    void give()
    {
        QFETCH(QString, audit);
        QFETCH(QString, askReason);
        QFETCH(QString, supervisor);
        QFETCH(QString, reason);
        QFETCH(QString, giver);
        QFETCH(QString, stored);
        db().exec(QStringLiteral("UPDATE SN_config SET isGiveAudit = ?, isGiveReason = ?"), {audit, askReason});
        const QString lsh = QStringLiteral("L0101");
        // A service still running stays running when it is given.
        setLine(lsh, QStringLiteral("Status = '1', Number = 2"));
        // section splits "name,reason" at the first comma; ",n" gives an empty name and "n".
        if (!supervisor.isEmpty())
            dialogs().audits << AuditAnswer{supervisor.section(QLatin1Char(','), 0, 0),
                                            supervisor.section(QLatin1Char(','), 1), 0};
        if (!reason.isEmpty())
            m_reasons << reason;
        auto s = desk().open(bill());
        // Puts the line at 0.8 first, so a gift can be seen resetting the rate to 1.0.
        discounted(*s, lsh);
        const Money dueBefore = s->EdtRealMoney;
        actions(*s).giveItem(at(*s, lsh));
        // The audit dialog is asked once, with code "GiveItem", only when the audit is on.
        QCOMPARE(dialogs().auditCodes, audit == QLatin1String("y") ? QStringList{QStringLiteral("GiveItem")} : QStringList());
        // Each queued reason was taken, so the callback was asked whenever a row queued a reason.
        QVERIFY(m_reasons.isEmpty());
        QVERIFY(shown().isEmpty());
        QCOMPARE(line(lsh, QStringLiteral("Status")).toString(), QStringLiteral("1"));
        // Abandoned rows write nothing: isGive stays "n", the 0.8 stays and the amount due does
        // not move.
        if (giver.isEmpty()) {
            QCOMPARE(line(lsh, QStringLiteral("isGive")).toString(), QStringLiteral("n"));
            QCOMPARE(line(lsh, QStringLiteral("AgioRate")).toDouble(), 0.8);
            QCOMPARE(s->EdtRealMoney, dueBefore);
            return;
        }
        QCOMPARE(line(lsh, QStringLiteral("isGive")).toString(), QStringLiteral("y"));
        QCOMPARE(line(lsh, QStringLiteral("Memo")).toString(), QStringLiteral("赠送"));
        QCOMPARE(line(lsh, QStringLiteral("KeyAuditOperator")).toString(), giver);
        QCOMPARE(line(lsh, QStringLiteral("KeyAuditMemo")).toString(), stored);
        QCOMPARE(line(lsh, QStringLiteral("AgioRate")).toDouble(), 1.0);
        // The gift covers the whole quantity, the 2 set above.
        QCOMPARE(line(lsh, QStringLiteral("GiveNumber")).toDouble(), 2.0);
        // Two massages at 98 and 0.8 were due; nothing of them is now.
        QCOMPARE(s->EdtRealMoney, dueBefore - Money::fromYuan(196).times(0.8));
        QCOMPARE(s->qryBuyItem[at(*s, lsh)].isGive, QStringLiteral("y"));
    }

    void giveRefused_data()
    {
        QTest::addColumn<QString>("lineSetup");
        QTest::addColumn<QString>("message");
        QTest::newRow("cannot be given") << "isCanGive = 'n'" << "所选项目不能赠送!";
        QTest::newRow("paid by a coupon") << "VipType = 'Q2', JiCiNumber = 1" << "该商品已被指定为其它消费模式!";
    }
    void giveRefused()
    {
        QFETCH(QString, lineSetup);
        QFETCH(QString, message);
        db().exec(QStringLiteral("UPDATE SN_config SET isGiveAudit = 'n', isGiveReason = 'n'"));
        // Written before opening so the row has it, and written again after opening, as the
        // comment below says.
        setLine(QStringLiteral("L0101"), lineSetup);
        auto s = desk().open(bill());
        // The window's copy as the other line actions left it (the load
        // drops an unpaid coupon cover).
        setLine(QStringLiteral("L0101"), lineSetup);
        // The reload carries the rewritten values into the grid that giveItem reads.
        s->ReloadBuyItem();
        actions(*s).giveItem(at(*s, QStringLiteral("L0101")));
        QCOMPARE(shown(), QStringList{message});
        // A refused gift leaves isGive "n" in the row.
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("isGive")).toString(), QStringLiteral("n"));
    }

    void takeBack()
    {
        db().exec(QStringLiteral("UPDATE SN_config SET isGiveAudit = 'n', isGiveReason = 'n'"));
        const QString lsh = QStringLiteral("L0101");
        // Status '2' before the gift, so the check below can see that taking the gift back keeps
        // it.
        setLine(lsh, QStringLiteral("Status = '2'"));
        auto s = desk().open(bill());
        discounted(*s, lsh);
        const Money dueBefore = s->EdtRealMoney;
        auto a = actions(*s);
        a.giveItem(at(*s, lsh));
        // A take-back returns the focus name, unlike the refusals below.
        QCOMPARE(a.cancelGive(at(*s, lsh)), QStringLiteral("EdtAcceptMoney"));
        QVERIFY(shown().isEmpty());
        QCOMPARE(line(lsh, QStringLiteral("isGive")).toString(), QStringLiteral("n"));
        QCOMPARE(line(lsh, QStringLiteral("GiveNumber")).toDouble(), 0.0);
        QCOMPARE(line(lsh, QStringLiteral("Memo")).toString(), QString());
        // Status, rate and who allowed the gift stay as the gift left them.
        QCOMPARE(line(lsh, QStringLiteral("Status")).toString(), QStringLiteral("2"));
        QCOMPARE(line(lsh, QStringLiteral("AgioRate")).toDouble(), 1.0);
        QCOMPARE(line(lsh, QStringLiteral("KeyAuditOperator")).toString(), QStringLiteral("收银员"));
        QCOMPARE(line(lsh, QStringLiteral("KeyAuditMemo")).toString(), QStringLiteral("没说明原因"));
        // Worked: the gift removed 98 × 0.8 = 78.4 from the due and left the rate at 1.0; taking
        // it back charges 98 again, so the due ends 98 × 0.2 = 19.6 above where it was before the
        // gift.
        QCOMPARE(s->EdtRealMoney, dueBefore + Money::fromYuan(98).times(0.2));

        // Not given: refused.
        QCOMPARE(a.cancelGive(at(*s, lsh)), QString());
        QCOMPARE(shown(), QStringList{QStringLiteral("所选项目不是赠送状态!")});
        // No line: nothing, and the focus stays.
        desk().ws.prompter.clear();
        QCOMPARE(a.cancelGive(-1), QString());
        // With no line, cancelGive returns an empty name while giveItem returns the focus name.
        QCOMPARE(a.giveItem(-1), QStringLiteral("EdtAcceptMoney"));
        QVERIFY(shown().isEmpty());
    }

    // ---- two workstations ----

    // The line was settled or cancelled at another workstation after this
    // window read it, or the gift taken back there: refused with the
    // message of the state it is in, nothing written, the grid shows it.
    void changedElsewhere_data()
    {
        // The runAction name of the action to run.
        QTest::addColumn<QString>("action");
        // Assignment written to the row after the session has read it.
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("message");
        // Column checked afterwards, with its value from before the change elsewhere; the value is
        // compared as a number when it parses.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("unchanged");
        QTest::newRow("rate, settled") << "rate" << "isCheckOut = 'y'" << "所选项目已结帐,不能操作!" << "AgioRate" << "1";
        QTest::newRow("rate, cancelled") << "rate" << "isCancel = 'y'" << "所选项目已取消,不能操作!" << "AgioRate" << "1";
        QTest::newRow("tip, settled") << "tip" << "isCheckOut = 'y'" << "所选项目已结帐,不能操作!" << "FeeMoney" << "10";
        QTest::newRow("price, settled") << "price" << "isCheckOut = 'y'" << "所选项目已结帐,不能操作!" << "Price" << "98";
        QTest::newRow("give, settled") << "give" << "isCheckOut = 'y'" << "所选项目已结帐,不能操作!" << "isGive" << "n";
        QTest::newRow("give, cancelled") << "give" << "isCancel = 'y'" << "所选项目已取消,不能操作!" << "isGive" << "n";
        // Here the line was given before opening and then taken back elsewhere; Memo keeps the
        // text the gift wrote.
        QTest::newRow("take back, taken back") << "takeBack" << "isGive = 'n', GiveNumber = 0"
                                               << "所选项目不是赠送状态!" << "Memo" << "赠送";
        QTest::newRow("card, settled") << "card" << "isCheckOut = 'y'" << "所选项目已结帐,不能操作!" << "JiCiNumber" << "0";
        // Given elsewhere, the card action refuses with the gift's text, not the settled one.
        QTest::newRow("card, given") << "card" << "isGive = 'y'" << "所选项目是赠送,不能计次抵消项目!" << "JiCiNumber" << "0";
    }
    void changedElsewhere()
    {
        QFETCH(QString, action);
        QFETCH(QString, elsewhere);
        QFETCH(QString, message);
        QFETCH(QString, column);
        QFETCH(QString, unchanged);
        // Setup under which every action could go ahead on an unchanged line: gifts without audit
        // or reason, the price right, the massage bound at 1 use and a tip of 10.
        db().exec(QStringLiteral("UPDATE SN_config SET isGiveAudit = 'n', isGiveReason = 'n'"));
        grantPriceRight();
        bindMassage(QStringLiteral("JC0001"), 1);
        const QString lsh = QStringLiteral("L0101");
        setLine(lsh, QStringLiteral("isNeedWaiter = 'y', WaiterCode = 'W01', FeeMoney = 10"));
        if (action == QLatin1String("takeBack"))
            setLine(lsh, QStringLiteral("isGive = 'y', GiveNumber = Number, Memo = '赠送'"));
        auto s = desk().open(bill());
        // Five uses, so the card action could otherwise cover the line.
        panel(*s, QStringLiteral("JC0001"), QStringLiteral("JiCiCard"), 5);
        const int logsBefore = logRows();
        // One pad answer for whichever action asks; the pads are not checked afterwards.
        pad(QStringLiteral("0.95"));
        // The change reaches the database only after opening, so the session's grid still shows
        // the line as it was.
        setLine(lsh, elsewhere);
        auto a = actions(*s);
        const int i = at(*s, lsh);
        runAction(a, action, i);
        QCOMPARE(shown(), QStringList{message});
        bool numeric = false;
        const double number = unchanged.toDouble(&numeric);
        if (numeric)
            QCOMPARE(line(lsh, column).toDouble(), number);
        else
            QCOMPARE(line(lsh, column).toString(), unchanged);
        QCOMPARE(logRows(), logsBefore);
        // No card use is counted by a refused action.
        QCOMPARE(s->DbJiCiCardNowTimes, 0.0);
        QVERIFY(!s->billChanged());
    }

    // ---- the count and period card ----

    void countCard_data()
    {
        // "JiCiCard" is tested with uses left; "ShiDuanCard" with none.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("uses");
        // Each comma-separated quantity is one jiCiCard call on the same line.
        QTest::addColumn<QString>("typed"); // quantities, one per try
        QTest::addColumn<QString>("message");
        // Expected JiCiNumber, the units covered.
        QTest::addColumn<double>("covered");
        // Expected uses counted by the session this window.
        QTest::addColumn<double>("usedNow");
        // Worked: 2 units × 2 uses = 4, within the 5 left.
        QTest::newRow("2 of 3 at 2 uses with 5 left") << "JiCiCard" << 5.0 << "2" << "" << 2.0 << 4.0;
        // 3 × 2 = 6 uses exceeds the 5 left: refused and nothing covered.
        QTest::newRow("3 at 2 uses with 5 left")
            << "JiCiCard" << 5.0 << "3" << "本次抵消次数不能大于原卡中次数!" << 0.0 << 0.0;
        // The second call replaces the first: 1 unit covered and 2 uses counted, not 3 and 6.
        QTest::newRow("2 then 1") << "JiCiCard" << 5.0 << "2,1" << "" << 1.0 << 2.0;
        // Typing 0 on the second call removes the cover the first one made.
        QTest::newRow("2 then 0") << "JiCiCard" << 5.0 << "2,0" << "" << 0.0 << 0.0;
        // A period card with 0 uses left still covers all 3 units, counting 3 × 2 = 6.
        QTest::newRow("a period card, every unit") << "ShiDuanCard" << 0.0 << "3" << "" << 3.0 << 6.0;
        // 4 exceeds the line's 3 units.
        QTest::newRow("more than the line's")
            << "ShiDuanCard" << 0.0 << "4" << "输入数量不能大于所选项目的消费数量!" << 0.0 << 0.0;
        QTest::newRow("below zero") << "JiCiCard" << 5.0 << "-1" << "输入数量不能小于0!" << 0.0 << 0.0;
        QTest::newRow("three decimals") << "JiCiCard" << 5.0 << "1.005" << "输入不合法!" << 0.0 << 0.0;
        // Refused before the pad, so nothing is typed.
        QTest::newRow("an empty count card") << "JiCiCard" << 0.0 << "" << "卡中次数小于等于0,不能抵消项目!" << 0.0 << 0.0;
    }
    void countCard()
    {
        QFETCH(QString, kind);
        QFETCH(double, uses);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, covered);
        QFETCH(double, usedNow);
        const QString card = kind == QLatin1String("JiCiCard") ? QStringLiteral("JC0001") : QStringLiteral("SD0001");
        // Two uses per unit, on a line of 3 units set next.
        bindMassage(card, 2);
        const QString lsh = QStringLiteral("L0101");
        setLine(lsh, QStringLiteral("Number = 3"));
        auto s = desk().open(bill());
        panel(*s, card, kind, uses);
        const Money dueBefore = s->EdtRealMoney;
        auto a = actions(*s);
        // Without typed text, one call runs with no pad answer queued.
        const QStringList tries = typed.isEmpty() ? QStringList{QString()} : typed.split(QLatin1Char(','));
        for (const QString &q : tries) {
            if (!q.isEmpty())
                pad(q);
            QCOMPARE(a.jiCiCard(at(*s, lsh)), QStringLiteral("EdtAcceptMoney"));
        }
        QVERIFY(dialogs().pads.isEmpty());
        QCOMPARE(shown().join(QLatin1Char('|')), message);
        QCOMPARE(line(lsh, QStringLiteral("JiCiNumber")).toDouble(), covered);
        // VipType carries the card kind only while units are covered.
        QCOMPARE(line(lsh, QStringLiteral("VipType")).toString(), covered > 0 ? kind : QString());
        QCOMPARE(s->DbJiCiCardNowTimes, usedNow);
        QCOMPARE(s->DbJiCiItemMoney, Money::fromYuan(98).times(covered));
        // Worked: covering 2 units moves 98 × 2 = 196 yuan to the card and lowers the due by the
        // same.
        QCOMPARE(s->EdtRealMoney, dueBefore - Money::fromYuan(98).times(covered));
    }

    void countCardRefused_data()
    {
        // L0103 and L0102 are other lines of the bill that the card does not bind; the rest use
        // the massage line.
        QTest::addColumn<QString>("lsh");
        QTest::addColumn<QString>("lineSetup");
        // Whether JC0009 binds the massage.
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QString>("message");
        QTest::newRow("given") << "L0101" << "isGive = 'y'" << true << "所选项目是赠送,不能计次抵消项目!";
        QTest::newRow("paid by a coupon") << "L0101" << "VipType = 'Q2'" << true << "该商品已被指定为其它消费模式!";
        QTest::newRow("goods") << "L0103" << "" << true << "该卡没有绑定该项目!";
        QTest::newRow("a set") << "L0101" << "DishTypeFlag = 'SET'" << true << "该卡没有绑定该项目!";
        QTest::newRow("the card binds nothing") << "L0101" << "" << false << "该卡没有绑定项目,请在计次时段卡管理重新设置!";
        QTest::newRow("the item is not bound") << "L0102" << "" << true << "该卡没有绑定该项目!";
    }
    void countCardRefused()
    {
        QFETCH(QString, lsh);
        QFETCH(QString, lineSetup);
        QFETCH(bool, bound);
        QFETCH(QString, message);
        // A card of its own, so that "binds nothing" means nothing.
        const QString card = QStringLiteral("JC0009");
        if (bound)
            bindMassage(card, 1);
        auto s = desk().open(bill());
        if (!lineSetup.isEmpty()) {
            // Written after opening and followed by a reload, so the grid copy carries the change
            // that jiCiCard checks.
            setLine(lsh, lineSetup);
            s->ReloadBuyItem();
        }
        panel(*s, card, QStringLiteral("JiCiCard"), 5);
        pad(QStringLiteral("1"));
        QCOMPARE(actions(*s).jiCiCard(at(*s, lsh)), QStringLiteral("EdtAcceptMoney"));
        QCOMPARE(shown(), QStringList{message});
        // The one queued answer is still there: every refusal comes before the pad.
        QCOMPARE(dialogs().pads.size(), 1); // refused before the pad
        QCOMPARE(line(lsh, QStringLiteral("JiCiNumber")).toDouble(), 0.0);
    }

    // "重新刷卡": every line the card covers is free of it, whichever kind.
    void dropCardPayments()
    {
        // Binds the massage and item '201'; L0101 and L0102 each get 1 unit covered, counting 2
        // uses.
        bindMassage(QStringLiteral("JC0001"), 1);
        db().exec(QStringLiteral("INSERT INTO HY_JiCiCardItem (CardCode, ItemCode, ItemName, ItemTypeFlg, HotelID, CalTimes) "
                                 "VALUES ('JC0001', '201', '洗浴', 'NOR', '01', 1)"));
        auto s = desk().open(bill());
        panel(*s, QStringLiteral("JC0001"), QStringLiteral("JiCiCard"), 5);
        const Money dueBefore = s->EdtRealMoney;
        auto a = actions(*s);
        pad(QStringLiteral("1"));
        a.jiCiCard(at(*s, QStringLiteral("L0101")));
        pad(QStringLiteral("1"));
        a.jiCiCard(at(*s, QStringLiteral("L0102")));
        // A period card's cover left from before is dropped too.
        setLine(QStringLiteral("L0103"), QStringLiteral("VipType = 'ShiDuanCard', JiCiNumber = 1, AgioMoney = 5"));
        QCOMPARE(s->DbJiCiCardNowTimes, 2.0);

        // Without the head office: nothing happens.
        desk().headOfficeUp = false;
        // Returns an empty name, and the card and its covers stay as they were.
        QCOMPARE(a.cancelJiCi(0), QString());
        QCOMPARE(shown(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
        QCOMPARE(s->DbJiCiCardNo, QStringLiteral("JC0001"));
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("JiCiNumber")).toDouble(), 1.0);

        desk().headOfficeUp = true;
        desk().ws.prompter.clear();
        QCOMPARE(a.cancelJiCi(0), QStringLiteral("EdtAcceptMoney"));
        QVERIFY(shown().isEmpty());
        // No line of the bill keeps a covered count, an amount in AgioMoney or a VipType,
        // including L0103's period cover written outside the session.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE KTSN = ? AND (JiCiNumber <> 0 OR "
                                            "AgioMoney <> 0 OR COALESCE(VipType, '') <> '')"),
                             {bill()})
                     .toInt(),
                 0);
        QCOMPARE(s->DbJiCiCardNo, QString());
        QCOMPARE(s->DbJiCiCardCanTimes, 0.0);
        QCOMPARE(s->DbJiCiCardNowTimes, 0.0);
        QCOMPARE(s->DbJiCiItemMoney, Money());
        // Worked: with every cover dropped the due is back at its value from before the two
        // covers.
        QCOMPARE(s->EdtRealMoney, dueBefore);
        for (const auto &l : s->qryBuyItem)
            QCOMPARE(l.VipType, QString());

        // Nothing covered any more.
        QCOMPARE(a.cancelJiCi(0), QStringLiteral("EdtAcceptMoney"));
        QCOMPARE(shown(), QStringList{QStringLiteral("该卡没有抵消计次项目!")});
    }

    // A bill settled again whose earlier settlement took 4 uses from the
    // card for the two massages; the card has 1 use left. The settlement
    // gives the 4 back before it deducts again, so the same 2 are covered.
    void resettlementCountsTheUsesGivenBack()
    {
        const SampleCheckout &b = desk().bills;
        bindMassage(QStringLiteral("JC0001"), 2);
        // The two massages are stored as already covered by the count card.
        setLine(QStringLiteral("L0301"), QStringLiteral("VipType = 'JiCiCard', JiCiNumber = 2"));
        // The card's member record has 1 use left.
        db().exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 1 WHERE CardCode = 'JC0001'"));
        CheckoutPayment p;
        p.HotelID = QStringLiteral("01");
        p.CKSN = b.settledCksn;
        p.CheckTypeID = p.VipType = QStringLiteral("JiCiCard");
        p.CheckTypeName = QStringLiteral("计次卡");
        p.RealMoney = Money::fromRaw(1764000);
        p.VipID = QStringLiteral("JC0001");
        // 5 uses before the earlier settlement and 1 after: 4 taken.
        p.VipPriorValue = 5;
        p.VipNextValue = 1;
        p.CheckDate = QStringLiteral("2024-03-05");
        insertCheckoutPayment(db(), p);
        auto s = desk().open(b.settledBill);
        QCOMPARE(s->isReCheckout, QStringLiteral("y"));
        QCOMPARE(s->DbJiCiCardCanTimes, 1.0);
        // Opening the settled bill counts the 4 earlier uses as used in this window.
        QCOMPARE(s->DbJiCiCardNowTimes, 4.0);
        QCOMPARE(s->EdtCardGroupID, QStringLiteral("JiCiCard"));
        auto a = actions(*s);
        // Worked: the 1 left plus the 4 given back makes 5.
        QCOMPARE(a.countCardUsesAvailable(), 5.0);
        pad(QStringLiteral("2"));
        // Covering the same 2 units takes 2 × 2 = 4 of the 5; the uses counted stay 4.
        a.jiCiCard(at(*s, QStringLiteral("L0301")));
        QVERIFY2(shown().isEmpty(), qPrintable(shown().join(QLatin1Char('|'))));
        QCOMPARE(line(QStringLiteral("L0301"), QStringLiteral("JiCiNumber")).toDouble(), 2.0);
        QCOMPARE(s->DbJiCiCardNowTimes, 4.0);
        // A third unit would need 2 more of the 1 the card has.
        setLine(QStringLiteral("L0301"), QStringLiteral("Number = 3"));
        s->ReloadBuyItem();
        // Worked: 3 units × 2 uses = 6, more than the 5 available.
        pad(QStringLiteral("3"));
        a.jiCiCard(at(*s, QStringLiteral("L0301")));
        QCOMPARE(shown(), QStringList{QStringLiteral("本次抵消次数不能大于原卡中次数!")});
    }

    // ---- no line ----

    void noLine()
    {
        // Each action with no line (-1) returns the focus name except cancelGive, which returns an
        // empty one; nothing is shown, proposed or audited.
        auto s = desk().open(bill());
        auto a = actions(*s);
        const QString focus = QStringLiteral("EdtAcceptMoney");
        QCOMPARE(a.itemAgio(-1), focus);
        QCOMPARE(a.waiterFee(-1), focus);
        QCOMPARE(a.changePrice(-1), focus);
        QCOMPARE(a.giveItem(-1), focus);
        QCOMPARE(a.cancelGive(-1), QString());
        QCOMPARE(a.jiCiCard(-1), focus);
        QCOMPARE(a.cancelJiCi(-1), focus);
        QVERIFY(shown().isEmpty());
        QVERIFY(dialogs().proposals.isEmpty());
        QVERIFY(dialogs().auditCodes.isEmpty());
    }

    // ---- statements ----

    // Each action runs the same statements on a bill of three lines as on
    // one of thirty: the line read and locked, its update (the tip's log
    // row, the right, the card's items where they belong), the sums read
    // again and the grid's lines.
    void statementsPerAction_data()
    {
        QTest::addColumn<QString>("action");
        // Expected number of statements run by the action itself.
        QTest::addColumn<int>("statements");
        QTest::newRow("rate") << "rate" << 8;
        QTest::newRow("tip") << "tip" << 9;
        QTest::newRow("price") << "price" << 9;
        QTest::newRow("give") << "give" << 8;
        QTest::newRow("take back") << "takeBack" << 8;
        QTest::newRow("card") << "card" << 9;
        QTest::newRow("drop the card") << "drop" << 7;
    }
    void statementsPerAction()
    {
        QFETCH(QString, action);
        QFETCH(int, statements);
        db().exec(QStringLiteral("UPDATE SN_config SET isGiveAudit = 'n', isGiveReason = 'n'"));
        grantPriceRight();
        bindMassage(QStringLiteral("JC0001"), 1);
        const QString lsh = QStringLiteral("L0101");
        setLine(lsh, QStringLiteral("isNeedWaiter = 'y', WaiterCode = 'W01', FeeMoney = 10"));
        // Opens a new session, prepares the line (a gift before a take-back, 1 covered unit before
        // dropping the card), then counts only the action's statements, because the counts are
        // reset just before it.
        auto run = [&]() -> qint64 {
            auto s = desk().open(bill());
            panel(*s, QStringLiteral("JC0001"), QStringLiteral("JiCiCard"), 5);
            auto a = actions(*s);
            const int i = at(*s, lsh);
            if (action == QLatin1String("takeBack"))
                a.giveItem(i);
            if (action == QLatin1String("drop")) {
                pad(QStringLiteral("1"));
                a.jiCiCard(i);
            }
            pad(QStringLiteral("1"));
            db().resetCounts();
            runAction(a, action, i);
            const qint64 n = db().statementCount();
            // Pads the action left unused are cleared so the second run starts with an empty
            // queue.
            dialogs().pads.clear();
            // Back to the line as it was for the second run.
            db().exec(QStringLiteral("UPDATE CY_BuyDish SET AgioRate = 1, FeeMoney = 10, Price = 98, isGive = 'n', "
                                     "GiveNumber = 0, Memo = '', JiCiNumber = 0, VipType = '' WHERE KTSN = ?"),
                      {bill()});
            return n;
        };
        // The first run is on the bill's three lines.
        const qint64 small = run();
        QVERIFY(shown().isEmpty());
        const auto first = orders::orderLinesFromRecords(
            db().rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE BuyItemLsh = 'L0102'")));
        // Adds 27 copies of L0102, giving the bill 30 lines.
        for (int k = 0; k < 27; ++k) {
            orders::OrderLine l = first.first();
            // Each copy needs its own key: k = 5 gives "LX005".
            l.BuyItemLsh = QStringLiteral("LX%1").arg(k, 3, 10, QLatin1Char('0'));
            orders::insertOrderLine(db(), l);
        }
        const qint64 large = run();
        // The same count on 30 lines as on 3 shows no statement is run once per line.
        QCOMPARE(large, small);
        QCOMPARE(small, qint64(statements));
    }
};

// Runs the tests with a Qt application object that has no GUI.
QTEST_GUILESS_MAIN(TestLineActions)
#include "tst_lineactions.moc"
