// The goods, quick goods, warehouse, distribution and partner pickers,
// driven offscreen as an operator would.
#include "core/ui/Pickers.h"
#include "stock/ui/UntCK_ChoiceProviderClient.h"
#include "stock/ui/UntCK_GoodsByGoodsID.h"
#include "stock/ui/UntCK_GoodsChoice.h"
#include "stock/ui/UntCK_GoodsChoiceByPinYingMa.h"
#include "stock/ui/UntCK_WarehouseChoice.h"
#include "stock/ui/StockTrees.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/stock/StockFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

struct PickerDesk : StockDesk
{
    // This member is initialised after the StockDesk base is built, so db() and s already exist
    // when the sample master rows are added; each test starts from the same types, warehouses and
    // branches.
    SampleStockMaster m = addSampleStockMaster(db(), s);
};

// Reads the IdRole value of column 0 for each row, in row order, so QCOMPARE against these lists
// checks the row order as well as the set of rows.
template <typename Model>
QStringList ids(const Model &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.data(model.index(r, 0), RowModelBase::IdRole).toString();
    return out;
}

// Collects the Qt::UserRole key in column 0 of each top-level node, in display order; child nodes
// are not visited, so only the first tree level is compared.
QStringList topTypes(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return out;
}

// Shows a window the test keeps on its stack (it is not freed on closing).
void shown(QWidget &w)
{
    // The tests read fields and isVisible() after OK, Esc or 关闭, and each window lives on the
    // stack until the test ends, so closing must only hide it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
}

// setText emits textChanged but not textEdited, so the filtering checked after this call reacts to
// textChanged.
void typeText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
}

} // namespace

// Each private slot is one Qt Test case; init() runs before every case, and partnerPicker runs
// once per row that partnerPicker_data adds.
class TestStockPickers : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void goodsOfOneWarehouse();
    void goodsOfAllWarehouses();
    void goodsFiltersAndChoice();
    void quickPopup();
    void warehousePicker();
    void distribution();
    void partnerPicker_data();
    void partnerPicker();
    void servicesOfTheArea();
};

// A loss bill on 001: only goods with a row there, with that stock.
void TestStockPickers::goodsOfOneWarehouse()
{
    PickerDesk d;
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("12"), QStringLiteral("3"));
    // Towel gets a main-warehouse row holding 0 and beer a bar row; the expected list shows that a
    // zero row still counts, and that beer's bar quantity stays out of its main-warehouse figure.
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, ?, 7), (?, ?, 0)"),
                {d.s.beer, d.s.barWarehouse, d.s.towel, d.s.mainWarehouse});
    // Oil has a row only in the bar warehouse, so it must not appear on the main warehouse list.
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, ?, 9)"),
                {d.s.oil, d.s.barWarehouse});
    TFrmCK_GoodsChoice w(*d.ws.ctx);
    // Mode and warehouse are set before shown(); the checks right after showing expect the window
    // to have read them by then.
    w.ChoiceMode = QStringLiteral("0");
    w.WarehouseID = d.s.mainWarehouse;
    w.WarehouseName = QStringLiteral("总仓");
    shown(w);
    QCOMPARE(w.EdtWarehouse->text(), QStringLiteral("总仓"));
    QCOMPARE(w.goodsTypeID(), d.m.materials);
    QCOMPARE(ids(w.rows()), (QStringList{d.s.beer, d.s.towel}));
    // Beer shows 12, the quantity of its main-warehouse row, and the grid formats it with two
    // decimals as "12.00".
    QCOMPARE(w.rows().row(0).RealNumber, Money::fromYuan(12));
    QCOMPARE(w.rows().data(w.rows().index(0, TFrmCK_GoodsChoice::ColRealNumber)).toString(), QStringLiteral("12.00"));
    // Another warehouse through its picker: the list follows.
    whenModal<TFrmCK_WarehouseChoice>([&](TFrmCK_WarehouseChoice *p) {
        p->EdtCkHlpCode->setText(QStringLiteral("A1"));
        p->btnOK->click();
    });
    w.btnWarehouse->click();
    QCOMPARE(w.EdtWarehouse->text(), QStringLiteral("二号分店仓"));
    QVERIFY(ids(w.rows()).isEmpty());
    // A stopped goods is not offered.
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET isStop = 'y' WHERE GoodsID = ?"), {d.s.towel});
    w.WarehouseID = d.s.mainWarehouse;
    w.EdtWarehouse->setText(QStringLiteral("总仓"));
    // Setting the fields by hand does not reload anything here; the explicit LoadGoodsList call is
    // what refreshes the rows.
    w.LoadGoodsList();
    QCOMPARE(ids(w.rows()), QStringList{d.s.beer});
}

