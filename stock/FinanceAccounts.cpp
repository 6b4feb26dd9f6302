/*
 * Reads and writes cash and bank accounts, the cash journal, income and expense types and
 * settlement types. Anonymous-namespace helpers hold the column lists and turn SELECT results into
 * rows by column position. The public methods supply only a WHERE fragment or a whole statement,
 * plus its bound values. Account keys come from TimeStampedKey, both when a blank account is
 * proposed and when it is inserted. Account writes touch the editor columns, the status and stop
 * flags, and the transfer and backup flags; the balance is only read.
 */
#include "stock/FinanceAccounts.h"

#include "core/Clock.h"
#include "core/TimeStampedKey.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "stock/FinanceCodes.h"
#include "stock/MasterRows.h"

#include <QSqlQuery>

namespace lumba::stock {

namespace {

// These 15 columns are read by position in readAccounts: seven texts, two amounts, then six texts.
const QString kAccountColumns = QStringLiteral(
    "AccountID, AccountName, ShuiMing, AccountType, BankName, BankAccount, BankAddress, YeMoney, LimitShu, Status, EndDate, "
    "CreateDate, Operator, Memo, HotelID");

QList<AccountRow> readAccounts(Db &db, const QString &where, const QVariantList &params)
{
    QList<AccountRow> out;
    // `where` is either empty or a whole WHERE clause. Its values arrive in `params` and are
    // bound, not spliced.
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM CW_Account %2 ORDER BY AccountID").arg(kAccountColumns, where), params);
    while (q.next()) {
        AccountRow a;
        int i = 0;
        for (QString *t : {&a.AccountID, &a.AccountName, &a.ShuiMing, &a.AccountType, &a.BankName, &a.BankAccount, &a.BankAddress})
            *t = q.value(i++).toString();
        a.YeMoney = Money::fromVariant(q.value(i++));
        a.LimitShu = Money::fromVariant(q.value(i++));
        for (QString *t : {&a.Status, &a.EndDate, &a.CreateDate, &a.Operator, &a.Memo, &a.HotelID})
            *t = q.value(i++).toString();
        // Keeps the first 10 characters, so a stored value that carries a time after its
        // yyyy-MM-dd part shows as the date alone.
        a.EndDate = a.EndDate.left(10);
        out << a;
    }
    return out;
}

// These 13 columns are read by index 0 to 12 in readJournal, so each statement passed to it must
// start with this list.
const QString kJournalColumns = QStringLiteral(
    "OpLsh, AccountID, AccountName, MoneyIn, MoneyOut, Balance, InOutTypeID, InOutTypeName, CreateDate, CreateTime, Operator, "
    "OpLog, LinkBillID");

// Takes a whole statement, so journal() and the dialog's query built by journalQuery share one
// reader.
QList<JournalRow> readJournal(Db &db, const QString &sql, const QVariantList &params)
{
    QList<JournalRow> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        JournalRow j;
        j.OpLsh = q.value(0).toString();
        j.AccountID = q.value(1).toString();
        j.AccountName = q.value(2).toString();
        j.MoneyIn = Money::fromVariant(q.value(3));
        j.MoneyOut = Money::fromVariant(q.value(4));
        j.Balance = Money::fromVariant(q.value(5));
        j.InOutTypeID = q.value(6).toString();
        j.InOutTypeName = q.value(7).toString();
        j.CreateDate = q.value(8).toString();
        j.CreateTime = q.value(9).toString();
        j.Operator = q.value(10).toString();
        j.OpLog = q.value(11).toString();
        j.LinkBillID = q.value(12).toString();
        out << j;
    }
    return out;
}

QList<InOutTypeRow> readTypes(Db &db, const QString &where, const QVariantList &params)
{
    QList<InOutTypeRow> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT InOutTypeID, InOutTypeName, isSystem, isStop, ShowOrder, Memo FROM CW_InOutType "
                                         "%1 ORDER BY ShowOrder, InOutTypeID")
                              .arg(where),
                          params);
    while (q.next())
        out << InOutTypeRow{q.value(0).toString(), q.value(1).toString(), isYes(q.value(2)), isYes(q.value(3)),
                            q.value(4).toInt(), q.value(5).toString()};
    return out;
}

// "?, ?, ..." for the reserved codes, and the codes as values.
QString reservedList(QVariantList &params)
{
    QStringList marks;
    // Appends to the caller's params. The caller must do this before binding anything that comes
    // after the list in the statement.
    for (const QString &code : CashInOutType::reserved()) {
        marks << QStringLiteral("?");
        params << code;
    }
    return marks.join(QStringLiteral(", "));
}

} // namespace

