#pragma once

#include "hr/Rosters.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace lumba {
class Db;
}

namespace lumba::hr {

// An employee as the roster dialogs list him: from his record when he has
// no roster of the month yet, from his roster row when he has one.
struct PlanEmployee
{
    QString EmployeSN;
    QString EmployeName;
    QString DepartmentSN;
    QString DepartmentName;
    QString HotelId;
};

// What the schedule, change and swap dialogs do to the rosters. Each
// action is one transaction: it changes the month wholly or, when any
// statement fails (DbError), not at all.
class RosterPlanning
{
public:
    explicit RosterPlanning(Db &db) : m_db(db) {}

    // Employees on the job (a missing flag counts as on the job) of the
    // tree node (a department and the departments below it, or a company
    // and its branches) who have no roster of the month under any
    // department, by ShowOrder and number.
    QList<PlanEmployee> withoutRoster(const QString &nodeKey, const QString &yymm);
    // The roster rows of the month under the node whose employee is on the
    // job, by number.
    QList<PlanEmployee> withRoster(const QString &nodeKey, const QString &yymm);

    // Makes one row per employee with the shift on the given days. An
    // employee rostered meanwhile (on this or another workstation) fails
    // the whole action.
    void schedule(const QString &yymm, const QList<PlanEmployee> &employees, const QString &shiftCode,
                  const QList<int> &days);
    // Gives each target a copy of the source's roster of the month (its
    // month, store and 31 days) under the target's own number, name and
    // department. False, with nothing written, when the source row is gone.
    bool copy(const QString &yymm, const QString &sourceSN, const QList<PlanEmployee> &targets);
    // Deletes the employees' rows of the month; returns how many.
    int remove(const QString &yymm, const QStringList &employeSNs);
    // Writes the given days (day number to shift code, empty clears the
    // day) of one roster row and nothing else; the row's other days stay
    // as another workstation may have left them. Returns the rows changed
    // (0 when the row is gone).
    int changeDays(const QString &yymm, const QString &employeSN, const QMap<int, QString> &days);
    // Exchanges the 31 day columns of two roster rows by day number and
    // nothing else. False, with nothing written, when either row is gone.
    bool swap(const QString &yymmA, const QString &employeSNA, const QString &yymmB, const QString &employeSNB);

private:
    void insertRow(const QString &yymm, const PlanEmployee &e, const QString &hotelId,
                   const std::array<QString, kRosterDays> &days);
    void writeDays(const QString &yymm, const QString &employeSN, const std::array<QString, kRosterDays> &days);

    Db &m_db;
};

} // namespace lumba::hr
