// Order lines: the row, its numbering, and the values a new line of each
// kind starts with.
#include "orders/OrderLineDefaults.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlRecord>
#include <QTest>

using namespace lumba;
using namespace lumba::orders;
using namespace lumba::test;

class TestOrderLines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { LUMBA_REQUIRE_DB(); }
    void showOrderGrowsWithInsertion();
    void rowHoldsEveryColumn();
    void newLineDefaults_data();
    void newLineDefaults();
    void serviceLineRoundTrip();
    void giftAndSpecialPrice();
    void timedPriceModes_data();
    void timedPriceModes();
    void setParts();
    void barGoodNeedsStockHere();
    void addClockLine();
    void addClockShifts_data();
    void addClockShifts();
    void endTime_data();
    void endTime();
    void specialWindow_data();
    void specialWindow();
    void weekdayFlags();

private:
    // The struct is named here and defined below; the pointer stays null when initTestCase returns
    // early for a missing Postgres server.
    struct LineStore *m_store = nullptr;
};

namespace {

// Writes only the key, KTSN and YKSN, so the ShowOrder read back is filled in by the database
// itself.
void insertBareLine(Db &db, const QString &key)
{
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN) VALUES (?, 'KP2403050001', 'KP2403050001')"), {key});
}

qint64 showOrder(Db &db, const QString &key)
{
    // A missing row gives a null value, read as 0.
    return db.scalar(QStringLiteral("SELECT ShowOrder FROM CY_BuyDish WHERE BuyItemLsh = ?"), {key}).toLongLong();
}

} // namespace

// One store for the tests that add lines: each line has a key of its own.
struct LineStore
{
    // Shared by the tests that add lines; each line gets its own generated key, so rows from
    // different tests do not collide.
    LineStore()
    {
        db = connectSampleStore(t);
        sample = addSampleDispatch(*db);
    }
    TestDb t;
    std::unique_ptr<Db> db;
    SampleDispatch sample;
};

void TestOrderLines::initTestCase()
{
    if (driverUnderTest() == DbDriver::Postgres && !postgresAvailable())
        return;
    m_store = new LineStore;
}

void TestOrderLines::cleanupTestCase()
{
    delete m_store;
    m_store = nullptr;
}

namespace {

// Everything a new line copies from where it is ordered: hand, room, computer, warehouse, business
// date, shift, operator, approving manager and a clock at 23:40. handStatus defaults to "3";
// newLineDefaults passes "8".
OrderPlace place(const QString &handStatus = QStringLiteral("3"))
{
    OrderPlace at;
    at.KTSN = QStringLiteral("KP2403050001");
    at.YKSN = QStringLiteral("KP2403050001");
    at.DiningRoomSN = QStringLiteral("01");
    at.RoomDetailSN = QStringLiteral("R0101");
    at.RoomDetailName = QStringLiteral("101房");
    at.DishCardSn = QStringLiteral("008");
    at.handStatus = handStatus;
    at.CurPosName = QStringLiteral("DESK1");
    at.HotelID = QStringLiteral("01");
    at.WarehouseID = QStringLiteral("BAR");
    at.BusinessDate = QStringLiteral("2024-03-05");
    at.ShiftName = QStringLiteral("早班");
    at.OperatorCode = QStringLiteral("002");
    at.OperatorName = QStringLiteral("收银员");
    at.DialogPersonName = QStringLiteral("经理甲");
    at.now = QDateTime(QDate(2024, 3, 5), QTime(23, 40));
    return at;
}

// Built in memory only; barGoodNeedsStockHere writes its own G001 to the database.
BarGood sampleGood()
{
    BarGood g;
    g.GoodsID = QStringLiteral("G001");
    g.GoodsName = QStringLiteral("矿泉水");
    g.GoodsTypeID = QStringLiteral("YL");
    g.GoodsTypeName = QStringLiteral("饮料");
    g.UnitID = QStringLiteral("瓶");
    g.ChengBen = Money::fromYuan(2);
    g.Price = Money::fromYuan(5);
    g.isAgio = QStringLiteral("n");
    g.isGive = QStringLiteral("y");
    g.isPercent = QStringLiteral("NS");
    g.Percentage = Money::fromYuan(1);
    g.isCanCleft = QStringLiteral("y");
    g.isShowOnCMP = QStringLiteral("y");
    return g;
}

// A set priced 128 with a 0.85 discount, also in memory only.
SetItem sampleSet()
{
    SetItem s;
    s.TaoCaiID = QStringLiteral("T01");
    s.TaoCaiName = QStringLiteral("足疗套餐");
    s.UnitID = QStringLiteral("套");
    s.Price = Money::fromYuan(128);
    s.ChengBen = Money::fromYuan(30);
    s.isAgio = QStringLiteral("y");
    s.AgioRate = 0.85;
    s.isGive = QStringLiteral("y");
    return s;
}

} // namespace

