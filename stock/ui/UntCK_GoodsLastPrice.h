#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/PriceReports.h"
#include "stock/ReportRows.h"

class QLineEdit;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

// The last purchase prices ("货品最近进价表"): the goods of the chosen type
// and its sub-types, stopped ones too, with the moving average and the
// last, highest and lowest purchase prices. Enter closes the window.
class TFrmCK_GoodsLastPrice : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsLastPrice(AppContext &ctx, QWidget *parent = nullptr);

    QTreeWidget *tv = nullptr;
    QTableView *DataGrid = nullptr;
    QLineEdit *EdtGoodsID = nullptr;
    QLineEdit *EdtGoodsName = nullptr;

    const RowTableModel<LastPriceRow> &rows() const { return *m_model; }
    QString currentType() const { return m_typeID; }

    void tvChange(QTreeWidgetItem *item);
    // Prints the grid titled "货品最近进价明细表"; answers the PDF written
    // when printing goes to files.
    QString BtnSaveClick();
    void btnDelClick();

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void list();
    void showFiltered();

    RowTableModel<LastPriceRow> *m_model = nullptr;
    QList<LastPriceRow> m_loaded;
    QString m_typeID;
    FilterBox m_filterBox = FilterBox::None;
};

} // namespace lumba::stock