// A purchase bill: "所有仓库" and every active goods of the type with its total.
void TestStockPickers::goodsOfAllWarehouses()
{
    PickerDesk d;
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("12"), QStringLiteral("3"));
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag) VALUES ('00000001', '酒水', 'YJL')"));
    // Beer's CK_Goods total is set to 20 while its main-warehouse row holds 12; the all-warehouses
    // list is expected to show 20, the goods-level total.
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET RealNumber = 20 WHERE GoodsID = ?"), {d.s.beer});
    TFrmCK_GoodsChoice w(*d.ws.ctx);
    w.ChoiceMode = QStringLiteral("0");
    shown(w);
    QCOMPARE(w.EdtWarehouse->text(), QStringLiteral("所有仓库"));
    // The 酒水 type inserted above is not expected among the top-level nodes, which hold only the
    // materials and office types.
    QCOMPARE(topTypes(w.Tv), (QStringList{d.m.materials, d.m.office}));
    QCOMPARE(ids(w.rows()), (QStringList{d.s.beer, d.s.towel, d.s.oil}));
    QCOMPARE(w.rows().row(0).RealNumber, Money::fromYuan(20));
    // Choosing a type node lists its goods.
    w.Tv->setCurrentItem(itemWithKey(w.Tv, d.m.drinks));
    QCOMPARE(ids(w.rows()), QStringList{d.s.beer});
    // "PL" shows the front desk's stock items too.
    TFrmCK_GoodsChoice pl(*d.ws.ctx);
    pl.ChoiceMode = QStringLiteral("PL");
    shown(pl);
    // In mode "PL" the front-desk type "0000" comes first in the tree and is the type selected
    // when the window opens.
    QCOMPARE(topTypes(pl.Tv), (QStringList{QStringLiteral("0000"), d.m.materials, d.m.office}));
    QCOMPARE(pl.goodsTypeID(), QStringLiteral("0000"));
}

void TestStockPickers::goodsFiltersAndChoice()
{
    PickerDesk d;
    TFrmCK_GoodsChoice w(*d.ws.ctx);
    shown(w);
    // "J" matches all three goods and "pj" only beer, so the mnemonic box matches by content, not
    // only by a prefix of the goods ID.
    typeText(w.EdtPinyinma, QStringLiteral("J"));
    QCOMPARE(ids(w.rows()), (QStringList{d.s.beer, d.s.towel, d.s.oil}));
    typeText(w.EdtPinyinma, QStringLiteral("pj"));
    QCOMPARE(ids(w.rows()), QStringList{d.s.beer});
    // Each box replaces the other's filter; wildcards match only themselves.
    typeText(w.EdtGoodsName, QStringLiteral("毛"));
    QCOMPARE(ids(w.rows()), QStringList{d.s.towel});
    // "%" yields no rows, so the text is matched literally, not as a SQL wildcard.
    typeText(w.EdtGoodsID, QStringLiteral("%"));
    QVERIFY(ids(w.rows()).isEmpty());
    // Nothing to choose: nothing happens.
    w.btnOKClick();
    QVERIFY(w.isVisible());
    QVERIFY(w.GoodsID.isEmpty());
    typeText(w.EdtGoodsID, QStringLiteral("g003"));
    QCOMPARE(ids(w.rows()), QStringList{d.s.oil});
    stock::selectGridRow(w.grid, 0);
    // Key_Plus on the grid accepts the selected row, like OK, and fills ID, name and unit from it.
    QTest::keyClick(w.grid, Qt::Key_Plus);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.GoodsID, d.s.oil);
    QCOMPARE(w.GoodsName, QStringLiteral("精油"));
    QCOMPARE(w.UnitID, QStringLiteral("瓶"));
    // Esc leaves without a choice.
    TFrmCK_GoodsChoice esc(*d.ws.ctx);
    shown(esc);
    QTest::keyClick(esc.grid, Qt::Key_Escape);
    QVERIFY(esc.GoodsID.isEmpty());
    QVERIFY(!esc.isVisible());
}

