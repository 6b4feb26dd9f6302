#pragma once

#include "core/Money.h"
#include "frontdesk/HandOpening.h"
#include "orders/OrderLine.h"

#include <QString>
#include <QStringList>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::frontdesk {

// The order window's commands on one line or on the hands of its bill that
// change what the guest pays for without adding items: giving a line free,
// the quantity, cancelling a hand or the whole bill, the technician's tip,
// the salesman and the commission employee. The checks are made again on
// the rows as they stand inside each command's transaction, so a line that
// another workstation settled meanwhile is never changed here.

// ---- settings and the operator's flags ----

// What the commands read of the dispatch settings (SN_config) and of the
// front desk's system row (sys_system 'SN').
struct LineCommandSettings
{
    QString isGiveAudit, isGiveReason, isAllCancelAudit, isAllCancel, isPrintToCF, isPrintToDL;
    int GNumberMinute = 0; // minutes after ordering during which a quantity changes freely
};

// The logged-in operator's flags (Sys_Account).
struct OperatorFlags
{
    QString EmployeName;
    QString isGiveItemAudit, isNorAudit, XdhChangeItemNumber;
};

// The settings as they stand now. Throws DbError.
LineCommandSettings readLineCommandSettings(Db &db);
// The flags of the logged-in operator's row.
OperatorFlags operatorFlags(const OperatorSession &session);

// ---- authorisation ----

// Who allowed a change and why; both are stored on the rows that change.
struct Authorisation
{
    QString authoriser;
    QString reason;
    // The change goes on only with a name and a reason that is neither
    // empty nor the "n" of an abandoned dialog.
    bool granted() const { return !authoriser.isEmpty() && !reason.isEmpty() && reason != QLatin1String("n"); }
};

// The dialogs an authorisation may show (the window's AskSupervisor,
// AskCancelReason and the give reason dialog); tests answer from a script.
class AuthorisationQuestions
{
public:
    virtual ~AuthorisationQuestions() = default;
    // The supervisor's name (empty when abandoned) and the result ("n").
    virtual Authorisation supervisor(const QString &code) = 0;
    // The reason chosen or typed; "n" or empty when abandoned.
    virtual QString cancelReason() = 0;
    virtual QString giveReason() = 0;
};

// The reason written when none is asked for.
inline QString noReasonGiven() { return QStringLiteral("没说明原因"); }

// Giving a line: a supervisor ("GiveItem") when giving is audited and the
// operator may not give alone, else the operator, with the give reason
// when the settings ask for one.
Authorisation giveAuthorisation(const LineCommandSettings &s, const OperatorFlags &op, AuthorisationQuestions &q);
// Cancelling a hand or the bill ("BillCancel"): the operator, or a
// supervisor when whole-bill cancels are audited and the operator may not
// cancel alone; a cancel reason when cancel reasons are asked for.
Authorisation cancelAuthorisation(const LineCommandSettings &s, const OperatorFlags &op, AuthorisationQuestions &q);

// ---- the line checks ----

// What a settled line answers to a salesman, technician or tip change.
inline QString settledLineMessage() { return QStringLiteral("所选项目已结帐,不能操作!"); }
inline QString noTechnicianNeededMessage() { return QStringLiteral("所选项目不需要技师!"); }

enum class GiveCheck { Ok, Settled, CannotGive, AlreadyGiven, Gone };
QString giveMessage(GiveCheck check);
GiveCheck checkGive(const orders::OrderLine &line);

// Where the quantity is changed: the button (and its keypad) or Enter in
// the quantity edit. The two say the settled refusal a little differently.
enum class QuantityEntry { Button, Edit };
enum class QuantityCheck { Ok, Settled, Timed };
QString quantityMessage(QuantityCheck check, QuantityEntry entry);
QuantityCheck checkQuantityChange(const orders::OrderLine &line);
// A supervisor ("ChangeNumber") is needed when the operator may not change
// quantities freely and the line was ordered more than GNumberMinute
// minutes ago.
bool quantityNeedsSupervisor(const orders::OrderLine &line, const LineCommandSettings &s, const OperatorFlags &op,
                             const Clock &clock);

