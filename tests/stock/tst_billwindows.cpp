// The windows of the house's stock bills, driven offscreen with the keys
// and buttons an operator uses: the one flow over the six kinds, the
// quick entry and its popup, the audit question, the print of each kind.
#include "core/ui/reports/ReportDocument.h"
#include "frontdesk/BarGoods.h"
#include "frontdesk/CatalogueBaseData.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "stock/ui/StockBillWindow.h"
#include "stock/ui/UntCK_GoodsChoiceByPinYingMa.h"
#include "stock/ui/UntCK_GoodsDbDetail.h"
#include "stock/ui/UntCK_GoodsPriceAnalyse.h"
#include "stock/ui/UntCK_GoodsPdDetail.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCK_WorkFlow.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/stock/StockFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

using Field = StockBillKind::Field;

struct WindowDesk : StockDesk
{
    WindowDesk()
    {
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(t.dir()).filePath(QStringLiteral("ReportFile")));
        db().exec(QStringLiteral("UPDATE CK_Goods SET ChengBen = 3 WHERE GoodsID = ?"), {s.beer});
        stock(s.beer, s.mainWarehouse, QStringLiteral("50"), QStringLiteral("3"));
    }
    // The cashier "002" with only the given rights, logged in.
    void cashierWith(const QList<int> &rights)
    {
        const QString op = db().scalar(QStringLiteral("SELECT OpLsh FROM Sys_Account WHERE EmployeSN = '002'")).toString();
        for (int r : rights)
            db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                      {NewGuidKey(), op, r});
        ws.loginAs(QStringLiteral("002"));
    }
    std::unique_ptr<StockBillWindow> window(const QString &code, const QString &openBillId = {})
    {
        auto w = std::make_unique<StockBillWindow>(*ws.ctx, *StockBillKind::find(code));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->OpenBillID = openBillId;
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    void fill(StockBillWindow &w)
    {
        StockBillEditor &e = w.editor();
        for (const StockBillKind::HeaderField &f : e.kind().headerFields) {
            if (f.field == Field::InWarehouse)
                e.chooseWarehouse(f.field, s.barWarehouse, QStringLiteral("吧台仓"));
            else if (f.field == Field::Department)
                e.chooseDepartment(QStringLiteral("001"), QStringLiteral("水疗部"));
            else if (f.field == Field::Person)
                e.choosePerson(QStringLiteral("张三"));
            else if (f.field == Field::Supplier)
                chooseSupplier(e);
            else if (e.kind().loadsWarehouseStock)
                e.chooseCountWarehouse(QStringLiteral("01"), s.mainWarehouse, QStringLiteral("总仓"));
            else
                e.chooseWarehouse(f.field, s.mainWarehouse, QStringLiteral("总仓"));
        }
    }
    // The supplier, and the cash account a purchase pays from or a return is refunded to.
    void chooseSupplier(StockBillEditor &e)
    {
        addSupplierAndAccount(db());
        e.chooseSupplier(QStringLiteral("P001"), QStringLiteral("鲜达酒水"));
        e.setCheckOutType(QStringLiteral("现金"));
        e.chooseAccount(QStringLiteral("A01"), QStringLiteral("前台现金"));
    }
    QString flag(const QString &billId)
    {
        return db().scalar(QStringLiteral("SELECT isAudit FROM CK_GoodsChange WHERE BillID = ?"), {billId}).toString();
    }
};

void enter(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class TestBillWindows : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void flow_data();
    void flow();
    void quickEntry();
    void barGoodsByQuickEntry_data();
    void barGoodsByQuickEntry();
    void countFindsTheListedLine();
    void auditRightAndQuestion();
    void captionsAndKeys();
    void badNumbers();
    void printing_data();
    void printing();
    void openedFromThePanel();
    void priceTracking_data();
    void priceTracking();
    void lostAuditReloads();
    void purchaseFigures();
    void screens();
};

void TestBillWindows::flow_data()
{
    QTest::addColumn<QString>("kind");
    for (const StockBillKind &k : StockBillKind::all())
        QTest::newRow(qPrintable(k.code)) << k.code;
}

