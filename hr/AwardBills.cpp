/*
 * Keeps the award and penalty bills of HR_AwardPunish: new bills get a number and defaults, drafts
 * are inserted, edited and deleted only while isAudit is 'n', and approval turns a draft approved.
 * Every write to an existing bill is conditioned on it still being a draft; when such a write
 * affects no row, awardWriteFound tells an approved bill from a removed one. An approved bill that
 * pays now also moves money, through postAccountMovement and an audited InOutRecord, inside the
 * approval's transaction.
 */
#include "hr/AwardBills.h"
#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "stock/FinanceLedger.h"
#include "stock/InOutRecords.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace lumba::hr {

namespace {

// The columns a save writes, in the order of awardValues().
const QStringList kAwardColumns = {
    QStringLiteral("EmployeSN"),   QStringLiteral("EmployeName"),  QStringLiteral("HotelID"),
    QStringLiteral("DepartmentSN"), QStringLiteral("DepartmentName"), QStringLiteral("jcType"),
    QStringLiteral("JcMoney"),     QStringLiteral("jcTitle"),      QStringLiteral("memo"),
    QStringLiteral("jcDate"),      QStringLiteral("Assessor"),     QStringLiteral("JcMode"),
    QStringLiteral("AccountID"),   QStringLiteral("AccountName"),  QStringLiteral("KeMuID"),
    QStringLiteral("KeMuName"),    QStringLiteral("ZhaiYaoID"),    QStringLiteral("ZhaiYaoName"),
    QStringLiteral("CheckTypeID"), QStringLiteral("CheckTypeName"), QStringLiteral("Operator"),
    QStringLiteral("CreateDate")};

// The 22 values in the order of kAwardColumns; the employee number and date are trimmed, the
// amount goes as a variant.
QVariantList awardValues(const AwardBill &b)
{
    return {b.EmployeSN.trimmed(), b.EmployeName, b.HotelID, b.DepartmentSN, b.DepartmentName, b.jcType,
            b.JcMoney.toVariant(), b.jcTitle, b.memo, b.jcDate.trimmed(), b.Assessor, b.JcMode, b.AccountID,
            b.AccountName, b.KeMuID, b.KeMuName, b.ZhaiYaoID, b.ZhaiYaoName, b.CheckTypeID, b.CheckTypeName, b.Operator,
            b.CreateDate};
}

AwardBill awardFromRecord(const QSqlRecord &r)
{
    auto t = [&](const char *c) { return r.value(QLatin1String(c)).toString(); };
    AwardBill b;
    b.JcLsh = t("JcLsh");
    b.EmployeSN = t("EmployeSN");
    b.EmployeName = t("EmployeName");
    b.HotelID = t("HotelID");
    b.DepartmentSN = t("DepartmentSN");
    b.DepartmentName = t("DepartmentName");
    b.jcType = t("jcType");
    b.JcMoney = Money::fromVariant(r.value(QStringLiteral("JcMoney")));
    b.jcTitle = t("jcTitle");
    b.memo = t("memo");
    b.jcDate = t("jcDate");
    b.Assessor = t("Assessor");
    b.JcMode = t("JcMode");
    b.AccountID = t("AccountID");
    b.AccountName = t("AccountName");
    b.KeMuID = t("KeMuID");
    b.KeMuName = t("KeMuName");
    b.ZhaiYaoID = t("ZhaiYaoID");
    b.ZhaiYaoName = t("ZhaiYaoName");
    b.CheckTypeID = t("CheckTypeID");
    b.CheckTypeName = t("CheckTypeName");
    b.Operator = t("Operator");
    b.CreateDate = t("CreateDate");
    b.isAudit = isYes(r.value(QStringLiteral("isAudit")));
    return b;
}

// Inserts a new bill, as a draft or approved.
void insertAward(Db &db, const AwardBill &bill, bool approved)
{
    // Binds 24 values: the bill number, the 22 columns and isAudit; the transfer and backup flags
    // start at 'n'.
    db.exec(QStringLiteral("INSERT INTO HR_AwardPunish (JcLsh, ") + kAwardColumns.join(QStringLiteral(", "))
                + QStringLiteral(", isAudit, isTransfer, isBackup) VALUES (?, ") + QStringLiteral("?, ").repeated(kAwardColumns.size())
                + QStringLiteral("?, 'n', 'n')"),
            QVariantList{bill.JcLsh} + awardValues(bill) + QVariantList{yn(approved)});
}

// Writes the edits of an unapproved bill, approving it when asked; false
// when the bill is approved or gone.
bool updateAwardDraft(Db &db, const AwardBill &bill, bool approve)
{
    // The isAudit = 'n' condition makes the update a claim: exactly one affected row means the
    // bill was a draft and is written now, while an approved or missing bill affects none.
    return db.execAffected(QStringLiteral("UPDATE HR_AwardPunish SET ") + assignmentsOf(kAwardColumns)
                               + QStringLiteral(", isAudit = ?, isTransfer = 'n' WHERE JcLsh = ? AND isAudit = 'n'"),
                           awardValues(bill) + QVariantList{yn(approve), bill.JcLsh})
           == 1;
}

BillWrite awardWriteFound(Db &db, const QString &jcLsh)
{
    // Called only after a draft-only write changed nothing, so a row that still exists is taken as
    // approved without reading its flag.
    return db.row(QStringLiteral("SELECT isAudit FROM HR_AwardPunish WHERE JcLsh = ?"), {jcLsh}) ? BillWrite::Approved
                                                                                               : BillWrite::Gone;
}

} // namespace

