/*
 * Reads and writes leave bills in HR_LeaveDetail. Every write first passes check(), then runs as
 * one statement whose WHERE re-tests isAudit 'n'. An approval, delete or save that lost a race
 * therefore changes nothing, and leaveWriteFound then tells Approved from Gone by whether the row
 * still exists. kLeaveColumns and leaveValues() share one column order. Every read goes through
 * kLeaveSelect and leaveFromRecord, which also carry the leave type's name.
 */
#include "hr/LeaveBills.h"
#include "core/BillNo.h"
#include "core/BusinessDate.h"
#include "core/Clock.h"
#include "core/Db.h"

#include <QSqlRecord>

namespace lumba::hr {

namespace {

// The columns the editor writes besides the approver, in the order of
// leaveValues().
const QStringList kLeaveColumns = {
    QStringLiteral("EmployeSN"), QStringLiteral("EmployeName"), QStringLiteral("HotelID"), QStringLiteral("DepartmentSN"),
    QStringLiteral("DepartmentName"), QStringLiteral("isWaiter"), QStringLiteral("LeaveTypeID"), QStringLiteral("LeaveState"),
    QStringLiteral("CreateDate"), QStringLiteral("StartDate"), QStringLiteral("StartTime"), QStringLiteral("EndDate"),
    QStringLiteral("EndTime"), QStringLiteral("Reason"), QStringLiteral("Memo"), QStringLiteral("Operator")};

// Values must follow the order of kLeaveColumns exactly, because save() and approve() pair columns
// and values by position. The number and the date and time texts are trimmed, and isWaiter is
// written as 'y' or 'n'.
QVariantList leaveValues(const LeaveBill &b)
{
    return {b.EmployeSN.trimmed(), b.EmployeName, b.HotelID, b.DepartmentSN, b.DepartmentName, yn(b.isWaiter),
            b.LeaveTypeID, b.LeaveState, b.CreateDate.trimmed(), b.StartDate.trimmed(), b.StartTime.trimmed(),
            b.EndDate.trimmed(), b.EndTime.trimmed(), b.Reason, b.Memo, b.Operator};
}

LeaveBill leaveFromRecord(const QSqlRecord &r)
{
    // Missing columns and NULLs read as empty text. The flags count as set only for 'y', in any
    // case, after trimming.
    auto t = [&](const char *c) { return r.value(QLatin1String(c)).toString(); };
    LeaveBill b;
    b.KqID = t("KqID");
    b.EmployeSN = t("EmployeSN");
    b.EmployeName = t("EmployeName");
    b.HotelID = t("HotelID");
    b.DepartmentSN = t("DepartmentSN");
    b.DepartmentName = t("DepartmentName");
    b.isWaiter = isYes(r.value(QStringLiteral("isWaiter")));
    b.LeaveTypeID = t("LeaveTypeID");
    // Comes from the subquery in kLeaveSelect; it is empty when the type row is gone.
    b.LeaveTypeName = t("LeaveTypeName");
    b.LeaveState = t("LeaveState");
    // KqType is read here, but none of the writes in this class set it.
    b.KqType = t("KqType");
    b.CreateDate = t("CreateDate");
    b.StartDate = t("StartDate");
    b.StartTime = t("StartTime");
    b.EndDate = t("EndDate");
    b.EndTime = t("EndTime");
    b.Reason = t("Reason");
    b.Memo = t("Memo");
    b.Operator = t("Operator");
    b.isAudit = isYes(r.value(QStringLiteral("isAudit")));
    b.Auditor = t("Auditor");
    b.AuditDate = t("AuditDate");
    b.isComeBack = isYes(r.value(QStringLiteral("isComeBack")));
    return b;
}

// Bills are aliased d so that filters and orderings can name d's columns; the leave type name is
// looked up for each row.
const QString kLeaveSelect = QStringLiteral("SELECT d.*, (SELECT t.LeaveTypeName FROM HR_LeaveType t "
                                       "WHERE t.LeaveTypeID = d.LeaveTypeID) AS LeaveTypeName FROM HR_LeaveDetail d");

// Why a conditional write touched no row: the bill approved meanwhile, or gone.
BillWrite leaveWriteFound(Db &db, const QString &kqId)
{
    // Only existence is tested. Callers reach here after a write limited to unapproved rows
    // touched nothing, so a row that still exists was approved meanwhile.
    return db.row(QStringLiteral("SELECT isAudit FROM HR_LeaveDetail WHERE KqID = ?"), {kqId}) ? BillWrite::Approved
                                                                                            : BillWrite::Gone;
}

} // namespace

LeaveBill LeaveBills::newBill(const QString &hotelId, const QString &operatorName)
{
    const QDateTime now = m_clock.now();
    LeaveBill b;
    b.KqID = GetBillNo(m_db, m_clock, hotelId + QStringLiteral("QJ"));
    // Example: a bill created at 14:05 runs by whole days from 14:05 today to 14:05 tomorrow.
    b.LeaveState = LeaveState::ByDay;
    b.CreateDate = dateText(now.date());
    b.StartDate = b.CreateDate;
    b.StartTime = now.time().toString(QStringLiteral("HH:mm"));
    b.EndDate = dateText(now.date().addDays(1));
    b.EndTime = b.StartTime;
    b.Operator = operatorName;
    return b;
}

void LeaveBills::takeEmployee(LeaveBill &bill, const BillEmployee &e)
{
    bill.EmployeSN = e.EmployeSN;
    bill.EmployeName = e.EmployeName;
    bill.HotelID = e.HotelID;
    bill.DepartmentSN = e.DepartmentSN;
    bill.DepartmentName = e.DepartmentName;
    // The employee is looked up by the trimmed number. Only an exact lowercase 'y' after trimming
    // counts, unlike isYes. Without a row, the bill's flag stays as it was.
    const auto r = m_db.row(QStringLiteral("SELECT isWaiter FROM HR_Employe WHERE EmployeSN = ?"), {e.EmployeSN.trimmed()});
    if (r)
        bill.isWaiter = r->value(0).toString().trimmed() == QLatin1String("y");
}

Refusal LeaveBills::check(const LeaveBill &b)
{
    // Only the refusals about time format and time order carry this title.
    const QString saveTitle = QStringLiteral("保存");
    if (b.EmployeSN.trimmed().isEmpty())
        return {QStringLiteral("请选择员工工号!")};
    if (b.LeaveTypeID.trimmed().isEmpty())
        return {QStringLiteral("请选择请假类型!")};
    if (b.Reason.trimmed().isEmpty())
        return {QStringLiteral("请输入请假事由!")};
    if (b.StartDate.trimmed().isEmpty())
        return {QStringLiteral("请输入开始日期!")};
    if (b.StartDate > b.EndDate)
        return {QStringLiteral("开始日期不能大于结束日期,请重新输入!")};
    if (b.EndDate.trimmed().isEmpty())
        return {QStringLiteral("请输入结束日期!")};
    // By-day bills stop here; by-time bills must also fall on one day, with valid start and end
    // times.
    if (b.LeaveState != LeaveState::ByTime)
        return {};
    if (b.StartDate.trimmed() != b.EndDate.trimmed())
        return {QStringLiteral("[按时请]状态下,请假日期不能跨天,请重新输入!")};
    if (b.StartTime.trimmed().isEmpty())
        return {QStringLiteral("请输入开始时间!")};
    if (!IsValidHHMM(b.StartTime))
        return {QStringLiteral("无效的开始时间,请重新输入!"), saveTitle};
    if (b.EndTime.trimmed().isEmpty())
        return {QStringLiteral("请输入结束时间!")};
    if (!IsValidHHMM(b.EndTime))
        return {QStringLiteral("无效的结束时间,请重新输入!"), saveTitle};
    // Times are compared in minutes, so equal times pass. Example: "09:30" to "09:15" gives 570
    // against 555 and is refused.
    if (HHMMToMinutes(b.EndTime.trimmed()) < HHMMToMinutes(b.StartTime.trimmed()))
        return {QStringLiteral("开始时间不能大于结束时间,请重新输入!"), saveTitle};
    return {};
}

QList<LeaveBill> LeaveBills::list(const SqlFilter &filter, const QString &orderBy)
{
    QList<LeaveBill> out;
    // orderBy goes into the statement as text after ORDER BY; the filter's values stay bound.
    for (const QSqlRecord &r :
         m_db.rows(kLeaveSelect + filter.clause() + QStringLiteral(" ORDER BY ") + orderBy, filter.params))
        out.append(leaveFromRecord(r));
    return out;
}

QList<LeaveBill> LeaveBills::month(const QDate &day)
{
    const MonthRange m = monthOf(day);
    SqlFilter f;
    // Both bounds are inclusive and apply to the application date.
    f.andAlso(QStringLiteral("CreateDate >= ? AND CreateDate <= ?"), {m.first, m.last});
    return list(f);
}

std::optional<LeaveBill> LeaveBills::find(const QString &kqId)
{
    const auto r = m_db.row(kLeaveSelect + QStringLiteral(" WHERE d.KqID = ?"), {kqId});
    // No row with that number gives nullopt.
    if (!r)
        return std::nullopt;
    return leaveFromRecord(*r);
}

BillWrite LeaveBills::save(const LeaveBill &bill, bool isNew, Refusal *refusal)
{
    if (refusedBy(check(bill), refusal))
        return BillWrite::Refused;
    // A save also writes the approver fields as the bill carries them; the approval flag itself is
    // not changed here.
    const QStringList columns = kLeaveColumns + QStringList{QStringLiteral("Auditor"), QStringLiteral("AuditDate")};
    const QVariantList values = leaveValues(bill) + QVariantList{bill.Auditor, bill.AuditDate.trimmed()};
    if (isNew) {
        // There is one placeholder for KqID plus one per column: 18 columns give 19, with KqID
        // first. A new bill starts unapproved, not returned, with isBackup and isTransfer 'n'.
        m_db.exec(QStringLiteral("INSERT INTO HR_LeaveDetail (KqID, ") + columns.join(QStringLiteral(", "))
                      + QStringLiteral(", isAudit, isComeBack, isBackup, isTransfer) VALUES (?, ")
                      + QStringLiteral("?, ").repeated(columns.size()) + QStringLiteral("'n', 'n', 'n', 'n')"),
                  QVariantList{bill.KqID} + values);
        return BillWrite::Done;
    }
    // Exactly one unapproved row must change; otherwise the bill was approved meanwhile or
    // deleted.
    if (m_db.execAffected(QStringLiteral("UPDATE HR_LeaveDetail SET ") + assignmentsOf(columns)
                              + QStringLiteral(", isBackup = 'n', isTransfer = 'n' WHERE KqID = ? AND isAudit = 'n'"),
                          values + QVariantList{bill.KqID})
        == 1)
        return BillWrite::Done;
    return leaveWriteFound(m_db, bill.KqID);
}

BillWrite LeaveBills::approve(const LeaveBill &bill, bool withEdits, const QString &auditor, Refusal *refusal)
{
    QStringList sets;
    QVariantList values;
    if (withEdits) {
        if (refusedBy(check(bill), refusal))
            return BillWrite::Refused;
        // Without edits, only the approval columns are written, so the bill keeps what is stored.
        sets << assignmentsOf(kLeaveColumns);
        values = leaveValues(bill);
    }
    // The claim and the pending edits are one statement: a second approval
    // finds the bill approved and writes nothing.
    sets << QStringLiteral("isAudit = 'y'") << QStringLiteral("Auditor = ?") << QStringLiteral("AuditDate = ?")
         << QStringLiteral("isBackup = 'n'") << QStringLiteral("isTransfer = 'n'");
    // Values follow the placeholders: the edited columns if any, then the auditor, today's date,
    // and the number for the WHERE.
    values << auditor << dateText(m_clock.today()) << bill.KqID;
    if (m_db.execAffected(QStringLiteral("UPDATE HR_LeaveDetail SET ") + sets.join(QStringLiteral(", "))
                              + QStringLiteral(" WHERE KqID = ? AND isAudit = 'n'"),
                          values)
        == 1)
        return BillWrite::Done;
    return leaveWriteFound(m_db, bill.KqID);
}

BillWrite LeaveBills::remove(const QString &kqId)
{
    // An approved bill is never deleted here; it answers Approved.
    if (m_db.execAffected(QStringLiteral("DELETE FROM HR_LeaveDetail WHERE KqID = ? AND isAudit = 'n'"), {kqId}) == 1)
        return BillWrite::Done;
    return leaveWriteFound(m_db, kqId);
}

} // namespace lumba::hr
