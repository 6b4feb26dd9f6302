// Settling a bill: the checks and the discount approval before anything is
// written, then the header, payment rows, hands, beds, lines and tickets
// written together or not at all; a bill settled exactly once when two
// workstations press at the same moment; the bill settled is the bill the
// window showed.
#include "checkout/CheckoutCommit.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QTest>
#include <barrier>
#include <future>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

Money yuan(qint64 y)
{
    return Money::fromYuan(y);
}

Money cents(qint64 c)
{
    return Money::fromRaw(c * 100);
}

// A checkout workstation that settles.
struct CommitDesk : CheckoutDesk
{
    using CheckoutDesk::CheckoutDesk;
    RecordedVisualCard visualCard;

    std::unique_ptr<CheckoutCommit> commit(CheckoutSession &s)
    {
        return std::make_unique<CheckoutCommit>(s, ws.ctx->session, readCommitSettings(db()), &visualCard);
    }
};

// What a bill left in the store, to compare before and after.
QStringList billState(Db &db, const QString &ktsn)
{
    QStringList out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT CKSN, CheckOutTimes, isCheckOut, CheckLsh, CheckoutDate FROM CY_CheckOut "
                                                      "WHERE KTSN = ? ORDER BY CKSN"),
                                       {ktsn}))
        out << QStringLiteral("header %1 %2 %3 %4 %5")
                   .arg(r.value(0).toString(), QString::number(r.value(1).toDouble()), r.value(2).toString(),
                        r.value(3).toString(), r.value(4).toString());
    out << QStringLiteral("rows %1").arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOutDetail d JOIN CY_CheckOut h "
                                                                  "ON h.CKSN = d.CKSN WHERE h.KTSN = ?"),
                                                   {ktsn})
                                              .toInt());
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT YKSN, Status, isCheckout, COALESCE(CheckoutDate, '') FROM CY_OpenDisk "
                                                      "WHERE KTSN = ? ORDER BY YKSN"),
                                       {ktsn}))
        out << QStringLiteral("hand %1 %2 %3 %4")
                   .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString());
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT BuyItemLsh, isCheckOut, COALESCE(CheckoutDate, ''), "
                                                      "COALESCE(SvrEndTime, '') FROM CY_BuyDish WHERE KTSN = ? ORDER BY BuyItemLsh"),
                                       {ktsn}))
        out << QStringLiteral("line %1 %2 %3 %4")
                   .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString());
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT RoomDetailSN, UseBedNumber FROM SN_RoomDetail ORDER BY RoomDetailSN")))
        out << QStringLiteral("beds %1 %2").arg(r.value(0).toString(), r.value(1).toString());
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT LshCode, CurYear, CurMonth, CurDay, CurLsh FROM Sys_Maxlsh "
                                                      "ORDER BY LshCode, CurYear, CurMonth, CurDay")))
        out << QStringLiteral("counter %1 %2%3%4 %5")
                   .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                        r.value(4).toString());
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT TaoPiaoID, Status FROM TP_TaoPiao ORDER BY TaoPiaoID")))
        out << QStringLiteral("ticket %1 %2").arg(r.value(0).toString(), r.value(1).toString());
    return out;
}

} // namespace

