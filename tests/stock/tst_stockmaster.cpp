// The stock's master data: tree codes drawn inside the save, the goods
// save with its checks and its rename into the stock tables and recipes,
// types, warehouses, units and conversions, suppliers and their balances,
// and two workstations saving at once.
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "frontdesk/BarGoods.h"
#include "stock/GoodsMaster.h"
#include "stock/Partners.h"
#include "stock/StockSettings.h"
#include "tests/stock/StockFixture.h"

#include <QTest>
#include <QThread>
#include <functional>
#include <latch>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

// Tests the stock master data: GoodsMaster for goods and goods types, StockSettings for
// warehouses, units, conversions and supplier types, and Partners for suppliers and their
// balances. MasterDesk adds sample master rows to a StockDesk and builds a fresh service object on
// the desk's database, session and clock for each call. Its helpers fill a valid goods edit,
// reopen a stored goods the way the editor does, flatten query rows into '|'-joined text, and
// count the rows a code owns in the four tables a rename moves. inTwoDesks runs the same work on
// two threads with their own connections, released together, to test codes drawn at save time and
// a rename racing an audit.
struct MasterDesk : StockDesk
{
    // Base classes are built first, so db() and s are ready when this initializer adds the sample
    // master rows.
    SampleStockMaster m = addSampleStockMaster(db(), s);
    GoodsMaster goodsMaster() { return GoodsMaster(db(), ws.ctx->session, ws.clock); }
    StockSettings settings() { return StockSettings(db(), ws.ctx->session, ws.clock); }
    Partners partners() { return Partners(db(), ws.ctx->session, ws.clock); }

    // Gives a goods edit that passes every check, with purchase unit, stock unit and a ratio of
    // 24. goodsChecks spoils one field at a time from this base.
    GoodsEdit filled(const QString &code, const QString &name)
    {
        GoodsEdit e = GoodsMaster::newGoods();
        e.GoodsID = code;
        e.GoodsName = name;
        e.GoodsTypeID = m.drinks;
        e.GoodsTypeName = QStringLiteral("酒水饮料");
        e.InUnitID = QStringLiteral("箱");
        e.UnitID = QStringLiteral("瓶");
        e.InToKcBL = QStringLiteral("24");
        return e;
    }
    // The editor as it opens on a stored goods item.
    GoodsEditorState opened(const QString &code, GoodsEdit *edit)
    {
        // Reads the stored row and turns it into an edit with editOf, as the editor does when it
        // opens.
        const auto g = goodsMaster().goods(code);
        *edit = editOf(*g);
        GoodsEditorState st;
        st.storedID = g->GoodsID;
        // storedID keeps the code exactly as read, while the Old values are trimmed.
        st.OldGoodsID = g->GoodsID.trimmed();
        st.OldGoodsName = g->GoodsName.trimmed();
        // loaded holds the unchanged edit so a later save can compare against what the editor
        // started with.
        st.loaded = *edit;
        return st;
    }
    // Each row becomes its cells joined by '|'; a query with no rows gives an empty list.
    QStringList column(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(sql, params)) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Where the goods' rows stand in the four tables the rename moves.
    QString spread(const QString &code)
    {
        // Gives a text such as "stock=1 lines=1 log=1 recipes=1", so one comparison checks all
        // four tables at once.
        return QStringLiteral("stock=%1 lines=%2 log=%3 recipes=%4")
            .arg(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsStockByWarehouse WHERE GoodsID = ?"), {code}).toInt())
            .arg(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail WHERE GoodsID = ?"), {code}).toInt())
            .arg(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeLog WHERE GoodsID = ?"), {code}).toInt())
            .arg(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_DishDatum WHERE GoodsID = ?"), {code}).toInt());
    }
    // Stock, a bill line, a log row and a recipe row of the goods.
    void spreadGoods(const QString &code)
    {
        // 5 units at 2 in warehouse 001; renameMovesEverything expects exactly that warehouse row
        // under the new code.
        stock(code, s.mainWarehouse, QStringLiteral("5"), QStringLiteral("2"));
        // A BS bill with one line of the goods places one row in CK_GoodsChangeDetail.
        const QString b = bill(QStringLiteral("BS"), s.mainWarehouse);
        line(b, code, QStringLiteral("1"), QStringLiteral("2"));
        db().exec(QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, WarehouseID, BillType, CreateDate) VALUES (?, '001', 'CG', '2024-03-01')"),
                  {code});
        // Each recipe row gets a new OpLsh key; its GoodsName 'x' lets a rename show that it
        // rewrites the name.
        db().exec(QStringLiteral("INSERT INTO CY_DishDatum (OpLsh, ItemID, ItemTypeFlag, GoodsID, GoodsName, UnitID, MatchNum) "
                                 "VALUES (?, '302', 'NOR', ?, 'x', '瓶', 1)"),
                  {NewGuidKey(), code});
    }
};

// Runs `work` on two connections of their own at the same moment.
void inTwoDesks(const DbParams &params, const OperatorSession &session,
                const std::function<void(Db &, const OperatorSession &, int desk)> &work, QStringList *errors)
{
    // Each thread opens its connection first and then arrives here, so neither starts work until
    // both connections are open.
    std::latch start(2);
    QList<QThread *> threads;
    // Two slots, one per desk; each thread writes only its own slot, which is why the lambda
    // captures by reference.
    QStringList errs(2);
    for (int desk = 0; desk < 2; ++desk) {
        threads << QThread::create([&, desk] {
            try {
                // A distinct connection name per desk keeps the two Db objects from sharing a
                // connection.
                Db db(QStringLiteral("desk-%1").arg(desk));
                if (!db.open(params, &errs[desk]))
                    return;
                start.arrive_and_wait();
                work(db, session, desk);
            } catch (const DbError &e) {
                errs[desk] = e.message();
            }
        });
    }
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        // Each thread gets up to 120,000 ms, and each thread object is deleted after its wait.
        t->wait(120000);
        delete t;
    }
    // Empty slots are removed, so an empty list means both desks finished without an error.
    errs.removeAll(QString());
    *errors = errs;
}

} // namespace

class TestStockMaster : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void typeCodes_data();
    void typeCodes();
    void typeCodeLimits();
    void warehouseCodes();
    void typeTrees();
    void goodsChecks_data();
    void goodsChecks();
    void goodsSaved();
    void searchCode();
    void duplicateCode();
    void renameMovesEverything();
    void renameOfNameOnly();
    void newGoodsNeverRenames();
    void twoRenamesInOneEditor();
    void failedRenameLeavesAll();
    void barGoodsRenameMovesStock();
    void typeSaveAndDelete();
    void warehouseSaveAndDelete();
    void warehouseTree();
    void unitsAndConversions();
    void suppliers();
    void supplierBalances();
    void twoDesksAddUnderOneParent();
    void twoDesksSaveOneNewCode();
    void renameRacesAudit();
};

