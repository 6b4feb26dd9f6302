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

// One department move (HR_DepartmentMove): the employee's department and
// type before and after.
struct DepartmentMove
{
    QString MoveSN;
    QString EmployeSN;
    QString EmployeName;
    QString HotelID;
    QString DepartmentSN;
    QString DepartmentName;
    QString EmployeTypeID;
    QString EmployeTypeName;
    QString NewHotelID;
    QString NewDepartmentSN;
    QString NewDepartmentName;
    QString NewEmployeTypeID;
    QString NewEmployeTypeName;
    QString Memo;
    QString CreateDate;
};

// One dismissal (HR_Dimission).
struct Dimission
{
    QString dimissionSN;
    QString EmployeSN;
    QString EmployeName;
    QString HotelID;
    QString DepartmentSN;
    QString DepartmentName;
    QString dimissionType = QStringLiteral("合同期满");
    QString Memo;
    QString CreateDate;
    QString LeaveDate;
    bool isAudit = false; // 是否生效, as ticked
    QString AuditDate;
    QString Assessor;
};

// Department moves and dismissals. Saving either writes the bill and its
// effect on the employee in one transaction: a failure leaves both as they
// were (DbError).
class StaffChanges
{
public:
    StaffChanges(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // A new move of the tree's node (its key as the department): its number
    // (HotelID + "BMYD"), dated today.
    DepartmentMove newMove(const QString &hotelId, const QString &nodeCode);
    // The employee, his department as old and (for now) new one, and his
    // present type as old and new type.
    void takeEmployee(DepartmentMove &move, const BillEmployee &e);
    static void takeDepartment(DepartmentMove &move, const QString &hotelId, const QString &departmentSN,
                               const QString &departmentName);
    static Refusal check(const DepartmentMove &move);
    // Writes the bill (inserted when new) and moves the employee to its new
    // department and type; the employee's company stays his.
    BillWrite saveMove(const DepartmentMove &move, bool isNew, Refusal *refusal = nullptr);
    QList<DepartmentMove> moves(const SqlFilter &filter);
    QList<DepartmentMove> movesOfMonth(const QDate &day);
    void removeMove(const QString &moveSN);

    // A new dismissal of the tree's node: its number (HotelID + "LZ"), at
    // the end of the contract, applied for and leaving today.
    Dimission newDimission(const QString &hotelId, const QString &nodeCode, const QString &nodeName);
    static void takeEmployee(Dimission &d, const BillEmployee &e);
    static Refusal check(const Dimission &d);
    // Writes the bill and takes the employee off the job, ticked or not:
    // isOnline 'n', his memo today's date followed by the type, and the
    // leaving date as ServerEndDate, from which day on the attendance no
    // longer counts him.
    BillWrite saveDimission(const Dimission &d, bool isNew, Refusal *refusal = nullptr);
    QList<Dimission> dimissions(const SqlFilter &filter);
    QList<Dimission> dimissionsOfMonth(const QDate &day);
    void removeDimission(const QString &dimissionSN);

private:
    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::hr
