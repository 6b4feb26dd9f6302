/*
 * Names the stock module's schema script, first registering the resource file that holds it.
 */
#include "stock/StockSchema.h"

static void initStockResources()
{
    Q_INIT_RESOURCE(stock);
}

namespace lumba {

SchemaModule stockSchema()
{
    initStockResources();
    return {QStringLiteral("stock"), QStringLiteral(":/lumba/stock/schema.sql")};
}

} // namespace lumba
