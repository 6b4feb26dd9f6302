#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace lumba {

class Db;

// The values a computer's new SN_LocalConfig row starts with (76 columns,
// the computer name first). Every other column stays empty.
const QList<QPair<QString, QVariant>> &localConfigDefaults();

// Creates this computer's row with the defaults when it has none; an
// existing row is never touched. Safe when two programs start at once.
// Returns true when a row was created.
bool ensureLocalConfigRow(Db &db, const QString &curPosName);

} // namespace lumba