class TestCheckoutCommit : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<CommitDesk> m_desk;

    CommitDesk &desk() { return *m_desk; }
    Db &db() { return m_desk->db(); }

    // A bill of one hand on A01 (2 guests) with one service line per price.
    QString addBill(const QString &ktsn, const QList<int> &prices, int persons = 2)
    {
        frontdesk::Hand h = billHand(ktsn, ktsn, QStringLiteral("A01"), QStringLiteral("A01房"), QString());
        h.PersonNum = persons;
        frontdesk::insertHand(db(), h);
        int i = 0;
        for (int price : prices)
            orders::insertOrderLine(db(), billLine(h, ktsn + QStringLiteral("-%1").arg(++i), QStringLiteral("101"),
                                                   QStringLiteral("足疗60分钟"), QStringLiteral("NOR"), QStringLiteral("C01"),
                                                   QStringLiteral("钟"), price, 1));
        return ktsn;
    }
    // Received exactly the amount due, without touching a payment button.
    static void payExactly(CheckoutSession &s)
    {
        s.EdtAcceptMoney = s.EdtRealMoney;
        s.EdtReturnMoney = Money();
    }
    void setOperator(const QString &isAgioAudit, double rate)
    {
        db().exec(QStringLiteral("UPDATE Sys_Account SET isAgioAudit = ?, AgioRate = ? WHERE EmployeSN = '002'"),
                  {isAgioAudit, rate});
        desk().ws.loginAs(QStringLiteral("002"));
    }
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toInt();
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CommitDesk>(*m_testDb, true);
    }
    void cleanup()
    {
        m_desk.reset();
        m_testDb.reset();
    }

    // A bill of 120 with nothing entered: one cash row of 120; the number
    // of the business date even after midnight; hands, beds and lines.
    void firstSettlementInCash()
    {
        addBill(QStringLiteral("KP1"), {120});
        db().exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = 1 WHERE RoomDetailSN = 'A01'"));
        desk().ws.clock.set(QDateTime(QDate(2026, 12, 8), QTime(0, 30)));
        auto s = desk().open(QStringLiteral("KP1"));
        s->BuziDate = QStringLiteral("2026-12-07");
        s->BanCiName = QStringLiteral("晚班");
        QCOMPARE(s->EdtRealMoney, yuan(120));
        payExactly(*s);
        auto c = desk().commit(*s);
        QList<bool> buttons;
        c->settleButtons = [&](bool on) { buttons << on; };
        QCOMPARE(c->settle(), CommitResult::Settled);
        QCOMPARE(c->state(), CommitState::Settled);
        QCOMPARE(buttons, QList<bool>{false});

        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        QVERIFY(h);
        QCOMPARE(h->CKSN, QStringLiteral("SN2612070001"));
        QCOMPARE(h->CheckOutTimes, 1.0);
        QCOMPARE(h->isCheckOut, QStringLiteral("y"));
        QVERIFY(!h->CheckLsh.isEmpty());
        QCOMPARE(h->CheckTypeName, QStringLiteral("现金:120.00"));
        QCOMPARE(h->AgioAuditor, QStringLiteral("收银员"));
        QCOMPARE(h->CheckoutDate, QStringLiteral("2026-12-07"));
        QCOMPARE(h->RiceMarketName, QStringLiteral("晚班"));
        QCOMPARE(h->RealMoney, yuan(120));
        QCOMPARE(h->FrmKFMoney, yuan(120));
        const auto rows = readCheckoutPayments(db(), h->CKSN);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].CheckTypeID, QStringLiteral("XianJin"));
        QCOMPARE(rows[0].CheckTypeName, QStringLiteral("现金"));
        QCOMPARE(rows[0].RealMoney, yuan(120));
        QCOMPARE(rows[0].CheckDate, QStringLiteral("2026-12-07"));
        QCOMPARE(rows[0].KeyOperator, QStringLiteral("收银员"));
        const QStringList state = billState(db(), QStringLiteral("KP1"));
        QVERIFY(state.contains(QStringLiteral("hand KP1 4 y 2026-12-07")));
        QVERIFY(state.contains(QStringLiteral("line KP1-1 y 2026-12-07 ")));
        // Two guests leave a place where one bed was counted: 0, never below.
        QVERIFY(state.contains(QStringLiteral("beds A01 0")));
        QCOMPARE(count(QStringLiteral("SELECT isLock FROM CY_OpenDisk WHERE KTSN = 'KP1' AND isLock = 'n'")), 0);
        QVERIFY(desk().visualCard.written.isEmpty());

        // A second press writes nothing and opens nothing.
        QCOMPARE(c->settle(), CommitResult::AlreadySettled);
        QVERIFY(c->SaveCheckOut());
        QCOMPARE(billState(db(), QStringLiteral("KP1")), state);
        QCOMPARE(buttons, QList<bool>{false});
    }

    void acceptedAmount_data()
    {
        QTest::addColumn<int>("acceptedCents");
        QTest::addColumn<bool>("settles");
        QTest::newRow("one cent short passes") << 9999 << true;
        QTest::newRow("two cents short refused") << 9998 << false;
        QTest::newRow("exact") << 10000 << true;
    }
    void acceptedAmount()
    {
        QFETCH(int, acceptedCents);
        QFETCH(bool, settles);
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        s->EdtAcceptMoney = cents(acceptedCents);
        s->EdtReturnMoney = s->EdtAcceptMoney - s->EdtRealMoney;
        const QStringList before = billState(db(), QStringLiteral("KP1"));
        auto c = desk().commit(*s);
        QList<bool> buttons;
        c->settleButtons = [&](bool on) { buttons << on; };
        QCOMPARE(c->SaveCheckOut(), settles);
        if (settles) {
            QCOMPARE(readCheckoutPayments(db(), s->CKSN).size(), 1);
        } else {
            QCOMPARE(desk().ws.prompter.last(), QStringLiteral("实收金额应大于或等于应收金额"));
            QCOMPARE(c->state(), CommitState::Idle);
            QCOMPARE(buttons, (QList<bool>{false, true}));
            QCOMPARE(billState(db(), QStringLiteral("KP1")), before);
        }
    }

    // The checks before anything is written, in their order, each with its text.
    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("gifts below 0") << "dbItemGiveMoney" << "项目折扣/赠送小计不能小于0!";
        QTest::newRow("total below 0") << "EdtSumMoney" << "总金额不能小于0!";
        QTest::newRow("rate above 1") << "EdtCashAgioRate" << "总金额折扣率应大于等于0并小于等于1";
        QTest::newRow("vouchers out") << "EdtOutGiveGifts" << "本单有赠劵折扣,后台不允许再赠送赠劵!";
        QTest::newRow("change does not add up") << "EdtReturnMoney" << "实收金额不等于(应收金额+找零)";
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        addBill(QStringLiteral("KP1"), {100});
        db().exec(QStringLiteral("UPDATE SN_config SET isGiveGifts = 'n'"));
        // Vouchers handed out as typed: the totals are not formed again.
        desk().priced = field != QLatin1String("EdtOutGiveGifts");
        auto s = desk().open(QStringLiteral("KP1"));
        payExactly(*s);
        if (field == QLatin1String("dbItemGiveMoney"))
            s->dbItemGiveMoney = yuan(-1);
        else if (field == QLatin1String("EdtSumMoney"))
            s->EdtSumMoney = yuan(-1);
        else if (field == QLatin1String("EdtCashAgioRate"))
            s->EdtCashAgioRate = 1.1;
        else if (field == QLatin1String("EdtReturnMoney"))
            s->EdtReturnMoney = yuan(1);
        else {
            // Vouchers taken in and vouchers handed out.
            s->EdtSumMoney = yuan(100);
            s->EdtRealMoney = s->EdtAcceptMoney = yuan(90);
            s->EdtInGiftsMoney = yuan(10);
            s->EdtOutGiveGifts = yuan(5);
        }
        const QStringList before = billState(db(), QStringLiteral("KP1"));
        auto c = desk().commit(*s);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), message);
        QCOMPARE(desk().ws.prompter.last(), message);
        QCOMPARE(billState(db(), QStringLiteral("KP1")), before);
        if (field == QLatin1String("EdtOutGiveGifts"))
            QCOMPARE(s->EdtOutGiveGifts, Money());
    }

    // Signed bills and the like kept out of the takings must cover the bill.
    void signedBillOutOfTakings_data()
    {
        QTest::addColumn<int>("signedAmount");
        QTest::addColumn<bool>("settles");
        QTest::newRow("80 on 100 refused") << 80 << false;
        QTest::newRow("100 on 100") << 100 << true;
    }
    void signedBillOutOfTakings()
    {
        QFETCH(int, signedAmount);
        QFETCH(bool, settles);
        db().exec(QStringLiteral("UPDATE SN_config SET isQdPDJlcInCw = 'NW'"));
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        const int slot = s->slotOf(QStringLiteral("QianDan"));
        QVERIFY(slot >= 0);
        s->PaySlots[slot].PayMoney = QString::number(signedAmount);
        s->EdtAcceptMoney = yuan(signedAmount);
        s->EdtReturnMoney = s->EdtAcceptMoney - s->EdtRealMoney;
        auto c = desk().commit(*s);
        if (!settles) {
            // 80 on 100 is also short of the amount due: the amount check comes first.
            s->EdtAcceptMoney = yuan(100);
            s->EdtReturnMoney = Money();
            QCOMPARE(c->settle(), CommitResult::Refused);
            QCOMPARE(c->refusal(), QStringLiteral("签单金额不能小于应收金额!"));
            QVERIFY(!readCheckoutHeader(db(), QStringLiteral("KP1")));
            return;
        }
        QCOMPARE(c->settle(), CommitResult::Settled);
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        QCOMPARE(readCheckoutPayments(db(), h->CKSN).size(), 0);
        QCOMPARE(h->QianDanMoney, yuan(100));
        QCOMPARE(h->AgioZsSumMoney, yuan(100));
        QCOMPARE(h->RealMoney, Money());
        QCOMPARE(h->CheckTypeName, QStringLiteral(" 签单:100"));
    }

    // The bill rate approved by the operator, by a member card, or by an
    // authoriser through the supervisor dialog, before anything is written.
    void discountApproval_data()
    {
        QTest::addColumn<QString>("isAgioAudit");
        QTest::addColumn<double>("ownRate");
        QTest::addColumn<QString>("cardKind");
        QTest::addColumn<double>("cardRate");
        QTest::addColumn<QString>("billRate");
        QTest::addColumn<int>("cashOff");
        QTest::addColumn<double>("auditorRate"); // -1: nobody authorises
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("settles");
        QTest::addColumn<QString>("auditor");
        QTest::newRow("operator at 0.8 settles 0.9, effective 0.85")
            << "y" << 0.8 << "" << 1.0 << "0.9" << 5 << -1.0 << false << true << "收银员";
        QTest::newRow("0.7 without a card asks, nobody") << "y" << 0.8 << "" << 1.0 << "0.7" << 0 << -1.0 << true << false << "";
        QTest::newRow("0.7 asks, authoriser at 0.75 too weak")
            << "y" << 0.8 << "" << 1.0 << "0.7" << 0 << 0.75 << true << false << "";
        QTest::newRow("0.7 asks, authoriser at 0.6") << "y" << 0.8 << "" << 1.0 << "0.7" << 0 << 0.6 << true << true << "店长";
        QTest::newRow("operator without the right, any rate below 1 asks")
            << "n" << 0.5 << "" << 1.0 << "0.9" << 0 << 0.6 << true << true << "店长";
        QTest::newRow("discount card at 0.9 settles 0.9") << "n" << 1.0 << "YhkCard" << 0.9 << "0.9" << 0 << -1.0 << false << true
                                                          << "收银员";
        QTest::newRow("discount card at 0.9, 0.5 typed over it asks")
            << "n" << 1.0 << "YhkCard" << 0.9 << "0.5" << 0 << -1.0 << true << false << "";
    }
    void discountApproval()
    {
        QFETCH(QString, isAgioAudit);
        QFETCH(double, ownRate);
        QFETCH(QString, cardKind);
        QFETCH(double, cardRate);
        QFETCH(QString, billRate);
        QFETCH(int, cashOff);
        QFETCH(double, auditorRate);
        QFETCH(bool, asked);
        QFETCH(bool, settles);
        QFETCH(QString, auditor);
        setOperator(isAgioAudit, ownRate);
        db().exec(QStringLiteral("UPDATE CY_config SET isAgioAudit = 'n'"));
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        s->VipCardKind = cardKind;
        s->VipAgioRate = cardRate;
        s->enterIn(AmountEdit::EdtCashAgioRate, billRate);
        if (cashOff)
            s->enterIn(AmountEdit::EdtCashAgioMoney, QString::number(cashOff));
        payExactly(*s);
        if (auditorRate >= 0)
            desk().dialogs.audits << AuditAnswer{QStringLiteral("店长"), QStringLiteral("y"), auditorRate};
        auto c = desk().commit(*s);
        QCOMPARE(c->SaveCheckOut(), settles);
        QCOMPARE(desk().dialogs.auditCodes.contains(QStringLiteral("AgioRate")), asked);
        if (settles)
            QCOMPARE(readCheckoutHeader(db(), QStringLiteral("KP1"))->AgioAuditor, auditor);
        else
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE KTSN = 'KP1' AND isCheckOut = 'y'")), 0);
        if (auditorRate > 0.7 && !settles)
            QCOMPARE(c->refusal(), QStringLiteral("审核人的折扣权限不够!"));
    }

    // A bill whose lines are all given: its effective rate is 1, so an
    // operator with the approval right settles it unasked.
    void allGivenBill()
    {
        setOperator(QStringLiteral("y"), 0.9);
        addBill(QStringLiteral("KP1"), {100});
        desk().priced = false;
        auto s = desk().open(QStringLiteral("KP1"));
        s->EdtSumMoney = yuan(100);
        s->ItemGiveMoney = yuan(100);
        s->EdtRealMoney = s->EdtAcceptMoney = s->EdtReturnMoney = Money();
        auto c = desk().commit(*s);
        QCOMPARE(c->settle(), CommitResult::Settled);
        QVERIFY(desk().dialogs.auditCodes.isEmpty());
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        QCOMPARE(h->CheckTypeName, QStringLiteral("赠劵"));
        QCOMPARE(readCheckoutPayments(db(), h->CKSN).size(), 0);
    }

    // A press while the authorisation is open does nothing at all; the
    // first press then settles.
    void pressWhileDeciding()
    {
        setOperator(QStringLiteral("y"), 0.8);
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        s->enterIn(AmountEdit::EdtCashAgioRate, QStringLiteral("0.7"));
        payExactly(*s);
        auto c = desk().commit(*s);
        std::optional<CommitResult> inner;
        int shownBefore = 0;
        desk().dialogs.onSupervisor = [&] {
            shownBefore = int(desk().ws.prompter.shown.size());
            inner = c->settle();
        };
        desk().dialogs.audits << AuditAnswer{QStringLiteral("店长"), QStringLiteral("y"), 0.6};
        QCOMPARE(c->settle(), CommitResult::Settled);
        QCOMPARE(inner, std::optional<CommitResult>(CommitResult::Busy));
        QCOMPARE(int(desk().ws.prompter.shown.size()), shownBefore);
        QCOMPARE(desk().dialogs.auditCodes.size(), 1);
        QCOMPARE(readCheckoutPayments(db(), s->CKSN).size(), 1);
    }

    // Settled again on a later date and shift: the number stays, the
    // header counts two settlements, only the new payment rows are left,
    // and header, rows, hands and lines move to the new date and shift;
    // beds and technicians are not touched again.
    void settledAgainLater()
    {
        addBill(QStringLiteral("KP1"), {120});
        {
            auto s = desk().open(QStringLiteral("KP1"));
            payExactly(*s);
            QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        }
        db().exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = 2 WHERE RoomDetailSN = 'A01'"));
        const QString lshBefore = readCheckoutHeader(db(), QStringLiteral("KP1"))->CheckLsh;
        desk().ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(20, 0)));
        auto s = desk().session(QStringLiteral("KP1"));
        s->BuziDate = QStringLiteral("2024-03-06");
        s->BanCiName = QStringLiteral("晚班");
        s->ResetCardState();
        QVERIFY(s->load());
        QCOMPARE(s->isReCheckout, QStringLiteral("y"));
        payExactly(*s);
        QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        QCOMPARE(h->CKSN, QStringLiteral("SN2403050002")); // the sample store's settled bill has 0001
        QCOMPARE(h->CheckOutTimes, 2.0);
        QVERIFY(h->CheckLsh != lshBefore);
        QCOMPARE(h->CheckoutDate, QStringLiteral("2024-03-06"));
        QCOMPARE(h->RiceMarketName, QStringLiteral("晚班"));
        const auto rows = readCheckoutPayments(db(), h->CKSN);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].CheckDate, QStringLiteral("2024-03-06"));
        QCOMPARE(rows[0].RiceMarketName, QStringLiteral("晚班"));
        const QStringList state = billState(db(), QStringLiteral("KP1"));
        QVERIFY(state.contains(QStringLiteral("hand KP1 4 y 2024-03-06")));
        QVERIFY(state.contains(QStringLiteral("line KP1-1 y 2024-03-06 ")));
        QVERIFY(state.contains(QStringLiteral("beds A01 2")));
    }

    // Another workstation added or changed a line after the window priced
    // the bill: nothing is settled and the window is told to read it again.
    void billChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("line added") << "add";
        QTest::newRow("quantity changed") << "number";
        QTest::newRow("line cancelled") << "cancel";
        QTest::newRow("service started") << "status";
    }
    void billChangedMeanwhile()
    {
        QFETCH(QString, change);
        addBill(QStringLiteral("KP1"), {100, 50});
        auto s = desk().open(QStringLiteral("KP1"));
        payExactly(*s);
        if (change == QLatin1String("add")) {
            const auto h = frontdesk::handFromRecord(*db().row(QStringLiteral("SELECT * FROM CY_OpenDisk WHERE YKSN = 'KP1'")));
            orders::insertOrderLine(db(), billLine(h, QStringLiteral("KP1-9"), QStringLiteral("101"), QStringLiteral("足疗60分钟"),
                                                   QStringLiteral("NOR"), QStringLiteral("C01"), QStringLiteral("钟"), 30, 1));
        } else if (change == QLatin1String("number")) {
            db().exec(QStringLiteral("UPDATE CY_BuyDish SET Number = 2 WHERE BuyItemLsh = 'KP1-2'"));
        } else if (change == QLatin1String("cancel")) {
            db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y' WHERE BuyItemLsh = 'KP1-2'"));
        } else {
            db().exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '1' WHERE BuyItemLsh = 'KP1-2'"));
        }
        const QStringList before = billState(db(), QStringLiteral("KP1"));
        auto c = desk().commit(*s);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), QStringLiteral("账单已被修改,请重新读取!"));
        QCOMPARE(billState(db(), QStringLiteral("KP1")), before);
        QCOMPARE(c->state(), CommitState::Idle);
    }

    // Timed lines still running end where the window priced them.
    void runningTimedLineEnds()
    {
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        payExactly(*s);
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET DishTypeFlag = 'TIM', SvrStartTime = '09:40', SvrEndTime = '', "
                                 "ParentBuyItemSN = '' WHERE BuyItemLsh = 'KP1-1'"));
        s->ReloadBuyItem();
        s->TimeItemEndDate = QStringLiteral("2024-03-05");
        s->TimeItemEndTime = QStringLiteral("10:00");
        QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        const auto r = db().row(QStringLiteral("SELECT ParentBuyItemSN, SvrEndTime, isCheckOut FROM CY_BuyDish WHERE BuyItemLsh = 'KP1-1'"));
        QCOMPARE(r->value(0).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(r->value(1).toString(), QStringLiteral("10:00"));
        QCOMPARE(r->value(2).toString(), QStringLiteral("y"));
    }

    // One ticket entered on two open bills settles one of them; the other
    // is refused with the ticket's number and keeps nothing.
    void oneTicketOnTwoBills()
    {
        addBill(QStringLiteral("KP1"), {100});
        addBill(QStringLiteral("KP2"), {100});
        db().exec(QStringLiteral("INSERT INTO TP_TaoPiao (TaoPiaoID, CheckTypeID, Status) VALUES ('T0009', 'TP01', '1')"));
        auto a = desk().open(QStringLiteral("KP1"));
        auto b = desk().open(QStringLiteral("KP2"));
        for (const char *bill : {"KP1", "KP2"})
            db().exec(QStringLiteral("INSERT INTO CY_CheckOutTpTq (KTSN, CheckTypeID, CheckTypeName, IsSystem, VipID, VipPage, "
                                     "CheckValue, SumCheckValue) VALUES (?, 'TP01', '百元套票', 'P1', 'T0009', 1, 80, 80)"),
                      {QString::fromLatin1(bill)});
        for (auto *s : {a.get(), b.get()}) {
            s->EdtAcceptMoney = yuan(20);
            s->EdtRealMoney = yuan(20);
            s->EdtReturnMoney = Money();
            s->EdtTaoPiaoValue = yuan(80);
        }
        {
            auto c = desk().commit(*a);
            const CommitResult r = c->settle();
            QVERIFY2(c->refusal().isEmpty(), qPrintable(c->refusal()));
            QCOMPARE(r, CommitResult::Settled);
        }
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        const auto rows = readCheckoutPayments(db(), h->CKSN);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].CheckTypeID, QStringLiteral("TP01"));
        QCOMPARE(rows[1].RealMoney, yuan(80));
        QCOMPARE(rows[1].VipType, QStringLiteral("P1"));
        QCOMPARE(rows[1].VipPriorValue, 1.0);
        QCOMPARE(h->CheckTypeName, QStringLiteral("现金:20.00 百元套票:80.00"));
        QCOMPARE(h->RealMoney, yuan(100));
        QCOMPARE(db().scalar(QStringLiteral("SELECT CKSN FROM CY_CheckOutTpTq WHERE KTSN = 'KP1' AND IsSystem = 'P1'")).toString(), h->CKSN);

        const QStringList before = billState(db(), QStringLiteral("KP2"));
        auto c = desk().commit(*b);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), QStringLiteral("T0009该套票已用!"));
        QCOMPARE(billState(db(), QStringLiteral("KP2")), before);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COALESCE(CKSN, '') FROM CY_CheckOutTpTq WHERE KTSN = 'KP2' AND IsSystem = 'P1'")).toString(),
                 QString());
    }

    // A failure at any write leaves the bill as it was, and the window idle.
    void failureAtEachWrite_data()
    {
        QTest::addColumn<QString>("write");
        for (const char *w : {"hands", "number", "stock", "commission", "payments", "tickets", "header", "lines"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void failureAtEachWrite()
    {
        QFETCH(QString, write);
        addBill(QStringLiteral("KP1"), {100});
        db().exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = 2 WHERE RoomDetailSN = 'A01'"));
        db().exec(QStringLiteral("INSERT INTO TP_TaoPiao (TaoPiaoID, CheckTypeID, Status) VALUES ('T0009', 'TP01', '1')"));
        auto s = desk().open(QStringLiteral("KP1"));
        db().exec(QStringLiteral("INSERT INTO CY_CheckOutTpTq (KTSN, CheckTypeID, CheckTypeName, IsSystem, VipID, VipPage, "
                                 "CheckValue, SumCheckValue) VALUES ('KP1', 'TP01', '百元套票', 'P1', 'T0009', 1, 80, 80)"));
        s->EdtRealMoney = s->EdtAcceptMoney = yuan(20);
        s->EdtReturnMoney = Money();
        s->EdtTaoPiaoValue = yuan(80);
        const QStringList before = billState(db(), QStringLiteral("KP1"));
        auto c = desk().commit(*s);
        // Failing after the write's statements: the probe of the write
        // after it, or the end of the unit for the last.
        c->setWriteProbe([&](const QString &w) {
            if (w == write)
                throw DbError(QStringLiteral("injected"));
        });
        QVERIFY_THROWS_EXCEPTION(DbError, c->settle());
        QCOMPARE(c->state(), CommitState::Idle);
        QCOMPARE(billState(db(), QStringLiteral("KP1")), before);
        // The window settles it afterwards.
        c->setWriteProbe({});
        QCOMPARE(c->settle(), CommitResult::Settled);
        QVERIFY(billState(db(), QStringLiteral("KP1")).contains(QStringLiteral("ticket T0009 2")));
    }

    // The head office cannot be reached: a cash bill settles in the store,
    // a card payment is refused, a points card asks (否 writes nothing).
    void headOfficeUnreachable()
    {
        desk().headOfficeUp = false;
        addBill(QStringLiteral("KP1"), {100});
        addBill(QStringLiteral("KP2"), {100});
        addBill(QStringLiteral("KP3"), {100});
        {
            auto s = desk().open(QStringLiteral("KP1"));
            payExactly(*s);
            QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        }
        {
            auto s = desk().open(QStringLiteral("KP2"));
            const int slot = s->slotOf(QStringLiteral("IdCard"));
            s->PaySlots[slot].PayMoney = QStringLiteral("100");
            s->PaySlots[slot].VipID = QStringLiteral("IC0001");
            s->PaySlots[slot].VipType = QStringLiteral("IdCard");
            payExactly(*s);
            const QStringList before = billState(db(), QStringLiteral("KP2"));
            auto c = desk().commit(*s);
            QCOMPARE(c->settle(), CommitResult::Refused);
            QCOMPARE(c->refusal(), QStringLiteral("网络问题,不能连接总店数据库!"));
            QCOMPARE(billState(db(), QStringLiteral("KP2")), before);
        }
        {
            auto s = desk().open(QStringLiteral("KP3"));
            s->VipCardKind = QStringLiteral("JiFenCard");
            s->VipCardCode = QStringLiteral("JF0001");
            payExactly(*s);
            const QStringList before = billState(db(), QStringLiteral("KP3"));
            desk().ws.prompter.answers << false;
            auto c = desk().commit(*s);
            QCOMPARE(c->settle(), CommitResult::Refused);
            const auto &asked = desk().ws.prompter.shown.last();
            QVERIFY(asked.question);
            QVERIFY(asked.defaultNo);
            QCOMPARE(asked.text, QStringLiteral("网络问题,不能连接总店数据库!本单积分卡不能积分,继续结帐吗?"));
            QCOMPARE(billState(db(), QStringLiteral("KP3")), before);
            desk().ws.prompter.answers << true;
            QCOMPARE(c->settle(), CommitResult::Settled);
        }
    }

    // Two workstations press at the same moment on one bill, over many
    // rounds: one settles it, the other is told and stores nothing, and no
    // settlement number is drawn for the loser.
    void twoWorkstationsOneBill()
    {
        const int rounds = 8;
        QStringList bills;
        for (int i = 0; i < rounds; ++i)
            bills << addBill(QStringLiteral("KR%1").arg(i), {100});
        std::barrier meet(2);
        auto station = [&](const QString &computer) {
            CommitDesk d(*m_testDb, false, computer);
            QList<CommitResult> results;
            for (const QString &bill : std::as_const(bills)) {
                auto s = d.open(bill);
                payExactly(*s);
                auto c = d.commit(*s);
                meet.arrive_and_wait();
                results << c->settle();
                meet.arrive_and_wait();
            }
            return std::make_pair(results, d.ws.prompter.texts());
        };
        auto first = std::async(std::launch::async, station, QStringLiteral("PC1"));
        auto second = std::async(std::launch::async, station, QStringLiteral("PC2"));
        const auto a = first.get();
        const auto b = second.get();
        for (int i = 0; i < rounds; ++i) {
            const bool aWon = a.first[i] == CommitResult::Settled;
            const bool bWon = b.first[i] == CommitResult::Settled;
            QVERIFY2(aWon != bWon, qPrintable(QStringLiteral("round %1").arg(i)));
            QCOMPARE(aWon ? b.first[i] : a.first[i], CommitResult::Refused);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE KTSN = ?"), {bills[i]}), 1);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOutDetail d JOIN CY_CheckOut h ON h.CKSN = d.CKSN "
                                          "WHERE h.KTSN = ?"),
                           {bills[i]}),
                     1);
        }
        QCOMPARE(int(a.second.count(QStringLiteral("该单已空牌或已结帐!")) + b.second.count(QStringLiteral("该单已空牌或已结帐!"))),
                 rounds);
        // One number per settled bill, none for the losers.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT CKSN) FROM CY_CheckOut WHERE KTSN LIKE 'KR%' AND CKSN LIKE 'SN%'")),
                 rounds);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE CKSN = ?"),
                       {QStringLiteral("SN240305%1").arg(rounds + 1, 4, 10, QLatin1Char('0'))}),
                 1);
    }

    // The same for a re-settlement: the header is claimed on the count and
    // serial the windows loaded.
    void twoWorkstationsSettleAgain()
    {
        addBill(QStringLiteral("KP1"), {100});
        {
            auto s = desk().open(QStringLiteral("KP1"));
            payExactly(*s);
            QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        }
        CommitDesk other(*m_testDb, false, QStringLiteral("PC2"));
        auto a = desk().open(QStringLiteral("KP1"));
        auto b = other.open(QStringLiteral("KP1"));
        payExactly(*a);
        payExactly(*b);
        QCOMPARE(desk().commit(*a)->settle(), CommitResult::Settled);
        auto c = other.commit(*b);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), QStringLiteral("该单已空牌或已结帐!"));
        QCOMPARE(readCheckoutHeader(db(), QStringLiteral("KP1"))->CheckOutTimes, 2.0);
        QCOMPARE(readCheckoutPayments(db(), a->CKSN).size(), 1);
    }

    void sumOtherPayMoney()
    {
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        const int dollars = s->slotOf(desk().bills.dollars);
        QVERIFY(dollars >= 0);
        s->PaySlots[dollars].PayMoney = QStringLiteral("10");
        s->PaySlots[s->slotOf(QStringLiteral("XianJin"))].PayMoney = QStringLiteral("30");
        s->PaySlots[s->slotOf(QStringLiteral("ShuaKa"))].PayMoney = QStringLiteral("5");
        auto c = desk().commit(*s);
        QCOMPARE(c->SumOtherPayMoney(QStringLiteral("XianJin")), yuan(75));
        QCOMPARE(c->SumOtherPayMoney(desk().bills.dollars), yuan(35));
    }
};

QTEST_GUILESS_MAIN(TestCheckoutCommit)
#include "tst_checkoutcommit.moc"
