#pragma once

#include "dispatch/PlateOutcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::dispatch {

// A holiday (BreakType "Leave") or overtime ("OverTime") row of HR_BreakDetail.
struct BreakRow
{
    qint64 OpLsh = 0;
    QString EmployeSN;
    QString EmployeName;
    QString DepartmentSN;
    QString DepartmentName;
    QString EmployeTypeID;
    QString EmployeTypeName;
    QString BreakType;
    QString CreateDate;
    QString StartDate; // "yyyy-MM-dd"
    QString StartTime; // "HH:mm"
    QString EndDate;
    QString EndTime;
    QString Operator;
    QString Memo;
    QString JbBanCiID; // overtime: the queue of the overtime plate
    QString isComeBack;
};

// What the operator enters for a holiday or an overtime.
struct BreakEntry
{
    QString StartDate; // "yyyy-MM-dd"
    QString StartTime; // "HH:mm"
    QString EndDate;
    QString EndTime;
    QString Memo;
};

// Technician holidays (休假) and overtime plates (加班). Holidays move the
// technician's roster rows to day off (5) and back; overtime hangs a plate
// outside his roster and drops it again. Checks come before any write;
// the writes of one technician (holidays) or of the whole list (overtime)
// are one transaction. DbError reaches the caller.
class LeavePlates
{
public:
    LeavePlates(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // The entry a holiday dialog starts with: from now until the same time tomorrow.
    BreakEntry newHolidayEntry() const;
    // The entry the overtime dialog starts with: from now to now, today.
    BreakEntry newOvertimeEntry() const;

    // 休假报走: a holiday row for each listed technician ("013+016"). A
    // technician who has a plate is asked about first (No skips him). When
    // the holiday has begun his roster rows become day off at once and go to
    // the end of their drop order; a later start is left to the leave routine.
    PlateOutcome startHoliday(const QString &codes, const BreakEntry &entry, const QString &operatorName,
                              const Confirm &confirm);
    // 休假报到: closes each listed technician's newest open holiday and frees
    // his roster rows. A technician without a plate is asked whether he goes
    // to work at once: Yes hangs a plate in each of his queues.
    PlateOutcome reportBack(const QString &codes, const Confirm &confirm);
    // 销假: ends one open holiday by hand; his roster rows become free and go
    // to the end of every drop order (8888).
    void endHolidayByHand(qint64 opLsh);

    // Corrects the start or end of an open holiday in the list; false (and
    // nothing saved) when a date or time is not valid.
    bool saveHolidayTimes(const BreakRow &row);
    // The open holidays, by technician.
    QList<BreakRow> openHolidays();
    // The technicians who have holidays, by code.
    QStringList techniciansWithHolidays();
    // Every holiday of one technician, oldest first.
    QList<BreakRow> holidayHistory(const QString &employeSN);

    // 加班挂牌: an overtime row and an overtime plate at the tail of the queue
    // for each listed technician who has no plate there yet; the others are
    // named in the success message.
    PlateOutcome hangOvertime(const QString &codes, const QString &waiterGroupId, const BreakEntry &entry);
    // 加班落牌: closes each listed technician's newest open overtime and takes
    // its overtime plate out (without an open overtime: all his overtime
    // plates); a plate that serves or is booked stays marked dropped and
    // leaves when free. Plates from his roster are never taken.
    PlateOutcome dropOvertime(const QString &codes);
    // The existence test of the overtime dialog's search: a refusal for an
    // empty list or an unknown technician, else Done with an empty message.
    PlateOutcome checkOvertimeCodes(const QString &codes);

private:
    std::optional<PlateOutcome> checkEmployees(const QStringList &codes, const QString &emptyText,
                                              const QString &unknownSuffix);
    void insertBreak(const QString &employeSN, const QString &breakType, const BreakEntry &entry, const QString &operatorName,
                     const QString &waiterGroupId);

    Db &m_db;
    const Clock &m_clock;
};

// A technician back from a holiday or a leave by hand: every roster row of
// his becomes idle ("空闲", no time, room, hand or memo) and goes to the end
// of every drop order (8888). Runs in the caller's transaction; DbError
// reaches the caller.
void freeRosterAtQueueEnd(Db &db, const QString &waiterCode);

} // namespace lumba::dispatch