AwardBill AwardBills::newBill(const QString &hotelId, const QString &operatorName)
{
    AwardBill b;
    // Numbered under the store's id with "JC"; the type starts as award, which also sets its
    // subject.
    b.JcLsh = GetBillNo(m_db, m_clock, hotelId + QStringLiteral("JC"));
    setType(b, AwardKind::Award);
    b.Operator = operatorName;
    b.Assessor = operatorName;
    b.CreateDate = dateText(m_clock.today());
    // Dated today both as made and as awarded, with the opening operator as both operator and
    // assessor.
    b.jcDate = b.CreateDate;
    return b;
}

void AwardBills::takeEmployee(AwardBill &bill, const BillEmployee &e)
{
    bill.EmployeSN = e.EmployeSN;
    bill.EmployeName = e.EmployeName;
    bill.HotelID = e.HotelID;
    bill.DepartmentSN = e.DepartmentSN;
    bill.DepartmentName = e.DepartmentName;
}

QString AwardBills::subjectId(bool penalty)
{
    // Only the penalty flag chooses between the two subject codes.
    return penalty ? QStringLiteral("00030004") : QStringLiteral("00030003");
}

QString AwardBills::subjectName(bool penalty)
{
    return penalty ? QStringLiteral("员工惩罚") : QStringLiteral("员工奖励");
}

void AwardBills::setType(AwardBill &bill, const QString &jcType)
{
    bill.jcType = jcType;
    // Type and subject change together, so a bill set through here never shows the subject of the
    // other type.
    bill.KeMuID = subjectId(bill.isPenalty());
    bill.KeMuName = subjectName(bill.isPenalty());
}

std::optional<Money> AwardBills::parseAmount(const QString &text)
{
    // An optional sign, up to twelve integer digits and up to two decimals: "12.", ".5" and
    // "-3.25" match, "1.234" and "1,000" do not. Money::parse must accept the text too.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d{1,12}(\\.\\d{0,2})?|\\.\\d{1,2})$"));
    const QString t = text.trimmed();
    Money m;
    if (!re.match(t).hasMatch() || !Money::parse(t, &m))
        return std::nullopt;
    return m;
}

Refusal AwardBills::check(const AwardBill &b)
{
    const QString title = QStringLiteral("保存");
    // Checked in this order and only the first failure is reported: employee, reason, then an
    // account when the bill pays now.
    if (b.EmployeSN.trimmed().isEmpty())
        return {QStringLiteral("请选择员工!"), title};
    if (b.jcTitle.trimmed().isEmpty())
        return {QStringLiteral("请输入奖惩原因!"), title};
    if (b.paidNow() && b.AccountID.trimmed().isEmpty())
        return {QStringLiteral("请选择收支帐户!"), title};
    return {};
}

QList<AwardBill> AwardBills::list(const SqlFilter &filter)
{
    QList<AwardBill> out;
    // The filter's clause and parameters as given; with no conditions every bill is listed.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT * FROM HR_AwardPunish") + filter.clause()
                                             + QStringLiteral(" ORDER BY jcDate, JcLsh"),
                                         filter.params))
        out.append(awardFromRecord(r));
    return out;
}

QList<AwardBill> AwardBills::month(const QDate &day)
{
    const MonthRange m = monthOf(day);
    SqlFilter f;
    // The first and last day of the month from monthOf, both included.
    f.andAlso(QStringLiteral("jcDate >= ? AND jcDate <= ?"), {m.first, m.last});
    return list(f);
}

std::optional<AwardBill> AwardBills::find(const QString &jcLsh)
{
    const auto r = m_db.row(QStringLiteral("SELECT * FROM HR_AwardPunish WHERE JcLsh = ?"), {jcLsh});
    if (!r)
        return std::nullopt;
    return awardFromRecord(*r);
}

