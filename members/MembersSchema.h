#pragma once

#include "core/Schema.h"

namespace lumba {

// Member cards, on-account clients and the card-value log, on the
// head-office database.
SchemaModule membersSchema();

} // namespace lumba
