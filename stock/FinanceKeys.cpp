/*
 * Finds a free key whose tail is a time of day by stepping that time forward one millisecond or
 * second until no row in table.column holds it. The key's leading text is kept as is.
 */
#include "stock/FinanceKeys.h"

#include "core/Db.h"

#include <QTime>

namespace lumba::stock {

QString uniqueTimeKey(Db &db, const QString &table, const QString &column, const QString &key, TimeKeyStep step)
{
    const bool ms = step == TimeKeyStep::Millisecond;
    const int width = ms ? 9 : 6;
    const QString format = ms ? QStringLiteral("HHmmsszzz") : QStringLiteral("HHmmss");
    const QString prefix = key.left(key.size() - width);
    QTime t = QTime::fromString(key.right(width), format);
    QString candidate = key;
    const QString taken = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column);
    // Example: with "A093015123" taken, the next try is "A093015124". An unparsable tail stops the
    // loop and returns the taken key unchanged; at most 100000 steps are tried.
    for (int i = 0; i < 100000 && db.scalar(taken, {candidate}).toInt() > 0; ++i) {
        if (!t.isValid())
            break;
        t = ms ? t.addMSecs(1) : t.addSecs(1);
        candidate = prefix + t.toString(format);
    }
    return candidate;
}

} // namespace lumba::stock
