#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "stock/GoodsMaster.h"

class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

// The goods type editor ("货品类别定义"): the type tree beside the fields
// of one type. New codes are drawn when the type is saved.
class TFrmCK_GoodsType : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsType(AppContext &ctx, QWidget *parent = nullptr);

    QString CurrentTypeID;

    QPushButton *btnAddChild = nullptr; // 新增子类 (btnAdd is 新增父类)
    QTreeWidget *Tv = nullptr;
    QLineEdit *EdtGoodsTypeName = nullptr;
    QLineEdit *EdtGoodsTypeID = nullptr;
    QLineEdit *EdtHpHlpCode = nullptr;
    QCheckBox *ChkTypeFlag = nullptr;

    // True while a new type waits for its save.
    bool inserting() const { return m_inserting; }

    void LoadTree();
    void TvChange(QTreeWidgetItem *item);
    void btnAddParentClick();
    void btnAddChildClick();
    void BtnSaveClick();
    void btnDelClick();

protected:
    void firstShow() override;

private:
    void showType(const QString &goodsTypeID);
    void startNew(QString parent);
    GoodsMaster master();

    GoodsTypeRow m_row;
    bool m_inserting = false;
    QString m_parent;
};

} // namespace lumba::stock
