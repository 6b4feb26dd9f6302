// What the card chosen at checkout does to the bill: the window's card
// fields, the whole-bill rate or the card type's category rates, member
// prices and free items, the withholding option, the card's slot.
#include "checkout/CardStep.h"
#include "core/Db.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

// Each test gets a fresh database and desk from init(), opens the sample three-hand bill, applies
// a CardChoice through applyCardChoice and reads the written line columns back from CY_BuyDish.
class TestCardStep : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // The desk is built on *m_testDb, so it must go before the database; members are destroyed in
    // reverse order, and cleanup() resets them in that order too.
    std::unique_ptr<CheckoutDesk> m_desk;

    CheckoutDesk &desk() { return *m_desk; }
    Db &db() { return m_desk->db(); }
    // The sample bill whose lines L0101, L0102 and L0103 the tests read; L0101 starts at price 98
    // and rate 1.
    QString bill() { return m_desk->bills.threeHands; }
    // Texts the desk's prompter has shown so far, used to check messages such as the rate-range
    // warning.
    QStringList shown() { return m_desk->ws.prompter.texts(); }

    // A stored-value IdCard choice for card IC0001 that may not owe, with equal balance and usable
    // money; without a type no card-type rates or bound items can apply, so only the whole-bill
    // rate acts.
    static CardChoice storedValue(double rate, int balance, const QString &type = QString())
    {
        CardChoice c;
        c.CardCode = QStringLiteral("IC0001");
        c.PayCardKind = QStringLiteral("IdCard");
        c.CardCanCredit = QStringLiteral("否");
        // The balance is given in whole yuan, so storedValue(0.8, 500) yields a balance of 500.00
        // that the slot later shows as "500".
        c.CardBalance = c.CardUsableMoney = Money::fromYuan(balance);
        c.CardAgioRate = rate;
        c.CardTypeID = type;
        return c;
    }
    QVariant line(const QString &lsh, const QString &column)
    {
        // Column names come from the tests only.
        return db().scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM CY_BuyDish WHERE BuyItemLsh = ?"), {lsh});
    }
    // Card type 01 with its category rates and bound items.
    void cardType(const QString &bindAgio, const QString &bindGive)
    {
        // Resets type 01 before inserting, so calling this twice in one test never leaves
        // duplicate rate or item rows.
        db().exec(QStringLiteral("UPDATE HY_CardType SET isBindAgioItem = ?, isBindGiveItem = ? WHERE CardTypeID = '01'"),
                  {bindAgio, bindGive});
        db().exec(QStringLiteral("DELETE FROM HY_CardTypeAgio WHERE CardTypeID = '01'"));
        db().exec(QStringLiteral("DELETE FROM HY_CardTypeItem WHERE CardTypeID = '01'"));
        const QString agio = QStringLiteral("INSERT INTO HY_CardTypeAgio (CardTypeID, ItemTypeID, ItemTypeName, ItemTypeFalg, "
                                            "ItemAgio) VALUES ('01', ?, ?, 'NOR', ?)");
        // Category C01 at 0.7 and C02 at 0.8; categoryRates shows L0101 taking the 0.7 of its
        // category.
        db().exec(agio, {QStringLiteral("C01"), QStringLiteral("足疗"), 0.7});
        db().exec(agio, {QStringLiteral("C02"), QStringLiteral("洗浴"), 0.8});
        const QString item = QStringLiteral("INSERT INTO HY_CardTypeItem (CardTypeID, ItemCode, ItemName, UnitID, ItemTypeFlg, "
                                            "OpFlag, ItemPrice) VALUES ('01', ?, ?, ?, 'NOR', ?, ?)");
        // Item 101 at 60 is the member price that turns L0101 from 98 to 60; item 201 at 0 is the
        // bound item that L0102 becomes a gift of.
        db().exec(item, {QStringLiteral("101"), QStringLiteral("足疗60分钟"), QStringLiteral("钟"), QStringLiteral("TJ"), 60});
        db().exec(item, {QStringLiteral("201"), QStringLiteral("洗浴"), QStringLiteral("位"), QStringLiteral("ZS"), 0});
    }