void TestStockPickers::quickPopup()
{
    PickerDesk d;
    TFrmCK_GoodsChoiceByPinYingMa w(*d.ws.ctx);
    // GoodsID is used as the search text before showing; after Esc it still holds that text, while
    // 取消 clears it.
    w.GoodsID = QStringLiteral("j");
    shown(w);
    QCOMPARE(ids(w.rows()), (QStringList{d.s.beer, d.s.towel, d.s.oil}));
    QCOMPARE(w.rows().headerData(TFrmCK_GoodsChoiceByPinYingMa::ColChengBen, Qt::Horizontal).toString(), QStringLiteral("成本价"));
    // Esc: the typed text comes back unchanged.
    QTest::keyClick(w.grid, Qt::Key_Escape);
    QCOMPARE(w.GoodsID, QStringLiteral("j"));
    // Enter takes the current row; 取消 empties.
    TFrmCK_GoodsChoiceByPinYingMa enter(*d.ws.ctx);
    enter.GoodsID = QStringLiteral("毛");
    shown(enter);
    // With "毛" only towel is listed, so the current row that Return takes is towel.
    QTest::keyClick(enter.grid, Qt::Key_Return);
    QCOMPARE(enter.GoodsID, d.s.towel);
    TFrmCK_GoodsChoiceByPinYingMa cancel(*d.ws.ctx);
    cancel.GoodsID = QStringLiteral("毛");
    shown(cancel);
    cancel.btnCancel->click();
    QVERIFY(cancel.GoodsID.isEmpty());
    // A text matching nothing: OK does nothing.
    TFrmCK_GoodsChoiceByPinYingMa none(*d.ws.ctx);
    // "_" matches nothing, so the underscore is also taken literally; OK then leaves both the text
    // and the window as they were.
    none.GoodsID = QStringLiteral("_");
    shown(none);
    QVERIFY(ids(none.rows()).isEmpty());
    none.btnOK->click();
    QCOMPARE(none.GoodsID, QStringLiteral("_"));
    QVERIFY(none.isVisible());
}

void TestStockPickers::warehousePicker()
{
    PickerDesk d;
    TFrmCK_WarehouseChoice w(*d.ws.ctx);
    shown(w);
    // Warehouses hang below a single root named for the business, and the "MRCK" key is not
    // offered as a choice.
    QCOMPARE(w.Tv->topLevelItemCount(), 1);
    QCOMPARE(w.Tv->topLevelItem(0)->text(0), QStringLiteral("沐足养生会所"));
    QVERIFY(itemWithKey(w.Tv, d.m.branchWarehouse));
    QVERIFY(!itemWithKey(w.Tv, QStringLiteral("MRCK")));
    // A branch node with an empty box.
    w.Tv->setCurrentItem(w.Tv->topLevelItem(0));
    w.btnOK->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请选定一个仓库!"));
    QVERIFY(w.isVisible());
    // An unknown mnemonic.
    w.EdtCkHlpCode->setText(QStringLiteral("ZZ"));
    QTest::keyClick(w.EdtCkHlpCode, Qt::Key_Return);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("没有找到对应的仓库!"));
    // The mnemonic wins over the node, in another branch too.
    w.Tv->setCurrentItem(itemWithKey(w.Tv, d.s.mainWarehouse));
    // Lower-case "a1" still finds A1, and it wins over the selected main-warehouse node; HotelID
    // follows the found warehouse's branch.
    w.EdtCkHlpCode->setText(QStringLiteral("a1"));
    w.btnOK->click();
    QCOMPARE(w.WarehouseID, d.m.branchWarehouse);
    QCOMPARE(w.WarehouseName, QStringLiteral("二号分店仓"));
    QCOMPARE(w.HotelID, d.m.secondBranch);
    QVERIFY(!w.isVisible());
    // A node with an empty box; 关闭 empties the warehouse but not the branch.
    TFrmCK_WarehouseChoice node(*d.ws.ctx);
    shown(node);
    node.Tv->setCurrentItem(itemWithKey(node.Tv, d.m.coldStore));
    node.btnOK->click();
    // With an empty box the selected node gives the result, and HotelID comes from that node's
    // branch, "01".
    QCOMPARE(node.WarehouseID, d.m.coldStore);
    QCOMPARE(node.HotelID, QStringLiteral("01"));
    shown(node);
    // 关闭 clears the warehouse ID and name but keeps the HotelID from the earlier choice.
    node.btnClose->click();
    QVERIFY(node.WarehouseID.isEmpty() && node.WarehouseName.isEmpty());
    QCOMPARE(node.HotelID, QStringLiteral("01"));
}

