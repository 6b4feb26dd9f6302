// The tool bar's actions of the clock room.
#include "core/BusinessDate.h"
#include "core/RecordValues.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/Prompter.h"
#include "core/ui/BillWindows.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/ui/dialogs/UntPub_CancelReason.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/DispatchSlip.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/ServiceClock.h"
#include "dispatch/TimeChange.h"
#include "dispatch/ui/PlateBoardView.h"
#include "dispatch/ui/DispatchPrinting.h"
#include "dispatch/ui/ServiceLineDialogs.h"
#include "dispatch/ui/UntMz_WaiterConsole.h"
#include "dispatch/ui/UntMz_WaiterGrade.h"
#include "dispatch/ui/UntMz_WaiterRoomException.h"
#include "dispatch/ui/UntMz_WaiterTouZhongPaoZhong.h"

#include <QLineEdit>
#include <QTableView>

namespace lumba {

using namespace dispatch;

namespace {

using values::kFailure;

} // namespace

bool TFrmMz_WaiterConsole::mayRun(char key)
{
    // clockRoomRight gives the right an action key needs; zero means none is needed, so the action
    // runs for every operator, else HasRight decides and a refusal shows the key's warning.
    const int right = clockRoomRight(key);
    if (right == 0 || HasRight(right))
        return true;
    prompter().warning(noRightMessage(key));
    return false;
}

// Delete-on-close is switched off so that closing does not free the dialog before readBack reads
// its fields; the delete below then frees it once. The result is what runModal returns, so a
// test's replacement decides it.
int TFrmMz_WaiterConsole::showDialog(QWidget *dialog, const std::function<void()> &readBack)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const int result = runModal(dialog);
    if (readBack)
        readBack();
    delete dialog;
    return result;
}

// m_actionRunning refuses a second action while one is open, and isRefreshOn pauses the refresh
// for the same span. The line is read fresh by its key, so checkClockRoomAction judges it as it
// stands now; a failed read runs nothing.
void TFrmMz_WaiterConsole::runAction(char key, const std::function<void(orders::OrderLine &)> &work)
{
    if (m_actionRunning || !mayRun(key))
        return;
    m_actionRunning = true;
    isRefreshOn = false;
    const ClockRoomSelection sel = selection();
    bool ok = true;
    std::optional<orders::OrderLine> line;
    if (!sel.currentKey.isEmpty())
        ok = runScreenAction(prompter(), kFailure, [&] { line = orders::readOrderLine(db(), sel.currentKey); });
    if (ok) {
        const ClockRoomVerdict verdict = checkClockRoomAction(key, sel, line);
        if (verdict.kind == ClockRoomVerdict::Refuse)
            prompter().information(verdict.message);
        else if (verdict.goesOn())
            work(*line);
    }
    // Refresh and the flag are restored on every path; cancel and transfer return focus to the
    // technician-number field, the other actions to the before-alert list.
    isRefreshOn = true;
    m_actionRunning = false;
    if (key == ClockRoomKey::Cancel || key == ClockRoomKey::Transfer)
        EdtWaiterCode->setFocus();
    else
        focusList(ClockRoomList::BeforeAlert);
}

// ---- dialogs on the line ----

ServiceLineDialogs *TFrmMz_WaiterConsole::lineDialogs(const QString &caption)
{
    return providedLineDialogs(context(), prompter(), caption);
}

void TFrmMz_WaiterConsole::btnChooseWaiterClick()
{
    // Only a "y" answer counts as done; it reloads both the line lists and the idle plates with
    // due bookings.
    runAction(ClockRoomKey::ChooseTechnician, [this](orders::OrderLine &line) {
        ServiceLineDialogs *dialogs = lineDialogs(QStringLiteral("选换技师"));
        if (!dialogs)
            return;
        // The choice writes the line with the queue moves, or refuses.
        ActionResult = dialogs->chooseTechnician(context(), this, line, false);
        if (ActionResult != QLatin1String("y"))
            return;
        runQuietly(QStringLiteral("clock room lines"), [&] { reloadLineLists(); });
        reloadPlatesAndReservations(); // at once, the pause notwithstanding
    });
}

