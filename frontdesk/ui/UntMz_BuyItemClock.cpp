// The order window's service clock: start and stop of the selected line's
// clock, the add clock with its dialog, and the change of start and end
// times. The clock itself is the dispatch area's, shared with the clock
// room; this file holds the window's checks and messages.
#include "frontdesk/ui/UntMz_BuyItem.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/ScreenAction.h"
#include "dispatch/ServiceClock.h"
#include "dispatch/TimeChange.h"
#include "dispatch/ui/ServiceLineDialogs.h"

namespace lumba::frontdesk {

using orders::OrderLine;

namespace {

// Failure text given to every runScreenAction in this file. Each follow-up step runs only when the
// call before it returned true.
const QString kClockFailure = QStringLiteral("操作失败!");

// Maps a draft refusal to its clocktext message. None, and any value not listed, gives an empty
// string.
QString draftRefusalText(dispatch::AddClockDraft::Refusal r)
{
    switch (r) {
    case dispatch::AddClockDraft::Refusal::ItemGone:
        return dispatch::clocktext::AddItemGone;
    case dispatch::AddClockDraft::Refusal::ParentGone:
        return dispatch::clocktext::AddParentGone;
    case dispatch::AddClockDraft::Refusal::None:
        break;
    }
    return {};
}

} // namespace

void TFrmMz_BuyItem::installClockCommands()
{
    onCommand(QStringLiteral("btnNowTime"), [this] { btnNowTimeClick(); });
    onCommand(QStringLiteral("btnHandEndTime"), [this] { btnHandEndTimeClick(); });
    onCommand(QStringLiteral("btnAddTime"), [this] { btnAddTimeClick(); });
    onCommand(QStringLiteral("btnChangeTime"), [this] { btnChangeTimeClick(); });
    onCommand(QStringLiteral("btnChangeEndTime"), [this] { btnChangeEndTimeClick(); });
}

void TFrmMz_BuyItem::btnNowTimeClick()
{
    if (const OrderLine *sel = selectedLine()) {
        // A copy, so the clock call works on a value that does not depend on the grid's rows,
        // which LoadLines replaces.
        const OrderLine line = *sel;
        dispatch::ClockOutcome out;
        // The reload needs only the start call itself to complete. A refusal is an ordinary
        // outcome: it is shown as text and the lines still reload.
        if (runScreenAction(prompter(), kClockFailure,
                            [&] { out = dispatch::ServiceClock(db(), context().clock).start(line); })) {
            if (!out.refusal.isEmpty())
                prompter().information(out.refusal);
            // A line changed elsewhere shows as it now stands.
            runScreenAction(prompter(), kClockFailure, [&] { LoadLines(); });
        }
    }
    focusCode();
}

void TFrmMz_BuyItem::btnHandEndTimeClick()
{
    if (const OrderLine *sel = selectedLine()) {
        const OrderLine line = *sel;
        dispatch::ClockOutcome out;
        if (runScreenAction(prompter(), kClockFailure,
                            [&] { out = dispatch::ServiceClock(db(), context().clock).stop(BuziDate, line); })) {
            if (!out.refusal.isEmpty())
                prompter().information(out.refusal);
            runScreenAction(prompter(), kClockFailure, [&] { LoadLines(); });
        }
    }
    focusCode();
}

void TFrmMz_BuyItem::btnAddTimeClick()
{
    const OrderLine *sel = selectedLine();
    if (!sel) {
        focusCode();
        return;
    }
    const OrderLine selected = *sel;
    bool allowed = false;
    // The add-clock right is read when the button is clicked. A failed read ends the command with
    // only the failure message. A missing right shows the common no-right notice.
    if (!runScreenAction(prompter(), kClockFailure, [&] { allowed = HasRight(dispatch::kAddClockRight); })) {
        focusCode();
        return;
    }
    if (!allowed) {
        ShowNoRight(prompter());
        focusCode();
        return;
    }
    // The selected line is checked before any dialog or database draft. Any non-empty refusal text
    // ends the command.
    if (const QString refusal = dispatch::addClockRefusal(selected); !refusal.isEmpty()) {
        prompter().information(refusal);
        focusCode();
        return;
    }
    // Null when no service-line dialogs are installed. The caption names the function for the
    // operator.
    auto *dialogs = dispatch::providedLineDialogs(context(), prompter(), QStringLiteral("技师加钟"));
    if (!dialogs) {
        focusCode();
        return;
    }

    dispatch::AddClockDraft draft;
    dispatch::AddClockRequest request;
    // The draft builds the added line from the adders' current place, the selected line and the
    // current hand's open time.
    request.at = m_adders.place();
    request.selected = selected;
    request.handOpenTime = m_adders.hand.OpenTime;
    if (!runScreenAction(prompter(), kClockFailure,
                         [&] { draft = dispatch::AddClock(db(), context().clock).draft(request); })) {
        focusCode();
        return;
    }
    if (!draft.ok()) {
        prompter().information(draftRefusalText(draft.refusal));
        focusCode();
        return;
    }

    // The dialog edits a copy of the drafted line. Only the answer "y" leads to finish; any other
    // answer writes nothing more.
    OrderLine added = draft.line;
    DialogResult() = dialogs->addTime(context(), this, added);
    if (DialogResult() == QLatin1String("y")) {
        QString refusal;
        if (runScreenAction(prompter(), kClockFailure, [&] {
                // A refusal from finish is shown only when the finish call itself completed.
                refusal = dispatch::AddClock(db(), context().clock)
                              .finish(draft.parent, added, {{0, 4, 118}, CurRoomDetailSN});
            })
            && !refusal.isEmpty())
            prompter().information(refusal);
        // The lines reload, and the totals too when this computer shows them. This happens even
        // after a failed or refused finish, so the grid shows what was actually written.
        runScreenAction(prompter(), kClockFailure, [&] {
            LoadLines();
            if (calcItemMoney())
                ShowHandTotals();
        });
    }
    focusCode();
}

void TFrmMz_BuyItem::btnChangeTimeClick()
{
    changeLineTime(false);
}

void TFrmMz_BuyItem::btnChangeEndTimeClick()
{
    changeLineTime(true);
}

void TFrmMz_BuyItem::changeLineTime(bool endTime)
{
    const OrderLine *sel = selectedLine();
    if (!sel) {
        focusCode();
        return;
    }
    OrderLine line = *sel;
    // True only when the session's isChangeTime text is exactly "y". The start or end gate uses
    // it, with the line, to refuse or to demand a supervisor.
    const bool mayChange = context().session.text(QStringLiteral("isChangeTime")) == QLatin1String("y");
    const dispatch::TimeChangeGate gate =
        endTime ? dispatch::endTimeChangeGate(line, mayChange) : dispatch::startTimeChangeGate(line, mayChange);
    if (!gate.refusal.isEmpty()) {
        prompter().information(gate.refusal);
        focusCode();
        return;
    }
    if (gate.needsAuthorisation) {
        AskSupervisor(dispatch::kChangeTimeAudit);
        // An empty answer or "n" from the supervisor prompt counts as declined.
        if (DialogResult().isEmpty() || DialogResult() == QLatin1String("n")) {
            focusCode();
            return;
        }
    }
    auto *dialogs = dispatch::providedLineDialogs(context(), prompter(), QStringLiteral("更改时间"));
    if (!dialogs) {
        focusCode();
        return;
    }
    // changeTime returns true only when it changed the line, and only then do the lines reload.
    if (dialogs->changeTime(context(), this, line, endTime ? dispatch::TimeKind::End : dispatch::TimeKind::Start))
        runScreenAction(prompter(), kClockFailure, [&] { LoadLines(); });
    focusCode();
}

} // namespace lumba::frontdesk
