#pragma once

#include "core/Schema.h"

namespace lumba {

// Tables of technician dispatch, on the store database.
SchemaModule dispatchSchema();

} // namespace lumba