// Opening with no bill, F4 on an unsaved header, the quick entry adding one
// goods, F2 with no line, the audit with its question, the arrows.
void TestBillWindows::flow()
{
    QFETCH(QString, kind);
    WindowDesk d;
    auto w = d.window(kind);
    const QString first = QStringLiteral("01") + kind + QStringLiteral("2403050001");
    QCOMPARE(w->dbBillID->text(), first);
    QVERIFY(w->StartImg->isVisible());
    QVERIFY(!w->EndFlag->isVisible());
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F2); // no line: nothing
    QVERIFY(d.ws.prompter.shown.isEmpty());
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F4);
    // The purchase says it with an ASCII comma.
    QCOMPARE(d.ws.prompter.last(), kind == QLatin1String("CG") ? QStringLiteral("请先保存,再新增!") : QStringLiteral("请先保存，再新增!"));
    d.fill(*w);
    enter(w->EdtGoodsCode, QStringLiteral("啤酒"));
    // A count finds the beer it loaded and offers its count.
    const bool count = kind == QLatin1String("PD");
    QCOMPARE(w->grid->model()->rowCount(), 1);
    QLineEdit *next = w->EdtRealNumber ? w->EdtRealNumber : w->EdtPrice;
    QCOMPARE(next->text(), count ? QStringLiteral("50") : QStringLiteral("1"));
    QVERIFY(next->hasFocus());
    // The return's and the order's discount rate, and the purchase's stock
    // quantity, with two decimals; the other figures with four.
    for (int c = 0; c < w->grid->model()->columnCount(); ++c) {
        const QString caption = w->grid->model()->headerData(c, Qt::Horizontal).toString();
        const QString shown = w->grid->model()->index(0, c).data().toString();
        const bool two = (caption == QLatin1String("折扣率") && (kind == QLatin1String("CT") || kind == QLatin1String("CGDD")))
                         || (caption == QLatin1String("库存数量") && kind == QLatin1String("CG"));
        if (caption == QLatin1String("折扣率") || caption == QLatin1String("库存数量"))
            QCOMPARE(shown.section(QLatin1Char('.'), 1).size(), two ? 2 : 4);
    }
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F3);
    // A second bill after F3, then back to the first with the arrow.
    d.ws.prompter.clear();
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F4);
    QVERIFY(d.ws.prompter.shown.isEmpty());
    QCOMPARE(w->dbBillID->text(), QStringLiteral("01") + kind + QStringLiteral("2403050002"));
    QCOMPARE(w->grid->model()->rowCount(), 0);
    w->btnPrior->click();
    QCOMPARE(w->dbBillID->text(), first);
    if (StockBillKind::find(kind)->auditRight == 0) {
        // An order saves by its button only and is never audited.
        d.ws.prompter.clear();
        QTest::keyClick(w->EdtGoodsCode, Qt::Key_F6);
        QVERIFY(d.ws.prompter.shown.isEmpty());
        w->BtnSave->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
        QVERIFY(!w->btnAudit->isVisible());
        QCOMPARE(d.flag(first), QStringLiteral("n"));
        return;
    }
    // 否 leaves the bill saved and unaudited; 是 audits it.
    d.ws.prompter.answers = {false};
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F6);
    const auto question = d.ws.prompter.shown.last();
    QCOMPARE(question.text, StockBillKind::find(kind)->auditQuestion);
    QCOMPARE(question.title, QStringLiteral("警告"));
    QVERIFY(question.question && question.defaultNo);
    QCOMPARE(d.flag(first), QStringLiteral("n"));
    d.ws.prompter.clear();
    d.ws.prompter.answers = {true};
    w->btnAudit->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("审核成功!"));
    QCOMPARE(d.flag(first), QStringLiteral("y"));
    QVERIFY(w->EndFlag->isVisible());
    QVERIFY(!w->btnAudit->isVisible());
    QVERIFY(!w->BtnSave->isEnabled());
    // An audited purchase imports no order; an open one may.
    if (w->btnImportOrder)
        QVERIFY(!w->btnImportOrder->isEnabled());
    w->btnNext->click();
    QVERIFY(w->StartImg->isVisible());
    if (w->btnImportOrder)
        QVERIFY(w->btnImportOrder->isEnabled());
    w->btnPrior->click();
    QVERIFY(w->EndFlag->isVisible());
    QCOMPARE(w->dbBillID->text(), first);
    // Keys of an audited bill do nothing.
    d.ws.prompter.clear();
    QTest::keyClick(w->grid, Qt::Key_F5);
    QTest::keyClick(w->grid, Qt::Key_F1);
    QVERIFY(d.ws.prompter.shown.isEmpty());
}

