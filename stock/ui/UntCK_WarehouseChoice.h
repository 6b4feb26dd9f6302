#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

// The warehouse picker ("选择仓库"): the store's branches and warehouses in
// a tree, or a warehouse found by its mnemonic code over all branches. The
// caller shows it modally and takes the result when WarehouseID and
// WarehouseName are both non-empty.
class TFrmCK_WarehouseChoice : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCK_WarehouseChoice(AppContext &ctx, QWidget *parent = nullptr);

    QString HotelID;
    QString WarehouseID;
    QString WarehouseName;

    QTreeWidget *Tv = nullptr;
    QLineEdit *EdtCkHlpCode = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    void LoadWarehouseTree();
    void TvChange(QTreeWidgetItem *item);
    void btnOKClick();
    void btnCloseClick();
    // Leaving by any way but 确定 empties the choice.
    void reject() override;

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The setting of the settings row that the stock windows read.
QString stockSetting(AppContext &ctx, const char *column);

} // namespace lumba::stock
