// Bar goods: the save checks, the sale settings row and what a save forces
// on it, the stock figures a save leaves alone, and the rename that carries
// code and name into the stock rows, recipes, special prices, sets and
// bound items, all or nothing.
#include "frontdesk/BarGoods.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/CatalogueTestSupport.h"

#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Each test builds its own Fixture, so every test starts from a fresh sample store and catalogue.
class TestBarGoods : public QObject
{
    Q_OBJECT
private slots:
    // Qt calls init before every test function, so the database requirement is checked for each
    // test.
    void init() { LUMBA_REQUIRE_DB(); }
    void checks_data();
    void checks();
    void newGoodGetsItsSaleSettings();
    void saveForcesRatesAndKeepsStockFigures();
    void renameCarriesCodeAndName();
    void failedRenameChangesNothing();
    void duplicateCodeRefused();

private:
    // Members initialise in declaration order: the database, the workstation on it, the sample
    // catalogue, then the goods editor for store 01.
    struct Fixture
    {
        TestDb t;
        Workstation ws{t};
        SampleCatalogue c = addSampleCatalogue(ws.db());
        BarGoods goods{ws.db(), QStringLiteral("01"), QStringLiteral("1")};
        Db &db() { return ws.db(); }
    };
};

// Each refused row breaks exactly one rule. A code or name made of a single blank counts as
// missing.
void TestBarGoods::checks_data()
{
    QTest::addColumn<QString>("inUnit");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<QString>("message");
    QTest::newRow("no purchase unit") << "" << "瓶" << 24.0 << "W9" << "可乐" << "T" << 1.0 << 1.0 << "请选择进货单位!";
    QTest::newRow("no stock unit") << "箱" << "" << 24.0 << "W9" << "可乐" << "T" << 1.0 << 1.0 << "请选择库存单位!";
    // Zero and negative conversion ratios give the same refusal.
    QTest::newRow("ratio 0") << "箱" << "瓶" << 0.0 << "W9" << "可乐" << "T" << 1.0 << 1.0 << "换算比例不正确!";
    QTest::newRow("ratio below 0") << "箱" << "瓶" << -1.0 << "W9" << "可乐" << "T" << 1.0 << 1.0 << "换算比例不正确!";
    QTest::newRow("no code") << "箱" << "瓶" << 24.0 << " " << "可乐" << "T" << 1.0 << 1.0 << "请输入项目编号!";
    QTest::newRow("no name") << "箱" << "瓶" << 24.0 << "W9" << " " << "T" << 1.0 << 1.0 << "请输入项目名称!";
    QTest::newRow("no type") << "箱" << "瓶" << 24.0 << "W9" << "可乐" << "" << 1.0 << 1.0 << "请选择项目类别!";
    QTest::newRow("rate above 1") << "箱" << "瓶" << 24.0 << "W9" << "可乐" << "T" << 1.2 << 1.0
                                  << "折扣率或最低折扣率不能大于1!";
    // Both rates are at most 1, but the lowest, 0.9, exceeds the rate, 0.8.
    QTest::newRow("lowest above rate") << "箱" << "瓶" << 24.0 << "W9" << "可乐" << "T" << 0.8 << 0.9
                                       << "最低折扣率不能大于折扣率!";
    // A ratio of 0.5 passes: a ratio below 1 is accepted, while zero and negative ratios are
    // refused.
    QTest::newRow("good") << "箱" << "瓶" << 0.5 << "W9" << "可乐" << "T" << 1.0 << 1.0 << "";
}

// check is static and needs no database. A refusal carries the title 提示 and its message; a pass
// has both empty.
void TestBarGoods::checks()
{
    QFETCH(QString, inUnit);
    QFETCH(QString, unit);
    QFETCH(double, ratio);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(double, rate);
    QFETCH(double, lowest);
    QFETCH(QString, message);
    BarGoodRow g;
    g.InUnitID = inUnit;
    g.UnitID = unit;
    g.InToKcBL = Money::fromDouble(ratio);
    g.GoodsID = code;
    g.GoodsName = name;
    g.GoodsTypeID = type;
    WaterPriceRow s;
    s.AgioRate = Money::fromDouble(rate);
    s.LowerAgioRate = Money::fromDouble(lowest);
    const Refusal refusal = BarGoods::check(g, s);
    QCOMPARE(refusal.text, message);
    QCOMPARE(refusal.title, message.isEmpty() ? QString() : QStringLiteral("提示"));
}

