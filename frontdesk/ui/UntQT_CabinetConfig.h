#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "frontdesk/Lockers.h"
#include "frontdesk/ui/EditGridModel.h"

class QGroupBox;
class QTableView;

namespace lumba::frontdesk {

// A locker as the grid edits it, with its number as stored.
struct LockerEdit
{
    LockerRow locker;
    QString storedCode;
};

// 储物柜设置: the locker types, and the lockers of the type chosen, each
// grid edited in place with its own 新增, 删除 and 保存.
class TFrmQT_CabinetConfig : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmQT_CabinetConfig(AppContext &ctx, QWidget *parent = nullptr);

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

    void FormShow();
    void qryCabinetTypeAfterScroll();
    void btnAddTypeClick();
    void btnSaveTypeClick();
    void btnDelTypeClick();
    void btnAddItemClick();
    void btnSaveItemClick();
    void btnDelItemClick();

    const QList<LockerTypeRow> &types() const { return m_types->rows(); }
    const QList<LockerEdit> &lockers() const { return m_lockers->rows(); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    int currentType() const;
    int currentLocker() const;
    bool postTypes();
    bool postLockers();

    EditGridModel<LockerTypeRow> *m_types = nullptr;
    EditGridModel<LockerEdit> *m_lockers = nullptr;
    PendingRows m_pendingTypes;
    PendingRows m_pendingLockers;
    int m_shownType = -1;
    bool m_shown = false;
};

} // namespace lumba::frontdesk
