/*
 * Saves department moves (HR_DepartmentMove) and dismissals (HR_Dimission), and applies each one's
 * effect to the employee's HR_Employe row. Both bill kinds follow the same path: new() numbers and
 * dates a blank bill, takeEmployee/takeDepartment fill it, check() refuses incomplete ones, and
 * save writes the bill through writeBill and then updates the employee, inside one transaction
 * committed only after both statements. Columns and values come from paired lists,
 * kMoveColumns/moveValues and kDimissionColumns/dimissionValues, whose entries must stay in the
 * same order. Listing selects whole rows through a SqlFilter, and the month variants filter on
 * CreateDate.
 */
#include "hr/StaffChanges.h"
#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/Db.h"

#include <QSqlRecord>

namespace lumba::hr {

namespace {

// Holds fourteen names, each matching the value at the same position in moveValues. MoveSN is
// absent because writeBill binds the key itself.
const QStringList kMoveColumns = {
    QStringLiteral("EmployeSN"),       QStringLiteral("EmployeName"),      QStringLiteral("HotelID"),
    QStringLiteral("DepartmentSN"),    QStringLiteral("DepartmentName"),   QStringLiteral("EmployeTypeID"),
    QStringLiteral("EmployeTypeName"), QStringLiteral("NewHotelID"),       QStringLiteral("NewDepartmentSN"),
    QStringLiteral("NewDepartmentName"), QStringLiteral("NewEmployeTypeID"), QStringLiteral("NewEmployeTypeName"),
    QStringLiteral("Memo"),            QStringLiteral("CreateDate")};

// The employee number and date are trimmed, while names and codes go through as they are.
QVariantList moveValues(const DepartmentMove &m)
{
    return {m.EmployeSN.trimmed(), m.EmployeName, m.HotelID, m.DepartmentSN, m.DepartmentName, m.EmployeTypeID,
            m.EmployeTypeName, m.NewHotelID, m.NewDepartmentSN, m.NewDepartmentName, m.NewEmployeTypeID,
            m.NewEmployeTypeName, m.Memo, m.CreateDate.trimmed()};
}

// Holds twelve names, each matching the value at the same position in dimissionValues. isAudit is
// written through yn.
const QStringList kDimissionColumns = {
    QStringLiteral("EmployeSN"), QStringLiteral("EmployeName"), QStringLiteral("HotelID"),   QStringLiteral("DepartmentSN"),
    QStringLiteral("DepartmentName"), QStringLiteral("dimissionType"), QStringLiteral("Memo"), QStringLiteral("CreateDate"),
    QStringLiteral("LeaveDate"), QStringLiteral("isAudit"), QStringLiteral("AuditDate"), QStringLiteral("Assessor")};

QVariantList dimissionValues(const Dimission &d)
{
    return {d.EmployeSN.trimmed(), d.EmployeName, d.HotelID, d.DepartmentSN, d.DepartmentName, d.dimissionType, d.Memo,
            d.CreateDate.trimmed(), d.LeaveDate.trimmed(), yn(d.isAudit), d.AuditDate.trimmed(), d.Assessor};
}

// Inserts the bill or changes it by its key; false when a bill to change
// is gone.
bool writeBill(Db &db, const QString &table, const QString &keyColumn, const QString &key, const QStringList &columns,
               const QVariantList &values, bool isNew)
{
    if (isNew) {
        // One "?, " per column plus the leading key placeholder. For the fourteen move columns,
        // that is fifteen placeholders before 'n', 'n', bound as the key followed by the values.
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, isTransfer, isBackup) VALUES (?, %4'n', 'n')")
                    .arg(table, keyColumn, columns.join(QStringLiteral(", ")), QStringLiteral("?, ").repeated(columns.size())),
                QVariantList{key} + values);
        return true;
    }
    // The values bind in column order, then the key for the WHERE. Only isTransfer is reset here,
    // and isBackup keeps its value. Any count other than one affected row reports the bill as
    // gone.
    return db.execAffected(QStringLiteral("UPDATE %1 SET %2, isTransfer = 'n' WHERE %3 = ?")
                               .arg(table, assignmentsOf(columns), keyColumn),
                           values + QVariantList{key})
           == 1;
}