void TestOrderLines::showOrderGrowsWithInsertion()
{
    // A fresh database with the schemas and no sample data, so lines of the shared store cannot
    // mix into the ShowOrder values.
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    for (const char *key : {"L1", "L2", "L3"})
        insertBareLine(*db, QString::fromLatin1(key));
    // Each insert must get a higher ShowOrder than the one before.
    QVERIFY(showOrder(*db, "L1") > 0);
    QVERIFY(showOrder(*db, "L2") > showOrder(*db, "L1"));
    QVERIFY(showOrder(*db, "L3") > showOrder(*db, "L2"));

    // Removing the newest line and the oldest, then compacting the file,
    // must not let a new line sort before the line still there.
    db->exec(QStringLiteral("DELETE FROM CY_BuyDish WHERE BuyItemLsh IN ('L1', 'L3')"));
    // VACUUM runs only off Postgres. After the deletes only L2 is left, and L4 must still sort
    // after it, so freed numbers must not be handed out again.
    if (!db->isPostgres())
        db->exec(QStringLiteral("VACUUM"));
    insertBareLine(*db, QStringLiteral("L4"));
    QVERIFY(showOrder(*db, "L4") > showOrder(*db, "L2"));
}

// The typed row and the table have the same columns.
void TestOrderLines::rowHoldsEveryColumn()
{
    LineStore &s = *m_store;
    // The condition returns no rows, but the record still carries every column name.
    const QSqlRecord table = s.db->exec(QStringLiteral("SELECT * FROM CY_BuyDish WHERE 1 = 0")).record();
    QStringList inTable;
    // Both lists are lowercased and sorted, so neither letter case nor column order can fail the
    // comparison.
    for (int i = 0; i < table.count(); ++i)
        inTable << table.fieldName(i).toLower();
    QStringList inRow;
    for (const QString &c : orderLineColumns())
        inRow << c.toLower();
    inTable.sort();
    inRow.sort();
    QCOMPARE(inRow, inTable);
}

