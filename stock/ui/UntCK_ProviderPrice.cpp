/*
 * Lists the supplier price-change lists valid on the clock's current day, keyed by BillID. 新增, 编辑
 * and a double-click open TFrmCK_ProviderPriceDetail modally and pass it this window. Delete asks
 * for confirmation and removes the list through ProviderPrices. The rows are loaded fresh each
 * time the window is first shown and are not shared with a data module.
 */
#include "stock/ui/UntCK_ProviderPrice.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCK_ProviderPriceDetail.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// Builds a text column from a QString member through a pointer to member, so all nine columns are
// plain text fields of the row.
RowTableModel<ProviderPriceRow>::Column listText(const QString &caption, QString ProviderPriceRow::*member)
{
    return {caption, [member](const ProviderPriceRow &r) -> Cell { return r.*member; }};
}

} // namespace

TFrmCK_ProviderPrice::TFrmCK_ProviderPrice(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_ProviderPrice"));
    setWindowTitle(QStringLiteral("供应商价格"));
    resize(1000, 600);
    BtnSave->setText(QStringLiteral("编辑"));
    pgc->setTabText(0, QStringLiteral("供应商货品变价单"));
    auto *layout = new QVBoxLayout(TabSheet1);
    grid = makeRowGrid(TabSheet1, QStringLiteral("grid"));
    m_model = new RowTableModel<ProviderPriceRow>({listText(QStringLiteral("供应商编号"), &ProviderPriceRow::ProviderID),
                                                   listText(QStringLiteral("供应商名称"), &ProviderPriceRow::ProviderName),
                                                   listText(QStringLiteral("业务员"), &ProviderPriceRow::BzOperator),
                                                   listText(QStringLiteral("开始日期"), &ProviderPriceRow::StartDate),
                                                   listText(QStringLiteral("结束日期"), &ProviderPriceRow::EndDate),
                                                   listText(QStringLiteral("原始单号"), &ProviderPriceRow::YsBillID),
                                                   listText(QStringLiteral("备注"), &ProviderPriceRow::memo),
                                                   listText(QStringLiteral("建立日期"), &ProviderPriceRow::CreateDate),
                                                   listText(QStringLiteral("操作员"), &ProviderPriceRow::Operator)},
                                                  [](const ProviderPriceRow &r) { return r.BillID; }, this);
    grid->setModel(m_model);
    grid->horizontalHeader()->resizeSection(ColProviderID, 140);
    grid->horizontalHeader()->resizeSection(ColProviderName, 160);
    layout->addWidget(grid);
    connect(btnAdd, &QPushButton::clicked, this, [this] { ShowDetailFrom(QStringLiteral("add")); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { ShowDetailFrom(QStringLiteral("mod")); });
    connect(grid, &QTableView::doubleClicked, this, [this] { ShowDetailFrom(QStringLiteral("mod")); });
    connect(btnDel, &QPushButton::clicked, this, &TFrmCK_ProviderPrice::btnDelClick);
}

void TFrmCK_ProviderPrice::firstShow()
{
    LoadLists();
}

void TFrmCK_ProviderPrice::LoadLists()
{
    QList<ProviderPriceRow> lists;
    runQuietly(QStringLiteral("supplier price lists"),
               [&] { lists = ProviderPrices(db(), context().session, context().clock).validOn(context().clock.today()); });
    m_model->setRows(lists);
    if (m_model->rowCount() > 0)
        selectGridRow(grid, 0);
}

int TFrmCK_ProviderPrice::currentRow() const
{
    return gridRow(grid);
}

void TFrmCK_ProviderPrice::setCurrentRow(int row)
{
    selectGridRow(grid, row);
}

void TFrmCK_ProviderPrice::ShowDetailFrom(const QString &mode)
{
    if (mode != QLatin1String("add") && currentRow() < 0)
        return;
    // Unlike the supplier editor, this one receives the list by reference.
    TFrmCK_ProviderPriceDetail detail(context(), *this, this);
    detail.EditMode = mode;
    detail.ShowModal();
}

void TFrmCK_ProviderPrice::btnDelClick()
{
    deleteCurrent();
}

// Returns true only when a row was removed from the grid. It returns false for no selection, a
// declined question, a thrown failure or a refused stored delete.
bool TFrmCK_ProviderPrice::deleteCurrent()
{
    const int r = currentRow();
    if (r < 0)
        return false;
    if (!prompter().destructiveQuestion(QStringLiteral("真的要删除该变价单吗?")))
        return false;
    const QString id = m_model->row(r).BillID;
    bool deleted = false;
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"),
                         [&] { deleted = ProviderPrices(db(), context().session, context().clock).deleteList(id); }))
        return false;
    // A refused delete counts as a failure only for a stored row. A row that was never stored is
    // removed from the grid even when deleteList returns false.
    if (!deleted && m_model->row(r).stored) {
        prompter().information(QStringLiteral("删除失败!"));
        return false;
    }
    m_model->removeRowAt(r);
    // Selects the row that took the deleted one's place, or the new last row when the last one was
    // deleted.
    if (m_model->rowCount() > 0)
        selectGridRow(grid, qMin(r, m_model->rowCount() - 1));
    prompter().information(QStringLiteral("删除成功!"));
    return true;
}

} // namespace lumba::stock

#include "moc_UntCK_ProviderPrice.cpp"
