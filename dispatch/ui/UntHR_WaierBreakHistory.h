#pragma once

#include "core/ui/Pub_BaseWindows.h"

class QLabel;
class QTableView;

namespace lumba::dispatch {

class BreakGridModel;

// "休假清单": every holiday of one technician, oldest first, read-only.
// 上一员工 and 下一员工 step to the technician before or after him among
// those who have holidays.
class TFrmHR_WaierBreakHistory : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmHR_WaierBreakHistory(AppContext &ctx, QWidget *parent = nullptr);

    QString EmployeSN; // in: the technician shown

    QLabel *lblEmploye = nullptr;
    QTableView *DBGrid = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;

    void LoadHistory();
    void btnPriorClick();
    void btnNextClick();

    BreakGridModel *model() const { return m_model; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void step(int by);
    BreakGridModel *m_model = nullptr;
    bool m_shown = false;
};

} // namespace lumba::dispatch