void TestStockMaster::typeCodes_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("next");
    // Type codes take four digits per level. With no siblings the first is 0001; otherwise the
    // greatest sibling plus one, padded to four digits.
    QTest::newRow("none") << QStringList() << QString() << QStringLiteral("0001");
    QTest::newRow("0009") << QStringList{"0009"} << QString() << QStringLiteral("0010");
    // Only the greatest sibling counts: with 0001 and 0099 present, the next is 0100.
    QTest::newRow("0099") << QStringList{"0001", "0099"} << QString() << QStringLiteral("0100");
    QTest::newRow("0999") << QStringList{"0999"} << QString() << QStringLiteral("1000");
    QTest::newRow("first child") << QStringList{"0001"} << QStringLiteral("0001") << QStringLiteral("00010001");
    // The grandchild 000100090001 has twelve digits, so it is not a sibling; the next child of
    // 0001 follows 00010009.
    QTest::newRow("child 0009") << QStringList{"0001", "00010009", "000100090001"} << QStringLiteral("0001")
                                << QStringLiteral("00010010");
    // A child of a twelve-digit parent has sixteen digits, which is the deepest code typeCodes
    // accepts.
    QTest::newRow("fourth level") << QStringList{"0001", "00010001", "000100010001"} << QStringLiteral("000100010001")
                                  << QStringLiteral("0001000100010001");
}

// A new type's code is drawn by the save: the greatest sibling plus one.
void TestStockMaster::typeCodes()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, parent);
    QFETCH(QString, next);
    StockDesk d;
    // All types are removed so that only the listed codes can be siblings.
    d.db().exec(QStringLiteral("DELETE FROM CK_GoodsType"));
    for (const QString &code : existing)
        d.db().exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName) VALUES (?, 'x')"), {code});
    GoodsMaster gm(d.db(), d.ws.ctx->session, d.ws.clock);
    GoodsTypeRow row;
    row.GoodsTypeName = QStringLiteral("新类别");
    // The code typed into the row is replaced by the drawn one; only the save decides the code.
    row.GoodsTypeID = QStringLiteral("shown only");
    // true with a parent draws a new code under that parent; an empty parent draws at the top
    // level.
    QVERIFY(gm.saveType(row, true, parent).done());
    QCOMPARE(row.GoodsTypeID, next);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT GoodsTypeName FROM CK_GoodsType WHERE GoodsTypeID = ?"), {next}).toString(),
             QStringLiteral("新类别"));
}

void TestStockMaster::typeCodeLimits()
{
    MasterDesk d;
    GoodsTypeRow row;
    row.GoodsTypeName = QStringLiteral("第五级");
    // A sixteen-digit parent would need a fifth level, so the save is refused with the level
    // message.
    QCOMPARE(d.goodsMaster().saveType(row, true, QStringLiteral("0001000100010001")).refusal,
             QStringLiteral("货品类别层次结构级数不能超过四级!"));
    // With 00029999 present there is no four-digit suffix left under d.m.office, so the save is
    // refused with the used-up message.
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName) VALUES ('00029999', '满')"));
    QCOMPARE(d.goodsMaster().saveType(row, true, d.m.office).refusal, QStringLiteral("该级编码已用完!"));
    // A name of spaces counts as empty.
    row.GoodsTypeName = QStringLiteral("  ");
    QCOMPARE(d.goodsMaster().saveType(row, true, QString()).refusal, QStringLiteral("货品类别名称不能为空!"));
    // Mnemonic codes are unique when given.
    d.db().exec(QStringLiteral("UPDATE CK_GoodsType SET HpHlpCode = 'JS' WHERE GoodsTypeID = ?"), {d.m.drinks});
    row.GoodsTypeName = QStringLiteral("洗发");
    // The lowercase "js" clashes with the stored "JS", so the uniqueness check ignores case.
    row.HpHlpCode = QStringLiteral("js");
    QCOMPARE(d.goodsMaster().saveType(row, true, d.m.materials).refusal, QStringLiteral("助记码不能重复!"));
    // Each refusal above writes nothing, so no type with this name exists.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsType WHERE GoodsTypeName = '洗发'")).toInt(), 0);
}

// Warehouse codes: numbered over every branch; children under their parent.
void TestStockMaster::warehouseCodes()
{
    MasterDesk d;
    // Warehouses are emptied so that numbering starts from nothing.
    d.db().exec(QStringLiteral("DELETE FROM CK_Warehouse"));
    StockSettings st = d.settings();
    WarehouseRow w;
    w.WarehouseName = QStringLiteral("一号");
    w.HotelID = QStringLiteral("01");
    QVERIFY(st.saveWarehouse(w, true, QString()).done());
    QCOMPARE(w.WarehouseID, QStringLiteral("001"));
    w.WarehouseName = QStringLiteral("二号");
    QVERIFY(st.saveWarehouse(w, true, QString()).done());
    QCOMPARE(w.WarehouseID, QStringLiteral("002"));
    // Branch B's first warehouse follows branch A's.
    w.HotelID = d.m.secondBranch;
    w.WarehouseName = QStringLiteral("分店仓");
    QVERIFY(st.saveWarehouse(w, true, QString()).done());
    QCOMPARE(w.WarehouseID, QStringLiteral("003"));
    QCOMPARE(st.warehouse(QStringLiteral("003"))->HotelID, d.m.secondBranch);
    // A child ending in 099 is followed by 100; the first child of 002 is 002001.
    d.db().exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID) VALUES ('001099', 'x', '01')"));
    w.HotelID = QStringLiteral("01");
    QVERIFY(st.saveWarehouse(w, true, QStringLiteral("001")).done());
    QCOMPARE(w.WarehouseID, QStringLiteral("001100"));
    QVERIFY(st.saveWarehouse(w, true, QStringLiteral("002")).done());
    QCOMPARE(w.WarehouseID, QStringLiteral("002001"));
    // No fourth level, no 1000th child.
    QCOMPARE(st.saveWarehouse(w, true, QStringLiteral("002001001")).refusal, QStringLiteral("一个店内的仓库最多支持四级!"));
    // 002999 uses up the three-digit suffixes under 002.
    d.db().exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID) VALUES ('002999', 'x', '01')"));
    QCOMPARE(st.saveWarehouse(w, true, QStringLiteral("002")).refusal, QStringLiteral("该级编码已用完!"));
    // "MRCK" and other lengths are not siblings.
    d.db().exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID) VALUES ('MRCK', '成本仓', '01')"));
    // MRCK is not a three-digit code, so the next top-level code after 001 to 003 is 004.
    QCOMPARE(*st.nextWarehouseCode(QString()), QStringLiteral("004"));
}

