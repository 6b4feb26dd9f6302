#pragma once

#include "dispatch/ui/QueueLookupList.h"
#include "core/dialogs/SupervisorAudit.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "dispatch/ClockRoom.h"
#include "dispatch/ui/ClockRoomModels.h"

#include <QHash>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QWidget;

namespace lumba {

namespace dispatch {
class ServiceLineDialogs;
}
class TCodeEdMlt;

// "上钟控制": the clock room's working screen. The running technician
// lines of every guest in three lists by alert state (before the alert,
// alerted, time up) with the minutes left and waited, the idle plates of one
// queue and the technician bookings that are due, re-read by two timers.
// The tool bar's actions (each with its letter key) start, re-time, end and
// extend service clocks, change technician, kind or item, cancel, move or
// print a line, and open the quick order, the forced status and two
// technician views.
class TFrmMz_WaiterConsole : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterConsole(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_WaiterConsole() override;

    // How a dialog of the console is run (tests replace it so that nothing
    // blocks); the console frees the dialog afterwards.
    std::function<int(QWidget *)> runModal;
    // The cancel reason ("n" when abandoned) and the ItemCancel
    // authorisation; the dialogs unless a test answers.
    std::function<QString()> AskCancelReason;
    std::function<AuditOutcome()> AskAuditOperator;

    // Working state.
    dispatch::ClockRoomList CurrentList = dispatch::ClockRoomList::BeforeAlert;
    QString SelectedItemLsh;
    bool isRefreshOn = false;
    QString ActionResult, KeyAuditName;
    QString CurPosName;
    QString WaiterGroupID; // the queue whose idle plates show

    // The lists.
    QTableView *grdBeforeAlert = nullptr;
    QTableView *grdAlerted = nullptr;
    QTableView *grdTimeUp = nullptr;
    QTableView *grdIdleWaiters = nullptr;
    QTableView *grdDueReservations = nullptr;
    QGroupBox *gbBeforeAlert = nullptr;
    dispatch::ClockRoomLineModel *mdlBeforeAlert = nullptr;
    dispatch::ClockRoomLineModel *mdlAlerted = nullptr;
    dispatch::ClockRoomLineModel *mdlTimeUp = nullptr;
    dispatch::NumberedRowModel<dispatch::IdlePlate> *mdlIdleWaiters = nullptr;
    RowTableModel<dispatch::DueBooking> *mdlDueReservations = nullptr;

    TCodeEdMlt *EdtWaiterGroupName = nullptr;
    QLineEdit *EdtWaiterCode = nullptr; // "工号定位"
    QPushButton *btnBbWaiter = nullptr;
    QPushButton *btnRightPanel = nullptr; // the hot spot that shows the right-hand panel
    QWidget *pnlRight = nullptr;
    QPushButton *btnExit = nullptr;
    QTimer *ShiftWaiterRoomTimerAlert = nullptr;
    QTimer *NullWaiterRoomTimerAlert = nullptr;
    // The tool bar's buttons by their key (E ... Z, "+").
    QPushButton *toolButton(QChar key) const { return m_tools.value(key.toUpper()); }

    void LoadBeforeAlert();
    // The alerted and time-up lists come from one read of the alerted lines.
    void LoadAlerted(const dispatch::AlertLists &lists);
    void LoadTimeUp(const dispatch::AlertLists &lists);
    void LoadIdleWaiters();
    void LoadDueReservations();
    // The timers' steps (F4 and F8 set isRefreshOn first).
    void RefreshLineLists();
    void RefreshPlatesAndReservations();
    void btnBbWaiterClick();
    // Enter in the technician-number field.
    void LocateWaiterCode();

    // The actions of the tool bar.
    void btnStartClockClick();
    void btnChangeStartClick();
    void EndItemClock();
    void btnAddClockClick();
    void btnChooseWaiterClick();
    void btnPrintSlipClick();
    void OpenChangeShiftType();
    void btnExceptionClick();
    void CancelItem();
    void btnChangeItemClick();
    void btnMonitorClick();
    void btnWaiterGradeClick();
    void TransferItem();
    void btnQuickOrderClick();

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar(QWidget *bar);
    QWidget *buildLists();
    QWidget *buildRightPanel();
    void FormShow();
    // The queue list's current row goes into the field and its plates load.
    void showQueue(int row);
    void followBeforeAlertRow();
    QTableView *listView(dispatch::ClockRoomList list) const;
    dispatch::ClockRoomSelection selection() const;
    dispatch::ClockRoomLineModel *listModel(dispatch::ClockRoomList list) const;
    void focusList(dispatch::ClockRoomList list);
    // The line dialogs of the dispatch area; none (after telling so) when
    // this installation lacks them.
    dispatch::ServiceLineDialogs *lineDialogs(const QString &caption);
    // True when the operator holds the action's right; else the warning.
    bool mayRun(char key);
    // Add clock on the checked line: the new line, the add-time dialog and
    // the extended line and plate afterwards.
    void addClockOn(const orders::OrderLine &line);
    // Runs an action: its right, the pause of the refresh while it works on
    // a line, the checks on the current line and the focus afterwards.
    void runAction(char key, const std::function<void(orders::OrderLine &)> &work);
    bool handleKey(QKeyEvent *key);
    bool textFieldHasFocus() const;
    // Shows a dialog through runModal and frees it; the dialog's result.
    int showDialog(QWidget *dialog, const std::function<void()> &readBack = {});
    // The reloads without the refresh pause (after the actions that ask for them).
    void reloadLineLists();
    void reloadPlatesAndReservations();

    TypedLookupList<dispatch::NamedKey> *qryWaiterGroup = nullptr;
    QHash<QChar, QPushButton *> m_tools;
    bool m_actionRunning = false;
    bool m_restoringRow = false; // a reload puts the current row back: not a move
};

} // namespace lumba
