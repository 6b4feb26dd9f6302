#pragma once

#include "core/Money.h"
#include "stock/FinanceBook.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// A cash or bank account (CW_Account) as the accounts list and its editor
// show it.
struct AccountRow
{
    QString AccountID;
    QString AccountName, ShuiMing;
    QString AccountType; // "银行帐户", "现金帐户" or "债权债务"
    QString BankName, BankAccount, BankAddress;
    Money YeMoney;
    Money LimitShu;
    QString Status; // ZC, TY, ZX, SC
    QString EndDate; // yyyy-MM-dd
    QString CreateDate, Operator, Memo, HotelID;
};

// The moment a key of the time of day shown in an editor stands for:
// today at the key's time (given without its lead), now when it is none.
QDateTime shownMoment(const QString &timeOfDay, const QString &format, const Clock &clock);

// The caption of an account status in the list ("删除", "停用 ", "注销", "正常").
QString accountStatusText(const QString &status);

// One row of the cash journal (CW_BookOfAccount).
struct JournalRow
{
    QString OpLsh;
    QString AccountID, AccountName;
    Money MoneyIn, MoneyOut, Balance;
    QString InOutTypeID, InOutTypeName;
    QString CreateDate, CreateTime, Operator, OpLog, LinkBillID;
};

// The journal query of the query dialog: dates from and to, the account
// by name when given, newest first.
BoundQuery journalQuery(const QDate &from, const QDate &to, const QString &accountName);

// An income and expense type (CW_InOutType).
struct InOutTypeRow
{
    QString InOutTypeID, InOutTypeName;
    bool isSystem = false;
    bool isStop = false;
    int ShowOrder = 1;
    QString Memo;
};

// A settlement type as the finance lists offer it.
struct CheckTypeChoice
{
    QString CheckTypeID, CheckTypeName;
};

// The accounts, their status and the journal. The balance is never
// written here: only the posting of a movement moves it.
class FinanceAccounts
{
public:
    FinanceAccounts(Db &store, const OperatorSession &session, const Clock &clock);

    // The accounts of the accounts list (MokuanID "CW"), every status.
    QList<AccountRow> listedAccounts();
    // Every account, whatever its status: the editors' choice of account.
    QList<AccountRow> allAccounts();
    std::optional<AccountRow> account(const QString &accountId);
    // A new account with the editor's defaults; its key is the time of day
    // (HHmmsszzz), the next free moment when one is taken, kept unique
    // when it is stored.
    AccountRow newAccount();
    // "请输入出纳帐号!", "请选择帐户类型!", "请输入帐户名称!" in this order;
    // empty when the account may be saved.
    static QString accountRefusal(const AccountRow &a);
    // Stores a new account (its key moved on to the next free moment when
    // another account took it meanwhile; written back) or the editor's
    // columns of a stored one: never its balance or status.
    void saveAccount(AccountRow &a, bool inserting);
    // Moves the account to the status (ZC, TY, ZX, SC) and its stop flag
    // with it; nothing else of the row.
    void setStatus(const QString &accountId, const QString &status);
    // Marks the account deleted (SC, stopped) in one statement that holds
    // only while its balance is 0: money posted to it meanwhile keeps it.
    // False when the balance is not 0 (or the account is gone).
    bool deleteAccount(const QString &accountId);

    // The journal between two dates (both included), of one type when
    // given, by CreateDate.
    QList<JournalRow> journal(const QDate &from, const QDate &to, const QString &typeId = {});
    QList<JournalRow> journalOf(const BoundQuery &query);

    // Every income and expense type by ShowOrder; the record lists' types
    // (the reserved ones left out, stopped ones kept); the record editor's
    // types (not reserved, not stopped).
    QList<InOutTypeRow> allTypes();
    QList<InOutTypeRow> recordListTypes();
    QList<InOutTypeRow> recordEditorTypes();
    // The settlement types the finance editors offer: the operator's own
    // and cash, by ShowOrder.
    QList<CheckTypeChoice> recordCheckTypes();

private:
    Db &m_db;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

} // namespace lumba::stock