// Each window's tree filters only its top level, read in one statement.
void TestStockMaster::typeTrees()
{
    MasterDesk d;
    // Adds a stopped top type with an active child, an orphan whose parent code is missing, and a
    // five-level code.
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, isStop) VALUES ('0003', '停用', 'y'), "
                               "('00030001', '停用下', 'n'), ('000200010001', '孤儿', 'n'), ('00020001000100010001', '五级', 'n')"));
    // A type flagged YJL under 0000, which some trees show and some do not.
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag) VALUES ('00000001', '酒水', 'YJL')"));
    // Each node is listed by key with "<n" added, where n is the index of its parent within the
    // same list.
    const auto codes = [&](TypeTree which) {
        QStringList out;
        for (const TreeNode &n : d.goodsMaster().typeTree(which))
            out << n.key + (n.parent >= 0 ? QStringLiteral("<") + QString::number(n.parent) : QString());
        return out.join(QLatin1Char(' '));
    };
    // Counts are reset so that the check below counts only the statements of one tree read.
    d.db().resetCounts();
    // The orphan and the five-level code never appear; the stopped 0003 and its child do appear in
    // the type editor.
    QCOMPARE(codes(TypeTree::TypeEditor),
             QStringLiteral("0000 00000001<0 0001 00010001<2 00010002<2 0002 0003 00030001<6"));
    QCOMPARE(d.db().statementCount(), 1);
    // GoodsList leaves out 0000 and its child but keeps the stopped type, so the parent indexes
    // shift down by two.
    QCOMPARE(codes(TypeTree::GoodsList), QStringLiteral("0001 00010001<0 00010002<0 0002 0003 00030001<4"));
    // TypeChoiceCK drops both 0000 and the stopped 0003; TypeChoiceOther drops only 0003.
    QCOMPARE(codes(TypeTree::TypeChoiceCK), QStringLiteral("0001 00010001<0 00010002<0 0002"));
    QCOMPARE(codes(TypeTree::TypeChoiceOther), QStringLiteral("0000 00000001<0 0001 00010001<2 00010002<2 0002"));
    QCOMPARE(codes(TypeTree::GoodsChoicePL), codes(TypeTree::TypeEditor));
    QCOMPARE(codes(TypeTree::GoodsChoiceStock), QStringLiteral("0001 00010001<0 00010002<0 0002 0003 00030001<4"));
}

void TestStockMaster::goodsChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Each row spoils one field of the filled edit. The code and stock-unit rows use a single
    // space, so blanks count as missing.
    QTest::newRow("code") << "GoodsID" << " " << "请输入货品编码!";
    QTest::newRow("name") << "GoodsName" << "" << "请输入货品名称!";
    QTest::newRow("type") << "GoodsTypeName" << "" << "请选择货品类别!";
    QTest::newRow("purchase unit") << "InUnitID" << "" << "请选择进货单位!";
    QTest::newRow("stock unit") << "UnitID" << " " << "请选择库存单位!";
    QTest::newRow("ratio 0") << "InToKcBL" << "0" << "换算比例不正确!";
    QTest::newRow("ratio -1") << "InToKcBL" << "-1" << "换算比例不正确!";
    QTest::newRow("ratio empty") << "InToKcBL" << "" << "换算比例不正确!";
    QTest::newRow("ratio text") << "InToKcBL" << "abc" << "换算比例不正确!";
    // A space, a Chinese character, a quote, or % and _ in a code are each refused with the same
    // message.
    QTest::newRow("code blank") << "GoodsID" << "G 9" << "货品编码只能为数字和字母!";
    QTest::newRow("code chinese") << "GoodsID" << "G啤9" << "货品编码只能为数字和字母!";
    QTest::newRow("code quote") << "GoodsID" << "G'9" << "货品编码只能为数字和字母!";
    QTest::newRow("code percent") << "GoodsID" << "G%_" << "货品编码只能为数字和字母!";
    QTest::newRow("price") << "Price" << "12元" << "参考售价必须是数字!";
    QTest::newRow("limit") << "HighNumber" << "x" << "最高库存必须是数字!";
    QTest::newRow("shelf life") << "UsefulLife" << "1,5" << "保质期必须是数字!";
    // The waste rate must be at least 0 and less than 1: both 1 and −0.1 are refused.
    QTest::newRow("waste 1") << "WasteRate" << "1" << "损耗率必须大于等于0并小于1!";
    QTest::newRow("waste negative") << "WasteRate" << "-0.1" << "损耗率必须大于等于0并小于1!";
}

// Each check says its message, in order, and writes nothing.
void TestStockMaster::goodsChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    MasterDesk d;
    GoodsEdit e = d.filled(QStringLiteral("G100"), QStringLiteral("矿泉水"));
    // The hash maps each column name to the edit's member, so one row of data can spoil any field.
    QHash<QString, QString *> fields{{"GoodsID", &e.GoodsID},       {"GoodsName", &e.GoodsName},   {"GoodsTypeName", &e.GoodsTypeName},
                                     {"InUnitID", &e.InUnitID},     {"UnitID", &e.UnitID},         {"InToKcBL", &e.InToKcBL},
                                     {"Price", &e.Price},           {"HighNumber", &e.HighNumber}, {"UsefulLife", &e.UsefulLife},
                                     {"WasteRate", &e.WasteRate}};
    *fields.value(field) = value;
    // A later field's fault does not come first: a price and a waste rate
    // that are wrong too, where they are checked after the field.
    if (!QStringList{"Price", "HighNumber", "UsefulLife", "WasteRate"}.contains(field))
        e.Price = QStringLiteral("x");
    if (field != QStringLiteral("WasteRate"))
        e.WasteRate = QStringLiteral("1");
    // The snapshot must be unchanged after the refusal.
    const QString before = d.snapshot();
    GoodsEditorState st;
    QCOMPARE(d.goodsMaster().saveGoods(e, st, QStringLiteral("1")).refusal, message);
    QCOMPARE(d.snapshot(), before);
    // A refused save leaves the editor state empty, so the edit still counts as a new goods item.
    QVERIFY(st.storedID.isEmpty());
}

