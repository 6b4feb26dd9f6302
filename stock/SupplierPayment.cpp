#include "stock/SupplierPayment.h"

#include "core/AccountLedger.h"
#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/CodeText.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "stock/FinanceCodes.h"
#include "stock/FinanceLedger.h"
#include "stock/InOutRecords.h"
#include "stock/Partners.h"

#include <QSqlQuery>

namespace lumba::stock {

namespace {

const QString kPayableColumns = QStringLiteral(
    "BillID, BillType, ProviderID, ProviderName, SumMoney, CheckOutMoney, isCheckOut, CheckOutDate, LimitDate, ISDbID, "
    "CreateDate, LinkOperator, Operator, BzOperator, memo");

// Audited purchase and direct-delivery bills not fully paid.
const QString kUnpaidBills = QStringLiteral("(BillType = 'CG' OR BillType = 'ZBD') AND isAudit = 'y' AND isCheckOut = 'n'");

// Bills the payment takes: not left out ("y"); a blank or missing flag
// counts as taken. The totals, the spread and the settling update all read
// the flag this one way.
const QString kSelectedBill = QStringLiteral("COALESCE(lower(TRIM(ISDbID)), '') <> 'y'");

// What a bill still owes, in ten-thousandths of a yuan: summed by the
// database exactly on either engine.
const QString kOwedRaw =
    QStringLiteral("CAST(ROUND((COALESCE(SumMoney, 0) - COALESCE(CheckOutMoney, 0)) * 10000) AS BIGINT)");

PayableBill payableFrom(const QSqlQuery &q)
{
    PayableBill b;
    b.BillID = q.value(0).toString();
    b.BillType = q.value(1).toString();
    b.ProviderID = q.value(2).toString();
    b.ProviderName = q.value(3).toString();
    b.SumMoney = Money::fromVariant(q.value(4));
    b.CheckOutMoney = Money::fromVariant(q.value(5));
    int i = 6;
    for (QString *text : {&b.isCheckOut, &b.CheckOutDate, &b.LimitDate, &b.isDbID, &b.CreateDate, &b.LinkOperator,
                          &b.Operator, &b.BzOperator, &b.Memo})
        *text = q.value(i++).toString();
    return b;
}

QString payableDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

bool PayableBill::selected() const
{
    return !isYes(isDbID);
}

SupplierPayables::SupplierPayables(Db &store, const OperatorSession &session, const Clock &clock)
    : m_db(store), m_session(session), m_clock(clock)
{
}

QList<PayableBill> SupplierPayables::read(const QString &where, const QVariantList &params)
{
    QList<PayableBill> out;
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT %1 FROM CK_GoodsChange WHERE %2 AND %3 ORDER BY BillID").arg(kPayableColumns, kUnpaidBills, where),
        params);
    while (q.next())
        out << payableFrom(q);
    return out;
}

QList<PayableBill> SupplierPayables::overdue()
{
    // Past its deadline: a deadline before today. A bill without a
    // deadline is not overdue.
    return read(QStringLiteral("LimitDate < ? AND LimitDate <> ''"), {payableDate(m_clock.today())});
}

QList<PayableBill> SupplierPayables::ofPeriod(const QDate &from, const QDate &to, const QString &providerId)
{
    QString where = QStringLiteral("CreateDate >= ? AND CreateDate <= ?");
    QVariantList params{payableDate(from), payableDate(to)};
    if (!providerId.isEmpty()) {
        where += QStringLiteral(" AND ProviderID = ?");
        params << providerId;
    }
    return read(where, params);
}

QList<PayableBill> SupplierPayables::openBills(const QString &providerId)
{
    return read(QStringLiteral("ProviderID = ?"), {providerId});
}

void SupplierPayables::setSelected(const QString &billId, bool selected)
{
    m_db.exec(QStringLiteral("UPDATE CK_GoodsChange SET ISDbID = ?, isTransfer = 'n' WHERE BillID = ? AND isCheckOut = 'n'"),
              {selected ? QStringLiteral("n") : QStringLiteral("y"), billId});
}

std::optional<PayingSupplier> SupplierPayables::supplier(const QString &providerId)
{
    const auto r = m_db.row(
        QStringLiteral("SELECT ProviderID, ProviderName, NowMoney, YfkTxkMoney FROM CK_Provider WHERE ProviderID = ?"),
        {providerId});
    if (!r)
        return std::nullopt;
    return PayingSupplier{r->value(0).toString(), r->value(1).toString(), Money::fromVariant(r->value(2)),
                          Money::fromVariant(r->value(3))};
}

PaymentTotals SupplierPayables::totals(const QString &providerId)
{
    PaymentTotals t;
    t.open = Money::fromRaw(m_db.scalar(QStringLiteral("SELECT SUM(%1) FROM CK_GoodsChange WHERE %2 AND ProviderID = ? AND %3")
                                            .arg(kOwedRaw, kUnpaidBills, kSelectedBill),
                                        {providerId})
                                .toLongLong());
    if (const auto s = supplier(providerId))
        t.prepayment = s->YfkTxkMoney;
    return t;
}

QList<CheckTypeChoice> SupplierPayables::checkTypes()
{
    QList<CheckTypeChoice> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT CheckTypeID, CheckTypeName FROM CW_CheckoutType WHERE IsSystem = 'n' "
                                           "OR CheckTypeID IN (?, 'WaiBiShuaKa', 'ShuaKa') ORDER BY ShowOrder, CheckTypeID"),
                            {kCashCheckType});
    while (q.next())
        out << CheckTypeChoice{q.value(0).toString(), q.value(1).toString()};
    return out;
}