// The row written for each kind, column by column.
void TestOrderLines::newLineDefaults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");

    // Each data row checks one column of one kind and is named "kind column", for example "NOR
    // Status".
    auto row = [](const char *kind, const char *column, const QString &value) {
        QTest::addRow("%s %s", kind, column) << QString::fromLatin1(kind) << QString::fromLatin1(column) << value;
    };
    // A service needing a technician, not yet chosen.
    row("NOR", "DishTypeFlag", "NOR");
    row("NOR", "Status", "1");
    row("NOR", "DishTypeSN", "01");
    row("NOR", "RoomID", "101房");
    row("NOR", "MokuanID", "SN");
    row("NOR", "isReBuyItem", "8");
    row("NOR", "isWithOut", "2");
    row("NOR", "isNeedWaiter", "y");
    row("NOR", "isShiftRule", "y");
    row("NOR", "WaiterGroupID", "01");
    row("NOR", "isWaiterPay", "XM");
    row("NOR", "isAgio", "y");
    row("NOR", "isCanGive", "y");
    // The approving manager comes from the place's DialogPersonName.
    row("NOR", "KeyAuditOperator", "经理甲");
    // With no technician chosen yet, the dispatch, start and end times stay "00:00".
    row("NOR", "WaiterPzTime", "00:00");
    row("NOR", "SvrStartTime", "00:00");
    row("NOR", "SvrEndTime", "00:00");
    row("NOR", "WaiterQiZhongFlag", "n");
    row("NOR", "isZFAudio", "n");
    row("NOR", "BuyDishDate", "2024-03-05");
    row("NOR", "BuyDishTime", "23:40");
    row("NOR", "CheckoutDate", "2024-03-05");
    row("NOR", "RiceMarketName", "早班");
    row("NOR", "Operator", "收银员");
    row("NOR", "CurPosName", "DESK1");
    row("NOR", "NowShift", "");
    // A timed service without technician runs from the order.
    row("NOR-plain", "SvrStartTime", "23:40");
    row("NOR-plain", "SvrEndTime", "00:10");
    row("NOR-plain", "Status", "1");
    // Timed item.
    row("TIM", "DishTypeFlag", "TIM");
    row("TIM", "DishTypeSN", "TIM");
    row("TIM", "DishTypeName", "计时计价类");
    row("TIM", "isTime", "y");
    // Compared as a number; see newLineDefaults.
    row("TIM", "TimeMuch", "0");
    row("TIM", "SvrStartTime", "23:40");
    // A timed line has a start but no end.
    row("TIM", "SvrEndTime", "");
    row("TIM", "isMulPrice", "s");
    row("TIM", "DishMemo", "每小时价格相同");
    row("TIM", "isNeedWaiter", "n");
    row("TIM", "ProducePartID", "n");
    row("TIM", "isSaleTc", "n");
    // Bar good.
    row("WAT", "DishTypeFlag", "WAT");
    // Goods and sets start in Status "0" and services in "1", whatever the hand status.
    row("WAT", "Status", "0");
    row("WAT", "DishSN", "G001");
    row("WAT", "DishTypeSN", "YL");
    row("WAT", "WarehouseID", "BAR");
    // No approving manager on a bar good, unlike a service or a set.
    row("WAT", "KeyAuditOperator", "");
    row("WAT", "isCanCleft", "y");
    // The commission kind comes from the good's isPercent.
    row("WAT", "isWaiterPay", "NS");
    row("WAT", "isAgio", "n");
    row("WAT", "SvrStartTime", "");
    // Set line.
    row("SET", "DishTypeFlag", "SET");
    row("SET", "Status", "0");
    row("SET", "DishTypeSN", "SET");
    row("SET", "DishTypeName", "套餐类");
    row("SET", "ProducePartID", "SET");
    row("SET", "isCpPrint", "y");
    row("SET", "isShowOnCMP", "y");
    row("SET", "isWaiterPay", "n");
    // A set takes the clock as its dispatch time.
    row("SET", "WaiterPzTime", "23:40");
    row("SET", "isAgio", "y");
    row("SET", "KeyAuditOperator", "经理甲");
}

void TestOrderLines::newLineDefaults()
{
    QFETCH(QString, kind);
    QFETCH(QString, column);
    QFETCH(QString, value);
    LineStore &s = *m_store;
    // Hand status "8", yet services still come out with Status "1".
    const OrderPlace at = place(QStringLiteral("8"));
    OrderLine line;
    // Quantity 1 and no gift for every kind except the good, ordered twice.
    if (kind == QLatin1String("NOR"))
        line = serviceLine(at, *loadServiceItem(*s.db, s.sample.footItem), 1, false);
    else if (kind == QLatin1String("NOR-plain")) {
        ServiceItem item = *loadServiceItem(*s.db, s.sample.plainItem);
        // Makes the untimed plainItem a 30-minute timed item before building its line.
        item.isTime = QStringLiteral("y");
        item.TimeMuch = 30;
        line = serviceLine(at, item, 1, false);
    } else if (kind == QLatin1String("TIM"))
        line = timedLine(at, *loadServiceItem(*s.db, s.sample.footItem), 1, false);
    else if (kind == QLatin1String("WAT"))
        line = goodsLine(at, sampleGood(), 2, false);
    else
        line = setLine(at, sampleSet(), 1, false);
    // The line is written and read back as a raw row, so the test checks what reaches the table,
    // not the in-memory struct.
    insertOrderLine(*s.db, line);
    const auto written = s.db->row(QStringLiteral("SELECT * FROM CY_BuyDish WHERE BuyItemLsh = ?"), {line.BuyItemLsh});
    QVERIFY(written);
    QString got = written->value(column).toString();
    // TimeMuch is read as an integer and printed, so how the driver renders the number cannot
    // change the text compared.
    if (column == QLatin1String("TimeMuch"))
        got = QString::number(written->value(column).toInt());
    QCOMPARE(got, value);
}

