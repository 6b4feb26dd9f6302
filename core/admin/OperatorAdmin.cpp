/*
 * Reads, validates and writes operator accounts and their module rights in Sys_Account and
 * Sys_popedom, and logs deletions and rights changes. Every writing method opens a transaction,
 * takes the administration lock, counts active administrators, writes, and counts again. When the
 * count drops from above zero to zero, it returns before tx.commit(), so the writes are not
 * committed. The flags() table drives both the reading in accounts() and the writing in
 * saveAccount(). saveRights() turns ticked box indexes into module numbers through RightBoxes.
 */
#include "core/admin/OperatorAdmin.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "core/OperateLogTypes.h"
#include "core/PasswordHash.h"
#include "core/admin/RightBoxes.h"
#include "core/Rights.h"

#include <algorithm>

namespace lumba {

namespace {

// Operation log type of the rights editor's changes.
const QString &kLogType = OperateLogType::QX;

// Two workstations changing two administrators at the same moment must not
// both see the other one still counted: the count and the write of every
// change that can take an administrator away run one after the other.
void serialiseAdministration(Db &db)
{
    // The lock is taken right after the transaction opens and before the first count. The count,
    // the writes and the recount of one change therefore run under it.
    db.lockUntilCommit(QStringLiteral("Sys_Account administration"));
}

// Takes the list by value, so sorting leaves the caller's list as it was; {701, 3, 44} gives
// "3,44,701" for the log memo.
QString numberList(QList<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    QStringList out;
    for (int n : numbers)
        out << QString::number(n);
    return out.join(QLatin1Char(','));
}

// The account's stop flag as stored: "n" (active) or "y". Any other value
// would count as active for the administrator guard while the login refuses
// it, so whatever is not "n" stops the account.
QString stopFlag(const QVariant &v)
{
    // " N " trims to "N", matches case-insensitively and becomes "n"; an empty string, a null
    // value or "x" all become "y".
    return v.toString().trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) == 0 ? QStringLiteral("n")
                                                                                       : QStringLiteral("y");
}

} // namespace

OperatorAdmin::OperatorAdmin(const OperatorDesk &desk) : m_desk(desk) {}

const QList<AccountFlag> &OperatorAdmin::flags()
{
    // Order matters: yesNoFlags() drops the first two entries (isStop and isNorAudit) by position,
    // so a new yes/no flag must come after them.
    static const QList<AccountFlag> all = {
        {QStringLiteral("isStop"), &Account::isStop},
        {QStringLiteral("isNorAudit"), &Account::isNorAudit},
        {QStringLiteral("isKeyAudit"), &Account::isKeyAudit},
        {QStringLiteral("XdhChangeItemNumber"), &Account::XdhChangeItemNumber},
        {QStringLiteral("isChangeTime"), &Account::isChangeTime},
        {QStringLiteral("isZhongFang"), &Account::isZhongFang},
        {QStringLiteral("isGiveItemAudit"), &Account::isGiveItemAudit},
        {QStringLiteral("isChangBanCiAudit"), &Account::isChangBanCiAudit},
        {QStringLiteral("ReCheckout"), &Account::ReCheckout},
        {QStringLiteral("isCardTimesAuit"), &Account::isCardTimesAuit},
        {QStringLiteral("isAgioAudit"), &Account::isAgioAudit}};
    return all;
}

const QStringList &OperatorAdmin::yesNoFlags()
{
    static const QStringList columns = [] {
        QStringList c;
        // mid(2) skips isStop and isNorAudit, leaving the nine supervisor columns.
        for (const AccountFlag &f : flags().mid(2))
            c << f.column;
        return c;
    }();
    return columns;
}

QString OperatorAdmin::lastAdministratorText()
{
    return QStringLiteral("必须保留至少一个未停用且具有\"权限管理\"权限的操作员!");
}

