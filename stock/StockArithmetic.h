#pragma once

#include "core/Money.h"

#include <QVariant>
#include <optional>

namespace lumba::stock {

// Exact fixed-point arithmetic of the stock postings. Quantities, prices
// and rates are stored with four decimals; products and quotients of them
// are formed on 128-bit integers and rounded once, half away from zero,
// to the four decimals they are stored with. Every step checks for
// overflow: a result that does not fit is reported rather than wrapped.
using Wide = __int128;

inline constexpr Wide kScale4 = 10000;
inline constexpr Wide kScale8 = kScale4 * kScale4;
inline constexpr Wide kScale12 = kScale8 * kScale4;

// Thrown when a product or sum leaves the range the arithmetic can hold.
struct ArithmeticOverflow
{
};

Wide mul(Wide a, Wide b);
Wide add(Wide a, Wide b);
// n / d rounded half away from zero (d != 0).
Wide roundDiv(Wide n, Wide d);
// A value at scale 10^4 as Money; throws ArithmeticOverflow when it does not fit.
Money toMoney(Wide raw4);

// The value of `quantity` units of a goods whose stock of `held` units is
// stored as worth `value`, at the moving average `average`. While the stored
// value is the one the average was taken from, the units keep their share
// of it: 360 bottles bought for 750.00 are worth 750.00, not 360 x 2.0833,
// and selling one leaves 359/360 of it. Otherwise (no stock held, a stock
// below zero, an average set apart from the value) quantity x average.
// A quantity of 0 is worth nothing. Throws ArithmeticOverflow.
Money stockValue(Money quantity, Money held, Money value, Money average);

// The cost of one unit of a movement at `price`, discount `agioRate` and
// tax `taxRate`: price x rate x (1 + tax), rounded to four decimals.
Money unitCost(Money price, Money agioRate, Money taxRate);

// A stored number read for the arithmetic: null is 0; text that is not a
// decimal number, and values beyond what Money holds, give nothing.
std::optional<Money> readNumber(const QVariant &value);

// A sum of fractions kept exact as one fraction while it fits, and at
// eight extra decimals otherwise; rounded once at the end.
class ExactSum
{
public:
    // Adds n / d (d != 0).
    void add(Wide n, Wide d);
    // The sum rounded half away from zero to an integer.
    Wide rounded() const;

private:
    Wide m_num = 0;
    Wide m_den = 1;
    bool m_exact = true;
    Wide m_approx = 0; // the sum times 10^8, each term rounded
};

} // namespace lumba::stock
