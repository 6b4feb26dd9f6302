#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/RowTableModel.h"
#include "stock/StockPicks.h"

class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

// The goods picker: the goods type tree, the active goods of the chosen
// type with their stock (in the given warehouse, or over all warehouses),
// three filters on the loaded list. The caller sets ChoiceMode and the
// warehouse, shows it modally and reads GoodsID (empty: nothing chosen),
// GoodsName and UnitID.
class TFrmCK_GoodsChoice : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsChoice(AppContext &ctx, QWidget *parent = nullptr);

    QString ChoiceMode;
    QString WarehouseID;
    QString WarehouseName;
    QString GoodsID;
    QString GoodsName;
    QString UnitID;

    enum Col { ColGoodsID, ColGoodsName, ColUnitID, ColRealNumber, ColChengBen, ColNowAvgPrice, ColNowBuyPrice };

    QTreeWidget *Tv = nullptr;
    QLineEdit *EdtGoodsID = nullptr;
    QLineEdit *EdtGoodsName = nullptr;
    QLineEdit *EdtPinyinma = nullptr;
    QLineEdit *EdtWarehouse = nullptr;
    QPushButton *btnWarehouse = nullptr;
    QTableView *grid = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

    // The list's goods type.
    QString goodsTypeID() const { return m_typeId; }
    const RowTableModel<GoodsStockRow> &rows() const { return *m_model; }

    void LoadGoodsList();
    void TvChange(QTreeWidgetItem *item);
    void btnWarehouseClick();
    void btnOKClick();
    void filterBy(GoodsFilter column, const QString &text);

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows();

    RowTableModel<GoodsStockRow> *m_model = nullptr;
    QList<GoodsStockRow> m_loaded;
    QString m_typeId;
    GoodsFilter m_filter = GoodsFilter::Code;
    QString m_filterText;
    bool m_filtered = false;
};

} // namespace lumba::stock