void TestStockPickers::distribution()
{
    PickerDesk d;
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES "
                               "(?, ?, 0), (?, ?, 0)"),
                {d.s.beer, d.s.mainWarehouse, d.s.beer, d.s.barWarehouse});
    TFrmCK_GoodsByGoodsID zero(*d.ws.ctx);
    zero.GoodsID = d.s.beer;
    shown(zero);
    // Beer's rows all hold zero, so the distribution is empty and both the save and delete buttons
    // are hidden.
    QCOMPARE(zero.rows().rowCount(), 0);
    QVERIFY(!zero.BtnSave->isVisible() && !zero.btnDel->isVisible());
    d.db().exec(QStringLiteral("UPDATE CK_GoodsStockByWarehouse SET RealNumber = -2 WHERE WarehouseID = ?"), {d.s.barWarehouse});
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, ?, 5)"),
                {d.s.beer, d.m.branchWarehouse});
    // Warehouse 009 belongs to a second corp, 02; although it holds 4, it is expected to be left
    // out of the list.
    d.db().exec(QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName) VALUES ('02', '外店')"));
    d.db().exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID) VALUES ('009', '外店仓', '02')"));
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, '009', 4)"),
                {d.s.beer});
    TFrmCK_GoodsByGoodsID w(*d.ws.ctx);
    w.GoodsID = d.s.beer;
    shown(w);
    // Rows are identified here by warehouse name; the bar's -2 is listed while the main
    // warehouse's zero is not, so only exactly zero quantities drop out.
    QCOMPARE(ids(w.rows()), (QStringList{QStringLiteral("吧台仓"), QStringLiteral("二号分店仓")}));
    QCOMPARE(w.rows().row(0).RealNumber, Money::fromYuan(-2));
}

void TestStockPickers::partnerPicker_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("phone");
    // CGYFK opens the supplier page (0) and CKYSK the customer page (1); SR is some other mode,
    // which falls back to page 0, and its empty search keeps the full list, whose first row is
    // 01P2403040001.
    QTest::newRow("suppliers") << "CGYFK" << 0 << "洁美" << "01P2403040002" << "13800000002";
    QTest::newRow("customers") << "CKYSK" << 1 << "c00" << "C001" << "0755-1234567";
    QTest::newRow("other mode") << "SR" << 0 << "" << "01P2403040001" << "13800000001";
}

