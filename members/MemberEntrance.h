#pragma once

#include "members/EntranceHands.h"
#include "members/MemberCards.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>

namespace lumba {
class Clock;
class CrossDbTransaction;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::members {

// The settings an entrance and an exit follow.
struct EntranceSettings
{
    QString isKouJiCiardOnEnter; // SN_config: "y", "c" or anything else
    bool isCardUseLimit = false; // SN_config: a daily limit of entries per card
    int isCardUseLimitTimes = 0;
    QString isAutoCabinetClear; // SN_LocalConfig: exactly "n" frees the locker on exit

    // Count and time-period cards are charged a use on entrance.
    bool takesUse() const;
    // ... and their entrance bill is closed at once.
    bool closesAtOnce() const;
    // Whether an entrance of this card kind takes a use.
    bool takesUseOf(const QString &cardKind) const;
};

// Why a swipe is refused, in the order the checks are made.
enum class SwipeRefusal {
    None,
    NoNumber,
    NoCard,
    Disabled,
    Lost,
    PreIssued,
    Expired,
    OnLeave,
    NoUsesLeft,
    WeekLimit,
    DayLimit,
    OtherLimit, // a limit of another mode: refused without a reason line
    DailyLimit,
    Inside,
    WrongPassword,
};

// The lines a refusal adds to the hint: the card's face number and a blank
// line before the reason, except for an empty number and an unknown card.
QStringList refusalLines(SwipeRefusal refusal, const MemberCard &card);
// The three lines every swipe's hint starts with.
QStringList entranceHintHeader();

// The Monday of the week of the day (a Sunday belongs to the week that
// began six days earlier).
QDate weekStart(const QDate &day);

// What the checks before the dialogs found.
struct SwipeCheck
{
    SwipeRefusal refusal = SwipeRefusal::None;
    std::optional<MemberCard> card;
    bool askAgain = false;    // a count card inside: " 该次卡已入场,是否再刷卡扣一次?"
    bool askPassword = false; // the card has a password
};

// The entrance's own answers, gathered before its one transaction.
struct EntranceRequest
{
    MemberCard card;           // as the checks found it
    bool enterAgain = false;   // the question of a count card inside was answered Yes
    QString handTag;           // the hand tag typed, empty for none
    QString buziDate;          // business date
    QString banCiName;         // shift
    QString curPosName;        // this computer
};

enum class EntranceStatus {
    Entered,
    Refused,        // see refusal: nothing written
    NoHandTag,      // "该手牌号不存在!": nothing written
    HandTagStopped, // "手牌号被停用!": nothing written
};

struct EntranceResult
{
    EntranceStatus status = EntranceStatus::Refused;
    SwipeRefusal refusal = SwipeRefusal::None;
    MemberCard card; // as the entrance left it
    NewEntranceBill bill;
};

// The hint of an entrance: the member's details after the entrance, the
// bill's locker, then the coaching course and the living habits.
QStringList entranceHintLines(const MemberCard &card, const NewEntranceBill &bill,
                              const std::optional<CoachingCourse> &coaching);
// The entrance receipt's lines, top to bottom.
QStringList entranceReceiptLines(const QString &hotelName, const MemberCard &card);
// An amount or a count as the hint shows it: no trailing zeros.
QString plainNumber(Money value);

// The member entrance: the checks of a swipe, then the entrance itself as
// one unit of work (card, its log row and the bill). Logic only; throws
// DbError.
class MemberEntrance
{
public:
    MemberEntrance(Db &store, Db &headOffice, EntranceHands &hands, MemberLeaveAndCoaching *leave,
                   EntranceSettings settings);

    // The checks made before any question is asked, in their order: card,
    // status, validity, leave, uses, limits, already inside.
    SwipeCheck check(const QString &number, const QString &buziDate, const QDate &today);

    // The entrance: the card changed by one conditional update that holds
    // it against a second entrance PC (in use, valid, a use left when one is
    // taken), the limits and "already inside" counted again after it, the
    // locker and hand tag read, the bill opened and the use logged. The
    // caller commits the unit of work when the status is Entered; any other
    // status has written nothing that the caller must keep.
    EntranceResult enter(CrossDbTransaction &work, const EntranceRequest &request, const OperatorSession &op,
                         const Clock &clock);

    // The writes of an entrance, in their order; a probe is called after
    // each (tests inject failures there).
    enum class Step { CardUpdated, BillOpened, UseLogged };
    void setProbe(std::function<void(Step)> probe) { m_probe = std::move(probe); }

private:
    SwipeRefusal limitRefusal(Db &headOffice, const QString &logTable, const MemberCard &card,
                              const QString &buziDate, const QDate &today);
    QString freeHandKey(Db &store, const QDateTime &now);

    Db &m_store;
    Db &m_headOffice;
    EntranceHands &m_hands;
    MemberLeaveAndCoaching *m_leave;
    EntranceSettings m_settings;
    std::function<void(Step)> m_probe;
};

// The refusal a card gets for its status, validity and uses alone.
SwipeRefusal cardRefusal(const MemberCard &card, const QString &buziDate, const EntranceSettings &settings);

// ---- Cancelling an entrance ----

enum class EntranceCancelStatus {
    Cancelled,
    OpenLines, // "<face>:<name>客单下有消费,请先结帐!": nothing written
    Gone,      // cancelled, left or settled meanwhile: nothing written
    NoCard,    // the card is no longer there under any number: nothing to be written
};
// "<face>:<name>客单下有消费,请先结帐!"
QString openLinesMessage(const EntranceBill &bill);
// "确认要删除<face>:<name>客单吗?"
QString cancelQuestion(const EntranceBill &bill);

// Cancels an entrance in one unit of work: the bill, and for a count or
// time-period card whose entrance took a use, its return: a count card gets
// its use back by one atomic increment with a "CZ" log row of +1; a
// time-period card, whose entrance took nothing from its balance, a "CZ"
// row of 0. The caller commits when Cancelled.
EntranceCancelStatus cancelEntrance(CrossDbTransaction &work, EntranceHands &hands, const EntranceBill &bill,
                                    const QString &reason, const QString &authoriser,
                                    const EntranceSettings &settings, const QString &buziDate,
                                    const OperatorSession &op, const Clock &clock);

// ---- The exit ----

struct ExitResult
{
    bool left = false; // false: no bill of the card may leave; nothing written
    EntranceBill bill;
};

// The exit of a card as one store transaction: its bill marked left and
// closed; a count card's other open bills too when entrances take uses;
// its locker freed when isAutoCabinetClear is exactly "n"; its hand tag
// freed. Throws DbError (nothing written).
ExitResult leaveEntrance(Db &store, EntranceHands &hands, const QString &number, const EntranceSettings &settings);

// ---- The count-card deduction ----

// The count card in use of a number (card code or face number), the first
// found.
std::optional<MemberCard> lookupCountCard(Db &headOffice, const QString &number);
// The number of uses typed: a whole number (signed); false for anything else.
bool parseReduceTimes(const QString &text, int *times);

struct DeductionResult
{
    bool done = false; // false: the card is no longer an active count card
    Money oldValue;
    Money newValue;
};
// Takes `times` uses off the card (a negative number adds uses) with its
// "XF" log row of -times, in one head-office transaction; the uses are
// moved by one atomic update. Throws DbError.
DeductionResult deductUses(Db &headOffice, const MemberCard &card, int times, const QString &buziDate,
                           const OperatorSession &op, const Clock &clock);

} // namespace lumba::members
