/*
 * Manages open technician holidays in a single-selection grid, with the base buttons relabelled.
 * 休假 opens the detail dialog to add one, 休假清单 opens the history of the selected technician, and 销假
 * ends the selected holiday by hand. Print and export work on the same model. The list loads on
 * the first show, after the leave rules have been applied. Edits made in the grid are saved
 * through the callback given to the model, and a refused save shows the expected date and time
 * format.
 */
#include "dispatch/ui/UntHR_WaiterBreak.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/LeavePlates.h"
#include "dispatch/ui/BreakGridModel.h"
#include "dispatch/ui/GridPrint.h"
#include "dispatch/ui/PlateUpkeep.h"
#include "dispatch/ui/UntHR_WaierBreakHistory.h"
#include "dispatch/ui/UntHR_WaiterBzBdDetail.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::dispatch {

TFrmHR_WaiterBreak::TFrmHR_WaiterBreak(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmHR_WaiterBreak"));
    setWindowTitle(QStringLiteral("休假销假"));
    setEscapeCloses(true);
    btnAdd->setText(QStringLiteral("休假"));
    btnDel->setText(QStringLiteral("休假清单"));
    BtnSave->setText(QStringLiteral("销假"));
    btnPrint = new QPushButton(QStringLiteral("打印"), Panel1);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnExport = new QPushButton(QStringLiteral("导出"), Panel1);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    // Export is inserted first at the exit's index and Print after it, so the bar reads Print,
    // Export, Exit.
    if (auto *bar = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        const int exitAt = bar->indexOf(BtnExit);
        bar->insertWidget(exitAt, btnExport);
        bar->insertWidget(exitAt, btnPrint);
    }
    for (QPushButton *b : {btnPrint, btnExport}) {
        // The new buttons copy the save button's size and policy so they match the existing bar.
        b->setMinimumSize(BtnSave->minimumSize());
        b->setSizePolicy(BtnSave->sizePolicy());
    }
    pgc->setTabText(0, QStringLiteral("休假管理"));

    auto *page = new QVBoxLayout(TabSheet1);
    grpDetail = new QGroupBox(QStringLiteral("休假明细"), TabSheet1);
    auto *box = new QVBoxLayout(grpDetail);
    DBGrid = new QTableView(grpDetail);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->verticalHeader()->setDefaultSectionSize(32);
    // The nine columns share the width: none is pushed out of sight.
    DBGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DBGrid->setAlternatingRowColors(true);
    box->addWidget(DBGrid);
    page->addWidget(grpDetail);

    m_model = new BreakGridModel(false, this);
    // The model calls this callback with the edited row and is told whether it was saved. saved
    // starts false, so if the action does not complete, the format hint is shown and false is
    // returned.
    m_model->setSave([this](const BreakRow &row) {
        bool saved = false;
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { saved = LeavePlates(db(), context().clock).saveHolidayTimes(row); });
        if (!saved)
            prompter().information(QStringLiteral("日期格式为:yyyy-mm-dd   时间格式为:HH:mm"));
        return saved;
    });
    DBGrid->setModel(m_model);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmHR_WaiterBreak::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmHR_WaiterBreak::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHR_WaiterBreak::BtnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmHR_WaiterBreak::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmHR_WaiterBreak::btnExportClick);
}

void TFrmHR_WaiterBreak::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // Leave due at this moment is applied before the list is read, so the list reflects it.
    applyLeaveOnOpening(context());
    LoadList();
}

void TFrmHR_WaiterBreak::LoadList()
{
    QList<BreakRow> rows;
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { rows = LeavePlates(db(), context().clock).openHolidays(); });
    m_model->setRows(rows);
    // The first row is selected so that the buttons act on a row without the user clicking one.
    if (!rows.isEmpty())
        DBGrid->selectRow(0);
}

int TFrmHR_WaiterBreak::currentRow() const
{
    const int r = DBGrid->currentIndex().row();
    // If the current index is not a valid row, row 0 is used instead; for example, with no current
    // index and 3 rows the result is 0, and -1 comes back only when the grid is empty.
    return m_model->isRow(r) ? r : (m_model->rowCount() > 0 ? 0 : -1);
}

void TFrmHR_WaiterBreak::btnAddClick()
{
    TFrmHR_WaiterBzBdDetail dialog(context(), this);
    dialog.OpType = QStringLiteral("BaoZhou");
    dialog.ShowModal();
    // The list is reloaded only when the dialog reports a change with "y".
    if (dialog.isChanged == QLatin1String("y"))
        LoadList();
}

void TFrmHR_WaiterBreak::btnDelClick()
{
    const int r = currentRow();
    if (r < 0) {
        prompter().information(QStringLiteral("资料为空!"));
        return;
    }
    TFrmHR_WaierBreakHistory history(context(), this);
    // The history window steps among all technicians with holidays, starting from the selected
    // row's technician.
    history.EmployeSN = m_model->row(r).EmployeSN;
    history.ShowModal();
}

void TFrmHR_WaiterBreak::BtnSaveClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    // The key is taken before the action runs; if ending the holiday fails, the list is not
    // reloaded and no success message appears.
    const qint64 key = m_model->row(r).OpLsh;
    if (!runScreenAction(prompter(), QStringLiteral("销假失败!"), [&] { LeavePlates(db(), context().clock).endHolidayByHand(key); }))
        return;
    LoadList();
    prompter().information(QStringLiteral("销假成功!"));
}

void TFrmHR_WaiterBreak::btnPrintClick()
{
    printGrid(context(), this, *m_model, QStringLiteral("技师请假明细表"));
}

void TFrmHR_WaiterBreak::btnExportClick()
{
    // Export reads the same model the grid shows, so it covers every open holiday loaded at the
    // last refresh.
    ExportGridToFile(m_model);
}

} // namespace lumba::dispatch

#include "moc_UntHR_WaiterBreak.cpp"
