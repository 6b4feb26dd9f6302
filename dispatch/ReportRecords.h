#pragma once

#include "core/reports/PrintRecord.h"

namespace lumba::dispatch {

using lumba::numberField;
using lumba::PrintRecord;
using lumba::textField;

} // namespace lumba::dispatch
