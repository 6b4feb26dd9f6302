#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "dispatch/WaiterLevels.h"
#include "dispatch/WaiterSetup.h"

class QTableView;

namespace lumba {

// "技师绑定项目": the items each technician on the job serves. When the
// dispatch settings choose technicians by item, the dispatch dialog offers
// for an item only the technicians bound to it.
class TFrmMz_WaiterBindItem : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterBindItem(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *gridWaiter = nullptr;
    QTableView *gridBound = nullptr;
    QTableView *gridOffered = nullptr;
    QPushButton *btnLeft = nullptr;
    QPushButton *btnRight = nullptr;

    RowTableModel<dispatch::OnlineWaiter> *waiters = nullptr;
    RowTableModel<dispatch::WaiterItem> *bound = nullptr;
    RowTableModel<dispatch::TechnicianItem> *offered = nullptr;

    // The current technician's code; empty when the list is empty.
    QString currentWaiter() const;
    void btnLeftClick();
    void btnRightClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void waiterChanged();
    void loadBound();
    void loadOffered();
    bool m_shown = false;
};

} // namespace lumba
