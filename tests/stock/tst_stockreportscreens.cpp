// The stock views, the bill search, the query window and the stock reports
// as the manager meets them, driven offscreen: what opening a view books,
// the trees and their choices, the filters, the drill-downs with their
// period, printing and exporting.
#include "core/GridExport.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/GridFooter.h"
#include "core/ui/LookupList.h"
#include "core/ui/TitleSortCycle.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "stock/ui/GroupBand.h"
#include "stock/ui/UntCK_BillFind.h"
#include "stock/ui/UntCK_GoodsByCk.h"
#include "stock/ui/UntCK_GoodsByDraw.h"
#include "stock/ui/UntCK_GoodsByDrawDetail.h"
#include "stock/ui/UntCK_GoodsByGoodsID.h"
#include "stock/ui/UntCK_GoodsByJxc.h"
#include "stock/ui/UntCK_GoodsByProvider.h"
#include "stock/ui/UntCK_GoodsByProviderDetail.h"
#include "stock/ui/UntCK_GoodsLastPrice.h"
#include "stock/ui/UntCK_GoodsPriceAnalyse.h"
#include "stock/ui/UntCK_QryFrm.h"
#include "stock/ui/UntCK_Stockpile.h"
#include "stock/ui/UntCK_StockpileAlert.h"
#include "stock/ui/UntCK_StockpileByWarehouse.h"
#include "tests/fixtures/ExportDialogAnswer.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/stock/ReportFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

// Adds a temporary print folder to ReportDesk, a helper that opens a screen the way the tests need
// it, and a text snapshot of the movement log; every slot builds its own desk, so no state passes
// from one test to the next.
struct ScreensDesk : ReportDesk
{
    // Both the PDFs from the print calls and the workbook in goodsView are written here, and the
    // folder is removed when the desk goes out of scope.
    QTemporaryDir prints;

    // The ini key is written in the constructor, so it is already set before any open<W>() call in
    // the tests.
    ScreensDesk()
    {
        ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), prints.path());
    }
    // Builds W on the workspace context, shows it and makes it the active window, so focus and key
    // presses such as the Return in lastPriceList reach it offscreen.
    template <typename W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>(*ws.ctx);
        // With delete-on-close left on, a test's close() would delete the widget and the
        // unique_ptr would later delete it a second time; close() here only hides it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // Gives one "goods warehouse billtype outnumber" entry per log row, joined by "; ", for
    // example "G003 MRCK CPBHS 0.1263".
    QString logText()
    {
        QStringList out;
        // The ORDER BY makes the text the same for the same rows, so goodsView can compare two
        // snapshots as whole strings.
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT GoodsID, WarehouseID, BillType, OutNumber FROM CK_GoodsChangeLog "
                                                            "ORDER BY GoodsID, WarehouseID, BillType")))
            out << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                      shown(r.value(3)));
        return out.join(QStringLiteral("; "));
    }
};

// Joins the display text of one column over every row with single spaces; an empty model gives an
// empty string, and rows come in the model's current order, sorted or not.
QString gridText(const QAbstractItemModel *m, int column)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, column)).toString();
    return out.join(QLatin1Char(' '));
}

// The shared strings of an exported workbook.
QString workbookStrings(const QString &xlsx)
{
    // Runs the external unzip with -p to print only the shared-strings part of the workbook to
    // standard output.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")});
    // The wait is at most 30 s; if unzip is missing or fails, the output is empty and the caller's
    // contains() check fails.
    unzip.waitForFinished(30000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// Finds the tree node for a key through the fixture's itemWithKey; the trees keep these keys in
// column 0 under Qt::UserRole, as warehouseView reads them.
QTreeWidgetItem *nodeOf(QTreeWidget *tree, const QString &key)
{
    return itemWithKey(tree, key);
}

} // namespace

// Each slot drives one screen or a pair of them against a fresh ScreensDesk and checks what the
// manager would see, print or export.
class TestStockReportScreens : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every slot, so every test starts with the database check the macro makes.
    void init() { LUMBA_REQUIRE_DB(); }
    void goodsView();
    void warehouseView();
    void warehouseViewWithoutTheBranch();
    void alertView();
    void billSearch();
    void queryWindow();
    void purchaseSummaryAndDrillDown();
    void departmentDrillDown();
    void movementSummaries();
    void failedRunKeepsTheFigures();
    void lastPriceList();
    void priceSearch();
    void looks();
};

