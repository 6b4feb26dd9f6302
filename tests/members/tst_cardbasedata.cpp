// The card base data as the manager keeps it: rule rows and settings saved
// in one transaction, card types with their "SYS" codes, the card-type
// delete with its bands, items and rates, the category walk, and card
// types reaching a head office that is a database of its own.
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Schema.h"
#include "members/CardBaseData.h"
#include "tests/fixtures/SampleStore.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>
#include <QUuid>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// Shorthand for the money values the tests build and compare, so that m(0.9) stands for
// Money::fromDouble(0.9).
Money m(double v)
{
    return Money::fromDouble(v);
}

// Counts the rows of a table that match a condition; the condition defaults to "1 = 1", which
// counts the whole table. The table name and condition are spliced into the SQL text, and only the
// values in params are bound to its "?" marks.
int count(Db &db, const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {})
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params).toInt();
}

// The lowest RowID in CY_config is the settings row the saves below target, so rules written
// through it land on that one row only.
qint64 settingsRowId(Db &db)
{
    return db.scalar(QStringLiteral("SELECT RowID FROM CY_config ORDER BY RowID LIMIT 1")).toLongLong();
}

// Card types "T01".. with the given number, each with two bonus bands,
// two items and three category rates.
void addTypes(Db &db, int n)
{
    // Clears whatever types the sample store holds, so afterwards exactly n types exist and counts
    // such as "types - 1" hold.
    db.exec(QStringLiteral("DELETE FROM HY_CardType"));
    for (int i = 1; i <= n; ++i) {
        // The code is zero-padded to two digits: i = 3 gives "T03" and i = 30 gives "T30".
        const QString id = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT INTO HY_CardType (CardTypeID, CardTypeName, ShowOrder, HotelID) VALUES (?, ?, 30, '01')"),
                {id, QStringLiteral("类型") + id});
        // Two bonus bands per type with OpLsh id + "Z1" and id + "Z2", ending at 100 and 200.
        for (int b = 1; b <= 2; ++b)
            db.exec(QStringLiteral("INSERT INTO HY_ZsCardValeRate (OpLsh, CardTypeID, EndMoney, ZsRate, ZsMoney) VALUES (?, ?, ?, 0, 10)"),
                    {id + QStringLiteral("Z%1").arg(b), id, 100 * b});
        // Two items per type, A001 and W001, both flagged NOR; deleteCardType must remove these
        // along with the type.
        for (const QString &item : {QStringLiteral("A001"), QStringLiteral("W001")})
            db.exec(QStringLiteral("INSERT INTO HY_CardTypeItem (CardTypeID, ItemCode, ItemName, ItemTypeFlg) VALUES (?, ?, ?, 'NOR')"),
                    {id, item, item});
        // Three category rates per type (C1, C2, TIM); categoryWalk clears them again before it
        // walks.
        for (const QString &cat : {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("TIM")})
            db.exec(QStringLiteral("INSERT INTO HY_CardTypeAgio (CardTypeID, ItemTypeID, ItemTypeName, ItemTypeFalg) VALUES (?, ?, ?, 'NOR')"),
                    {id, cat, cat});
    }
}

// Exactly 5 service categories and 2 bar goods categories of 8-character
// codes, besides goods categories the walk leaves out.
void setCategories(Db &db)
{
    // The walk starts from no rates at all, so every rate row counted afterwards was made by the
    // walk itself.
    db.exec(QStringLiteral("DELETE FROM HY_CardTypeAgio"));
    db.exec(QStringLiteral("DELETE FROM CY_DishType"));
    db.exec(QStringLiteral("DELETE FROM CK_GoodsType"));
    for (int i = 1; i <= 5; ++i)
        db.exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName) VALUES (?, ?)"),
                {QStringLiteral("D%1").arg(i), QStringLiteral("服务%1").arg(i)});
    // Of these goods categories, only the two with TypeFlag YJL and an 8-character code count;
    // "0001" is too short and "00020001" has the flag CK.
    const QString goods = QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag) VALUES (?, ?, ?)");
    db.exec(goods, {"00010001", "饮料", "YJL"});
    db.exec(goods, {"00010002", "香烟", "YJL"});
    db.exec(goods, {"0001", "吧台", "YJL"});     // not 8 characters
    db.exec(goods, {"00020001", "布草", "CK"}); // not sold at the bar
}

} // namespace

