// The stock's master-data screens and its two menu pages, driven offscreen
// as an operator would: the navigation panel and report index with their
// rights, the goods list and editor, the type editor, the stock settings
// and the suppliers.
#include "frontdesk/ui/UntMz_ReportIndex.h"
#include "core/ui/NotYetAvailable.h"
#include "frontdesk/ui/UntQT_ProductIndex.h"
#include "stock/ui/UntCK_GoodsDefine.h"
#include "stock/ui/UntCK_GoodsDefineDetail.h"
#include "stock/ui/UntCK_GoodsType.h"
#include "stock/ui/UntCK_GoodsTypeChoice.h"
#include "stock/ui/UntCK_Other.h"
#include "stock/ui/UntCK_Provider.h"
#include "stock/ui/UntCK_ProviderDetail.h"
#include "stock/ui/UntCK_ReportIndex.h"
#include "stock/ui/UntCK_WorkFlow.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/stock/StockFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

// The stock fixture with the sample master data added, plus helpers to give the cashier rights and
// to count rows. Each test builds its own desk.
struct ScreenDesk : StockDesk
{
    // Initialised after the StockDesk base, so db() and the base's s are ready here. The tests use
    // its keys (types, branches, warehouses, units, suppliers) instead of literal codes.
    SampleStockMaster m = addSampleStockMaster(db(), s);

    // The cashier "002" with only the given stock rights, logged in.
    void cashierWith(const QList<int> &rights)
    {
        // Reads the account key of employee 002, so the rights rows below attach to that account.
        const QString op = db().scalar(QStringLiteral("SELECT OpLsh FROM Sys_Account WHERE EmployeSN = '002'")).toString();
        // Each right becomes one Sys_popedom row with a fresh key. An empty list adds none, which
        // leaves the cashier without stock rights. A second call adds to the rights already given,
        // as menusDockTheStockPages does with {} and then {118}.
        for (int r : rights)
            db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                      {NewGuidKey(), op, r});
        // The login comes only after the rights rows exist, so they are in place whenever the
        // login reads them.
        ws.loginAs(QStringLiteral("002"));
    }
    // Runs a one-value query and returns it as an int. The tests use it for COUNT(*) checks on the
    // tables the screens write.
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toInt();
    }
};

void shown(QWidget &w)
{
    // With delete-on-close off, a form that closes itself stays alive and is destroyed by the
    // test's stack frame. Without this, Qt would delete a stack object on close.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
}

// Edits a field as the operator types.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    // setText alone does not emit textEdited, which Qt sends only for user edits. Emitting it by
    // hand runs what the screens connect to typing, such as the goods list filters.
    emit edit->textEdited(text);
}

} // namespace

class TestStockScreens : public QObject
{
    Q_OBJECT
private slots:
    // Qt runs init before every test slot, so each test is guarded by LUMBA_REQUIRE_DB.
    void init() { LUMBA_REQUIRE_DB(); }
    void menusDockTheStockPages();
    void panelRights();
    void panelDocksOneWindow();
    void reportIndex();
    void goodsListAndEditor();
    void editorStatesAndRename();
    void editorPicture();
    void typeEditor();
    void settingsWarehouses();
    void settingsUnitsAndTypes();
    void suppliers();
    void supplierCategoryShown();
};

