/*
 * Builds the shared frame of the HR bill lists. The constructor gives the window, the first tab
 * and the group box one caption, puts the grid in the list area and wires the buttons. The first
 * show reads this month's rows. Everything that depends on the kind of bill is left to the
 * subclass through editCurrent, openQuery, openMonth, rowCount and gridModel.
 */
#include "hr/ui/HrBillList.h"
#include "core/ui/RowGrid.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::hr {

HrBillListBase::HrBillListBase(AppContext &ctx, QWidget *parent, const QString &caption, QString pageKey,
                               QStringList reportTitle)
    : TFrmPub_UntHRrightMain(ctx, parent), pageKey(std::move(pageKey)), reportTitle(std::move(reportTitle))
{
    setWindowTitle(caption);
    pgc->setTabText(0, caption);
    GroupBox1->setTitle(caption);
    auto *layout = new QVBoxLayout(listArea);
    layout->setContentsMargins(0, 0, 0, 0);
    grid = makeRowGrid(listArea, QStringLiteral("grid"));
    layout->addWidget(grid, 1);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(BtnSave, &QPushButton::clicked, this, &HrBillListBase::BtnSaveClick);
    connect(btnFind, &QPushButton::clicked, this, &HrBillListBase::btnFindClick);
    connect(btnPrintGrid, &QPushButton::clicked, this, &HrBillListBase::btnPrintGridClick);
    connect(btnExport, &QPushButton::clicked, this, &HrBillListBase::btnExportClick);
    // A double click goes through BtnSaveClick, so it does nothing on an empty list, just as 编辑
    // does.
    connect(grid, &QTableView::doubleClicked, this, &HrBillListBase::BtnSaveClick);
}

void HrBillListBase::showEvent(QShowEvent *e)
{
    TFrmPub_UntHRrightMain::showEvent(e);
    // Only the first show loads the month. A window shown again keeps whatever statement is in
    // force.
    if (m_opened)
        return;
    m_opened = true;
    openMonth();
}

int HrBillListBase::currentRow() const
{
    if (rowCount() == 0)
        return -1;
    // When there are rows but no valid cursor index, row 0 counts as current, so -1 comes only
    // from an empty list.
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
}

void HrBillListBase::selectRow(int row)
{
    grid->selectRow(row);
    // Selecting a row does not move the current index that currentRow reads, so both are set to
    // keep them agreeing.
    grid->setCurrentIndex(gridModel()->index(row, 0));
}

void HrBillListBase::BtnSaveClick()
{
    if (rowCount() == 0)
        return;
    editCurrent();
}

void HrBillListBase::btnFindClick()
{
    // The filter the panel hands back becomes the statement in force through openQuery.
    OpenQueryForm(pageKey, [this](const HrListQuery &q) { openQuery(q.filter); });
}

void HrBillListBase::btnPrintGridClick()
{
    PrintGrid(*gridModel(), reportTitle);
}

void HrBillListBase::btnExportClick()
{
    ExportGridToFile(gridModel());
}

} // namespace lumba::hr

#include "moc_HrBillList.cpp"