// Each slot builds its own TestDb, so no test sees rows another test wrote.
class tst_CardBaseData : public QObject
{
    Q_OBJECT

private slots:
    // The database check runs once for the whole case rather than before each test.
    void initTestCase() { LUMBA_REQUIRE_DB(); }

    void newRowsAndTheirCodes();
    void saveWritesRowsThenSettings();
    void forcedFailureWritesNothing();
    void changedRowGoneWritesNothing();
    void deleteCardType_data();
    void deleteCardType();
    void forcedFailureDeletesNoType();
    void categoryWalk_data();
    void categoryWalk();
    void itemsOfAType();
    void separateHeadOffice_data();
    void separateHeadOffice();
};

void tst_CardBaseData::newRowsAndTheirCodes()
{
    TestDb t;
    auto db = connectSampleStore(t);
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    CardBaseData data(*db, *db, {}, clock, QStringLiteral("01"));
    const CardTypeRow type = data.newCardType();
    // The code is "SYS", the clock's date as yyMMdd (2026-12-14 gives 261214) and a four-digit
    // counter, which starts at 0001 here.
    QCOMPARE(type.CardTypeID, QStringLiteral("SYS2612140001"));
    QCOMPARE(type.ShowOrder, 30);
    QCOMPARE(type.isBindGiveItem, QStringLiteral("n"));
    QCOMPARE(type.isBindAgioItem, QStringLiteral("n"));
    QCOMPARE(type.HotelID, QStringLiteral("01"));
    // Every rule row draws on the same "SYS" counter.
    QCOMPARE(data.newYhk().YHKID, QStringLiteral("SYS2612140002"));
    QCOMPARE(data.newPointsBand().JiFenID, QStringLiteral("SYS2612140003"));
    QCOMPARE(data.newSaleTcBand().OpLsh, QStringLiteral("SYS2612140004"));
    QCOMPARE(data.newYhk().agioRate, m(1));
}