void TestStockMaster::goodsSaved()
{
    MasterDesk d;
    GoodsEdit e = d.filled(QStringLiteral("G100"), QStringLiteral("矿泉水"));
    // An average of 0 together with a cost of 12.5 is stored as an average of 12.5.
    e.ChengBen = QStringLiteral("12.5");
    e.NowAvgPrice = QStringLiteral("0");
    e.WasteRate = QStringLiteral("0.05");
    e.newPicture = QByteArray("\xFF\xD8\xFF\xE0 picture");
    GoodsEditorState st;
    QVERIFY(d.goodsMaster().saveGoods(e, st, QStringLiteral("1")).done());
    QCOMPARE(st.storedID, QStringLiteral("G100"));
    // A new goods item leaves OldGoodsID empty.
    QVERIFY(st.OldGoodsID.isEmpty());
    const auto g = d.goodsMaster().goods(QStringLiteral("G100"));
    QVERIFY(g);
    QCOMPARE(g->NowAvgPrice, num(QStringLiteral("12.5")));
    QCOMPARE(g->ChengBen, num(QStringLiteral("12.5")));
    // The ratio typed as "24" is stored as an amount equal to Money::fromYuan(24).
    QCOMPARE(g->InToKcBL, Money::fromYuan(24));
    QCOMPARE(g->WasteRate, num(QStringLiteral("0.05")));
    // The name's search code is built as in searchCode with mode "1".
    QCOMPARE(g->Pinyinma, QStringLiteral("kqs"));
    QVERIFY(!g->isWater && !g->isStop && g->isZdControl);
    QCOMPARE(d.goodsMaster().picture(QStringLiteral("G100")), QByteArray("\xFF\xD8\xFF\xE0 picture"));
    // left(10) keeps only the five flags with their separators; the RealNumber that follows is not
    // compared.
    QCOMPARE(d.column(QStringLiteral("SELECT isChainShop, isHalfGoods, isGoodsCleft, isCanCleft, isTransfer, RealNumber "
                                     "FROM CK_Goods WHERE GoodsID = 'G100'")).first().left(10),
             QStringLiteral("y|n|n|n|n|"));
    // The list of a type prefix shows it; an edit keeps the picture.
    QCOMPARE(d.goodsMaster().goodsOfType(d.m.materials).size(), 4);
    QCOMPARE(d.goodsMaster().goodsOfType(d.m.drinks).size(), 2);
    GoodsEdit again;
    // The edit is reopened with no new picture, so its save must keep the stored one.
    GoodsEditorState st2 = d.opened(QStringLiteral("G100"), &again);
    again.Memo = QStringLiteral("冰镇");
    QVERIFY(d.goodsMaster().saveGoods(again, st2, QStringLiteral("1")).done());
    // 12 is the length of the stored picture: four escaped bytes plus " picture".
    QCOMPARE(d.goodsMaster().picture(QStringLiteral("G100")).size(), 12);
}

void TestStockMaster::searchCode()
{
    // With "1" the name becomes the initials of its Chinese characters, with ASCII kept as typed.
    // With "0" it becomes the full pinyin.
    QCOMPARE(goodsSearchCode(QStringLiteral("青岛啤酒500ml"), QStringLiteral("1")), QStringLiteral("qdpj500ml"));
    QCOMPARE(goodsSearchCode(QStringLiteral("青岛啤酒"), QStringLiteral("0")), QStringLiteral("qingdaopijiu"));
    // A 300-character name is cut to 255.
    QCOMPARE(goodsSearchCode(QString(300, QLatin1Char('a')), QStringLiteral("1")).size(), 255);
    // A typed search code is kept.
    MasterDesk d;
    GoodsEdit e = d.filled(QStringLiteral("G100"), QStringLiteral("矿泉水"));
    // A typed search code replaces the one generated from the name.
    e.Pinyinma = QStringLiteral("water");
    GoodsEditorState st;
    QVERIFY(d.goodsMaster().saveGoods(e, st, QStringLiteral("0")).done());
    QCOMPARE(d.goodsMaster().goods(QStringLiteral("G100"))->Pinyinma, QStringLiteral("water"));
}

// A second goods with a code that exists (in any case) is refused and
// nothing is written; the editor keeps its row for correction.
void TestStockMaster::duplicateCode()
{
    MasterDesk d;
    const QString before = d.snapshot();
    // g001 differs from the stored G001 only in case and is still refused.
    GoodsEdit e = d.filled(QStringLiteral("g001"), QStringLiteral("另一种啤酒"));
    GoodsEditorState st;
    QCOMPARE(d.goodsMaster().saveGoods(e, st, QStringLiteral("1")).refusal, QStringLiteral("货品编码重复,保存失败!"));
    QCOMPARE(d.snapshot(), before);
    QVERIFY(st.storedID.isEmpty());
    // The same edit and state save once the code is new, so a refusal leaves nothing that blocks a
    // retry.
    e.GoodsID = QStringLiteral("G009");
    QVERIFY(d.goodsMaster().saveGoods(e, st, QStringLiteral("1")).done());
    // Renaming a stored goods onto another's code is refused too.
    GoodsEdit towel;
    GoodsEditorState ts = d.opened(d.s.towel, &towel);
    // towel is opened from storage and then given the code just saved; this rename is refused and
    // the stored towel keeps its name.
    towel.GoodsID = QStringLiteral("G009");
    QCOMPARE(d.goodsMaster().saveGoods(towel, ts, QStringLiteral("1")).refusal, QStringLiteral("货品编码重复,保存失败!"));
    QCOMPARE(d.goodsMaster().goods(d.s.towel)->GoodsName, QStringLiteral("毛巾"));
}

void TestStockMaster::renameMovesEverything()
{
    MasterDesk d;
    d.spreadGoods(d.s.beer);
    const QString before = d.spread(d.s.beer);
    // spreadGoods gave the beer exactly one row in each of the four tables.
    QCOMPARE(before, QStringLiteral("stock=1 lines=1 log=1 recipes=1"));
    GoodsEdit e;
    GoodsEditorState st = d.opened(d.s.beer, &e);
    e.GoodsID = QStringLiteral("B001");
    QVERIFY(d.goodsMaster().saveGoods(e, st, QStringLiteral("1")).done());
    QCOMPARE(d.spread(d.s.beer), QStringLiteral("stock=0 lines=0 log=0 recipes=0"));
    QCOMPARE(d.spread(QStringLiteral("B001")), before);
    QVERIFY(!d.goodsMaster().goods(d.s.beer));
    // The warehouse row keeps its quantity of 5 under the new code.
    QCOMPARE(d.warehouses(QStringLiteral("B001")), QStringLiteral("001=5"));
    // Moved detail rows also take the goods' current name, unit and type.
    QCOMPARE(d.column(QStringLiteral("SELECT GoodsName, UnitID, GoodsTypeID FROM CK_GoodsChangeDetail WHERE GoodsID = 'B001'")),
             QStringList{QStringLiteral("啤酒|瓶|%1").arg(d.m.drinks)});
    // The recipe row's placeholder name 'x' is replaced and its isWater flag taken from the goods.
    QCOMPARE(d.column(QStringLiteral("SELECT GoodsName, isWater FROM CY_DishDatum WHERE GoodsID = 'B001'")),
             QStringList{QStringLiteral("啤酒|y")});
    // Bill headers, price lists and bar prices keep the old code.
    QCOMPARE(st.OldGoodsID, QStringLiteral("B001"));
}