BoundQuery journalQuery(const QDate &from, const QDate &to, const QString &accountName)
{
    BoundQuery q;
    // Dates are bound as yyyy-MM-dd texts and compared with CreateDate, both ends included.
    q.sql = QStringLiteral("SELECT %1 FROM CW_BookOfAccount WHERE CreateDate >= ? AND CreateDate <= ?").arg(kJournalColumns);
    q.params = {from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd"))};
    if (!accountName.isEmpty()) {
        q.sql += QStringLiteral(" AND AccountName = ?");
        q.params << accountName;
    }
    // Newest first, unlike journal(), which sorts oldest first.
    q.sql += QStringLiteral(" ORDER BY CreateDate DESC, CreateTime DESC, OpLsh DESC");
    return q;
}

// Accounts added by the operator are keyed by the time of day.
static TimeStampedKey accountKey()
{
    return {QString(), TimeStampedKey::Date::None, TimeStampedKey::Time::Millis};
}

QDateTime shownMoment(const QString &timeOfDay, const QString &format, const Clock &clock)
{
    // With "HHmmsszzz", "093015250" reads as 09:30:15.250 today. An empty or unreadable key gives
    // the current moment instead.
    const QTime t = QTime::fromString(timeOfDay, format);
    return t.isValid() ? QDateTime(clock.today(), t) : clock.now();
}

QString accountStatusText(const QString &status)
{
    // Matching ignores surrounding spaces and letter case, so " ty" shows as "停用 ". An unknown
    // code is returned exactly as given.
    const QString s = status.trimmed().toUpper();
    if (s == QLatin1String("SC"))
        return QStringLiteral("删除");
    if (s == QLatin1String("TY"))
        return QStringLiteral("停用 ");
    if (s == QLatin1String("ZX"))
        return QStringLiteral("注销");
    if (s == QLatin1String("ZC"))
        return QStringLiteral("正常");
    return status;
}

FinanceAccounts::FinanceAccounts(Db &store, const OperatorSession &session, const Clock &clock)
    : m_db(store), m_session(session), m_clock(clock)
{
}

QList<AccountRow> FinanceAccounts::listedAccounts()
{
    return readAccounts(m_db, QStringLiteral("WHERE MokuanID = 'CW'"), {});
}

QList<AccountRow> FinanceAccounts::allAccounts()
{
    return readAccounts(m_db, {}, {});
}

std::optional<AccountRow> FinanceAccounts::account(const QString &accountId)
{
    const QList<AccountRow> found = readAccounts(m_db, QStringLiteral("WHERE AccountID = ?"), {accountId});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// Nothing is stored here: the row only pre-fills the editor, and saveAccount inserts it.
AccountRow FinanceAccounts::newAccount()
{
    AccountRow a;
    const QDate today = m_clock.today();
    a.AccountID = accountKey().freeKey(m_db, m_clock, QStringLiteral("CW_Account"), QStringLiteral("AccountID"));
    a.AccountType = QStringLiteral("现金帐户");
    a.Status = QStringLiteral("ZC");
    // The account expires 365 days after today.
    a.EndDate = today.addDays(365).toString(QStringLiteral("yyyy-MM-dd"));
    a.CreateDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    a.Operator = m_session.employeName();
    a.HotelID = m_session.hotelId();
    return a;
}

QString FinanceAccounts::accountRefusal(const AccountRow &a)
{
    // The first empty field found decides the message.
    if (a.AccountID.trimmed().isEmpty())
        return QStringLiteral("请输入出纳帐号!");
    if (a.AccountType.trimmed().isEmpty())
        return QStringLiteral("请选择帐户类型!");
    if (a.AccountName.trimmed().isEmpty())
        return QStringLiteral("请输入帐户名称!");
    return {};
}

void FinanceAccounts::saveAccount(AccountRow &a, bool inserting)
{
    Db::Transaction tx(m_db);
    if (inserting) {
        // The key the editor showed, or the next free moment after it when
        // another workstation (or another day at this time) took it.
        a.AccountID = accountKey().insert(
            m_db, shownMoment(a.AccountID, QStringLiteral("HHmmsszzz"), m_clock),
            QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, AccountType, ShuiMing, BankName, BankAccount, "
                           "BankAddress, YeMoney, LimitShu, YaJinShu, XiaoFeiShu, YiFuShu, Status, isStop, MokuanID, "
                           "EndDate, WLDWID, ClientID, CardCode, CardFaceID, ClientName, LinkRen, Phone, Fax, Email, "
                           "Address, PostCode, Memo, CreateDate, Operator, HotelID, isTransfer, isBackup) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 'ZC', 'n', 'CW', ?, '', '', '', '', '', '', '', "
                           "'', '', '', '', ?, ?, ?, ?, 'n', 'n') ON CONFLICT (AccountID) DO NOTHING"),
            {a.AccountID, a.AccountName, a.AccountType, a.ShuiMing, a.BankName, a.BankAccount, a.BankAddress,
             a.LimitShu.toVariant(), a.EndDate, a.Memo, a.CreateDate, a.Operator, a.HotelID});
        // Keeps the caller's row in line with the inserted 'ZC' status and zero balance.
        a.Status = QStringLiteral("ZC");
        a.YeMoney = Money();
    } else {
        // Leaves YeMoney, Status and isStop untouched, and clears the transfer and backup flags.
        m_db.exec(QStringLiteral("UPDATE CW_Account SET AccountName = ?, ShuiMing = ?, AccountType = ?, BankName = ?, "
                                 "BankAccount = ?, BankAddress = ?, LimitShu = ?, EndDate = ?, Operator = ?, Memo = ?, "
                                 "isTransfer = 'n', isBackup = 'n' WHERE AccountID = ?"),
                  {a.AccountName, a.ShuiMing, a.AccountType, a.BankName, a.BankAccount, a.BankAddress,
                   a.LimitShu.toVariant(), a.EndDate, a.Operator, a.Memo, a.AccountID});
    }
    tx.commit();
}

void FinanceAccounts::setStatus(const QString &accountId, const QString &status)
{
    // Only "ZC" clears the stop flag; any other status text sets it.
    m_db.exec(QStringLiteral("UPDATE CW_Account SET Status = ?, isStop = ?, isTransfer = 'n', isBackup = 'n' WHERE AccountID = ?"),
              {status, status == QLatin1String("ZC") ? QStringLiteral("n") : QStringLiteral("y"), accountId});
}

bool FinanceAccounts::deleteAccount(const QString &accountId)
{
    // COALESCE treats a missing balance as 0. The result is true only when exactly one row
    // changed.
    return m_db.execAffected(QStringLiteral("UPDATE CW_Account SET Status = 'SC', isStop = 'y', isTransfer = 'n', isBackup = 'n' "
                                            "WHERE AccountID = ? AND COALESCE(YeMoney, 0) = 0"),
                             {accountId})
           == 1;
}

QList<JournalRow> FinanceAccounts::journal(const QDate &from, const QDate &to, const QString &typeId)
{
    QString where = QStringLiteral("CreateDate >= ? AND CreateDate <= ?");
    QVariantList params{from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd"))};
    if (!typeId.isEmpty()) {
        where.prepend(QStringLiteral("InOutTypeID = ? AND "));
        params.prepend(typeId);
    }
    return readJournal(m_db,
                       QStringLiteral("SELECT %1 FROM CW_BookOfAccount WHERE %2 ORDER BY CreateDate, CreateTime, OpLsh")
                           .arg(kJournalColumns, where),
                       params);
}

QList<JournalRow> FinanceAccounts::journalOf(const BoundQuery &query)
{
    return readJournal(m_db, query.sql, query.params);
}

QList<InOutTypeRow> FinanceAccounts::allTypes()
{
    return readTypes(m_db, {}, {});
}

QList<InOutTypeRow> FinanceAccounts::recordListTypes()
{
    QVariantList params;
    const QString list = reservedList(params);
    // Reserved types are left out, and stopped types are kept.
    return readTypes(m_db, QStringLiteral("WHERE InOutTypeID NOT IN (%1)").arg(list), params);
}

QList<InOutTypeRow> FinanceAccounts::recordEditorTypes()
{
    QVariantList params;
    const QString list = reservedList(params);
    return readTypes(m_db, QStringLiteral("WHERE InOutTypeID NOT IN (%1) AND isStop = 'n'").arg(list), params);
}

QList<CheckTypeChoice> FinanceAccounts::recordCheckTypes()
{
    QList<CheckTypeChoice> out;
    // A row is offered when it is not a system type, or when it is the cash type, which is bound
    // as the only value.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT CheckTypeID, CheckTypeName FROM CW_CheckoutType "
                                           "WHERE IsSystem = 'n' OR CheckTypeID = ? ORDER BY ShowOrder, CheckTypeID"),
                            {kCashCheckType});
    while (q.next())
        out << CheckTypeChoice{q.value(0).toString(), q.value(1).toString()};
    return out;
}

} // namespace lumba::stock