void TestOrderLines::serviceLineRoundTrip()
{
    LineStore &s = *m_store;
    // Two units of the foot item, not a gift.
    OrderLine line = serviceLine(place(), *loadServiceItem(*s.db, s.sample.footItem), 2, false);
    QCOMPARE(line.BuyItemLsh.size(), 32);
    QCOMPARE(line.Price, Money::fromYuan(98));
    QCOMPARE(line.WaiterPayMoney, Money::fromYuan(20));
    QCOMPARE(line.AgioRate, 0.9);
    insertOrderLine(*s.db, line);
    const auto back = readOrderLine(*s.db, line.BuyItemLsh);
    QVERIFY(back);
    // ShowOrder is set once the line is in the table.
    QVERIFY(back->ShowOrder > 0);
    QCOMPARE(back->Number, 2.0);
    QCOMPARE(back->Price, Money::fromYuan(98));
    QCOMPARE(back->AgioRate, 0.9);
    // TimeMuch 60 and the name come from the loaded item.
    QCOMPARE(back->TimeMuch, 60);
    QCOMPARE(back->DishName, QStringLiteral("足疗"));

    OrderLine changed = *back;
    changed.WaiterCode = QStringLiteral("101");
    changed.Status = LineStatus::Ended;
    // updateOrderLine writes the changed line under its existing key; each later read shows one of
    // the two changes.
    updateOrderLine(*s.db, changed);
    QCOMPARE(readOrderLine(*s.db, line.BuyItemLsh)->WaiterCode, QStringLiteral("101"));
    QCOMPARE(readOrderLine(*s.db, line.BuyItemLsh)->Status, LineStatus::Ended);
    // An unknown key gives an empty optional.
    QVERIFY(!readOrderLine(*s.db, QStringLiteral("nope")));
}

void TestOrderLines::giftAndSpecialPrice()
{
    LineStore &s = *m_store;
    // A gift of three: isGive 'y', GiveNumber equal to the quantity, and the gift memo.
    OrderLine line = serviceLine(place(), *loadServiceItem(*s.db, s.sample.footItem), 3, true);
    QCOMPARE(line.isGive, QStringLiteral("y"));
    QCOMPARE(line.GiveNumber, 3.0);
    QCOMPARE(line.Memo, QStringLiteral("赠送"));
    // The special price sets unit and price, keeps 98 as OldPrice and turns the discount off; its
    // third value is not checked here.
    applySpecialPrice(line, {QStringLiteral("次"), Money::fromYuan(68), Money::fromYuan(40)});
    QCOMPARE(line.UnitID, QStringLiteral("次"));
    QCOMPARE(line.Price, Money::fromYuan(68));
    QCOMPARE(line.OldPrice, Money::fromYuan(98));
    QCOMPARE(line.isTePrice, QStringLiteral("y"));
    QCOMPARE(line.isAgio, QStringLiteral("n"));
    QCOMPARE(line.AgioRate, 1.0);
}

void TestOrderLines::timedPriceModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("price");
    QTest::addColumn<QString>("memo");
    QTest::newRow("one hourly price") << "s" << 98 << "每小时价格相同";
    QTest::newRow("hour bands") << "m" << 0 << "每小时价格不同";
    QTest::newRow("time slots") << "t" << 0 << "每个时段的价格不同";
    // A mode outside s, m and t keeps the item's 98 and no memo; timedLine alone picks no special
    // price, unlike AddBindItem with mode 'n'.
    QTest::newRow("other") << "x" << 98 << "";
}

void TestOrderLines::timedPriceModes()
{
    QFETCH(QString, mode);
    QFETCH(int, price);
    QFETCH(QString, memo);
    // Only key, price and mode are set; everything else keeps ServiceItem's defaults, so the cost
    // comes out empty.
    ServiceItem item;
    item.DishSN = QStringLiteral("TIM1");
    item.Price = Money::fromYuan(98);
    item.isPriceByUnit = mode;
    const OrderLine line = timedLine(place(), item, 1, false);
    QCOMPARE(line.Price, Money::fromYuan(price));
    QCOMPARE(line.OldPrice, Money::fromYuan(98));
    QCOMPARE(line.isMulPrice, mode);
    QCOMPARE(line.DishMemo, memo);
    QCOMPARE(line.ChengBen, Money());
}

