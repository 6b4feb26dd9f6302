#include "core/BanCiLogin.h"
#include "core/Db.h"
#include "core/PasswordHash.h"

namespace lumba {

bool ShiftContains(const ShiftTimes &shift, const QString &hhmm)
{
    const QString &s = shift.start;
    const QString &e = shift.end;
    if (s < e)
        return s <= hhmm && hhmm < e;
    if (s > e)
        return (s <= hhmm && hhmm <= QLatin1String("24:00")) || hhmm < e;
    return false;
}

QString PreselectShift(const QList<ShiftTimes> &shifts, const QString &hhmm)
{
    QString chosen;
    for (const ShiftTimes &sh : shifts)
        if (ShiftContains(sh, hhmm))
            chosen = sh.name;
    return chosen;
}

LoginMatch CheckLogin(Db &db, LoginMode mode, const QString &number, const QString &password)
{
    LoginMatch out;
    if (number.trimmed().isEmpty())
        return out;
    // The database compares without regard to case; the exact comparison follows below.
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT A.*, B.HotelName, B.HotelHpCode FROM Sys_Account A "
                       "JOIN HR_Corp B ON A.HotelID = B.HotelID "
                       "WHERE (A.EmployeSN = ? OR A.AuditKaHao = ?) AND A.isStop = 'n' "
                       "ORDER BY CASE WHEN A.EmployeSN = ? THEN 0 ELSE 1 END, A.OpLsh"),
        {number, number, number});
    bool hashChecked = false;
    for (const QSqlRecord &row : rows) {
        const QString employeSN = row.value(QStringLiteral("EmployeSN")).toString();
        const QString cardNo = row.value(QStringLiteral("AuditKaHao")).toString();
        if ((mode == LoginMode::GongHao || mode == LoginMode::Card) && cardNo == number) {
            out = {true, true, row};
            return out;
        }
        if (mode == LoginMode::Card)
            continue;
        if (employeSN != number && cardNo != number)
            continue;
        const QString stored = row.value(QStringLiteral("Password")).toString();
        hashChecked = hashChecked || PasswordHash::isHash(stored);
        if (PasswordHash::verify(password, stored)) {
            out = {true, false, row};
            return out;
        }
    }
    // An unknown or stopped number (or one without a hash) is refused as slowly as a wrong password,
    // so that the time taken does not tell which numbers exist.
    if (!hashChecked && mode != LoginMode::Card)
        PasswordHash::verifyDummy(password);
    return out;
}

} // namespace lumba
