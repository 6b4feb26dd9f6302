#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "stock/StockSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

// The stock settings on four pages shown by flat buttons: warehouses of
// the operator's store and its branches, units, unit conversions for
// recipes and supplier types. 新增, 删除 and 保存 act on the page shown.
class TFrmCK_Other : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCK_Other(AppContext &ctx, QWidget *parent = nullptr);

    enum PageIndex { PageWarehouse, PageUnit, PageTransform, PageProviderType };

    QString CurrentWarehouseID;
    QString CurrentHotelID;

    QList<QPushButton *> pageButtons;
    QStackedWidget *pages = nullptr;
    // 仓库定义
    QTreeWidget *Tv = nullptr;
    QLineEdit *EdtWarehouseName = nullptr;
    QLineEdit *EdtPlace = nullptr;
    QLineEdit *EdtWarehouseID = nullptr;
    QLineEdit *EdtCkHlpCode = nullptr;
    QCheckBox *ChkStop = nullptr;
    // 货品单位
    QLineEdit *EdtUnitName = nullptr;
    QLineEdit *EdtUnitID = nullptr;
    QTableView *gridUnit = nullptr;
    // 配料单位转换
    QComboBox *cbLargeUnit = nullptr;
    QComboBox *cbSmallUnit = nullptr;
    QLineEdit *EdtTransformNumber = nullptr;
    QTableView *gridTransform = nullptr;
    // 供应商类别
    QLineEdit *EdtProviderTypeName = nullptr;
    QLineEdit *EdtProviderTypeID = nullptr;
    QTableView *gridProviderType = nullptr;

    const RowTableModel<UnitRow> &units() const { return *m_units; }
    const RowTableModel<UnitTransformRow> &transforms() const { return *m_transforms; }
    const RowTableModel<ProviderTypeRow> &providerTypes() const { return *m_providerTypes; }
    int page() const;
    void showPage(int index);

    void LoadWarehouseTree();
    void TvChange(QTreeWidgetItem *item);
    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();

protected:
    void firstShow() override;

private:
    StockSettings settings();
    void loadLists();
    void showWarehouse(const std::optional<WarehouseRow> &row);
    void showUnit(int r);
    void showTransform(int r);
    void showProviderType(int r);
    int currentOf(QTableView *grid) const;

    RowTableModel<UnitRow> *m_units = nullptr;
    RowTableModel<UnitTransformRow> *m_transforms = nullptr;
    RowTableModel<ProviderTypeRow> *m_providerTypes = nullptr;
    WarehouseRow m_warehouse;
    bool m_warehouseShown = false;
    bool m_newWarehouse = false;
    QString m_newWarehouseParent;
    // The code each page's shown row is stored under; empty for a new row.
    QString m_unitStored, m_transformStored, m_providerTypeStored;
    bool m_unitNew = false, m_transformNew = false, m_providerTypeNew = false;
};

} // namespace lumba::stock