// Each page's row, then the rules of the settings row, which only the
// settings row receives.
void tst_CardBaseData::saveWritesRowsThenSettings()
{
    TestDb t;
    auto db = connectSampleStore(t);
    FixedClock clock;
    // This adds a second settings row with isJiFenNorm '0'. The check further down shows that only
    // the row chosen by settingsRowId takes the new rules.
    db->exec(QStringLiteral("INSERT INTO CY_config (isJiFenNorm) VALUES ('0')"));
    CardBaseData data(*db, *db, {}, clock, QStringLiteral("01"));
    BaseDataEdits e;
    YhkRow y = data.newYhk();
    y.yhkName = QStringLiteral("九折卡");
    y.agioRate = m(0.9);
    // The flag true marks a row to insert; false, as in the second save below, marks a change to a
    // row that already exists.
    e.yhk << Pending<YhkRow>{y, true};
    PointsBand p = data.newPointsBand();
    p.XfDownLimit = m(0);
    p.XfUpLimit = m(180);
    p.JiFen = m(1);
    e.points << Pending<PointsBand>{p, true};
    CardTypeRow type = data.newCardType();
    type.CardTypeName = QStringLiteral("银卡");
    e.cardTypes << Pending<CardTypeRow>{type, true};
    // Rates above 1 and a lower limit above the upper are kept as typed.
    GiftBand g = data.newGiftBand();
    g.XfDownLimit = m(500);
    g.XfUpLimit = m(100);
    g.GiftsMoney = m(5);
    e.gifts << Pending<GiftBand>{g, true};
    PointsAgioBand a = data.newPointsAgioBand();
    a.AgioRate = m(1.5);
    e.pointsAgio << Pending<PointsAgioBand>{a, true};

    // The settings write names its target row by RowID, with the rules filled in field by field
    // below.
    RuleSettingsWrite s{settingsRowId(*db), {}};
    s.rules.isJiFenNorm = QStringLiteral("1");
    s.rules.JiFenPercent = m(0.5);
    s.rules.isGiftsNorm = QStringLiteral("2");
    s.rules.GiftsNormPercent = m(0.1);
    s.rules.isEmpTxTcOne = QStringLiteral("y");
    // One save writes all five pages' rows and the settings row, and reports Done.
    QCOMPARE(data.save(e, s), BaseDataStatus::Done);

    QCOMPARE(loadYhk(*db).size(), 1);
    QCOMPARE(loadYhk(*db).first().agioRate, m(0.9));
    QCOMPARE(loadPointsBands(*db).first().XfUpLimit, m(180));
    QCOMPARE(loadGiftBands(*db).first().XfDownLimit, m(500));
    QCOMPARE(loadPointsAgioBands(*db).first().AgioRate, m(1.5));
    QCOMPARE(count(*db, QStringLiteral("HY_CardType"), QStringLiteral("CardTypeID = ? AND CardTypeName = '银卡'"), {type.CardTypeID}), 1);
    const CardRuleSettings rules = loadCardRuleSettings(*db);
    QCOMPARE(rules.isJiFenNorm, QStringLiteral("1"));
    QCOMPARE(rules.JiFenPercent, m(0.5));
    QCOMPARE(rules.isGiftsNorm, QStringLiteral("2"));
    QCOMPARE(rules.isEmpTxTcOne, QStringLiteral("y"));
    // The row inserted above still reads '0', so the rules went only to the row whose RowID was
    // given.
    QCOMPARE(count(*db, QStringLiteral("CY_config"), QStringLiteral("isJiFenNorm = '0'")), 1);

    // A changed row: the new values, isTransfer back to n.
    db->exec(QStringLiteral("UPDATE HY_YHK SET isTransfer = 'y'"));
    y.yhkName = QStringLiteral("八折卡");
    BaseDataEdits again;
    again.yhk << Pending<YhkRow>{y, false};
    // With std::nullopt the save writes no settings row, only the changed discount card.
    QCOMPARE(data.save(again, std::nullopt), BaseDataStatus::Done);
    QCOMPARE(count(*db, QStringLiteral("HY_YHK"), QStringLiteral("yhkName = '八折卡' AND isTransfer = 'n'")), 1);
}

// The settings step fails: the page's rows written before it go as well.
void tst_CardBaseData::forcedFailureWritesNothing()
{
    TestDb t;
    auto db = connectSampleStore(t);
    FixedClock clock;
    CardBaseData data(*db, *db, {}, clock, QStringLiteral("01"));
    BaseDataEdits e;
    YhkRow y = data.newYhk();
    y.yhkName = QStringLiteral("九折卡");
    e.yhk << Pending<YhkRow>{y, true};
    CardTypeRow type = data.newCardType();
    type.CardTypeName = QStringLiteral("银卡");
    e.cardTypes << Pending<CardTypeRow>{type, true};
    // Renaming the settings table away makes the settings step throw after the page rows are
    // written.
    db->exec(QStringLiteral("ALTER TABLE CY_config RENAME TO CY_config_gone"));
    QVERIFY_THROWS_EXCEPTION(DbError, data.save(e, RuleSettingsWrite{1, {}}));
    // No discount card and no card type remain, so the rows written before the failure were rolled
    // back with it.
    QCOMPARE(count(*db, QStringLiteral("HY_YHK")), 0);
    QCOMPARE(count(*db, QStringLiteral("HY_CardType"), QStringLiteral("CardTypeID = ?"), {type.CardTypeID}), 0);
}

