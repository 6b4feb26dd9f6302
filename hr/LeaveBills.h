#pragma once

#include "hr/HrBills.h"
#include "hr/HrRows.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::hr {

// One leave bill (HR_LeaveDetail). Dates are "yyyy-MM-dd" texts, times
// "HH:mm" texts, as the attendance computation and dispatch read them.
struct LeaveBill
{
    QString KqID;
    QString EmployeSN;
    QString EmployeName;
    QString HotelID;
    QString DepartmentSN;
    QString DepartmentName;
    bool isWaiter = false;
    QString LeaveTypeID;
    QString LeaveTypeName; // read with the bill, for the screens
    QString LeaveState = QStringLiteral("0");
    QString KqType;
    QString CreateDate;
    QString StartDate;
    QString StartTime;
    QString EndDate;
    QString EndTime;
    QString Reason;
    QString Memo;
    QString Operator;
    bool isAudit = false;
    QString Auditor;
    QString AuditDate;
    bool isComeBack = false;
};

// "按天请" (whole days) and "按时请" (hours within one day).
namespace LeaveState {
inline const QString ByDay = QStringLiteral("0");
inline const QString ByTime = QStringLiteral("1");
} // namespace LeaveState

// The leave bills as the leave list, its editor and the technicians'
// return window read and write them. A technician's bill (isWaiter) is
// what dispatch's leave routines put on leave and bring back, approved or
// not. Every write is one statement or one transaction that re-checks the
// bill's state; DbError reaches the caller.
class LeaveBills
{
public:
    LeaveBills(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    static QString keyOf(const LeaveBill &b) { return b.KqID; }

    // A new bill: its number (HotelID + "QJ"), by whole days, applied for
    // and starting today at this minute, ending tomorrow at this minute.
    LeaveBill newBill(const QString &hotelId, const QString &operatorName);
    // Puts the chosen employee on the bill; isWaiter follows the employee's
    // row ('y' technician, anything else not), unchanged when the number
    // has no row.
    void takeEmployee(LeaveBill &bill, const BillEmployee &e);

    // The save checks in their order; the first failure wins.
    static Refusal check(const LeaveBill &bill);

    // Bills matching the condition, by application date then number, or
    // in the order given (columns of HR_LeaveDetail d).
    QList<LeaveBill> list(const SqlFilter &filter,
                          const QString &orderBy = QStringLiteral("d.CreateDate, d.KqID"));
    // The bills applied for in the day's month.
    QList<LeaveBill> month(const QDate &day);
    std::optional<LeaveBill> find(const QString &kqId);

    // Saves the bill after the checks (Refused, with `refusal` set): a new
    // bill is inserted, an existing one changed only while unapproved.
    BillWrite save(const LeaveBill &bill, bool isNew, Refusal *refusal = nullptr);
    // Approves the bill once: pending edits pass the save checks first and
    // are written with the approval; a bill approved meanwhile elsewhere is
    // left alone (Approved). The approver's name and today's date go on it.
    BillWrite approve(const LeaveBill &bill, bool withEdits, const QString &auditor, Refusal *refusal = nullptr);
    // Deletes the bill while it is unapproved.
    BillWrite remove(const QString &kqId);

private:
    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::hr
