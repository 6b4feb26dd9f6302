#pragma once

#include <QString>
#include <QVariantList>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// Runs a statement that carries a code or name into a table of another
// area. Areas that are not part of this installation have no tables yet,
// and there is nothing to carry; such a table is skipped. Any other failure
// is a DbError, so that the caller's transaction rolls the whole save back.
void execWhereTableExists(Db &db, const QString &table, const QString &sql, const QVariantList &params);

} // namespace lumba::frontdesk