// "* 库存管理" docks the panel without a right; "* 仓库定义" needs 118.
void TestStockScreens::menusDockTheStockPages()
{
    ScreenDesk d;
    // No stock rights at all: the panel entry must still dock, while the warehouse entry must only
    // prompt.
    d.cashierWith({});
    auto *menu = new frontdesk::TFrmQT_ProductIndex(*d.ws.ctx);
    menu->show();
    menu->entry(QStringLiteral("RzGroup1Items1"))->click();
    QVERIFY(qobject_cast<TFrmCK_WorkFlow *>(menu->dockedForm()));
    menu->entry(QStringLiteral("RzGroup1Items0"))->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("没有权限!请与系统管理员联系!"));
    // The menu is deleted and a new one built after right 118 is added to the same account.
    delete menu;
    d.cashierWith({118});
    menu = new frontdesk::TFrmQT_ProductIndex(*d.ws.ctx);
    menu->show();
    menu->entry(QStringLiteral("RzGroup1Items0"))->click();
    QVERIFY(qobject_cast<TFrmCK_Other *>(menu->dockedForm()));
    delete menu;
    // The report index is checked with rights {118}, the only stock right given so far.
    auto *reports = new frontdesk::TFrmMz_ReportIndex(*d.ws.ctx);
    reports->show();
    reports->entry(QStringLiteral("CKReport"))->click();
    QVERIFY(qobject_cast<TFrmCK_ReportIndex *>(reports->dockedForm()));
    delete reports;
}

// Every picture checks its right first; 118 without 116.
void TestStockScreens::panelRights()
{
    ScreenDesk d;
    d.cashierWith({118});
    TFrmCK_WorkFlow w(*d.ws.ctx);
    shown(w);
    QStringList captions;
    // Each caption is prefixed with its row number, so the comparison checks the order and row of
    // every entry, not just the captions.
    for (const StockEntry &e : TFrmCK_WorkFlow::entries())
        captions << QString::number(e.row) + e.caption;
    QCOMPARE(captions.join(' '), QStringLiteral("1供应商 1供应商价格 1货品类别 1货品信息 1单据查询 1价格查询 2采购订单 2采购管理 2应付款 "
                                                "3库存调价 3产品库存 3分仓库存 3采购退货 3库存报警 4仓库调拨 4领料出库 4退料入库 "
                                                "4仓库报损 4库存盘点"));
    // GoodsDefine is an entry under right 118, the one right the cashier holds, so it docks with
    // no prompt.
    w.picture(QStringLiteral("GoodsDefine"))->click();
    QVERIFY(qobject_cast<TFrmCK_GoodsDefine *>(w.dockedForm()));
    QVERIFY(d.ws.prompter.shown.isEmpty());
    for (const StockEntry &e : TFrmCK_WorkFlow::entries()) {
        // Entries needing 118 are skipped. Every other entry must show exactly one warning titled
        // 提示 with the refusal text.
        if (e.right == 118)
            continue;
        // Cleared each round, so texts() holds only the prompts of this click.
        d.ws.prompter.clear();
        w.picture(QLatin1String(e.name))->click();
        QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("没有权限!请与系统管理员联系!")});
        QCOMPARE(d.ws.prompter.shown.first().icon, Prompter::Icon::Warning);
        QCOMPARE(d.ws.prompter.shown.first().title, QStringLiteral("提示"));
    }
    // The goods list stays docked.
    QVERIFY(qobject_cast<TFrmCK_GoodsDefine *>(w.dockedForm()));
}