QList<Account> OperatorAdmin::accounts()
{
    QList<Account> out;
    for (const QSqlRecord &r : m_desk.db.rows(QStringLiteral("SELECT * FROM Sys_Account ORDER BY EmployeSN, OpLsh"))) {
        Account a;
        a.OpLsh = r.value(QStringLiteral("OpLsh")).toString().trimmed();
        a.HotelID = r.value(QStringLiteral("HotelID")).toString();
        a.EmployeSN = r.value(QStringLiteral("EmployeSN")).toString();
        a.EmployeName = r.value(QStringLiteral("EmployeName")).toString();
        a.AuditKaHao = r.value(QStringLiteral("AuditKaHao")).toString();
        for (const AccountFlag &f : flags()) {
            const QVariant v = r.value(f.column);
            // A NULL flag reads as "n". Any other value is kept as stored after trimming, even an
            // isStop value that stopFlag() would store as "y".
            a.*f.member = v.isNull() ? QStringLiteral("n") : v.toString().trimmed();
        }
        const QVariant rate = r.value(QStringLiteral("AgioRate"));
        a.AgioRate = rate.isNull() ? 1.0 : rate.toDouble();
        a.QxkDayXfTimes = r.value(QStringLiteral("QxkDayXfTimes")).toDouble();
        out.append(a);
    }
    return out;
}

int OperatorAdmin::activeAdministrators()
{
    // DISTINCT counts an account with several module-2 rows once. The test is for exactly
    // lowercase 'n', which is why saveAccount stores isStop only through stopFlag().
    return m_desk.db
        .scalar(QStringLiteral("SELECT COUNT(DISTINCT a.OpLsh) FROM Sys_Account a JOIN Sys_popedom p ON p.OpLsh = a.OpLsh "
                               "WHERE p.ModuleID = 2 AND a.isStop = 'n'"))
        .toInt();
}

OperatorAdmin::SaveResult OperatorAdmin::saveAccount(const AccountEdit &edit, QString *opLshOut)
{
    const Account &a = edit.account;
    const QString employeSN = a.EmployeSN.trimmed();
    const QString name = a.EmployeName.trimmed();
    // An empty OpLsh marks a new account. These checks need no database, so they run before the
    // transaction opens.
    const bool isNew = a.OpLsh.isEmpty();
    if (employeSN.isEmpty())
        return SaveResult::NoEmployeSN;
    if (name.isEmpty())
        return SaveResult::NoName;
    // A new account without a password could never log in.
    if (isNew && edit.newPassword.isEmpty())
        return SaveResult::NoPassword;

    Db &db = m_desk.db;
    Db::Transaction tx(db);
    serialiseAdministration(db);
    // A freshly generated key matches no stored row, so for a new account any row with the same
    // EmployeSN counts as a duplicate.
    const QString opLsh = isNew ? NewGuidKey() : a.OpLsh;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account WHERE EmployeSN = ? AND OpLsh <> ?"), {employeSN, opLsh})
            .toInt() > 0)
        return SaveResult::Duplicate;
    // Counted under the lock, so another workstation's change cannot fall between this count and
    // the writes.
    const int adminsBefore = activeAdministrators();

    // Names and values are appended in step, so entry i of one belongs to entry i of the other.
    // The UPDATE then appends opLsh last for its WHERE.
    QStringList names = {QStringLiteral("EmployeSN"), QStringLiteral("EmployeName"), QStringLiteral("AuditKaHao")};
    QVariantList values = {employeSN, name, a.AuditKaHao.trimmed()};
    for (const AccountFlag &f : flags()) {
        names << f.column;
        // isStop is stored as y or n only (see stopFlag).
        values << (f.member == &Account::isStop ? stopFlag(a.isStop) : a.*f.member);
    }
    names << QStringLiteral("AgioRate") << QStringLiteral("QxkDayXfTimes");
    values << a.AgioRate << a.QxkDayXfTimes;
    // An empty newPassword on an existing account leaves the stored hash untouched.
    if (!edit.newPassword.isEmpty()) {
        names << QStringLiteral("Password");
        values << PasswordHash::make(edit.newPassword);
    }
    if (isNew) {
        // OpLsh and HotelID are written only on insert; an update never changes the key or the
        // store.
        names << QStringLiteral("OpLsh") << QStringLiteral("HotelID");
        values << opLsh << a.HotelID;
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO Sys_Account (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
    } else {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral(" = ?");
        values << opLsh;
        db.exec(QStringLiteral("UPDATE Sys_Account SET %1 WHERE OpLsh = ?").arg(sets.join(QStringLiteral(", "))), values);
    }
    // If the only administrator sets isStop to "y", the count goes from 1 to 0 and the method
    // returns uncommitted. The adminsBefore > 0 test still allows edits on a database that already
    // had no administrator.
    if (adminsBefore > 0 && activeAdministrators() == 0)
        return SaveResult::LastAdministrator;
    tx.commit();
    // The key is handed out only after the commit, on the Saved result.
    if (opLshOut)
        *opLshOut = opLsh;
    return SaveResult::Saved;
}

