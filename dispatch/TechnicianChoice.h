#pragma once

#include "core/OperatorDesk.h"
#include "core/Money.h"
#include "dispatch/ServiceLineRules.h"
#include "orders/OrderLine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lumba {
class Prompter;
class Clock;
class Db;
}

namespace lumba::dispatch {

// A queue of the choice's tree (SN_WaiterGroup, in GroupOrder).
struct QueueEntry
{
    QString WaiterGroupID;
    QString WaiterGroupName;
};

// One technician the choice offers: a plate of the live queue, or a row of
// the queue's roster.
struct TechnicianCandidate
{
    QString WaiterGroupID;
    QString WaiterCode;
    QString WaiterName;
    QString Sex;
    int SvrStatus = 0;
    QString SvrShift;
    QString WaiterMemo;
    QString SvrDate;
};

// What the choice asks of its screen besides messages: the reason of a
// change of technician and the dispatch slip.
class TechnicianChoiceHost
{
public:
    virtual ~TechnicianChoiceHost() = default;
    // The reason typed for a change of technician; a cancelled box gives
    // the default.
    virtual QString changeReason(const QString &defaultReason) = 0;
    // Prints the dispatch slip of the line at this computer.
    virtual void printDispatchSlip(const orders::OrderLine &line) = 0;
};

// A choice the operator has made, ready to be written in one transaction:
// the checks that another workstation can invalidate are made again there.
struct TechnicianClaim
{
    orders::OrderLine before;  // the line as the choice read it
    orders::OrderLine after;   // the line with the choice written onto it
    QString shiftKind;         // the kind chosen
    bool rotation = false;     // the line takes part in the rotation checks
    bool fromRoster = false;   // the technician was listed from the roster, not the live queue
    int seenStatus = 0;        // his SvrStatus as the checks saw it
    bool placesPlate = false;  // the engine places him on service
    bool startedAfterChange = false; // ... and as a started service (change of technician)
    bool writeLog = false;     // a change-log row is written
    QString reason;            // its reason
    bool rebound = false;      // the replaced technician goes back by the rebound rule
    QString adminCode, adminName; // the authorising supervisor
    QString changeOperator;    // the operator's name, for the log
};

// How a claim's line reaches the database, inside the claim's transaction
// and after the queue moves. False: the line is no longer as the choice read
// it (another workstation changed or ended it).
using ClaimLineWrite = std::function<bool(Db &, const orders::OrderLine &before, const orders::OrderLine &after)>;

// Writes the columns the choice changes onto a line that is in the
// database, while it still carries the status, technician and clock flag the
// choice read.
bool writeChoiceColumns(Db &db, const orders::OrderLine &before, const orders::OrderLine &after);
// Appends a new line that carries the choice.
bool insertChosenLine(Db &db, const orders::OrderLine &before, const orders::OrderLine &after);

// The refusal for a plate state, as the dispatch dialog words it; empty when
// the state takes the kind. rotation: the line takes part in the rotation.
QString plateStateRefusal(int svrStatus, bool rotation, const QString &shiftKind);

// Text shown when the line changed under the choice.
extern const QString kLineChangedMeanwhile;

// Writes the claim in one transaction: locks the plates (PostgreSQL) first,
// reads the technician's plate again and refuses with the dialog's message
// when another workstation sent him meanwhile, moves the queues, writes the
// change-log row and the rebound, then the line through write. Returns the
// refusal (nothing written) or an empty text; database errors pass on
// (DbError) with nothing written.
QString commitTechnicianClaim(Db &db, const Clock &clock, const TechnicianClaim &claim, const ClaimLineWrite &write);

// The technician choice for one service line: which technician serves it
// and as what kind of service. It offers the plates of a queue that can
// take a guest (or the queue's roster for a line outside the rotation and
// for a past entry), checks the chosen plate, writes technician, kind,
// commission, times and call flags onto its copy of the line, moves the
// plates through the rotation queue, writes the change log and prints the
// slip. The opener posts line() when accepted() is true; a choice that is
// refused or fails leaves line() exactly as it was opened.
//
// The queue moves, the change-log row and the rebound of a replaced
// technician run in one transaction: either all of them happen or none.
class TechnicianChoice
{
public:
    // Refusals go through the prompter, questions through the host.
    TechnicianChoice(const OperatorDesk &desk, Prompter &prompter, TechnicianChoiceHost &host);

