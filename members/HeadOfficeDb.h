#pragma once

#include "core/HeadOfficeDb.h"

namespace lumba::members {

using lumba::HeadOfficeDb;

} // namespace lumba::members