void TestOrderLines::setParts()
{
    LineStore &s = *m_store;
    const OrderPlace at = place();
    // A set of two, given as a gift; its parts take the gift flag but their own quantity.
    const OrderLine set = setLine(at, sampleSet(), 2, true);
    const ServiceItem foot = *loadServiceItem(*s.db, s.sample.footItem);
    // The part definition gives item, name, kind, unit, quantity 1 and a technician commission of
    // 15.
    const OrderLine service = setPartLine(at, set, {foot.DishSN, foot.DishName, QStringLiteral("NOR"), QStringLiteral("钟"), 1,
                                                    Money::fromYuan(15)},
                                          foot);
    QCOMPARE(service.ParentBuyItemSN, set.BuyItemLsh);
    QCOMPARE(service.isItemOfSet, QStringLiteral("y"));
    QCOMPARE(service.DishTypeFlag, QStringLiteral("NOR"));
    QCOMPARE(service.Status, QStringLiteral("1"));
    QCOMPARE(service.NowShift, QStringLiteral("轮钟"));
    QCOMPARE(service.Number, 1.0); // not the set's quantity
    QCOMPARE(service.isGive, QStringLiteral("y"));
    // GiveNumber follows the part's quantity, 1, not the set's 2.
    QCOMPARE(service.GiveNumber, 1.0);
    QCOMPARE(service.WaiterPayMoney, Money::fromYuan(15));
    QCOMPARE(service.isAgio, QStringLiteral("y"));
    // A service part is not discounted: rate 1.0, while the set itself has 0.85.
    QCOMPARE(service.AgioRate, 1.0);
    QCOMPARE(service.isCanGive, QStringLiteral("y"));
    QCOMPARE(service.WaiterPzTime, QStringLiteral("00:00"));
    QCOMPARE(service.Price, Money::fromYuan(98));
    QCOMPARE(service.ShiftClockNumber, 1.0);

    // Priced by unit when the item says so and a unit price exists.
    ServiceItem byUnit = foot;
    byUnit.isPriceByUnit = QStringLiteral("y");
    const SetPartDef def{foot.DishSN, foot.DishName, QStringLiteral("NOR"), QStringLiteral("次"), 1, Money()};
    // By unit with a unit price gives 60; by unit without one falls back to the item's 98; a unit
    // price on an item not priced by unit is ignored, 98.
    QCOMPARE(setPartLine(at, set, def, byUnit, UnitPrice{Money::fromYuan(60), Money::fromYuan(9)}).Price, Money::fromYuan(60));
    QCOMPARE(setPartLine(at, set, def, byUnit).Price, Money::fromYuan(98));
    QCOMPARE(setPartLine(at, set, def, foot, UnitPrice{Money::fromYuan(60), Money::fromYuan(9)}).Price, Money::fromYuan(98));

    // A bar good in a set: no room, the place's warehouse, and quantity and gift number both 2
    // from the definition.
    const OrderLine goods = setPartLine(at, set, {QStringLiteral("G001"), QStringLiteral("矿泉水"), QStringLiteral("WAT"),
                                                  QStringLiteral("瓶"), 2, Money()},
                                        sampleGood());
    QCOMPARE(goods.DishTypeFlag, QStringLiteral("WAT"));
    QCOMPARE(goods.Status, QStringLiteral("0"));
    QCOMPARE(goods.RoomID, QString());
    QCOMPARE(goods.WarehouseID, QStringLiteral("BAR"));
    QCOMPARE(goods.Number, 2.0);
    QCOMPARE(goods.GiveNumber, 2.0);
    QVERIFY(goods.BuyItemLsh != service.BuyItemLsh);

    // Two sets in one hand each have their own parts.
    const OrderLine second = setLine(at, sampleSet(), 1, false);
    QVERIFY(second.BuyItemLsh != set.BuyItemLsh);
    QCOMPARE(setPartLine(at, second, def, foot).ParentBuyItemSN, second.BuyItemLsh);
    // The second set is not a gift, so its parts are not either.
    QCOMPARE(setPartLine(at, second, def, foot).isGive, QStringLiteral("n"));
}

