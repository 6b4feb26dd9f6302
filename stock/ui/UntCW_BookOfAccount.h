#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/FinanceAccounts.h"

class QDateEdit;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba {
class GridFooter;
}

namespace lumba::stock {

// The cash journal viewer ("日记帐薄"): the journal rows of a date range,
// of one type when a type is chosen in the tree, with their count and sums
// under the grid.
class TFrmCW_BookOfAccount : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCW_BookOfAccount(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QPushButton *btnRead = nullptr;
    QPushButton *btnQuery = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QTreeWidget *TV = nullptr;
    QTableView *grid = nullptr;
    GridFooter *gridFooter = nullptr;
    RowTableModel<JournalRow> &rows() { return *m_model; }

    void LoadJournal();
    void TVChange(QTreeWidgetItem *item);
    void btnQueryClick();
    void btnPrintClick();
    void btnExportClick();

protected:
    void firstShow() override;

private:
    void showRows(const QList<JournalRow> &rows);
    RowTableModel<JournalRow> *m_model = nullptr;
};

} // namespace lumba::stock