void TestStockScreens::panelDocksOneWindow()
{
    // No cashierWith here, so the desk's own login is kept and the pictures below are expected to
    // open.
    ScreenDesk d;
    TFrmCK_WorkFlow w(*d.ws.ctx);
    shown(w);
    w.picture(QStringLiteral("GoodsDefine"))->click();
    // A QPointer turns null when its widget is destroyed, so the check after the next click proves
    // the goods list was deleted, not just hidden.
    QPointer<QWidget> goods = w.dockedForm();
    QVERIFY(goods);
    w.picture(QStringLiteral("Provider"))->click();
    QVERIFY(goods.isNull());
    QVERIFY(qobject_cast<TFrmCK_Provider *>(w.dockedForm()));
    w.picture(QStringLiteral("ProviderPrice"))->click();
    QCOMPARE(w.dockedForm()->objectName(), QStringLiteral("TFrmCK_ProviderPrice"));
    // The payables, docked; a modal window opens over the docked window.
    w.picture(QStringLiteral("Playment"))->click();
    QCOMPARE(w.dockedForm()->objectName(), QStringLiteral("TFrmCW_Playment"));
    d.ws.prompter.clear();
    QString opened;
    // Set up before the click, because a modal window runs its own loop inside click(). Closing it
    // from the handler lets the click return.
    whenModal<QDialog>([&](QDialog *search) {
        opened = search->objectName();
        search->close();
    });
    w.picture(QStringLiteral("PriceAnalyse"))->click();
    QCOMPARE(opened, QStringLiteral("TFrmCK_GoodsPriceAnalyse"));
    // Opening the modal window raises no prompt and leaves the docked payables form in place.
    QVERIFY(d.ws.prompter.shown.isEmpty());
    QCOMPARE(w.dockedForm()->objectName(), QStringLiteral("TFrmCW_Playment"));
    // A docked window closing shows the pictures again.
    w.picture(QStringLiteral("GoodsType"))->click();
    auto *types = qobject_cast<TFrmCK_GoodsType *>(w.dockedForm());
    QVERIFY(types);
    // QTRY_ polls while running the event loop, so removing the docked form and showing the
    // diagram may happen after the click returns.
    types->BtnExit->click();
    QTRY_VERIFY(!w.dockedForm());
    QTRY_VERIFY(w.findChild<QWidget *>(QStringLiteral("diagram"))->isVisible());
}

void TestStockScreens::reportIndex()
{
    ScreenDesk d;
    // Only right 134 is granted, so just the entries with right 134 may open their reports.
    d.cashierWith({134});
    TFrmCK_ReportIndex w(*d.ws.ctx);
    shown(w);
    // The index holds 11 entries.
    QCOMPARE(TFrmCK_ReportIndex::entries().size(), 11);
    for (const StockEntry &e : TFrmCK_ReportIndex::entries()) {
        // Each caption is indented by exactly three spaces: its fourth character must not be a
        // space.
        QVERIFY(e.caption.startsWith(QStringLiteral("   ")) && e.caption.at(3) != QLatin1Char(' '));
        d.ws.prompter.clear();
        // The two movement summaries of right 134 open; the others are refused.
        QString opened;
        // The handler is set up only for entries expected to open, so a refused entry leaves no
        // waiting handler for the next round.
        if (e.right == 134)
            whenModal<QDialog>([&](QDialog *report) {
                opened = report->objectName();
                report->close();
            });
        w.button(QLatin1String(e.name))->click();
        if (e.right == 134) {
            // The dialog that opened must be the window class named in the entry.
            QCOMPARE(opened, e.windowClass);
            QVERIFY(d.ws.prompter.shown.isEmpty());
        } else {
            QCOMPARE(d.ws.prompter.last(), QStringLiteral("没有权限!请与系统管理员联系!"));
        }
    }
    // None of the clicks above shows pgc; the reports came up as modal windows.
    QVERIFY(!w.pgc->isVisible());
    // The other bar buttons do nothing.
    d.ws.prompter.clear();
    w.btnAdd->click();
    w.BtnSave->click();
    w.btnDel->click();
    QVERIFY(d.ws.prompter.shown.isEmpty());
    // Exit hides the index; since shown() turned off delete-on-close, the object is still there to
    // check.
    w.BtnExit->click();
    QVERIFY(!w.isVisible());
}

