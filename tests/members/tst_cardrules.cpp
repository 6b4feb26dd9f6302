// The card rules as checkout and the recharges read them: the band that
// holds a value (lower <= x < upper) and the threshold band (largest end
// not above the amount), over the rule tables as the store keeps them.
#include "core/Clock.h"
#include "frontdesk/CatalogueBaseData.h"
#include "members/CardRecharge.h"
#include "members/CardRules.h"
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// Shorthand that turns a double literal into Money, so every expected amount is compared as Money
// with QCOMPARE rather than as a raw double.
Money m(double v)
{
    return Money::fromDouble(v);
}

} // namespace

// Each test builds its own sample store, inserts rows into one rule table, loads them with the
// matching load function, then asks the matching ...For function which band holds a given amount.
class tst_CardRules : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before the first test of the class, so the database guard
    // runs a single time for all tests here.
    void initTestCase() { LUMBA_REQUIRE_DB(); }

    void pointsBands_data();
    void pointsBands();
    void giftAndPointsAgioBands();
    void overlappingBandsTakeTheFirstByLowerLimit();
    void bonusBands_data();
    void bonusBands();
    void commissionBands();
    void typeRowsAndSettings();
    void categoryDeleteRemovesItsRates();
};

// Points bands 0-180 → 1 point, 180-360 → 3 points.
void tst_CardRules::pointsBands_data()
{
    // The columns are the amount looked up, whether any band should hold it, and the points of
    // that band. The rows probe both ends of both bands: 0 and 179.99 fall in the first band, 180
    // and 359.9999 in the second, and 360 and -1 in none.
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("points");
    QTest::newRow("179.99") << 179.99 << true << 1.0;
    // 180 is the upper end of the first band and the lower end of the second. Under lower <= x <
    // upper it belongs only to the second, so the result is 3 points, not 1.
    QTest::newRow("180 belongs to the upper band") << 180.0 << true << 3.0;
    QTest::newRow("0 is in the first band") << 0.0 << true << 1.0;
    QTest::newRow("359.9999") << 359.9999 << true << 3.0;
    QTest::newRow("360 falls in no band") << 360.0 << false << 0.0;
    QTest::newRow("negative amount") << -1.0 << false << 0.0;
}

void tst_CardRules::pointsBands()
{
    QFETCH(double, amount);
    QFETCH(bool, found);
    QFETCH(double, points);
    TestDb t;
    auto db = connectSampleStore(t);
    // Stored in the reverse order: the reading does not depend on it.
    const QString ins = QStringLiteral("INSERT INTO Hy_JiFen (JiFenID, HotelID, XfDownLimit, XfUpLimit, JiFen) VALUES (?, '01', ?, ?, ?)");
    // J2 (180-360) goes in before J1 (0-180), so insertion order is the reverse of the order the
    // bands are expected to come back in.
    db->exec(ins, {"J2", 180, 360, 3});
    db->exec(ins, {"J1", 0, 180, 1});
    const QList<PointsBand> bands = loadPointsBands(*db);
    // Both rows load, and J1 comes first although it was inserted last, which shows the loaded
    // list is ordered by lower limit.
    QCOMPARE(bands.size(), 2);
    QCOMPARE(bands.first().JiFenID, QStringLiteral("J1"));
    // The result is an optional. The test compares its presence with found, and reads JiFen only
    // when a band was found, because dereferencing an empty optional is undefined.
    const auto band = pointsBandFor(bands, m(amount));
    QCOMPARE(band.has_value(), found);
    if (found)
        QCOMPARE(band->JiFen, m(points));
}

