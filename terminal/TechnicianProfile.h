#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::terminal {

// What the profile shows of a technician's employee record.
struct ProfileEmployee
{
    QString EmployeSN;
    QByteArray LifePicture; // JPEG; empty when none
    QString AviFile;        // path of the video; empty when none
    QString JianLi;         // the skills as the employee record keeps them
};

// The technician's employee record, if there is one. Throws DbError.
std::optional<ProfileEmployee> readProfileEmployee(Db &db, const QString &code);

// The technician's present state as the profile writes it, one entry per
// line ("" an empty line): free, reserved or locked with his queues and
// positions, stopped or circled, in service with the due booking, on leave
// or not hung. A busy plate without a running service runs the queue
// repair with the business date that `businessDate` gives (asked only
// then); its failure is logged and the text stays empty. A fixed number of
// statements, whatever the number of queues. Throws DbError (the repair's
// aside).
QStringList ShowWaiterInfo(Db &db, const Clock &clock, const QString &code,
                           const std::function<QString()> &businessDate);

} // namespace lumba::terminal