void TestStockReportScreens::goodsView()
{
    ScreensDesk d;
    // The rows read as goods@warehouse=quantity: G001 shows 10.0000 later, and G002's 3 and −3 add
    // up to zero.
    d.stockRows(QStringLiteral("G001@001=10 G002@001=3 G002@002=-3 G003@002=4"));
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET NowAvgPrice = 2.5 WHERE GoodsID = ?"), {d.s.oil});
    // A recipe item sold today: opening the view takes its oil out, into
    // the cost warehouse.
    const QString sold = d.soldLine(d.s.oilItem, QStringLiteral("2"), d.today());
    // Opening the view is what books the sold recipe item's consumption; nothing is booked before
    // this line.
    auto w = d.open<TFrmCK_Stockpile>();
    QCOMPARE(d.consumed(sold), QStringLiteral("y"));
    const QString booked = d.logText();
    // QVERIFY2 prints the whole log on failure, so a wrong amount or warehouse shows at once.
    QVERIFY2(booked.contains(QStringLiteral("G003 MRCK CPBHS 0.1263")), qPrintable(booked));
    // The first type is current (the front desk's family, without stock
    // here); 物料 lists its goods and its sub-types': the towels' 0 is
    // hidden, the oil shows after the consumption.
    QCOMPARE(w->currentType(), QStringLiteral("0000"));
    QCOMPARE(w->tv->currentItem()->text(0), QStringLiteral("前台库存类项目"));
    // The first type holds no stock rows, so the grid starts empty.
    QCOMPARE(w->rows().rowCount(), 0);
    w->tv->setCurrentItem(nodeOf(w->tv, d.m.materials));
    QCOMPARE(w->currentTypeName(), QStringLiteral("物料"));
    // G002 is missing because its two rows cancel to zero and zero stock is hidden.
    QCOMPARE(gridText(&w->rows(), TFrmCK_Stockpile::ColGoodsID), QStringLiteral("G001 G003"));
    // 3.8737 is G003's 4 less the 0.1263 booked out when the view opened.
    QCOMPARE(gridText(&w->rows(), TFrmCK_Stockpile::ColSumRealNumber), QStringLiteral("10.0000 3.8737"));
    // 9.68 is the oil's 3.8737 × 2.5 = 9.684 shown to two places.
    QCOMPARE(w->footer->text(TFrmCK_Stockpile::ColSumMoney), QStringLiteral("9.68"));
    // The footer puts its label in the average-price column, next to the money total.
    QCOMPARE(w->footer->text(TFrmCK_Stockpile::ColNowAvgPrice), QStringLiteral("金额合计"));
    // The code box, then the name box: only the name's filter applies.
    w->EdtGoodsID->setText(QStringLiteral("G001"));
    // With only the code box filled, the list shrinks to G001.
    QCOMPARE(gridText(&w->rows(), 0), QStringLiteral("G001"));
    w->EdtGoodsName->setText(QStringLiteral("精"));
    // G003 alone matches: if the G001 code filter still applied as well, no row would be left.
    QCOMPARE(gridText(&w->rows(), 0), QStringLiteral("G003"));
    // The name box is emptied so its filter does not narrow the sub-type's list below.
    w->EdtGoodsName->clear();
    // A sub-type.
    w->tv->setCurrentItem(nodeOf(w->tv, d.m.drinks));
    QCOMPARE(gridText(&w->rows(), 0), QStringLiteral("G001"));
    // The print title is the chosen type's name followed by a fixed suffix.
    QCOMPARE(w->printTitle(), QStringLiteral("酒水饮料的货品库存表"));
    // Print and export.
    const QString pdf = w->BtnSaveClick();
    QVERIFY(pdfText(pdf).contains(QStringLiteral("酒水饮料的货品库存表")));
    const QString xlsx = QDir(d.prints.path()).filePath(QStringLiteral("stock.xlsx"));
    // The answer must be queued before the click, because the export dialog is modal and blocks
    // the click until it closes.
    answerExportDialog(xlsx, ExportFormat::Excel);
    // In this view btnDel is the button that exports the grid.
    w->btnDel->click();
    QVERIFY(workbookStrings(xlsx).contains(QStringLiteral("啤酒")));
    // The goods' distribution over the warehouses.
    QString shownGoods;
    // The handler is set before the click because the modal window blocks it; the handler records
    // the goods and closes the window so the click can return.
    whenModal<TFrmCK_GoodsByGoodsID>([&](TFrmCK_GoodsByGoodsID *g) {
        shownGoods = g->GoodsID;
        g->close();
    });
    w->btnAdd->click();
    // The current row of the drinks list is its only row, G001, which is the beer.
    QCOMPARE(shownGoods, d.s.beer);
    // close() only hides w, since open() turned off delete-on-close, so the later reopen meets no
    // dangling pointer.
    w->close();
    // Opening it again the same day consumes nothing new.
    auto again = d.open<TFrmCK_Stockpile>();
    // The log is the same as after the first opening: no consumption is booked twice on the same
    // day.
    QCOMPARE(d.logText(), booked);
}

void TestStockReportScreens::warehouseView()
{
    ScreensDesk d;
    // CP01 is a production warehouse of branch 01, so the tree gets a production root holding it.
    d.db().exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID, isProducePartCK) VALUES "
                               "('CP01', '吧台出品', '01', 'y')"));
    // G002 sits in the sub-warehouse 001001 and G001 also has 1 unit in CP01.
    d.stockRows(QStringLiteral("G001@001=10 G002@001001=3 G003@003=4 G001@CP01=1"));
    auto w = d.open<TFrmCK_StockpileByWarehouse>();
    // The branch, its warehouses, its sub-branch with its warehouse, the
    // production root; nothing listed yet.
    QStringList keys;
    // QTreeWidgetItemIterator walks the tree depth-first, parent before children, so the keys come
    // out in display order.
    for (QTreeWidgetItemIterator it(w->tv); *it; ++it)
        keys << (*it)->data(0, Qt::UserRole).toString();
    // Corp nodes carry the branch code plus "Corp", and warehouses carry their own codes; CPBM is
    // the production root.
    QCOMPARE(keys.join(QLatin1Char(' ')), QStringLiteral("01Corp 001 001001 002 01002Corp 003 CPBM CP01"));
    QCOMPARE(w->rows().rowCount(), 0);
    w->tv->setCurrentItem(nodeOf(w->tv, QStringLiteral("001")));
    QCOMPARE(gridText(&w->rows(), TFrmCK_StockpileByWarehouse::ColGoodsID), QStringLiteral("G001"));
    QCOMPARE(w->printTitle(), QStringLiteral("总仓的货品库存表"));
    // A branch node and the production root keep the list.
    w->tv->setCurrentItem(nodeOf(w->tv, QStringLiteral("01002Corp")));
    w->tv->setCurrentItem(nodeOf(w->tv, QStringLiteral("CPBM")));
    QCOMPARE(gridText(&w->rows(), 0), QStringLiteral("G001"));
    QCOMPARE(w->printTitle(), QStringLiteral("总仓的货品库存表"));
    w->tv->setCurrentItem(nodeOf(w->tv, QStringLiteral("003")));
    // Warehouse 003 holds only G003, whose type is 物料.
    QCOMPARE(gridText(&w->rows(), TFrmCK_StockpileByWarehouse::ColGoodsTypeName), QStringLiteral("物料"));
    w->tv->setCurrentItem(nodeOf(w->tv, QStringLiteral("CP01")));
    // CP01 lists G001, from its 1 unit in the stock rows.
    QCOMPARE(gridText(&w->rows(), 0), QStringLiteral("G001"));
}

