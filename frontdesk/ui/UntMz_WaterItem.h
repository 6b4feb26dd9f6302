#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/BarGoods.h"
#include "core/ui/RowTableModel.h"

#include <functional>

class QGroupBox;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::frontdesk {

struct FrontdeskData;

// The bar goods of one goods type (right 21): the bar's goods types beside
// a read-only grid of their goods; the editor opens on the grid's row.
class TFrmMz_WaterItem : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmMz_WaterItem(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_WaterItem() override;

    QString CurTypeID;
    QString CurTypeName;
    QTreeWidget *tv = nullptr;
    QGroupBox *gbGoods = nullptr;
    QTableView *gridGoods = nullptr;
    QPushButton *SpeedButton1 = nullptr; // 打印
    QPushButton *SpeedButton6 = nullptr; // 导出

    std::function<void(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { f->ShowModal(); };

    void FormShow();
    void ItemTypeTree();
    void tvChange(QTreeWidgetItem *node);
    void ShowGoodsList(const QString &typeId);
    void btnAddClick();
    void BtnSaveClick(); // 编辑
    void ShowDetailForm(const QString &mode);
    void SpeedButton1Click();
    void SpeedButton6Click();

protected:
    void firstShow() override { FormShow(); }
    void closeEvent(QCloseEvent *e) override;

private:
    void showCurrent();

    FrontdeskData &m_data;
    RowTableModel<BarGoodRow> *m_model = nullptr;
};

} // namespace lumba::frontdesk
