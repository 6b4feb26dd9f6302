/*
 * Shows the finance data's records (qryInOutRec, with currentInOutRec as the current row) in a
 * grid and opens an editor on them, which the subclass builds through makeEditor. Before the
 * editor opens, the grid's rows and current row are copied into the finance data, where the editor
 * reads them; once the modal editor closes, the grid takes them back, so the editor's changes show
 * in the list. Delete asks first, then deletes the draft through FinanceBook; a record found
 * audited by then is reloaded into its row instead of being removed.
 */
#include "stock/ui/FinanceRecordList.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "stock/ui/FinanceRecordEditor.h"
#include "stock/ui/FinanceWindows.h"
#include "stock/ui/StockTrees.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

QString recordStateText(const InOutRecord &r)
{
    // Only audited() decides the caption, so any record not audited shows as a draft.
    return r.audited() ? QStringLiteral("审核") : QStringLiteral("草稿");
}

FinanceRecordList::FinanceRecordList(AppContext &ctx, QWidget *parent, QList<RowColumn<InOutRecord>> columns,
                                     QString printTitle)
    : TFrmPub_UntRightMain(ctx, parent), m_printTitle(std::move(printTitle))
{
    // The save button is reused as "编辑": like a double click, it opens the editor in "mod" mode.
    BtnSave->setText(QStringLiteral("编辑"));
    btnPrint = insertBarButton(Panel1, BtnExit, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    btnExport = insertBarButton(Panel1, BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));
    grid = makeRowGrid(TabSheet1, QStringLiteral("grid"));
    // Rows are keyed by BillID, the same id that deleteDraft and record take.
    m_model = new RowTableModel<InOutRecord>(std::move(columns), [](const InOutRecord &r) { return r.BillID; }, this);
    grid->setModel(m_model);
    grid->horizontalHeader()->setDefaultSectionSize(110);
    connect(btnAdd, &QPushButton::clicked, this, [this] { ShowInOutWinFrom(QStringLiteral("add")); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { ShowInOutWinFrom(QStringLiteral("mod")); });
    connect(grid, &QTableView::doubleClicked, this, [this] { ShowInOutWinFrom(QStringLiteral("mod")); });
    connect(btnDel, &QPushButton::clicked, this, &FinanceRecordList::btnDelClick);
    connect(btnPrint, &QPushButton::clicked, this, &FinanceRecordList::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &FinanceRecordList::btnExportClick);
}

void FinanceRecordList::showRecords(const QList<InOutRecord> &records)
{
    TCW_Dm &dm = financeData(context());
    dm.qryInOutRec = records;
    // An empty list has no current row (-1); otherwise the first row is current, matching the
    // grid's selection.
    dm.currentInOutRec = records.isEmpty() ? -1 : 0;
    m_model->setRows(records);
    selectGridRow(grid, dm.currentInOutRec);
}

void FinanceRecordList::takeFinanceData()
{
    TCW_Dm &dm = financeData(context());
    m_model->setRows(dm.qryInOutRec);
    selectGridRow(grid, dm.currentInOutRec);
}

void FinanceRecordList::ShowInOutWinFrom(const QString &mode)
{
    const int r = gridRow(grid);
    // "add" goes on even with no row selected (r is -1); an edit on an empty grid stops here, with
    // a message only when emptyListText gives one.
    if (mode != QLatin1String("add") && r < 0) {
        if (!emptyListText().isEmpty())
            prompter().information(emptyListText());
        return;
    }
    TCW_Dm &dm = financeData(context());
    // These must be set before makeEditor, because the editor works on the finance data's records
    // and row, not on the grid.
    dm.qryInOutRec = m_model->rows();
    dm.currentInOutRec = r;
    std::unique_ptr<FinanceRecordEditor> editor(makeEditor());
    // The unique_ptr owns the editor, so closing must not delete it as well; reset destroys it
    // once ShowModal has returned.
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    editor->EditMode = mode;
    editor->ShowModal();
    editor.reset();
    // The editor may have added, changed or dropped records; the grid takes them back, with the
    // row the editor left current.
    takeFinanceData();
}

void FinanceRecordList::btnDelClick()
{
    const int r = gridRow(grid);
    if (r < 0) {
        prompter().information(QStringLiteral("资料库为空，不可删!"));
        return;
    }
    const InOutRecord rec = m_model->row(r);
    // This check uses the grid's copy; deleteDraft checks again against the stored record, which
    // may have been audited since the grid was loaded.
    if (rec.audited()) {
        prompter().warning(QStringLiteral("已经执行,不能删除!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Question))
        return;
    const auto outcome = screenResult(prompter(), QStringLiteral("删除失败!"), [&] {
        return FinanceBook(db(), context().session, context().clock).deleteDraft(rec.BillID);
    });
    // With no outcome the delete did not go through, and the grid is left as it was.
    if (!outcome)
        return;
    if (*outcome == DeleteOutcome::Audited) {
        prompter().warning(QStringLiteral("已经执行,不能删除!"));
        std::optional<InOutRecord> stored;
        runQuietly(QStringLiteral("finance record reload"),
                   [&] { stored = FinanceBook(db(), context().session, context().clock).record(rec.BillID); });
        // If the reload gives nothing, the row keeps its old contents.
        if (stored)
            m_model->setRow(r, *stored);
        return;
    }
    m_model->removeRowAt(r);
    // The shared records follow the grid, so the next editor does not see the deleted record.
    financeData(context()).qryInOutRec = m_model->rows();
    // Selection stays at the same position, or moves to the new last row: deleting index 4 of 5
    // rows leaves 4 rows and selects index 3.
    if (m_model->rowCount() > 0)
        selectGridRow(grid, qMin(r, m_model->rowCount() - 1));
}

void FinanceRecordList::btnPrintClick()
{
    previewGrid(context(), this, *m_model, {m_printTitle});
}

void FinanceRecordList::btnExportClick()
{
    ExportGridToFile(m_model);
}

void FinanceRecordList::reject()
{
    // Closing the list closes the shared records.
    TCW_Dm &dm = financeData(context());
    dm.qryInOutRec.clear();
    dm.currentInOutRec = -1;
    TFrmPub_UntRightMain::reject();
}

} // namespace lumba::stock

#include "moc_FinanceRecordList.cpp"