void TestStockScreens::goodsListAndEditor()
{
    ScreenDesk d;
    TFrmCK_GoodsDefine list(*d.ws.ctx);
    shown(list);
    // The last type read is the list's: 0002 has no goods.
    QCOMPARE(list.goodsTypeID(), d.m.office);
    // The list opens on the office type, which has no rows.
    QCOMPARE(list.rows().rowCount(), 0);
    // Choosing the materials type lists its three goods.
    list.Tv->setCurrentItem(itemWithKey(list.Tv, d.m.materials));
    QCOMPARE(list.rows().rowCount(), 3);
    // Name filter 毛 leaves 1 row. The code filter g00 typed next gives 3 again, so the later code
    // filter alone decides the rows; it does not narrow the name filter's one row.
    typeInto(list.EdtGoodsName, QStringLiteral("毛"));
    QCOMPARE(list.rows().rowCount(), 1);
    typeInto(list.EdtGoodsID, QStringLiteral("g00"));
    QCOMPARE(list.rows().rowCount(), 3);
    // 新增: the editor on a new goods.
    whenModal<TFrmCK_GoodsDefineDetail>([&](TFrmCK_GoodsDefineDetail *e) {
        QVERIFY(e->editing());
        // An empty new goods is refused first for its missing code.
        e->BtnSave->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入货品编码!"));
        typeInto(e->EdtGoodsID, QStringLiteral("G100"));
        typeInto(e->EdtGoodsName, QStringLiteral("矿泉水"));
        whenModal<TFrmCK_GoodsTypeChoice>([&](TFrmCK_GoodsTypeChoice *p) {
            // The type chooser leaves out the root 0000.
            QVERIFY(!itemWithKey(p->Tv, QStringLiteral("0000")));
            p->Tv->setCurrentItem(itemWithKey(p->Tv, d.m.drinks));
            p->btnOK->click();
        });
        e->btnGoodsType->click();
        QCOMPARE(e->EdtGoodsTypeName->text(), QStringLiteral("酒水饮料"));
        e->cbInUnitID->setCurrentIndex(e->cbInUnitID->findText(QStringLiteral("箱")));
        e->cbUnitID->setCurrentIndex(e->cbUnitID->findText(QStringLiteral("瓶")));
        // A conversion ratio of 0 between the in-unit and stock unit is refused; 24 is accepted
        // further on.
        typeInto(e->EdtInToKcBL, QStringLiteral("0"));
        e->BtnSave->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("换算比例不正确!"));
        typeInto(e->EdtInToKcBL, QStringLiteral("24"));
        typeInto(e->EdtChengBen, QStringLiteral("12.5"));
        // 新增 with unsaved edits is refused and the typed goods is kept.
        e->btnAdd->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("请先保存,再新增!"));
        e->BtnSave->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
        // Saving fills the pinyin code from the name: 矿泉水 gives kqs. The editor then leaves
        // editing.
        QCOMPARE(e->EdtPinyinma->text(), QStringLiteral("kqs"));
        QVERIFY(!e->editing());
        e->BtnExit->click();
    });
    // The click returns only after the handler's BtnExit closes the editor.
    list.btnAdd->click();
    // The new goods shows in the list at once.
    QVERIFY(list.rows().rowOfId(QStringLiteral("G100")) >= 0);
    // NowAvgPrice 12.5 shows the cost typed into EdtChengBen is stored as the goods' average
    // price.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_Goods WHERE GoodsID = 'G100' AND NowAvgPrice = 12.5")), 1);
}