private slots:
    // A new database per test keeps one test's line writes out of the next.
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
    }
    // Desk first, database second, since the desk holds a reference into the database.
    void cleanup()
    {
        m_desk.reset();
        m_testDb.reset();
    }

    // Valid rate 0.8: every window card field is set, all three lines and the cash rate take 0.8,
    // the IdCard slot is filled with PayMoney "0.00", and the return names the edit field
    // EdtAcceptMoney.
    void cardFieldsAndSlot()
    {
        auto s = desk().open(bill());
        CardChoice c = storedValue(0.8, 500);
        c.AttachCardCode = QStringLiteral("FC0001");
        QCOMPARE(applyCardChoice(*s, c), QStringLiteral("EdtAcceptMoney"));
        QCOMPARE(s->VipCardKind, QStringLiteral("IdCard"));
        QCOMPARE(s->VipCardCode, QStringLiteral("IC0001"));
        QCOMPARE(s->VipAttachCode, QStringLiteral("FC0001"));
        QCOMPARE(s->VipBalance, Money::fromYuan(500));
        QCOMPARE(s->GCheckBoxCaption, QStringLiteral("充值卡(IC0001)"));
        QCOMPARE(s->EdtCashAgioRate, 0.8);
        // All three lines, since a whole-bill rate reaches each line that takes discounts.
        for (const QString lsh : {QStringLiteral("L0101"), QStringLiteral("L0102"), QStringLiteral("L0103")})
            QCOMPARE(line(lsh, QStringLiteral("AgioRate")).toDouble(), 0.8);
        // The slot is looked up by kind, so this fails if the window has no IdCard slot.
        const PaySlot &slot = s->PaySlots[s->slotOf(QStringLiteral("IdCard"))];
        QCOMPARE(slot.PayMoney, QStringLiteral("0.00"));
        QCOMPARE(slot.VipType, QStringLiteral("IdCard"));
        QCOMPARE(slot.VipID, QStringLiteral("IC0001"));
        QCOMPARE(slot.VipPriorValue, QStringLiteral("500"));
        QCOMPARE(slot.AttachVipID, QStringLiteral("FC0001"));
        QCOMPARE(slot.KeyOperator, s->settings().EmployeName);
    }

    // The gift-money button keeps its kind when a stored-value card is
    // read; any other kind replaces it; an empty choice forgets the card.
    void kindKeptOrReplaced_data()
    {
        QTest::addColumn<QString>("windowKind");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("expected");
        QTest::newRow("gift money, stored value") << "GiveCard" << "IdCard" << "GiveCard";
        QTest::newRow("gift money, points") << "GiveCard" << "JiFenCard" << "JiFenCard";
        QTest::newRow("stored value, points") << "IdCard" << "JiFenCard" << "JiFenCard";
        // An empty returned kind clears VipCardKind even from GiveCard.
        QTest::newRow("gift money, nothing") << "GiveCard" << "" << "";
    }
    void kindKeptOrReplaced()
    {
        QFETCH(QString, windowKind);
        QFETCH(QString, returned);
        QFETCH(QString, expected);
        auto s = desk().open(bill());
        s->VipCardKind = windowKind;
        // Rate 1 keeps the lines untouched, so only the kind handling is observed.
        CardChoice c = storedValue(1, 100);
        c.PayCardKind = returned;
        applyCardChoice(*s, c);
        QCOMPARE(s->VipCardKind, expected);
    }

    // A count card fills the count panel instead: its balance of 10 is read as 10 usable times.
    void countCardPanel()
    {
        auto s = desk().open(bill());
        CardChoice c;
        c.CardCode = QStringLiteral("JC0001");
        c.PayCardKind = QStringLiteral("JiCiCard");
        c.CardBalance = Money::fromYuan(10);
        applyCardChoice(*s, c);
        QCOMPARE(s->DbJiCiCardNo, QStringLiteral("JC0001"));
        QCOMPARE(s->DbJiCiCardCanTimes, 10.0);
        QCOMPARE(s->EdtCardGroupID, QStringLiteral("JiCiCard"));
    }

    // Rate 1.2: the warning is shown and the card is still taken over, but the lines keep rate 1
    // and the slot stays empty rather than "0.00".
    void rateOutsideZeroToOne()
    {
        auto s = desk().open(bill());
        applyCardChoice(*s, storedValue(1.2, 100));
        QCOMPARE(shown(), QStringList{QStringLiteral("折扣率不能小于0或大于1!")});
        QCOMPARE(s->VipCardCode, QStringLiteral("IC0001")); // the card is taken over
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("AgioRate")).toDouble(), 1.0);
        QCOMPARE(s->PaySlots[s->slotOf(QStringLiteral("IdCard"))].PayMoney, QString());
    }

    // isNotAgioAtCheck: "y" never, "e" not while the card holds value, "b"
    // not when it holds none; a withheld rate takes the card's items with it.
    void withholding_data()
    {
        // Balance 50 stands for a card holding value, 0 for one holding none.
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("balance");
        QTest::addColumn<bool>("applied");
        QTest::newRow("y, 50") << "y" << 50 << false;
        QTest::newRow("y, 0") << "y" << 0 << false;
        QTest::newRow("e, 50") << "e" << 50 << false;
        QTest::newRow("e, 0") << "e" << 0 << true;
        QTest::newRow("b, 50") << "b" << 50 << true;
        QTest::newRow("b, 0") << "b" << 0 << false;
        // "n" is the control case: the rate applies even with a zero balance.
        QTest::newRow("n, 0") << "n" << 0 << true;
    }
    void withholding()
    {
        QFETCH(QString, option);
        QFETCH(int, balance);
        QFETCH(bool, applied);
        // Category rates off, bound items on, so the card's whole rate 0.9 and its member prices
        // and gifts act together.
        cardType(QStringLiteral("n"), QStringLiteral("y"));
        desk().memberIni.insert(QStringLiteral("isNotAgioAtCheck"), option);
        auto s = desk().open(bill());
        applyCardChoice(*s, storedValue(0.9, balance, QStringLiteral("01")));
        QCOMPARE(line(QStringLiteral("L0103"), QStringLiteral("AgioRate")).toDouble(), applied ? 0.9 : 1.0);
        // Withheld: L0101 keeps 98; applied: it drops to the member price 60.
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("Price")).toDouble(), applied ? 60.0 : 98.0);
        QCOMPARE(line(QStringLiteral("L0102"), QStringLiteral("isGive")).toString(), applied ? QStringLiteral("y") : QStringLiteral("n"));
        // The IdCard slot is filled only when the rate is applied.
        QCOMPARE(s->PaySlots[s->slotOf(QStringLiteral("IdCard"))].PayMoney, applied ? QStringLiteral("0.00") : QString());
    }

    // Category rates: only lines that take discounts, never the card's whole rate,
    // and whatever the withholding option says.
    void categoryRates()
    {
        // Category rates on, bound items off.
        cardType(QStringLiteral("y"), QStringLiteral("n"));
        // L0102 no longer takes discounts, so its 0.8 category rate must not reach it.
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isAgio = 'n' WHERE BuyItemLsh = 'L0102'"));
        // Withholding "y" would block a whole-bill rate; category rates still apply, as L0101's
        // 0.7 shows.
        desk().memberIni.insert(QStringLiteral("isNotAgioAtCheck"), QStringLiteral("y"));
        auto s = desk().open(bill());
        // Whole rate 0.5 is ignored: L0103 and the cash rate stay at 1.
        applyCardChoice(*s, storedValue(0.5, 100, QStringLiteral("01")));
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("AgioRate")).toDouble(), 0.7);
        QCOMPARE(line(QStringLiteral("L0102"), QStringLiteral("AgioRate")).toDouble(), 1.0);
        QCOMPARE(line(QStringLiteral("L0103"), QStringLiteral("AgioRate")).toDouble(), 1.0);
        QCOMPARE(s->EdtCashAgioRate, 1.0);
        // The window's in-memory lines are read again, so they show 0.7 as the database does.
        for (const orders::OrderLine &l : s->qryBuyItem) // the lines are read again
            if (l.BuyItemLsh == QLatin1String("L0101"))
                QCOMPARE(l.AgioRate, 0.7);
    }

    // Member prices skip add-clock lines unless the ini says "y"; free items do not.
    void addClockLines_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<double>("price");
        QTest::newRow("n") << "n" << 98.0;
        QTest::newRow("y") << "y" << 60.0;
    }
    void addClockLines()
    {
        QFETCH(QString, option);
        QFETCH(double, price);
        cardType(QStringLiteral("n"), QStringLiteral("y"));
        // Both lines are add-clock lines; only the member price depends on the ini key.
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET NowShift = '加钟' WHERE BuyItemLsh IN ('L0101', 'L0102')"));
        desk().memberIni.insert(QStringLiteral("isCardItemPriceToAddClock"), option);
        auto s = desk().open(bill());
        // Rate 1, so price and gift are the only changes.
        applyCardChoice(*s, storedValue(1, 100, QStringLiteral("01")));
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("Price")).toDouble(), price);
        // The free item is given on an add-clock line regardless of the option, one unit, with a
        // memo naming card IC0001.
        QCOMPARE(line(QStringLiteral("L0102"), QStringLiteral("isGive")).toString(), QStringLiteral("y"));
        QCOMPARE(line(QStringLiteral("L0102"), QStringLiteral("GiveNumber")).toDouble(), 1.0);
        QCOMPARE(line(QStringLiteral("L0102"), QStringLiteral("KeyAuditMemo")).toString(), QStringLiteral("会员卡IC0001绑定赠送"));
    }

    // A failure half-way through the line writes leaves every line as it was.
    void failureWritesNothing()
    {
        // Both bindings on, so the card step issues several line updates.
        cardType(QStringLiteral("y"), QStringLiteral("y"));
        auto s = desk().open(bill());
        int updates = 0;
        // The observer throws on the third UPDATE of CY_BuyDish, after two have already run.
        db().setStatementObserver([&](const QString &sql, const QVariantList &) {
            if (sql.startsWith(QLatin1String("UPDATE CY_BuyDish")) && ++updates == 3)
                throw DbError(QStringLiteral("forced"), sql);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, applyCardChoice(*s, storedValue(1, 100, QStringLiteral("01"))));
        // Cleared so the reads below and later statements are not observed.
        db().setStatementObserver({});
        // Exactly three updates ran, proving the throw came mid-way and not at the start.
        QCOMPARE(updates, 3);
        // Lines keep rate 1 and price 98: the two earlier updates were undone with the failing
        // one.
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("AgioRate")).toDouble(), 1.0);
        QCOMPARE(line(QStringLiteral("L0102"), QStringLiteral("AgioRate")).toDouble(), 1.0);
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("Price")).toDouble(), 98.0);
    }

    // A settled line is not touched by another workstation's card step.
    void settledLinesUntouched()
    {
        // Opened before L0103 is settled, so the window still holds it as unsettled; the step must
        // read the database state, not the window's.
        auto s = desk().open(bill());
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y' WHERE BuyItemLsh = 'L0103'"));
        applyCardChoice(*s, storedValue(0.8, 100));
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("AgioRate")).toDouble(), 0.8);
        // The settled line keeps rate 1 while the others take 0.8.
        QCOMPARE(line(QStringLiteral("L0103"), QStringLiteral("AgioRate")).toDouble(), 1.0);
    }

    // The card step writes with as many statements at 100 lines as at 3.
    void statementCount()
    {
        cardType(QStringLiteral("y"), QStringLiteral("y"));
        // Each call opens a new session and zeroes the counter first, so only applyCardChoice's
        // statements are counted.
        auto count = [&]() {
            auto s = desk().open(bill());
            db().resetCounts();
            applyCardChoice(*s, storedValue(1, 100, QStringLiteral("01")));
            return db().statementCount();
        };
        // Counted on the sample bill's 3 lines.
        const qint64 at3 = count();
        // 97 copies of L0101 at price 98 and rate 1, keyed LX000 to LX096, raise the bill to 100
        // lines.
        for (int i = 0; i < 97; ++i)
            db().exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, DishSN, DishName, DishTypeSN, "
                                     "DishTypeFlag, UnitID, Number, Price, isAgio, AgioRate, isGive, isItemOfSet, isCancel, "
                                     "isCheckOut, ShowOrder) SELECT ?, KTSN, YKSN, DishSN, DishName, DishTypeSN, DishTypeFlag, "
                                     "UnitID, Number, 98, 'y', 1, isGive, isItemOfSet, isCancel, isCheckOut, ? "
                                     "FROM CY_BuyDish WHERE BuyItemLsh = 'L0101'"),
                      {QStringLiteral("LX%1").arg(i, 3, 10, QLatin1Char('0')), 100 + i});
        const qint64 at100 = count();
        // Equal counts mean the lines are written with set-based statements, not one per line.
        QCOMPARE(at100, at3);
        // The member price reached the new lines too.
        QCOMPARE(line(QStringLiteral("LX050"), QStringLiteral("Price")).toDouble(), 60.0);
        // The member-priced line ends with isAgio 'n'.
        QCOMPARE(line(QStringLiteral("LX050"), QStringLiteral("isAgio")).toString(), QStringLiteral("n"));
    }
};

// Builds a main around a QCoreApplication, with no GUI, and runs every private slot.
QTEST_GUILESS_MAIN(TestCardStep)
#include "tst_cardstep.moc"