// A good is sold only on a computer whose warehouse stocks it; a set part
// takes it anyway.
void TestOrderLines::barGoodNeedsStockHere()
{
    LineStore &s = *m_store;
    // G001 is stocked only in warehouse BAR, with 10 on hand.
    s.db->exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, UnitID, ChengBen, isWater, isStop) "
                              "VALUES ('G001', '矿泉水', 'YL', '饮料', '瓶', 2, 'y', 'n')"));
    s.db->exec(QStringLiteral("INSERT INTO CK_WaterPrice (GoodsID, Price, IsAgio, AgioRate) VALUES ('G001', 5, 'y', 0.95)"));
    s.db->exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES ('G001', 'BAR', 10)"));
    // Price and discount rate come from the price table, cost from the goods table.
    const auto good = loadBarGood(*s.db, QStringLiteral("G001"), QStringLiteral("BAR"));
    QVERIFY(good);
    QCOMPARE(good->Price, Money::fromYuan(5));
    QCOMPARE(good->ChengBen, Money::fromYuan(2));
    QCOMPARE(good->AgioRate, 0.95);
    // The same good is not found for warehouse KTV.
    QVERIFY(!loadBarGood(*s.db, QStringLiteral("G001"), QStringLiteral("KTV")));
    // loadSetPartGood takes no warehouse and still finds the good.
    QVERIFY(loadSetPartGood(*s.db, QStringLiteral("G001")));
    OrderPlace other = place();
    other.WarehouseID = QStringLiteral("KTV");
    // The line's warehouse is the place's, KTV here, even for a good loaded for BAR.
    QCOMPARE(goodsLine(other, *good, 1, false).WarehouseID, QStringLiteral("KTV"));
}

void TestOrderLines::addClockLine()
{
    LineStore &s = *m_store;
    const ServiceItem foot = *loadServiceItem(*s.db, s.sample.footItem);
    // The parent is a clock served by technician 101, shift 留牌 / 场外留牌, from 22:40 to 23:40.
    OrderLine parent = serviceLine(place(), foot, 1, false);
    parent.WaiterCode = QStringLiteral("101");
    parent.WaiterName = QStringLiteral("李娜");
    parent.NowShift = QStringLiteral("留牌");
    parent.OldShift = QStringLiteral("场外留牌");
    parent.SvrStartTime = QStringLiteral("22:40");
    parent.SvrEndTime = QStringLiteral("23:40");
    // The last argument decides isAgio: true here, false in the final check.
    const OrderLine add = orders::addClockLine(place(), parent, foot, true);
    QCOMPARE(add.ParentBuyItemSN, parent.BuyItemLsh);
    QCOMPARE(add.NowShift, QStringLiteral("留牌加钟"));
    QCOMPARE(add.OldShift, QStringLiteral("场外留牌加钟"));
    QCOMPARE(add.WaiterCode, QStringLiteral("101"));
    QCOMPARE(add.Status, QStringLiteral("1"));
    QCOMPARE(add.Number, 1.0);
    QCOMPARE(add.UnitID, QStringLiteral("钟"));
    QCOMPARE(add.TimeMuch, 30);
    // The added clock starts, and is dispatched, at the parent's end, 23:40, and has no end yet.
    QCOMPARE(add.SvrStartTime, QStringLiteral("23:40"));
    QCOMPARE(add.WaiterPzTime, QStringLiteral("23:40"));
    QCOMPARE(add.SvrEndTime, QString());
    // 30 minutes for 49, where the item's own line has 60 minutes for 98.
    QCOMPARE(add.Price, Money::fromYuan(49));
    QCOMPARE(add.WaiterPayMoney, Money()); // "XM": computed by the caller
    QCOMPARE(add.isAgio, QStringLiteral("y"));
    QCOMPARE(add.isZFAudio, QStringLiteral("y"));
    QCOMPARE(add.WaiterQiZhongFlag, QStringLiteral("y"));
    // AdminCode is the place's OperatorCode.
    QCOMPARE(add.AdminCode, QStringLiteral("002"));
    QCOMPARE(add.isNeedRoom, QStringLiteral("y"));
    QCOMPARE(orders::addClockLine(place(), parent, foot, false).isAgio, QStringLiteral("n"));
}

void TestOrderLines::addClockShifts_data()
{
    QTest::addColumn<QString>("parentNow");
    QTest::addColumn<QString>("parentOld");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("old");
    // 轮钟, 跳牌, 点钟 and Call钟 add 加钟 to the now shift and keep the parent's now shift as old,
    // whatever parentOld holds: 跳牌 with "x" still gives 跳牌.
    QTest::newRow("轮钟") << "轮钟" << "" << "轮钟加钟" << "轮钟";
    QTest::newRow("跳牌") << "跳牌" << "x" << "跳牌加钟" << "跳牌";
    QTest::newRow("点钟") << "点钟" << "" << "点钟加钟" << "点钟";
    QTest::newRow("Call钟") << "Call钟" << "" << "Call钟加钟" << "Call钟";
    // For 留牌 the old shift is parentOld plus 加钟; 留牌 without parentOld gives two empty strings, and
    // any other shift an empty now shift with the parent's as old.
    QTest::newRow("场内留牌") << "留牌" << "场内留牌" << "留牌加钟" << "场内留牌加钟";
    QTest::newRow("场外留牌") << "留牌" << "场外留牌" << "留牌加钟" << "场外留牌加钟";
    QTest::newRow("留牌 without detail") << "留牌" << "" << "" << "";
    QTest::newRow("other") << "加钟" << "" << "" << "加钟";
}