// Gift bands and points-discount bands follow the same half-open rule on their own tables. Gifts
// are keyed by XfDownLimit/XfUpLimit on spending, and points discounts by JFDownLimit/JFUpLimit on
// points.
void tst_CardRules::giftAndPointsAgioBands()
{
    TestDb t;
    auto db = connectSampleStore(t);
    const QString gift = QStringLiteral("INSERT INTO HY_CheckOutGifts (GiftsID, HotelID, XfDownLimit, XfUpLimit, GiftsMoney) VALUES (?, '01', ?, ?, ?)");
    db->exec(gift, {"G1", 0, 180, 10});
    db->exec(gift, {"G2", 180, 360, 20});
    const QString agio = QStringLiteral("INSERT INTO HY_JiFenAgioRate (JFAgioID, HotelID, JFDownLimit, JFUpLimit, AgioRate) VALUES (?, '01', ?, ?, ?)");
    db->exec(agio, {"A1", 0, 100, 0.98});
    db->exec(agio, {"A2", 100, 200, 0.95});

    const QList<GiftBand> gifts = loadGiftBands(*db);
    // 179.5 lies in 0-180 and gives 10. 180 moves to 180-360 and gives 20. 360 equals the last
    // upper end, so no band holds it.
    QCOMPARE(giftBandFor(gifts, m(179.5))->GiftsMoney, m(10));
    QCOMPARE(giftBandFor(gifts, m(180))->GiftsMoney, m(20));
    QVERIFY(!giftBandFor(gifts, m(360)).has_value());

    const QList<PointsAgioBand> rates = loadPointsAgioBands(*db);
    // 99 lies in 0-100 and gives 0.98. 100 starts the second band and gives 0.95. 200 is the last
    // upper end and finds nothing.
    QCOMPARE(pointsAgioBandFor(rates, m(99))->AgioRate, m(0.98));
    QCOMPARE(pointsAgioBandFor(rates, m(100))->AgioRate, m(0.95));
    QVERIFY(!pointsAgioBandFor(rates, m(200)).has_value());
}

// Bands are stored as typed: where two overlap, the one with the lower
// lower limit holds the value; a band whose lower limit lies above its
// upper limit holds nothing.
void tst_CardRules::overlappingBandsTakeTheFirstByLowerLimit()
{
    TestDb t;
    auto db = connectSampleStore(t);
    const QString ins = QStringLiteral("INSERT INTO Hy_JiFen (JiFenID, HotelID, XfDownLimit, XfUpLimit, JiFen) VALUES (?, '01', ?, ?, ?)");
    // Z covers 100-300 and A covers 50-200, so they overlap on 100-200. B is inverted: its lower
    // limit of 500 is above its upper limit of 400.
    db->exec(ins, {"Z", 100, 300, 7});
    db->exec(ins, {"A", 50, 200, 5});
    db->exec(ins, {"B", 500, 400, 9});
    const QList<PointsBand> bands = loadPointsBands(*db);
    // 150 lies in both A and Z. A wins because its lower limit of 50 is below Z's 100, even though
    // A was inserted after Z.
    QCOMPARE(pointsBandFor(bands, m(150))->JiFenID, QStringLiteral("A"));
    // 250 lies only in Z, because A ends at 200.
    QCOMPARE(pointsBandFor(bands, m(250))->JiFenID, QStringLiteral("Z"));
    // 450 lies between B's two limits, but the lower-limit test 500 <= 450 fails, so the inverted
    // band never matches.
    QVERIFY(!pointsBandFor(bands, m(450)).has_value());
}

// Bonus bands of a type: EndMoney 300 (ZsMoney 50, ZsRate 0) and 600
// (ZsMoney 0, ZsRate 0.2). The recharge credits the amount plus the band's
// bonus.
void tst_CardRules::bonusBands_data()
{
    // The columns are the amount recharged, the OpLsh of the band expected to apply (empty when
    // none applies), and the value credited to the card.
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("band");
    QTest::addColumn<double>("credited");
    // Threshold rule, worked through. For 500, the largest EndMoney not above 500 is 300, so
    // ZsMoney 50 is added and 550 is credited. For 600, the 600 band applies, so 0.2 × 600 = 120
    // is added and 720 is credited. For 599.99 the 300 band still applies, giving 649.99. For 200
    // no band applies and the amount is credited unchanged.
    QTest::newRow("500 uses the 300 band") << 500.0 << "Z300" << 550.0;
    QTest::newRow("200 is below every band") << 200.0 << "" << 200.0;
    QTest::newRow("600 uses the 600 band") << 600.0 << "Z600" << 720.0;
    QTest::newRow("300 exactly") << 300.0 << "Z300" << 350.0;
    QTest::newRow("599.99") << 599.99 << "Z300" << 649.99;
}

