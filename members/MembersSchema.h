#pragma once

#include "core/Schema.h"

namespace lumba {

// Member cards, on-account clients and the card-value log, on the
// head-office database.
SchemaModule membersSchema();
// The count-card items and the recharge bands, on the store database.
SchemaModule membersStoreSchema();
// The card types, made on both databases (one script, one version row per
// database).
SchemaModule cardTypesSchema();

} // namespace lumba
