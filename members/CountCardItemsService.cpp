/*
 * Reads the items bound to one card from the store database's HY_JiCiCardItem in one statement and
 * returns them as CountCardItem values.
 */
#include "members/CountCardItemsService.h"

#include "core/Db.h"

#include <QSqlRecord>

namespace lumba::members {

QList<orders::CountCardItem> CountCardItemsService::itemsOf(Db &storeDb, const QString &memberCode)
{
    QList<orders::CountCardItem> out;
    // The card code is trimmed before binding, so a padded code still matches. Rows come sorted by
    // item type, then code, and an unknown card gives an empty list.
    const auto rows = storeDb.rows(QStringLiteral("SELECT ItemTypeFlg, ItemCode, ItemName FROM HY_JiCiCardItem "
                                                  "WHERE CardCode = ? ORDER BY ItemTypeFlg, ItemCode"),
                                   {memberCode.trimmed()});
    for (const QSqlRecord &r : rows)
        out << orders::CountCardItem{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
    return out;
}

} // namespace lumba::members
