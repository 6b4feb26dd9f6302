#pragma once

#include "orders/OrderLine.h"
#include "orders/OrderLineDefaults.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class OperatorSession;
class Clock;
class Db;
} // namespace lumba

// What the clock room (the desk that starts and ends the technicians'
// service clocks) shows and checks: the running technician lines in three
// lists by alert state, the idle plates of a queue, the due technician
// bookings, and the rules by which its actions refuse or go on. Widget-free:
// the console screen reads these and asks the operator.
namespace lumba::dispatch {

// The three lists of running lines the console's actions apply to.
enum class ClockRoomList {
    BeforeAlert, // "[B]提醒前": not yet alerted (isPopAlertFlg other than "y")
    Alerted,     // "[C]已提醒": alerted, the planned end still ahead
    TimeUp,      // "[D]已到钟": alerted, the planned end passed
};

// Where the planned end of a started line stands against now. Dates
// ("yyyy-MM-dd") and times ("HH:mm") compare as texts; D is the calendar
// date the clock started (BuyDishDate), S and E the start and end.
enum class ServiceEnd {
    Neither, // in no list: a date ahead of today, or a line that ran past
             // midnight looked at before its start
    Ahead,   // alerted
    Passed,  // time up
};
// A start equal to the end counts as a service within one day (it never
// runs past midnight), so that a line stands in one list only.
ServiceEnd serviceEnd(const QString &buyDishDate, const QString &start, const QString &end, const QDateTime &now);

// One running technician line as the three lists show it.
struct ClockRoomLine
{
    QString BuyItemLsh, WaiterCode, WaiterName, RoomDetailName, WaiterPzTime, SvrStartTime, SvrEndTime;
    QString NowShift, DishName, AdminName, Operator, WaiterGroupID, WaiterQiZhongFlag, BuyDishDate, isTime;
    int TimeMuch = 0;
    double Number = 0;
    // "余时" and "延时" in whole minutes; empty when the line's times do
    // not allow them (before-alert list only).
    std::optional<int> OverTimeMuch, WaiterOverTimeMuch;

    bool hasTechnician() const { return !WaiterCode.trimmed().isEmpty(); }
    bool operator==(const ClockRoomLine &) const = default;
};

// Row colours of the before-alert list.
enum class LineColour {
    Default,
    NoTechnician, // red: nobody sent yet
    NotStarted,   // green: sent, the clock not started
};
LineColour lineColour(const ClockRoomLine &line);

// "延时": minutes the technician has been on his way since dispatch: up to
// the start once the clock started, else up to now; past midnight adds a
// day. Empty when the dispatch time, technician, start or end is missing or
// malformed, or the date is not a date.
std::optional<int> waitingMinutes(const ClockRoomLine &line, const QDateTime &now);
// "余时": minutes left of the service of TimeMuch × Number minutes, by the
// start date and times (0 once it is over or on any date it cannot tell).
// Empty under the same conditions as waitingMinutes.
std::optional<int> remainingMinutes(const ClockRoomLine &line, const QDateTime &now);

// "Now" as the two computed columns read it, worked out once for a whole
// list rather than once per line and column: a refresh of a few hundred
// lines otherwise spends more on the clock than on reading the rows.
struct ListMoment
{
    explicit ListMoment(const QDateTime &now);
    QDate today;
    int minutes = 0; // since midnight
};
// Both columns of one line, its times read once.
struct LineMinutes
{
    std::optional<int> remaining; // "余时", as remainingMinutes
    std::optional<int> waiting;   // "延时", as waitingMinutes
};
LineMinutes lineMinutes(const ClockRoomLine &line, const ListMoment &now);

// The before-alert list: every running rotation line that needs a
// technician and is not alerted, unstarted lines first, then by planned end.
// hideUntimedDispatched leaves out untimed lines that already have a
// technician (this computer's isHideWaiterNoTimeRecord). One query.
QList<ClockRoomLine> loadBeforeAlert(Db &db, const QDateTime &now, bool hideUntimedDispatched);

// The alerted and the time-up list, by planned end, from one query.
struct AlertLists
{
    QList<ClockRoomLine> alerted;
    QList<ClockRoomLine> timeUp;
};
AlertLists loadAlertLists(Db &db, const QDateTime &now);

// A dispatchable plate of a queue (SvrStatus 0, 4 or 118).
struct IdlePlate
{
    int SvrOrder = 0;
    QString WaiterCode, Sex, SvrShift, WaiterMemo;
    bool operator==(const IdlePlate &) const = default;
};
// The dispatchable plates of the queue in queue order. With a business
// date only the blank-board ones: no counting service since before that
// date (SvrDate earlier, empty or NULL).
QList<IdlePlate> loadIdlePlates(Db &db, const QString &waiterGroupId, const QString &blankBoardBefore = {});

// A technician booking whose lock moment has come, still open.
struct DueBooking
{
    qint64 OpLsh = 0;
    QString WaiterAreaCode, Phone, OrderTime, Operator;
    bool operator==(const DueBooking &) const = default;
};
QList<DueBooking> loadDueBookings(Db &db, const QDateTime &now);

// A refresh period in milliseconds from the stored seconds; 0 or less (or
// an empty setting) is 60 seconds.
int refreshPeriodMs(int seconds);

// The technician-number field keeps digits and the like only: letters act
// as commands and "*", "+", "-", "/" are keypad operators, so they are
// taken out of what was typed or pasted.
QString stripCommandCharacters(const QString &typed);

// ---- actions ----

// The console's actions by their key.
namespace ClockRoomKey {
inline constexpr char Start = 'E';
inline constexpr char ChangeStart = 'F';
inline constexpr char End = 'G';
inline constexpr char AddClock = 'H';
inline constexpr char ChooseTechnician = 'I';
inline constexpr char ChangeKind = 'K';
inline constexpr char PrintSlip = 'L';
inline constexpr char Forced = 'M';
inline constexpr char Cancel = 'O';
inline constexpr char ChangeItem = 'P';
inline constexpr char Monitor = 'S';
inline constexpr char ServiceLines = 'T';
inline constexpr char Transfer = 'Z';
inline constexpr char QuickOrder = '+';
} // namespace ClockRoomKey

// Every key of the tool bar, in its order.
QList<char> clockRoomKeys();
QString clockRoomCaption(char key);
// The right an action needs (0: none) and the message without it.
int clockRoomRight(char key);
QString noRightMessage(char key);
// True for the actions that work on a selected line (all but M, S, T, +).
bool worksOnLine(char key);

// What the console has selected when an action starts.
struct ClockRoomSelection
{
    ClockRoomList list = ClockRoomList::BeforeAlert; // CurrentList
    int rowCount = 0;                                 // rows of the current list
    int beforeAlertCount = 0;
    QString currentKey;  // BuyItemLsh of the current row of the current list
    QString selectedKey; // SelectedItemLsh
};

// The answer of the checks: go on, do nothing at all, or refuse with a
// message (information icon).
struct ClockRoomVerdict
{
    enum Kind { Go, Nothing, Refuse };
    Kind kind = Go;
    QString message;

