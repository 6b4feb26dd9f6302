#pragma once

#include "core/Schema.h"

namespace lumba {

// Tables of stock and finance, on the store database.
SchemaModule stockSchema();

} // namespace lumba
