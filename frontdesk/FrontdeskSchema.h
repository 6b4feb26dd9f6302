#pragma once

#include "core/Schema.h"

namespace lumba {

// Tables of the front desk (hands and order lines), on the store database.
SchemaModule frontdeskSchema();

} // namespace lumba
