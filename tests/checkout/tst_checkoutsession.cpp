// The checkout session without a screen: what opening a bill loads and
// writes, the input services, and the amount edits with the bill rate.
#include "tests/checkout/CheckoutFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

// Drives a checkout session against a test database with no screen, one test per behaviour:
// opening a bill and what that loads and writes, the input dialogs, Enter in the amount edits with
// the bill rate, and leaving. Before every test, init builds a fresh TestDb and a CheckoutDesk
// over it; cleanup drops them in reverse, so no state passes between tests. Each test opens a
// sample bill through the desk, changes rows or session fields, then checks the session's fields,
// rows read back through the desk's Db, and the texts the desk's prompter recorded. Dialog and
// prompter answers are queued on the desk beforehand, and the session consumes them in order.
class TestCheckoutSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // The desk under test, built over m_testDb. Every test reaches the database, the sample bill
    // keys, the queued dialogs and the prompter through it, using the helpers below.
    std::unique_ptr<CheckoutDesk> m_desk;

    CheckoutDesk &desk() { return *m_desk; }
    // The desk's database connection. Tests use it both to prepare rows before a step and to read
    // back what the session wrote.
    Db &db() { return m_desk->db(); }
    // Keys of the sample bills, cards, payment and coupon types held in the desk's seeded data.
    const SampleCheckout &bills() { return m_desk->bills; }

    // Sets one member card's stored balance and its own discount rate, by card code. Tests call it
    // before open, because the card is read while the bill loads.
    void setCard(const QString &code, double balance, double rate)
    {
        db().exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = ?, AgioRate = ? WHERE CardCode = ?"), {balance, rate, code});
    }
    // After a join or split the window loads the hands again with its lines open.
    void reloadAfterJoin(CheckoutSession &s)
    {
        // The lines are read again before LoadOpenBill, in the order the window uses after a join
        // or split. The card-rate tests check what this pair writes to the lines, which a first
        // opening leaves alone.
        s.ReloadBuyItem();
        s.LoadOpenBill();
    }

