/*
 * Sets up a new store's database on its first start. storeNeedsSetup decides whether setup is due,
 * validateStoreSetup checks the operator's answers, checkNewStoreNumber compares the chosen store
 * number with those already on a separate head office and proposes a free one, and createStore
 * then writes every starting row in one transaction. The head-office check only reads.
 */
#include "core/FirstRun.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/Ids.h"
#include "core/Module.h"
#include "core/PasswordHash.h"
#include "core/RightNumbers.h"

#include <QSqlRecord>

namespace lumba {

bool storeNeedsSetup(Db &db)
{
    // The front desk's settings row and at least one operator, asked in one
    // statement: every program asks at its start.
    return db.scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM sys_system WHERE MokuanID = 'SN') "
                                    "AND EXISTS (SELECT 1 FROM Sys_Account) THEN 0 ELSE 1 END"))
               .toInt()
           != 0;
}

QString validateStoreSetup(const StoreSetup &s, StoreSetupField *field)
{
    // On success refuse writes None through field, so a reused variable is reset. The checks run
    // in this order and the first missing answer wins: an empty name and an empty number report
    // StoreName.
    const auto refuse = [field](StoreSetupField f, const QString &text) {
        if (field)
            *field = f;
        return text;
    };
    if (s.storeName.trimmed().isEmpty())
        return refuse(StoreSetupField::StoreName, QStringLiteral("请输入门店名称!"));
    if (s.hotelId.trimmed().isEmpty())
        return refuse(StoreSetupField::HotelId, QStringLiteral("请输入门店编号!"));
    if (s.adminEmployeSN.trimmed().isEmpty())
        return refuse(StoreSetupField::AdminEmployeSN, QStringLiteral("请输入管理员工号!"));
    if (s.adminName.trimmed().isEmpty())
        return refuse(StoreSetupField::AdminName, QStringLiteral("请输入管理员姓名!"));
    // The password is not trimmed, so one made only of spaces passes and is hashed as typed.
    if (s.adminPassword.isEmpty())
        return refuse(StoreSetupField::AdminPassword, QStringLiteral("请输入管理员密码!"));
    return refuse(StoreSetupField::None, {});
}

QStringList storeNumbersOnHeadOffice(Db &headOffice, const QList<StoreNumberColumn> &columns, const QString &schema)
{
    QStringList out;
    for (const StoreNumberColumn &c : columns) {
        // With a schema, a table T becomes schema.T, which reaches the attached head-office file
        // through the store connection.
        const QString table = schema.isEmpty() ? c.table : schema + QLatin1Char('.') + c.table;
        for (const QSqlRecord &r : headOffice.rows(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL").arg(c.column, table))) {
            // Trimming and upper-casing come before the duplicate test, so " 01 " and "01" from
            // two columns count once.
            const QString number = r.value(0).toString().trimmed().toUpper();
            if (!number.isEmpty() && !out.contains(number))
                out << number;
        }
    }
    out.sort();
    return out;
}

QString freeStoreNumber(const QStringList &taken)
{
    // Counts up from 1, padded to two digits: taken {01, 02, 04} gives 03. The loop ends because
    // the taken list is finite.
    for (int n = 1;; ++n) {
        const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!taken.contains(number, Qt::CaseInsensitive))
            return number;
    }
}

StoreNumberCheck checkNewStoreNumber(TPubDM &pubDM, const QList<StoreNumberColumn> &columns, const QString &number)
{
    StoreNumberCheck out;
    // A head office that is the store's own database, or no columns to search, leaves the result
    // Free with an empty message.
    if (!pubDM.headOfficeSeparate() || columns.isEmpty())
        return out;
    if (!pubDM.openHeadOffice(nullptr)) {
        out.result = StoreNumberCheck::HeadOfficeUnreachable;
        out.message = QStringLiteral("网络问题,不能连接总店数据库!");
        return out;
    }
    QStringList taken;
    try {
        Db &zd = pubDM.ZdAdoConn();
        const QString schema = pubDM.headOfficeShared() ? QString::fromLatin1(TPubDM::kAttachedHeadOffice) : QString();
        taken = storeNumbersOnHeadOffice(zd, columns, schema);
    } catch (const DbError &e) {
        logDbError(QStringLiteral("store number check"), e);
        out.result = StoreNumberCheck::HeadOfficeUnreachable;
        out.message = QStringLiteral("网络问题,不能连接总店数据库!");
        return out;
    }
    // The list is upper-cased, so the comparison ignores case: "03 " against {01, 03} is Taken,
    // and 02 is proposed.
    const QString wanted = number.trimmed();
    if (!taken.contains(wanted, Qt::CaseInsensitive))
        return out;
    out.result = StoreNumberCheck::Taken;
    out.proposal = freeStoreNumber(taken);
    out.message = QStringLiteral("总店数据库中已有门店编号为%1的其他门店的数据,一个门店编号只能用于一个门店,"
                                 "请换一个门店编号(例如%2)!")
                      .arg(wanted, out.proposal);
    return out;
}

