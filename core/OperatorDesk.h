#pragma once

#include <QDateTime>
#include <QString>

namespace lumba {

class Clock;
class Db;
class OperatorSession;

// Who does something, where and when, as the logs stamp their rows: the
// logged-in operator's employee name, this computer's name and the moment.
// Logic that writes in the operator's name takes this rather than the
// program's whole context; the screens make it from theirs.
struct OperatorStamp
{
    QString operatorName;
    QString curPosName;
    QDateTime now;
};

// The store connection, the clock, the logged-in operator and this
// computer: what a logic object needs that lives while the operator works
// (and may change at the lock screen) and stamps rows as it goes.
struct OperatorDesk
{
    Db &db;
    Clock &clock;
    OperatorSession &session;
    QString curPosName;

    // The operator at this computer, now.
    OperatorStamp stamp() const;
};

} // namespace lumba