void TestStockReportScreens::warehouseViewWithoutTheBranch()
{
    ScreensDesk d;
    d.db().exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID, isProducePartCK) VALUES "
                               "('CP01', '吧台出品', '01', 'y')"));
    // With the branch gone from HR_Corp, only the production root is built, as the single
    // top-level item.
    d.db().exec(QStringLiteral("DELETE FROM HR_Corp WHERE HotelID = '01'"));
    auto w = d.open<TFrmCK_StockpileByWarehouse>();
    QCOMPARE(w->tv->topLevelItemCount(), 1);
    QCOMPARE(w->tv->topLevelItem(0)->text(0), QStringLiteral("出品部库存"));
    // That root's one child is the CP01 warehouse added above.
    QCOMPARE(w->tv->topLevelItem(0)->childCount(), 1);
}

void TestStockReportScreens::alertView()
{
    ScreensDesk d;
    d.stockRows(QStringLiteral("G001@001=12 G002@001=1"));
    // Read with the results below: G001 has only an upper limit of 10 and G002 only a lower limit
    // of 5.
    d.limits(QStringLiteral("G001:10:null G002:null:5"));
    auto w = d.open<TFrmCK_StockpileAlert>();
    // G001's 12 is above its upper limit of 10, so it goes to the upper page; G002's 1 is below 5,
    // so it goes to the lower page.
    QCOMPARE(gridText(&w->upRows(), TFrmCK_StockpileAlert::ColGoodsID), QStringLiteral("G001"));
    QCOMPARE(gridText(&w->upRows(), TFrmCK_StockpileAlert::ColLimit), QStringLiteral("10.0000"));
    QCOMPARE(gridText(&w->downRows(), TFrmCK_StockpileAlert::ColGoodsID), QStringLiteral("G002"));
    QCOMPARE(w->pgc->tabText(1), QStringLiteral("下限溢出"));
    // 分仓库存明细 takes the active page's row.
    w->pgc->setCurrentIndex(1);
    QString shownGoods;
    whenModal<TFrmCK_GoodsByGoodsID>([&](TFrmCK_GoodsByGoodsID *g) {
        shownGoods = g->GoodsID;
        g->close();
    });
    w->btnAdd->click();
    // The lower page's only row is G002, the towels.
    QCOMPARE(shownGoods, d.s.towel);
    // The print takes the current page's title as well, here the lower-limit alert.
    QVERIFY(pdfText(w->BtnSaveClick()).contains(QStringLiteral("货品库存下溢报警报表")));
}

