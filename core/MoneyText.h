#pragma once

#include "core/Money.h"

#include <QString>

namespace lumba {

// The amount in Chinese capital numerals as bills and vouchers print it:
// every digit of the amount rounded to cents, with the unit of its
// position, zeros included and nothing appended (1234.50 gives
// 壹千贰佰叁拾肆元伍角零分). A negative amount is written as its absolute
// value preceded by "负".
QString MoneyToChineseUpper(Money amount);

} // namespace lumba
