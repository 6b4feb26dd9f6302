#pragma once

#include <array>

namespace lumba {

// The rights that the front desk's windows test by name.
inline constexpr int kRightOrder = 4;    // 下单
inline constexpr int kRightCheckout = 5; // 结帐

// Every module (right) number that operators can be granted, including the
// second number of the paired boxes and 707, which no box grants but a stock
// screen tests.
inline constexpr std::array<int, 119> kAllRightNumbers = {
    3, 4, 5, 6, 8, 14, 16, 44, 51, 53, 54, 56, 133, 270, 518, 706, 1888,
    7, 10, 602, 677, 701, 702, 703,
    9, 21, 22, 24, 25, 26,
    2000, 2003,
    2, 70, 71, 72, 991, 992,
    39, 40, 41, 42, 43, 800, 801, 802, 803, 804, 805, 806, 808, 1999,
    201, 202, 203, 204, 205, 206, 207, 900,
    401, 402, 403, 404, 406, 407, 787, 789,
    681, 682, 683, 684, 685,
    781, 782, 783, 784, 785, 786, 788,
    880, 881, 882, 883, 884,
    103, 105, 111, 112, 113, 116, 118, 160,
    106, 107, 125, 126, 127,
    73, 132, 75, 134, 76, 135, 78, 137, 161,
    37, 38, 50, 52, 80, 89, 90, 92, 99, 666, 676,
    707,
};

} // namespace lumba
