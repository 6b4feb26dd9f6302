/*
 * Runs a wage sheet window over hooks a subclass supplies: buildSheet must run before openSheet or
 * any button handler, since it creates m_model, m_edits and DBGrid1. Typed amounts pass from the
 * grid through WageGridEdits, which calls storeRow with a row's pending amounts when that row is
 * left. The window flushes that pending row before it reloads, exports or prints, and when it is
 * closed or hidden. Each database step runs inside runScreenAction with its own failure message,
 * so a failure is reported and the step after it is skipped.
 */
#include "hr/ui/WageSheetWindow.h"

#include "core/Prompter.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTableView>

namespace lumba::hr {

WageSheetWindow::WageSheetWindow(AppContext &ctx, QWidget *parent, int columnWidth, QString rowGoneText)
    : TFrmPub_UntHRrightMain(ctx, parent), m_columnWidth(columnWidth), m_rowGoneText(std::move(rowGoneText))
{
    // The base's add, save and find buttons are not used by these windows.
    for (QPushButton *b : {btnAdd, BtnSave, btnFind})
        b->hide();
}

void WageSheetWindow::buildSheet(QPushButton *sumBefore, const std::function<void(BarInserter &bar)> &searchBar)
{
    // 显示合计 is placed in Panel1 just ahead of sumBefore.
    btnSum = insertBarButton(Panel1, "btnSum", QStringLiteral("显示合计"), sumBefore);
    m_model = new WageSheetModel(this);
    const WageGridArea area = buildWageGridArea(listArea, m_model);
    DBGrid1 = area.grid;
    // Each row left with pending amounts reaches storeRow, so failures and rows gone are reported
    // by this window.
    m_edits = new WageGridEdits(DBGrid1, m_model, prompter(),
                                [this](const WageSheetRow &row, const WageAmounts &amounts) { storeRow(row, amounts); });
    BarInserter bar(area.searchBar, area.searchEnd);
    // The window's own boxes go in first, then the quick search, both ahead of searchEnd.
    if (searchBar)
        searchBar(bar);
    m_edits->addQuickSearch(bar);

    connect(btnSum, &QPushButton::clicked, this, &WageSheetWindow::btnSumClick);
    connect(btnDel, &QPushButton::clicked, this, &WageSheetWindow::btnDelClick);
    connect(btnExport, &QPushButton::clicked, this, &WageSheetWindow::btnExportClick);
    connect(btnPrintGrid, &QPushButton::clicked, this, &WageSheetWindow::btnPrintGridClick);
}

void WageSheetWindow::openSheet()
{
    // The pending row is stored before setSheet replaces the sheet its row index refers to.
    m_edits->flush();
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        m_model->setSheet(readSheet());
        // A copy of the quick search as it stands is applied, so the reloaded sheet shows the same
        // rows the search narrowed before.
        const WageQuickFilter f = m_edits->filter();
        m_model->setFilter([f](const WageSheetRow &row) { return f.matches(row); });
        fitWageGrid(DBGrid1, m_columnWidth);
    });
}

void WageSheetWindow::closeEvent(QCloseEvent *e)
{
    storeTyped();
    TFrmPub_UntHRrightMain::closeEvent(e);
}

void WageSheetWindow::hideEvent(QHideEvent *e)
{
    // Hidden with the page it is docked in, the window is being left too.
    storeTyped();
    TFrmPub_UntHRrightMain::hideEvent(e);
}

void WageSheetWindow::storeTyped()
{
    // Leaving the window stores the row typed in as leaving the row does,
    // the cell still being edited included.
    m_edits->commitOpenEditor();
    m_edits->flush();
}

void WageSheetWindow::storeRow(const WageSheetRow &row, const WageAmounts &amounts)
{
    // stored starts true so that a failed action, already reported by runScreenAction, does not
    // also show the row-gone text.
    bool stored = true;
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] { stored = storeAmounts(row, amounts); }))
        return;
    if (!stored)
        prompter().information(m_rowGoneText);
}

void WageSheetWindow::btnDelClick()
{
    const int at = m_edits->confirmDeletion();
    // -1 covers an empty grid and a No answer; nothing is removed then.
    if (at < 0)
        return;
    const WageSheetRow row = m_model->sheet().rows.at(at);
    // The sheet is read again only after a removal that succeeded; on failure the grid keeps the
    // row.
    if (!runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { removeRow(row); }))
        return;
    reopen();
}

void WageSheetWindow::btnExportClick()
{
    // The pending row is stored first, so the file matches what the database holds.
    m_edits->flush();
    ExportGridToFile(m_model);
}

void WageSheetWindow::btnPrintGridClick()
{
    // The pending row is stored first, so the printout matches what the database holds.
    m_edits->flush();
    PrintGrid(*m_model, {printTitle()});
}

void WageSheetWindow::btnSumClick()
{
    // Adds the footer the first time; later presses only repaint it.
    m_model->showFooter();
}

} // namespace lumba::hr

#include "moc_WageSheetWindow.cpp"
