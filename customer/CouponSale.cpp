/*
 * Sells coupons of one checkout type and works out the amount the dialog shows for a count.
 * confirm evaluates every input check first and reports the first one that fails. It then opens
 * one transaction in which it locks the type and re-reads it within the coupon family's codes. In
 * that transaction it posts the record and money through postSaleMoney and inserts a sold movement
 * numbered from the "TQ" counter. accounts and prepare pass straight through to the shared
 * ticket-sale helpers, using this object's database, operator and clock.
 */
#include "customer/CouponSale.h"

#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "customer/TicketCodes.h"
#include "customer/TicketTypes.h"

#include <QSqlRecord>

namespace lumba::customer {

// Rounds ties to even. raw splits into a whole part and a remainder with the same sign, and the
// whole part moves by one only when the remainder is past half, or exactly half with an odd whole
// part. Texts that parse to 2.5, 3.5, -2.5, -3.5 and 2.6 give 2, 4, -2, -4 and 3.
bool couponCount(const QString &text, qint64 *count)
{
    Money m;
    if (!Money::parse(text.trimmed(), &m))
        return false;
    const qint64 raw = m.raw();
    qint64 whole = raw / Money::Scale;
    const qint64 rest = raw % Money::Scale; // carries the sign of raw
    const qint64 half = Money::Scale / 2;
    if (rest > half || (rest == half && whole % 2 != 0))
        ++whole;
    else if (rest < -half || (rest == -half && whole % 2 != 0))
        --whole;
    *count = whole;
    return true;
}

CouponSale::CouponSale(Db &store, const AccountLedger &ledger, const OperatorSession &op, const Clock &clock)
    : m_db(store), m_ledger(ledger), m_op(op), m_clock(clock)
{
}

QList<CashAccount> CouponSale::accounts()
{
    return cashAccounts(m_db);
}

TicketSaleRecord CouponSale::prepare(const QList<CashAccount> &accounts, const QString &paymentId, const QString &paymentName)
{
    return prepareSaleRecord(m_db, m_op, m_clock, accounts, paymentId, paymentName);
}

CouponAmount CouponSale::amountFor(const QString &typeText, Money salePrice, const QString &countText)
{
    // The count is parsed as Money and not through couponCount, so a count such as 1.5 multiplies
    // the price without rounding. The type is tested first, then the count.
    CouponAmount a;
    Money count;
    if (typeText.trimmed().isEmpty()) {
        a.refusal = QStringLiteral("请选择套券类型!");
        a.field = SaleField::Type;
    } else if (countText.trimmed().isEmpty() || !Money::parse(countText.trimmed(), &count)) {
        a.refusal = QStringLiteral("请输入套券张数!");
        a.field = SaleField::Count;
    } else {
        a.amount = salePrice.times(count);
    }
    return a;
}

CouponSaleResult CouponSale::confirm(const CouponSaleRequest &q)
{
    CouponSaleResult out;
    qint64 count = 0;
    Money amount;
    // Every condition is evaluated when the array is built, so couponCount fills count and
    // Money::parse fills amount even if an earlier entry fails. The loop then reports only the
    // first failing entry. An empty amount therefore gets 请输入销售金额! before a malformed one gets
    // 金额输入不正确!.
    const SaleCheck checks[] = {
        {q.typeText.trimmed().isEmpty() || q.typeId.trimmed().isEmpty(), "请选择套券类型!", SaleField::Type},
        {!couponCount(q.countText, &count), "请输入套券张数!", SaleField::Count},
        {q.amountText.trimmed().isEmpty(), "请输入销售金额!", SaleField::Amount},
        {q.record.KeMuName.trimmed().isEmpty(), "请选择科目!", SaleField::Subject},
        {q.accountText.isEmpty() || q.record.AccountID.isEmpty(), "请选择收款去向!", SaleField::Account},
        {q.paymentText.isEmpty() || q.record.CheckTypeID.isEmpty(), "请选择收款方式!", SaleField::Payment},
        {!Money::parse(q.amountText.trimmed(), &amount), "金额输入不正确!", SaleField::Amount},
    };
    for (const SaleCheck &c : checks)
        if (c.failed) {
            out.message = QString::fromUtf8(c.text);
            out.field = c.field;
            return out;
        }

    const FamilyCodes &codes = familyCodes(TicketFamily::Coupon);
    Db::Transaction tx(m_db);
    // The type is held against its deletion while its movement is written.
    lockTicketType(m_db, q.typeId);
    // The type must still exist and its IsSystem must be one of the coupon family's cash, goods or
    // discount codes. Otherwise the method returns before commit and writes nothing.
    const auto type = m_db.row(QStringLiteral("SELECT CheckTypeName, IsSystem FROM CW_CheckoutType WHERE CheckTypeID = ? "
                                              "AND IsSystem IN (?, ?, ?)"),
                               {q.typeId, codes.cash, codes.goods, codes.discount});
    if (!type) {
        out.status = CouponSaleResult::Status::Failed;
        out.message = QStringLiteral("套票销售失败!");
        return out;
    }

    TicketSaleRecord r = q.record;
    r.SumMoney = amount;
    r.ClientLinkValue = count;
    r.ClientID = type->value(1).toString().trimmed().toUpper();
    r.ClientName = type->value(0).toString();
    r.YSDH = q.typeId.trimmed();
    r.AuditDate = q.businessDate;
    r.InOutMode = QStringLiteral("in");

    SaleMoney money;
    money.family = TicketFamily::Coupon;
    money.accountAmount = amount;
    money.opLog = QStringLiteral("套券销售:") + q.typeText + q.countText.trimmed() + QStringLiteral("张");
    money.memo = q.shift;
    out.balance = postSaleMoney(m_db, m_ledger, m_op, m_clock, r, money);

    CouponMovement m;
    m.TaoQuanID = GetBillNo(m_db, m_clock, QStringLiteral("TQ"));
    m.CheckTypeID = r.YSDH;
    m.StartDateTime = m.EndDateTime = m.CreateDateTime = q.businessDate;
    m.Number = count;
    m.OpMode = CouponOpMode::Sold;
    m.Operator = m_op.employeName();
    m_db.exec(QStringLiteral("INSERT INTO Tq_TaoQuan (TaoQuanID, CheckTypeID, StartDateTime, EndDateTime, Number, OpMode, Status, "
                             "Operator, CreateDateTime, HotelID, isTransfer, isBackup, Memo) VALUES (?, ?, ?, ?, ?, ?, '0', ?, ?, "
                             "(SELECT HotelID FROM sys_system WHERE MokuanID = 'SN'), 'n', 'n', '')"),
              {m.TaoQuanID, m.CheckTypeID, m.StartDateTime, m.EndDateTime, m.Number, m.OpMode, m.Operator, m.CreateDateTime});
    // Commit follows both the money posting and the movement insert, so the two are stored
    // together.
    tx.commit();
    out.status = CouponSaleResult::Status::Done;
    out.message = QStringLiteral("套票销售成功!");
    out.record = r;
    out.movement = m;
    return out;
}

} // namespace lumba::customer
