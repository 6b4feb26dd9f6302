#pragma once

#include "frontdesk/Lockers.h"
#include "frontdesk/ui/EditGridModel.h"

#include <QWidget>

class QGroupBox;
class QPushButton;
class QTableView;

namespace lumba {
class AppContext;
class Prompter;
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// A locker as the grid edits it, with its number as stored.
struct LockerEdit
{
    LockerRow locker;
    QString storedCode;
};

// The locker types and the lockers of the type chosen, each grid edited in
// place with its own 新增, 删除 and 保存: the one locker set-up of the front
// desk's locker screen and of customer service's base data. A locker that
// is not free is deleted only after a question.
class LockerSetupPanel : public QWidget
{
    Q_OBJECT
public:
    // The front desk shows each locker's state, card and remark; customer
    // service only its number and stop flag.
    enum class Columns { Full, NumberAndStop };

    LockerSetupPanel(AppContext &ctx, Prompter &prompter, QWidget *parent, Columns columns = Columns::Full);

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

    // Reads the types afresh and shows the first one's lockers.
    void load();
    void qryCabinetTypeAfterScroll();
    void btnAddTypeClick();
    void btnSaveTypeClick();
    void btnDelTypeClick();
    void btnAddItemClick();
    void btnSaveItemClick();
    void btnDelItemClick();
    // Stores what is still typed in either grid (the window closes).
    void postPending();

    const QList<LockerTypeRow> &types() const { return m_types->rows(); }
    const QList<LockerEdit> &lockers() const { return m_lockers->rows(); }

private:
    Db &db() const;
    int currentType() const;
    int currentLocker() const;
    bool postTypes();
    bool postLockers();

    AppContext &m_ctx;
    Prompter &m_prompter;
    EditGridModel<LockerTypeRow> *m_types = nullptr;
    EditGridModel<LockerEdit> *m_lockers = nullptr;
    PendingRows m_pendingTypes;
    PendingRows m_pendingLockers;
    int m_shownType = -1;
};

} // namespace lumba::frontdesk