    static ClockRoomVerdict go() { return {}; }
    static ClockRoomVerdict nothing() { return {Nothing, {}}; }
    static ClockRoomVerdict refuse(const QString &message) { return {Refuse, message}; }
    bool goesOn() const { return kind == Go; }
};

inline const QString kTableRefreshed = QStringLiteral("表格已被刷新,请重新选择!");

// Every check of an action in its order, up to the first refusal: which
// list it works on, an empty list, the refresh check (the current row must
// be the selected one unless the list holds one row; add clock always
// wants the selected one) and the action's own refusals on the line as it
// is stored now. A line no longer in the database counts as refreshed.
// The right is checked before, by the screen.
ClockRoomVerdict checkClockRoomAction(char key, const ClockRoomSelection &selection,
                                      const std::optional<orders::OrderLine> &line);

// ---- cancel ----

// The settings the cancel of a line reads.
struct CancelRules
{
    bool isItemCancel = false;      // SN_config: a cancel needs a supervisor
    bool isItemCancelAudit = false; // SN_config: a cancel needs a reason
    int GCancelItemMinute = 0;      // sys_system (dispatch row): minutes a started timed line may be cancelled freely
    bool operatorMayCancel = false; // the operator's own isNorAudit allows single-line cancels ("y" or "s")

    // The settings as they stand, with the logged-in operator's flag.
    static CancelRules read(Db &db, const OperatorSession &session);
};

// How a cancel is authorised.
struct CancelRoute
{
    bool askReason = false;  // the cancel-reason dialog (by the supervisor dialog when both)
    bool supervisor = false; // the ItemCancel authorisation; else the operator
};
// A timed line may be cancelled freely when its clock started and it needs
// a technician (or it is a TIM line) and fewer than GCancelItemMinute
// minutes passed since its start, or when it needs a technician whose
// clock has not started.
bool isFreeCancel(const orders::OrderLine &line, const CancelRules &rules, double minutesSinceStart);
CancelRoute cancelRoute(const orders::OrderLine &line, const CancelRules &rules, double minutesSinceStart);

inline const QString kNoReasonGiven = QStringLiteral("没说明原因");

// Cancels the line: its technician goes back by the cancel rules when it
// needs a technician or a room, and the line is ended as cancelled with
// the authoriser, the reason and this computer. One transaction; false,
// with nothing written, when the line was settled or cancelled meanwhile.
bool cancelClockRoomLine(Db &db, const Clock &clock, const QString &businessDate, const QString &buyItemLsh,
                         const QString &authoriser, const QString &reason, const QString &curPosName);

// ---- add clock ----

inline const QString kAddClockItemGone = QStringLiteral("后台已删除了或停用了该项目,不能加钟");
inline const QString kAddClockHandGone = QStringLiteral("所选项目的开牌单据已取消,不能加钟");
inline const QString kAddClockParentGone = QStringLiteral("所选项目已取消,不能加钟");

// Whether the item of that code is still in the catalogue.
bool catalogueHasItem(Db &db, const QString &dishSN);
// The time ("HH:mm") the guest's hand was opened, read by hand number and
// position; none when the hand row is gone.
std::optional<QString> handOpenTime(Db &db, const QString &ktsn, const QString &roomDetailSN);

// The add-clock line as the clock room writes it: the shared add-clock
// line (price, promotion, kinds and commission) with the clock room's own
// columns: the place, the item's terms and the technician copied from the
// extended line, the console's shift, computer, operator and dates, and
// nothing of a call, a memo or an authorisation.
void applyClockRoomAddClock(orders::OrderLine &added, const orders::OrderLine &parent, const orders::OrderPlace &at);

} // namespace lumba::dispatch