// Several matches open the popup; a stopped goods is never offered; no
// match clears the box; an unknown code chosen says the kind's text.
void TestBillWindows::quickEntry()
{
    WindowDesk d;
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET isStop = 'y' WHERE GoodsID = ?"), {d.s.oil});
    auto w = d.window(QStringLiteral("BS"));
    int offered = -1;
    whenModal<TFrmCK_GoodsChoiceByPinYingMa>([&](TFrmCK_GoodsChoiceByPinYingMa *p) {
        offered = int(p->rows().rows().size());
        p->btnOKClick();
    });
    enter(w->EdtGoodsCode, QStringLiteral("G00"));
    QCOMPARE(offered, 2);
    QApplication::setActiveWindow(w.get()); // the popup took the activation with it
    QCOMPARE(w->editor().lines().size(), 1);
    QCOMPARE(w->editor().lines().first().GoodsID, d.s.beer);
    enter(w->EdtGoodsCode, QStringLiteral("精油"));
    QCOMPARE(w->editor().lines().size(), 1);
    QVERIFY(w->EdtGoodsCode->text().isEmpty());
    QVERIFY(w->EdtGoodsCode->hasFocus());
    QVERIFY(!w->addGoods(QStringLiteral("NONE")));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("该货品不存在!"));
    auto db = d.window(QStringLiteral("DB"));
    QVERIFY(!db->addGoods(QStringLiteral("NONE")));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("货品不存在!"));
}

void TestBillWindows::barGoodsByQuickEntry_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("采购入库单") << QStringLiteral("CG");
    QTest::newRow("报损单") << QStringLiteral("BS");
}

