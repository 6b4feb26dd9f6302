#pragma once

#include "core/Money.h"

#include <QString>
#include <optional>

namespace lumba {

// An amount as an operator types it into a money field: digits with an
// optional sign and at most four decimals; nothing for any other text
// (letters, blanks, a fifth decimal).
std::optional<Money> typedAmount(const QString &text);

} // namespace lumba