// A new good defaults to ratio 1 with control on. Sale settings for an empty code start unstored
// (RowID 0), with full rates, points on, no percentage, and the editor's store.
void TestBarGoods::newGoodGetsItsSaleSettings()
{
    Fixture f;
    BarGoodRow g = f.goods.newGood();
    QCOMPARE(g.InToKcBL, Money::fromYuan(1));
    QCOMPARE(g.isZdControl, true);
    WaterPriceRow s = f.goods.saleSettings(QString());
    QCOMPARE(s.RowID, 0);
    QCOMPARE(s.AgioRate, Money::fromYuan(1));
    QCOMPARE(s.LowerAgioRate, Money::fromYuan(1));
    QCOMPARE(s.isJiFen, true);
    QCOMPARE(s.isPercent, QStringLiteral("n"));
    QCOMPARE(s.HotelID, QStringLiteral("01"));
    g.GoodsID = QStringLiteral("W010");
    g.GoodsName = QStringLiteral("红牛");
    g.GoodsTypeID = f.c.drinkType;
    g.InUnitID = QStringLiteral("箱");
    g.UnitID = f.c.unitBottle;
    g.InToKcBL = Money::fromYuan(24);
    g.Price = Money::fromYuan(12);
    QList<ItemBindRow> binds;
    // First save as new, with empty old code and name. The stored good gets its category name from
    // the type, the water and chain flags, the initials of its name as Pinyinma, and zero stock.
    QVERIFY(f.goods.save(g, s, true, {}, {}, binds).saved);
    const auto goodRow = f.db().row(QStringLiteral("SELECT GoodsTypeName, isWater, isChainShop, Pinyinma, RealNumber "
                                                   "FROM CK_Goods WHERE GoodsID = 'W010'"));
    QCOMPARE(goodRow->value(0).toString(), QStringLiteral("酒水"));
    QCOMPARE(goodRow->value(1).toString(), QStringLiteral("y"));
    QCOMPARE(goodRow->value(2).toString(), QStringLiteral("y"));
    QCOMPARE(goodRow->value(3).toString(), QStringLiteral("hn"));
    QCOMPARE(Money::fromVariant(goodRow->value(4)), Money());
    // The sale settings live in a separate CK_WaterPrice row with module SN, the price and the
    // store.
    const auto sale = f.db().row(QStringLiteral("SELECT mokuanID, Price, HotelID FROM CK_WaterPrice WHERE GoodsID = 'W010'"));
    QVERIFY(sale);
    QCOMPARE(sale->value(0).toString(), QStringLiteral("SN"));
    QCOMPARE(Money::fromVariant(sale->value(1)), Money::fromYuan(12));
    QCOMPARE(sale->value(2).toString(), QStringLiteral("01"));
    // save writes the new row's id back into s, which is why the next save edits that row instead
    // of inserting another.
    QVERIFY(s.RowID != 0);
    // A second save edits that row; it makes no second one.
    QVERIFY(f.goods.save(g, s, false, QStringLiteral("W010"), QStringLiteral("红牛"), binds).saved);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CK_WaterPrice WHERE GoodsID = 'W010'")), 1);
}

// Two rules are checked. Switched-off discount and commission are stored as neutral values, and
// the stale stock figures the editor holds are never written back.
void TestBarGoods::saveForcesRatesAndKeepsStockFigures()
{
    Fixture f;
    // The starting figures the editor loads.
    f.db().exec(QStringLiteral("UPDATE CK_Goods SET RealNumber = 50, NowAvgPrice = 2.5, NowBuyPrice = 2.4 WHERE GoodsID = ?"),
                {f.c.cola});
    BarGoodRow g = f.goods.goodsOf(f.c.drinkType).first();
    QCOMPARE(g.NowAvgPrice, Money::fromDouble(2.5));
    WaterPriceRow s = f.goods.saleSettings(g.GoodsID);
    QVERIFY(s.RowID != 0);
    // Stock postings change the figures while the editor is open.
    f.db().exec(QStringLiteral("UPDATE CK_Goods SET RealNumber = 40, NowAvgPrice = 2.6 WHERE GoodsID = ?"), {f.c.cola});
    // With IsAgio off, the stored AgioRate becomes 1 although 0.8 is asked; LowerAgioRate 0.7 is
    // kept as given.
    s.IsAgio = false;
    s.AgioRate = Money::fromDouble(0.8);
    s.LowerAgioRate = Money::fromDouble(0.7);
    // With isSaleTc off, the stored SaleTcMoney becomes zero instead of 3.
    s.isSaleTc = false;
    s.SaleTcMoney = Money::fromYuan(3);
    s.isPercent = QStringLiteral("NM");
    s.Percentage = Money::fromYuan(2);
    g.Price = Money::fromYuan(11);
    QList<ItemBindRow> binds;
    QVERIFY(f.goods.save(g, s, false, g.GoodsID, g.GoodsName, binds).saved);
    const auto sale = f.db().row(QStringLiteral("SELECT AgioRate, LowerAgioRate, SaleTcMoney, Price, isPercent, Percentage "
                                                "FROM CK_WaterPrice WHERE GoodsID = ?"),
                                 {f.c.cola});
    QCOMPARE(Money::fromVariant(sale->value(0)), Money::fromYuan(1));
    QCOMPARE(Money::fromVariant(sale->value(1)), Money::fromDouble(0.7));
    QCOMPARE(Money::fromVariant(sale->value(2)), Money());
    QCOMPARE(Money::fromVariant(sale->value(3)), Money::fromYuan(11));
    QCOMPARE(sale->value(4).toString(), QStringLiteral("NM"));
    QCOMPARE(Money::fromVariant(sale->value(5)), Money::fromYuan(2));
    // The good still shows 40 and 2.6 from the later posting, not the 50 and 2.5 held in g, so the
    // save leaves these columns alone.
    const auto good = f.db().row(QStringLiteral("SELECT RealNumber, NowAvgPrice FROM CK_Goods WHERE GoodsID = ?"), {f.c.cola});
    QCOMPARE(Money::fromVariant(good->value(0)), Money::fromYuan(40));
    QCOMPARE(Money::fromVariant(good->value(1)), Money::fromDouble(2.6));
}