// Drinks made at the front desk (库存项目设置: a type under the front desk's
// stock items, bought by the case of 24, sold by the bottle) are found by
// the bill's quick entry from part of their code, of their name or of their
// search code, in small letters or capitals: the popup lists the drinks
// matching and adds the one chosen, a text matching one drink adds it at
// once. The window closed and opened again on its bill keeps the lines
// and finds the drinks again.
void TestBillWindows::barGoodsByQuickEntry()
{
    QFETCH(QString, kind);
    WindowDesk d;
    frontdesk::CatalogueBaseData catalogue(d.db(), d.ws.clock, QStringLiteral("01"));
    std::optional<frontdesk::GoodsTypeRow> drinks = catalogue.newGoodsType();
    QVERIFY(drinks);
    drinks->GoodsTypeName = QStringLiteral("酒水");
    catalogue.saveGoodsType(*drinks, true);
    QVERIFY(drinks->GoodsTypeID.startsWith(QLatin1String("0000")));
    frontdesk::BarGoods barGoods(d.db(), QStringLiteral("01"), QStringLiteral("1"));
    for (const auto &[code, name] : {std::pair{QStringLiteral("JS001"), QStringLiteral("青岛啤酒")},
                                     std::pair{QStringLiteral("JS002"), QStringLiteral("青岛纯生")}}) {
        frontdesk::BarGoodRow g = barGoods.newGood();
        g.GoodsID = code;
        g.GoodsName = name;
        g.GoodsTypeID = drinks->GoodsTypeID;
        g.InUnitID = QStringLiteral("箱");
        g.UnitID = QStringLiteral("瓶");
        g.InToKcBL = Money::fromYuan(24);
        g.Price = Money::fromYuan(15);
        frontdesk::WaterPriceRow sale = barGoods.saleSettings(QString());
        QList<frontdesk::ItemBindRow> binds;
        QVERIFY(barGoods.save(g, sale, true, {}, {}, binds).saved);
    }
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT Pinyinma FROM CK_Goods WHERE GoodsID = 'JS001'")).toString(),
             QStringLiteral("qdpj"));

    struct Search
    {
        QString typed;
        QStringList offered; // empty: one match, added without the popup
        QString added;
    };
    const QList<Search> searches{
        {QStringLiteral("S00"), {QStringLiteral("JS001"), QStringLiteral("JS002")}, QStringLiteral("JS002")},
        {QStringLiteral("js00"), {QStringLiteral("JS001"), QStringLiteral("JS002")}, QStringLiteral("JS001")},
        {QStringLiteral("青岛"), {QStringLiteral("JS001"), QStringLiteral("JS002")}, QStringLiteral("JS002")},
        {QStringLiteral("纯生"), {}, QStringLiteral("JS002")},
        {QStringLiteral("qd"), {QStringLiteral("JS001"), QStringLiteral("JS002")}, QStringLiteral("JS001")},
        {QStringLiteral("QDP"), {}, QStringLiteral("JS001")},
        {QStringLiteral("dc"), {}, QStringLiteral("JS002")},
    };
    QString billId;
    for (int opening = 0; opening < 2; ++opening) {
        auto w = d.window(kind, billId);
        if (opening == 0) {
            d.fill(*w);
            billId = w->dbBillID->text();
        }
        QCOMPARE(w->dbBillID->text(), billId);
        QCOMPARE(w->editor().lines().size(), opening * searches.size());
        for (const Search &search : searches) {
            QStringList offered;
            if (!search.offered.isEmpty())
                whenModal<TFrmCK_GoodsChoiceByPinYingMa>([&](TFrmCK_GoodsChoiceByPinYingMa *p) {
                    for (const GoodsStockRow &g : p->rows().rows())
                        offered << g.GoodsID;
                    selectGridRow(p->grid, int(offered.indexOf(search.added)));
                    QTest::keyClick(p->grid, Qt::Key_Return);
                });
            d.ws.prompter.clear();
            enter(w->EdtGoodsCode, search.typed);
            QApplication::setActiveWindow(w.get()); // the popup took the activation with it
            QVERIFY2(d.ws.prompter.shown.isEmpty(), qPrintable(search.typed));
            QCOMPARE(offered, search.offered);
            QCOMPARE(w->editor().lines().last().GoodsID, search.added);
            QVERIFY(w->EdtGoodsCode->text().isEmpty());
            QVERIFY(w->EdtRealNumber->hasFocus());
        }
        const BillLineRow line = w->editor().lines().last();
        QCOMPARE(line.UnitID, QStringLiteral("瓶"));
        if (kind == QLatin1String("CG")) {
            QCOMPARE(line.InUnitID, QStringLiteral("箱"));
            QCOMPARE(line.InToKcBL, Money::fromYuan(24));
        }
        QTest::keyClick(w->EdtGoodsCode, Qt::Key_F3);
        w->BtnExit->click();
        QVERIFY(!w->isVisible());
    }
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail WHERE BillID = ?"), {billId}).toInt(),
             2 * searches.size());
}

// A stock-taking holds one line per goods: the typed code of a listed goods
// selects its line, the box offers its count, and the audit leaves the
// warehouse with what was counted.
void TestBillWindows::countFindsTheListedLine()
{
    WindowDesk d;
    auto w = d.window(QStringLiteral("PD"));
    d.fill(*w);
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F3); // the grid shows the loaded book stock
    const qsizetype listed = w->editor().lines().size();
    int beerRow = -1;
    for (int i = 0; i < listed; ++i)
        if (w->editor().lines().at(i).GoodsID == d.s.beer)
            beerRow = i;
    QVERIFY(beerRow >= 0);
    enter(w->EdtGoodsCode, d.s.beer);
    QCOMPARE(w->editor().lines().size(), listed);
    QCOMPARE(w->grid->currentIndex().row(), beerRow);
    QCOMPARE(w->EdtRealNumber->text(), QStringLiteral("50"));
    enter(w->EdtRealNumber, QStringLiteral("48"));
    QCOMPARE(w->EdtRealNumber->text(), QStringLiteral("48"));
    QCOMPARE(w->editor().lines().at(beerRow).RealNumber, num(QStringLiteral("-2")));
    d.ws.prompter.answers = {true};
    w->btnAudit->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("审核成功!"));
    QCOMPARE(Money::fromVariant(d.db().scalar(QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse "
                                                             "WHERE GoodsID = ? AND WarehouseID = ?"),
                                              {d.s.beer, d.s.mainWarehouse})),
             num(QStringLiteral("48")));
    // A new bill starts with empty entry boxes, not the 48 just counted.
    w->btnNew->click();
    QVERIFY(w->editor().lines().isEmpty());
    QCOMPARE(w->EdtRealNumber->text(), QString());
    QCOMPARE(w->EdtPrice->text(), QString());
    QCOMPARE(w->EdtGoodsCode->text(), QString());
}