void TestStockPickers::partnerPicker()
{
    QFETCH(QString, mode);
    QFETCH(int, page);
    QFETCH(QString, search);
    QFETCH(QString, id);
    QFETCH(QString, phone);
    PickerDesk d;
    TFrmCK_ChoiceProviderClient w(*d.ws.ctx);
    w.PartnerMode = mode;
    shown(w);
    QCOMPARE(w.pages->currentIndex(), page);
    // The box, grid and OK button are taken from whichever page the mode opened, so one test body
    // serves all three rows.
    QLineEdit *box = page ? w.EdtClient : w.EdtProvider;
    QTableView *grid = page ? w.gridClient : w.gridProvider;
    QPushButton *ok = page ? w.btnClientOK : w.btnProviderOK;
    // A search matching nothing: 确定 does nothing.
    box->setText(QStringLiteral("无此单位"));
    QCOMPARE(grid->model()->rowCount(), 0);
    ok->click();
    QVERIFY(w.isVisible());
    box->setText(search);
    QTest::keyClick(box, Qt::Key_Return);
    // Return in the box is expected to move focus to the grid; an offscreen window may never
    // become active, so focus is checked only when it is.
    QVERIFY(grid->hasFocus() || !w.isActiveWindow());
    // Return on the grid takes the current row and fills the partner's ID, phone, name and
    // address.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(w.PartnerID, id);
    QCOMPARE(w.PartnerPhone, phone);
    QVERIFY(!w.PartnerName.isEmpty() && !w.PartnerAddress.isEmpty());
    // "Esc 关闭" clears all four.
    TFrmCK_ChoiceProviderClient esc(*d.ws.ctx);
    esc.PartnerMode = mode;
    shown(esc);
    stock::selectGridRow(esc.gridProvider, 0);
    // A preset PartnerID shows that closing clears values that were already there, not only values
    // the dialog itself set.
    esc.PartnerID = QStringLiteral("x");
    (page ? esc.btnClientClose : esc.btnProviderClose)->click();
    QVERIFY(esc.PartnerID.isEmpty() && esc.PartnerName.isEmpty() && esc.PartnerPhone.isEmpty() && esc.PartnerAddress.isEmpty());
}

// The area's pickers as other areas reach them.
void TestStockPickers::servicesOfTheArea()
{
    PickerDesk d;
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, ?, 3)"),
                {d.s.towel, d.s.barWarehouse});
    // The pickers are reached as other areas reach them, through the context's service registry;
    // both must be registered for the rest of the test to work.
    GoodsPicker *goods = d.ws.ctx->services().find<GoodsPicker>();
    WarehousePicker *warehouses = d.ws.ctx->services().find<WarehousePicker>();
    QVERIFY(goods && warehouses);
    QStringList listed;
    whenModal<TFrmCK_GoodsChoice>([&](TFrmCK_GoodsChoice *p) {
        listed = ids(p->rows());
        stock::selectGridRow(p->grid, 0);
        p->btnOK->click();
    });
    // pickGoods blocks in the modal window, so its handler was registered first; only towel has a
    // bar row here, so it is the only goods listed.
    const GoodsChoice g = goods->pickGoods(*d.ws.ctx, nullptr, QStringLiteral("0"), {d.s.barWarehouse, QStringLiteral("吧台仓")});
    QCOMPARE(listed, QStringList{d.s.towel});
    QCOMPARE(g.GoodsID, d.s.towel);
    QCOMPARE(g.UnitID, QStringLiteral("条"));
    whenModal<TFrmCK_WarehouseChoice>([&](TFrmCK_WarehouseChoice *p) {
        p->Tv->setCurrentItem(itemWithKey(p->Tv, d.s.barWarehouse));
        p->btnOK->click();
    });
    const WarehouseChoice w = warehouses->pickWarehouse(*d.ws.ctx, nullptr);
    QCOMPARE(w.WarehouseID, d.s.barWarehouse);
    QCOMPARE(w.WarehouseName, QStringLiteral("吧台仓"));
    QCOMPARE(w.HotelID, QStringLiteral("01"));
    whenModal<TFrmCK_WarehouseChoice>([&](TFrmCK_WarehouseChoice *p) {
        p->Tv->setCurrentItem(itemWithKey(p->Tv, d.s.barWarehouse));
        // Esc in the mnemonic box cancels even with a warehouse node selected, so pickWarehouse
        // returns an empty choice.
        QTest::keyClick(p->EdtCkHlpCode, Qt::Key_Escape);
    });
    QVERIFY(warehouses->pickWarehouse(*d.ws.ctx, nullptr).WarehouseID.isEmpty());
}

// QTEST_MAIN supplies main() and runs every slot; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestStockPickers)
#include "tst_stockpickers.moc"
