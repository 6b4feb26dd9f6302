#pragma once

#include "core/Schema.h"

namespace lumba {

// Tables of HR, attendance and wages, on the store database.
SchemaModule hrSchema();

} // namespace lumba
