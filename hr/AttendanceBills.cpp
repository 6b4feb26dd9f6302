/*
 * Reads and writes the two kinds of attendance bill, hand-written sign-ins and overtime, through
 * one class template AttendanceBills<Bill>. The BillShape<Bill> specializations supply what
 * differs between the kinds: table, number code, date column, editable columns with their values
 * in matching order, kind-specific reads, proposed defaults and checks. newBill numbers a new bill
 * and proposes its fields, check validates a bill, list, month and find read bills, and save,
 * approve and remove write them. Every write to an existing bill is conditional on isAudit = 'n',
 * so an approved bill is never changed; when such a write touches no row, attendanceWriteFound
 * tells whether the bill was approved or is gone.
 */
#include "hr/AttendanceBills.h"
#include "core/BillNo.h"
#include "core/BusinessDate.h"
#include "core/Clock.h"
#include "core/Db.h"

#include <QSqlRecord>

namespace lumba::hr {

namespace {

// Title of overtime refusals; hand-written refusals carry only a message.
const QString kOverTimeTitle = QStringLiteral("保存");

// What differs between the two kinds of bill: the table, the number's
// code, the date column the lists go by, and the columns the editor writes
// besides the approval (in the order of values()).
template <typename Bill>
struct BillShape;

// columns() and values() must keep the same length and order, because save and approve bind the
// values by position against these column names.
template <>
struct BillShape<HandWriteBill>
{
    static QString table() { return QStringLiteral("KQ_HandWrite"); }
    static QString code() { return QStringLiteral("QK"); }
    static QString dateColumn() { return QStringLiteral("QkDate"); }
    static QStringList columns()
    {
        return {QStringLiteral("EmployeSN"), QStringLiteral("EmployeName"), QStringLiteral("HotelID"),
                QStringLiteral("DepartmentSN"), QStringLiteral("DepartmentName"), QStringLiteral("QkTypeID"),
                QStringLiteral("QkDate"), QStringLiteral("QkTime"), QStringLiteral("memo"),
                QStringLiteral("CreateDate"), QStringLiteral("Operator")};
    }
    static QVariantList values(const HandWriteBill &b)
    {
        // The code, date and time fields are trimmed before writing; names, memo and operator are
        // written as given.
        return {b.EmployeSN.trimmed(), b.EmployeName, b.HotelID, b.DepartmentSN, b.DepartmentName, b.QkTypeID,
                b.QkDate.trimmed(), b.QkTime.trimmed(), b.memo, b.CreateDate.trimmed(), b.Operator};
    }
    // Reads only the fields of this kind; the shared fields are read in attendanceBillOf.
    static void read(HandWriteBill &b, const QSqlRecord &r)
    {
        b.QkTypeID = values::text(r, "QkTypeID");
        b.QkDate = values::text(r, "QkDate");
        b.QkTime = values::text(r, "QkTime");
    }
    static void propose(HandWriteBill &b, const QDateTime &now)
    {
        // The proposed type is the third entry of handWriteKinds(); the date and HH:MM time come
        // from now.
        b.QkTypeID = QStringLiteral("模拟打卡");
        b.QkDate = dateText(now.date());
        b.QkTime = values::hhmm(now.time());
    }
    // The date must be a date of ten characters: "yyyy-MM-dd", or with
    // slashes, which the store has always taken.
    static bool readableDate(const QString &text)
    {
        // The length test comes first, so any text that is not exactly ten characters is refused
        // without being parsed.
        return text.size() == 10
               && (QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid()
                   || QDate::fromString(text, QStringLiteral("yyyy/MM/dd")).isValid());
    }
    static Refusal check(const HandWriteBill &b)
    {
        // Missing fields are tested before formats, so a bill with no employee and a bad time
        // reports only the employee.
        if (b.EmployeSN.trimmed().isEmpty())
            return {QStringLiteral("请选择员工工号!")};
        if (b.QkTypeID.trimmed().isEmpty())
            return {QStringLiteral("请选择签卡类型!")};
        if (b.QkDate.trimmed().isEmpty())
            return {QStringLiteral("请输入签卡日期!")};
        if (b.QkTime.trimmed().isEmpty())
            return {QStringLiteral("请输入签卡时间!")};
        // The time is tested before the date, and both failures give the same message.
        if (!IsValidHHMM(b.QkTime.trimmed()) || !readableDate(b.QkDate.trimmed()))
            return {QStringLiteral("签卡日期/时间格式不正确!")};
        return {};
    }
};

template <>
struct BillShape<OverTimeBill>
{
    static QString table() { return QStringLiteral("KQ_OverTime"); }
    static QString code() { return QStringLiteral("JB"); }
    static QString dateColumn() { return QStringLiteral("JbDate"); }
    static QStringList columns()
    {
        return {QStringLiteral("EmployeSN"), QStringLiteral("EmployeName"), QStringLiteral("HotelID"),
                QStringLiteral("DepartmentSN"), QStringLiteral("DepartmentName"), QStringLiteral("JbTypeID"),
                QStringLiteral("JbDate"), QStringLiteral("JbStartTime"), QStringLiteral("JbEndTime"),
                QStringLiteral("memo"), QStringLiteral("TaoPiaoNumber"), QStringLiteral("CreateDate"),
                QStringLiteral("Operator")};
    }
    // Thirteen values, in the order of columns() above.
    static QVariantList values(const OverTimeBill &b)
    {
        return {b.EmployeSN.trimmed(), b.EmployeName,           b.HotelID,
                b.DepartmentSN,        b.DepartmentName,        b.JbTypeID,
                b.JbDate.trimmed(),    b.JbStartTime.trimmed(), b.JbEndTime.trimmed(),
                b.memo,                b.TaoPiaoNumber,         b.CreateDate.trimmed(),
                b.Operator};
    }
    static void read(OverTimeBill &b, const QSqlRecord &r)
    {
        b.JbTypeID = values::text(r, "JbTypeID");
        b.JbDate = values::text(r, "JbDate");
        b.JbStartTime = values::text(r, "JbStartTime");
        b.JbEndTime = values::text(r, "JbEndTime");
        // toInt gives 0 when the stored value is not a number.
        b.TaoPiaoNumber = r.value(QStringLiteral("TaoPiaoNumber")).toInt();
    }
    static void propose(OverTimeBill &b, const QDateTime &now)
    {
        b.JbTypeID = QStringLiteral("普通加班");
        b.JbDate = dateText(now.date());
        b.JbStartTime = values::hhmm(now.time());
        // End equals start, so a new bill starts with a zero-length span, which check accepts.
        b.JbEndTime = b.JbStartTime;
        b.TaoPiaoNumber = 0;
    }
    static Refusal check(const OverTimeBill &b)
    {
        if (b.EmployeSN.trimmed().isEmpty())
            return {QStringLiteral("请选择员工工号!"), kOverTimeTitle};
        if (b.JbTypeID.trimmed().isEmpty())
            return {QStringLiteral("请选择加班类型!"), kOverTimeTitle};
        if (b.JbDate.trimmed().isEmpty())
            return {QStringLiteral("请输入加班日期!"), kOverTimeTitle};
        const QString start = b.JbStartTime.trimmed();
        const QString end = b.JbEndTime.trimmed();
        if (start.isEmpty())
            return {QStringLiteral("请输入开始时间!"), kOverTimeTitle};
        if (!IsValidHHMM(start))
            return {QStringLiteral("无效的开始时间,请重新输入!"), kOverTimeTitle};
        if (end.isEmpty())
            return {QStringLiteral("请输入结束时间!"), kOverTimeTitle};
        if (!IsValidHHMM(end))
            return {QStringLiteral("无效的结束时间,请重新输入!"), kOverTimeTitle};
        // Only an end earlier than the start is refused, and times are compared as minutes. For
        // example, 22:00 to 01:00 is refused because 60 < 1320; equal times pass.
        if (HHMMToMinutes(end) < HHMMToMinutes(start))
            return {QStringLiteral("开始时间不能大于结束时间,请重新输入!"), kOverTimeTitle};
        return {};
    }
};

template <typename Bill>
Bill attendanceBillOf(const QSqlRecord &r)
{
    using values::text;
    // Fills the fields both kinds share, then lets the shape read its own fields.
    Bill b;
    b.OpLsh = text(r, "OpLsh");
    b.EmployeSN = text(r, "EmployeSN");
    b.EmployeName = text(r, "EmployeName");
    b.HotelID = text(r, "HotelID");
    b.DepartmentSN = text(r, "DepartmentSN");
    b.DepartmentName = text(r, "DepartmentName");
    b.memo = text(r, "memo");
    b.CreateDate = text(r, "CreateDate");
    b.Operator = text(r, "Operator");
    b.isAudit = isYes(r.value(QStringLiteral("isAudit")));
    b.Auditor = text(r, "Auditor");
    b.AuditDate = text(r, "AuditDate");
    BillShape<Bill>::read(b, r);
    return b;
}

// Why a write conditional on an unapproved bill touched no row.
template <typename Bill>
BillWrite attendanceWriteFound(Db &db, const QString &opLsh)
{
    // Called only after a write conditional on isAudit = 'n' touched no row. If the row still
    // exists it is taken as approved; if it does not, the bill is gone.
    return db.row(QStringLiteral("SELECT isAudit FROM ") + BillShape<Bill>::table() + QStringLiteral(" WHERE OpLsh = ?"),
                  {opLsh})
               ? BillWrite::Approved
               : BillWrite::Gone;
}

} // namespace

const QStringList &handWriteKinds()
{
    // Built once and shared; newBill proposes the third entry of this list.
    static const QStringList kinds = {QStringLiteral("正常签卡"), QStringLiteral("外出签卡"), QStringLiteral("模拟打卡")};
    return kinds;
}

const QStringList &overTimeKinds()
{
    // Built once and shared; newBill proposes the first entry of this list.
    static const QStringList kinds = {QStringLiteral("普通加班"), QStringLiteral("休息日加班"), QStringLiteral("节假日加班")};
    return kinds;
}

template <typename Bill>
Bill AttendanceBills<Bill>::newBill(const QString &hotelId, const QString &operatorName)
{
    // One clock reading serves the create date and the proposed date and time, so they agree.
    const QDateTime now = m_clock.now();
    Bill b;
    // The number prefix is the hotel ID followed by the kind's code; for example hotel "H1" with a
    // hand-written bill gives "H1QK".
    b.OpLsh = GetBillNo(m_db, m_clock, hotelId + BillShape<Bill>::code());
    b.CreateDate = dateText(now.date());
    b.Operator = operatorName;
    BillShape<Bill>::propose(b, now);
    return b;
}

template <typename Bill>
void AttendanceBills<Bill>::takeEmployee(Bill &bill, const BillEmployee &e)
{
    bill.EmployeSN = e.EmployeSN;
    bill.EmployeName = e.EmployeName;
    bill.HotelID = e.HotelID;
    bill.DepartmentSN = e.DepartmentSN;
    bill.DepartmentName = e.DepartmentName;
}

template <typename Bill>
Refusal AttendanceBills<Bill>::check(const Bill &bill)
{
    return BillShape<Bill>::check(bill);
}

template <typename Bill>
QList<Bill> AttendanceBills<Bill>::list(const SqlFilter &filter)
{
    using S = BillShape<Bill>;
    QList<Bill> out;
    // Ordered by the kind's date column and then by OpLsh, so bills on the same day keep a stable
    // order.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT * FROM ") + S::table() + filter.clause()
                                             + QStringLiteral(" ORDER BY ") + S::dateColumn() + QStringLiteral(", OpLsh"),
                                         filter.params))
        out.append(attendanceBillOf<Bill>(r));
    return out;
}