void tst_CardRules::bonusBands()
{
    QFETCH(double, amount);
    QFETCH(QString, band);
    QFETCH(double, credited);
    TestDb t;
    auto db = connectSampleStore(t);
    const QString ins = QStringLiteral("INSERT INTO HY_ZsCardValeRate (OpLsh, CardTypeID, EndMoney, ZsRate, ZsMoney) VALUES (?, ?, ?, ?, ?)");
    // Z600 is inserted before Z300, so the threshold choice cannot rely on insertion order.
    db->exec(ins, {"Z600", "T9", 600, 0.2, 0});
    db->exec(ins, {"Z300", "T9", 300, 0, 50});
    // Row OTHER belongs to type T8, and its EndMoney of 100 would otherwise catch the 200 case.
    // The size check of 2 and the empty band for 200 show that loading by T9 leaves it out.
    db->exec(ins, {"OTHER", "T8", 100, 0, 999});
    const QList<BonusBand> bands = loadBonusBands(*db, QStringLiteral("T9"));
    QCOMPARE(bands.size(), 2);
    const auto found = bonusBandFor(bands, m(amount));
    // An empty optional maps to an empty QString, which matches the "" in the 200 row.
    QCOMPARE(found ? found->OpLsh : QString(), band);
    // The recharge reads its band the same way.
    QCOMPARE(rechargeValue(*db, QStringLiteral("T9"), m(amount), std::nullopt), m(credited));
}

// The commission bands use the threshold rule on HY_CardSaleTcRate: the band whose EndMoney is the
// largest not above the sale amount.
void tst_CardRules::commissionBands()
{
    TestDb t;
    auto db = connectSampleStore(t);
    // The table is emptied first so that only the three bands inserted below can be chosen.
    db->exec(QStringLiteral("DELETE FROM HY_CardSaleTcRate"));
    const QString ins = QStringLiteral("INSERT INTO HY_CardSaleTcRate (OpLsh, StartMoney, EndMoney, TcRate, TcMoney, HotelID) VALUES (?, 0, ?, ?, ?, '01')");
    // T1 ends at 100 with a rate of 0.05. T2 and T0 both end at 1000 with fixed amounts of 80 and
    // 70.
    db->exec(ins, {"T1", 100, 0.05, 0});
    db->exec(ins, {"T2", 1000, 0, 80});
    // Two bands with the same end: the first by key.
    db->exec(ins, {"T0", 1000, 0, 70});
    const QList<SaleTcBand> bands = loadSaleTcBands(*db);
    // 99.99 is below the smallest end of 100, so no band applies. 100 and 999 both select T1,
    // since 1000 is still above 999.
    QVERIFY(!saleTcBandFor(bands, m(99.99)).has_value());
    QCOMPARE(saleTcBandFor(bands, m(100))->OpLsh, QStringLiteral("T1"));
    QCOMPARE(saleTcBandFor(bands, m(999))->TcRate, m(0.05));
    // 5000 reaches the 1000 end, where T2 and T0 tie. T0 is chosen because it comes first by key,
    // although it was inserted last.
    QCOMPARE(saleTcBandFor(bands, m(5000))->OpLsh, QStringLiteral("T0"));
}

