#pragma once

#include <QString>
#include <QStringList>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// A hand moved to another place: the plates of the technicians serving it
// that show the old place show the new one. Plates of other technicians on
// the old place (another hand's, another bill's) stay. Runs in the caller's
// transaction when one is open. Throws DbError.
void MovePlatesToPlace(Db &db, const QStringList &waiterCodes, const QString &oldPlace, const QString &newPlace);

} // namespace lumba::dispatch