void TestStockMaster::renameOfNameOnly()
{
    MasterDesk d;
    d.spreadGoods(d.s.beer);
    GoodsEdit e;
    GoodsEditorState st = d.opened(d.s.beer, &e);
    e.GoodsName = QStringLiteral("青岛啤酒");
    // The code is unchanged, but a new name, unit and type are still written into the detail and
    // recipe rows.
    e.UnitID = QStringLiteral("听");
    e.GoodsTypeID = d.m.materials;
    QVERIFY(d.goodsMaster().saveGoods(e, st, QStringLiteral("1")).done());
    QCOMPARE(d.column(QStringLiteral("SELECT GoodsName, UnitID, GoodsTypeID FROM CK_GoodsChangeDetail WHERE GoodsID = ?"), {d.s.beer}),
             QStringList{QStringLiteral("青岛啤酒|听|0001")});
    QCOMPARE(d.column(QStringLiteral("SELECT GoodsName, UnitID FROM CY_DishDatum WHERE GoodsID = ?"), {d.s.beer}),
             QStringList{QStringLiteral("青岛啤酒|听")});
    // After the save the editor state holds the new name, so a second save compares against it.
    QCOMPARE(st.OldGoodsName, QStringLiteral("青岛啤酒"));
}

// A new goods item never carries a rename, even saved again under another code.
void TestStockMaster::newGoodsNeverRenames()
{
    MasterDesk d;
    // Rows exist under G100 before any goods has that code, to show that they are not moved later.
    d.spreadGoods(QStringLiteral("G100")); // rows of a code no goods has yet
    GoodsEdit e = d.filled(QStringLiteral("G100"), QStringLiteral("矿泉水"));
    GoodsEditorState st;
    QVERIFY(d.goodsMaster().saveGoods(e, st, QStringLiteral("1")).done());
    e.GoodsID = QStringLiteral("G101");
    // The second save of the same new edit replaces the G100 goods with G101, but leaves the G100
    // rows in place, as the spread counts show.
    QVERIFY(d.goodsMaster().saveGoods(e, st, QStringLiteral("1")).done());
    QCOMPARE(d.spread(QStringLiteral("G100")), QStringLiteral("stock=1 lines=1 log=1 recipes=1"));
    QCOMPARE(d.spread(QStringLiteral("G101")), QStringLiteral("stock=0 lines=0 log=0 recipes=0"));
    QVERIFY(!d.goodsMaster().goods(QStringLiteral("G100")));
    QVERIFY(d.goodsMaster().goods(QStringLiteral("G101")));
}

// Two renames in one editor end with every row on the last code.
void TestStockMaster::twoRenamesInOneEditor()
{
    MasterDesk d;
    d.spreadGoods(d.s.beer);
    GoodsEdit e;
    GoodsEditorState st = d.opened(d.s.beer, &e);
    e.GoodsID = QStringLiteral("B001");
    // After this save the state's old code is B001, so the second save moves the rows from B001 to
    // B002.
    QVERIFY(d.goodsMaster().saveGoods(e, st, QStringLiteral("1")).done());
    e.GoodsID = QStringLiteral("B002");
    e.GoodsName = QStringLiteral("黑啤");
    QVERIFY(d.goodsMaster().saveGoods(e, st, QStringLiteral("1")).done());
    QCOMPARE(d.spread(QStringLiteral("B001")), QStringLiteral("stock=0 lines=0 log=0 recipes=0"));
    QCOMPARE(d.spread(QStringLiteral("B002")), QStringLiteral("stock=1 lines=1 log=1 recipes=1"));
    QCOMPARE(d.column(QStringLiteral("SELECT GoodsName FROM CY_DishDatum WHERE GoodsID = 'B002'")), QStringList{"黑啤"});
    // Exactly one of the three codes is left in CK_Goods.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_Goods WHERE GoodsID IN ('G001', 'B001', 'B002')")).toInt(), 1);
}

// A failure anywhere in the rename leaves the goods row and all four tables as they were.
void TestStockMaster::failedRenameLeavesAll()
{
    MasterDesk d;
    d.spreadGoods(d.s.beer);
    // The recipe rows' codes and names are added to the comparison along with the snapshot.
    const QString before = d.snapshot() + d.column(QStringLiteral("SELECT GoodsID, GoodsName FROM CY_DishDatum ORDER BY OpLsh")).join(',');
    // Writes to recipes fail, so the rename fails after the other tables could have been written.
    failWritesOf(d.db(), QStringLiteral("CY_DishDatum"));
    GoodsEdit e;
    GoodsEditorState st = d.opened(d.s.beer, &e);
    e.GoodsID = QStringLiteral("B001");
    // A failed write comes out as a DbError thrown by saveGoods, not as a refusal text.
    QVERIFY_THROWS_EXCEPTION(DbError, d.goodsMaster().saveGoods(e, st, QStringLiteral("1")));
    healWritesOf(d.db(), QStringLiteral("CY_DishDatum"));
    QCOMPARE(d.snapshot() + d.column(QStringLiteral("SELECT GoodsID, GoodsName FROM CY_DishDatum ORDER BY OpLsh")).join(','), before);
    // The state still names the beer's code, so the retry again renames from the original code.
    QCOMPARE(st.storedID, d.s.beer);
    QCOMPARE(st.OldGoodsID, d.s.beer);
    // Corrected and saved again, it goes through.
    QVERIFY(d.goodsMaster().saveGoods(e, st, QStringLiteral("1")).done());
    QCOMPARE(d.spread(QStringLiteral("B001")), QStringLiteral("stock=1 lines=1 log=1 recipes=1"));
}

// The bar goods' rename moves the same three stock tables.
void TestStockMaster::barGoodsRenameMovesStock()
{
    MasterDesk d;
    // A YJL type and a water goods W01 to list at the bar.
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag) VALUES ('00000001', '酒水', 'YJL')"));
    d.db().exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, UnitID, isWater) "
                               "VALUES ('W01', '可乐', '00000001', '酒水', '瓶', 'y')"));
    d.spreadGoods(QStringLiteral("W01"));
    frontdesk::BarGoods bar(d.db(), QStringLiteral("01"), QStringLiteral("1"));
    frontdesk::BarGoodRow good = bar.goodsOf(QStringLiteral("00000001")).first();
    frontdesk::WaterPriceRow sale = bar.saleSettings(QStringLiteral("W01"));
    QList<frontdesk::ItemBindRow> binds;
    good.GoodsID = QStringLiteral("W02");
    // The bar save is given the old code W01 and name, and moves the stock rows from W01 to the
    // new code W02.
    const auto result = bar.save(good, sale, false, QStringLiteral("W01"), QStringLiteral("可乐"), binds);
    QVERIFY(result.saved);
    // left(23) compares only the stock, lines and log counts; the recipe count is cut off.
    QCOMPARE(d.spread(QStringLiteral("W02")).left(23), QStringLiteral("stock=1 lines=1 log=1 r"));
    QCOMPARE(d.spread(QStringLiteral("W01")), QStringLiteral("stock=0 lines=0 log=0 recipes=0"));
}

