/*
 * Totals and confirms the sale or refund of a numbered ticket range. rangeCondition and
 * rangeValues build the range filter that both total and confirm use, so a confirm changes exactly
 * the rows the total counted. confirm stops at the first failed input check. It then, in one
 * transaction, flips ticket statuses with a conditional update, checks the number changed against
 * the total, fills the finance record and hands it to postSaleMoney, committing only after the
 * posting. accounts and prepare pass straight through to the shared sale helpers.
 */
#include "customer/TicketSale.h"

#include "core/AccountLedger.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "customer/TicketCodes.h"

#include <QSqlRecord>

namespace lumba::customer {

QString rangeCondition(const QString &table)
{
    // An empty table gives bare column names, as the UPDATE needs; "t" gives "t.TaoPiaoID" and so
    // on for the joined SELECT.
    const QString t = table.isEmpty() ? QString() : table + QLatin1Char('.');
    return QStringLiteral("%1TaoPiaoID >= ? AND %1TaoPiaoID <= ? AND LENGTH(%1TaoPiaoID) = ? AND %1CheckTypeID = ?").arg(t);
}

QVariantList rangeValues(const TicketRange &range)
{
    const QString start = range.start.trimmed();
    // The values follow the placeholders' order, and the width is that of the trimmed start, so a
    // start of " 0100" gives 4.
    return {start, range.end.trimmed(), int(start.size()), range.typeId};
}

TicketSale::TicketSale(Db &store, const AccountLedger &ledger, const OperatorSession &op, const Clock &clock)
    : m_db(store), m_ledger(ledger), m_op(op), m_clock(clock)
{
}

QList<CashAccount> TicketSale::accounts()
{
    return cashAccounts(m_db);
}

TicketSaleRecord TicketSale::prepare(const QList<CashAccount> &accounts, const QString &paymentId, const QString &paymentName)
{
    return prepareSaleRecord(m_db, m_op, m_clock, accounts, paymentId, paymentName);
}

TicketTotal TicketSale::total(const TicketRange &range, bool refund)
{
    TicketTotal t;
    // The checks run in dialog order, and only the first missing input is reported, with the field
    // to focus.
    if (range.typeText.trimmed().isEmpty() || range.typeId.isEmpty()) {
        t.refusal = QStringLiteral("请选择套票类型!");
        t.field = SaleField::Type;
    } else if (range.start.trimmed().isEmpty()) {
        t.refusal = QStringLiteral("请输入套票开始编号!");
        t.field = SaleField::Start;
    } else if (range.end.trimmed().isEmpty()) {
        t.refusal = QStringLiteral("请输入套票结束编号!");
        t.field = SaleField::End;
    }
    if (!t.refusal.isEmpty())
        return t;
    // The tickets of the chosen type, the very ones a confirm changes.
    QVariantList values = rangeValues(range);
    // A refund total counts sold tickets and a sale total counts tickets for sale; the status
    // fills the last placeholder, after the range's four.
    values << (refund ? TicketStatus::Sold : TicketStatus::ForSale);
    const auto row = m_db.row(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(c.SaleValue), 0) FROM TP_TaoPiao t "
                                             "JOIN CW_CheckoutType c ON c.CheckTypeID = t.CheckTypeID WHERE ")
                                  + rangeCondition(QStringLiteral("t")) + QStringLiteral(" AND t.Status = ?"),
                              values);
    // COALESCE and the missing-row fallback both give zero for an empty range; the amount sums the
    // SaleValue of each counted ticket's type.
    t.count = row ? row->value(0).toLongLong() : 0;
    t.amount = row ? Money::fromVariant(row->value(1)) : Money();
    // Example: three sold tickets priced 50 give a refund total of -3 and -150, which confirm
    // later reads back from the count text.
    if (refund) {
        t.count = -t.count;
        t.amount = -t.amount;
    }
    return t;
}

SaleConfirmResult TicketSale::confirmSale(const SaleConfirmRequest &request)
{
    return confirm(request, false);
}

SaleConfirmResult TicketSale::confirmRefund(const SaleConfirmRequest &request)
{
    return confirm(request, true);
}

