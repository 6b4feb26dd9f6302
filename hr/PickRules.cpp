/*
 * Decides which employee or department a picker dialog returns and gives the message for each
 * refusal: a typed employee number or department help code is looked up first, otherwise the
 * grid's current employee or the tree's chosen node is used.
 */
#include "hr/PickRules.h"
#include "core/Db.h"
#include "hr/CorpTree.h"
#include "hr/EmployeeRecords.h"

#include <QSqlRecord>

namespace lumba::hr {

QString EmployeePick::refusalText(Outcome o)
{
    switch (o) {
    // Chosen has no text, so an empty string means nothing to show.
    case Outcome::UnknownNumber:
        return QStringLiteral("工号没有对应员工!");
    case Outcome::NothingListed:
        return QStringLiteral("请选定一个员工!");
    case Outcome::Chosen:
        break;
    }
    return {};
}

EmployeePick chooseEmployee(Db &db, const QString &typedNumber, const Employee *listed)
{
    // Any non-blank typed number takes priority over the listed row, even when that number finds
    // nobody.
    if (!typedNumber.trimmed().isEmpty()) {
        std::optional<Employee> e = EmployeeRecords(db).find(typedNumber);
        if (!e)
            return {EmployeePick::Outcome::UnknownNumber, std::nullopt};
        return {EmployeePick::Outcome::Chosen, e};
    }
    if (!listed)
        return {EmployeePick::Outcome::NothingListed, std::nullopt};
    // The listed employee is copied into the result, so the grid row may change afterwards.
    return {EmployeePick::Outcome::Chosen, *listed};
}

QString DepartmentPick::refusalText(Outcome o)
{
    switch (o) {
    case Outcome::NothingChosen:
        return QStringLiteral("请选定一个部门!");
    case Outcome::NotFound:
        return QStringLiteral("部门不存在!");
    case Outcome::Chosen:
        break;
    }
    return {};
}

DepartmentPick chooseDepartment(Db &db, const QString &helpCode, const QString &nodeKey)
{
    const QString code = helpCode.trimmed();
    std::optional<QSqlRecord> r;
    // Among several departments sharing a help code, the one with the lowest DepartmentSN is
    // taken.
    if (!code.isEmpty()) {
        r = db.row(QStringLiteral("SELECT DepartmentSN, DepartmentName, BmHlpCode, HotelID FROM HR_Department "
                                  "WHERE BmHlpCode = ? ORDER BY DepartmentSN LIMIT 1"),
                   {code});
    } else {
        const NodeKey key = parseNodeKey(nodeKey);
        // A company node or no node at all is refused before any query runs.
        if (nodeKey.isEmpty() || key.isCompany)
            return {DepartmentPick::Outcome::NothingChosen, std::nullopt};
        r = db.row(QStringLiteral("SELECT DepartmentSN, DepartmentName, BmHlpCode, HotelID FROM HR_Department "
                                  "WHERE DepartmentSN = ?"),
                   {key.code});
    }
    if (!r)
        return {DepartmentPick::Outcome::NotFound, std::nullopt};
    // The four fields are read in the order of the select list above.
    return {DepartmentPick::Outcome::Chosen,
            Department{r->value(0).toString(), r->value(1).toString(), r->value(2).toString(), r->value(3).toString()}};
}

} // namespace lumba::hr
