/*
 * Names the three schema modules of customer service, each a module name with the script in the
 * customer resource bundle; every accessor registers that bundle before returning.
 */
#include "customer/CustomerSchema.h"

static void initCustomerResources()
{
    Q_INIT_RESOURCE(customer);
}

namespace lumba {

SchemaModule customerSchema()
{
    initCustomerResources();
    return {QStringLiteral("customer"), QStringLiteral(":/lumba/customer/schema.sql")};
}

SchemaModule customerHeadOfficeSchema()
{
    initCustomerResources();
    return {QStringLiteral("customer-headoffice"), QStringLiteral(":/lumba/customer/headoffice.sql")};
}

SchemaModule skinSchema()
{
    initCustomerResources();
    return {QStringLiteral("customer-skin"), QStringLiteral(":/lumba/customer/skin.sql")};
}

} // namespace lumba
