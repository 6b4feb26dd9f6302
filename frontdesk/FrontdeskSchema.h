#pragma once

#include "core/Schema.h"

namespace lumba {

// Tables of the front desk (hands and order lines), on the store database.
SchemaModule frontdeskSchema();
// The customer-service records the console's member tabs read.
SchemaModule clientRecordsSchema();
// The catalogue set-up beyond the items themselves: special prices.
SchemaModule catalogueSetupSchema();

} // namespace lumba