void TFrmMz_WaiterConsole::OpenChangeShiftType()
{
    runAction(ClockRoomKey::ChangeKind, [this](orders::OrderLine &line) {
        ServiceLineDialogs *dialogs = lineDialogs(QStringLiteral("换上钟类型"));
        if (!dialogs)
            return;
        // The lists reload only when the dialog reports a change; without a dialog provider the
        // action ends after lineDialogs has told the operator.
        if (dialogs->changeShiftKind(context(), this, line))
            runQuietly(QStringLiteral("clock room lines"), [&] { reloadLineLists(); });
    });
}

void TFrmMz_WaiterConsole::btnChangeItemClick()
{
    runAction(ClockRoomKey::ChangeItem, [this](orders::OrderLine &line) {
        ServiceLineDialogs *dialogs = lineDialogs(QStringLiteral("换服务项目"));
        if (!dialogs)
            return;
        if (dialogs->changeServiceItem(context(), this, line))
            runQuietly(QStringLiteral("clock room lines"), [&] { reloadLineLists(); });
    });
}

void TFrmMz_WaiterConsole::btnPrintSlipClick()
{
    runAction(ClockRoomKey::PrintSlip, [this](orders::OrderLine &line) {
        // The slip is read by BuyItemLsh; when there is none nothing prints and nothing is said.
        // The read and the print share one runScreenAction.
        runScreenAction(prompter(), kFailure, [&] {
            if (const auto slip = readSlipLine(db(), line.BuyItemLsh))
                PrintDispatchSlip(context(), CurPosName, *slip);
        });
    });
}

void TFrmMz_WaiterConsole::TransferItem()
{
    runAction(ClockRoomKey::Transfer, [this](orders::OrderLine &line) {
        // Line transfer is a service looked up at each click; without it the not-yet-available
        // notice shows.
        auto *opener = context().services().find<LineTransferOpener>();
        if (!opener) {
            tellNotYetAvailable(prompter(), QStringLiteral("单项转牌"));
            return;
        }
        ActionResult = opener->openLineTransfer(context(), this, line.BuyItemLsh);
        if (ActionResult == QLatin1String("y"))
            runQuietly(QStringLiteral("clock room lines"), [&] { reloadLineLists(); });
    });
}

// ---- cancel ----

void TFrmMz_WaiterConsole::CancelItem()
{
    runAction(ClockRoomKey::Cancel, [this](orders::OrderLine &line) {
        // cancelRoute picks, from the line, the rules and the minutes MinutesSince counts between
        // BuyDishDate and SvrStartTime, whether a supervisor must authorise and whether a reason
        // is asked.
        std::optional<CancelRules> rules;
        if (!runScreenAction(prompter(), kFailure, [&] { rules = CancelRules::read(db(), context().session); }))
            return;
        const double minutes = MinutesSince(line.BuyDishDate, line.SvrStartTime);
        const CancelRoute route = cancelRoute(line, *rules, minutes);
        QString reason = kNoReasonGiven;
        if (route.supervisor) {
            const AuditOutcome outcome = AskAuditOperator ? AskAuditOperator()
                                                          : RequestSupervisorAudit(context(), this, QStringLiteral("ItemCancel"));
            // The auditor's name is kept even when authorisation is refused, but a refusal ends
            // the action before any write.
            KeyAuditName = outcome.AuditorName;
            if (!outcome.granted())
                return;
            // The authorisation asks the reason itself where one is wanted.
            if (route.askReason)
                reason = outcome.AuditResult;
        } else {
            KeyAuditName = context().session.employeName();
            if (route.askReason) {
                if (AskCancelReason) {
                    reason = AskCancelReason();
                } else {
                    auto *dlg = new TFrmPub_CancelReason(context(), this);
                    showDialog(dlg, [&] { reason = dlg->Reason; });
                }
            }
        }
        // An abandoned ("n") or empty reason, or no operator name, stops the cancel before the
        // database is touched.
        if (reason == QLatin1String("n") || reason.isEmpty() || KeyAuditName.isEmpty())
            return;
        bool cancelled = false;
        if (!runScreenAction(prompter(), kFailure, [&] {
                cancelled = cancelClockRoomLine(db(), context().clock, BuziDate, line.BuyItemLsh, KeyAuditName, reason,
                                                CurPosName);
            }))
            return;
        // False means cancelClockRoomLine did not cancel the line; only the before-alert list
        // reloads either way.
        if (!cancelled)
            prompter().information(kTableRefreshed);
        runQuietly(QStringLiteral("clock room lines"), [&] { LoadBeforeAlert(); });
    });
}