// Another workstation deleted the band being changed: nothing is written,
// not the other rows of the save either.
void tst_CardBaseData::changedRowGoneWritesNothing()
{
    TestDb t;
    auto db = connectSampleStore(t);
    FixedClock clock;
    CardBaseData data(*db, *db, {}, clock, QStringLiteral("01"));
    BaseDataEdits e;
    YhkRow y = data.newYhk();
    e.yhk << Pending<YhkRow>{y, true};
    PointsBand gone = data.newPointsBand();
    // A band marked as changed that was never inserted stands for a row another workstation
    // deleted; the update finds nothing and the save reports RowGone.
    e.points << Pending<PointsBand>{gone, false};
    QCOMPARE(data.save(e, RuleSettingsWrite{settingsRowId(*db), {}}), BaseDataStatus::RowGone);
    // The discount card queued for insert in the same save is not written either.
    QCOMPARE(count(*db, QStringLiteral("HY_YHK")), 0);
}

void tst_CardBaseData::deleteCardType_data()
{
    QTest::addColumn<int>("types");
    // Two sizes, so that the statement counts below are shown not to grow with the number of
    // types.
    QTest::newRow("3 types") << 3;
    QTest::newRow("30 types") << 30;
}

// The type goes with its bands, items and rates (cards of the type or
// not), in the same number of statements whatever the number of types.
void tst_CardBaseData::deleteCardType()
{
    QFETCH(int, types);
    TestDb t;
    auto db = connectSampleStore(t);
    FixedClock clock;
    addSampleCards(*db);
    addTypes(*db, types);
    // A member card now has type T02, so the delete runs while a card of that type exists.
    db->exec(QStringLiteral("UPDATE HY_Member SET CardTypeID = 'T02' WHERE CardCode = 'IC0001'"));
    CardBaseData data(*db, *db, {}, clock, QStringLiteral("01"));
    // Only the statements of the delete itself are counted from here on.
    db->resetCounts();
    data.deleteCardType(QStringLiteral("T02"));
    // BEGIN, four deletes, COMMIT.
    QCOMPARE(db->statementCount(), 6);
    for (const QString &table : {QStringLiteral("HY_CardType"), QStringLiteral("HY_ZsCardValeRate"),
                                 QStringLiteral("HY_CardTypeItem"), QStringLiteral("HY_CardTypeAgio")})
        QCOMPARE(count(*db, table, QStringLiteral("CardTypeID = 'T02'")), 0);
    // The other types' bands are untouched: T01 still has both of its bands.
    QCOMPARE(count(*db, QStringLiteral("HY_ZsCardValeRate"), QStringLiteral("CardTypeID = 'T01'")), 2);
    QCOMPARE(count(*db, QStringLiteral("HY_CardType")), types - 1);

    // A save of a type: the same count with 3 types and with 30.
    CardTypeRow t1 = loadCardTypes(*db).first();
    t1.CardTypeName = QStringLiteral("金卡");
    BaseDataEdits e;
    e.cardTypes << Pending<CardTypeRow>{t1, false};
    const RuleSettingsWrite settings{settingsRowId(*db), {}};
    db->resetCounts();
    QCOMPARE(data.save(e, settings), BaseDataStatus::Done);
    // BEGIN, the type, the settings, COMMIT.
    QCOMPARE(db->statementCount(), 4);
}

void tst_CardBaseData::forcedFailureDeletesNoType()
{
    TestDb t;
    auto db = connectSampleStore(t);
    FixedClock clock;
    addTypes(*db, 3);
    // With the rate table renamed, the last of the four deletes fails.
    db->exec(QStringLiteral("ALTER TABLE HY_CardTypeAgio RENAME TO HY_CardTypeAgio_gone"));
    CardBaseData data(*db, *db, {}, clock, QStringLiteral("01"));
    QVERIFY_THROWS_EXCEPTION(DbError, data.deleteCardType(QStringLiteral("T02")));
    // The bands, items and type deleted before the failure are all back, so the delete runs in one
    // transaction.
    QCOMPARE(count(*db, QStringLiteral("HY_ZsCardValeRate"), QStringLiteral("CardTypeID = 'T02'")), 2);
    QCOMPARE(count(*db, QStringLiteral("HY_CardTypeItem"), QStringLiteral("CardTypeID = 'T02'")), 2);
    QCOMPARE(count(*db, QStringLiteral("HY_CardType"), QStringLiteral("CardTypeID = 'T02'")), 1);
}

