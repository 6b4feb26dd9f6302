// The payment buttons of the checkout without a screen: the amount asked
// on the number pad, the checks of each type and what a slot records.
#include "checkout/PaymentEntry.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

// Tests the payment buttons without a window: each test opens the bill, fixes the amount due and
// the card fields, queues pad answers and supervisor answers, and presses a slot through
// btnGcheckChange. The PaymentEntry is given a card-step callback that counts its calls and runs
// whatever m_cardStep holds, so a test can stand in for the card dialog finding a card, refusing
// one or clearing it. Results are read from the session's pay slots, its received and change
// amounts, the pad proposals and supervisor codes the scripted dialogs record, and the messages
// the prompter showed.
class TestPaymentEntry : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // Owns the database connection and the scripted dialogs, so cleanup() releases the entry and
    // session before it.
    std::unique_ptr<CheckoutDesk> m_desk;
    // Created by open(), not in init(), because each test first edits the database or chooses the
    // rules.
    std::unique_ptr<CheckoutSession> m_s;
    // Refers to the session, so it is released before it.
    std::unique_ptr<PaymentEntry> m_entry;
    // How many times PaymentEntry asked for the card step; zero means the card already in the
    // session was used as it stood.
    int m_cardSteps = 0;
    std::function<void(CheckoutSession &)> m_cardStep; // what the card dialog does

    CheckoutDesk &desk() { return *m_desk; }
    CheckoutSession &s() { return *m_s; }
    ScriptedCheckoutDialogs &dialogs() { return m_desk->dialogs; }
    QStringList shown() { return m_desk->ws.prompter.texts(); }

    // The bill of three hands, opened, due `due`, with the given rules.
    void open(Money due, PaymentEntryRules rules = {})
    {
        // Each call replaces the session and the entry, so a test calls it once, before it sets
        // any card fields.
        m_s = desk().open(desk().bills.threeHands);
        // While isLoading is set the buttons do nothing (see nothingWhileLoading).
        m_s->isLoading = false;
        m_s->EdtRealMoney = due;
        m_entry = std::make_unique<PaymentEntry>(*m_s, rules, [this] {
            ++m_cardSteps;
            if (m_cardStep)
                m_cardStep(*m_s);
            // Always returns true; whether a card came back is judged only from what m_cardStep
            // left in the session.
            return true;
        });
    }
    int slot(const QString &type)
    {
        // A negative index means the opened bill has no slot of this type; qFatal stops the whole
        // run instead of indexing out of range.
        const int i = s().slotOf(type);
        if (i < 0)
            qFatal("no slot");
        return i;
    }
    void pad(const QString &text)
    {
        dialogs().pads << ScriptedCheckoutDialogs::Pad{text, text == QLatin1String("n") ? 0 : text.toDouble()};
    }
    void onAccountClient(Money owed, Money limit)
    {
        s().VipCardKind = QStringLiteral("GuaZhang");
        s().VipCardCode = QStringLiteral("GZ0001");
        // The amount already on account; the payment is checked together with it against the
        // limit.
        s().VipBalance = owed;
        s().VipUsableMoney = limit;
        // The same "否" credit value that storedValueCredit uses for a card without credit.
        s().VipCanCredit = QStringLiteral("否");
    }
    void storedValueCard(Money balance, const QString &credit)
    {
        s().VipCardKind = QStringLiteral("IdCard");
        s().VipCardCode = QStringLiteral("IC0001");
        s().VipAttachCode = QStringLiteral("FC0001");
        // Balance and usable amount are the same here, so the credit check compares the amount
        // with this one figure.
        s().VipBalance = s().VipUsableMoney = balance;
        s().VipCanCredit = credit;
        s().VipCardConfirmed = true; // as the card dialog leaves it
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
        m_cardSteps = 0;
        m_cardStep = nullptr;
    }
    void cleanup()
    {
        m_entry.reset();
        m_s.reset();
        m_desk.reset();
        m_testDb.reset();
    }

    // A foreign currency: the pad proposes the open amount in that
    // currency, and what is typed counts at its home value.
    void foreignCurrency()
    {
        desk().db().exec(QStringLiteral("UPDATE CW_CheckoutType SET ToRmbRate = 6.5 WHERE CheckTypeID = ?"),
                         {desk().bills.dollars});
        open(Money::fromYuan(1300));
        // Preset to show that the recorded payment replaces it: 100 at 6.5 gives 650, the same
        // value.
        s().EdtAcceptMoney = Money::fromYuan(650); // shown before anything is recorded
        pad(QStringLiteral("100"));
        QCOMPARE(m_entry->btnGcheckChange(slot(desk().bills.dollars)), QStringLiteral("EdtAcceptMoney"));
        // The pad proposes the open 1300 − 650 = 650 in the currency: 650 / 6.5 = 100.
        QCOMPARE(dialogs().proposals, QList<double>{100.0});
        const PaySlot &d = s().PaySlots[slot(desk().bills.dollars)];
        QCOMPARE(d.PayMoney, QStringLiteral("100.00"));
        QCOMPARE(d.caption, QStringLiteral("美元 100.00"));
        QCOMPARE(d.hint, QStringLiteral("100.00"));
        QVERIFY(d.marked);
        QCOMPARE(d.VipPriorValue, QStringLiteral("0"));
        QCOMPARE(s().EdtAcceptMoney, Money::fromYuan(650));
        // 650 received against 1300 due leaves −650.
        QCOMPARE(s().EdtReturnMoney, Money::fromYuan(-650));
        // Cash on top: the received amount is the sum at home value.
        pad(QStringLiteral("700"));
        m_entry->btnGcheckChange(slot(QStringLiteral("XianJin")));
        // Still open: 1300 − 650 = 650, proposed as is in cash.
        QCOMPARE(dialogs().proposals.last(), 650.0);
        // 650 from the currency plus 700 cash is 1350; 1350 − 1300 = 50 change.
        QCOMPARE(s().EdtAcceptMoney, Money::fromYuan(1350));
        QCOMPARE(s().EdtReturnMoney, Money::fromYuan(50));
    }

    void zeroEmptiesTheSlot()
    {
        open(Money::fromYuan(300));
        pad(QStringLiteral("200"));
        m_entry->btnGcheckChange(slot(QStringLiteral("XianJin")));
        pad(QStringLiteral("100"));
        m_entry->btnGcheckChange(slot(desk().bills.dollars));
        // 200 cash plus 700 at home value for the 100 in the currency.
        QCOMPARE(s().EdtAcceptMoney, Money::fromYuan(900));
        pad(QStringLiteral("0"));
        // Typing 0 on a slot that holds an amount clears the slot instead of recording zero.
        m_entry->btnGcheckChange(slot(desk().bills.dollars));
        const PaySlot &d = s().PaySlots[slot(desk().bills.dollars)];
        QCOMPARE(d.PayMoney, QString());
        QCOMPARE(d.VipPriorValue, QString());
        QCOMPARE(d.caption, QStringLiteral("美元"));
        QCOMPARE(d.hint, QStringLiteral("0"));
        QVERIFY(!d.marked);
        QCOMPARE(s().EdtAcceptMoney, Money::fromYuan(200));
        // Only the cash counts again: 200 − 300 = −100.
        QCOMPARE(s().EdtReturnMoney, Money::fromYuan(-100));
    }

    // Amounts the pad lets through that are no payment.
    void badAmountsRecordNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative") << "-5" << "付款金额不能小于0!";
        QTest::newRow("three decimals") << "10.005" << "付款金额最多两位小数!";
        // "n" stands for the pad being cancelled; no message is expected.
        QTest::newRow("cancelled") << "n" << "";
    }
    void badAmountsRecordNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        open(Money::fromYuan(300));
        pad(typed);
        m_entry->btnGcheckChange(slot(QStringLiteral("XianJin")));
        // The cash slot is expected to be slot 0 of the opened bill.
        QCOMPARE(s().PaySlots[0].PayMoney, QString());
        QCOMPARE(s().EdtAcceptMoney, Money());
        // At most one message, and none on cancel.
        QCOMPARE(shown(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // On account: the amount owed already and this one within the limit.
    void onAccountLimit_data()
    {
        QTest::addColumn<int>("amount");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("150 of 200 left") << 150 << true;
        QTest::newRow("200 of 200 left") << 200 << true;
        // Owed 800 against a limit of 1000 leaves 200; 150 and 200 fit, 250 does not.
        QTest::newRow("250 of 200 left") << 250 << false;
    }
    void onAccountLimit()
    {
        QFETCH(int, amount);
        QFETCH(bool, accepted);
        open(Money::fromYuan(500));
        onAccountClient(Money::fromYuan(800), Money::fromYuan(1000));
        // The supervisor approves in every row, so only the limit decides.
        dialogs().audits << AuditAnswer{QStringLiteral("经理甲"), QStringLiteral("y"), 0};
        pad(QString::number(amount));
        m_entry->btnGcheckChange(slot(QStringLiteral("GuaZhang")));
        // The client's card is already in the session, so no card step runs.
        QCOMPARE(m_cardSteps, 0);
        // The on-account button asks for the supervisor every time, before the amount.
        QCOMPARE(dialogs().auditCodes, QStringList{QStringLiteral("GuaZhang")});
        const PaySlot &g = s().PaySlots[slot(QStringLiteral("GuaZhang"))];
        if (accepted) {
            QCOMPARE(g.PayMoney, Money::fromYuan(amount).toString(2));
            QCOMPARE(g.VipType, QStringLiteral("GuaZhang"));
            QCOMPARE(g.VipID, QStringLiteral("GZ0001"));
            // The amount owed before this payment, as the slot records it.
            QCOMPARE(g.VipPriorValue, QStringLiteral("800"));
            QCOMPARE(g.AttachVipID, QString());
            // The approving supervisor is recorded as the slot's operator.
            QCOMPARE(g.KeyOperator, QStringLiteral("经理甲"));
            QVERIFY(shown().isEmpty());
        } else {
            QCOMPARE(g.PayMoney, QString());
            QCOMPARE(shown(), QStringList{QStringLiteral("本次挂帐金额与原先的挂帐金额之和大于挂帐上限!")});
        }
    }

    // The supervisor of an on-account payment refuses: no pad, nothing recorded.
    void onAccountSupervisorRefuses()
    {
        open(Money::fromYuan(500));
        onAccountClient(Money(), Money::fromYuan(1000));
        // An empty answer counts as a refusal.
        dialogs().audits << AuditAnswer{};
        pad(QStringLiteral("100"));
        m_entry->btnGcheckChange(slot(QStringLiteral("GuaZhang")));
        // Refused before the pad: the queued amount is never asked for.
        QCOMPARE(dialogs().proposals.size(), 0);
        QCOMPARE(s().PaySlots[slot(QStringLiteral("GuaZhang"))].PayMoney, QString());
    }

    void storedValueCredit_data()
    {
        QTest::addColumn<QString>("credit");
        QTest::addColumn<int>("amount");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("60 on 50, no credit") << "否" << 60 << false;
        QTest::newRow("50 on 50, no credit") << "否" << 50 << true;
        // The balance is 50: 60 needs credit, and 50 needs none.
        QTest::newRow("60 on 50, credit") << "是" << 60 << true;
    }
    void storedValueCredit()
    {
        QFETCH(QString, credit);
        QFETCH(int, amount);
        QFETCH(bool, accepted);
        open(Money::fromYuan(100));
        storedValueCard(Money::fromYuan(50), credit);
        s().KeyOperator = QStringLiteral("收银甲");
        pad(QString::number(amount));
        m_entry->btnGcheckChange(slot(QStringLiteral("IdCard")));
        QCOMPARE(m_cardSteps, 0);
        // No supervisor is asked for a stored-value card.
        QVERIFY(dialogs().auditCodes.isEmpty());
        const PaySlot &c = s().PaySlots[slot(QStringLiteral("IdCard"))];
        if (accepted) {
            QCOMPARE(c.PayMoney, Money::fromYuan(amount).toString(2));
            QCOMPARE(c.VipType, QStringLiteral("IdCard"));
            QCOMPARE(c.VipID, QStringLiteral("IC0001"));
            // The balance before payment, 50, as the slot records it.
            QCOMPARE(c.VipPriorValue, QStringLiteral("50"));
            // The card's attached code set by storedValueCard() goes on the slot too.
            QCOMPARE(c.AttachVipID, QStringLiteral("FC0001"));
            // Unlike on account, the slot takes the session's operator.
            QCOMPARE(c.KeyOperator, QStringLiteral("收银甲"));
            // Nothing else is paid, so received equals this amount.
            QCOMPARE(s().EdtAcceptMoney, Money::fromYuan(amount));
        } else {
            QCOMPARE(c.PayMoney, QString());
            QCOMPARE(shown(), QStringList{QStringLiteral("该卡不允许赊帐消费!")});
        }
    }

    // The complimentary types: the supervisor when the setting asks for one
    // and the operator needs one, and the cap of the amount still open.
    void complimentary_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("keyAudit");
        QTest::addColumn<int>("amount");
        QTest::addColumn<bool>("asksSupervisor");
        QTest::addColumn<QString>("message");
        QTest::newRow("signed bill within") << "QianDan" << "y" << "n" << 70 << true << "";
        // Due 100 with 30 in cash leaves 70: 70 fits and 71 is refused.
        QTest::newRow("signed bill above") << "QianDan" << "y" << "n" << 71 << true
                                           << "赠送签单金额超出(应收金额－其它结帐方式的金额和)!";
        // Setting on but keyAudit "y": the operator may go ahead without the supervisor.
        QTest::newRow("signed bill, operator may") << "QianDan" << "y" << "y" << 70 << false << "";
        // Setting off: no supervisor, whatever keyAudit holds.
        QTest::newRow("signed bill, not asked") << "QianDan" << "n" << "" << 70 << false << "";
        QTest::newRow("meal above") << "JinLiCan" << "y" << "n" << 80 << true
                                    << "经理餐金额超出(应收金额－其它结帐方式的金额和)!";
        // No supervisor with the setting off, but the cap of 70 still applies to 80.
        QTest::newRow("walk-out above") << "PaoDan" << "n" << "n" << 80 << false
                                        << "跑单金额超出(应收金额－其它结帐方式的金额和)!";
    }
    void complimentary()
    {
        QFETCH(QString, type);
        QFETCH(QString, setting);
        QFETCH(QString, keyAudit);
        QFETCH(int, amount);
        QFETCH(bool, asksSupervisor);
        QFETCH(QString, message);
        // One value drives the supervisor setting of all three types at once.
        desk().db().exec(QStringLiteral("UPDATE SN_config SET isQianDanAudit = ?, isJingLiCanAudit = ?, isPaoDanAudit = ?"),
                         {setting, setting, setting});
        // The rules come from the configuration just written and the operator's keyAudit value.
        open(Money::fromYuan(100), readPaymentEntryRules(desk().db(), keyAudit));
        // 30 in cash already.
        pad(QStringLiteral("30"));
        m_entry->btnGcheckChange(slot(QStringLiteral("XianJin")));
        // Queued in every row; it is only used in the rows that ask for a supervisor.
        dialogs().audits << AuditAnswer{QStringLiteral("经理甲"), QStringLiteral("y"), 0};
        pad(QString::number(amount));
        m_entry->btnGcheckChange(slot(type));
        // The supervisor is asked for before the amount is checked, so refused amounts still show
        // the request.
        QCOMPARE(dialogs().auditCodes, asksSupervisor ? QStringList{type} : QStringList());
        const PaySlot &c = s().PaySlots[slot(type)];
        QCOMPARE(shown(), message.isEmpty() ? QStringList() : QStringList{message});
        // The slot keeps the amount only when nothing was shown.
        QCOMPARE(c.PayMoney, message.isEmpty() ? Money::fromYuan(amount).toString(2) : QString());
        if (message.isEmpty())
            QCOMPARE(s().EdtAcceptMoney, Money::fromYuan(30 + amount));
    }

    // A card button without a card of its kind runs the card step; when the
    // step ends without one, nothing is recorded and no amount is asked.
    void cardStepWithoutCardRecordsNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("stored value") << "IdCard";
        QTest::newRow("gift money") << "GiveCard";
        QTest::newRow("on account") << "GuaZhang";
    }
    void cardStepWithoutCardRecordsNothing()
    {
        QFETCH(QString, type);
        open(Money::fromYuan(100));
        // A card of another kind, so every type in the rows needs the card step.
        s().VipCardKind = QStringLiteral("JiFenCard");
        s().VipCardCode = QStringLiteral("JF0001");
        // Emptying the kind stands in for the dialog ending without a card.
        m_cardStep = [](CheckoutSession &s) { s.VipCardKind.clear(); }; // cancelled
        pad(QStringLiteral("40"));
        m_entry->btnGcheckChange(slot(type));
        QCOMPARE(m_cardSteps, 1);
        // The card step comes before any supervisor or amount, so neither is asked for.
        QVERIFY(dialogs().proposals.isEmpty());
        QVERIFY(dialogs().auditCodes.isEmpty());
        QCOMPARE(s().PaySlots[slot(type)].PayMoney, QString());
        QCOMPARE(s().EdtAcceptMoney, Money());
    }

    // The card step finds a card: the gift-money button keeps its kind.
    void giftMoneyAfterTheCardStep()
    {
        open(Money::fromYuan(100));
        m_cardStep = [](CheckoutSession &s) {
            // The button sets the card kind to its own type before it calls the step.
            QCOMPARE(s.VipCardKind, QStringLiteral("GiveCard")); // set before the step
            s.VipCardCode = QStringLiteral("IC0001");
            s.VipBalance = s.VipUsableMoney = Money::fromYuan(500);
            s.VipCanCredit = QStringLiteral("否");
            s.VipCardConfirmed = true;
        };
        pad(QStringLiteral("40"));
        m_entry->btnGcheckChange(slot(QStringLiteral("GiveCard")));
        const PaySlot &c = s().PaySlots[slot(QStringLiteral("GiveCard"))];
        QCOMPARE(c.PayMoney, QStringLiteral("40.00"));
        QCOMPARE(c.VipType, QStringLiteral("GiveCard"));
        QCOMPARE(c.VipID, QStringLiteral("IC0001"));
        // The card's 500 before payment.
        QCOMPARE(c.VipPriorValue, QStringLiteral("500"));
    }

    // A card typed into 客人 at the opening comes with the bill but not
    // with its password: the card button first runs the card dialog, and
    // nothing is paid until the dialog has taken the card.
    void cardOfTheOpeningNeedsTheDialog()
    {
        open(Money::fromYuan(100));
        storedValueCard(Money::fromYuan(500), QStringLiteral("否"));
        // The card is in the session but not confirmed, so the button must run the step first.
        s().VipCardConfirmed = false; // from the hand, as the window loads it
        m_cardStep = [](CheckoutSession &) {}; // the dialog refused the password
        pad(QStringLiteral("40"));
        m_entry->btnGcheckChange(slot(QStringLiteral("IdCard")));
        QCOMPARE(m_cardSteps, 1);
        // The "40" answer stays queued and is used on the next press.
        QVERIFY(dialogs().proposals.isEmpty());
        QCOMPARE(s().PaySlots[slot(QStringLiteral("IdCard"))].PayMoney, QString());
        // Taken by the dialog: the amount is asked and recorded.
        m_cardStep = [](CheckoutSession &s) { s.VipCardConfirmed = true; };
        m_entry->btnGcheckChange(slot(QStringLiteral("IdCard")));
        QCOMPARE(m_cardSteps, 2);
        QCOMPARE(s().PaySlots[slot(QStringLiteral("IdCard"))].PayMoney, QStringLiteral("40.00"));
        // Once taken, the next payment does not ask again.
        pad(QStringLiteral("10"));
        m_entry->btnGcheckChange(slot(QStringLiteral("IdCard")));
        // No new step: the card was confirmed by the earlier press.
        QCOMPARE(m_cardSteps, 2);
    }

    void nothingWhileLoading()
    {
        open(Money::fromYuan(100));
        s().isLoading = true;
        pad(QStringLiteral("40"));
        // Returns the field to focus; empty means nothing happened and the pad was not opened.
        QCOMPARE(m_entry->btnGcheckChange(slot(QStringLiteral("XianJin"))), QString());
        QVERIFY(dialogs().proposals.isEmpty());
        QCOMPARE(s().PaySlots[0].PayMoney, QString());
    }

    // The card and on-account types need the head office, whether it does
    // not answer or the program has none; the focus stays.
    void headOfficeGone_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::newRow("unreachable") << true;
        QTest::newRow("none at all") << false;
    }
    void headOfficeGone()
    {
        QFETCH(bool, configured);
        // Both rows must behave the same, whether a head office is configured or not.
        desk().headOfficeSet = configured;
        open(Money::fromYuan(100));
        storedValueCard(Money::fromYuan(500), QStringLiteral("否"));
        // Set after open(), so opening still loads as usual and only the payment sees the head
        // office down.
        desk().headOfficeUp = false;
        pad(QStringLiteral("40"));
        // Refused before the pad, so the queued "40" stays unused.
        QCOMPARE(m_entry->btnGcheckChange(slot(QStringLiteral("IdCard"))), QString());
        QCOMPARE(shown(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
        QVERIFY(dialogs().proposals.isEmpty());
        // Cash does not need it.
        QCOMPARE(m_entry->btnGcheckChange(slot(QStringLiteral("XianJin"))), QStringLiteral("EdtAcceptMoney"));
        // Cash takes the "40" the card button left unused.
        QCOMPARE(s().PaySlots[0].PayMoney, QStringLiteral("40.00"));
    }
};

QTEST_GUILESS_MAIN(TestPaymentEntry)
#include "tst_paymententry.moc"