// Without the audit right: no F12 and "保存成功!" on F6.
void TestBillWindows::auditRightAndQuestion()
{
    WindowDesk d;
    d.cashierWith({111});
    auto w = d.window(QStringLiteral("DB"));
    QVERIFY(!w->btnAudit->isVisible());
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F6);
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请选择调出仓!")});
    d.fill(*w);
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F6);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(d.flag(w->dbBillID->text()), QStringLiteral("n"));
    // With the right, a shortage stops the audit after the question.
    d.cashierWith({111, 125});
    auto a = d.window(QStringLiteral("DB"), w->dbBillID->text());
    QVERIFY(a->btnAudit->isVisible());
    a->addGoods(d.s.towel);
    d.ws.prompter.clear();
    d.ws.prompter.answers = {true};
    a->btnAudit->click();
    QCOMPARE(d.ws.prompter.texts(), (QStringList{StockBillKind::find(QStringLiteral("DB"))->auditQuestion,
                                                 QStringLiteral("毛巾的实际库存数为:0\n")}));
    QCOMPARE(d.flag(a->dbBillID->text()), QStringLiteral("n"));
}

// The captions of every window, and touch-sized buttons.
void TestBillWindows::captionsAndKeys()
{
    WindowDesk d;
    auto w = d.window(QStringLiteral("DB"));
    QStringList bar;
    for (QPushButton *b : {w->btnAddGoods, w->btnDelGoods, w->btnSum, w->btnNew, w->btnDel, w->BtnSave, w->btnPrint,
                           w->btnAudit, w->BtnExit})
        bar << b->text();
    QCOMPARE(bar.join(' '), QStringLiteral("F1 加货 F2 减货 F3 合计 F4 新增 F5 删除 F6 暂存 F7 打印 F12 审核 Esc 退出"));
    QCOMPARE(w->windowTitle(), QStringLiteral("调拨单"));
    QCOMPARE(w->headerButton(QStringLiteral("btnWarehouseID"))->text(), QStringLiteral("真实仓"));
    QCOMPARE(w->headerButton(QStringLiteral("SpeedButton7"))->text(), QStringLiteral("真实仓"));
    QCoreApplication::processEvents();
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisible())
            QVERIFY2(b->height() >= 32, qPrintable(b->objectName()));
    auto pd = d.window(QStringLiteral("PD"));
    QCOMPARE(pd->btnPrintCpdb->text(), QStringLiteral("F11 印初盘表"));
    QCOMPARE(pd->BtnSave->text(), QStringLiteral("F6 保存"));
    auto tl = d.window(QStringLiteral("TL"));
    QCOMPARE(tl->grid->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("原因"));
    auto tj = d.window(QStringLiteral("TJ"));
    QVERIFY(!tj->EdtRealNumber);
    d.ws.prompter.clear();
    enter(tj->EdtPrice, QStringLiteral("5"));
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("货品记录集为空!"));
    // Esc closes.
    QTest::keyClick(tj->EdtGoodsCode, Qt::Key_Escape);
    QVERIFY(!tj->isVisible());
}

// Letters and a fifth decimal are refused in the boxes and the grid.
void TestBillWindows::badNumbers()
{
    WindowDesk d;
    auto w = d.window(QStringLiteral("NL"));
    d.fill(*w);
    QVERIFY(w->addGoods(d.s.beer));
    for (const QString &bad : {QStringLiteral("2a"), QStringLiteral("1.23456")}) {
        d.ws.prompter.clear();
        enter(w->EdtRealNumber, bad);
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入正确的数字(最多四位小数)!"));
        QVERIFY(!w->grid->model()->setData(w->grid->model()->index(0, 3), bad));
    }
    QCOMPARE(w->editor().lines().first().RealNumber, num(QStringLiteral("1")));
    QVERIFY(w->grid->model()->setData(w->grid->model()->index(0, 3), QStringLiteral("2.5")));
    enter(w->EdtPrice, QStringLiteral("4"));
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F3);
    QCOMPARE(w->editor().header().SumMoney, num(QStringLiteral("10")));
}

