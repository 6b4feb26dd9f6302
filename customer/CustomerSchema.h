#pragma once

#include "core/Schema.h"

namespace lumba {

// Tables of customer service, on the store database.
SchemaModule customerSchema();
// The skin care's tables, versioned on their own.
SchemaModule skinSchema();

} // namespace lumba
