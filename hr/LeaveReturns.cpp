/*
 * Handles the technicians' return from leave. On opening, it returns ended leaves through dispatch
 * when the settings ask for it, then applies the current leave states. By hand, it ends one bill
 * and frees the technician's roster rows in one transaction, and a conditional update claims the
 * bill so that only one return wins.
 */
#include "hr/LeaveReturns.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/LeavePlates.h"
#include "dispatch/TechnicianLeave.h"

namespace lumba::hr {

void LeaveReturns::applyOnOpening()
{
    // Ended leaves are returned before current leave is applied.
    if (dispatch::DispatchSettings::read(m_db).isAutoModJsByQjXj())
        returnEnded();
    dispatch::ApplyWaiterLeave(m_db, m_clock);
}

void LeaveReturns::returnEnded()
{
    dispatch::ReturnWaitersFromLeave(m_db, m_clock);
}

QList<LeaveBill> LeaveReturns::openLeaves()
{
    SqlFilter f;
    f.andAlso(QStringLiteral("isWaiter = 'y' AND isComeBack = 'n'"));
    return LeaveBills(m_db, m_clock).list(f, QStringLiteral("d.StartDate, d.KqID"));
}

BillWrite LeaveReturns::returnTechnician(const QString &kqId)
{
    const QDateTime now = m_clock.now();
    Db::Transaction tx(m_db);
    // The claim: of two returns at once, the second writes nothing, and a
    // technician who went back to work meanwhile is not made idle again.
    if (m_db.execAffected(QStringLiteral("UPDATE HR_LeaveDetail SET isComeBack = 'y', EndDate = ?, EndTime = ?, "
                                         "isBackup = 'n', isTransfer = 'n' WHERE KqID = ? AND isComeBack = 'n'"),
                          {dateText(now.date()), now.time().toString(QStringLiteral("HH:mm")), kqId})
        != 1) {
        // Leaving here without commit writes nothing. A row that still exists was already returned
        // meanwhile and reports Approved.
        return m_db.row(QStringLiteral("SELECT KqID FROM HR_LeaveDetail WHERE KqID = ?"), {kqId}) ? BillWrite::Approved
                                                                                              : BillWrite::Gone;
    }
    // The employee is read after the claim, inside the transaction, so the technician is the
    // bill's stored one.
    const QString technician =
        m_db.scalar(QStringLiteral("SELECT EmployeSN FROM HR_LeaveDetail WHERE KqID = ?"), {kqId}).toString();
    dispatch::freeRosterAtQueueEnd(m_db, technician);
    tx.commit();
    return BillWrite::Done;
}

} // namespace lumba::hr