// The per-type rows and the settings checkout reads.
void tst_CardRules::typeRowsAndSettings()
{
    TestDb t;
    auto db = connectSampleStore(t);
    // The first item row gives OpFlag 'TJ' and price 88 explicitly. The second omits OpFlag,
    // ItemNumber and ItemPrice, so the table defaults fill them in.
    db->exec(QStringLiteral("INSERT INTO HY_CardTypeItem (CardTypeID, ItemCode, ItemName, UnitID, ItemTypeFlg, OpFlag, ItemPrice) "
                            "VALUES ('01', 'A001', '足浴', '位', 'NOR', 'TJ', 88)"));
    db->exec(QStringLiteral("INSERT INTO HY_CardTypeItem (CardTypeID, ItemCode, ItemName, UnitID, ItemTypeFlg) "
                            "VALUES ('01', 'W001', '矿泉水', '瓶', 'WAT')"));
    const QList<CardTypeItemRow> items = loadCardTypeItems(*db, QStringLiteral("01"));
    QCOMPARE(items.size(), 2);
    // The stored flag 'TJ' reads back as CardItemOp::MemberPrice.
    QCOMPARE(items.at(0).OpFlag, CardItemOp::MemberPrice);
    QCOMPARE(items.at(0).ItemPrice, m(88));
    // A new row is given free, quantity 1, price 0.
    QCOMPARE(items.at(1).OpFlag, CardItemOp::Give);
    QCOMPARE(items.at(1).ItemNumber, m(1));
    QCOMPARE(items.at(1).ItemPrice, Money());

    // Rates are inserted in the order TIM, WAT, NOR. Only category 01 is then given 0.8; the
    // others keep the column default.
    const QString agio = QStringLiteral("INSERT INTO HY_CardTypeAgio (CardTypeID, ItemTypeID, ItemTypeName, ItemTypeFalg, HotelID) "
                                        "VALUES ('01', ?, ?, ?, '01')");
    db->exec(agio, {"TIM", "计时计价类", "TIM"});
    db->exec(agio, {"GT000001", "饮料", "WAT"});
    db->exec(agio, {"01", "足疗", "NOR"});
    db->exec(QStringLiteral("UPDATE HY_CardTypeAgio SET ItemAgio = 0.8 WHERE ItemTypeID = '01'"));
    const QList<CardTypeAgioRow> rates = loadCardTypeAgio(*db, QStringLiteral("01"));
    // All three rows come back in the order NOR, WAT, TIM, which is not the insertion order.
    QCOMPARE(rates.size(), 3);
    QCOMPARE(rates.at(0).ItemTypeFalg, QStringLiteral("NOR"));
    QCOMPARE(rates.at(0).ItemAgio, m(0.8));
    QCOMPARE(rates.at(1).ItemTypeFalg, QStringLiteral("WAT"));
    // A new rate is 1: no discount until the manager enters one.
    QCOMPARE(rates.at(1).ItemAgio, m(1));
    QCOMPARE(rates.at(2).ItemTypeID, QStringLiteral("TIM"));

    // Four settings are written to CY_config. isEmpTxTcOne is not set here and is expected to read
    // 'n'.
    db->exec(QStringLiteral("UPDATE CY_config SET isJiFenNorm = '2', JiFenPercent = 0.5, isGiftsNorm = '1', GiftsNormPercent = 0.1"));
    const CardRuleSettings rules = loadCardRuleSettings(*db);
    QCOMPARE(rules.isJiFenNorm, QStringLiteral("2"));
    QCOMPARE(rules.JiFenPercent, m(0.5));
    QCOMPARE(rules.isGiftsNorm, QStringLiteral("1"));
    QCOMPARE(rules.GiftsNormPercent, m(0.1));
    QCOMPARE(rules.isEmpTxTcOne, QStringLiteral("n"));
}

// Deleting a service or goods category deletes the card types' rates of
// it, in the same transaction, and no rate of another kind or category.
void tst_CardRules::categoryDeleteRemovesItsRates()
{
    TestDb t;
    auto db = connectSampleStore(t);
    // The dish type and the goods type share the code ZZ, so only ItemTypeFalg (NOR for dishes,
    // WAT for goods) tells their card rates apart.
    db->exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName) VALUES ('ZZ', '测试类')"));
    db->exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag) VALUES ('ZZ', '测试货', 'YJL')"));
    const QString agio = QStringLiteral("INSERT INTO HY_CardTypeAgio (CardTypeID, ItemTypeID, ItemTypeName, ItemTypeFalg, ItemAgio) "
                                        "VALUES (?, 'ZZ', ?, ?, 0.9)");
    // There are two NOR rates for card types 01 and 02 and one WAT rate, all with the same
    // ItemTypeID ZZ.
    db->exec(agio, {"01", "测试类", "NOR"});
    db->exec(agio, {"02", "测试类", "NOR"});
    db->exec(agio, {"01", "测试货", "WAT"});
    FixedClock clock;
    frontdesk::CatalogueBaseData data(*db, clock, QStringLiteral("01"));
    // Deleting dish type ZZ must remove the NOR rates of every card type but leave the WAT rate
    // that shares the code.
    data.deleteDishType(QStringLiteral("ZZ"));
    // Counts the rates left for ItemTypeID ZZ of the given kind flag.
    auto count = [&](const QString &kind) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardTypeAgio WHERE ItemTypeID = 'ZZ' AND ItemTypeFalg = ?"), {kind})
            .toInt();
    };
    QCOMPARE(count(QStringLiteral("NOR")), 0);
    QCOMPARE(count(QStringLiteral("WAT")), 1);
    // Only the goods-type delete removes the WAT rate.
    data.deleteGoodsType(QStringLiteral("ZZ"));
    QCOMPARE(count(QStringLiteral("WAT")), 0);
}

QTEST_GUILESS_MAIN(tst_CardRules)
#include "tst_cardrules.moc"