QList<CashAccount> AwardBills::accounts()
{
    QList<CashAccount> out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT AccountID, AccountName FROM CW_Account ORDER BY AccountID")))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

BillWrite AwardBills::saveDraft(const AwardBill &bill, bool isNew, Refusal *refusal)
{
    if (refusedBy(check(bill), refusal))
        return BillWrite::Refused;
    if (isNew) {
        insertAward(m_db, bill, false);
        return BillWrite::Done;
    }
    // A new bill is inserted as a draft; an existing one is written only while it is still a
    // draft.
    return updateAwardDraft(m_db, bill, false) ? BillWrite::Done : awardWriteFound(m_db, bill.JcLsh);
}

BillWrite AwardBills::approve(const AwardBill &bill, bool isNew, const Approver &by, Refusal *refusal)
{
    if (refusedBy(check(bill), refusal))
        return BillWrite::Refused;
    // The insert or claim, the account movement and the cash record commit together.
    Db::Transaction tx(m_db);
    // The claim comes first: of two approvals at once, the second finds
    // the bill approved and moves no money.
    if (isNew)
        insertAward(m_db, bill, true);
    else if (!updateAwardDraft(m_db, bill, true))
        return awardWriteFound(m_db, bill.JcLsh);
    // Reached only when the claim succeeded; the early return above leaves this approval
    // uncommitted. Only bills that pay now post money, other approvals just set the flag.
    if (bill.paidNow())
        postPayment(bill, by);
    tx.commit();
    return BillWrite::Done;
}

void AwardBills::postPayment(const AwardBill &bill, const Approver &by)
{
    const QDateTime now = m_clock.now();
    const bool penalty = bill.isPenalty();
    AccountMovement move;
    move.accountId = bill.AccountID;
    move.amount = bill.JcMoney;
    // A penalty brings money into the account and an award pays it out; InOutMode below follows
    // the same rule.
    move.in = penalty;
    move.typeId = stock::CashInOutType::YGJC;
    move.typeName = stock::CashInOutType::YGJCName;
    move.opLog = QStringLiteral("员工奖惩,单号:") + bill.JcLsh;
    move.linkBillId = bill.JcLsh;
    // The movement and the cash record each take their own number from GetBillNo, prefixed by the
    // approver's store rather than the bill's.
    move.opLsh = GetBillNo(m_db, m_clock, by.hotelId + QStringLiteral("RJZ"));
    move.date = dateText(now.date());
    move.time = now.time().toString(QStringLiteral("HH:mm"));
    move.hotelId = by.hotelId;
    move.hotelName = by.hotelName;
    move.operatorName = by.name;
    const PostedMovement posted = stock::postAccountMovement(m_db, move);

    stock::InOutRecord rec;
    rec.BillID = GetBillNo(m_db, m_clock, by.hotelId + QStringLiteral("SZ"));
    rec.HotelID = by.hotelId;
    rec.HotelName = by.hotelName;
    rec.CreateDate = move.date;
    rec.SumMoney = bill.JcMoney;
    // The record keeps the bill's operator and assessor, while the approver goes into its
    // Assessor.
    rec.Operator = bill.Operator;
    rec.Auditor = bill.Assessor;
    // Created audited: the auditor and date are the approval's.
    rec.Assessor = by.name;
    rec.AuditDate = move.date;
    rec.Status = QStringLiteral("y");
    rec.InOutTypeID = stock::CashInOutType::YGJC;
    rec.InOutTypeName = stock::CashInOutType::YGJCName;
    // The subject of the bill's type, whatever subject the bill shows.
    rec.KeMuID = subjectId(penalty);
    rec.KeMuName = subjectName(penalty);
    rec.InOutMode = penalty ? QStringLiteral("in") : QStringLiteral("out");
    rec.ClientID = bill.EmployeSN;
    rec.ClientName = bill.EmployeName;
    rec.AccountID = bill.AccountID;
    // The account name as the posting returned it, not as the bill shows it.
    rec.AccountName = posted.accountName;
    // The record's payment kind is fixed, whatever the bill's CheckType.
    rec.CheckTypeID = QStringLiteral("XianJin");
    rec.CheckTypeName = QStringLiteral("现金");
    stock::insertInOutRecord(m_db, rec);
}

BillWrite AwardBills::remove(const QString &jcLsh)
{
    // Only drafts are deleted; for an approved bill nothing is removed and Approved is returned.
    if (m_db.execAffected(QStringLiteral("DELETE FROM HR_AwardPunish WHERE JcLsh = ? AND isAudit = 'n'"), {jcLsh}) == 1)
        return BillWrite::Done;
    return awardWriteFound(m_db, jcLsh);
}

} // namespace lumba::hr