DepartmentMove moveFrom(const QSqlRecord &r)
{
    auto t = [&](const char *c) { return r.value(QLatin1String(c)).toString(); };
    // Aggregate initialisation follows DepartmentMove's fifteen fields in declaration order, so a
    // reordered struct would silently swap fields.
    return {t("MoveSN"),          t("EmployeSN"),         t("EmployeName"),      t("HotelID"),
            t("DepartmentSN"),    t("DepartmentName"),    t("EmployeTypeID"),    t("EmployeTypeName"),
            t("NewHotelID"),      t("NewDepartmentSN"),   t("NewDepartmentName"), t("NewEmployeTypeID"),
            t("NewEmployeTypeName"), t("Memo"),           t("CreateDate")};
}

Dimission dimissionFrom(const QSqlRecord &r)
{
    auto t = [&](const char *c) { return r.value(QLatin1String(c)).toString(); };
    Dimission d;
    d.dimissionSN = t("dimissionSN");
    d.EmployeSN = t("EmployeSN");
    d.EmployeName = t("EmployeName");
    d.HotelID = t("HotelID");
    d.DepartmentSN = t("DepartmentSN");
    d.DepartmentName = t("DepartmentName");
    d.dimissionType = t("dimissionType");
    d.Memo = t("Memo");
    d.CreateDate = t("CreateDate");
    d.LeaveDate = t("LeaveDate");
    d.isAudit = isYes(r.value(QStringLiteral("isAudit")));
    d.AuditDate = t("AuditDate");
    d.Assessor = t("Assessor");
    return d;
}

// Takes the whole month of the given day as monthOf gives it, with both ends inclusive on
// CreateDate.
SqlFilter createdIn(const QDate &day)
{
    const MonthRange m = monthOf(day);
    SqlFilter f;
    f.andAlso(QStringLiteral("CreateDate >= ? AND CreateDate <= ?"), {m.first, m.last});
    return f;
}

} // namespace

DepartmentMove StaffChanges::newMove(const QString &hotelId, const QString &nodeCode)
{
    DepartmentMove m;
    m.DepartmentSN = nodeCode;
    // The number's prefix is the store ID followed by BMYD. The node's name is not stored here,
    // and takeEmployee fills it in later.
    m.MoveSN = GetBillNo(m_db, m_clock, hotelId + QStringLiteral("BMYD"));
    m.CreateDate = dateText(m_clock.today());
    return m;
}

void StaffChanges::takeEmployee(DepartmentMove &m, const BillEmployee &e)
{
    m.EmployeSN = e.EmployeSN;
    m.EmployeName = e.EmployeName;
    m.HotelID = e.HotelID;
    m.DepartmentSN = e.DepartmentSN;
    m.DepartmentName = e.DepartmentName;
    // The new department starts out equal to the old one, so check() passes only once a department
    // name is known.
    takeDepartment(m, e.HotelID, e.DepartmentSN, e.DepartmentName);
    const auto r = m_db.row(QStringLiteral("SELECT EmployeTypeID, EmployeTypeName FROM HR_Employe WHERE EmployeSN = ?"),
                            {e.EmployeSN.trimmed()});
    // If no employee row is found, the types stay as they were, which is empty for a fresh bill.
    if (!r)
        return;
    m.EmployeTypeID = m.NewEmployeTypeID = r->value(0).toString();
    m.EmployeTypeName = m.NewEmployeTypeName = r->value(1).toString();
}

void StaffChanges::takeDepartment(DepartmentMove &m, const QString &hotelId, const QString &departmentSN,
                                  const QString &departmentName)
{
    m.NewHotelID = hotelId;
    m.NewDepartmentSN = departmentSN;
    m.NewDepartmentName = departmentName;
}

Refusal StaffChanges::check(const DepartmentMove &m)
{
    if (m.EmployeSN.trimmed().isEmpty())
        return {QStringLiteral("请输入员工工号!")};
    if (m.NewDepartmentName.trimmed().isEmpty())
        return {QStringLiteral("请选择新部门!")};
    return {};
}

BillWrite StaffChanges::saveMove(const DepartmentMove &m, bool isNew, Refusal *refusal)
{
    // The refusal is handled before the transaction opens, so a refused bill runs no statement.
    if (refusedBy(check(m), refusal))
        return BillWrite::Refused;
    Db::Transaction tx(m_db);
    // If the bill is gone, the transaction is not committed and the employee is not updated.
    if (!writeBill(m_db, QStringLiteral("HR_DepartmentMove"), QStringLiteral("MoveSN"), m.MoveSN, kMoveColumns, moveValues(m),
                   isNew))
        return BillWrite::Gone;
    // The employee's HotelID is not touched, so only the department and type follow the bill.
    m_db.exec(QStringLiteral("UPDATE HR_Employe SET DepartmentSN = ?, DepartmentName = ?, EmployeTypeID = ?, "
                             "EmployeTypeName = ? WHERE EmployeSN = ?"),
              {m.NewDepartmentSN, m.NewDepartmentName, m.NewEmployeTypeID, m.NewEmployeTypeName, m.EmployeSN.trimmed()});
    tx.commit();
    return BillWrite::Done;
}

