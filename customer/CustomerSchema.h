#pragma once

#include "core/Schema.h"

namespace lumba {

// Tables of customer service, on the store database.
SchemaModule customerSchema();

} // namespace lumba
