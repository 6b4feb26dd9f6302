/*
 * Reads and writes the cash book's income and expense records in CW_InOutRec and audits them.
 * Every read goes through one column list and one row decoder, so the SELECT order and the
 * decoder's indices must change together. Every write goes through writeWhileDraft, whose single
 * conditional statement stores the fields and checks the draft state at the same time. FinanceBook
 * holds the store, session and clock by reference and takes numbers and dates from them for new
 * records. The editors call the query builder and the refusal checks before FinanceBook.
 * auditRecord claims the draft first, then posts the account movement and a partner balance inside
 * the caller's cross-database transaction.
 */
#include "stock/FinanceBook.h"

#include "core/TypedAmount.h"
#include "core/AccountLedger.h"
#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "stock/FinanceCodes.h"
#include "stock/MasterRows.h"
#include "stock/Partners.h"

#include <QSqlQuery>

namespace lumba::stock {

namespace {

// Every SELECT in this file uses this column list, and recordFrom reads the row by position in
// this order: BillID is 0, SumMoney is 17 and Memo is 24.
const QString kColumns = QStringLiteral(
    "BillID, HotelID, HotelName, CreateDate, YSDH, AccountID, AccountName, InOutTypeID, InOutTypeName, CheckTypeID, "
    "CheckTypeName, KeMuID, KeMuName, ZhaiYaoID, ZhaiYaoName, ClientID, ClientName, SumMoney, InOutMode, Status, Operator, "
    "Auditor, Assessor, AuditDate, Memo");

// Decodes one row by index, so it depends on the row having kColumns' order. The 17 leading text
// columns take indices 0 to 16, SumMoney takes 17, and the last seven take 18 to 24.
InOutRecord recordFrom(const QSqlQuery &q)
{
    InOutRecord r;
    int i = 0;
    for (QString *text : {&r.BillID, &r.HotelID, &r.HotelName, &r.CreateDate, &r.YSDH, &r.AccountID, &r.AccountName,
                          &r.InOutTypeID, &r.InOutTypeName, &r.CheckTypeID, &r.CheckTypeName, &r.KeMuID, &r.KeMuName,
                          &r.ZhaiYaoID, &r.ZhaiYaoName, &r.ClientID, &r.ClientName})
        *text = q.value(i++).toString();
    // SumMoney is the only column not read as text; Money::fromVariant converts the stored number.
    r.SumMoney = Money::fromVariant(q.value(i++));
    for (QString *text : {&r.InOutMode, &r.Status, &r.Operator, &r.Auditor, &r.Assessor, &r.AuditDate, &r.Memo})
        *text = q.value(i++).toString();
    return r;
}

// The fields a save or an audit writes, in the order of kColumns after
// the key (Status and the markers are the statement's).
QVariantList fieldValues(const InOutRecord &r)
{
    // These 23 values match the 23 placeholders of kFieldAssignments one for one, and the INSERT's
    // columns after BillID and Status in the same order. Adding a field means changing all three
    // together.
    return {r.HotelID, r.HotelName, r.CreateDate, r.YSDH, r.AccountID, r.AccountName, r.InOutTypeID, r.InOutTypeName,
            r.CheckTypeID, r.CheckTypeName, r.KeMuID, r.KeMuName, r.ZhaiYaoID, r.ZhaiYaoName, r.ClientID, r.ClientName,
            r.SumMoney.toVariant(), r.InOutMode, r.Operator, r.Auditor, r.Assessor, r.AuditDate, r.Memo};
}

// isBackup and isTransfer are reset to 'n' on every update, as in every other write to these
// tables in the area.
const QString kFieldAssignments = QStringLiteral(
    "HotelID = ?, HotelName = ?, CreateDate = ?, YSDH = ?, AccountID = ?, AccountName = ?, InOutTypeID = ?, "
    "InOutTypeName = ?, CheckTypeID = ?, CheckTypeName = ?, KeMuID = ?, KeMuName = ?, ZhaiYaoID = ?, ZhaiYaoName = ?, "
    "ClientID = ?, ClientName = ?, SumMoney = ?, InOutMode = ?, Operator = ?, Auditor = ?, Assessor = ?, AuditDate = ?, "
    "Memo = ?, isBackup = 'n', isTransfer = 'n'");

// Writes the record with the given state: a record never stored is
// inserted (its number is its own, drawn when it was made), a stored one is
// updated only while it is a draft. False when the stored record is
// audited, or gone: deleted on another workstation, it is not brought back.
bool writeWhileDraft(Db &db, const InOutRecord &r, const QString &status, RecordState state)
{
    // A stored record is matched only while its Status is still 'n'. An audited row or a row that
    // is gone affects 0 rows, and only exactly 1 counts as written.
    if (state == RecordState::Stored) {
        // The new status comes first because "Status = ?" comes before the field assignments in
        // the SET clause. BillID goes last for the WHERE clause, giving 25 bound values in all.
        QVariantList params{status};
        params += fieldValues(r);
        params << r.BillID;
        return db.execAffected(QStringLiteral("UPDATE CW_InOutRec SET Status = ?, %1 WHERE BillID = ? AND Status = 'n'")
                                   .arg(kFieldAssignments),
                               params)
               == 1;
    }
    // A new record: one stored meanwhile under the same number makes the
    // insert fail (its key is taken), so two writers never both win.
    QVariantList insert{r.BillID, status};
    insert += fieldValues(r);
    // BkSumMoney and ClientLinkValue start at 0. ON CONFLICT DO NOTHING turns a taken key into 0
    // affected rows rather than an error, so the caller gets false and can still query in the same
    // transaction.
    return db.execAffected(QStringLiteral("INSERT INTO CW_InOutRec (BillID, Status, HotelID, HotelName, CreateDate, YSDH, "
                                          "AccountID, AccountName, InOutTypeID, InOutTypeName, CheckTypeID, CheckTypeName, "
                                          "KeMuID, KeMuName, ZhaiYaoID, ZhaiYaoName, ClientID, ClientName, SumMoney, "
                                          "InOutMode, Operator, Auditor, Assessor, AuditDate, Memo, BkSumMoney, "
                                          "ClientLinkValue, isBackup, isTransfer) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                          "0, 0, 'n', 'n') ON CONFLICT (BillID) DO NOTHING"),
                           insert)
           == 1;
}

// Why a write found no draft: the record is audited, or no longer stored.
bool stillStored(Db &db, const QString &billId)
{
    // After a failed write this tells the two cases apart. For a new record whose number is
    // already taken it is also true, so that case is reported like an audited one.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec WHERE BillID = ?"), {billId}).toInt() > 0;
}

QString firstOfMonth(const QDate &d)
{
    // Example: 2024-03-15 gives "2024-03-01".
    return QDate(d.year(), d.month(), 1).toString(QStringLiteral("yyyy-MM-dd"));
}

QString firstOfNextMonth(const QDate &d)
{
    // Example: 2024-12-31 gives "2025-01-01", because addMonths rolls the year. Used as an
    // exclusive upper bound, it lets any CreateDate text of the month's last day, with or without
    // a time, still compare below it.
    return QDate(d.year(), d.month(), 1).addMonths(1).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

BoundQuery recordQuery(const RecordQueryInput &in)
{
    BoundQuery q;
    // Only the first ten characters of CreateDate are compared, so a stored time does not push a
    // row on the last day out of the inclusive range.
    q.sql = QStringLiteral("SELECT %1 FROM CW_InOutRec WHERE SUBSTR(CreateDate, 1, 10) >= ? AND SUBSTR(CreateDate, 1, 10) <= ?")
                .arg(kColumns);
    q.params = {in.from.toString(QStringLiteral("yyyy-MM-dd")), in.to.toString(QStringLiteral("yyyy-MM-dd"))};
    // Column names are fixed literals pasted into the SQL; only the values are bound. The fixed
    // order keeps the placeholders and params aligned.
    const QList<QPair<QString, QString>> conditions{{QStringLiteral("InOutTypeName"), in.typeName},
                                                    {QStringLiteral("AccountName"), in.accountName},
                                                    {QStringLiteral("CheckTypeName"), in.checkTypeName},
                                                    {QStringLiteral("ClientName"), in.clientName}};
    for (const auto &c : conditions) {
        // An empty name adds no condition. Example: only accountName "Cash" gives one " AND
        // AccountName = ?" and three params in all.
        if (c.second.isEmpty())
            continue;
        q.sql += QStringLiteral(" AND %1 = ?").arg(c.first);
        q.params << c.second;
    }
    // BillID breaks ties between records with the same CreateDate.
    q.sql += QStringLiteral(" ORDER BY CreateDate DESC, BillID DESC");
    return q;
}

// The checks run in a fixed order and the first failure is returned, so the editor shows one
// message at a time. An amount that does not parse and a zero amount get the same refusal.
QString recordRefusal(const InOutRecord &r, const QString &amountText)
{
    if (r.AccountID.isEmpty())
        return QStringLiteral("请选择收/付款去向!");
    if (r.InOutTypeID.isEmpty())
        return QStringLiteral("请选择单据类型!");
    if (r.CheckTypeID.isEmpty())
        return QStringLiteral("请选择收/付款方式!");
    if (r.KeMuName.isEmpty())
        return QStringLiteral("请选择科目!");
    const auto amount = typedAmount(amountText);
    if (!amount || amount->isZero())
        return QStringLiteral("请输入收/付款金额!");
    // Only the three partner types need a client, and a name of blanks counts as none.
    if (CashInOutType::hasPartner(r.InOutTypeID) && r.ClientName.trimmed().isEmpty())
        return QStringLiteral("请选择往来单位!");
    return {};
}

// The type, settlement type and KeMu id are not checked here because newLoan sets them.
QString loanRefusal(const InOutRecord &r, const QString &amountText)
{
    if (r.AccountID.isEmpty())
        return QStringLiteral("请选择付款帐户!");
    if (r.KeMuName.isEmpty())
        return QStringLiteral("请选择科目!");
    if (r.ClientName.trimmed().isEmpty())
        return QStringLiteral("请选择员工!");
    const auto amount = typedAmount(amountText);
    if (!amount || amount->isZero())
        return QStringLiteral("请输入借款金额!");
    return {};
}

// The three are held by reference, so the book must not outlive the store, session or clock it was
// made with.
FinanceBook::FinanceBook(Db &store, const OperatorSession &session, const Clock &clock)
    : m_db(store), m_session(session), m_clock(clock)
{
}

InOutRecord FinanceBook::newRecord()
{
    InOutRecord r;
    // The number is drawn when the record is made, not when it is saved, so the insert in
    // writeWhileDraft stores it under this key.
    r.BillID = GetBillNo(m_db, m_clock, m_session.hotelId());
    r.HotelID = m_session.hotelId();
    r.HotelName = m_session.hotelName();
    r.CreateDate = m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    // The operator fills all three people fields and AuditDate equals CreateDate from the start;
    // the audit writes them as they are.
    r.Operator = r.Auditor = r.Assessor = m_session.employeName();
    r.AuditDate = r.CreateDate;
    r.Status = QStringLiteral("n");
    return r;
}

InOutRecord FinanceBook::newLoan()
{
    // Starts from newRecord, so a loan also draws its number now, then gets the fixed type, cash
    // settlement and KeMu fields that loanRefusal does not check.
    InOutRecord r = newRecord();
    r.InOutTypeID = CashInOutType::YGJK;
    r.InOutTypeName = kLoanTypeName;
    r.CheckTypeID = kCashCheckType;
    r.CheckTypeName = kCashCheckTypeName;
    r.KeMuID = kLoanSubject;
    r.KeMuName = kLoanSubjectName;
    r.InOutMode = QStringLiteral("out");
    return r;
}

QList<InOutRecord> FinanceBook::read(const QString &where, const QVariantList &params, const QString &order)
{
    QList<InOutRecord> out;
    // where and order are pasted as text, so callers pass fixed strings with ? placeholders and
    // bind every value through params. order may be empty.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM CW_InOutRec WHERE %2 %3").arg(kColumns, where, order), params);
    while (q.next())
        out << recordFrom(q);
    return out;
}

QList<InOutRecord> FinanceBook::monthRecords(const QString &typeId)
{
    const QDate today = m_clock.today();
    // The month is a half-open range, from the first of this month up to but not including the
    // first of the next month, taken from the clock's today.
    return read(QStringLiteral("HotelID LIKE ? ESCAPE '!' AND InOutTypeID = ? AND CreateDate >= ? AND CreateDate < ?"),
                {likePrefix(m_session.hotelId()), typeId, firstOfMonth(today), firstOfNextMonth(today)},
                QStringLiteral("ORDER BY CreateDate, BillID"));
}

QList<InOutRecord> FinanceBook::monthLoans()
{
    return monthRecords(CashInOutType::YGJK);
}

QList<InOutRecord> FinanceBook::searchLoans(const QString &employee, const QDate &from, const QDate &to)
{
    QString where = QStringLiteral("InOutTypeID = ? AND CreateDate >= ? AND CreateDate <= ?");
    QVariantList params{CashInOutType::YGJK, from.toString(QStringLiteral("yyyy-MM-dd")),
                        to.toString(QStringLiteral("yyyy-MM-dd"))};
    const QString text = employee.trimmed();
    // A blank employee text adds no condition. Otherwise the same text is bound twice so it can
    // match either the number or the name.
    if (!text.isEmpty()) {
        where += QStringLiteral(" AND (ClientID = ? OR ClientName = ?)");
        params << text << text;
    }
    return read(where, params, QStringLiteral("ORDER BY CreateDate, BillID"));
}

QList<InOutRecord> FinanceBook::recordsOf(const BoundQuery &query)
{
    QList<InOutRecord> out;
    // The statement must select kColumns in order, as recordQuery's does, because recordFrom
    // decodes by position.
    QSqlQuery q = m_db.exec(query.sql, query.params);
    while (q.next())
        out << recordFrom(q);
    return out;
}

std::optional<InOutRecord> FinanceBook::record(const QString &billId)
{
    // BillID is the insert's conflict key, so at most one row comes back; none gives nullopt.
    const QList<InOutRecord> found = read(QStringLiteral("BillID = ?"), {billId}, {});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

DraftOutcome FinanceBook::saveDraft(const InOutRecord &r, RecordState state)
{
    Db::Transaction tx(m_db);
    // A failed write returns before commit, so nothing of this call is committed. stillStored runs
    // inside the same transaction.
    if (!writeWhileDraft(m_db, r, QStringLiteral("n"), state))
        return stillStored(m_db, r.BillID) ? DraftOutcome::Audited : DraftOutcome::Missing;
    tx.commit();
    return DraftOutcome::Done;
}

DeleteOutcome FinanceBook::deleteDraft(const QString &billId)
{
    // Only a draft is deleted. When nothing is deleted, the count tells an audited record, which
    // is still present, from one already gone.
    if (m_db.execAffected(QStringLiteral("DELETE FROM CW_InOutRec WHERE BillID = ? AND Status = 'n'"), {billId}) == 1)
        return DeleteOutcome::Deleted;
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec WHERE BillID = ?"), {billId}).toInt() > 0
               ? DeleteOutcome::Audited
               : DeleteOutcome::Missing;
}

// The order matters. The subject is read first, then the claim is written, then the check for a
// missing subject is made. This way a record that is not a draft reports NotDraft or Missing
// before NoSubject. Every non-Audited return leaves work behind that the caller must roll back.
AuditResult auditRecord(CrossDbTransaction &work, const AccountLedger &ledger, const InOutRecord &record, RecordState state,
                        AuditKind kind, const QString &typeShown, const OperatorSession &op, const Clock &clock)
{
    AuditResult out;
    Db &store = work.store();
    const bool loan = kind == AuditKind::Loan;

    // The subject first, read only: the claim below writes the direction.
    const QString direction =
        store.scalar(QStringLiteral("SELECT YeFxFlag FROM CW_CwKm WHERE KeMuTreeID = ?"), {record.KeMuID}).toString().trimmed();
    // Only the copy gets the direction, so the caller's record stays as shown.
    InOutRecord claimed = record;
    // An empty subject flag keeps the record's own InOutMode for the claim. The outcome is
    // NoSubject anyway.
    if (!loan && !direction.isEmpty())
        claimed.InOutMode = direction;
    if (loan)
        claimed.InOutMode = QStringLiteral("out");

    // The claim: the record's fields and its audited state in one
    // conditional statement; a second audit finds no draft.
    if (!writeWhileDraft(store, claimed, QStringLiteral("y"), state)) {
        out.outcome = stillStored(store, record.BillID) ? AuditOutcome::NotDraft : AuditOutcome::Missing;
        return out;
    }
    // The claim has already been written at this point; only the caller's rollback undoes it.
    if (direction.isEmpty()) {
        out.outcome = AuditOutcome::NoSubject;
        return out;
    }
    out.direction = direction;

    // One clock reading gives both the journal date and time, so they cannot straddle midnight.
    const QDateTime now = clock.now();
    AccountMovement mv;
    mv.accountId = record.AccountID;
    mv.amount = record.SumMoney;
    // The side follows the subject's flag, compared without case. "in" or "IN" adds to the
    // account; any other text subtracts.
    mv.in = direction.compare(QLatin1String("in"), Qt::CaseInsensitive) == 0;
    mv.typeId = loan ? CashInOutType::YGJK : record.InOutTypeID;
    mv.typeName = loan ? kLoanTypeName : record.InOutTypeName;
    mv.opLog = (loan ? kLoanTypeName : typeShown) + QLatin1Char(':') + record.ClientName;
    mv.linkBillId = record.BillID;
    // The journal number is drawn under the hotel id plus "RJZ", a separate sequence from the
    // record numbers.
    mv.opLsh = GetBillNo(store, clock, op.hotelId() + QStringLiteral("RJZ"));
    mv.date = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    mv.time = now.toString(QStringLiteral("HH:mm"));
    mv.hotelId = op.hotelId();
    mv.hotelName = op.hotelName();
    mv.operatorName = op.employeName();
    // The balance is the one the ledger reads back after its own increment.
    out.balance = ledger.post(store, mv).balance;
    out.journalOpLsh = mv.opLsh;

    // The partner's balance; a partner row that is missing is left alone.
    const Money a = record.SumMoney;
    const QString key = record.ClientID;
    // Only these three record types move a partner, and loans never do. partnerMoved stays false
    // otherwise, and also when the partner row is missing, while the outcome is still Audited.
    if (!loan && record.InOutTypeID == CashInOutType::CGYFK) {
        SupplierBalanceMove m;
        m.NowMoney = -a;
        m.YfkTxkMoney = a;
        out.partnerMoved = moveSupplierBalance(store, key, m);
    } else if (!loan && record.InOutTypeID == CashInOutType::CKYSK) {
        // A NULL balance counts from 0, and results are rounded to 4 places. Example: NowMoney
        // NULL, YskTxkMoney 20 and a = 100 give -100 and 120.
        out.partnerMoved = store.execAffected(QStringLiteral("UPDATE CK_Client SET NowMoney = ROUND(COALESCE(NowMoney, 0) - ?, 4), "
                                                             "YskTxkMoney = ROUND(COALESCE(YskTxkMoney, 0) + ?, 4), "
                                                             "isTransfer = 'n' WHERE ClientID = ?"),
                                              {a.toVariant(), a.toVariant(), key})
                           == 1;
    } else if (!loan && record.InOutTypeID == CashInOutType::GZYSK) {
        // The on-account client lives in the head office database, reached through the unit of
        // work and its table name for HY_QianYueKF.
        out.partnerMoved = work.headOffice().execAffected(
                               QStringLiteral("UPDATE %1 SET GuaZhangMoney = ROUND(COALESCE(GuaZhangMoney, 0) - ?, 4) "
                                              "WHERE WldwID = ?")
                                   .arg(work.headOfficeTable(QStringLiteral("HY_QianYueKF"))),
                               {a.toVariant(), key})
                           == 1;
    }
    out.outcome = AuditOutcome::Audited;
    return out;
}

} // namespace lumba::stock
