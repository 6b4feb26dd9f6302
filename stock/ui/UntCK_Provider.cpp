/*
 * Shows every supplier in one grid and keeps that grid in step with the modal supplier editor.
 * LoadProviders fills the shared data module's qryProvider through Partners and hands that list to
 * the model. 新增, 编辑 and a double-click open TFrmCK_ProviderDetail, which reports back through
 * rowSaved and rowDeleted. Those two methods patch the model in place and copy its rows back into
 * qryProvider, so the two lists stay equal. Print and export both work from the model.
 */
#include "stock/ui/UntCK_Provider.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "stock/ui/StockTrees.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "stock/StockData.h"
#include "stock/ui/UntCK_GoodsDefine.h"
#include "stock/ui/UntCK_ProviderDetail.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

TFrmCK_Provider::TFrmCK_Provider(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent), m_dm(stockData(ctx))
{
    setObjectName(QStringLiteral("TFrmCK_Provider"));
    setWindowTitle(QStringLiteral("供应商"));
    resize(1000, 600);
    BtnSave->setText(QStringLiteral("编辑"));
    btnPrint = insertBarButton(Panel1, BtnExit, "btnPrint", QStringLiteral("打印"));
    btnExport = insertBarButton(Panel1, BtnExit, "btnExport", QStringLiteral("导出"));
    pgc->setTabText(0, QStringLiteral("供应商信息"));
    auto *layout = new QVBoxLayout(TabSheet1);
    grid = makeRowGrid(TabSheet1, QStringLiteral("grid"));
    // The key function returns ProviderID, so rowOfId finds rows by supplier code. The columns
    // line up with Col: ColID (1) is 供应商代码 and ColName (2) is 供应商名, the two sections widened
    // below.
    m_model = new RowTableModel<SupplierRow>(
        {{QStringLiteral("供应商类别"), [](const SupplierRow &s) -> Cell { return s.ProviderTypeName; }},
         {QStringLiteral("供应商代码"), [](const SupplierRow &s) -> Cell { return s.ProviderID; }},
         {QStringLiteral("供应商名"), [](const SupplierRow &s) -> Cell { return s.ProviderName; }},
         {QStringLiteral("联系人"), [](const SupplierRow &s) -> Cell { return s.linkMan; }},
         {QStringLiteral("地址"), [](const SupplierRow &s) -> Cell { return s.Address; }},
         {QStringLiteral("邮编"), [](const SupplierRow &s) -> Cell { return s.PostCode; }},
         {QStringLiteral("手机号码"), [](const SupplierRow &s) -> Cell { return s.Handset; }},
         {QStringLiteral("传真"), [](const SupplierRow &s) -> Cell { return s.Fax; }}},
        [](const SupplierRow &s) { return s.ProviderID; }, this);
    grid->setModel(m_model);
    grid->horizontalHeader()->resizeSection(ColID, 150);
    grid->horizontalHeader()->resizeSection(ColName, 180);
    layout->addWidget(grid);
    // BtnSave is relabelled 编辑, so it opens the editor on the selected row, the same as a
    // double-click.
    connect(btnAdd, &QPushButton::clicked, this, [this] { ShowDetailFrom(QStringLiteral("add")); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { ShowDetailFrom(QStringLiteral("mod")); });
    connect(grid, &QTableView::doubleClicked, this, [this] { ShowDetailFrom(QStringLiteral("mod")); });
    connect(btnDel, &QPushButton::clicked, this, &TFrmCK_Provider::btnDelClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmCK_Provider::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmCK_Provider::btnExportClick);
}

void TFrmCK_Provider::firstShow()
{
    LoadProviders();
}

void TFrmCK_Provider::LoadProviders()
{
    runQuietly(QStringLiteral("supplier list"),
               [&] { m_dm.qryProvider = Partners(db(), context().session, context().clock).suppliers(); });
    // Selecting row 0 gives 编辑 and delete a current row straight after loading.
    m_model->setRows(m_dm.qryProvider);
    if (m_model->rowCount() > 0)
        selectGridRow(grid, 0);
}

int TFrmCK_Provider::currentRow() const
{
    return gridRow(grid);
}

void TFrmCK_Provider::setCurrentRow(int row)
{
    selectGridRow(grid, row);
}

void TFrmCK_Provider::rowSaved(const QString &storedBefore, const SupplierRow &row)
{
    // An empty key means the editor saved a supplier that had never been stored, so it is
    // appended. A stored one is looked up by its old code. For example, if a supplier's code
    // changed from A to B, row A is replaced rather than a second row being added.
    const int at = storedBefore.isEmpty() ? -1 : m_model->rowOfId(storedBefore);
    if (at >= 0) {
        m_model->setRow(at, row);
        selectGridRow(grid, at);
    } else {
        selectGridRow(grid, m_model->appendRow(row));
    }
    // The model is the list that was edited, so the data module's copy is overwritten from it.
    m_dm.qryProvider = m_model->rows();
}

void TFrmCK_Provider::rowDeleted(const QString &providerID)
{
    const int at = m_model->rowOfId(providerID);
    if (at >= 0)
        m_model->removeRowAt(at);
    m_dm.qryProvider = m_model->rows();
    // Keeps the selection near the removed row. Deleting row 4 of 5 leaves 4 rows, and row qMin(4,
    // 3) = 3 is selected.
    if (m_model->rowCount() > 0)
        selectGridRow(grid, qMin(at, m_model->rowCount() - 1));
}

void TFrmCK_Provider::ShowDetailFrom(const QString &mode)
{
    // Edit modes need a selected supplier; add does not.
    if (mode != QLatin1String("add") && currentRow() < 0)
        return;
    // The editor gets this list so it can read rows, move the selection and report saves and
    // deletes. ShowModal blocks until the editor closes.
    TFrmCK_ProviderDetail detail(context(), this, this);
    detail.EditMode = mode;
    detail.ShowModal();
}

void TFrmCK_Provider::btnDelClick()
{
    const int r = currentRow();
    if (r < 0) {
        prompter().information(QStringLiteral("资料库为空，不可删!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Question))
        return;
    const QString id = m_model->row(r).ProviderID;
    // The row is only dropped from the grid once the delete itself succeeds.
    if (runScreenAction(prompter(), QStringLiteral("删除失败!"),
                        [&] { Partners(db(), context().session, context().clock).deleteSupplier(id); }))
        rowDeleted(id);
}

void TFrmCK_Provider::btnPrintClick()
{
    previewGrid(context(), this, *m_model, {QStringLiteral("供应商信息报表")});
}

void TFrmCK_Provider::btnExportClick()
{
    ExportGridToFile(m_model);
}

} // namespace lumba::stock

#include "moc_UntCK_Provider.cpp"
