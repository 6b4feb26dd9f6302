#pragma once

#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::orders {

// One item a member's count card may be used for (its kind "NOR" or "WAT",
// code and name).
struct CountCardItem
{
    QString ItemTypeFlg;
    QString ItemCode;
    QString ItemName;
};

// The items of a member's count card (the members area provides it as a
// service); the order window offers them as its item buttons when the
// current hand carries a member card.
class CountCardItems
{
public:
    virtual ~CountCardItems() = default;
    // Throws DbError.
    virtual QList<CountCardItem> itemsOf(Db &db, const QString &memberCode) = 0;
};

} // namespace lumba::orders