void TestStockScreens::editorStatesAndRename()
{
    ScreenDesk d;
    // Beer gets stock in the main warehouse, so the rename can be checked to carry it (001=5
    // below).
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("5"), QStringLiteral("2"));
    TFrmCK_GoodsDefine list(*d.ws.ctx);
    shown(list);
    list.Tv->setCurrentItem(itemWithKey(list.Tv, d.m.materials));
    list.setCurrentRow(list.rows().rowOfId(d.s.beer));
    // Built with the list as parent and set to mod, the editor opens on the list's current row,
    // beer.
    TFrmCK_GoodsDefineDetail e(*d.ws.ctx, &list);
    e.EditMode = QStringLiteral("mod");
    shown(e);
    QCOMPARE(e.OldGoodsID, d.s.beer);
    QCOMPARE(e.EdtGoodsName->text(), QStringLiteral("啤酒"));
    // Next and prior move through the list's rows while nothing is edited: beer, then towel, then
    // back to beer.
    e.btnNext->click();
    QCOMPARE(e.EdtGoodsID->text(), d.s.towel);
    e.btnPrior->click();
    QCOMPARE(e.OldGoodsID, d.s.beer);
    // Once the code is edited, moving is refused and the typed code stays.
    typeInto(e.EdtGoodsID, QStringLiteral("B001"));
    e.btnNext->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请先保存，再操作!"));
    QCOMPARE(e.EdtGoodsID->text(), QStringLiteral("B001"));
    // A duplicate code: refused, the row kept for correction.
    typeInto(e.EdtGoodsID, d.s.towel);
    e.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("货品编码重复,保存失败!"));
    // The editor stays in editing, so the operator can correct the code and save again.
    QVERIFY(e.editing());
    typeInto(e.EdtGoodsID, QStringLiteral("B001"));
    e.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    // After the save OldGoodsID follows the new code, and the beer's stock of 5 is now under B001.
    QCOMPARE(e.OldGoodsID, QStringLiteral("B001"));
    QCOMPARE(d.warehouses(QStringLiteral("B001")), QStringLiteral("001=5"));
    // The list's current row is renamed in place, and no row is left under the old code.
    QCOMPARE(list.rows().row(list.currentRow()).GoodsID, QStringLiteral("B001"));
    QVERIFY(list.rows().rowOfId(d.s.beer) < 0);
}

void TestStockScreens::editorPicture()
{
    ScreenDesk d;
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString jpeg = dir.filePath(QStringLiteral("beer.jpg"));
    QVERIFY(image.save(jpeg, "JPEG"));
    // A .jpg name holding non-JPEG bytes, to check that loading goes by the content and not the
    // extension.
    const QString notJpeg = dir.filePath(QStringLiteral("fake.jpg"));
    {
        QFile f(notJpeg);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("GIF89a not a jpeg");
    }
    TFrmCK_GoodsDefine list(*d.ws.ctx);
    shown(list);
    // The read-back below is by beer's code, so beer is the goods the mod editor opens from the
    // drinks type.
    list.Tv->setCurrentItem(itemWithKey(list.Tv, d.m.drinks));
    TFrmCK_GoodsDefineDetail e(*d.ws.ctx, &list);
    e.EditMode = QStringLiteral("mod");
    shown(e);
    // A failed load leaves the editor out of editing; only the good file loads a picture.
    QVERIFY(!e.loadPictureFile(notJpeg));
    QVERIFY(!e.editing());
    QVERIFY(e.loadPictureFile(jpeg));
    QVERIFY(!e.imgGoods->pixmap().isNull());
    e.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    QImage stored;
    // Decoding the stored bytes as JPEG at 40×30 shows that the saved picture is the one loaded.
    QVERIFY(stored.loadFromData(d.db().scalar(QStringLiteral("SELECT GoodsImg FROM CK_Goods WHERE GoodsID = ?"), {d.s.beer}).toByteArray(),
                                "JPEG"));
    QCOMPARE(stored.size(), QSize(40, 30));
}

