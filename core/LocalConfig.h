#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace lumba {

class Db;

// Which program writes a computer's first settings row: the desk program,
// or the rest-room programs (technicians' kiosk and call announcer), whose
// defaults differ in a few columns.
enum class LocalConfigProgram { Desk, RestRoom };

// The values a computer's new SN_LocalConfig row starts with (the computer
// name first; 76 columns for the desk, 71 for the rest room). Every other
// column stays empty.
const QList<QPair<QString, QVariant>> &localConfigDefaults(LocalConfigProgram program = LocalConfigProgram::Desk);

// Creates this computer's row with the program's defaults when it has none;
// an existing row is never touched. Safe when two programs start at once.
// Returns true when a row was created.
bool ensureLocalConfigRow(Db &db, const QString &curPosName,
                          LocalConfigProgram program = LocalConfigProgram::Desk);

} // namespace lumba