void TestBillWindows::printing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("subKind");
    for (const StockBillKind &k : StockBillKind::all())
        QTest::newRow(qPrintable(k.code)) << k.code << QString();
    QTest::newRow("CPDB") << QStringLiteral("PD") << QStringLiteral("CPDB");
}

// Each bill prints its header and its lines in their order, to a PDF file.
void TestBillWindows::printing()
{
    QFETCH(QString, kind);
    QFETCH(QString, subKind);
    WindowDesk d;
    QTemporaryDir folder;
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder.path());
    auto w = d.window(kind);
    d.fill(*w);
    QVERIFY(w->addGoods(d.s.towel));
    QVERIFY(w->addGoods(d.s.beer));
    QString text;
    whenModal<TFrmRpt_PubReport>([&](TFrmRpt_PubReport *r) {
        text = r->report() ? r->report()->plainText() : QString();
        r->printReport(false);
        r->close();
    });
    if (subKind.isEmpty())
        QTest::keyClick(w->EdtGoodsCode, Qt::Key_F7);
    else
        w->btnPrintCpdb->click();
    QVERIFY2(text.contains(w->dbBillID->text()), qPrintable(text));
    // The lines in their order; a count loaded the warehouse's beer first,
    // and the beer's code then finds that line.
    const int towel = text.indexOf(QStringLiteral("毛巾"));
    const int beer = text.indexOf(QStringLiteral("啤酒"));
    QVERIFY(towel >= 0 && beer >= 0);
    QVERIFY(kind == QLatin1String("PD") ? beer < towel : towel < beer);
    QCOMPARE(text.count(QStringLiteral("啤酒")), 1);
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}).size(), 1);
}

// The navigation panel opens each bill window under its right.
void TestBillWindows::openedFromThePanel()
{
    WindowDesk d;
    TFrmCK_WorkFlow panel(*d.ws.ctx);
    panel.setAttribute(Qt::WA_DeleteOnClose, false);
    panel.show();
    for (const StockBillKind &k : StockBillKind::all()) {
        QString opened;
        whenModal<StockBillWindow>([&](StockBillWindow *w) {
            opened = w->objectName() + w->windowTitle();
            w->close();
        });
        // The panel names its pictures by kind, the order as GoodsOrder.
        const QString name = k.code == QLatin1String("CGDD") ? QStringLiteral("GoodsOrder")
                                                             : QStringLiteral("Goods") + k.code.left(1) + k.code.mid(1).toLower();
        panel.picture(name)->click();
        QCOMPARE(opened, k.windowClass + k.caption);
    }
}

void TestBillWindows::priceTracking_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("purchase") << QStringLiteral("CG");
    QTest::newRow("transfer") << QStringLiteral("DB");
}

// "F9 价格跟踪" opens the purchase price search for a cashier without the
// price reports' right.
void TestBillWindows::priceTracking()
{
    QFETCH(QString, kind);
    WindowDesk d;
    d.cashierWith({});
    auto w = d.window(kind);
    QString opened;
    whenModal<TFrmCK_GoodsPriceAnalyse>([&](TFrmCK_GoodsPriceAnalyse *search) {
        opened = search->windowTitle();
        search->close();
    });
    d.ws.prompter.clear();
    w->btnPriceTrack->click();
    QCOMPARE(opened, QStringLiteral(">>货品采购价格查询"));
    QVERIFY(d.ws.prompter.shown.isEmpty());
}

// A bill audited on another workstation meanwhile: "审核失败!" and the
// window shows it finished.
void TestBillWindows::lostAuditReloads()
{
    WindowDesk d;
    auto w = d.window(QStringLiteral("BS"));
    d.fill(*w);
    QVERIFY(w->addGoods(d.s.beer));
    d.db().exec(QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'y' WHERE BillID = ?"), {w->dbBillID->text()});
    d.ws.prompter.answers = {true};
    w->btnAudit->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("审核失败!"));
    QVERIFY(w->EndFlag->isVisible());
}