void TestStockReportScreens::billSearch()
{
    ScreensDesk d;
    const QString today = d.today();
    // B1 is an unaudited purchase from the drinks supplier with two lines, beer at 3 and towels at
    // 9; B2 is a draw bill of oil with no supplier.
    d.header(QStringLiteral("B1"), QStringLiteral("CG"), today,
             QStringLiteral("ProviderID=") + d.m.drinkSupplier + QStringLiteral(" isAudit=n"));
    d.billLine(QStringLiteral("B1"), d.s.beer, QStringLiteral("2"), QStringLiteral("3"));
    d.billLine(QStringLiteral("B1"), d.s.towel, QStringLiteral("1"), QStringLiteral("9"));
    d.header(QStringLiteral("B2"), QStringLiteral("NL"), today);
    d.billLine(QStringLiteral("B2"), d.s.oil, QStringLiteral("1"), QStringLiteral("5"));
    auto w = d.open<TFrmCK_BillFind>();
    // The start date defaults to the clock's today, so bills dated today are found.
    QCOMPARE(w->EdtStartDate->date(), d.ws.clock.today());
    // No production department is kept: the box has nothing to offer and
    // the search works without it.
    QVERIFY(w->qryProducePart->isEmpty());
    // The typed text matches no entry in the empty list, and the search still returns all three
    // lines.
    w->EdtProducePart->setText(QStringLiteral("吧台"));
    w->btnFind->click();
    QCOMPARE(gridText(w->DataGrid->model(), TFrmCK_BillFind::ColBillID), QStringLiteral("B1 B1 B2"));
    // The supplier chosen from its list.
    QVERIFY(w->qryProvider->locate(QStringLiteral("code"), d.m.drinkSupplier));
    w->EdtProvider->setCodeText(QStringLiteral("鲜达酒水"));
    w->btnFind->click();
    QCOMPARE(gridText(w->DataGrid->model(), TFrmCK_BillFind::ColGoodsID), QStringLiteral("G001 G002"));
    // A click on a title sorts, the second the other way, the third as read.
    w->sortCycle()->click(TFrmCK_BillFind::ColPrice);
    QCOMPARE(gridText(w->DataGrid->model(), TFrmCK_BillFind::ColGoodsID), QStringLiteral("G001 G002"));
    w->sortCycle()->click(TFrmCK_BillFind::ColPrice);
    QCOMPARE(gridText(w->DataGrid->model(), TFrmCK_BillFind::ColGoodsID), QStringLiteral("G002 G001"));
    // shownRows() follows the displayed order, so after the descending click its first row is the
    // towels.
    QCOMPARE(w->shownRows().first().GoodsID, d.s.towel);
    // The preview of the current row's bill.
    QString kind, bill;
    whenModal<TFrmRpt_PubReport>([&](TFrmRpt_PubReport *r) {
        kind = r->ReportKind;
        bill = r->BillID;
        r->close();
    });
    // BtnSave previews the current row's bill, whose kind and number the handler above records.
    w->BtnSave->click();
    QCOMPARE(kind, QStringLiteral("CG"));
    QCOMPARE(bill, QStringLiteral("B1"));
    // 重置 empties the conditions but keeps the dates and the status.
    w->rbPending->setChecked(true);
    w->EdtStartDate->setDate(QDate(2024, 3, 1));
    w->EdtAuditor->setText(QStringLiteral("张三"));
    w->cbxBillType->setCurrentText(QStringLiteral("采购单"));
    w->btnReset->click();
    QVERIFY(w->EdtProvider->text().isEmpty());
    QVERIFY(w->EdtAuditor->text().isEmpty());
    QVERIFY(w->cbxBillType->currentText().isEmpty());
    QCOMPARE(w->EdtStartDate->date(), QDate(2024, 3, 1));
    QVERIFY(w->rbPending->isChecked());
    // The reset clears the chosen supplier itself, not just the text shown in its box.
    QCOMPARE(w->conditions().providerID, QString());
    w->btnFind->click();
    // The new search runs with the kept date and status and with no supplier, and only B1's two
    // lines come back.
    QCOMPARE(gridText(w->DataGrid->model(), TFrmCK_BillFind::ColBillID), QStringLiteral("B1 B1"));
}

void TestStockReportScreens::queryWindow()
{
    ScreensDesk d;
    {
        TFrmCK_QryFrm q(*d.ws.ctx);
        // q lives on the stack, so close() must not delete it.
        q.setAttribute(Qt::WA_DeleteOnClose, false);
        // The kind is set before show(), as in every test here; it decides which page is visible
        // and current.
        q.QueryKind = StockQueryKind::DrawByPerson;
        q.show();
        // Only the page of the kind.
        QVERIFY(!q.pgc->isTabVisible(TFrmCK_QryFrm::SupplyPage));
        QVERIFY(q.pgc->isTabVisible(TFrmCK_QryFrm::PersonPage));
        QCOMPARE(q.pgc->currentIndex(), int(TFrmCK_QryFrm::PersonPage));
        QCOMPARE(q.currentPage().EdtEndDate->date(), d.ws.clock.today());
        // Leaving with BtnExit fills none of the results, and callers read those empty fields as a
        // cancelled query.
        q.BtnExit->click();
        QVERIFY(q.QuerySql.isEmpty());
        QVERIFY(q.QueryStartDate.isEmpty());
        QVERIFY(q.QueryEndDate.isEmpty());
    }
    TFrmCK_QryFrm q(*d.ws.ctx);
    q.setAttribute(Qt::WA_DeleteOnClose, false);
    q.QueryKind = StockQueryKind::GoodsByProvider;
    q.show();
    const TFrmCK_QryFrm::Page &p = q.currentPage();
    // The box is expected to hold exactly two entries for this desk's suppliers.
    QCOMPARE(p.cbxProvider->count(), 2);
    p.EdtStartDate->setDate(QDate(2024, 3, 1));
    // The supplier name contains a quote on purpose, to check how the statement is built.
    p.cbxProvider->setCurrentText(QStringLiteral("洁美'日化"));
    p.cbxBillType->setCurrentText(QStringLiteral("采购退货"));
    // The type picker left without a choice leaves no type.
    whenModal<QDialog>([](QDialog *picker) { picker->reject(); });
    p.btnGoodsType->click();
    QVERIFY(p.EdtGoodsType->text().isEmpty());
    q.BtnSave->click();
    // The start date comes back as yyyy-MM-dd text; the end date was left at its default, today.
    QCOMPARE(q.QueryStartDate, QStringLiteral("2024-03-01"));
    QCOMPARE(q.QueryEndDate, d.today());
    QVERIFY(!q.QuerySql.isEmpty());
    // The typed supplier is a bound value, not text of the statement.
    QVERIFY(!q.QuerySql.sql.contains(QStringLiteral("日化")));
    QVERIFY(q.QuerySql.values.contains(QStringLiteral("洁美'日化")));
    // The built statement runs as is with the quoted value and returns no rows here.
    QVERIFY(runStockSummary(d.db(), q.QuerySql).isEmpty());
}