void TestStockMaster::typeSaveAndDelete()
{
    MasterDesk d;
    GoodsMaster gm = d.goodsMaster();
    // A renamed type is copied to the goods of exactly that type.
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET GoodsTypeName = '物料' WHERE GoodsID = ?"), {d.s.towel});
    GoodsTypeRow t = *gm.type(d.m.materials);
    t.GoodsTypeName = QStringLiteral("原材料");
    // false saves an existing type under its own code; the empty parent is not used.
    QVERIFY(gm.saveType(t, false, QString()).done());
    QCOMPARE(gm.goods(d.s.towel)->GoodsTypeName, QStringLiteral("原材料"));
    QCOMPARE(gm.goods(d.s.beer)->GoodsTypeName, QStringLiteral("酒水饮料"));
    // Goods under a sub-type keep the type and its subtree.
    QCOMPARE(gm.typeDeleteRefusal(d.m.materials).refusal, QStringLiteral("该类别下有货品项目,不能删除!"));
    QCOMPARE(gm.deleteType(d.m.materials).refusal, QStringLiteral("该类别下有货品项目,不能删除!"));
    // After the refused delete, all three types with the 0001 prefix are still there.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsType WHERE GoodsTypeID LIKE '0001%'")).toInt(), 3);
    // 0000 is refused as a system type.
    QCOMPARE(gm.deleteType(QStringLiteral("0000")).refusal, QStringLiteral("系统定义类别,不能删除!"));
    // Without goods the whole subtree goes; other types stay.
    d.db().exec(QStringLiteral("DELETE FROM CK_Goods"));
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName) VALUES ('000100010001', 'x'), ('00011', '非子类')"));
    // With no goods left, the delete goes through; only 0000 and 0002 are left afterwards.
    QVERIFY(gm.deleteType(d.m.materials).done());
    QCOMPARE(d.column(QStringLiteral("SELECT GoodsTypeID FROM CK_GoodsType ORDER BY GoodsTypeID")),
             (QStringList{"0000", "0002"}));
}

void TestStockMaster::warehouseSaveAndDelete()
{
    MasterDesk d;
    StockSettings st = d.settings();
    // A rename rewrites the names on audited and unaudited bills.
    const QString open = d.bill(QStringLiteral("BS"), d.s.mainWarehouse);
    const QString audited = d.bill(QStringLiteral("DB"), d.s.barWarehouse, d.s.mainWarehouse);
    // The audited bill's stored names are set by hand, so the rename must overwrite them on an
    // audited bill too.
    d.db().exec(QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'y', WarehouseName = '吧台仓', InWarehouseName = '总仓' WHERE BillID = ?"),
                {audited});
    WarehouseRow w = *st.warehouse(d.s.mainWarehouse);
    w.WarehouseName = QStringLiteral("中心仓");
    QVERIFY(st.saveWarehouse(w, false, QString()).done());
    // Ordered by BillID: the open bill gets the new name as its warehouse, the audited one as its
    // in-warehouse.
    QCOMPARE(d.column(QStringLiteral("SELECT WarehouseName, InWarehouseName FROM CK_GoodsChange ORDER BY BillID")),
             (QStringList{"中心仓|", "吧台仓|中心仓"}));
    Q_UNUSED(open);
    QCOMPARE(st.warehouse(d.s.mainWarehouse)->WarehouseName, QStringLiteral("中心仓"));
    // Mnemonics are unique; a name is needed.
    w.CkHlpCode = QStringLiteral("a1");
    QCOMPARE(st.saveWarehouse(w, false, QString()).refusal, QStringLiteral("助记码不能重复!"));
    w.CkHlpCode.clear();
    w.WarehouseName = QStringLiteral(" ");
    QCOMPARE(st.saveWarehouse(w, false, QString()).refusal, QStringLiteral("仓库名称不能为空!"));
    // A system warehouse is kept; so is one whose sub-warehouse holds -1.
    d.db().exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID, isSystem) VALUES ('MRCK', '成本仓', '01', 'y')"));
    QCOMPARE(st.deleteWarehouse(QStringLiteral("MRCK")).refusal, QStringLiteral("该仓库是系统定义仓库，不能删除!"));
    // The beer holds 0 in the main warehouse and the towel −1 in coldStore, a child of it.
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, ?, 0), (?, ?, -1)"),
                {d.s.beer, d.s.mainWarehouse, d.s.towel, d.m.coldStore});
    QCOMPARE(st.deleteWarehouse(d.s.mainWarehouse).refusal,
             QStringLiteral("该仓库下有货品,不能删除,请先将该仓库下的所有物品库存置为0!"));
    // All at zero: the warehouse goes, its child stays.
    d.db().exec(QStringLiteral("UPDATE CK_GoodsStockByWarehouse SET RealNumber = 0"));
    QVERIFY(st.deleteWarehouse(d.s.mainWarehouse).done());
    QVERIFY(!st.warehouse(d.s.mainWarehouse));
    QVERIFY(st.warehouse(d.m.coldStore));
}

void TestStockMaster::warehouseTree()
{
    MasterDesk d;
    // A third-level branch under the second branch, with its own warehouse 004.
    d.db().exec(QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName) VALUES ('01002001', '分店东区')"));
    // MRCK and the four-level 001001001001 are added; neither appears in the tree below, while the
    // third-level one does.
    d.db().exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID) VALUES ('004', '东区仓', '01002001'), "
                               "('MRCK', '成本仓', '01'), ('001001001', '三级', '01'), ('001001001001', '四级', '01')"));
    QStringList shown;
    d.db().resetCounts();
    const QList<TreeNode> tree = d.settings().warehouseTree(QStringLiteral("01"));
    // The whole tree, branches and warehouses, is read in two statements.
    QCOMPARE(d.db().statementCount(), 2);
    for (const TreeNode &n : tree)
        shown << n.text + (n.parent >= 0 ? QStringLiteral("<") + tree.at(n.parent).text : QString());
    QCOMPARE(shown.join(QLatin1Char(' ')),
             QStringLiteral("沐足养生会所 总仓<沐足养生会所 冷库<总仓 三级<冷库 吧台仓<沐足养生会所 二号分店<沐足养生会所 "
                            "二号分店仓<二号分店 分店东区<二号分店 东区仓<分店东区"));
    // The first node is the root branch, keyed by its HotelID followed by "Corp".
    QVERIFY(tree.first().branch);
    QCOMPARE(tree.first().key, QStringLiteral("01Corp"));
    // Node 5 is the second branch, and its hotelId is set.
    QCOMPARE(tree.at(5).hotelId, d.m.secondBranch);
    // Rooted at a branch: only that branch's part.
    QCOMPARE(d.settings().warehouseTree(d.m.secondBranch).size(), 4);
    // An unknown HotelID gives an empty tree.
    QVERIFY(d.settings().warehouseTree(QStringLiteral("99")).isEmpty());
}

