#pragma once

#include <QString>

namespace lumba::frontdesk {

// A time of day as the catalogue stores it: "HH:mm" on the 24-hour clock
// with two digits each, so that times compare as texts. "9:5" and " 09:05"
// give "09:05"; anything that is not a time of day gives an empty text.
QString clockText(const QString &typed);

// The refusal of a time that is not a time of day.
QString clockTextRefusal();

} // namespace lumba::frontdesk
