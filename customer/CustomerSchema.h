#pragma once

#include "core/Schema.h"

namespace lumba {

// Tables of customer service, on the store database.
SchemaModule customerSchema();
// Tables of customer service on the head-office database.
SchemaModule customerHeadOfficeSchema();
// The skin care's tables, versioned on their own.
SchemaModule skinSchema();

} // namespace lumba
