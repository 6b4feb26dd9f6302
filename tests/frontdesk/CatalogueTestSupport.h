#pragma once

#include "core/Db.h"

#include <QString>
#include <QVariantList>

namespace lumba::test {

// Makes the database refuse any update that writes `value` into the column
// of the table (a trigger), so that a save can be made to fail half-way.
void refuseUpdate(Db &db, const QString &table, const QString &column, const QString &value);

// Makes the database refuse any delete from the table, until
// allowDelete lifts it again.
void refuseDelete(Db &db, const QString &table);
void allowDelete(Db &db, const QString &table);
// The tables of other areas that the catalogue's renames reach, made with
// the columns the renames touch when their areas have not made them yet.
void ensureRenameTargets(Db &db);

// The text of the first column of the first row, or empty.
QString textOf(Db &db, const QString &sql, const QVariantList &params = {});
int countOf(Db &db, const QString &sql, const QVariantList &params = {});

} // namespace lumba::test