void TestOrderLines::addClockShifts()
{
    QFETCH(QString, parentNow);
    QFETCH(QString, parentOld);
    QFETCH(QString, now);
    QFETCH(QString, old);
    // The now and old shifts come back as a pair.
    const auto [gotNow, gotOld] = orders::addClockShifts(parentNow, parentOld);
    QCOMPARE(gotNow, now);
    QCOMPARE(gotOld, old);
}

void TestOrderLines::endTime_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("end");
    // 45 × 2 = 90 minutes after 23:40 wraps past midnight to 01:10.
    QTest::newRow("over midnight") << QTime(23, 40) << 45 << 2.0 << "01:10";
    QTest::newRow("within the hour") << QTime(9, 5) << 60 << 1.0 << "10:05";
    QTest::newRow("half units") << QTime(10, 0) << 60 << 1.5 << "11:30";
    // 45 × 1.5 = 67.5 rounds to 68, the even minute, giving 11:08; 35 × 1.5 = 52.5 rounds down to
    // 52, giving 10:52.
    QTest::newRow("half a minute to the even minute") << QTime(10, 0) << 45 << 1.5 << "11:08";
    QTest::newRow("half a minute down to the even minute") << QTime(10, 0) << 35 << 1.5 << "10:52";
    // 40 × 1.33 = 53.2 rounds to 53.
    QTest::newRow("nearest minute") << QTime(10, 0) << 40 << 1.33 << "10:53";
    // 1440 minutes is a full day, back to 08:00.
    QTest::newRow("a whole day") << QTime(8, 0) << 1440 << 1.0 << "08:00";
    // A negative number runs the clock backwards: 00:10 less 30 minutes is 23:40 the day before.
    QTest::newRow("correction line") << QTime(0, 10) << 30 << -1.0 << "23:40";
}

void TestOrderLines::endTime()
{
    QFETCH(QTime, start);
    QFETCH(int, minutes);
    QFETCH(double, number);
    QFETCH(QString, end);
    QCOMPARE(lineEndTime(start, minutes, number), end);
}

void TestOrderLines::specialWindow_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("applies");
    // The start is inside the window and the end outside; a window whose end is before its start
    // wraps over midnight, and equal start and end contain nothing.
    QTest::newRow("night window, before midnight") << "22:00" << "02:00" << "23:30" << true;
    QTest::newRow("night window, after midnight") << "22:00" << "02:00" << "01:30" << true;
    QTest::newRow("night window, at its end") << "22:00" << "02:00" << "02:00" << false;
    QTest::newRow("night window, before its start") << "22:00" << "02:00" << "21:59" << false;
    QTest::newRow("night window, at its start") << "22:00" << "02:00" << "22:00" << true;
    QTest::newRow("empty window") << "10:00" << "10:00" << "10:00" << false;
    QTest::newRow("day window") << "17:00" << "18:00" << "17:55" << true;
    QTest::newRow("day window, after") << "17:00" << "18:00" << "19:00" << false;
}

void TestOrderLines::specialWindow()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, time);
    QFETCH(bool, applies);
    // Times are passed as "hh:mm" strings.
    QCOMPARE(specialWindowContains(start, end, time), applies);
}

// Sunday is flag 1 and Saturday 7, in the order of the columns Xq1 to Xq7.
void TestOrderLines::weekdayFlags()
{
    QCOMPARE(weekdayFlagNumber(QDate(2024, 3, 3)), 1); // Sunday
    QCOMPARE(weekdayFlagNumber(QDate(2024, 3, 4)), 2); // Monday
    QCOMPARE(weekdayFlagNumber(QDate(2024, 3, 9)), 7); // Saturday
}

QTEST_GUILESS_MAIN(TestOrderLines)
#include "tst_orderlines.moc"