void createStore(Db &db, const StoreSetup &s, const QList<const Module *> &modules)
{
    const QString hotelId = s.hotelId.trimmed();
    const QString name = s.storeName.trimmed();
    Db::Transaction tx(db);

    // Each starting row is inserted only when absent, so running setup again over a partly filled
    // database adds no second copy of these rows.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Corp WHERE HotelID = ?"), {hotelId}).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName, HotelHpCode) VALUES (?, ?, ?)"),
                {hotelId, name, hotelId});

    // The catalogue copy first, then the front desk's own row.
    for (const QString mokuan : {QStringLiteral("CY"), QStringLiteral("SN")}) {
        // Both modules get a business day running from 06:00 to 05:59 the next morning.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sys_system WHERE MokuanID = ?"), {mokuan}).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO sys_system (MokuanID, HotelID, HotelName, DayStartTime, DayEndTime) "
                                   "VALUES (?, ?, ?, '06:00', '05:59')"),
                    {mokuan, hotelId, name});
    }
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_config")).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO CY_config (isVisualCard) VALUES ('n')"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_config")).toInt() == 0)
        // A technician may end a service by card however much time is left
        // (a guest who leaves early); the rule can be narrowed in the settings.
        db.exec(QStringLiteral("INSERT INTO SN_config (TeJiaFlag, WaiterShuKaSzXzMinute) VALUES ('n', 1440)"));

    // Three shifts cover the day, the last one crossing midnight, with ShowOrder 1, 2 and 3 in
    // array order.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_BanCi WHERE MokuanID = 'SN'")).toInt() == 0) {
        struct Shift { const char *name; const char *start; const char *end; };
        const Shift shifts[] = {{"早班", "06:00", "14:00"}, {"中班", "14:00", "22:00"}, {"晚班", "22:00", "06:00"}};
        int order = 1;
        for (const Shift &sh : shifts)
            db.exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, StartTime, EndTime, MokuanID, HotelID, ShowOrder) "
                                   "VALUES (?, ?, ?, ?, 'SN', ?, ?)"),
                    {NewGuidKey(), QString::fromUtf8(sh.name), QString::fromLatin1(sh.start), QString::fromLatin1(sh.end),
                     hotelId, order++});
    }

    // Unlike the rows above, the account is inserted without a check. Its password is stored as
    // the PasswordHash::make hash, and its OpLsh links the rights rows below to it.
    const QString opLsh = NewGuidKey();
    db.exec(QStringLiteral(
                "INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, AuditKaHao, Password, isStop, HotelID, AgioRate, "
                "isNorAudit, isKeyAudit, XdhChangeItemNumber, isChangeTime, isZhongFang, isGiveItemAudit, "
                "isChangBanCiAudit, ReCheckout, isCardTimesAuit, isAgioAudit, isInputCaseMoney) "
                "VALUES (?, ?, ?, '', ?, 'n', ?, 0, 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y')"),
            {opLsh, s.adminEmployeSN.trimmed(), s.adminName.trimmed(), PasswordHash::make(s.adminPassword), hotelId});
    // One Sys_popedom row for each number in kAllRightNumbers.
    for (int right : kAllRightNumbers)
        db.exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                {NewGuidKey(), opLsh, right});
    for (const Module *m : modules)
        m->createStoreRows(db, s);
    // Reached only after every insert and every module has succeeded; a DbError thrown earlier
    // leaves before the commit.
    tx.commit();
}

} // namespace lumba