void tst_CardBaseData::categoryWalk_data()
{
    QTest::addColumn<int>("types");
    QTest::newRow("3 types") << 3;
    QTest::newRow("30 types") << 30;
}

// Every type gets one rate row per service category, per bar goods
// category of 8 characters and one for the timed items; a second walk
// adds nothing, keeps the rates and takes the names of today.
void tst_CardBaseData::categoryWalk()
{
    QFETCH(int, types);
    TestDb t;
    auto db = connectSampleStore(t);
    FixedClock clock;
    addTypes(*db, types);
    setCategories(*db);
    CardBaseData data(*db, *db, {}, clock, QStringLiteral("01"));
    db->resetCounts();
    // The walk takes 8 statements whether there are 3 types or 30.
    data.syncCategoryRates();
    QCOMPARE(db->statementCount(), 8);
    // There are 5 service categories, 2 bar goods categories and the timed items, 8 rates per
    // type: 24 rows for 3 types and 240 for 30.
    QCOMPARE(count(*db, QStringLiteral("HY_CardTypeAgio")), types * (5 + 2 + 1));
    // The bar goods categories are written with ItemTypeFalg 'WAT', two per type.
    QCOMPARE(count(*db, QStringLiteral("HY_CardTypeAgio"), QStringLiteral("ItemTypeFalg = 'WAT'")), types * 2);
    // The timed-items rate gets the name 计时计价类, one per type.
    QCOMPARE(count(*db, QStringLiteral("HY_CardTypeAgio"), QStringLiteral("ItemTypeID = 'TIM' AND ItemTypeName = '计时计价类'")), types);
    // Every rate the walk creates starts at ItemAgio 1.
    QCOMPARE(count(*db, QStringLiteral("HY_CardTypeAgio"), QStringLiteral("ItemAgio = 1")), types * 8);

    // T01's first rate as loaded is the one for service category D1, the one renamed below.
    CardTypeAgioRow rate = loadCardTypeAgio(*db, QStringLiteral("T01")).first();
    QCOMPARE(rate.ItemTypeID, QStringLiteral("D1"));
    rate.ItemAgio = m(0.8);
    QCOMPARE(data.updateCategoryRate(rate), BaseDataStatus::Done);
    // After the rate is changed to 0.8 and the category renamed, a second walk must add no rows,
    // keep the rate and take the new name.
    db->exec(QStringLiteral("UPDATE CY_DishType SET DishTypeName = '足疗' WHERE DishTypeSN = 'D1'"));
    data.syncCategoryRates();
    QCOMPARE(count(*db, QStringLiteral("HY_CardTypeAgio")), types * 8);
    const CardTypeAgioRow again = loadCardTypeAgio(*db, QStringLiteral("T01")).first();
    QCOMPARE(again.ItemAgio, m(0.8));
    QCOMPARE(again.ItemTypeName, QStringLiteral("足疗"));
}

void tst_CardBaseData::itemsOfAType()
{
    TestDb t;
    auto db = connectSampleStore(t);
    FixedClock clock;
    CardBaseData data(*db, *db, {}, clock, QStringLiteral("01"));
    // The item is keyed by type "01", code A001 and flag NOR, the three values deleteCardTypeItem
    // takes below.
    CardTypeItemRow item{QStringLiteral("01"), QStringLiteral("A001"), QStringLiteral("足浴"), QStringLiteral("位"),
                         QStringLiteral("NOR"), CardItemOp::Give, {}, m(1)};
    QCOMPARE(data.addCardTypeItem(item), BaseDataStatus::Done);
    // Adding the same type, code and flag again is refused as Duplicate.
    QCOMPARE(data.addCardTypeItem(item), BaseDataStatus::Duplicate);
    item.OpFlag = CardItemOp::MemberPrice;
    item.ItemPrice = m(68);
    QCOMPARE(data.updateCardTypeItem(item), BaseDataStatus::Done);
    QCOMPARE(loadCardTypeItems(*db, QStringLiteral("01")).first().ItemPrice, m(68));
    data.deleteCardTypeItem(QStringLiteral("01"), QStringLiteral("A001"), QStringLiteral("NOR"));
    QVERIFY(loadCardTypeItems(*db, QStringLiteral("01")).isEmpty());
    // Once the item is deleted, an update finds no row and reports RowGone.
    QCOMPARE(data.updateCardTypeItem(item), BaseDataStatus::RowGone);
}