// ---- the actions without a line ----

void TFrmMz_WaiterConsole::btnExceptionClick()
{
    if (!mayRun(ClockRoomKey::Forced))
        return;
    auto *dlg = new TFrmMz_WaiterRoomException(context(), this);
    bool changed = false;
    // Only isChanged "y" reloads the plates and due bookings.
    showDialog(dlg, [&] { changed = dlg->isChanged == QLatin1String("y"); });
    if (changed)
        reloadPlatesAndReservations();
    focusList(ClockRoomList::BeforeAlert);
}

void TFrmMz_WaiterConsole::btnMonitorClick()
{
    // The technician views need no right here.
    auto *dlg = new TFrmMz_WaiterTouZhongPaoZhong(context(), this);
    dlg->CodeMode = QStringLiteral("WaiterCode");
    showDialog(dlg);
    focusList(ClockRoomList::BeforeAlert);
}

void TFrmMz_WaiterConsole::btnWaiterGradeClick()
{
    auto *dlg = new TFrmMz_WaiterGrade(context(), this);
    dlg->CodeMode = QStringLiteral("WaiterCode");
    showDialog(dlg);
    focusList(ClockRoomList::BeforeAlert);
}

void TFrmMz_WaiterConsole::btnQuickOrderClick()
{
    if (!mayRun(ClockRoomKey::QuickOrder))
        return;
    auto *opener = context().services().find<QuickOrderOpener>();
    if (!opener) {
        tellNotYetAvailable(prompter(), QStringLiteral("下单派工"));
    } else {
        // A "y" answer reloads the before-alert list and the plates; focus returns to the number
        // field even when the service is missing.
        ActionResult = opener->openQuickOrder(context(), this, QStringLiteral("ZF"));
        if (ActionResult == QLatin1String("y")) {
            runQuietly(QStringLiteral("clock room lines"), [&] { LoadBeforeAlert(); });
            reloadPlatesAndReservations();
        }
    }
    EdtWaiterCode->setFocus();
}

// ---- the service clock ----

void TFrmMz_WaiterConsole::btnStartClockClick()
{
    runAction(ClockRoomKey::Start, [this](orders::OrderLine &line) {
        ClockOutcome started;
        if (!runScreenAction(prompter(), kFailure,
                             [&] { started = ServiceClock(db(), context().clock).writeStart(line, Restart::Refused); }))
            return;
        if (!started.done)
            prompter().information(kTableRefreshed); // started, ended or settled at another workstation meanwhile
        runQuietly(QStringLiteral("clock room lines"), [&] { reloadLineLists(); });
    });
}

void TFrmMz_WaiterConsole::EndItemClock()
{
    runAction(ClockRoomKey::End, [this](orders::OrderLine &line) {
        ClockOutcome ended;
        // The console lists running rotation lines only, which the service
        // clock ends through the queue engine.
        if (!runScreenAction(prompter(), kFailure,
                             [&] { ended = ServiceClock(db(), context().clock).writeStop(BuziDate, line); }))
            return;
        if (!ended.done)
            prompter().information(kTableRefreshed); // ended at another workstation meanwhile
        runQuietly(QStringLiteral("clock room lines"), [&] { reloadLineLists(); });
    });
}

