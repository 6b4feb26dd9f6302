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
