#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>

namespace lumba {

class Db;

// A cashier shift as the login offers it.
struct ShiftTimes
{
    QString name;
    QString start; // "HH:mm"
    QString end;   // "HH:mm"
};

// True when the time "HH:mm" lies in the shift, compared as texts: a day
// shift from its start (included) to its end (excluded); a shift over
// midnight from its start to "24:00" or before its end; a shift whose start
// equals its end never.
bool ShiftContains(const ShiftTimes &shift, const QString &hhmm);
// The shift to preselect at the time: the last matching one in the given
// order, empty when none matches.
QString PreselectShift(const QList<ShiftTimes> &shifts, const QString &hhmm);

// How the login finds the operator:
// PassWord - employee or audit card number and the password;
// GongHao  - the number alone, which logs in by an audit card number (a
//            card reader types the number and Enter) or by an employee
//            number whose password is already typed;
// Card     - an audit card number alone.
enum class LoginMode { PassWord, GongHao, Card };

struct LoginMatch
{
    bool ok = false;
    bool byCard = false; // found by its audit card number without a password
    QSqlRecord row;      // Sys_Account with HotelName and HotelHpCode of the store
};

// Looks the operator up: an active account (isStop 'n') of a store that has
// an HR_Corp row, whose employee or audit card number equals the number as
// typed (exactly, case counts), and whose salted password hash accepts the
// password. The statement binds its values. DbError on database failure.
LoginMatch CheckLogin(Db &db, LoginMode mode, const QString &number, const QString &password);

} // namespace lumba