// Renames the cola to W100 with a quoted name. Each table gets rows that follow the rename and
// rows that only share the old code under another kind, so the kind filter is checked too.
void TestBarGoods::renameCarriesCodeAndName()
{
    Fixture f;
    // Creates the side tables the rename writes to.
    ensureRenameTargets(f.db());
    Db &db = f.db();
    const QString old = f.c.cola;
    db.exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, 'CK1', 5)"),
            {old});
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, GoodsName) VALUES ('O1', 'B1', ?, '可乐')"), {old});
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, CreateDate) VALUES (?, '2024-03-01')"), {old});
    // The cola as an ingredient of the foot massage, and its own recipe.
    db.exec(QStringLiteral("INSERT INTO CY_DishDatum (OpLsh, ItemID, ItemTypeFlag, GoodsID, GoodsName) VALUES "
                           "('D1', ?, 'NOR', ?, '可乐'), ('D2', ?, 'WAT', 'G9', '糖浆'), ('D3', ?, 'NOR', 'G9', '糖浆')"),
            {f.c.footMassage, old, old, old});
    // The NOR row only shares the code, so it stays under the old code.
    db.exec(QStringLiteral("INSERT INTO CY_PushItem (ItemCode, ItemName, ItemTypeFlg) VALUES (?, '可乐', 'WAT'), (?, '同码项目', 'NOR')"),
            {old, old});
    db.exec(QStringLiteral("INSERT INTO CY_TaoCaiDetail (TaoCaiID, ItemID, ItemName, ItemTypeFlg) VALUES "
                           "('S1', ?, '可乐', 'WAT'), ('S1', ?, '同码项目', 'NOR')"),
            {old, old});
    db.exec(QStringLiteral("INSERT INTO CY_ItemBindDetail (ItemCode, ItemTypeFlag, BindItemID, BindItemName, BindItemTypeFlag) "
                           "VALUES (?, 'NOR', ?, '可乐', 'WAT'), (?, 'WAT', ?, '洗浴', 'NOR')"),
            {f.c.footMassage, old, old, f.c.bath});
    // A line sold on a bill; sales history keeps the old code.
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, DishSN, DishTypeFlag) VALUES ('L1', 'K1', ?, 'WAT')"),
            {old});

    BarGoodRow g = f.goods.goodsOf(f.c.drinkType).first();
    WaterPriceRow s = f.goods.saleSettings(old);
    g.GoodsID = QStringLiteral("W100");
    // The single quote makes sure a quoted name survives every carried update.
    g.GoodsName = QStringLiteral("可口'可乐");
    // The cola's binds, loaded under the old code; after the save the cola's own bind row is found
    // under W100.
    QList<ItemBindRow> binds = loadBindRows(db, old, orders::ItemKind::Goods);
    QVERIFY(f.goods.save(g, s, false, old, QStringLiteral("可乐"), binds).saved);
    const QVariantList nn{QStringLiteral("W100"), g.GoodsName};
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CK_Goods WHERE GoodsID = ? AND GoodsName = ?"), nn), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CK_WaterPrice WHERE GoodsID = 'W100'")), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CK_GoodsStockByWarehouse WHERE GoodsID = 'W100'")), 1);
    // Change details also take the good's current unit and category, not only its code and name.
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail WHERE GoodsID = ? AND GoodsName = ? "
                                        "AND UnitID = ? AND GoodsTypeID = ?"),
                     {QStringLiteral("W100"), g.GoodsName, f.c.unitBottle, f.c.drinkType}),
             1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeLog WHERE GoodsID = 'W100'")), 1);
    // As an ingredient the good is renamed whatever its item's kind, and the
    // item's kind stays; as an owner only its own (WAT) recipe follows.
    QCOMPARE(textOf(db, QStringLiteral("SELECT GoodsID FROM CY_DishDatum WHERE OpLsh = 'D1'")), QStringLiteral("W100"));
    QCOMPARE(textOf(db, QStringLiteral("SELECT GoodsName FROM CY_DishDatum WHERE OpLsh = 'D1'")), g.GoodsName);
    QCOMPARE(textOf(db, QStringLiteral("SELECT ItemTypeFlag FROM CY_DishDatum WHERE OpLsh = 'D1'")), QStringLiteral("NOR"));
    QCOMPARE(textOf(db, QStringLiteral("SELECT ItemID FROM CY_DishDatum WHERE OpLsh = 'D2'")), QStringLiteral("W100"));
    // D3 belongs to a NOR item whose code equals the cola's, so its ItemID keeps the old code.
    QCOMPARE(textOf(db, QStringLiteral("SELECT ItemID FROM CY_DishDatum WHERE OpLsh = 'D3'")), old);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_PushItem WHERE ItemCode = ? AND ItemName = ?"), nn), 1);
    // The NOR special price with the same code is untouched.
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_PushItem WHERE ItemCode = ?"), {old}), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE ItemID = ? AND ItemName = ?"), nn), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE ItemID = ?"), {old}), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_ItemBindDetail WHERE BindItemID = ? AND BindItemName = ?"), nn),
             1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_ItemBindDetail WHERE ItemCode = 'W100' AND ItemTypeFlag = 'WAT'")),
             1);
    // Sold lines are not renamed.
    QCOMPARE(textOf(db, QStringLiteral("SELECT DishSN FROM CY_BuyDish WHERE BuyItemLsh = 'L1'")), old);
}

