#pragma once

#include "hr/HrRows.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
}

namespace lumba::hr {

// One entry of the HR code lists: employee types (HR_EmployeType), leave
// types (HR_LeaveType, with the rest-day flag) and the lists of
// HR_InitData (dismissal types "LZLX", positions "ZWLX").
struct CodeItem
{
    QString id;
    QString name;
    bool isXiu = false; // leave types only
};

enum class CodeList { EmployeType, LeaveType, DismissalType, Position };

// The HR base data: company names, the department tree with its generated
// codes, and the four code lists.
class HrBaseData
{
public:
    HrBaseData(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    std::optional<Company> company(const QString &hotelId);
    enum class SaveResult { Saved, NoName, NotFound };
    // Name and help code of an existing company (companies are set up
    // elsewhere).
    SaveResult saveCompany(const Company &c);

    std::optional<Department> department(const QString &departmentSN);

    enum class CodeResult { Ok, TooDeep, Full };
    // The code of a new department below the parent department (empty for
    // a top-level one): the parent's code and the next three-digit number
    // after the greatest sibling in any company. TooDeep below a
    // nine-character department, Full after 999 siblings.
    CodeResult nextDepartmentCode(const QString &parentSN, QString *code);
    // Inserts or updates the department by its code.
    SaveResult saveDepartment(const Department &d);
    enum class DeleteResult { Deleted, HasEmployees, NoDepartment };
    // Deletes the department with every department below it, unless an
    // employee belongs to one of them.
    DeleteResult deleteDepartment(const QString &departmentSN);

    QList<CodeItem> items(CodeList list);
    // A new entry's code: a number of the prefix HotelID + "Emp".
    QString newItemCode(const QString &hotelId);
    // Inserts or updates by code; NoName when the name is empty.
    SaveResult saveItem(CodeList list, const CodeItem &item);
    void deleteItem(CodeList list, const QString &id);
    // Dispatch's technician levels and sales-commission rules, for the
    // employee editor's lists; empty while dispatch has none.
    QList<CodeItem> technicianLevels();
    QList<CodeItem> commissionRules();

    // The message for an empty name on that list's page.
    static QString noNameText(CodeList list);

private:
    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::hr