template <typename Bill>
QList<Bill> AttendanceBills<Bill>::month(const QDate &day)
{
    const QString column = BillShape<Bill>::dateColumn();
    const MonthRange m = monthOf(day);
    SqlFilter f;
    // Both ends of the month range are included.
    f.andAlso(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?"), {m.first, m.last});
    return list(f);
}

template <typename Bill>
std::optional<Bill> AttendanceBills<Bill>::find(const QString &opLsh)
{
    const auto r =
        m_db.row(QStringLiteral("SELECT * FROM ") + BillShape<Bill>::table() + QStringLiteral(" WHERE OpLsh = ?"), {opLsh});
    // An unknown OpLsh gives an empty result rather than a blank bill.
    if (!r)
        return std::nullopt;
    return attendanceBillOf<Bill>(*r);
}

template <typename Bill>
BillWrite AttendanceBills<Bill>::save(const Bill &bill, bool isNew, Refusal *refusal)
{
    using S = BillShape<Bill>;
    // A refused bill runs no SQL.
    if (refusedBy(check(bill), refusal))
        return BillWrite::Refused;
    const QStringList columns = S::columns();
    const QVariantList values = S::values(bill);
    if (isNew) {
        // One placeholder for OpLsh plus one per column, then three 'n' literals. A hand-written
        // bill has 11 columns, so it binds 12 values: OpLsh followed by values().
        m_db.exec(QStringLiteral("INSERT INTO ") + S::table() + QStringLiteral(" (OpLsh, ")
                      + columns.join(QStringLiteral(", "))
                      + QStringLiteral(", isAudit, isTransfer, isBackup) VALUES (?, ")
                      + QStringLiteral("?, ").repeated(columns.size()) + QStringLiteral("'n', 'n', 'n')"),
                  QVariantList{bill.OpLsh} + values);
        return BillWrite::Done;
    }
    // Updates only an unapproved bill and resets isTransfer and isBackup. The values bind in
    // column order, followed by OpLsh for the WHERE.
    if (m_db.execAffected(QStringLiteral("UPDATE ") + S::table() + QStringLiteral(" SET ") + assignmentsOf(columns)
                              + QStringLiteral(", isTransfer = 'n', isBackup = 'n' WHERE OpLsh = ? AND isAudit = 'n'"),
                          values + QVariantList{bill.OpLsh})
        == 1)
        return BillWrite::Done;
    return attendanceWriteFound<Bill>(m_db, bill.OpLsh);
}

template <typename Bill>
BillWrite AttendanceBills<Bill>::approve(const Bill &bill, bool withEdits, const QString &auditor, Refusal *refusal)
{
    using S = BillShape<Bill>;
    // Without edits only the approval columns are set; with edits the bill is checked first and
    // its columns are written in the same statement.
    QStringList sets;
    QVariantList values;
    if (withEdits) {
        if (refusedBy(check(bill), refusal))
            return BillWrite::Refused;
        sets << assignmentsOf(S::columns());
        values = S::values(bill);
    }
    // The claim and the pending edits are one statement: a second approval
    // finds the bill approved and writes nothing.
    sets << QStringLiteral("isAudit = 'y'") << QStringLiteral("Auditor = ?") << QStringLiteral("AuditDate = ?")
         << QStringLiteral("isTransfer = 'n'") << QStringLiteral("isBackup = 'n'");
    // The bound values follow the order of sets, with OpLsh last. Without edits that is three
    // values: auditor, today's date and OpLsh.
    values << auditor << dateText(m_clock.today()) << bill.OpLsh;
    if (m_db.execAffected(QStringLiteral("UPDATE ") + S::table() + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                              + QStringLiteral(" WHERE OpLsh = ? AND isAudit = 'n'"),
                          values)
        == 1)
        return BillWrite::Done;
    return attendanceWriteFound<Bill>(m_db, bill.OpLsh);
}

template <typename Bill>
BillWrite AttendanceBills<Bill>::remove(const QString &opLsh)
{
    // An approved bill is never deleted; the same lookup as in save reports why nothing was
    // removed.
    if (m_db.execAffected(QStringLiteral("DELETE FROM ") + BillShape<Bill>::table()
                              + QStringLiteral(" WHERE OpLsh = ? AND isAudit = 'n'"),
                          {opLsh})
        == 1)
        return BillWrite::Done;
    return attendanceWriteFound<Bill>(m_db, opLsh);
}

// The member definitions live in this file, so these explicit instantiations provide the two bill
// kinds the program uses.
template class AttendanceBills<HandWriteBill>;
template class AttendanceBills<OverTimeBill>;

} // namespace lumba::hr
