#pragma once

#include "orders/CountCardItems.h"

namespace lumba::members {

// The items bound to a count or time-period card (HY_JiCiCardItem, on the
// store database), as the order window offers them.
class CountCardItemsService final : public orders::CountCardItems
{
public:
    QList<orders::CountCardItem> itemsOf(Db &storeDb, const QString &memberCode) override;
};

} // namespace lumba::members
