#pragma once

#include "hr/WageGrids.h"
#include "hr/ui/WageSheetModel.h"

#include <QObject>
#include <functional>

class QLineEdit;
class QTableView;

namespace lumba {
class BarInserter;
class Prompter;
}

namespace lumba::hr {

// Checks the year and month typed into a wage window (checkWageMonth): on a
// refusal shows its message and selects the box to type again.
bool wageMonthTyped(Prompter &prompter, QLineEdit *year, QLineEdit *month);

// The year and month boxes of a wage window ("格式:yyyy", "格式:mm").
void addWageMonthEdits(BarInserter &bar, QLineEdit **year, QLineEdit **month);

// The list area of a wage list window: a row for the window's own boxes
// and buttons (`searchBar`, filled through a BarInserter before
// `searchEnd`) over the editable grid of the model.
struct WageGridArea
{
    QWidget *searchBar = nullptr;
    QWidget *searchEnd = nullptr;
    QTableView *grid = nullptr;
};
WageGridArea buildWageGridArea(QWidget *listArea, WageSheetModel *model);

// Sets every column of a wage grid to the given width (or wider, so the
// caption shows whole).
void fitWageGrid(QTableView *grid, int width);

// The typing of a wage grid: an amount typed into a cell is checked
// (kBadWageAmount refuses it), kept with the row, and the row's changed
// amounts are stored when the operator leaves the row, or when the window
// is about to reload or act on the grid (flush). The quick search 工号 and
// 姓名 filters the rows shown; the last box typed in decides.
class WageGridEdits : public QObject
{
public:
    // Stores a row's changed amounts; false when the row is gone (it has
    // said so then). Database failures are its to report.
    using Store = std::function<void(const WageSheetRow &row, const WageAmounts &amounts)>;

    WageGridEdits(QTableView *grid, WageSheetModel *model, Prompter &prompter, Store store);

    // Adds "快速查找" with the boxes 工号 and 姓名 to a bar.
    void addQuickSearch(BarInserter &bar);
    // Stores the row being typed in, if any.
    void flush();
    // The sheet row to delete: the current row once the operator answered
    // Yes to "要删除该记录吗?" (title "警告", 否 the default); -1 when the
    // grid is empty or the answer was No.
    int confirmDeletion();
    // Hands the text of a cell still being edited to the grid, as leaving
    // the cell does (checked like any typed amount).
    void commitOpenEditor();
    const WageQuickFilter &filter() const { return m_filter; }

    QLineEdit *EdtNumber = nullptr;
    QLineEdit *EdtName = nullptr;

private:
    bool amountTyped(int at, const QString &fieldCode, const QString &text);
    void filterBy(WageQuickFilter::Field field, const QString &text);

    QTableView *m_grid;
    WageSheetModel *m_model;
    Prompter &m_prompter;
    Store m_store;
    int m_pendingAt = -1;
    WageAmounts m_pending;
    WageQuickFilter m_filter;
};

} // namespace lumba::hr