void TestStockMaster::unitsAndConversions()
{
    MasterDesk d;
    StockSettings st = d.settings();
    const QString code = st.newUnitCode();
    // The code ends with the clock's date 240305 and a four-digit counter, 0001 here.
    QCOMPARE(code, QStringLiteral("01DW2403050001"));
    QVERIFY(st.saveUnit({code, QStringLiteral("听")}, QString()).done());
    // Units and conversions share one counter.
    UnitTransformRow t;
    // Conversions draw from the same counter as units, so the next code is 0002.
    t.KeyID = st.newUnitCode();
    QCOMPARE(t.KeyID, QStringLiteral("01DW2403050002"));
    t.LargeUnitName = QStringLiteral("箱");
    t.SmallUnitName = QStringLiteral("瓶");
    // Both 0 and a number written in characters are refused with the same message.
    QCOMPARE(st.saveTransform(t, QStringLiteral("0"), QString()).refusal, QStringLiteral("转换数量必须大于0!"));
    QCOMPARE(st.saveTransform(t, QStringLiteral("十二"), QString()).refusal, QStringLiteral("转换数量必须大于0!"));
    QVERIFY(st.saveTransform(t, QStringLiteral("12"), QString()).done());
    // Names are stored as unit IDs: section 0 to 1 keeps LargeUnitID and SmallUnitID, which must
    // be the box and bottle codes.
    QCOMPARE(d.column(QStringLiteral("SELECT LargeUnitID, SmallUnitID, TransformNumber FROM Sys_UnitTransform WHERE KeyID = ?"), {t.KeyID})
                 .first()
                 .section(QLatin1Char('|'), 0, 1),
             d.m.box + QLatin1Char('|') + d.m.bottle);
    // Supplier types have their own counter; codes stay editable.
    const QString typeCode = st.newProviderTypeCode();
    // Supplier types have their own counter and start again at 0001.
    QCOMPARE(typeCode, QStringLiteral("01Sys2403050001"));
    QVERIFY(st.saveProviderType({typeCode, QStringLiteral("蔬果类")}, QString()).done());
    // Saving with a new code and the old one as the last argument replaces the type's code, so the
    // last entry is SG.
    QVERIFY(st.saveProviderType({QStringLiteral("SG"), QStringLiteral("蔬果类")}, typeCode).done());
    QCOMPARE(st.providerTypes().last().ProviderTypeID, QStringLiteral("SG"));
    // Deletes look at no usage.
    const qsizetype units = st.units().size();
    // The box unit is deleted even though conversions may name it.
    st.deleteUnit(d.m.box);
    QCOMPARE(st.units().size(), units - 1);
}

void TestStockMaster::suppliers()
{
    MasterDesk d;
    Partners p = d.partners();
    SupplierRow s = p.newSupplier();
    // A supplier code is P, the date and a counter; the new row also takes the clock's date as its
    // creation date.
    QCOMPARE(s.ProviderID, QStringLiteral("01P2403050001"));
    QCOMPARE(s.createDate, QStringLiteral("2024-03-05"));
    // Each newSupplier call draws the next number even when nothing has been saved.
    QCOMPARE(p.newSupplier().ProviderID, QStringLiteral("01P2403050002"));
    // In order: the balance 100, purchases 0, credit 5000 and the last amount 0.
    SupplierBalancesEdit b{QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("5000"), QStringLiteral("0")};
    QCOMPARE(p.saveSupplier(s, b, {}, QString()).refusal, QStringLiteral("请输入供应商名称!"));
    // The quote in the name is stored and read back unchanged.
    s.ProviderName = QStringLiteral("O'Neil 食品");
    // One non-numeric amount refuses the whole save.
    b.CreditMoney = QStringLiteral("五千");
    QCOMPARE(p.saveSupplier(s, b, {}, QString()).refusal, QStringLiteral("金额和次数必须是数字!"));
    b.CreditMoney = QStringLiteral("5000");
    QVERIFY(p.saveSupplier(s, b, {}, QString()).done());
    QCOMPARE(p.supplier(s.ProviderID)->ProviderName, QStringLiteral("O'Neil 食品"));
    QCOMPARE(p.supplier(s.ProviderID)->NowMoney, Money::fromYuan(100));
    // The new supplier joins the two that the sample data already has.
    QCOMPARE(p.suppliers().size(), 3);
    QCOMPARE(p.clients().first().ClientName, QStringLiteral("海湾酒店"));
    p.deleteSupplier(s.ProviderID);
    QCOMPARE(p.suppliers().size(), 2);
}

// Balances move by increments; the editor writes only what it changed.
void TestStockMaster::supplierBalances()
{
    MasterDesk d;
    Partners p = d.partners();
    const SupplierRow loaded = *p.supplier(d.m.drinkSupplier);
    // The first move adds 250.5 to the balance and purchases and one purchase; the second takes 50
    // off the balance and adds 30 to the last amount.
    QVERIFY(moveSupplierBalance(d.db(), d.m.drinkSupplier, {num(QStringLiteral("250.5")), num(QStringLiteral("250.5")), 1, Money()}));
    QVERIFY(moveSupplierBalance(d.db(), d.m.drinkSupplier, {num(QStringLiteral("-50")), Money(), 0, num(QStringLiteral("30"))}));
    // A supplier code that does not exist makes moveSupplierBalance return false.
    QVERIFY(!moveSupplierBalance(d.db(), QStringLiteral("none"), {Money::fromYuan(1), Money(), 0, Money()}));
    // The editor opened before the purchase saves a phone number and a credit limit.
    SupplierRow edited = loaded;
    edited.Handset = QStringLiteral("13900000000");
    // The editor sends the balance and purchases as loaded, unchanged; only the credit is new.
    SupplierBalancesEdit b{loaded.NowMoney.toString(), loaded.BuyMoney.toString(), QStringLiteral("800"), QStringLiteral("0")};
    // With loaded as the baseline, unchanged fields keep the moves made since loading: the stored
    // balance becomes 700.5, which is 200.5 above what the editor loaded.
    QVERIFY(p.saveSupplier(edited, b, loaded, loaded.ProviderID).done());
    const SupplierRow now = *p.supplier(d.m.drinkSupplier);
    QCOMPARE(now.NowMoney, num(QStringLiteral("700.5")));
    QCOMPARE(now.BuyMoney, num(QStringLiteral("250.5")));
    QCOMPARE(now.BuyTimes, 1);
    QCOMPARE(now.YfkTxkMoney, Money::fromYuan(30));
    QCOMPARE(now.CreditMoney, Money::fromYuan(800));
    QCOMPARE(now.Handset, QStringLiteral("13900000000"));
    // A hand-entered opening balance is written as typed.
    b.NowMoney = QStringLiteral("100");
    QVERIFY(p.saveSupplier(edited, b, now, now.ProviderID).done());
    QCOMPARE(p.supplier(d.m.drinkSupplier)->NowMoney, Money::fromYuan(100));
}