QList<DepartmentMove> StaffChanges::moves(const SqlFilter &filter)
{
    QList<DepartmentMove> out;
    // The filter's clause and parameters come from the caller. Rows are sorted by date, then by
    // bill number, so bills from the same day keep their numbering order.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT * FROM HR_DepartmentMove") + filter.clause()
                                             + QStringLiteral(" ORDER BY CreateDate, MoveSN"),
                                         filter.params))
        out.append(moveFrom(r));
    return out;
}

QList<DepartmentMove> StaffChanges::movesOfMonth(const QDate &day)
{
    return moves(createdIn(day));
}

void StaffChanges::removeMove(const QString &moveSN)
{
    m_db.exec(QStringLiteral("DELETE FROM HR_DepartmentMove WHERE MoveSN = ?"), {moveSN});
}

Dimission StaffChanges::newDimission(const QString &hotelId, const QString &nodeCode, const QString &nodeName)
{
    Dimission d;
    d.DepartmentSN = nodeCode;
    d.DepartmentName = nodeName;
    // The prefix is the store ID followed by LZ, and the numbers come from the same sequence
    // source as move numbers.
    d.dimissionSN = GetBillNo(m_db, m_clock, hotelId + QStringLiteral("LZ"));
    d.CreateDate = dateText(m_clock.today());
    // The leaving date starts as the creation date, which is today.
    d.LeaveDate = d.CreateDate;
    return d;
}

void StaffChanges::takeEmployee(Dimission &d, const BillEmployee &e)
{
    d.EmployeSN = e.EmployeSN;
    d.EmployeName = e.EmployeName;
    d.HotelID = e.HotelID;
    d.DepartmentSN = e.DepartmentSN;
    d.DepartmentName = e.DepartmentName;
}

Refusal StaffChanges::check(const Dimission &d)
{
    if (d.EmployeSN.trimmed().isEmpty())
        return {QStringLiteral("请输入工号!")};
    if (d.dimissionType.trimmed().isEmpty())
        return {QStringLiteral("请选择离职性质!")};
    return {};
}

BillWrite StaffChanges::saveDimission(const Dimission &d, bool isNew, Refusal *refusal)
{
    if (refusedBy(check(d), refusal))
        return BillWrite::Refused;
    Db::Transaction tx(m_db);
    if (!writeBill(m_db, QStringLiteral("HR_Dimission"), QStringLiteral("dimissionSN"), d.dimissionSN, kDimissionColumns,
                   dimissionValues(d), isNew))
        return BillWrite::Gone;
    // This runs whether or not isAudit is ticked. The memo is today's date text followed directly
    // by the type, for example the date followed by 合同期满. An empty leaving date is written as NULL
    // rather than as empty text.
    m_db.exec(QStringLiteral("UPDATE HR_Employe SET isOnline = 'n', Memo = ?, ServerEndDate = ? WHERE EmployeSN = ?"),
              {dateText(m_clock.today()) + d.dimissionType,
               d.LeaveDate.trimmed().isEmpty() ? QVariant() : QVariant(d.LeaveDate.trimmed()), d.EmployeSN.trimmed()});
    tx.commit();
    return BillWrite::Done;
}

QList<Dimission> StaffChanges::dimissions(const SqlFilter &filter)
{
    QList<Dimission> out;
    // The sorting matches moves(): by creation date, then by bill number.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT * FROM HR_Dimission") + filter.clause()
                                             + QStringLiteral(" ORDER BY CreateDate, dimissionSN"),
                                         filter.params))
        out.append(dimissionFrom(r));
    return out;
}

QList<Dimission> StaffChanges::dimissionsOfMonth(const QDate &day)
{
    return dimissions(createdIn(day));
}

void StaffChanges::removeDimission(const QString &dimissionSN)
{
    m_db.exec(QStringLiteral("DELETE FROM HR_Dimission WHERE dimissionSN = ?"), {dimissionSN});
}

} // namespace lumba::hr
