#pragma once

#include "core/Schema.h"

namespace lumba {

// Tables of checkout and takings, on the store database.
SchemaModule checkoutSchema();

} // namespace lumba
