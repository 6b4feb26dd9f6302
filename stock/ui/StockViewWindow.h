#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/ReportRows.h"
#include "stock/StockViews.h"

class QLineEdit;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba {
class GridFooter;
}

namespace lumba::stock {

// What the goods stock view and the stock-by-warehouse view share: a tree
// on the left whose choice lists goods on the right, the code and name
// boxes that filter the listed rows (each replacing the other's filter),
// the amount footer, the goods distribution of the current row (物品库存明细),
// print and export. Nothing refreshes the list while the window is open.
class StockViewWindow : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    QTreeWidget *tv = nullptr;
    QTableView *DataGrid = nullptr;
    GridFooter *footer = nullptr;
    QLineEdit *EdtGoodsID = nullptr;
    QLineEdit *EdtGoodsName = nullptr;

    // The rows shown (after the box's filter) and all rows loaded.
    const RowTableModel<StockpileRow> &rows() const { return *m_model; }
    const QList<StockpileRow> &loadedRows() const { return m_loaded; }

    void tvChange(QTreeWidgetItem *item);
    void EdtGoodsIDChange();
    void EdtGoodsNameChange();
    // The current row's goods over the warehouses; nothing on an empty grid.
    void btnAddClick();
    void DataGridDblClick();
    // Prints the grid under the window's title; answers the PDF written
    // when printing goes to files.
    QString BtnSaveClick();
    void btnDelClick();
    // The first line of the printed page.
    virtual QString printTitle() const = 0;

    // Closing: the base window's close, which frees the window with its
    // lists.
    void FormClose(QCloseEvent *e);

protected:
    void closeEvent(QCloseEvent *e) override { FormClose(e); }
    StockViewWindow(AppContext &ctx, QWidget *parent, const QString &page, const QString &treeCaption,
                    QList<RowColumn<StockpileRow>> columns, int amountColumn);
    // Lists the rows of the chosen node; false leaves the list as it was
    // (a node that lists nothing). DbError passes on.
    virtual bool nodeChosen(const QString &key, const QString &text) = 0;
    // Shows the loaded rows through the last box typed into.
    void setLoaded(QList<StockpileRow> rows);

private:
    void showFiltered();

    RowTableModel<StockpileRow> *m_model = nullptr;
    QList<StockpileRow> m_loaded;
    int m_amountColumn;
    FilterBox m_filterBox = FilterBox::None;
};

} // namespace lumba::stock