void TestStockReportScreens::purchaseSummaryAndDrillDown()
{
    ScreensDesk d;
    // Both bills come from the soap supplier: C1 today with 5 towels and C2 dated 2024-03-01 with
    // 3.
    const QString p2 = QStringLiteral("ProviderID=%1 ProviderName=洁美日化").arg(d.m.soapSupplier);
    d.header(QStringLiteral("C1"), QStringLiteral("CG"), d.today(), p2);
    d.billLine(QStringLiteral("C1"), d.s.towel, QStringLiteral("5"), QStringLiteral("2"));
    d.header(QStringLiteral("C2"), QStringLiteral("CG"), QStringLiteral("2024-03-01"), p2);
    d.billLine(QStringLiteral("C2"), d.s.towel, QStringLiteral("3"), QStringLiteral("2"));
    auto w = d.open<TFrmCK_GoodsByProvider>();
    QCOMPARE(w->lblCaption->text(), QStringLiteral(">>供应商供货汇总表 "));
    QCOMPARE(w->DataGrid->toolTip(), QStringLiteral("双击记录可以查看供货明细"));
    // The period starts today by default, so only C1's 5 is counted.
    QCOMPARE(w->PeriodStart, d.today());
    QCOMPARE(w->summaryRows().size(), 1);
    QCOMPARE(w->summaryRows().first().SumRealNumber, Money::fromYuan(5));
    // A cancelled query keeps the list and the period.
    whenModal<TFrmCK_QryFrm>([](TFrmCK_QryFrm *q) { q->BtnExit->click(); });
    w->btnFind->click();
    QCOMPARE(w->PeriodStart, d.today());
    QCOMPARE(w->summaryRows().size(), 1);
    // A query from the first of the month with the supplier.
    whenModal<TFrmCK_QryFrm>([](TFrmCK_QryFrm *q) {
        q->currentPage().EdtStartDate->setDate(QDate(2024, 3, 1));
        q->currentPage().cbxProvider->setCurrentText(QStringLiteral("洁美日化"));
        q->BtnSave->click();
    });
    w->btnFind->click();
    QCOMPARE(w->PeriodStart, QStringLiteral("2024-03-01"));
    // From 2024-03-01 both bills count: 5 + 3 = 8.
    QCOMPARE(w->summaryRows().first().SumRealNumber, Money::fromYuan(8));
    // The drill-down reads the queried period.
    QString period, lines;
    whenModal<TFrmCK_GoodsByProviderDetail>([&](TFrmCK_GoodsByProviderDetail *detail) {
        period = detail->PeriodStart + QLatin1Char('~') + detail->PeriodEnd;
        for (const StockLineRow &r : detail->lineRows())
            lines += r.BillID + QLatin1Char(' ');
        detail->close();
    });
    // The detail window is handed the queried period, not the default one.
    w->btnDetail->click();
    QCOMPARE(period, QStringLiteral("2024-03-01~") + d.today());
    // C2, the earlier bill, comes before C1.
    QCOMPARE(lines, QStringLiteral("C2 C1 "));
    QVERIFY(pdfText(w->btnPrintClick()).contains(QStringLiteral("供应商供货汇总表")));
    // The code box hides what it does not hold.
    w->EdtGoodsID->setText(QStringLiteral("G001"));
    // The summary holds only towels, so a G001 code filter leaves nothing.
    QVERIFY(w->summaryRows().isEmpty());
}

void TestStockReportScreens::departmentDrillDown()
{
    ScreensDesk d;
    // Both bills belong to the same department: N1 draws 6 beers and N2, of type TL, returns 2.
    const QString dept = QStringLiteral("DepartmentSN=D1 DepartmentName=前厅部 LinkOperator=李四 isProduce=HRBM");
    d.header(QStringLiteral("N1"), QStringLiteral("NL"), d.today(), dept);
    d.billLine(QStringLiteral("N1"), d.s.beer, QStringLiteral("6"), QStringLiteral("3"));
    d.header(QStringLiteral("N2"), QStringLiteral("TL"), d.today(), dept);
    d.billLine(QStringLiteral("N2"), d.s.beer, QStringLiteral("2"), QStringLiteral("3"));
    auto w = d.open<TFrmCK_GoodsByDraw>();
    // The return is subtracted: 6 − 2 = 4.
    QCOMPARE(w->summaryRows().first().SumRealNumber, Money::fromYuan(4));
    QString kinds;
    whenModal<TFrmCK_GoodsByDrawDetail>([&](TFrmCK_GoodsByDrawDetail *detail) {
        kinds = gridText(detail->DataGrid->model(), 3);
        detail->close();
    });
    // The double-click handler is called directly; it opens the detail for the current summary
    // row.
    w->DataGridDblClick();
    // Column 3 of the detail names each bill's kind, one for the draw and one for the return.
    QCOMPARE(kinds, QStringLiteral("领料单 退料单"));
}