private slots:
    void init()
    {
        // Placed first, so its check comes before any TestDb or desk is created.
        LUMBA_REQUIRE_DB();
        // A new database and desk for every test, so each sample bill starts from the same rows
        // whatever an earlier test wrote.
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
    }
    void cleanup()
    {
        // The desk goes before the database it was built on, the reverse of init.
        m_desk.reset();
        m_testDb.reset();
    }

    // ---- loading ----

    void threeHandsWithTheCardOnTheSecond()
    {
        // Opening the three-hand bill reads all three open hands. Their rooms, room names and
        // dining rooms are joined with ';' in hand order, so the two hands on A01 appear twice.
        auto s = desk().open(bills().threeHands);
        QCOMPARE(s->qryOpenHand.size(), 3);
        QCOMPARE(s->RoomDetailSNs, QStringLiteral("A01;A01;A02"));
        QCOMPARE(s->RoomDetailNames, QStringLiteral("A01房;A01房;A02房"));
        QCOMPARE(s->DiningRoomSNs, QStringLiteral("R01;R01;R01"));
        QCOMPARE(s->DishCardSns, QStringLiteral("S01;S02"));
        QCOMPARE(s->PersonNumber, 4.0);
        // EdtItemCheckMoney holds the bill's deposits, 70. The totals later subtract them, as
        // totalsAreThoseOfTheBillPricing shows.
        QCOMPARE(s->EdtItemCheckMoney, Money::fromYuan(70));
        QCOMPARE(s->OpenDeskTime, QStringLiteral("2024-03-05 09:30"));
        QCOMPARE(s->VipCardCode, QStringLiteral("IC0001"));
        QCOMPARE(s->VipCardKind, QStringLiteral("IdCard"));
        // The card's type, balance and caption come from the card found on the hands; here usable
        // money equals the balance.
        QCOMPARE(s->VipBalance, Money::fromYuan(1000));
        QCOMPARE(s->VipUsableMoney, Money::fromYuan(1000));
        QCOMPARE(s->VipCardTypeID, QStringLiteral("01"));
        QCOMPARE(s->GCheckBoxCaption, QStringLiteral("充值卡:IC0001"));
        QCOMPARE(s->qryBuyItem.size(), 3);
        // 'n' and no stored check row: the bill has never been settled, so this is a first
        // settlement.
        QCOMPARE(s->isReCheckout, QStringLiteral("n"));
        QVERIFY(!s->qryCheckStored);
        // qryCheck is formed in memory from the hands. The readCheckoutHeader check below shows
        // that no header row is written by opening.
        QCOMPARE(s->qryCheck.CKSN, bills().threeHands);
        QCOMPARE(s->qryCheck.OpenRoomer, QStringLiteral("管理员")); // of the last hand read
        QCOMPARE(s->qryCheck.RoomDetailSN, QStringLiteral("A01;A01;A02"));
        QCOMPARE(s->qryCheck.CheckoutDate, QStringLiteral("2024-03-05"));
        QCOMPARE(s->qryCheck.RiceMarketName, QStringLiteral("早班"));
        QCOMPARE(s->qryCheck.AgioRate, 1.0);
        // The title joins the date, the shift and the count of this settlement; the settled sample
        // bill shows its second settlement in resettlementShowsEarlierPayments.
        QCOMPARE(s->TitlePanel, QStringLiteral(" 2024-03-05 早班 第1次结帐"));
        // Nothing of the settled-bill row is stored by opening.
        QVERIFY(!readCheckoutHeader(db(), bills().threeHands));
        // The payment buttons: system and own types, but neither count,
        // period nor room-account cards, nor tickets and coupons.
        QVERIFY(s->slotOf(QStringLiteral("XianJin")) == 0);
        // slotOf gives -1 for a type with no payment button, so any value of 0 or more means the
        // bill's own dollars type got a slot.
        QVERIFY(s->slotOf(bills().dollars) >= 0);
        for (const QString &none : {QStringLiteral("JiCiCard"), QStringLiteral("ShiDuanCard"), QStringLiteral("KFCheck"),
                                    bills().cashCoupon, bills().cashTicket})
            QCOMPARE(s->slotOf(none), -1);
        // On a first settlement nothing was paid earlier, so each slot's OldPayMoney is the text
        // "0".
        QCOMPARE(s->PaySlots[0].OldPayMoney, QStringLiteral("0"));
        QCOMPARE(s->PaySlots[0].caption, QStringLiteral("现金"));
        // Opening a valid bill shows no message at all.
        QVERIFY(desk().ws.prompter.shown.isEmpty());
    }

    void subCardPaysThroughItsMainCard()
    {
        // This bill's card is a sub-card. The session pays through main card IC0001 and keeps the
        // sub-card in VipAttachCode, yet takes the sub-card's own type. Usable money, 300, is less
        // than the main card's balance of 1000.
        auto s = desk().open(bills().subCardBill);
        QCOMPARE(s->VipCardCode, QStringLiteral("IC0001"));
        QCOMPARE(s->VipAttachCode, bills().subCard);
        QCOMPARE(s->VipCardKind, QStringLiteral("IdCard"));
        QCOMPARE(s->VipUsableMoney, Money::fromYuan(300));
        QCOMPARE(s->VipBalance, Money::fromYuan(1000));
        QCOMPARE(s->VipCardTypeID, bills().subCardType);
        QCOMPARE(s->GCheckBoxCaption, QStringLiteral("充值卡:IC0001"));
    }

    // The card's own rate goes onto the lines only when they are loaded
    // (after a join or split), and the ini option may withhold it.
    void cardDiscountWithheld_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("expected");
        // option is the isNotAgioAtCheck value in the member ini, and every row uses card rate
        // 0.8. With 'e' the rate is withheld at balance 50 but applied at balance 0. 'y' withholds
        // it even at balance 0, and 'n' applies it even at balance 50.
        QTest::newRow("e, balance 50") << "e" << 50.0 << 1.0;
        QTest::newRow("e, balance 0") << "e" << 0.0 << 0.8;
        QTest::newRow("y") << "y" << 0.0 << 1.0;
        QTest::newRow("n") << "n" << 50.0 << 0.8;
    }
    void cardDiscountWithheld()
    {
        QFETCH(QString, option);
        QFETCH(double, balance);
        QFETCH(double, expected);
        // The balance comes from the row under test, and the card rate is 0.8 in every row.
        setCard(QStringLiteral("IC0001"), balance, 0.8);
        desk().memberIni.insert(QStringLiteral("isNotAgioAtCheck"), option);
        auto s = desk().open(bills().threeHands);
        QCOMPARE(desk().lineRate(QStringLiteral("L0101")), 1.0); // the first loading writes nothing
        reloadAfterJoin(*s);
        for (const QString lsh : {QStringLiteral("L0101"), QStringLiteral("L0102"), QStringLiteral("L0103")})
            QCOMPARE(desk().lineRate(lsh), expected);
        // All three lines take the same rate, and the reloaded qryBuyItem agrees with the rows.
        QCOMPARE(s->qryBuyItem[0].AgioRate, expected);
    }

    void cardRateOutsideZeroToOneWritesNothing()
    {
        // A card rate of 1.2 lies outside 0..1, so no line rate is written. L0101 keeps 1, and
        // L0102 keeps the 0.95 set below.
        setCard(QStringLiteral("IC0001"), 0, 1.2);
        // Bound gifts switched on for type 01, to check that even so no line of the bill is marked
        // given.
        db().exec(QStringLiteral("UPDATE HY_CardType SET isBindGiveItem = 'y' WHERE CardTypeID = '01'"));
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET AgioRate = 0.95 WHERE BuyItemLsh = 'L0102'"));
        auto s = desk().open(bills().threeHands);
        reloadAfterJoin(*s);
        QCOMPARE(desk().lineRate(QStringLiteral("L0101")), 1.0);
        QCOMPARE(desk().lineRate(QStringLiteral("L0102")), 0.95);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE KTSN = ? AND isGive = 'y'"),
                             {bills().threeHands}).toInt(),
                 0);
    }

    // Given lines, lines covered by a card or coupon and lines that may not
    // be discounted keep their rate; settled and cancelled lines are never
    // written.
    void cardRateSkipsLinesThatDoNotTakeIt()
    {
        // Rate 0.7 would change every line. After opening and before the reload, each line gets
        // one mark that excludes it: given, not discountable, or covered by a Q2 coupon.
        setCard(QStringLiteral("IC0001"), 0, 0.7);
        auto s = desk().open(bills().threeHands);
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isGive = 'y' WHERE BuyItemLsh = 'L0101'"));
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isAgio = 'n' WHERE BuyItemLsh = 'L0102'"));
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET VipType = 'Q2' WHERE BuyItemLsh = 'L0103'"));
        reloadAfterJoin(*s);
        // All three lines keep rate 1 despite the 0.7 card.
        for (const QString lsh : {QStringLiteral("L0101"), QStringLiteral("L0102"), QStringLiteral("L0103")})
            QCOMPARE(desk().lineRate(lsh), 1.0);
    }

    void headOfficeDownWhileLoadingTheCard()
    {
        setCard(QStringLiteral("IC0001"), 0, 0.8);
        desk().headOfficeUp = false;
        // Starts false, so the true checked afterwards can only come from open: the window stays
        // when the card cannot be read.
        bool stays = false;
        auto s = desk().open(bills().threeHands, &stays);
        QVERIFY(stays);
        reloadAfterJoin(*s);
        QCOMPARE(s->VipCardCode, QStringLiteral("IC0001")); // from the hand
        // With the head office unreachable, the card code still comes from the hand. The balance
        // and caption stay empty, no card rate reaches the lines, and no message is shown.
        QCOMPARE(s->VipBalance, Money());
        QCOMPARE(s->GCheckBoxCaption, QString());
        QCOMPARE(desk().lineRate(QStringLiteral("L0101")), 1.0);
        QVERIFY(desk().ws.prompter.shown.isEmpty());
    }

    void headOfficeDownWhileLoadingEarlierCardPayments()
    {
        desk().headOfficeUp = false;
        // Starts true, so the false afterwards comes from open. For the settled bill, an
        // unreachable head office closes the window with the network message.
        bool stays = true;
        desk().open(bills().settledBill, &stays);
        QVERIFY(!stays);
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("网络问题,不能连接总店数据库!"));
    }

    // Each opening of an unsettled bill starts its coupon rows anew, and
    // clears the coverage its lines kept from a window that was not left
    // normally (a program that died with coupons applied).
    void reopeningRebuildsCouponsAndForgetsCoverage()
    {
        auto first = desk().open(bills().threeHands);
        // One row per active coupon type, in the types' order.
        QCOMPARE(first->qryTaoQuan.size(), 3);
        // Row 0 is the cash coupon, with AgioValue 50 and CheckValue 40; row 2 is the discount
        // coupon, worth 3.
        QCOMPARE(first->qryTaoQuan[0].CheckTypeID, bills().cashCoupon);
        QCOMPARE(first->qryTaoQuan[0].AgioValue, Money::fromYuan(50));
        QCOMPARE(first->qryTaoQuan[0].CheckValue, Money::fromYuan(40));
        QCOMPARE(first->qryTaoQuan[1].CheckTypeID, bills().goodsCoupon);
        QCOMPARE(first->qryTaoQuan[2].CheckTypeID, bills().discountCoupon);
        QCOMPARE(first->qryTaoQuan[2].AgioValue, Money::fromYuan(3));
        // The coupon group is shown and open; the ticket group is shown but closed.
        QVERIFY(first->couponGroupVisible && first->couponGroupOpen && !first->ticketGroupOpen);
        QVERIFY(first->ticketGroupVisible);
        // The window dies with two coupons and a goods ticket applied.
        db().exec(QStringLiteral("UPDATE CY_CheckOutTpTq SET VipPage = 2, SumCheckValue = 80 WHERE KTSN = ?"),
                  {bills().threeHands});
        // A goods-ticket row, of the kind the window adds when a ticket is used.
        db().exec(QStringLiteral("INSERT INTO CY_CheckOutTpTq (KTSN, CheckTypeID, IsSystem, VipID, VipPage) "
                                 "VALUES (?, ?, 'P2', 'T9', 1)"),
                  {bills().threeHands, bills().cashTicket});
        // Coverage marks on two lines: a Q2 coupon on L0101 with 10 taken off, and a count card on
        // L0102.
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET VipType = 'Q2', JiCiNumber = 1, AgioMoney = 10 WHERE BuyItemLsh = 'L0101'"));
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET VipType = 'JiCiCard', JiCiNumber = 1 WHERE BuyItemLsh = 'L0102'"));
        // Dropping the session without leaving normally stands for the window dying with these
        // rows in place.
        first.reset();

        // The second opening rebuilds the three coupon rows at VipPage 0, drops the ticket row,
        // and clears VipType, JiCiNumber and AgioMoney from every line.
        auto again = desk().open(bills().threeHands);
        QCOMPARE(again->qryTaoQuan.size(), 3);
        for (const TicketCouponRow &r : std::as_const(again->qryTaoQuan))
            QCOMPARE(r.VipPage, 0.0);
        QCOMPARE(again->qryTaoPiao.size(), 0);
        QCOMPARE(again->EdtTaoQuanValue, Money());
        // Only the three coupon rows remain for the bill; the inserted ticket row is deleted.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOutTpTq WHERE KTSN = ?"), {bills().threeHands}).toInt(), 3);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE KTSN = ? AND (COALESCE(VipType, '') <> '' "
                                            "OR JiCiNumber <> 0 OR AgioMoney <> 0)"),
                             {bills().threeHands}).toInt(),
                 0);
    }

    // A loading that fails part way writes nothing: the coupon rows and
    // the lines' marks stay as they were.
    void failedLoadingChangesNothing()
    {
        // The state before loading: one coupon row at VipPage 3 and a coverage mark on L0101. A
        // full loading would reset both, as the test above shows.
        db().exec(QStringLiteral("INSERT INTO CY_CheckOutTpTq (KTSN, CheckTypeID, IsSystem, VipPage) VALUES (?, ?, 'Q1', 3)"),
                  {bills().threeHands, bills().cashCoupon});
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET VipType = 'Q2', JiCiNumber = 1 WHERE BuyItemLsh = 'L0101'"));
        // Renaming a column the loading reads from CY_CheckOut makes one of its queries fail, so
        // load throws DbError.
        db().exec(QStringLiteral("ALTER TABLE CY_CheckOut RENAME COLUMN VipValueStr TO VipValueText"));
        // session() builds the session without loading it, so ResetCardState and load can be
        // called one by one and the throw caught.
        auto s = desk().session(bills().threeHands);
        s->ResetCardState();
        QVERIFY_THROWS_EXCEPTION(DbError, s->load());
        // VipPage is still 3 and L0101 still Q2, so the loading's writes were undone with the
        // failure.
        QCOMPARE(db().scalar(QStringLiteral("SELECT VipPage FROM CY_CheckOutTpTq WHERE KTSN = ?"), {bills().threeHands}).toDouble(),
                 3.0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT VipType FROM CY_BuyDish WHERE BuyItemLsh = 'L0101'")).toString(),
                 QStringLiteral("Q2"));
    }

    void noCouponTypes_hideTheCouponGroup()
    {
        // Stopping every type with IsSystem Q1 to Q3 or P1 to P3 leaves neither coupons nor
        // tickets, so both groups and the group bar are hidden.
        db().exec(QStringLiteral("UPDATE CW_CheckoutType SET isStop = 'y' WHERE IsSystem IN ('Q1', 'Q2', 'Q3', 'P1', 'P2', 'P3')"));
        auto s = desk().open(bills().threeHands);
        QVERIFY(!s->couponGroupVisible);
        QVERIFY(!s->ticketGroupVisible);
        QVERIFY(!s->groupBarVisible);
    }

    // A bill settled with a stored-value card and cash, opened again.
    void resettlementShowsEarlierPayments()
    {
        // L0301's rate is set to 1 first, so the 0.9 read after opening must have been written
        // back by the opening itself.
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET AgioRate = 1 WHERE BuyItemLsh = 'L0301'"));
        auto s = desk().open(bills().settledBill);
        QCOMPARE(s->isReCheckout, QStringLiteral("y"));
        // The stored bill rate, 0.9, becomes both OldAgioRate and the rate edit's value.
        QCOMPARE(s->OldAgioRate, 0.9);
        QCOMPARE(s->EdtCashAgioRate, 0.9);
        // The raw units are 10000 to the yuan, so 1764000 is 176.40: the earlier card 50, cash
        // 46.40 and ticket 80 together.
        QCOMPARE(s->EdtAcceptMoney, Money::fromRaw(1764000));
        QCOMPARE(s->EdtInvoice, Money::fromYuan(96));
        QCOMPARE(s->TitlePanel, QStringLiteral(" 2024-03-05 早班 第2次结帐"));
        // The stored bill rate is on the lines again.
        QCOMPARE(desk().lineRate(QStringLiteral("L0301")), 0.9);
        // The card slot shows the earlier amount in its caption and is marked. VipPriorValue holds
        // the balance now, while OldPayMoney and PayJiFen keep the earlier payment's values.
        const PaySlot &card = s->PaySlots[s->slotOf(QStringLiteral("IdCard"))];
        QCOMPARE(card.caption, QStringLiteral("充值卡 50.00"));
        QVERIFY(card.marked);
        QCOMPARE(card.PayMoney, QStringLiteral("50.00"));
        QCOMPARE(card.VipPriorValue, QStringLiteral("1000.00")); // today's balance, not the 1050 stored
        QCOMPARE(card.OldPayMoney, QStringLiteral("50.00"));
        QCOMPARE(card.PayJiFen, QStringLiteral("5"));
        QCOMPARE(card.hint, QStringLiteral("50"));
        const PaySlot &cash = s->PaySlots[s->slotOf(QStringLiteral("XianJin"))];
        QCOMPARE(cash.caption, QStringLiteral("现金 46.40"));
        QCOMPARE(cash.OldPayMoney, QStringLiteral("0"));
        // Captions of the earlier payment types, joined with ';'.
        QCOMPARE(s->PayTypeNames, QStringLiteral("充值卡;现金"));
        // What the earlier settlement was paid with stays.
        QCOMPARE(s->qryTaoPiao.size(), 1);
        // The ticket used in the earlier settlement is loaded into qryTaoPiao; its value, 80,
        // becomes EdtTaoPiaoValue.
        QCOMPARE(s->qryTaoPiao[0].VipID, bills().settledTicket);
        QCOMPARE(s->EdtTaoPiaoValue, Money::fromYuan(80));
    }

    // The payments' loading sets the default item; where it leaves none,
    // the totals take item 0.
    void defaultRounding_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("afterTotals");
        // setting is IsDefaultLtAgio. item is CbxLtMoney right after LoadPayDetail, and
        // afterTotals is its value after CalBillMoney. An empty setting and 8 leave no item (-1),
        // which the totals turn into 0; 4 and 0 stand as set.
        QTest::newRow("empty") << "" << -1 << 0;
        QTest::newRow("4") << "4" << 4 << 4;
        QTest::newRow("8") << "8" << -1 << 0;
        QTest::newRow("0") << "0" << 0 << 0;
    }
    void defaultRounding()
    {
        QFETCH(QString, setting);
        QFETCH(int, item);
        QFETCH(int, afterTotals);
        db().exec(QStringLiteral("UPDATE SN_config SET IsDefaultLtAgio = ?"), {setting});
        auto s = desk().open(bills().threeHands);
        // open runs both steps, so the value seen straight after it is the one the totals left.
        QCOMPARE(s->CbxLtMoney, afterTotals);
        // Running LoadPayDetail alone shows the item the payment loading picks; CalBillMoney then
        // settles it again.
        QVERIFY(s->LoadPayDetail());
        QCOMPARE(s->CbxLtMoney, item);
        QVERIFY(s->CalBillMoney());
        QCOMPARE(s->CbxLtMoney, afterTotals);
    }

    // ---- input services ----

    void inputPayMoneyProposesTheOpenAmount()
    {
        auto s = desk().open(bills().threeHands);
        // A due of 140 with 70 received leaves 70 open. The pads answer in order, each with a text
        // and a number.
        s->EdtRealMoney = Money::fromYuan(140);
        s->EdtAcceptMoney = Money::fromYuan(70);
        desk().dialogs.pads = {{QStringLiteral("10"), 10}, {QStringLiteral("n"), 0}, {QStringLiteral("3"), 3}};
        s->InputPayMoney(bills().dollars);
        // The dollars type proposes 10, not 70, which matches 70 at the 7.0 per dollar used in
        // cashSlotCountsForeignCurrencyAtItsValue.
        QCOMPARE(desk().dialogs.proposals.last(), 10.0);
        QCOMPARE(s->DialogAnswer, QStringLiteral("10"));
        QCOMPARE(s->InputMoney, 10.0);
        s->InputPayMoney(QStringLiteral("ShuaKa"));
        // A card swipe proposes the whole open 70. The answer 'n' is kept as DialogAnswer and
        // leaves InputMoney at 0.
        QCOMPARE(desk().dialogs.proposals.last(), 70.0);
        QCOMPARE(s->DialogAnswer, QStringLiteral("n"));
        QCOMPARE(s->InputMoney, 0.0);
        s->InputPayMoney(QStringLiteral("HandInput"));
        // HandInput proposes 0, and the answer 3 is taken as typed.
        QCOMPARE(desk().dialogs.proposals.last(), 0.0);
        QCOMPARE(s->InputMoney, 3.0);
    }

    void keyOperatorAuditInTheComputersVariant()
    {
        // Audit mode '1': the audit dialog gets a pick list, and its rate field is seeded with
        // 100.
        db().exec(QStringLiteral("UPDATE SN_LocalConfig SET KeyOperatorAuditMode = '1'"));
        auto s = desk().open(bills().threeHands);
        s->EdtRealMoney = Money::fromYuan(140);
        s->EdtAcceptMoney = Money::fromYuan(40);
        // One queued audit answer, which sets KeyOperator, DialogAnswer and InputMoney.
        desk().dialogs.audits = {{QStringLiteral("管理员"), QStringLiteral("管理员"), 0.7}};
        s->KeyOperatorAudit(QStringLiteral("AgioRate"));
        QCOMPARE(desk().dialogs.auditCodes, QStringList{QStringLiteral("AgioRate")});
        QCOMPARE(desk().dialogs.rateFields.last(), 100.0);
        QVERIFY(desk().dialogs.pickLists.last());
        QCOMPARE(s->KeyOperator, QStringLiteral("管理员"));
        QCOMPARE(s->DialogAnswer, QStringLiteral("管理员"));
        QCOMPARE(s->InputMoney, 0.7);

        // With mode '0' the dialog has no pick list. With the single queued audit already used,
        // the answer becomes 'n'.
        db().exec(QStringLiteral("UPDATE SN_LocalConfig SET KeyOperatorAuditMode = '0'"));
        auto card = desk().open(bills().threeHands);
        card->KeyOperatorAudit(QStringLiteral("AgioRate"));
        QVERIFY(!desk().dialogs.pickLists.last());
        QCOMPARE(card->DialogAnswer, QStringLiteral("n"));
    }

    // ---- amount edits ----

    void enterInAnAmountEdit_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("message");
        // Only the rate and the discount edits check ranges tied to the bill: 0..1 for the rate,
        // and 0 up to the total less given for the discount.
        const int rate = int(AmountEdit::EdtCashAgioRate);
        const int discount = int(AmountEdit::EdtCashAgioMoney);
        // Each row gives the edit, the text typed, the edit focused after Enter, and the message
        // shown, empty when none. An accepted entry moves focus on; a refused one keeps focus on
        // the edit.
        QTest::newRow("service rate empty") << int(AmountEdit::dbServerRate) << "" << "dbServerMoney" << "";
        QTest::newRow("service rate negative") << int(AmountEdit::dbServerRate) << "-0.1" << "dbServerRate" << "服务费率不能小于0!";
        QTest::newRow("service fee empty") << int(AmountEdit::dbServerMoney) << " " << "dbAppendMoney" << "";
        QTest::newRow("service fee negative") << int(AmountEdit::dbServerMoney) << "-1" << "dbServerMoney" << "服务费不能小于0!";
        QTest::newRow("service fee letters") << int(AmountEdit::dbServerMoney) << "1a" << "dbServerMoney" << "输入不合法!";
        QTest::newRow("surcharge three decimals") << int(AmountEdit::dbAppendMoney) << "1.005" << "dbAppendMoney" << "输入不合法!";
        QTest::newRow("surcharge negative") << int(AmountEdit::dbAppendMoney) << "-2" << "dbAppendMoney" << "附加费不能小于0!";
        // An empty rate is refused with the range message, unlike the service edits, which take an
        // empty entry as 0.
        QTest::newRow("rate empty") << rate << "" << "EdtCashAgioRate" << "折扣率不能小于0或大于1!";
        QTest::newRow("rate 0") << rate << "0" << "EdtAcceptMoney" << "";
        QTest::newRow("rate 1") << rate << "1" << "EdtAcceptMoney" << "";
        QTest::newRow("rate 1.01") << rate << "1.01" << "EdtCashAgioRate" << "折扣率不能小于0或大于1!";
        QTest::newRow("rate -0.01") << rate << "-0.01" << "EdtCashAgioRate" << "折扣率不能小于0或大于1!";
        // The test sets EdtSumMoney to 100 and dbItemGiveMoney to 10, so 90 is the highest
        // discount allowed and 90.01 is one cent over.
        QTest::newRow("discount = total less given") << discount << "90" << "CbxLtMoney" << "";
        QTest::newRow("discount one cent more") << discount << "90.01" << "EdtCashAgioMoney"
                                                << "金额折扣不能大于(总金额-项目折扣/赠送小计)!";
        QTest::newRow("discount negative") << discount << "-5" << "EdtCashAgioMoney" << "金额折扣不能小于0!";
        QTest::newRow("vouchers back") << int(AmountEdit::EdtInGiftsMoney) << "" << "EdtItemCheckMoney" << "";
        QTest::newRow("deposit") << int(AmountEdit::EdtItemCheckMoney) << "" << "EdtAcceptMoney" << "";
        // The received amount keeps focus on itself even when accepted.
        QTest::newRow("received") << int(AmountEdit::EdtAcceptMoney) << "100" << "EdtAcceptMoney" << "";
        QTest::newRow("vouchers out") << int(AmountEdit::EdtOutGiveGifts) << "" << "EdtFeeMoney" << "";
        QTest::newRow("voucher count") << int(AmountEdit::EdtOutGiveGiftsZs) << "" << "EdtFeeMoney" << "";
        // The voucher count takes whole numbers only, so 1.5 is refused.
        QTest::newRow("voucher count decimals") << int(AmountEdit::EdtOutGiveGiftsZs) << "1.5" << "EdtOutGiveGiftsZs"
                                                << "输入不合法!";
        QTest::newRow("tip") << int(AmountEdit::EdtFeeMoney) << "" << "EdtInvoice" << "";
        QTest::newRow("invoice") << int(AmountEdit::EdtInvoice) << "" << "EdtCredence" << "";
        QTest::newRow("invoice with a quote") << int(AmountEdit::EdtInvoice) << "5'" << "EdtInvoice" << "输入不合法!";
    }
    void enterInAnAmountEdit()
    {
        QFETCH(int, edit);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        QFETCH(QString, message);
        auto s = desk().open(bills().threeHands);
        s->EdtSumMoney = Money::fromYuan(100);
        s->dbItemGiveMoney = Money::fromYuan(10);
        // Every edit holds 7 before Enter.
        s->dbServerRate = 0.07;
        // Every amount starts at 7 and the rates at 0.07 and 0.7, so a refused entry shows as the
        // starting value left in place.
        s->dbServerMoney = s->dbAppendMoney = s->EdtCashAgioMoney = s->EdtInGiftsMoney = s->EdtItemCheckMoney = Money::fromYuan(7);
        s->EdtOutGiveGifts = s->EdtFeeMoney = s->EdtInvoice = s->EdtAcceptMoney = Money::fromYuan(7);
        s->EdtOutGiveGiftsZs = 7;
        s->EdtCashAgioRate = 0.7;
        s->EdtInGiftsMoreMoney = s->EdtInGiftsMoney; // vouchers back, none of them a discount
        desk().ws.prompter.clear();
        // enterIn returns the name of the edit to focus next.
        QCOMPARE(s->enterIn(AmountEdit(edit), text), focus);
        QCOMPARE(desk().ws.prompter.last(), message);
        const bool refused = !message.isEmpty();
        const bool empty = text.trimmed().isEmpty();
        // For each edit below, a refusal keeps the starting value. An accepted empty text becomes
        // 0, and an accepted number is stored as typed.
        switch (AmountEdit(edit)) {
        case AmountEdit::EdtCashAgioRate:
            QCOMPARE(s->EdtCashAgioRate, refused ? 0.7 : text.toDouble());
            // An accepted rate is written to the lines at once; L0101 starts at 1.
            QCOMPARE(desk().lineRate(QStringLiteral("L0101")), refused ? 1.0 : text.toDouble());
            break;
        case AmountEdit::dbServerRate:
            QCOMPARE(s->dbServerRate, refused ? 0.07 : 0.0);
            break;
        case AmountEdit::dbServerMoney:
            QCOMPARE(s->dbServerMoney, refused ? Money::fromYuan(7) : Money());
            break;
        case AmountEdit::EdtCashAgioMoney:
            QCOMPARE(s->EdtCashAgioMoney, refused ? Money::fromYuan(7) : Money::fromYuan(90));
            break;
        case AmountEdit::EdtOutGiveGiftsZs:
            QCOMPARE(s->EdtOutGiveGiftsZs, refused ? 7.0 : 0.0);
            break;
        case AmountEdit::EdtInvoice:
            QCOMPARE(s->EdtInvoice, refused ? Money::fromYuan(7) : Money());
            break;
        case AmountEdit::EdtItemCheckMoney:
            // Only the row with empty text reaches here for the deposits edit; it clears them to
            // 0.
            QVERIFY(empty);
            QCOMPARE(s->EdtItemCheckMoney, Money());
            break;
        default:
            break;
        }
    }

    void billRateOntoTheLines()
    {
        // With 0.5 entered, L0101 has a floor of 0.8 and is raised to it. L0102 is not
        // discountable and keeps 1, and L0103 takes 0.5. billChanged then reports the edit.
        auto s = desk().open(bills().threeHands);
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET LowerAgioRate = 0.8 WHERE BuyItemLsh = 'L0101'"));
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isAgio = 'n' WHERE BuyItemLsh = 'L0102'"));
        QCOMPARE(s->enterIn(AmountEdit::EdtCashAgioRate, QStringLiteral("0.5")), QStringLiteral("EdtAcceptMoney"));
        QCOMPARE(desk().lineRate(QStringLiteral("L0101")), 0.8); // raised to its floor
        QCOMPARE(desk().lineRate(QStringLiteral("L0102")), 1.0); // not discountable
        QCOMPARE(desk().lineRate(QStringLiteral("L0103")), 0.5);
        QCOMPARE(s->qryBuyItem.size(), 3);
        QVERIFY(s->billChanged());

        // Ticked: the line not discountable becomes so and takes the rate.
        s->CbxItemAllAgioRate = true;
        // With CbxItemAllAgioRate ticked, L0102's isAgio is written 'y' and the line takes 0.6.
        s->enterIn(AmountEdit::EdtCashAgioRate, QStringLiteral("0.6"));
        QCOMPARE(desk().lineRate(QStringLiteral("L0102")), 0.6);
        QCOMPARE(db().scalar(QStringLiteral("SELECT isAgio FROM CY_BuyDish WHERE BuyItemLsh = 'L0102'")).toString(),
                 QStringLiteral("y"));

        // Given and covered lines never take it.
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isGive = 'y' WHERE BuyItemLsh = 'L0102'"));
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET VipType = 'JiCiCard' WHERE BuyItemLsh = 'L0103'"));
        // L0102, now given, and L0103, now covered by a count card, keep their 0.6. L0101 takes
        // 0.9, which is above its 0.8 floor.
        s->enterIn(AmountEdit::EdtCashAgioRate, QStringLiteral("0.9"));
        QCOMPARE(desk().lineRate(QStringLiteral("L0101")), 0.9);
        QCOMPARE(desk().lineRate(QStringLiteral("L0102")), 0.6);
        QCOMPARE(desk().lineRate(QStringLiteral("L0103")), 0.6);
    }

    // Two workstations: while the checkout is open, the clock room ends a
    // service and another desk cancels a line. The bill rate writes only
    // the rate: the ended line keeps its end, the cancelled one is left.
    void billRateWritesOnlyTheRate()
    {
        auto s = desk().open(bills().threeHands);
        // A second desk on the same database, under another workstation name, stands for the clock
        // room's computer.
        CheckoutDesk other(*m_testDb, false, QStringLiteral("CLOCKPC"));
        other.db().exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '2', SvrEndTime = '10:45' WHERE BuyItemLsh = 'L0101'"));
        other.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y' WHERE BuyItemLsh = 'L0103'"));
        // The rate write leaves Status and SvrEndTime as the other desk set them, so it touches
        // only the rate column.
        s->enterIn(AmountEdit::EdtCashAgioRate, QStringLiteral("0.85"));
        const auto row = db().row(QStringLiteral("SELECT Status, SvrEndTime, AgioRate FROM CY_BuyDish WHERE BuyItemLsh = 'L0101'"));
        QCOMPARE(row->value(0).toString(), QStringLiteral("2"));
        QCOMPARE(row->value(1).toString(), QStringLiteral("10:45"));
        QCOMPARE(row->value(2).toDouble(), 0.85);
        // L0103, cancelled elsewhere, keeps rate 1 and drops out of the reloaded qryBuyItem,
        // taking it from 3 lines to 2.
        QCOMPARE(desk().lineRate(QStringLiteral("L0103")), 1.0);
        QCOMPARE(s->qryBuyItem.size(), 2);
    }

    // A bill without card joined into the card's bill: the card type's
    // category rates and bound items go onto every line of the joined bill.
    void cardCategoryRatesAndBoundItemsAfterAJoin()
    {
        // Card IC0001 with balance 1000 and rate 0.8. Its type binds both category rates and
        // items.
        setCard(QStringLiteral("IC0001"), 1000, 0.8);
        db().exec(QStringLiteral("UPDATE HY_CardType SET isBindAgioItem = 'y', isBindGiveItem = 'y' WHERE CardTypeID = '01'"));
        // Category rates for type 01: 0.7 for one NOR category, plus one row of another kind that
        // matches no line.
        const QString rate = QStringLiteral("INSERT INTO HY_CardTypeAgio (CardTypeID, ItemTypeID, ItemTypeName, ItemTypeFalg, "
                                            "ItemAgio, HotelID) VALUES ('01', ?, ?, ?, ?, '01')");
        db().exec(rate, {QStringLiteral("C01"), QStringLiteral("足疗"), QStringLiteral("NOR"), 0.7});
        db().exec(rate, {QStringLiteral("C02"), QStringLiteral("洗浴"), QStringLiteral("WAT"), 0.5}); // another kind: no line
        // Bound items for type 01: two that match lines of the joined bill, and one in another
        // unit that matches none.
        const QString item = QStringLiteral("INSERT INTO HY_CardTypeItem (CardTypeID, ItemCode, ItemName, UnitID, ItemTypeFlg, "
                                            "OpFlag, ItemPrice, ItemNumber) VALUES ('01', ?, ?, ?, ?, ?, ?, 1)");
        db().exec(item, {QStringLiteral("101"), QStringLiteral("足疗60分钟"), QStringLiteral("钟"), QStringLiteral("NOR"),
                         QStringLiteral("TJ"), 60});
        db().exec(item, {QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("瓶"), QStringLiteral("WAT"),
                         QStringLiteral("ZS"), 0});
        db().exec(item, {QStringLiteral("201"), QStringLiteral("洗浴"), QStringLiteral("次"), QStringLiteral("NOR"),
                         QStringLiteral("TJ"), 20}); // another unit: no line

        auto s = desk().open(bills().threeHands);
        // The sub-card's bill, its card taken off, joins; its 足疗 is an added clock.
        const QString joined = bills().subCardBill;
        // The joined bill loses its card and its lines are marked as an added clock. Its hands and
        // lines are then moved onto threeHands, as a join would do.
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET MemberCode = '', CardGroupID = '' WHERE KTSN = ?"), {joined});
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET NowShift = '加钟' WHERE KTSN = ?"), {joined});
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET KTSN = ? WHERE KTSN = ?"), {bills().threeHands, joined});
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET KTSN = ? WHERE KTSN = ?"), {bills().threeHands, joined});
        // The reload applies the card type's category rates and bound items to every line now on
        // the bill.
        reloadAfterJoin(*s);
        // Line sums are worked out first, then the bill totals, both over the four joined lines.
        s->CalItemMoney();
        QVERIFY(s->CalBillMoney());

        QCOMPARE(s->qryOpenHand.size(), 4);
        QCOMPARE(s->VipCardCode, QStringLiteral("IC0001"));
        struct Expected
        {
            const char *lsh;
            double price, rate;
            const char *isAgio, *isGive, *memo;
        };
        const QString operatorName = s->settings().EmployeName;
        // For each line: price, rate, isAgio, isGive and audit memo. A given line's GiveNumber
        // must equal its Number, and a memo comes with the operator's name.
        for (const Expected &e : {Expected{"L0101", 60, 1, "n", "n", "会员卡IC0001绑定优惠"}, // member price over the rate
                                  Expected{"L0201", 98, 0.7, "y", "n", ""},                  // added clock: the rate only
                                  Expected{"L0102", 38, 1, "y", "n", ""},                    // no rate of its category, no card rate
                                  Expected{"L0103", 10, 1, "n", "y", "会员卡IC0001绑定赠送"}}) {
            const auto r = db().row(QStringLiteral("SELECT Price, AgioRate, isAgio, isGive, GiveNumber, Number, "
                                                   "COALESCE(KeyAuditMemo, ''), COALESCE(KeyAuditOperator, '') "
                                                   "FROM CY_BuyDish WHERE BuyItemLsh = ?"),
                                    {QString::fromLatin1(e.lsh)});
            QVERIFY2(r, e.lsh);
            QCOMPARE(r->value(0).toDouble(), e.price);
            QCOMPARE(r->value(1).toDouble(), e.rate);
            QCOMPARE(r->value(2).toString(), QString::fromLatin1(e.isAgio));
            QCOMPARE(r->value(3).toString(), QString::fromLatin1(e.isGive));
            QCOMPARE(r->value(4).toDouble(), QString::fromLatin1(e.isGive) == QLatin1String("y") ? r->value(5).toDouble() : 0.0);
            QCOMPARE(r->value(6).toString(), QString::fromUtf8(e.memo));
            QCOMPARE(r->value(7).toString(), QString::fromUtf8(e.memo).isEmpty() ? QString() : operatorName);
        }
        // The totals of the joined bill: 60 + 98 + 38 + 2 x 10; 98 x 0.3
        // off and the given 20; the deposits of 70.
        QCOMPARE(s->dbItemMoney, Money::fromYuan(216));
        // 494000 raw is 49.40: 98 x 0.3 = 29.40 off, plus the 20 given.
        QCOMPARE(s->dbItemGiveMoney, Money::fromRaw(494000));
        QCOMPARE(s->EdtSumMoney, Money::fromYuan(216));
        // 966000 raw is 96.60 due: 216, less 49.40, less the 70 of deposits.
        QCOMPARE(s->EdtRealMoney, Money::fromRaw(966000));
        QCOMPARE(s->qryBuyItem.size(), 4);
    }

    // The totals the session holds are what the bill pricing gives for
    // the bill: after the loading and after a bill rate.
    void totalsAreThoseOfTheBillPricing()
    {
        auto s = desk().open(bills().threeHands);
        // These edits mirror the session's own so the pricing prices the same bill: deposits 70,
        // one Q1 coupon of no value, the card kind, and isLoading for the first pass.
        BillEdits e;
        e.EdtItemCheckMoney = Money::fromYuan(70);
        e.coupons = {{QStringLiteral("Q1"), Money()}};
        e.VipCardKind = QStringLiteral("IdCard");
        e.isLoading = true;
        // Compares every line sum and bill total the session holds with the pricing's result for
        // the current edits; step names the pass that fails.
        auto same = [&](const char *step) {
            LineSums sums;
            const BillTotals t = desk().pricedTotals(bills().threeHands, e, &sums);
            QVERIFY2(t.ok, step);
            QCOMPARE(s->dbItemMoney, sums.dbItemMoney);
            QCOMPARE(s->dbItemGiveMoney, sums.dbItemGiveMoney);
            QCOMPARE(s->EdtJionAgioMoney, sums.EdtJionAgioMoney);
            QCOMPARE(s->dbItemGiftsMoney, sums.dbItemGiftsMoney);
            QCOMPARE(s->EdtItemServerMoney, sums.EdtItemServerMoney);
            QCOMPARE(s->JiFenMoney, sums.JiFenMoney);
            QCOMPARE(s->EdtSumMoney, t.EdtSumMoney);
            QCOMPARE(s->dbAgioZsMoney, t.dbAgioZsMoney);
            QCOMPARE(s->EdtRealMoney, t.EdtRealMoney);
            QCOMPARE(s->LtGiveMoney, t.LtGiveMoney);
            QCOMPARE(s->EdtReturnMoney, t.EdtReturnMoney);
            // The pricing hands back the rounding item it settled on, and the session must hold
            // that same item.
            QCOMPARE(s->CbxLtMoney, *t.edits.CbxLtMoney);
        };
        same("loaded");
        // 98 + 38 + 2 x 10 less the deposits of 70.
        QCOMPARE(s->EdtSumMoney, Money::fromYuan(156));
        QCOMPARE(s->dbItemGiveMoney, Money());
        QCOMPARE(s->EdtRealMoney, Money::fromYuan(86));

        // Rate 0.8 takes 156 x 0.2 = 31.20 off (raw 312000), so 86 less 31.20 leaves 54.80 due.
        QCOMPARE(s->enterIn(AmountEdit::EdtCashAgioRate, QStringLiteral("0.8")), QStringLiteral("EdtAcceptMoney"));
        // The same rate in raw units, 0.8 = 8000. isLoading stays set from the first pass.
        e.EdtCashAgioRate = Money::fromRaw(8000);
        same("bill rate 0.8");
        QCOMPARE(s->dbItemGiveMoney, Money::fromRaw(312000));
        QCOMPARE(s->dbAgioZsMoney, Money::fromRaw(312000));
        QCOMPARE(s->EdtRealMoney, Money::fromRaw(548000));

        // Rounding to the yuan: 54.80 becomes 55, 0.20 added.
        s->roundingChanged(4);
        // Item 4 rounds 54.80 up to 55. LtGiveMoney, raw -2000, is the 0.20 added.
        e.CbxLtMoney = 4;
        same("rounded");
        QCOMPARE(s->EdtRealMoney, Money::fromYuan(55));
        QCOMPARE(s->LtGiveMoney, Money::fromRaw(-2000));
    }

    // A refusal of the totals keeps what the window showed of what was not
    // formed again.
    void refusedTotalsKeepTheAmounts()
    {
        auto s = desk().open(bills().threeHands);
        // The due after loading, 86, as worked out in totalsAreThoseOfTheBillPricing.
        QCOMPARE(s->EdtRealMoney, Money::fromYuan(86));
        s->EdtCashAgioRate = 1.5; // only the rate edit refuses it; forced here
        // CalBillMoney refuses, showing the rate message, and the sum and due from the loading
        // stay.
        QVERIFY(!s->CalBillMoney());
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("总金额折扣率不能大于1或小于0!"));
        QCOMPARE(s->EdtSumMoney, Money::fromYuan(156));
        QCOMPARE(s->EdtRealMoney, Money::fromYuan(86));
        // Gift vouchers by bands that leave the bill without one: the
        // amounts stand, no voucher is handed out.
        s->EdtCashAgioRate = 1;
        // 5 in vouchers to hand out, under gift settings whose bands give this bill no voucher.
        s->EdtOutGiveGifts = Money::fromYuan(5);
        db().exec(QStringLiteral("UPDATE CY_config SET isGifts = 'y', isSwitchGiveGifts = 'y', isMemberClient = 'y', "
                                 "isGiftsNorm = '2'"));
        // A new pricing built from the desk's settings, so the changed CY_config is read.
        s->setPricing(std::make_unique<CheckoutSessionPricing>(desk().pricingSettings()));
        // Deposits of 6. Even though the totals are refused, EdtRealMoney becomes 156 - 6 = 150
        // and the vouchers handed out are cleared.
        s->EdtItemCheckMoney = Money::fromYuan(6);
        QVERIFY(!s->CalBillMoney());
        QCOMPARE(desk().ws.prompter.last(),
                 QStringLiteral("会员管理中的赠劵与参与赠券折扣的项目金额基准没有设置完整,请重新设置后再结帐!"));
        QCOMPARE(s->EdtRealMoney, Money::fromYuan(150));
        QCOMPARE(s->EdtOutGiveGifts, Money());
    }

    // A timed line the pricing cannot price: its message, and the window
    // is to close without totals; opening writes nothing then.
    void timedLineThatCannotBePricedClosesTheWindow()
    {
        // Adds a timed line, L0104, that the pricing cannot price.
        desk().addUnpricedTimedLine(bills().threeHands, QStringLiteral("L0104"));
        db().exec(QStringLiteral("INSERT INTO CY_CheckOutTpTq (KTSN, CheckTypeID, IsSystem, VipPage) VALUES (?, ?, 'Q1', 3)"),
                  {bills().threeHands, bills().cashCoupon});
        // Starts true, so the false checked afterwards comes from open.
        bool stays = true;
        auto s = desk().open(bills().threeHands, &stays);
        QVERIFY(!stays);
        QVERIFY(s->closeRequested());
        // Exactly one message is shown, the one from the pricing.
        QCOMPARE(desk().ws.prompter.texts(), QStringList{QStringLiteral("计时计价项目中已删除了该项目!")});
        // No totals were formed, so the sum stays empty.
        QCOMPARE(s->EdtSumMoney, Money());
        // The coupon rows of before stand: the loading was undone whole.
        QCOMPARE(db().scalar(QStringLiteral("SELECT VipPage FROM CY_CheckOutTpTq WHERE KTSN = ?"), {bills().threeHands}).toDouble(),
                 3.0);
    }

    void timedLineThatCannotBePricedOnABillRate()
    {
        // Opened while every line can be priced, so no close is asked.
        auto s = desk().open(bills().threeHands);
        QVERIFY(!s->closeRequested());
        const Money due = s->EdtRealMoney;
        desk().addUnpricedTimedLine(bills().threeHands, QStringLiteral("L0104"));
        // The unpriced line, added after opening, makes the rate's totals fail. Focus stays on the
        // rate, a close is requested with its message shown, and the due from before stays.
        QCOMPARE(s->enterIn(AmountEdit::EdtCashAgioRate, QStringLiteral("0.9")), QStringLiteral("EdtCashAgioRate"));
        QVERIFY(s->closeRequested());
        QCOMPARE(s->closeMessage(), QStringLiteral("计时计价项目中已删除了该项目!"));
        QCOMPARE(desk().ws.prompter.last(), s->closeMessage());
        QCOMPARE(s->EdtRealMoney, due);
    }

    void voucherRule_data()
    {
        // setting is isGiveGifts. 'n' refuses handing out vouchers on a bill where vouchers were
        // taken back as a discount.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("refused");
        QTest::newRow("not allowed") << "n" << true;
        QTest::newRow("allowed") << "y" << false;
    }
    void voucherRule()
    {
        QFETCH(QString, setting);
        QFETCH(bool, refused);
        db().exec(QStringLiteral("UPDATE SN_config SET isGiveGifts = ?"), {setting});
        // Vouchers are handed out, in an amount the totals leave as typed.
        db().exec(QStringLiteral("UPDATE CY_config SET isGifts = 'y', isSwitchGiveGifts = 'y', isMemberClient = 'y', "
                                 "isGiftsNorm = '9'"));
        // The refusal message checked in each of the three steps.
        const QString message = QStringLiteral("本单有赠劵折扣,后台不允许再赠送赠劵!");
        // Vouchers handed out first, then vouchers taken back.
        auto s = desk().open(bills().threeHands);
        // 20 handed out, then 30 taken back through the edit. Under 'n' the 20 handed out is
        // cleared.
        s->EdtOutGiveGifts = Money::fromYuan(20);
        s->enterIn(AmountEdit::EdtInGiftsMoney, QStringLiteral("30"));
        QCOMPARE(desk().ws.prompter.texts().contains(message), refused);
        QCOMPARE(s->EdtOutGiveGifts, refused ? Money() : Money::fromYuan(20));
        // Taken back first: handing out is refused whatever the amount.
        desk().ws.prompter.clear();
        // Under 'n', handing out is refused even for 0, and focus stays on the edit.
        QCOMPARE(s->enterIn(AmountEdit::EdtOutGiveGifts, QStringLiteral("0")),
                 refused ? QStringLiteral("EdtOutGiveGifts") : QStringLiteral("EdtFeeMoney"));
        QCOMPARE(desk().ws.prompter.texts().contains(message), refused);
        // Vouchers taken back that all go beyond the bill are no discount.
        desk().ws.prompter.clear();
        // EdtInGiftsMoreMoney equal to the 30 taken back makes none of it a discount, so handing
        // out 20 is accepted under either setting.
        s->EdtInGiftsMoreMoney = Money::fromYuan(30);
        QCOMPARE(s->enterIn(AmountEdit::EdtOutGiveGifts, QStringLiteral("20")), QStringLiteral("EdtFeeMoney"));
        QVERIFY(desk().ws.prompter.shown.isEmpty());
        QCOMPARE(s->EdtOutGiveGifts, Money::fromYuan(20));
    }

    void changeAsTip_data()
    {
        QTest::addColumn<double>("change");
        QTest::newRow("0") << 0.0;
        QTest::newRow("12.5") << 12.5;
    }
    void changeAsTip()
    {
        QFETCH(double, change);
        auto s = desk().open(bills().threeHands);
        s->EdtRealMoney = Money::fromYuan(100);
        s->EdtFeeMoney = Money::fromYuan(3);
        // Accepting 100 + change against a due of 100 leaves exactly change as EdtReturnMoney.
        s->enterIn(AmountEdit::EdtAcceptMoney, QString::number(100 + change));
        QCOMPARE(s->EdtReturnMoney, Money::fromDouble(change));
        // subToFee makes the tip 12.5, the change itself, not 3 + 12.5. The change then drops to 0
        // and the accepted amount becomes the due.
        const bool done = s->subToFee();
        QCOMPARE(done, change > 0);
        if (done) {
            QCOMPARE(s->EdtFeeMoney, Money::fromDouble(12.5));
            QCOMPARE(s->EdtReturnMoney, Money());
            QCOMPARE(s->EdtAcceptMoney, s->EdtRealMoney);
        } else {
            // With no change to move, it refuses with its message and leaves the tip at 3.
            QCOMPARE(desk().ws.prompter.last(), QStringLiteral("找零金额不大于0,不能操作!"));
            QCOMPARE(s->EdtFeeMoney, Money::fromYuan(3));
        }
    }

    void clearPaymentsKeepsEarlierSettlementValues()
    {
        auto s = desk().open(bills().settledBill);
        const int card = s->slotOf(QStringLiteral("IdCard"));
        // A sub-card set on the card slot, to show that clearing keeps it.
        s->PaySlots[card].AttachVipID = bills().subCard;
        const QString cashBefore = s->PaySlots[s->slotOf(QStringLiteral("XianJin"))].PayMoney;
        // clearPayments empties what was entered on each slot. The slot's sub-card and the earlier
        // settlement's OldPayMoney and PayJiFen stay.
        s->clearPayments();
        const PaySlot &c = s->PaySlots[card];
        QCOMPARE(c.PayMoney, QString());
        QCOMPARE(c.VipID, QString());
        QCOMPARE(c.VipPriorValue, QString());
        QCOMPARE(c.caption, QStringLiteral("充值卡"));
        // The hint goes back to "0", and the caption loses its amount.
        QCOMPARE(c.hint, QStringLiteral("0"));
        QVERIFY(!c.marked);
        QCOMPARE(c.AttachVipID, bills().subCard);
        QCOMPARE(c.OldPayMoney, QStringLiteral("50.00"));
        QCOMPARE(c.PayJiFen, QStringLiteral("5"));
        QCOMPARE(s->EdtAcceptMoney, Money());
        QCOMPARE(s->EdtReturnMoney, Money());
        QVERIFY(!cashBefore.isEmpty());
        // The cash slot is not filled again from the totals after clearing.
        QCOMPARE(s->PaySlots[s->slotOf(QStringLiteral("XianJin"))].PayMoney, QString()); // not derived again
    }

    // 10 dollars at 7.0 on a bill of 100 leave 30 to be paid in cash.
    void cashSlotCountsForeignCurrencyAtItsValue()
    {
        // Due is 100 and 10 dollars at 7.0 are worth 70. With the card swipe emptied, accepting
        // 100 puts the remaining 30 on the cash slot.
        auto s = desk().open(bills().threeHands);
        s->EdtRealMoney = Money::fromYuan(100);
        s->PaySlots[s->slotOf(bills().dollars)].PayMoney = QStringLiteral("10.00");
        s->PaySlots[s->slotOf(QStringLiteral("ShuaKa"))].PayMoney = QString();
        s->enterIn(AmountEdit::EdtAcceptMoney, QStringLiteral("100"));
        const PaySlot &cash = s->PaySlots[s->slotOf(QStringLiteral("XianJin"))];
        QCOMPARE(cash.PayMoney, QStringLiteral("30.00"));
        QCOMPARE(cash.caption, QStringLiteral("现金 30.00"));
        // The cash slot is marked and carries a key operator.
        QVERIFY(cash.marked);
        QCOMPARE(cash.KeyOperator, QStringLiteral("收银员"));
        QCOMPARE(s->PaySlots[s->slotOf(bills().dollars)].PayMoney, QStringLiteral("10.00")); // face value kept
        QCOMPARE(s->EdtReturnMoney, Money());
    }

    // ---- leaving ----

    void leavingAResettlement()
    {
        auto s = desk().open(bills().settledBill);
        // The prompter's answers, in order: no to the first question, yes to the second.
        desk().ws.prompter.answers = {false, true};
        // An unchanged resettlement asks whether to abandon it, with No as the default; answering
        // no keeps the window.
        QVERIFY(!s->mayLeave());
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("放弃本次重结帐吗?"));
        QVERIFY(desk().ws.prompter.shown.last().defaultNo);
        // The second answer, yes, lets the window leave.
        QVERIFY(s->mayLeave());
        // Once the rate changes, the bill has changed: leaving is refused with a plain message,
        // not a question, asking for one of the two settle buttons.
        s->enterIn(AmountEdit::EdtCashAgioRate, QStringLiteral("0.8"));
        desk().ws.prompter.clear();
        QVERIFY(!s->mayLeave());
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("请点击印单结帐或不印单结帐!"));
        QVERIFY(!desk().ws.prompter.shown.last().question);
        // The lines of a settled bill take the new rate.
        QCOMPARE(desk().lineRate(QStringLiteral("L0301")), 0.8);

        // An unchanged first settlement leaves without asking anything.
        auto open = desk().open(bills().threeHands);
        QVERIFY(open->mayLeave());
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication, not a GUI one, and runs every private slot of the
// class as a test.
QTEST_GUILESS_MAIN(TestCheckoutSession)
#include "tst_checkoutsession.moc"
