#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/ui/LockerSetupPanel.h"

class QGroupBox;
class QTableView;

namespace lumba::frontdesk {

// 储物柜设置: the locker types, and the lockers of the type chosen, each
// grid edited in place with its own 新增, 删除 and 保存 (the locker set-up
// panel that customer service's base data shows as well).
class TFrmQT_CabinetConfig : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmQT_CabinetConfig(AppContext &ctx, QWidget *parent = nullptr);

    LockerSetupPanel *panel = nullptr;
    QGroupBox *gbType = nullptr;
    QTableView *gridType = nullptr;
    QPushButton *btnAddType = nullptr;
    QPushButton *btnDelType = nullptr;
    QPushButton *btnSaveType = nullptr;
    QGroupBox *gbItem = nullptr;
    QTableView *gridItem = nullptr;
    QPushButton *btnAddItem = nullptr;
    QPushButton *btnDelItem = nullptr;
    QPushButton *btnSaveItem = nullptr;

    void FormShow() { panel->load(); }
    void qryCabinetTypeAfterScroll() { panel->qryCabinetTypeAfterScroll(); }
    void btnAddTypeClick() { panel->btnAddTypeClick(); }
    void btnSaveTypeClick() { panel->btnSaveTypeClick(); }
    void btnDelTypeClick() { panel->btnDelTypeClick(); }
    void btnAddItemClick() { panel->btnAddItemClick(); }
    void btnSaveItemClick() { panel->btnSaveItemClick(); }
    void btnDelItemClick() { panel->btnDelItemClick(); }

    const QList<LockerTypeRow> &types() const { return panel->types(); }
    const QList<LockerEdit> &lockers() const { return panel->lockers(); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool m_shown = false;
};

} // namespace lumba::frontdesk
