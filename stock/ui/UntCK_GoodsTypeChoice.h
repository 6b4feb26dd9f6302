#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

// The goods type picker ("选择货品类别"): the type tree; ChoiceMode "CK"
// leaves out the front desk's stock item types. The caller takes
// GoodsTypeID and GoodsTypeName when both are non-empty.
class TFrmCK_GoodsTypeChoice : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsTypeChoice(AppContext &ctx, QWidget *parent = nullptr);

    QString ChoiceMode;
    QString GoodsTypeID;
    QString GoodsTypeName;

    QTreeWidget *Tv = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

    void TvChange(QTreeWidgetItem *item);
    void btnOKClick();
    void btnExitClick();
    // Leaving by any way but 确定 changes nothing for the caller.
    void reject() override;

protected:
    void firstShow() override;
};

} // namespace lumba::stock
