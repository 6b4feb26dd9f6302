/*
 * Reads and writes the HR base tables through the shared Db: companies in HR_Corp, the department
 * tree in HR_Department and the four code lists. The code lists are reached only through tableOf,
 * which maps each CodeList to its table, its code and name columns and, for the HR_InitData lists,
 * the ItemTypeID that filters them. Each save or delete that writes more than one statement opens
 * a Db::Transaction and commits only once every step has gone through. Each insert or update
 * writes isTransfer = 'n'.
 */
#include "hr/HrBaseData.h"
#include "core/BillNo.h"
#include "core/Db.h"

#include <QSqlRecord>

namespace lumba::hr {

namespace {

// Where one code list lives; items, saveItem and deleteItem build all their SQL from these names.
struct ListTable
{
    QString table;
    QString idColumn;
    QString nameColumn;
    QString itemType; // HR_InitData's ItemTypeID; empty for the type tables
};

// Position and any value outside the enum fall through the switch to the "ZWLX" list of
// HR_InitData.
ListTable tableOf(CodeList list)
{
    switch (list) {
    case CodeList::EmployeType:
        return {QStringLiteral("HR_EmployeType"), QStringLiteral("EmployeTypeID"), QStringLiteral("EmployeTypeName"), {}};
    case CodeList::LeaveType:
        return {QStringLiteral("HR_LeaveType"), QStringLiteral("LeaveTypeID"), QStringLiteral("LeaveTypeName"), {}};
    case CodeList::DismissalType:
        return {QStringLiteral("HR_InitData"), QStringLiteral("ItemCode"), QStringLiteral("ItemName"), QStringLiteral("LZLX")};
    case CodeList::Position:
        break;
    }
    return {QStringLiteral("HR_InitData"), QStringLiteral("ItemCode"), QStringLiteral("ItemName"), QStringLiteral("ZWLX")};
}

// Department codes are the parent's code followed by one three-digit segment per level, so a
// nine-character code is three levels deep and can have no children.
constexpr int kSegment = 3;
constexpr int kDeepestDepartment = 9;

} // namespace

std::optional<Company> HrBaseData::company(const QString &hotelId)
{
    const auto r = m_db.row(QStringLiteral("SELECT HotelID, HotelName, HotelHpCode FROM HR_Corp WHERE HotelID = ?"), {hotelId});
    if (!r)
        return std::nullopt;
    return Company{r->value(0).toString(), r->value(1).toString(), r->value(2).toString()};
}

HrBaseData::SaveResult HrBaseData::saveCompany(const Company &c)
{
    if (c.HotelName.trimmed().isEmpty())
        return SaveResult::NoName;
    const int n = m_db.execAffected(QStringLiteral("UPDATE HR_Corp SET HotelName = ?, HotelHpCode = ?, isTransfer = 'n' "
                                                   "WHERE HotelID = ?"),
                                    {c.HotelName.trimmed(), c.HotelHpCode.trimmed(), c.HotelID});
    return n > 0 ? SaveResult::Saved : SaveResult::NotFound;
}

std::optional<Department> HrBaseData::department(const QString &departmentSN)
{
    const auto r = m_db.row(QStringLiteral("SELECT DepartmentSN, DepartmentName, BmHlpCode, HotelID FROM HR_Department "
                                           "WHERE DepartmentSN = ?"),
                            {departmentSN});
    if (!r)
        return std::nullopt;
    return Department{r->value(0).toString(), r->value(1).toString(), r->value(2).toString(), r->value(3).toString()};
}

// Example: for parent "001" with children "001001" and "001002", the greatest is "001002", its
// last segment 2 becomes 3 and the code is "001003". The LENGTH condition keeps grandchildren such
// as "001002001" out of the MAX. With no child yet the code is the parent plus "001". *code is
// written only when the result is Ok.
HrBaseData::CodeResult HrBaseData::nextDepartmentCode(const QString &parentSN, QString *code)
{
    if (parentSN.size() >= kDeepestDepartment)
        return CodeResult::TooDeep;
    const QString greatest = m_db.scalar(QStringLiteral("SELECT MAX(DepartmentSN) FROM HR_Department "
                                                        "WHERE DepartmentSN LIKE ? ESCAPE '!' AND LENGTH(DepartmentSN) = ?"),
                                         {likePrefix(parentSN), int(parentSN.size()) + kSegment})
                                  .toString();
    if (greatest.isEmpty()) {
        *code = parentSN + QStringLiteral("001");
        return CodeResult::Ok;
    }
    // The prefix is taken from the stored greatest code rather than from parentSN, and the number
    // is zero-padded back to three digits.
    const int next = greatest.right(kSegment).toInt() + 1;
    if (next > 999)
        return CodeResult::Full;
    *code = greatest.left(greatest.size() - kSegment) + QStringLiteral("%1").arg(next, kSegment, 10, QLatin1Char('0'));
    return CodeResult::Ok;
}

// Upsert by code: the UPDATE runs first and the INSERT only when it touched no row. Both
// statements take the same four values in the same order, so the column lists must stay aligned
// with values.
HrBaseData::SaveResult HrBaseData::saveDepartment(const Department &d)
{
    if (d.DepartmentName.trimmed().isEmpty())
        return SaveResult::NoName;
    const QVariantList values = {d.DepartmentName.trimmed(), d.BmHlpCode.trimmed(), d.HotelID, d.DepartmentSN};
    Db::Transaction tx(m_db);
    if (m_db.execAffected(QStringLiteral("UPDATE HR_Department SET DepartmentName = ?, BmHlpCode = ?, HotelID = ?, "
                                         "isTransfer = 'n' WHERE DepartmentSN = ?"),
                          values)
        == 0)
        m_db.exec(QStringLiteral("INSERT INTO HR_Department (DepartmentName, BmHlpCode, HotelID, DepartmentSN, isTransfer) "
                                 "VALUES (?, ?, ?, ?, 'n')"),
                  values);
    tx.commit();
    return SaveResult::Saved;
}

// The same prefix pattern serves both the employee count and the DELETE, so a department's whole
// subtree is checked and removed together. On HasEmployees the function returns before commit and
// nothing is deleted.
HrBaseData::DeleteResult HrBaseData::deleteDepartment(const QString &departmentSN)
{
    // An empty code would name every department.
    if (departmentSN.trimmed().isEmpty())
        return DeleteResult::NoDepartment;
    const QString pattern = likePrefix(departmentSN.trimmed());
    Db::Transaction tx(m_db);
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Employe WHERE DepartmentSN LIKE ? ESCAPE '!'"), {pattern}).toInt() > 0)
        return DeleteResult::HasEmployees;
    m_db.exec(QStringLiteral("DELETE FROM HR_Department WHERE DepartmentSN LIKE ? ESCAPE '!'"), {pattern});
    tx.commit();
    return DeleteResult::Deleted;
}

// Only the leave-type list selects a third column, isXiu; every other list reports isXiu as false.
QList<CodeItem> HrBaseData::items(CodeList list)
{
    const ListTable t = tableOf(list);
    QString sql = QStringLiteral("SELECT ") + t.idColumn + QStringLiteral(", ") + t.nameColumn
                  + (list == CodeList::LeaveType ? QStringLiteral(", isXiu") : QString()) + QStringLiteral(" FROM ") + t.table;
    QVariantList params;
    if (!t.itemType.isEmpty()) {
        sql += QStringLiteral(" WHERE ItemTypeID = ?");
        params << t.itemType;
    }
    QList<CodeItem> out;
    // Rows come back ordered by the list's code column.
    for (const QSqlRecord &r : m_db.rows(sql + QStringLiteral(" ORDER BY ") + t.idColumn, params))
        out.append({r.value(0).toString(), r.value(1).toString(), list == CodeList::LeaveType && isYes(r.value(2))});
    return out;
}

QString HrBaseData::newItemCode(const QString &hotelId)
{
    return GetBillNo(m_db, m_clock, hotelId + QStringLiteral("Emp"));
}

// columns and values are built in parallel: the name, then isXiu for leave types, then ItemTypeID
// for the HR_InitData lists; the code is appended last for both statements. Example for leave
// types: "UPDATE HR_LeaveType SET LeaveTypeName = ?, isXiu = ?, isTransfer = 'n' WHERE LeaveTypeID
// = ?", and if no row changed "INSERT INTO HR_LeaveType (LeaveTypeName, isXiu, LeaveTypeID,
// isTransfer) VALUES (?, ?, ?, 'n')".
HrBaseData::SaveResult HrBaseData::saveItem(CodeList list, const CodeItem &item)
{
    if (item.name.trimmed().isEmpty())
        return SaveResult::NoName;
    const ListTable t = tableOf(list);
    QStringList columns{t.nameColumn};
    QVariantList values{item.name.trimmed()};
    if (list == CodeList::LeaveType) {
        columns << QStringLiteral("isXiu");
        values << yn(item.isXiu);
    }
    if (!t.itemType.isEmpty()) {
        columns << QStringLiteral("ItemTypeID");
        values << t.itemType;
    }
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral(" = ?");
    Db::Transaction tx(m_db);
    if (m_db.execAffected(QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                              + QStringLiteral(", isTransfer = 'n' WHERE ") + t.idColumn + QStringLiteral(" = ?"),
                          values + QVariantList{item.id})
        == 0)
        m_db.exec(QStringLiteral("INSERT INTO ") + t.table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                      + QStringLiteral(", ") + t.idColumn + QStringLiteral(", isTransfer) VALUES (")
                      + QStringLiteral("?, ").repeated(columns.size() + 1) + QStringLiteral("'n')"),
                  values + QVariantList{item.id});
    tx.commit();
    return SaveResult::Saved;
}

void HrBaseData::deleteItem(CodeList list, const QString &id)
{
    const ListTable t = tableOf(list);
    m_db.exec(QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE ") + t.idColumn + QStringLiteral(" = ?"), {id});
}

// Reads a dispatch table and returns an empty list when that table is absent; commissionRules
// follows the same pattern.
QList<CodeItem> HrBaseData::technicianLevels()
{
    QList<CodeItem> out;
    if (!m_db.tableExists(QStringLiteral("SN_WaiterLevel")))
        return out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT WaiterLevelID, WaiterLevelName FROM SN_WaiterLevel ORDER BY WaiterLevelID")))
        out.append({r.value(0).toString(), r.value(1).toString(), false});
    return out;
}

QList<CodeItem> HrBaseData::commissionRules()
{
    QList<CodeItem> out;
    if (!m_db.tableExists(QStringLiteral("Mz_WaiterGzRule")))
        return out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT TcRuleID, TcRuleName FROM Mz_WaiterGzRule ORDER BY TcRuleID")))
        out.append({r.value(0).toString(), r.value(1).toString(), false});
    return out;
}

// As in tableOf, Position and any unlisted value take the final message.
QString HrBaseData::noNameText(CodeList list)
{
    switch (list) {
    case CodeList::EmployeType:
        return QStringLiteral("请输入员工类别名称!");
    case CodeList::LeaveType:
        return QStringLiteral("请输入请假类型名称!");
    case CodeList::DismissalType:
        return QStringLiteral("请输入离职类型!");
    case CodeList::Position:
        break;
    }
    return QStringLiteral("请输入职位类型!");
}

} // namespace lumba::hr