// Two workstations adding under one parent get two codes.
void TestStockMaster::twoDesksAddUnderOneParent()
{
    MasterDesk d;
    QStringList errors;
    QStringList typeCodes(2), warehouseCodes(2);
    inTwoDesks(d.t.params(), d.ws.ctx->session, [&](Db &db, const OperatorSession &session, int desk) {
        // Each thread uses its own clock and builds its own services on its own connection.
        FixedClock clock;
        for (int i = 0; i < 5; ++i) {
            GoodsTypeRow t;
            t.GoodsTypeName = QStringLiteral("类别%1-%2").arg(desk).arg(i);
            // Five types under 0001 and five top-level warehouses per desk, saved in the same
            // rounds on both desks.
            GoodsMaster(db, session, clock).saveType(t, true, QStringLiteral("0001"));
            typeCodes[desk] += t.GoodsTypeID + QLatin1Char(' ');
            WarehouseRow w;
            w.WarehouseName = QStringLiteral("仓%1-%2").arg(desk).arg(i);
            w.HotelID = QStringLiteral("01");
            StockSettings(db, session, clock).saveWarehouse(w, true, QString());
            warehouseCodes[desk] += w.WarehouseID + QLatin1Char(' ');
        }
    }, &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    // All ten types exist with eight-digit codes under 0001, so no two saves drew the same code.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsType WHERE GoodsTypeID LIKE '0001____' AND GoodsTypeName LIKE '类别%'")).toInt(), 10);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_Warehouse WHERE WarehouseName LIKE '仓%'")).toInt(), 10);
    // Ten new three-digit codes with none lost end at 013.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT MAX(WarehouseID) FROM CK_Warehouse WHERE LENGTH(WarehouseID) = 3")).toString(),
             QStringLiteral("013"));
}

// Two saving the same new code: one saved, the other refused.
void TestStockMaster::twoDesksSaveOneNewCode()
{
    MasterDesk d;
    QStringList errors;
    QStringList results(2);
    inTwoDesks(d.t.params(), d.ws.ctx->session, [&](Db &db, const OperatorSession &session, int desk) {
        FixedClock clock;
        // d.filled only builds an edit; the thread saves it through its own connection.
        GoodsEdit e = d.filled(QStringLiteral("G777"), QStringLiteral("台%1").arg(desk));
        GoodsEditorState st;
        try {
            const MasterResult r = GoodsMaster(db, session, clock).saveGoods(e, st, QStringLiteral("1"));
            results[desk] = r.done() ? QStringLiteral("saved") : r.refusal;
        } catch (const DbError &) {
            // The key refused the second insert: the screen says the same text.
            results[desk] = QStringLiteral("货品编码重复,保存失败!");
        }
    }, &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    results.sort();
    // Sorted, the results must be exactly one saved and one refused.
    QCOMPARE(results, (QStringList{"saved", "货品编码重复,保存失败!"}));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_Goods WHERE GoodsID = 'G777'")).toInt(), 1);
}

// A rename racing the audit of a bill of the goods: every row on one code,
// the posting complete.
void TestStockMaster::renameRacesAudit()
{
    MasterDesk d;
    const int rounds = 10;
    QStringList bills;
    // Ten CG bills, each with 2 units of beer at 3.
    for (int i = 0; i < rounds; ++i) {
        const QString b = d.bill(QStringLiteral("CG"), d.s.mainWarehouse);
        d.line(b, d.s.beer, QStringLiteral("2"), QStringLiteral("3"));
        bills << b;
    }
    // Round i renames the beer from its code of round i to R<i>, while the
    // other desk audits bill i (whose lines name the code of that moment).
    QStringList errors;
    inTwoDesks(d.t.params(), d.ws.ctx->session, [&](Db &db, const OperatorSession &session, int desk) {
        FixedClock clock;
        for (int i = 0; i < rounds; ++i) {
            if (desk == 0) {
                // Round 0 starts from G001; every later round starts from the code the previous
                // round gave.
                const QString from = i == 0 ? QStringLiteral("G001") : QStringLiteral("R%1").arg(i - 1);
                GoodsMaster gm(db, session, clock);
                GoodsEdit e = editOf(*gm.goods(from));
                // The state is built directly: stored code, old code, old name and the loaded
                // edit.
                GoodsEditorState st{from, from, QStringLiteral("啤酒"), e};
                e.GoodsID = QStringLiteral("R%1").arg(i);
                gm.saveGoods(e, st, QStringLiteral("1"));
            } else {
                // Desk 1 audits bill i as an incoming bill while desk 0 renames.
                StockLedger(db, session, clock).AuditStockBill({bills.at(i), QStringLiteral("CG")}, StockDirection::In);
            }
        }
    }, &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    const QString last = QStringLiteral("R%1").arg(rounds - 1);
    // Detail, warehouse and log rows all end on the last code, so no audit wrote rows under a code
    // already renamed away.
    QCOMPARE(d.column(QStringLiteral("SELECT DISTINCT GoodsID FROM CK_GoodsChangeDetail")), QStringList{last});
    QCOMPARE(d.column(QStringLiteral("SELECT DISTINCT GoodsID FROM CK_GoodsStockByWarehouse")), QStringList{last});
    QCOMPARE(d.column(QStringLiteral("SELECT DISTINCT GoodsID FROM CK_GoodsChangeLog")), QStringList{last});
    // All ten bills are audited.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChange WHERE isAudit = 'y'")).toInt(), rounds);
    // Ten bills of 2 units give 2 × 10 = 20.
    QCOMPARE(d.warehouses(last), QStringLiteral("001=%1").arg(2 * rounds));
    // 20 units at 3 give a value of 60.
    QCOMPARE(d.goods(last), QStringLiteral("real=20 avg=3 buy=3 lower=3 high=3 cost=0 value=60"));
}

// QTEST_GUILESS_MAIN gives the tests a main function that uses QCoreApplication. The .moc include
// below is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestStockMaster)
#include "tst_stockmaster.moc"