void TestStockScreens::typeEditor()
{
    ScreenDesk d;
    TFrmCK_GoodsType w(*d.ws.ctx);
    shown(w);
    // The editor starts on the root 0000, whose flag box is hidden, and stays hidden for
    // materials.
    QCOMPARE(w.CurrentTypeID, QStringLiteral("0000"));
    QVERIFY(w.ChkTypeFlag->isHidden());
    w.Tv->setCurrentItem(itemWithKey(w.Tv, d.m.materials));
    QVERIFY(w.ChkTypeFlag->isHidden());
    w.btnAddChild->click();
    // A child of 0001 gets 0001 plus the next four-digit serial among its children, here 00010003.
    QCOMPARE(w.EdtGoodsTypeID->text(), QStringLiteral("00010003"));
    w.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("货品类别名称不能为空!"));
    w.EdtGoodsTypeName->setText(QStringLiteral("毛巾类"));
    w.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    QVERIFY(itemWithKey(w.Tv, QStringLiteral("00010003")));
    // A type of the front desk's family shows its flag.
    w.Tv->setCurrentItem(itemWithKey(w.Tv, QStringLiteral("0000")));
    QVERIFY(!w.ChkTypeFlag->isHidden());
    // The root 0000 is a system type and cannot be deleted.
    w.btnDel->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("系统定义类别,不能删除!"));
    // Deleting asks, "否" first.
    w.Tv->setCurrentItem(itemWithKey(w.Tv, QStringLiteral("00010003")));
    w.btnDel->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("删除该类别会删除该类别下的货品,您真的要删除吗?"));
    // With no answer queued the question is asked with no as its default, and the type remains:
    // the count is still 1.
    QVERIFY(d.ws.prompter.shown.last().defaultNo);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsType WHERE GoodsTypeID = '00010003'")), 1);
    // answers queues the prompter's replies; one yes lets the next delete go through.
    d.ws.prompter.answers = {true};
    w.Tv->setCurrentItem(itemWithKey(w.Tv, QStringLiteral("00010003")));
    w.btnDel->click();
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsType WHERE GoodsTypeID = '00010003'")), 0);
    // 新增父类 after the last top-level type.
    w.btnAdd->click();
    // The child 00010003 is gone, so the next top-level code after 0001 and 0002 is 0003.
    QCOMPARE(w.EdtGoodsTypeID->text(), QStringLiteral("0003"));
}

void TestStockScreens::settingsWarehouses()
{
    ScreenDesk d;
    TFrmCK_Other w(*d.ws.ctx);
    shown(w);
    // The tree's top item is the company.
    QCOMPARE(w.Tv->topLevelItem(0)->text(0), QStringLiteral("沐足养生会所"));
    // A new warehouse of the second branch.
    w.Tv->setCurrentItem(itemWithKey(w.Tv, d.m.secondBranch + QStringLiteral("Corp")));
    QCOMPARE(w.CurrentHotelID, d.m.secondBranch);
    w.btnAdd->click();
    // The new warehouse is given code 004.
    QCOMPARE(w.EdtWarehouseID->text(), QStringLiteral("004"));
    w.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("仓库名称不能为空!"));
    w.EdtWarehouseName->setText(QStringLiteral("分店二仓"));
    // The help code LK is refused as a duplicate; B2 is accepted.
    w.EdtCkHlpCode->setText(QStringLiteral("LK"));
    w.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("助记码不能重复!"));
    w.EdtCkHlpCode->setText(QStringLiteral("B2"));
    w.BtnSave->click();
    // This computer had no bar warehouse: the new one becomes it, and says so.
    QCOMPARE(d.ws.prompter.texts().mid(d.ws.prompter.texts().size() - 2),
             (QStringList{QStringLiteral("保存成功!"),
                          QStringLiteral("本机还没有吧台仓库，该仓库已设为本机前台下单的吧台仓库(可在 系统 ▸ 本机参数 ▸ 设置一 中更改)。")}));
    const QString barWarehouse = QStringLiteral("SELECT WarehouseID || '|' || WarehouseName FROM SN_LocalConfig WHERE CurPosName = ?");
    QCOMPARE(d.db().scalar(barWarehouse, {d.ws.ctx->curPosName}).toString(), QStringLiteral("004|分店二仓"));
    // The context's cached local-config row is updated too, not only the table.
    QCOMPARE(d.ws.ctx->Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("WarehouseID")), QStringLiteral("004"));
    QVERIFY(itemWithKey(w.Tv, QStringLiteral("004")));
    // A further warehouse leaves the choice alone.
    w.btnAdd->click();
    w.EdtWarehouseName->setText(QStringLiteral("分店三仓"));
    w.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(d.db().scalar(barWarehouse, {d.ws.ctx->curPosName}).toString(), QStringLiteral("004|分店二仓"));
    // The warehouse belongs to the branch selected when it was added.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT HotelID FROM CK_Warehouse WHERE WarehouseID = '004'")).toString(), d.m.secondBranch);
    // Deleting one with stock below it is refused.
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, ?, 3)"),
                {d.s.beer, d.m.coldStore});
    // Selecting the main warehouse loads it into the fields before the delete is tried.
    w.Tv->setCurrentItem(itemWithKey(w.Tv, d.s.mainWarehouse));
    QCOMPARE(w.EdtWarehouseName->text(), QStringLiteral("总仓"));
    w.btnDel->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("该仓库下有货品,不能删除,请先将该仓库下的所有物品库存置为0!"));
    // 004, which has no stock, is deleted and drops out of the tree.
    w.Tv->setCurrentItem(itemWithKey(w.Tv, QStringLiteral("004")));
    w.btnDel->click();
    QVERIFY(!itemWithKey(w.Tv, QStringLiteral("004")));
}