// An error late in the rename must roll back the whole save, including the good's own row.
void TestBarGoods::failedRenameChangesNothing()
{
    Fixture f;
    Db &db = f.db();
    db.exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, 'CK1', 5)"),
            {f.c.cola});
    db.exec(QStringLiteral("INSERT INTO CY_ItemBindDetail (ItemCode, ItemTypeFlag, BindItemID, BindItemName, BindItemTypeFlag) "
                           "VALUES (?, 'NOR', ?, '可乐', 'WAT')"),
            {f.c.footMassage, f.c.cola});
    // refuseUpdate is pointed at BindItemID of CY_ItemBindDetail with the value BAD, the new code
    // used below; save is then expected to throw DbError.
    refuseUpdate(db, QStringLiteral("CY_ItemBindDetail"), QStringLiteral("BindItemID"), QStringLiteral("BAD"));
    BarGoodRow g = f.goods.goodsOf(f.c.drinkType).first();
    WaterPriceRow s = f.goods.saleSettings(g.GoodsID);
    g.GoodsID = QStringLiteral("BAD");
    g.Price = Money::fromYuan(99);
    QList<ItemBindRow> binds;
    QVERIFY_THROWS_EXCEPTION(DbError, f.goods.save(g, s, false, f.c.cola, QStringLiteral("可乐"), binds));
    // Price 10 is the sample price, so neither the new price 99 nor the new code was kept on the
    // good, its sale row or its stock row.
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CK_Goods WHERE GoodsID = ? AND Price = 10"), {f.c.cola}), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CK_WaterPrice WHERE GoodsID = ? AND Price = 10"), {f.c.cola}), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CK_GoodsStockByWarehouse WHERE GoodsID = ?"), {f.c.cola}), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CK_Goods WHERE GoodsID = 'BAD'")), 0);
}

// A new good that reuses an existing code throws, and no sale row is left behind: CK_WaterPrice
// still holds only the sample's single row.
void TestBarGoods::duplicateCodeRefused()
{
    Fixture f;
    BarGoodRow g = f.goods.newGood();
    g.GoodsID = f.c.cola;
    g.GoodsName = QStringLiteral("另一个可乐");
    g.GoodsTypeID = f.c.drinkType;
    g.InUnitID = g.UnitID = f.c.unitBottle;
    WaterPriceRow s = f.goods.saleSettings(QStringLiteral("NEW"));
    QList<ItemBindRow> binds;
    QVERIFY_THROWS_EXCEPTION(DbError, f.goods.save(g, s, true, {}, {}, binds));
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CK_WaterPrice")), 1);
}

QTEST_MAIN(TestBarGoods)
#include "tst_bargoods.moc"
