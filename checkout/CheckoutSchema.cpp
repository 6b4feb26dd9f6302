/*
 * Registers the checkout resource bundle and names the checkout schema module with its embedded
 * SQL script.
 */
#include "checkout/CheckoutSchema.h"

static void initCheckoutResources()
{
    Q_INIT_RESOURCE(checkout);
}

namespace lumba {

SchemaModule checkoutSchema()
{
    initCheckoutResources();
    return {QStringLiteral("checkout"), QStringLiteral(":/lumba/checkout/schema.sql")};
}

} // namespace lumba