// ---- giving ----

// Gives the line free: "赠送", the authoriser and reason, the whole
// quantity given and no discount. The line's status stays as it is (a
// running service keeps running, an ended one is not started again).
// Returns the check as the line stands in the database. Throws DbError.
GiveCheck giveLine(Db &db, const QString &buyItemLsh, const Authorisation &a);

// ---- cancelling ----

enum class BillCancelCheck { Ok, PrintedOrSettled };
inline QString billCancelRefusal() { return QStringLiteral("该单被印单或空牌或已结帐,不能整单取消!"); }
// A bill with a hand that is settled, left early or has its provisional
// bill printed cannot be cancelled as a whole. Throws DbError.
BillCancelCheck checkBillCancel(Db &db, const QString &ktsn);

enum class HandCancelCheck { Ok, LeftEarlyUnsettled, Gone };
inline QString handCancelRefusal() { return QStringLiteral("该牌空牌未结帐,不能单牌取消!"); }
HandCancelCheck checkHandCancel(Db &db, const QString &yksn);

// Cancels the whole bill in one transaction: the technicians of its
// running lines go back to their queues by the cancel rules, the places'
// beds in use drop by each hand's persons (never below 0), every line and
// hand is marked cancelled with the authoriser and reason, and the bill's
// provisional checkout rows are deleted. The check is made again first.
// Throws DbError (nothing written).
BillCancelCheck cancelBill(Db &db, const Clock &clock, const OpeningContext &c, const QString &ktsn,
                           const Authorisation &a);

struct HandCancelOutcome
{
    HandCancelCheck check = HandCancelCheck::Ok;
    int handsLeft = 0; // hands of the bill not cancelled afterwards
};
// Cancels one hand in one transaction: its technicians go back by the
// cancel rules, its place's beds drop by its persons, its lines are
// cancelled (with the production marks when the store prints to
// production points), the hand gets status 7. When it was the bill's last
// hand, the bill's provisional checkout rows are deleted too.
// handStatus is the hand's status as the window knows it (stored on the
// cancelled lines as isReBuyItem). Throws DbError (nothing written).
HandCancelOutcome cancelHand(Db &db, const Clock &clock, const OpeningContext &c, const LineCommandSettings &s,
                             const QString &yksn, const QString &handStatus, const Authorisation &a);

// ---- tip, salesman and commission employee ----

enum class LineChangeCheck { Ok, Settled, NoTechnicianNeeded, NoTechnician, NegativeTip, SalesNotAllowed, Gone };
QString lineChangeMessage(LineChangeCheck check);
inline QString salesNotAllowedTitle() { return QStringLiteral("保存"); }

// The tip command's refusals before the amount is asked.
LineChangeCheck checkTip(const orders::OrderLine &line);
// Sets the technician's tip. A changed tip (the line had one) writes an
// "XF" log row; a first tip does not. Throws DbError.
LineChangeCheck setTip(Db &db, const OpeningContext &c, const QString &buyItemLsh, Money amount);

LineChangeCheck checkSalesman(const orders::OrderLine &line);
// The salesman who earns the line's sales commission, set by the operator.
LineChangeCheck setSalesman(Db &db, const OpeningContext &c, const QString &buyItemLsh, const QString &code,
                            const QString &name);

// The technician command's refusals: the item pays no technician, or the
// line is settled.
LineChangeCheck checkTechnicianChange(const orders::OrderLine &line);
// The employee who earns the commission of a line without technician.
LineChangeCheck setCommissionEmployee(Db &db, const QString &buyItemLsh, const QString &code, const QString &name);

} // namespace lumba::frontdesk