QString SupplierPayables::newPaymentNumber()
{
    return GetBillNo(m_db, m_clock, m_session.hotelId());
}

PaymentResult SupplierPayables::pay(const SupplierPaymentInput &in)
{
    PaymentResult out;
    Db::Transaction tx(m_db);
    // Payments of one supplier run one after the other: what is read
    // below stays as read until this one commits.
    m_db.lockUntilCommit(QStringLiteral("CK_Provider payment ") + in.ProviderID);

    const std::optional<PayingSupplier> supplierNow = supplier(in.ProviderID);
    if (!supplierNow) {
        out.outcome = PaymentOutcome::SupplierMissing;
        return out;
    }
    // The selected bills in number order with what each still owes.
    //
    // The spread: in number order, each selected bill takes what remains
    // of the payment and the prepayment until nothing remains. The bills
    // paid in full are the first ones: they are written by one statement
    // over that range, the one bill paid in part by another, each on the
    // condition that the bill is still as read here. It is worked out while
    // the bills are summed, and used once the sums prove to be the ones
    // shown.
    out.totals.prepayment = supplierNow->YfkTxkMoney;
    Money remaining = in.paid + out.totals.prepayment;
    int full = 0;
    QString lastFull;
    std::optional<std::pair<QString, Money>> partial; // the bill and what it had paid
    QSqlQuery bills = m_db.exec(QStringLiteral("SELECT BillID, %1, CheckOutMoney FROM CK_GoodsChange "
                                               "WHERE %2 AND ProviderID = ? AND %3 ORDER BY BillID")
                                    .arg(kOwedRaw, kUnpaidBills, kSelectedBill),
                                {in.ProviderID});
    qint64 openRaw = 0;
    while (bills.next()) {
        const qint64 owedRaw = bills.value(1).toLongLong();
        openRaw += owedRaw;
        if (partial || !(Money() < remaining))
            continue;
        const Money owed = Money::fromRaw(owedRaw);
        if (owed <= remaining) {
            ++full;
            lastFull = bills.value(0).toString();
            remaining -= owed;
        } else {
            partial.emplace(bills.value(0).toString(), Money::fromVariant(bills.value(2)));
        }
    }
    bills.finish();
    out.totals.open = Money::fromRaw(openRaw);
    if (!(out.totals == in.shown)) {
        out.outcome = PaymentOutcome::Changed;
        return out;
    }
    const Money payable = out.totals.payable();
    if (payable.isNegative()) {
        out.outcome = PaymentOutcome::NegativePayable;
        return out;
    }
    const QString today = payableDate(m_clock.today());
    if (full > 0) {
        const int written = m_db.execAffected(
            QStringLiteral("UPDATE CK_GoodsChange SET isCheckOut = 'y', CheckOutMoney = SumMoney, CheckOutDate = ?, "
                           "isTransfer = 'n' WHERE %1 AND ProviderID = ? AND %2 AND BillID <= ?")
                .arg(kUnpaidBills, kSelectedBill),
            {today, in.ProviderID, lastFull});
        if (written != full) {
            out.outcome = PaymentOutcome::Changed;
            return out;
        }
    }
    if (partial) {
        const int written = m_db.execAffected(
            QStringLiteral("UPDATE CK_GoodsChange SET CheckOutMoney = ROUND(CheckOutMoney + CAST(? AS NUMERIC), 4), "
                           "CheckOutDate = ?, isTransfer = 'n' WHERE BillID = ? AND isCheckOut = 'n' AND "
                           "CheckOutMoney = CAST(? AS NUMERIC)"),
            {remaining.toVariant(), today, partial->first, partial->second.toVariant()});
        if (written != 1) {
            out.outcome = PaymentOutcome::Changed;
            return out;
        }
    }
    out.billsSettled = full;

    // The supplier: what it is owed falls by the payment; what is paid
    // beyond the payable stays as its prepayment, else none is left.
    const Money newPrepayment = payable < in.paid ? in.paid - payable : Money();
    SupplierBalanceMove move;
    move.NowMoney = Money() - in.paid;
    move.YfkTxkMoney = newPrepayment - out.totals.prepayment;
    if (!moveSupplierBalance(m_db, in.ProviderID, move)) {
        out.outcome = PaymentOutcome::SupplierMissing;
        return out;
    }
    out.NowMoney = Money::fromVariant(
        m_db.scalar(QStringLiteral("SELECT NowMoney FROM CK_Provider WHERE ProviderID = ?"), {in.ProviderID}));

    // The account: made once, on the first payment of the store.
    const QDateTime now = m_clock.now();
    NewAccount account;
    account.AccountID = kPurchaseAccount;
    account.AccountName = kPurchaseAccountName;
    account.ShuiMing = QStringLiteral("仓库采购结算");
    account.CreateDate = today;
    account.Operator = m_session.employeName();
    account.HotelID = m_session.hotelId();
    ensureAccount(m_db, account);

    AccountMovement mv;
    mv.accountId = kPurchaseAccount;
    mv.amount = in.paid;
    mv.in = false;
    mv.typeId = CashInOutType::CGFK;
    mv.typeName = kPurchasePaymentType;
    mv.opLog = QStringLiteral("[采购付款]供应商:") + in.ProviderName + QStringLiteral("  编号") + in.ProviderID;
    mv.linkBillId = in.BillID;
    mv.opLsh = GetBillNo(m_db, m_clock, m_session.hotelId() + QStringLiteral("RJZ"));
    mv.date = today;
    mv.time = now.toString(QStringLiteral("HH:mm"));
    mv.hotelId = m_session.hotelId();
    mv.hotelName = m_session.hotelName();
    mv.operatorName = m_session.employeName();
    const PostedMovement posted = postAccountMovement(m_db, mv);
    out.journalOpLsh = mv.opLsh;

    // The record, audited as it is written. The subject and summary the
    // cashier chose in the window are not kept: a payment is always booked
    // under the purchase payment subject.
    InOutRecord r;
    r.BillID = in.BillID;
    r.HotelID = m_session.hotelId();
    r.HotelName = m_session.hotelName();
    r.CreateDate = today;
    r.AccountID = kPurchaseAccount;
    r.AccountName = posted.accountName;
    r.InOutTypeID = CashInOutType::CGFK;
    r.InOutTypeName = kPurchasePaymentType;
    r.CheckTypeID = in.CheckTypeID;
    r.CheckTypeName = in.CheckTypeName;
    r.KeMuID = kPurchasePaymentSubject;
    r.KeMuName = kPurchasePaymentType;
    r.ClientID = in.ProviderID;
    r.ClientName = in.ProviderName;
    r.ClientLinkValue = out.NowMoney;
    r.SumMoney = in.paid;
    r.InOutMode = QStringLiteral("out");
    r.Status = QStringLiteral("y");
    r.Operator = m_session.employeName();
    r.Assessor = m_session.employeName();
    r.AuditDate = today;
    insertInOutRecord(m_db, r);

    tx.commit();
    out.outcome = PaymentOutcome::Paid;
    return out;
}

} // namespace lumba::stock