OperatorAdmin::DeleteResult OperatorAdmin::deleteAccount(const QString &opLsh)
{
    Db &db = m_desk.db;
    Db::Transaction tx(db);
    serialiseAdministration(db);
    // Fetched before the delete so the log memo can name the employee.
    const auto account = db.row(QStringLiteral("SELECT EmployeSN, EmployeName FROM Sys_Account WHERE OpLsh = ?"), {opLsh});
    if (!account)
        return DeleteResult::NotFound;
    const int adminsBefore = activeAdministrators();
    db.exec(QStringLiteral("DELETE FROM Sys_popedom WHERE OpLsh = ?"), {opLsh});
    db.exec(QStringLiteral("DELETE FROM Sys_Account WHERE OpLsh = ?"), {opLsh});
    if (adminsBefore > 0 && activeAdministrators() == 0)
        return DeleteResult::LastAdministrator;
    // The log row is written inside the same transaction and only after the guard passed, so it is
    // committed together with the delete.
    WriteOperateLog(m_desk.db, m_desk.stamp(), kLogType,
                    QStringLiteral("删除操作员:") + account->value(QStringLiteral("EmployeSN")).toString() + QLatin1Char(' ')
                        + account->value(QStringLiteral("EmployeName")).toString(),
                    QStringLiteral("删除操作员"));
    tx.commit();
    return DeleteResult::Deleted;
}

QSet<int> OperatorAdmin::rightsOf(const QString &opLsh)
{
    QSet<int> out;
    for (const QSqlRecord &r : m_desk.db.rows(QStringLiteral("SELECT ModuleID FROM Sys_popedom WHERE OpLsh = ?"), {opLsh}))
        out.insert(r.value(0).toInt());
    return out;
}

OperatorAdmin::RightsResult OperatorAdmin::saveRights(const QString &opLsh, const QSet<int> &tickedBoxes)
{
    Db &db = m_desk.db;
    // Box indexes outside the box list are dropped by numbersOfBoxes().
    const QSet<int> wanted = numbersOfBoxes(tickedBoxes);
    const QSet<int> &boxed = boxedRightNumbers();

    Db::Transaction tx(db);
    serialiseAdministration(db);
    const auto account = db.row(QStringLiteral("SELECT EmployeSN, EmployeName FROM Sys_Account WHERE OpLsh = ?"), {opLsh});
    if (!account)
        return RightsResult::NotFound;
    const int adminsBefore = activeAdministrators();
    QSet<int> held;
    QList<int> withdrawn;
    // Only numbers that some box grants and that are no longer wanted are deleted; numbers without
    // a box, such as 707, go into held. Each duplicate row of a withdrawn number is deleted, but
    // the number is listed once.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT popedomSN, ModuleID FROM Sys_popedom WHERE OpLsh = ?"), {opLsh})) {
        const int number = r.value(1).toInt();
        if (boxed.contains(number) && !wanted.contains(number)) {
            db.exec(QStringLiteral("DELETE FROM Sys_popedom WHERE popedomSN = ?"), {r.value(0)});
            if (!withdrawn.contains(number))
                withdrawn << number;
        } else {
            held.insert(number);
        }
    }
    QList<int> granted;
    // Only numbers not already held are inserted, so saving the same ticks again writes and logs
    // nothing.
    for (int number : wanted) {
        if (held.contains(number))
            continue;
        db.exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                {NewGuidKey(), opLsh, number});
        granted << number;
    }
    if (adminsBefore > 0 && activeAdministrators() == 0)
        return RightsResult::LastAdministrator;
    if (!granted.isEmpty() || !withdrawn.isEmpty()) {
        // The memo reads like "权限设置:E01 Name 增加:3,4 取消:701".
        const QString who = account->value(0).toString() + QLatin1Char(' ') + account->value(1).toString();
        QString memo = QStringLiteral("权限设置:") + who;
        if (!granted.isEmpty())
            memo += QStringLiteral(" 增加:") + numberList(granted);
        if (!withdrawn.isEmpty())
            memo += QStringLiteral(" 取消:") + numberList(withdrawn);
        WriteOperateLog(m_desk.db, m_desk.stamp(), kLogType, memo, QStringLiteral("权限设置"));
    }
    tx.commit();
    return RightsResult::Saved;
}

} // namespace lumba