void TestStockReportScreens::movementSummaries()
{
    ScreensDesk d;
    // Beer comes into sub-warehouse 001001 and goes out of 001, in the month the fixed clock is
    // in.
    d.logRow(d.s.beer, QStringLiteral("001001"), QStringLiteral("CG"), QStringLiteral("2024-03-02"), QStringLiteral("5"), QStringLiteral("0"));
    d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("XH"), QStringLiteral("2024-03-03"), QStringLiteral("0"), QStringLiteral("1"));
    auto w = d.open<TFrmCK_GoodsByCk>();
    // The start date defaults to the first of the current month; the printed period below shows
    // that today is 2024-03-05.
    QCOMPARE(w->EdtStartDate->date(), QDate(2024, 3, 1));
    QCOMPARE(w->reportTitle(), QStringLiteral("仓库库存汇总表"));
    QCOMPARE(w->gridBox->title(), QStringLiteral("仓库库存汇总明细"));
    QCOMPARE(w->tv->topLevelItem(0)->text(0), QStringLiteral("按仓库分类"));
    w->tv->setCurrentItem(nodeOf(w->tv, QStringLiteral("001")));
    QCOMPARE(w->gridBox->title(), QStringLiteral("总仓分析"));
    QCOMPARE(w->reportTitle(), QStringLiteral("总仓货品汇总表"));
    // Warehouse keys match by prefix, so 001 also takes in 001001: 5 in less 1 out gives the
    // single row's 4.
    QCOMPARE(w->rows().rowCount(), 1);
    QCOMPARE(w->rows().row(0).NowNumber(), Money::fromYuan(4));
    // Two-level titles: 入库 over the incoming columns; 消耗 is hidden.
    const int consumption = 3 + 2 + 6 + 2 + 3;
    QCOMPARE(w->rows().headerData(consumption, Qt::Horizontal).toString(), QStringLiteral("消耗"));
    QVERIFY(w->DataGrid->isColumnHidden(consumption));
    // The band gives the group title drawn above each column: column 5 is an incoming one.
    QCOMPARE(w->band->groupOf(5), QStringLiteral("入库"));
    QCOMPARE(w->band->groupOf(consumption), QStringLiteral("出库"));
    // For this summary, btnDelClick prints and returns the PDF path.
    const QString printed = pdfText(w->btnDelClick());
    QVERIFY2(printed.contains(QStringLiteral("总仓货品汇总表")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("日期:2024-03-01 - 2024-03-05")), qPrintable(printed));
    // The root's key is a prefix no warehouse has.
    w->tv->setCurrentItem(w->tv->topLevelItem(0));
    QCOMPARE(w->rows().rowCount(), 0);

    auto j = d.open<TFrmCK_GoodsByJxc>();
    QCOMPARE(j->gridBox->title(), QStringLiteral("货品库存汇总明细"));
    // The goods summary has no report title until a type is chosen.
    QVERIFY(j->reportTitle().isEmpty());
    QCOMPARE(j->tv->topLevelItem(0)->text(0), QStringLiteral("按货品类别分类"));
    j->tv->setCurrentItem(nodeOf(j->tv, d.m.materials));
    QCOMPARE(j->gridBox->title(), QStringLiteral("物料货品库存"));
    QCOMPARE(j->rows().rowCount(), 1);
    // The goods summary has no transfer columns.
    for (int c = 0; c < j->rows().columnCount(); ++c)
        QVERIFY(!j->rows().headerData(c, Qt::Horizontal).toString().contains(QStringLiteral("调拨")));
}

// A run that fails (here the movement log is gone) says nothing and leaves
// the figures, title and key of the last run in both summaries.
void TestStockReportScreens::failedRunKeepsTheFigures()
{
    ScreensDesk d;
    // Only one incoming row of 5 exists, so warehouse 001's row reads 5.
    d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("CG"), QStringLiteral("2024-03-02"), QStringLiteral("5"), QStringLiteral("0"));
    auto w = d.open<TFrmCK_GoodsByCk>();
    w->tv->setCurrentItem(nodeOf(w->tv, QStringLiteral("001")));
    QCOMPARE(w->rows().rowCount(), 1);
    auto j = d.open<TFrmCK_GoodsByJxc>();
    j->tv->setCurrentItem(nodeOf(j->tv, d.m.materials));
    QCOMPARE(j->rows().rowCount(), 1);
    // With the log table gone, every later reload fails.
    d.db().exec(QStringLiteral("DROP TABLE CK_GoodsChangeLog"));
    // On success the root would empty the grid, as movementSummaries shows; here the failed run
    // keeps the 001 figures.
    w->tv->setCurrentItem(w->tv->topLevelItem(0));
    QCOMPARE(w->rows().rowCount(), 1);
    QCOMPARE(w->rows().row(0).NowNumber(), Money::fromYuan(5));
    QCOMPARE(w->gridBox->title(), QStringLiteral("总仓分析"));
    QCOMPARE(w->reportTitle(), QStringLiteral("总仓货品汇总表"));
    j->tv->setCurrentItem(j->tv->topLevelItem(0));
    QCOMPARE(j->rows().rowCount(), 1);
    QCOMPARE(j->gridBox->title(), QStringLiteral("物料货品库存"));
    // No message box was raised by either failed run.
    QVERIFY(d.ws.prompter.shown.isEmpty());
}

void TestStockReportScreens::lastPriceList()
{
    ScreensDesk d;
    // The beer is stopped and given four distinct prices, so the columns can be told apart below.
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET isStop = 'y', NowAvgPrice = 2.9, NowBuyPrice = 3, HighPrice = 3.2, "
                               "LowerPrice = 2.8 WHERE GoodsID = ?"),
                {d.s.beer});
    auto w = d.open<TFrmCK_GoodsLastPrice>();
    // The last type of the first three levels is listed first: 办公用品, empty.
    QCOMPARE(w->currentType(), d.m.office);
    QCOMPARE(w->rows().rowCount(), 0);
    w->tv->setCurrentItem(nodeOf(w->tv, d.m.materials));
    // The stopped beer is still listed together with the others.
    QCOMPARE(gridText(&w->rows(), 0), QStringLiteral("G001 G002 G003"));
    // The stopped beer keeps its prices.
    QCOMPARE(w->rows().data(w->rows().index(0, 4)).toString() + QLatin1Char(' ') + w->rows().data(w->rows().index(0, 5)).toString()
                 + QLatin1Char(' ') + w->rows().data(w->rows().index(0, 6)).toString() + QLatin1Char(' ')
                 + w->rows().data(w->rows().index(0, 7)).toString(),
             QStringLiteral("2.9000 3.0000 3.2000 2.8000"));
    // G00 matches all three codes, so the name filter alone picks G002.
    w->EdtGoodsID->setText(QStringLiteral("G00"));
    w->EdtGoodsName->setText(QStringLiteral("毛"));
    QCOMPARE(gridText(&w->rows(), 0), QStringLiteral("G002"));
    QVERIFY(pdfText(w->BtnSaveClick()).contains(QStringLiteral("货品最近进价明细表")));
    // Enter anywhere closes the list.
    QTest::keyClick(w->EdtGoodsName, Qt::Key_Return);
    QVERIFY(!w->isVisible());
}