SaleConfirmResult TicketSale::confirm(const SaleConfirmRequest &q, bool refund)
{
    SaleConfirmResult out;
    bool counted = false;
    const qint64 count = q.countText.trimmed().toLongLong(&counted);
    // All conditions are evaluated up front, and the loop below reports only the first that
    // failed. A count that does not parse is refused for a sale but passes for a refund.
    const SaleCheck checks[] = {
        {q.range.typeText.trimmed().isEmpty() || q.range.typeId.isEmpty(), "请选择套票类型!", SaleField::Type},
        {q.range.start.trimmed().isEmpty(), "请输入套票开始编号!", SaleField::Start},
        {q.range.end.trimmed().isEmpty(), "请输入套票结束编号!", SaleField::End},
        {q.record.KeMuName.trimmed().isEmpty(), "请选择科目!", SaleField::Subject},
        {q.accountText.isEmpty() || q.record.AccountID.isEmpty(), refund ? "请选择收款/付款去向!" : "请选择收款去向!",
         SaleField::Account},
        {q.paymentText.isEmpty() || q.record.CheckTypeID.isEmpty(), refund ? "请选择收款/付款方式!" : "请选择收款方式!",
         SaleField::Payment},
        {!refund && (!counted || count == 0), "请点击销售或退票按钮!", SaleField::Count},
        // A sale total counts tickets for sale and their price: a refund
        // confirm on it would pay that out and return another set.
        {refund && counted && count > 0, "请先点击\"退票->合计套票张数和应付金额\"!", SaleField::Count},
    };
    for (const SaleCheck &c : checks)
        if (c.failed) {
            out.message = QString::fromUtf8(c.text);
            out.field = c.field;
            return out;
        }
    Money amount;
    // An empty amount is allowed and leaves the default Money; text that fails to parse is
    // refused.
    if (!q.amountText.trimmed().isEmpty() && !Money::parse(q.amountText, &amount)) {
        out.message = QStringLiteral("金额输入不正确!");
        out.field = SaleField::Amount;
        return out;
    }
    const QString failure = refund ? QStringLiteral("退票失败!") : QStringLiteral("套票销售失败!");

    // Every failure return below happens before commit.
    Db::Transaction tx(m_db);
    const auto type = m_db.row(QStringLiteral("SELECT CheckTypeName, IsSystem FROM CW_CheckoutType WHERE CheckTypeID = ?"),
                               {q.range.typeId});
    if (!type) {
        out.status = SaleConfirmResult::Status::Failed;
        out.message = failure;
        return out;
    }

    // The tickets first: a sale (or a sale confirm after a refund total)
    // and a refund after a refund total change exactly what was counted.
    const bool backToSale = refund || count < 0;
    QVariantList values = rangeValues(q.range);
    // The new status goes before the range values for SET, and the old one after them for the
    // trailing Status test.
    values.prepend(backToSale ? TicketStatus::ForSale : TicketStatus::Sold);
    values << (backToSale ? TicketStatus::Sold : TicketStatus::ForSale);
    out.tickets = m_db.execAffected(QStringLiteral("UPDATE TP_TaoPiao SET Status = ?, isTransfer = 'n' WHERE ") + rangeCondition()
                                        + QStringLiteral(" AND Status = ?"),
                                    values);
    // A sale must change exactly |count| tickets: a total of 5 with one sold meanwhile changes 4
    // and fails. A refund is held to the count only after a refund total (count below zero);
    // otherwise it changes whatever sold tickets the range holds.
    const bool mustMatch = refund ? count < 0 : true;
    if (mustMatch && out.tickets != qAbs(count)) {
        out.status = SaleConfirmResult::Status::Failed;
        out.message = failure;
        out.tickets = 0;
        return out;
    }

    TicketSaleRecord r = q.record;
    r.SumMoney = amount;
    // The record keeps the signed count, so a refund total's -3 is stored negative, and an
    // unparsed count stores 0.
    r.ClientLinkValue = counted ? count : 0;
    r.ClientID = type->value(1).toString().trimmed().toUpper();
    // Example: type "Gold" with range "100" to "109" gives "Gold:100-109".
    r.ClientName = type->value(0).toString() + QLatin1Char(':') + q.range.start.trimmed() + QLatin1Char('-') + q.range.end.trimmed();
    r.YSDH = q.range.typeId;
    r.AuditDate = q.businessDate;
    r.InOutMode = refund ? QStringLiteral("out") : QStringLiteral("in");

    // The account and its journal row: a refund moves the account out by
    // the amount's size, so that it never raises the balance.
    SaleMoney money;
    money.family = TicketFamily::Ticket;
    money.in = !refund;
    money.accountAmount = refund ? amount.abs() : amount;
    money.opLog = refund ? QStringLiteral("退票套票编号:") + q.range.start.trimmed() + QStringLiteral("---") + q.range.end.trimmed()
                         : QStringLiteral("套票编号:") + q.range.start.trimmed() + QStringLiteral("---:") + q.range.end.trimmed();
    money.memo = refund ? QString() : q.shift;
    // The commit follows the posting, so the tickets, record, balance and journal row are stored
    // together.
    const Money balance = postSaleMoney(m_db, m_ledger, m_op, m_clock, r, money);
    tx.commit();
    out.status = SaleConfirmResult::Status::Done;
    out.message = refund ? QStringLiteral("退票成功!") : QStringLiteral("套票销售成功!");
    out.record = r;
    out.balance = balance;
    return out;
}

} // namespace lumba::customer