void TFrmMz_WaiterConsole::btnChangeStartClick()
{
    runAction(ClockRoomKey::ChangeStart, [this](orders::OrderLine &line) {
        ServiceLineDialogs *dialogs = lineDialogs(QStringLiteral("改起钟"));
        if (!dialogs)
            return;
        if (dialogs->changeTime(context(), this, line, TimeKind::Start))
            runQuietly(QStringLiteral("clock room lines"), [&] { reloadLineLists(); });
    });
}

void TFrmMz_WaiterConsole::btnAddClockClick()
{
    runAction(ClockRoomKey::AddClock, [this](orders::OrderLine &line) {
        addClockOn(line);
        // Whatever the dialog answered, the lists show the outcome at once.
        runQuietly(QStringLiteral("clock room lines"), [&] { reloadLineLists(); });
    });
}

// Works in three phases: checks that read the database, a draft of the new line, and the write
// after the add-time dialog; each database step returns on failure after kFailure.
void TFrmMz_WaiterConsole::addClockOn(const orders::OrderLine &line)
{
    ServiceLineDialogs *dialogs = lineDialogs(QStringLiteral("加钟"));
    if (!dialogs)
        return;
    // The item, the hand (for the promotion time) and the line as it stands.
    QString refusal;
    std::optional<QString> openTime;
    if (!runScreenAction(prompter(), kFailure, [&] {
            if (!catalogueHasItem(db(), line.DishSN)) {
                refusal = kAddClockItemGone;
            } else if (DispatchSettings::read(db()).text("TeJiaFlag") != QLatin1String("y")) {
                openTime = handOpenTime(db(), line.KTSN, line.RoomDetailSN);
                if (!openTime)
                    refusal = kAddClockHandGone;
            }
        }))
        return;
    if (!refusal.isEmpty()) {
        prompter().information(refusal);
        return;
    }
    // A false answer from boardBusinessDate ends the add with no message from this method.
    if (!boardBusinessDate(*this))
        return;

    AddClockRequest request;
    request.selected = line;
    request.handOpenTime = openTime.value_or(QString());
    orders::OrderPlace &at = request.at;
    // Where the line stands comes from the selected line; position, date, shift, operator and time
    // come from the console and its session.
    at.KTSN = line.KTSN;
    at.YKSN = line.YKSN;
    at.RoomDetailSN = line.RoomDetailSN;
    at.RoomDetailName = line.RoomDetailName;
    at.DiningRoomSN = line.DiningRoomSN;
    at.DishCardSn = line.DishCardSn;
    at.HotelID = line.HotelID;
    at.CurPosName = CurPosName;
    at.BusinessDate = BuziDate;
    at.ShiftName = BanCiName;
    at.OperatorCode = context().session.employeSN();
    at.OperatorName = context().session.employeName();
    at.now = context().clock.now();

    std::optional<AddClockDraft> draft;
    if (!runScreenAction(prompter(), kFailure, [&] { draft = AddClock(db(), context().clock).draft(request); }))
        return;
    // The draft's own refusals each show their message and end the add.
    if (draft->refusal == AddClockDraft::Refusal::ItemGone) {
        prompter().information(kAddClockItemGone);
        return;
    }
    if (draft->refusal == AddClockDraft::Refusal::ParentGone) {
        prompter().information(kAddClockParentGone);
        return;
    }
    orders::OrderLine added = draft->line;
    // The draft line is filled from the parent and the place before the add-time dialog edits it;
    // nothing is written unless that answers "y".
    applyClockRoomAddClock(added, draft->parent, at);
    ActionResult = dialogs->addTime(context(), this, added);
    if (ActionResult != QLatin1String("y"))
        return;
    AddClockRevival revival;
    // The revival names Idle and Reserved and the parent's hand; finish returns text that is shown
    // when not empty.
    revival.fromStates = {WaiterSvrStatus::Idle, WaiterSvrStatus::Reserved};
    revival.plateHand = draft->parent.RoomDetailSN;
    QString notAdded;
    if (runScreenAction(prompter(), kFailure,
                        [&] { notAdded = AddClock(db(), context().clock).finish(draft->parent, added, revival); })
        && !notAdded.isEmpty())
        prompter().information(notAdded);
}

} // namespace lumba
