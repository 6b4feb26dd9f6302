#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "hr/LeaveBills.h"

class QTableView;

namespace lumba::hr {

// The technicians' return from leave ("技师销假"): on opening the ended
// leaves come back (when the dispatch settings say so) and the current ones
// go on leave; the list shows every technician's bill not yet returned,
// approved or not. "技师请假销假" returns the selected technician at once
// and makes him idle at the end of his queues. The routines' failures on
// opening are logged, not shown.
class TFrmHR_CancelHoliday : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmHR_CancelHoliday(AppContext &ctx, QWidget *parent = nullptr);

    QTableView *grid = nullptr;
    RowTableModel<LeaveBill> *model() const { return m_model; }

    // Returns the ended leaves again, then lists the open ones.
    void RefreshLeaveList();
    void btnAddClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    RowTableModel<LeaveBill> *m_model = nullptr;
    bool m_opened = false;
};

} // namespace lumba::hr
