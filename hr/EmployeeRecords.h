#pragma once

#include "hr/HrRows.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::hr {

// What a save does with one photo column of the employee row.
struct PhotoChange
{
    enum class Kind { Keep, Set, Clear };
    Kind kind = Kind::Keep;
    QByteArray bytes; // the JPEG file's bytes for Set

    static PhotoChange keep() { return {}; }
    static PhotoChange set(QByteArray jpeg) { return {Kind::Set, std::move(jpeg)}; }
    static PhotoChange clear() { return {Kind::Clear, {}}; }
};

struct EmployeePhotos
{
    QByteArray CardImage;   // identity-card photo; empty when none
    QByteArray LifePicture; // life photo; empty when none
};

// One save of the employee editor.
struct EmployeeSave
{
    Employee employee;
    // The number the row had when it was shown; empty for a new employee.
    QString originalSN;
    PhotoChange cardImage;
    PhotoChange lifePicture;
    // A new password for phone start and end of services; empty keeps the
    // stored one.
    QString newShiftCardPwd;
};

// The employee rows (HR_Employe) as the HR screens and the pickers read
// and write them.
class EmployeeRecords
{
public:
    explicit EmployeeRecords(Db &db) : m_db(db) {}

    // The employees matching the filter, ordered by ShowOrder (then number),
    // without photos. DbError on failure.
    QList<Employee> list(const SqlFilter &filter);
    // The employee of that number in any company, on the job or not.
    std::optional<Employee> find(const QString &employeSN);
    EmployeePhotos photos(const QString &employeSN);

    // A new employee as the editor starts it: the operator's company, a
    // woman of Han nationality, unmarried, junior-middle-school, league
    // member, on the job, starting today, in rest room "0001".
    static Employee newEmployee(const QString &hotelId, const QDate &today);

    // The choices of the editor's lists.
    static const QStringList &educationLevels();
    static const QStringList &politicalStatuses();

    // The editor's checks, in their order; the first failure wins.
    enum class Check { Ok, NoType, NoNumber, NoDepartment };
    static Check check(const Employee &e);
    static QString checkText(Check c);

    enum class SaveResult { Saved, Refused, DuplicateNumber };
    // Writes the employee row, its base wage row (created on the first save
    // of a number, afterwards only its identity columns) and the
    // technician's name, sex and memo on the roster and live queue rows,
    // in one transaction: on any failure nothing is written (DbError).
    // Refused when check() fails; DuplicateNumber when another employee
    // has the number.
    SaveResult save(const EmployeeSave &s);

    // The employee record of an operator who has none: the number, the name
    // and the company, every other column as the table's defaults give it.
    // A number already on record is left as it stands. Runs inside the
    // caller's transaction; DbError on failure.
    void addOperatorEmployee(const QString &employeSN, const QString &name, const QString &hotelId);

    // "籍贯 备注" on the roster rows; the live queue rows put the shift's
    // name in front.
    static QString rosterMemo(const Employee &e);
    static QString queueMemo(const QString &banCiName, const Employee &e);

private:
    void writeBaseWageRow(const Employee &e);
    void renameOnQueues(const Employee &e);

    Db &m_db;
};

} // namespace lumba::hr
