#pragma once

#include "dispatch/ui/ServiceLineViews.h"
#include "core/ui/Pub_UntLogoForm.h"

class QPushButton;
class QTabWidget;
class QTableView;

namespace lumba {

// "技师上钟监控": the services of a range of business days that ended early
// (偷钟), ended late (跑钟) or started late, by the thresholds of the
// dispatch settings, for every technician or one. Opening it first fills
// in the measured minutes of ended services and open service-start notices.
class TFrmMz_WaiterTouZhongPaoZhong : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterTouZhongPaoZhong(AppContext &ctx, QWidget *parent = nullptr);

    // Set before showing: "WaiterCode" when the code box takes employee
    // numbers, anything else for shift cards; a preset code is searched at once.
    QString CodeMode;
    QString PresetCode;

    dispatch::ServiceSearchBar *searchBar = nullptr;
    QTabWidget *pgcMonitor = nullptr;
    QTableView *gridEarlyEnd = nullptr;
    QTableView *gridLateEnd = nullptr;
    QTableView *gridLateStart = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnExit = nullptr;

    void btnSearchClick();
    void btnPrintClick();
    void btnExportClick();

    // The list of the active tab.
    dispatch::MonitorList currentList() const;
    const dispatch::ServiceLineModel *model(dispatch::MonitorList which) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    dispatch::ServiceLineModel *m_models[3] = {};
    dispatch::ServiceSearch m_lastSearch;
    bool m_shown = false;
};

} // namespace lumba
