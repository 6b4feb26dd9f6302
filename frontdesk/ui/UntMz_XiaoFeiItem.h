#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/ServiceItems.h"
#include "core/ui/RowTableModel.h"

#include <functional>

class QGroupBox;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::frontdesk {

struct FrontdeskData;

// The service items of one category (right 21): a flat tree of the
// categories beside a read-only grid; the editor opens on the grid's row.
class TFrmMz_XiaoFeiItem : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmMz_XiaoFeiItem(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_XiaoFeiItem() override;

    QString CurTypeID;
    QTreeWidget *TV = nullptr;
    QGroupBox *gbItems = nullptr;
    QTableView *gridItem = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *SpeedButton6 = nullptr;

    // How a modal window is shown; tests replace it to answer the editor.
    std::function<void(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { f->ShowModal(); };

    void FormShow();
    void ItemTypeTree();
    void TVChange(QTreeWidgetItem *node);
    void ShowItemList(const QString &typeId);
    void btnAddClick();
    void BtnEditClick();
    void ShowDetailForm(const QString &mode);
    void BtnSaveClick();
    void SpeedButton6Click();

protected:
    void firstShow() override { FormShow(); }
    void closeEvent(QCloseEvent *e) override;

private:
    void showCurrent();

    FrontdeskData &m_data;
    RowTableModel<ServiceItemRow> *m_model = nullptr;
};

} // namespace lumba::frontdesk
