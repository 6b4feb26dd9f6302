#pragma once

#include "dispatch/PlateOutcome.h"
#include "dispatch/PlateRows.h"
#include "dispatch/QueueLookup.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// A technician who can be put on a roster (HR_Employe).
struct RosterCandidate
{
    QString EmployeSN;
    QString EmployeName;
    QString Sex;
    QString JiGuan;
    QString Memo;
};

// The shifts of the roster tree, each with every queue.
struct RosterTreeShift
{
    NamedKey shift;
    QList<NamedKey> queues;
};

// The queue rosters (SN_WaiterGroupBanCi): which technicians belong to
// which queue in which technician shift, and their drop order. A
// technician stands at most once in a queue, over all its shifts.
class QueueRoster
{
public:
    explicit QueueRoster(Db &db) : m_db(db) {}

    // Every technician shift with every queue, both in display order.
    QList<RosterTreeShift> tree();
    // The roster of a queue and shift in drop order.
    QList<RosterRow> rows(const QString &waiterGroupId, const QString &waiterBanCiId);
    // The active technicians not on this roster, by code (one rostered on
    // another shift of the queue is listed, yet cannot be added).
    QList<RosterCandidate> candidates(const QString &waiterGroupId, const QString &waiterBanCiId);

    enum class AddResult {
        Added,
        NoShift,        // no queue or shift chosen: "请选择一个班次!"
        AlreadyInQueue, // he stands in this queue already (any shift): nothing happens
        NoEmployee,     // no employee of that number: nothing happens
    };
    // Puts the technician on the roster at the end of its drop order. From
    // the candidate list (onlyActiveTechnicians) the employee must be an
    // active technician; the quick add by number takes any employee.
    AddResult add(const QString &waiterGroupId, const QString &waiterBanCiId, const QString &employeSN,
                  bool onlyActiveTechnicians = true);

    // Takes the technician off the roster and out of the queue (his plate
    // there, whatever shift hung it). Refused without a chosen queue and
    // shift, and while he serves or is booked in the queue.
    PlateOutcome remove(const QString &waiterGroupId, const QString &waiterBanCiId, const QString &waiterCode);

    // The drop order the operator typed for one row.
    void setDropOrder(const QString &waiterGroupId, const QString &waiterBanCiId, const QString &waiterCode, int svrOrder);

private:
    Db &m_db;
};

} // namespace lumba::dispatch