void TestStockScreens::settingsUnitsAndTypes()
{
    ScreenDesk d;
    TFrmCK_Other w(*d.ws.ctx);
    shown(w);
    // Each page button switches the settings page; page() reports the index now shown.
    w.pageButtons.at(TFrmCK_Other::PageUnit)->click();
    QCOMPARE(w.page(), int(TFrmCK_Other::PageUnit));
    w.btnAdd->click();
    // The first unit key is 01DW2403050001. The conversion saved next takes 01DW2403050002, so
    // units and conversions draw on one serial.
    QCOMPARE(w.EdtUnitID->text(), QStringLiteral("01DW2403050001"));
    w.EdtUnitName->setText(QStringLiteral("听"));
    w.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    QVERIFY(w.units().rowOfId(QStringLiteral("01DW2403050001")) >= 0);
    // A conversion stores the codes of its two units.
    w.pageButtons.at(TFrmCK_Other::PageTransform)->click();
    w.btnAdd->click();
    w.cbLargeUnit->setCurrentIndex(w.cbLargeUnit->findText(QStringLiteral("听")));
    w.cbSmallUnit->setCurrentIndex(w.cbSmallUnit->findText(QStringLiteral("瓶")));
    w.EdtTransformNumber->setText(QStringLiteral("0"));
    w.BtnSave->click();
    // A conversion count of 0 is refused; 6 is accepted.
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("转换数量必须大于0!"));
    w.EdtTransformNumber->setText(QStringLiteral("6"));
    w.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    // The row stores the unit keys, not their names: the new 听's key and the bottle's key.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT LargeUnitID || '/' || SmallUnitID FROM Sys_UnitTransform WHERE KeyID = '01DW2403050002'"))
                 .toString(),
             QStringLiteral("01DW2403050001/") + d.m.bottle);
    // Deletes ask first; "否" keeps the row.
    const int before = w.transforms().rowCount();
    w.btnDel->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("要删除该记录吗?"));
    QCOMPARE(w.transforms().rowCount(), before);
    d.ws.prompter.answers = {true};
    w.btnDel->click();
    QCOMPARE(w.transforms().rowCount(), before - 1);
    w.pageButtons.at(TFrmCK_Other::PageProviderType)->click();
    w.btnAdd->click();
    // Supplier types have their own key form, starting at 01Sys2403050001.
    QCOMPARE(w.EdtProviderTypeID->text(), QStringLiteral("01Sys2403050001"));
    w.EdtProviderTypeName->setText(QStringLiteral("蔬果类"));
    w.BtnSave->click();
    // The two sample types plus the new one make three.
    QCOMPARE(w.providerTypes().rowCount(), 3);
}