    // Prepares the choice for the line: kind, queue, candidates; ends the
    // services whose time is up and applies due bookings first.
    // pastEntry: the line records a service that has already ended.
    void open(const orders::OrderLine &line, bool pastEntry);

    const orders::OrderLine &line() const { return m_line; }
    bool isPastEntry() const { return m_pastEntry; }
    // "y" once the line was changed, "n" when cancelled, empty before.
    const QString &choiceResult() const { return m_choiceResult; }
    bool accepted() const { return m_choiceResult == QLatin1String("y"); }
    void cancel() { m_choiceResult = QStringLiteral("n"); }

    // The business date of the choice: the line's CheckoutDate.
    const QString &businessDate() const { return m_businessDate; }
    // "TC" for a part of a set item, else "DX".
    const QString &itemKind() const { return m_itemKind; }

    // The queue tree and the current queue.
    const QList<QueueEntry> &queues() const { return m_queues; }
    const QString &waiterGroupId() const { return m_waiterGroupId; }
    const QString &waiterGroupName() const { return m_waiterGroupName; }
    // Makes a queue current and lists its candidates; a database error
    // while listing leaves the list empty.
    void chooseQueue(const QString &waiterGroupId);
    // The dispatchable plates of the current queue without a service on
    // this business day; false when no queue is current.
    bool showBlankBoard();
    // Lists the candidates of the current queue again.
    void loadCandidates();

    const QList<TechnicianCandidate> &candidates() const { return m_candidates; }
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    // A click on a row: a reserved plate (4) takes 留牌, a Call钟-reserved
    // one (118) Call钟. True when the kind changed.
    bool rowClicked(int row);

    // The kind of service chosen (轮钟 by default).
    const QString &shiftKind() const { return m_shiftKind; }
    void setShiftKind(const QString &kind) { m_shiftKind = kind; }
    // False while the line carries an add-clock kind: its kind stays.
    bool kindsOffered() const { return m_kindsOffered; }
    // The five kinds of the kind buttons F1 to F5, in order.
    static const QStringList &kinds();
    static QString kindCaption(int index);

    // The supervisor who authorised the kind (employee number and name).
    void setSupervisor(const QString &code, const QString &name) { m_supervisor.set(code, name); }
    const QString &adminCode() const { return m_supervisor.code(); }
    const QString &adminName() const { return m_supervisor.name(); }

    // OK with the technician number typed (empty: the selected row). True
    // when the line was changed; a refusal shows its message and changes
    // nothing. Database errors pass on (DbError) and change nothing.
    // The queue moves, the log, the rebound and the line's columns are
    // written in one transaction; a line not yet in the database (see
    // setNewLine) is inserted there instead.
    bool accept(const QString &typedNumber);

    // The line is not in the database yet: an accepted choice keeps its
    // claim (claim()) for the opener, who writes it later with the new line
    // in one transaction (commitTechnicianClaim with insertChosenLine).
    void setNewLine(bool newLine) { m_newLine = newLine; }
    const std::optional<TechnicianClaim> &claim() const { return m_claim; }

private:
    // The candidate chosen by the typed number or the selection; shows the
    // refusal and answers -1 when there is none.
    int pickCandidate(const QString &typedNumber);
    std::optional<TechnicianCandidate> current(const TechnicianCandidate &c);
    bool statusAllows(const TechnicianCandidate &c, bool rotation);
    bool applyChoice(const TechnicianCandidate &c, bool rotation);
    void recordEndedService(const TechnicianCandidate &c);
    void writeChoice(orders::OrderLine &line, const TechnicianCandidate &c);
    void setServiceTimes(orders::OrderLine &line) const;
    bool liveQueue() const;

    OperatorDesk m_desk;
    Prompter &m_prompter;
    TechnicianChoiceHost &m_host;
    orders::OrderLine m_line;
    bool m_pastEntry = false;
    QString m_choiceResult;
    QString m_businessDate;
    QString m_itemKind;
    QList<QueueEntry> m_queues;
    QString m_waiterGroupId;
    QString m_waiterGroupName;
    QList<TechnicianCandidate> m_candidates;
    int m_current = -1;
    QString m_shiftKind;
    bool m_kindsOffered = true;
    KindSupervisor m_supervisor;
    bool m_newLine = false;
    std::optional<TechnicianClaim> m_claim;
};

// The commission of a technician line for its technician and kinds, as
// the choice and the kind and item changes compute it: the set part's
// amounts for a part of a set item, else the item's.
Money lineCommission(Db &db, const orders::OrderLine &line);

} // namespace lumba::dispatch