void tst_CardBaseData::separateHeadOffice_data()
{
    // The column carries no data; the one row exists so that its tag names which pair of databases
    // is under test.
    QTest::addColumn<bool>("dummy");
    QTest::newRow(driverUnderTest() == DbDriver::Postgres ? "two PostgreSQL databases" : "two SQLite files") << true;
}

// The head office is a database of its own: a type's code comes from the
// head office's counter (two stores never mint the same code), and a type
// saved, changed or deleted here is written there in the same commit; a
// failure on the head office leaves the store as it was.
void tst_CardBaseData::separateHeadOffice()
{
    TestDb t;
    const bool pg = driverUnderTest() == DbDriver::Postgres;
    {
        auto base = connectSampleStore(t);
        base->close();
    }
    // Each Db is given its own connection name, so the two stores and the head office never share
    // a connection.
    std::unique_ptr<Db> store = std::make_unique<Db>(QStringLiteral("store"));
    std::unique_ptr<Db> secondStore = std::make_unique<Db>(QStringLiteral("store2"));
    std::unique_ptr<Db> headOffice;
    QString schema;
    QString hoName;
    DbParams second;
    second.driver = DbDriver::Sqlite;
    // The second store is always a SQLite file of its own, store2.db, in the test's folder.
    second.name = QDir(t.dir()).filePath(QStringLiteral("store2.db"));
    if (pg) {
        // A database name made from part of a fresh UUID, so runs side by side do not use the same
        // head office.
        hoName = QStringLiteral("lumba_ho_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QVERIFY(pgAdminExec(QStringLiteral("CREATE DATABASE %1").arg(hoName)));
        headOffice = std::make_unique<Db>(QStringLiteral("ho"));
        QVERIFY(headOffice->open(postgresParams(hoName)));
        applySchemas(*headOffice, TestDb::headOfficeSchemas());
        QVERIFY(store->open(t.params()));
    } else {
        // Under SQLite the head office is the file hq.db. It is built through a connection of its
        // own that closes at the end of the block, and both stores then attach it under the schema
        // "zd".
        const QString hq = QDir(t.dir()).filePath(QStringLiteral("hq.db"));
        {
            Db init(QStringLiteral("hq-init"));
            DbParams p;
            p.name = hq;
            init.setSqliteJournal(Db::SqliteJournal::Rollback);
            QVERIFY(init.open(p));
            applySchemas(init, TestDb::headOfficeSchemas());
        }
        store->setAttachments({{hq, QStringLiteral("zd")}});
        secondStore->setAttachments({{hq, QStringLiteral("zd")}});
        // CardBaseData gets "zd" to qualify the head-office tables; under PostgreSQL the schema
        // stays empty because the head office has a connection of its own.
        schema = QStringLiteral("zd");
        QVERIFY(store->open(t.params()));
    }
    QVERIFY(secondStore->open(second));
    applySchemas(*secondStore, TestDb::storeSchemas());
    // The guard runs on every exit, including a failed check. It releases the head-office
    // connection before the PostgreSQL database is dropped, and drops nothing when hoName is empty
    // (SQLite).
    auto cleanup = qScopeGuard([&] {
        headOffice.reset();
        if (!hoName.isEmpty())
            pgAdminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(hoName));
    });
    // Under PostgreSQL both stores use the separate head-office connection; under SQLite each
    // store reaches the head office through its own connection and the attachment.
    Db &ho = headOffice ? *headOffice : *store;
    Db &ho2 = headOffice ? *headOffice : *secondStore;
    // The head-office card-type table, qualified by the schema where there is one, so the checks
    // can read it through ho.
    const QString hoTypes = schema.isEmpty() ? QStringLiteral("HY_CardType") : schema + QStringLiteral(".HY_CardType");

    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    CardBaseData here(*store, ho, schema, clock, QStringLiteral("01"));
    CardBaseData there(*secondStore, ho2, schema, clock, QStringLiteral("02"));
    // Both layouts count as a separate head office for CardBaseData.
    QVERIFY(here.separateHeadOffice());
    CardTypeRow type = here.newCardType();
    const CardTypeRow other = there.newCardType();
    QVERIFY(type.CardTypeID != other.CardTypeID);
    // The store draws 0001 and the second store then gets 0002, because both draw on the head
    // office's counter.
    QCOMPARE(type.CardTypeID, QStringLiteral("SYS2612140001"));
    QCOMPARE(other.CardTypeID, QStringLiteral("SYS2612140002"));

    type.CardTypeName = QStringLiteral("钻石卡");
    type.ShowOrder = 365;
    BaseDataEdits e;
    e.cardTypes << Pending<CardTypeRow>{type, true};
    QCOMPARE(here.save(e, std::nullopt), BaseDataStatus::Done);
    QCOMPARE(count(*store, QStringLiteral("HY_CardType"), QStringLiteral("CardTypeID = ?"), {type.CardTypeID}), 1);
    // The new type is in the store and in the head office with the same ShowOrder.
    QCOMPARE(count(ho, hoTypes, QStringLiteral("CardTypeID = ? AND ShowOrder = 365"), {type.CardTypeID}), 1);

    type.isBindAgioItem = QStringLiteral("y");
    // A change of bindings reaches the head office as well.
    QCOMPARE(here.setBindings(type), BaseDataStatus::Done);
    QCOMPARE(count(ho, hoTypes, QStringLiteral("CardTypeID = ? AND isBindAgioItem = 'y'"), {type.CardTypeID}), 1);

    // The head office refuses: the store keeps what it had.
    ho.exec(QStringLiteral("ALTER TABLE %1 RENAME TO HY_CardType_gone").arg(hoTypes));
    type.CardTypeName = QStringLiteral("改名");
    BaseDataEdits change;
    change.cardTypes << Pending<CardTypeRow>{type, false};
    // The change fails on the head office, and the store keeps the old name 钻石卡.
    QVERIFY_THROWS_EXCEPTION(DbError, here.save(change, std::nullopt));
    QCOMPARE(count(*store, QStringLiteral("HY_CardType"), QStringLiteral("CardTypeName = '钻石卡'")), 1);
    // The delete fails the same way, and the type stays in the store.
    QVERIFY_THROWS_EXCEPTION(DbError, here.deleteCardType(type.CardTypeID));
    QCOMPARE(count(*store, QStringLiteral("HY_CardType"), QStringLiteral("CardTypeID = ?"), {type.CardTypeID}), 1);
    const QString gone = schema.isEmpty() ? QStringLiteral("HY_CardType_gone") : schema + QStringLiteral(".HY_CardType_gone");
    // The old name is qualified by the schema, but the new one is not, as SQLite's RENAME TO
    // expects. This puts the table back under its own name.
    ho.exec(QStringLiteral("ALTER TABLE %1 RENAME TO HY_CardType").arg(gone));

    // With the head office whole again, the delete removes the type from both databases.
    here.deleteCardType(type.CardTypeID);
    QCOMPARE(count(*store, QStringLiteral("HY_CardType"), QStringLiteral("CardTypeID = ?"), {type.CardTypeID}), 0);
    QCOMPARE(count(ho, hoTypes, QStringLiteral("CardTypeID = ?"), {type.CardTypeID}), 0);
}

// The tests use no widgets, so QTEST_GUILESS_MAIN runs them under a QCoreApplication.
QTEST_GUILESS_MAIN(tst_CardBaseData)
#include "tst_cardbasedata.moc"
