#pragma once

#include "core/ui/Pub_BaseWindows.h"

class QGroupBox;
class QTableView;

namespace lumba::dispatch {

class BreakGridModel;

// The holiday list ("休假管理"): the open holidays of the technicians. 休假
// enters a holiday, 休假清单 shows a technician's holidays, 销假 ends the
// current one by hand; start and end can be corrected in the grid.
class TFrmHR_WaiterBreak : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmHR_WaiterBreak(AppContext &ctx, QWidget *parent = nullptr);

    QGroupBox *grpDetail = nullptr;
    QTableView *DBGrid = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;

    void LoadList();
    void btnAddClick();  // 休假
    void btnDelClick();  // 休假清单
    void BtnSaveClick(); // 销假
    void btnPrintClick();
    void btnExportClick();

    BreakGridModel *model() const { return m_model; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    int currentRow() const;
    BreakGridModel *m_model = nullptr;
    bool m_shown = false;
};

} // namespace lumba::dispatch