// The purchase price search: nothing until 查询, the supplier from its
// box, the title sort and the bill's preview.
void TestStockReportScreens::priceSearch()
{
    ScreensDesk d;
    const QString today = d.today();
    // B1 and B3 share the drinks supplier and the auditor; B3 is of type CT, and B2 is a purchase
    // from the soap supplier.
    const QString drinks = QStringLiteral("ProviderID=") + d.m.drinkSupplier + QStringLiteral(" Auditor=张三");
    d.header(QStringLiteral("B1"), QStringLiteral("CG"), today, drinks);
    d.billLine(QStringLiteral("B1"), d.s.beer, QStringLiteral("24"), QStringLiteral("3.5"));
    d.billLine(QStringLiteral("B1"), d.s.towel, QStringLiteral("10"), QStringLiteral("2"));
    d.header(QStringLiteral("B2"), QStringLiteral("CG"), today, QStringLiteral("ProviderID=") + d.m.soapSupplier);
    d.billLine(QStringLiteral("B2"), d.s.towel, QStringLiteral("5"), QStringLiteral("1.8"));
    d.header(QStringLiteral("B3"), QStringLiteral("CT"), today, drinks);
    d.billLine(QStringLiteral("B3"), d.s.beer, QStringLiteral("1"), QStringLiteral("3.5"));
    auto w = d.open<TFrmCK_GoodsPriceAnalyse>();
    // Both dates default to today, and nothing is loaded before the first search.
    QCOMPARE(w->EdtStartDate->date(), d.ws.clock.today());
    QCOMPARE(w->EdtEndDate->date(), d.ws.clock.today());
    QCOMPARE(w->rows().rowCount(), 0);
    // Nothing to show yet: 单据明细 does nothing.
    w->btnDetail->click();
    QVERIFY(d.ws.prompter.shown.isEmpty());
    w->btnFind->click();
    // Only the three lines of the two purchase bills are listed; B3's line is left out.
    QCOMPARE(gridText(w->DataGrid->model(), TFrmCK_GoodsPriceAnalyse::ColGoodsID), QStringLiteral("G001 G002 G002"));
    w->cbProvider->setCurrentText(QStringLiteral("鲜达酒水"));
    w->btnFind->click();
    // The drinks supplier keeps B1's beer at 3.5 and towels at 2.0.
    QCOMPARE(gridText(w->DataGrid->model(), TFrmCK_GoodsPriceAnalyse::ColPrice), QStringLiteral("3.5000 2.0000"));
    // Ascending, descending, then as read.
    w->sortCycle()->click(TFrmCK_GoodsPriceAnalyse::ColPrice);
    QCOMPARE(gridText(w->DataGrid->model(), TFrmCK_GoodsPriceAnalyse::ColGoodsID), QStringLiteral("G002 G001"));
    w->sortCycle()->click(TFrmCK_GoodsPriceAnalyse::ColPrice);
    QCOMPARE(gridText(w->DataGrid->model(), TFrmCK_GoodsPriceAnalyse::ColGoodsID), QStringLiteral("G001 G002"));
    // The third click restores the read order and the fourth sorts ascending again, so row 1 is
    // the beer from B1.
    w->sortCycle()->click(TFrmCK_GoodsPriceAnalyse::ColPrice);
    w->sortCycle()->click(TFrmCK_GoodsPriceAnalyse::ColPrice);
    // A double click opens the preview of the row's bill.
    QString kind, bill;
    whenModal<TFrmRpt_PubReport>([&](TFrmRpt_PubReport *r) {
        kind = r->ReportKind;
        bill = r->BillID;
        r->close();
    });
    const QModelIndex second = w->DataGrid->model()->index(1, TFrmCK_GoodsPriceAnalyse::ColGoodsID);
    w->DataGrid->setCurrentIndex(second);
    // The signal is emitted by hand, after the row is made current, to act as the user's double
    // click.
    emit w->DataGrid->doubleClicked(second);
    QCOMPARE(kind, QStringLiteral("CG"));
    QCOMPARE(bill, QStringLiteral("B1"));
    // The auditor's box: only his bills.
    w->cbProvider->setCurrentIndex(0);
    w->EdtAuditor->setText(QStringLiteral("张三"));
    w->btnFind->click();
    // Only B1's two lines are left, both purchase lines; B3 has the same auditor but its type is
    // not listed.
    QCOMPARE(gridText(w->DataGrid->model(), TFrmCK_GoodsPriceAnalyse::ColBillMemo), QStringLiteral("CG单 CG单"));
}

