#pragma once

#include "hr/HrBills.h"
#include "hr/LeaveBills.h"

#include <QList>
#include <QString>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::hr {

// The technicians' return from leave by hand (技师销假): the technicians'
// leave bills not yet returned, approved or not, and the return that ends
// one and puts the technician back into every queue he stands in as idle.
class LeaveReturns
{
public:
    LeaveReturns(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // What the window runs on opening: the automatic return of ended
    // leaves when the dispatch settings ask for it, then the leave state of
    // the bills that cover this moment. Each routine is its own
    // transaction; DbError reaches the caller.
    void applyOnOpening();
    // The automatic return of ended leaves (dispatch's routine).
    void returnEnded();

    // Technicians' bills with isComeBack 'n', by start date then number.
    QList<LeaveBill> openLeaves();

    // Ends the bill now (isComeBack 'y', today, this minute) and makes every
    // roster row of the technician idle at the end of the drop orders, in
    // one transaction. Approved when the bill was returned meanwhile (the
    // roster is left alone), Gone when it was deleted. DbError on failure.
    BillWrite returnTechnician(const QString &kqId);

private:
    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::hr