void TestStockScreens::suppliers()
{
    ScreenDesk d;
    TFrmCK_Provider list(*d.ws.ctx);
    shown(list);
    // The list opens with the two sample suppliers.
    QCOMPARE(list.rows().rowCount(), 2);
    whenModal<TFrmCK_ProviderDetail>([&](TFrmCK_ProviderDetail *e) {
        // The new supplier opens with its code and create date already filled.
        QCOMPARE(e->EdtProviderID->text(), QStringLiteral("01P2403050001"));
        QCOMPARE(e->EdtcreateDate->text(), QStringLiteral("2024-03-05"));
        e->BtnSave->click();
        // Saving with no name is refused.
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入供应商名称!"));
        // The arrows save through the same check.
        e->btnPrior->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入供应商名称!"));
        // The refused move leaves the editor on the new supplier.
        QCOMPARE(e->EdtProviderID->text(), QStringLiteral("01P2403050001"));
        typeInto(e->EdtProviderName, QStringLiteral("果园直供"));
        // The category is picked by its shown text; NowMoney 120 is checked in the table
        // afterwards.
        e->cbProviderTypeName->setCurrentIndex(e->cbProviderTypeName->findText(QStringLiteral("酒水类")));
        typeInto(e->EdtNowMoney, QStringLiteral("120"));
        e->btnAdd->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("请先保存，再新增!"));
        e->BtnSave->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
        e->BtnExit->click();
    });
    list.btnAdd->click();
    // The saved supplier shows in the list at once, making three rows.
    QCOMPARE(list.rows().rowCount(), 3);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_Provider WHERE ProviderName = '果园直供' AND NowMoney = 120")), 1);
    // 删除 asks; the bills that name the supplier are not looked at.
    list.setCurrentRow(list.rows().rowOfId(d.m.soapSupplier));
    d.ws.prompter.answers = {true};
    list.btnDel->click();
    // The question text is read from shown, since the queued yes answered it and the delete went
    // ahead.
    QCOMPARE(d.ws.prompter.shown.last().text, QStringLiteral("要删除该记录吗?"));
    QCOMPARE(list.rows().rowCount(), 2);
    // Removing the soap supplier brings both the list and the table back to two.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CK_Provider")), 2);
}

// A supplier saved with its category shows that category when it is
// opened again, from the same list and from a list opened afresh.
void TestStockScreens::supplierCategoryShown()
{
    ScreenDesk d;
    // The stored category is set directly, so the first opening must show 日化类.
    d.db().exec(QStringLiteral("UPDATE CK_Provider SET ProviderTypeName = '日化类' WHERE ProviderID = ?"), {d.m.soapSupplier});
    // Round 0 opens on the updated row, changes the category to 酒水类 and saves; round 1 builds a
    // new list, which must show the 酒水类 saved in round 0.
    for (int round = 0; round < 2; ++round) {
        TFrmCK_Provider list(*d.ws.ctx);
        shown(list);
        list.setCurrentRow(list.rows().rowOfId(d.m.soapSupplier));
        QString category;
        whenModal<TFrmCK_ProviderDetail>([&](TFrmCK_ProviderDetail *e) {
            category = e->cbProviderTypeName->currentText();
            e->cbProviderTypeName->setCurrentIndex(e->cbProviderTypeName->findText(QStringLiteral("酒水类")));
            e->BtnSave->click();
            e->BtnExit->click();
        });
        // Opens the editor on the current row in mod; the handler above runs while it is up.
        list.ShowDetailFrom(QStringLiteral("mod"));
        QCOMPARE(category, round == 0 ? QStringLiteral("日化类") : QStringLiteral("酒水类"));
        whenModal<TFrmCK_ProviderDetail>([&](TFrmCK_ProviderDetail *e) {
            category = e->cbProviderTypeName->currentText();
            e->BtnExit->click();
        });
        // The editor is reopened from the same list, which must now show the category just saved.
        list.ShowDetailFrom(QStringLiteral("mod"));
        QCOMPARE(category, QStringLiteral("酒水类"));
    }
}

QTEST_MAIN(TestStockScreens)
#include "tst_stockscreens.moc"
