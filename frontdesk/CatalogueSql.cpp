/*
 * Runs a statement only when its target table exists, so tables of absent areas are skipped.
 */
#include "frontdesk/CatalogueSql.h"
#include "core/Db.h"

namespace lumba::frontdesk {

void execWhereTableExists(Db &db, const QString &table, const QString &sql, const QVariantList &params)
{
    if (db.tableExists(table))
        db.exec(sql, params);
}

} // namespace lumba::frontdesk