// The purchase bill as its operator sees it: the number under "单号"; the
// last cost of a bottle proposed for a case of 24; the payable following a
// typed quantity and price before F3; a payable typed over the total on a
// one-line bill is what is saved and owed; two lines leave it computed; a
// goods bought in a unit that converts to no stock refuses the audit by name.
void TestBillWindows::purchaseFigures()
{
    WindowDesk d;
    auto w = d.window(QStringLiteral("CG"));
    QStringList labels;
    for (const QLabel *l : w->findChildren<QLabel *>())
        labels << l->text();
    QVERIFY(labels.contains(QStringLiteral("单号")));
    QVERIFY(!labels.contains(QStringLiteral("单据号")));
    d.fill(*w);
    QVERIFY(w->addGoods(d.s.beer));
    auto *payable = w->findChild<QLineEdit *>(QStringLiteral("dbSumMoney"));
    auto figureOf = [](const QLineEdit *box) { return parseBillNumber(box->text()).value_or(Money::fromYuan(-1)); };
    QCOMPARE(w->editor().lines().first().InPrice, num(QStringLiteral("72")));
    QCOMPARE(figureOf(payable), num(QStringLiteral("72")));
    enter(w->EdtRealNumber, QStringLiteral("15"));
    QCOMPARE(figureOf(payable), num(QStringLiteral("1080")));
    enter(w->EdtPrice, QStringLiteral("50"));
    QCOMPARE(figureOf(payable), num(QStringLiteral("750")));
    QVERIFY(!payable->isReadOnly());

    // 720 typed over the 750: the case is priced 48 and the supplier owed 720.
    payable->setFocus();
    payable->selectAll();
    QTest::keyClicks(payable, QStringLiteral("720"));
    const QString bill = w->dbBillID->text();
    d.ws.prompter.answers = {true};
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F6);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("审核成功!"));
    QCOMPARE(shown(d.db().scalar(QStringLiteral("SELECT SumMoney FROM CK_GoodsChange WHERE BillID = ?"), {bill})),
             QStringLiteral("720"));
    QCOMPARE(shown(d.db().scalar(QStringLiteral("SELECT InPrice FROM CK_GoodsChangeDetail WHERE BillID = ?"), {bill})),
             QStringLiteral("48"));
    QCOMPARE(shown(d.db().scalar(QStringLiteral("SELECT NowMoney FROM CK_Provider WHERE ProviderID = 'P001'"))),
             QStringLiteral("720"));

    // A second bill of two lines: the payable is the computed total only.
    d.ws.prompter.clear();
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F4);
    d.fill(*w);
    QVERIFY(w->addGoods(d.s.beer));
    QVERIFY(!payable->isReadOnly());
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET InToKcBL = 0 WHERE GoodsID = ?"), {d.s.towel});
    QVERIFY(w->addGoods(d.s.towel));
    QVERIFY(payable->isReadOnly());
    d.ws.prompter.answers = {true};
    QTest::keyClick(w->EdtGoodsCode, Qt::Key_F6);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("审核失败!\n毛巾的换算比例为0"));
    QCOMPARE(d.flag(w->dbBillID->text()), QStringLiteral("n"));
    QVERIFY(w->StartImg->isVisible());
}

// Every window fits a 1024 x 768 screen docked or not, with a bill of two
// lines on it (pictures with LUMBA_SCREENSHOT_DIR).
void TestBillWindows::screens()
{
    WindowDesk d;
    for (const StockBillKind &k : StockBillKind::all()) {
        auto w = d.window(k.code);
        d.fill(*w);
        QVERIFY(w->addGoods(d.s.beer));
        QVERIFY(w->addGoods(d.s.towel));
        QVERIFY2(fitsDocked(w.get()), qPrintable(k.code));
        // At the window's own size every column shows whole, none beyond the grid's right edge.
        w->resize(1000, 660);
        QCoreApplication::processEvents();
        QVERIFY2(w->grid->horizontalHeader()->length() <= w->grid->viewport()->width(), qPrintable(k.code));
        QVERIFY2(clippedColumns(w->grid).isEmpty(), qPrintable(k.code + clippedColumns(w->grid).join(QLatin1Char(','))));
        lookAtScreen(w.get(), QStringLiteral("bill_") + k.code);
    }
}

QTEST_MAIN(TestBillWindows)
#include "tst_billwindows.moc"
