#pragma once

#include "core/Schema.h"

namespace lumba {

// Tables of technician dispatch, on the store database.
SchemaModule dispatchSchema();
// The technician change log, versioned on its own.
SchemaModule changeLogSchema();
// The rest-room notices of bookings, versioned on their own.
SchemaModule noticeSchema();
// The sales commission rules and their bands, versioned on their own.
SchemaModule commissionSchema();

} // namespace lumba