void TestStockReportScreens::looks()
{
    // Each window with figures in it, as the manager sees it; the docked
    // views fit the panel of a 1024 x 768 screen.
    ScreensDesk d;
    // The shared figures give every window below something to show; all goods get an average price
    // of 3.25.
    d.stockRows(QStringLiteral("G001@001=12 G002@001=1 G003@002=4.5"));
    d.limits(QStringLiteral("G001:10:null G002:null:5"));
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET NowAvgPrice = 3.25"));
    const QString p1 = QStringLiteral("ProviderID=%1 ProviderName=鲜达酒水").arg(d.m.drinkSupplier);
    d.header(QStringLiteral("01CG2403050001"), QStringLiteral("CG"), d.today(), p1 + QStringLiteral(" Auditor=张三 WarehouseName=总仓"));
    d.billLine(QStringLiteral("01CG2403050001"), d.s.beer, QStringLiteral("24"), QStringLiteral("3.5"), QStringLiteral("0.95"));
    d.billLine(QStringLiteral("01CG2403050001"), d.s.towel, QStringLiteral("10"), QStringLiteral("2"));
    d.header(QStringLiteral("01NL2403050001"), QStringLiteral("NL"), d.today(),
             QStringLiteral("DepartmentSN=D1 DepartmentName=前厅部 LinkOperator=李四 isProduce=HRBM WarehouseName=总仓"));
    d.billLine(QStringLiteral("01NL2403050001"), d.s.towel, QStringLiteral("4"), QStringLiteral("2"));
    d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("CG"), QStringLiteral("2024-03-02"), QStringLiteral("24"), QStringLiteral("0"));
    d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("BTXS"), QStringLiteral("2024-03-04"), QStringLiteral("0"), QStringLiteral("6"));
    d.logRow(d.s.towel, QStringLiteral("001"), QStringLiteral("NL"), QStringLiteral("2024-03-05"), QStringLiteral("0"), QStringLiteral("4"));

    // fitsDocked checks the view against the docked panel of a 1024 × 768 screen, and lookAtScreen
    // then captures it under the given name.
    auto goods = d.open<TFrmCK_Stockpile>();
    goods->tv->setCurrentItem(nodeOf(goods->tv, d.m.materials));
    QVERIFY(fitsDocked(goods.get()));
    lookAtScreen(goods.get(), QStringLiteral("TFrmCK_Stockpile"));
    auto byWarehouse = d.open<TFrmCK_StockpileByWarehouse>();
    byWarehouse->tv->setCurrentItem(nodeOf(byWarehouse->tv, QStringLiteral("001")));
    QVERIFY(fitsDocked(byWarehouse.get()));
    lookAtScreen(byWarehouse.get(), QStringLiteral("TFrmCK_StockpileByWarehouse"));
    auto alert = d.open<TFrmCK_StockpileAlert>();
    QVERIFY(fitsDocked(alert.get()));
    lookAtScreen(alert.get(), QStringLiteral("TFrmCK_StockpileAlert"));
    auto find = d.open<TFrmCK_BillFind>();
    find->btnFind->click();
    lookAtScreen(find.get(), QStringLiteral("TFrmCK_BillFind"));
    // One query window for each kind, each destroyed at the end of its pass before the next is
    // built.
    for (StockQueryKind kind : {StockQueryKind::GoodsByProvider, StockQueryKind::DrawByDeptment, StockQueryKind::DrawByPerson}) {
        TFrmCK_QryFrm q(*d.ws.ctx);
        q.setAttribute(Qt::WA_DeleteOnClose, false);
        q.QueryKind = kind;
        q.show();
        lookAtScreen(&q, QStringLiteral("TFrmCK_QryFrm_") + stockQueryKindText(kind));
    }
    auto provider = d.open<TFrmCK_GoodsByProvider>();
    lookAtScreen(provider.get(), QStringLiteral("TFrmCK_GoodsByProvider"));
    // The detail window is filled by hand, with its period, supplier and goods set before show().
    TFrmCK_GoodsByProviderDetail detail(*d.ws.ctx);
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    detail.PeriodStart = detail.PeriodEnd = d.today();
    detail.ProviderID = d.m.drinkSupplier;
    detail.GoodsID = d.s.beer;
    detail.show();
    // Only B1's beer line matches today, the drinks supplier and G001.
    QCOMPARE(detail.lineRows().size(), 1);
    lookAtScreen(&detail, QStringLiteral("TFrmCK_GoodsByProviderDetail"));
    auto draw = d.open<TFrmCK_GoodsByDraw>();
    lookAtScreen(draw.get(), QStringLiteral("TFrmCK_GoodsByDraw"));
    auto ck = d.open<TFrmCK_GoodsByCk>();
    ck->tv->setCurrentItem(nodeOf(ck->tv, QStringLiteral("001")));
    lookAtScreen(ck.get(), QStringLiteral("TFrmCK_GoodsByCk"));
    auto jxc = d.open<TFrmCK_GoodsByJxc>();
    jxc->tv->setCurrentItem(nodeOf(jxc->tv, d.m.materials));
    lookAtScreen(jxc.get(), QStringLiteral("TFrmCK_GoodsByJxc"));
    auto lastPrices = d.open<TFrmCK_GoodsLastPrice>();
    lastPrices->tv->setCurrentItem(nodeOf(lastPrices->tv, d.m.materials));
    lookAtScreen(lastPrices.get(), QStringLiteral("TFrmCK_GoodsLastPrice"));
    auto priceSearch = d.open<TFrmCK_GoodsPriceAnalyse>();
    priceSearch->btnFind->click();
    // The two rows are the two lines of the purchase bill.
    QCOMPARE(priceSearch->rows().rowCount(), 2);
    lookAtScreen(priceSearch.get(), QStringLiteral("TFrmCK_GoodsPriceAnalyse"));
}

// QTEST_MAIN builds the QApplication and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStockReportScreens)
#include "tst_stockreportscreens.moc"
