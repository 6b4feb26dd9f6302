#pragma once

#include "core/HeadOfficeDb.h"

namespace lumba::members {

using lumba::HeadOfficeDb;
using lumba::headOfficeOf;

} // namespace lumba::members
