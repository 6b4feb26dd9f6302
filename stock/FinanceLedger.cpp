/*
 * Registers the finance resources, supplies the cash book's schema module, and posts to accounts.
 * An account row's YeMoney is moved in place and a journal row is appended with the balance read
 * back. Both writes run in the caller's transaction.
 */
#include "stock/FinanceLedger.h"
#include "core/Db.h"

// Q_INIT_RESOURCE must be called outside any namespace, hence this file-level helper.
static void initFinanceResources()
{
    Q_INIT_RESOURCE(finance_ledger);
}

namespace lumba {

SchemaModule financeSchema()
{
    // The resource is registered before its path is handed out, so the ":/lumba/stock/finance.sql"
    // path resolves when the schema is loaded.
    initFinanceResources();
    return {QStringLiteral("finance"), QStringLiteral(":/lumba/stock/finance.sql")};
}

namespace stock {

// The bank fields start empty and YeMoney starts at 0. Empty MokuanID, Status or EndDate are
// stored as NULL rather than as empty text.
void ensureAccount(Db &store, const NewAccount &a)
{
    // One statement: a second workstation creating the same account at the
    // same moment waits for the first and then finds it there.
    store.exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, AccountType, ShuiMing, BankName, BankAccount, "
                              "BankAddress, YeMoney, Memo, CreateDate, Operator, HotelID, isStop, isTransfer, isBackup, "
                              "MokuanID, Status, EndDate) "
                              "VALUES (?, ?, ?, ?, '', '', '', 0, ?, ?, ?, ?, 'n', 'n', 'n', ?, ?, ?) "
                              "ON CONFLICT (AccountID) DO NOTHING"),
               {a.AccountID, a.AccountName, a.AccountType, a.ShuiMing, a.Memo, a.CreateDate, a.Operator, a.HotelID,
                a.MokuanID.isEmpty() ? QVariant() : QVariant(a.MokuanID),
                a.Status.isEmpty() ? QVariant() : QVariant(a.Status),
                a.EndDate.isEmpty() ? QVariant() : QVariant(a.EndDate)});
}

PostedMovement postAccountMovement(Db &store, const AccountMovement &m)
{
    // An outgoing movement is applied as a negative delta. Example: out 50 on a NULL balance
    // leaves -50.
    const Money delta = m.in ? m.amount : Money() - m.amount;
    // An account whose balance was never set (NULL) counts from 0.
    if (store.execAffected(QStringLiteral("UPDATE CW_Account SET YeMoney = ROUND(COALESCE(YeMoney, 0) + CAST(? AS NUMERIC), 4), "
                                          "isTransfer = 'n', isBackup = 'n' "
                                          "WHERE AccountID = ?"),
                           {QVariant::fromValue(delta), m.accountId})
        != 1)
        throw DbError(QStringLiteral("account to post to is missing"));
    // The row is this transaction's now: the balance read is the one the
    // update left, not another workstation's.
    const auto row = store.row(QStringLiteral("SELECT AccountName, YeMoney FROM CW_Account WHERE AccountID = ?"), {m.accountId});
    if (!row)
        throw DbError(QStringLiteral("account to post to is missing"));
    PostedMovement posted{row->value(0).toString(), Money::fromVariant(row->value(1))};
    // Exactly one of MoneyIn and MoneyOut carries the amount, the other a zero Money. Balance is
    // the value read back, not one computed here.
    store.exec(QStringLiteral("INSERT INTO CW_BookOfAccount (OpLsh, HotelID, HotelName, AccountID, AccountName, MoneyIn, "
                              "MoneyOut, Balance, InOutTypeID, InOutTypeName, CreateDate, CreateTime, Operator, OpLog, "
                              "LinkBillID, isTransfer, isBackup) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'n', 'n')"),
               {m.opLsh, m.hotelId, m.hotelName, m.accountId, posted.accountName,
                QVariant::fromValue(m.in ? m.amount : Money()), QVariant::fromValue(m.in ? Money() : m.amount),
                QVariant::fromValue(posted.balance), m.typeId, m.typeName, m.date, m.time, m.operatorName, m.opLog,
                m.linkBillId});
    return posted;
}

} // namespace stock
} // namespace lumba
