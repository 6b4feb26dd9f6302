#pragma once

#include "hr/RosterPlanning.h"
#include "hr/ui/ShiftGrid.h"
#include "hr/ui/UntPub_UntHRrightMain.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace lumba::hr {

class EmployeeCheckList;
class RosterCalendar;

// The schedule dialog ("考勤排班"): for one month and one node of the tree,
// the employees without a roster and those with one; gives the chosen
// shift to the days selected in the calendar (手动排班), copies one
// employee's roster to others (复制排班) and deletes rosters (删除已排班).
// Each action changes the month wholly or not at all.
class TfrmKQ_PaiBanDetail : public TFrmPub_UntHRrightMain
{
    Q_OBJECT
public:
    explicit TfrmKQ_PaiBanDetail(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *EdtMonth = nullptr;
    QTableView *gridBanCi = nullptr;
    EmployeeCheckList *lstWithout = nullptr; // "未排班员工列表"
    EmployeeCheckList *lstWith = nullptr;    // "已排班员工列表"
    RosterCalendar *calendar = nullptr;
    QLabel *lblHelp = nullptr; // 操作说明
    QPushButton *btnDelRoster = nullptr;
    QPushButton *btnManual = nullptr;
    QPushButton *btnCopy = nullptr;
    ShiftModel *shiftModel() const { return m_shifts; }

    // The month shown, "yyyy-MM".
    QString month() const;
    // The key of the tree node whose employees are listed.
    QString nodeKey() const { return m_nodeKey; }

    void btnManualClick();
    void btnCopyClick();
    void btnDelRosterClick();
    void RefreshLists();

protected:
    void showEvent(QShowEvent *e) override;
    void tvChange(QTreeWidgetItem *item) override;

private:
    void monthChanged();
    void drawCalendar();

    ShiftModel *m_shifts = nullptr;
    QString m_nodeKey;
    bool m_opened = false;
};

} // namespace lumba::hr
