/*
 * Checked 128-bit fixed-point arithmetic for the stock postings: mul and add detect overflow with
 * the compiler builtins and throw ArithmeticOverflow, roundDiv rounds half away from zero, and
 * toMoney bounds a scale-10^4 result before narrowing it to Money. stockValue and unitCost chain
 * these so each result is rounded once, at the end. readNumber turns a stored value into Money or
 * nothing. ExactSum keeps a running exact fraction, with an eight-decimal sum kept beside it from
 * the first term for when the fraction overflows.
 */
#include "stock/StockArithmetic.h"

#include <cmath>
#include <numeric>

namespace lumba::stock {

namespace {

constexpr Wide kApproxScale = kScale8; // 10^8

Wide absWide(Wide v)
{
    return v < 0 ? -v : v;
}

// Euclid on the absolute values, so the result is never negative: gcd(12, -18) runs 12,18 then
// 18,12 then 12,6 then 6,0 and gives 6; gcd(0, b) is |b|.
Wide gcdWide(Wide a, Wide b)
{
    a = absWide(a);
    b = absWide(b);
    while (b != 0) {
        const Wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Money holds up to some 9.2 * 10^14; stored values stay well below.
constexpr double kLargestStored = 1e14;

} // namespace

Wide mul(Wide a, Wide b)
{
    Wide r;
    if (__builtin_mul_overflow(a, b, &r))
        throw ArithmeticOverflow{};
    return r;
}

Wide add(Wide a, Wide b)
{
    Wide r;
    if (__builtin_add_overflow(a, b, &r))
        throw ArithmeticOverflow{};
    return r;
}

// Making d positive lets the remainder carry n's sign, so one test serves both signs: 7/2 gives q
// 3, r 1, and 2 >= 2 rounds to 4; -7/2 gives q -3, r -1, and rounds to -4; 4/3 gives q 1, r 1, and
// 2 < 3 keeps 1.
Wide roundDiv(Wide n, Wide d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const Wide q = n / d;
    const Wide r = n % d; // same sign as n
    if (absWide(r) * 2 >= d)
        return n >= 0 ? q + 1 : q - 1;
    return q;
}

Money toMoney(Wide raw4)
{
    if (absWide(raw4) > static_cast<Wide>(kLargestStored) * kScale4)
        throw ArithmeticOverflow{};
    return Money::fromRaw(static_cast<int64_t>(raw4));
}

Money stockValue(Money quantity, Money held, Money value, Money average)
{
    if (quantity.isZero())
        return Money();
    if (held > Money() && quantity > Money() && value > Money()) {
        // The average the stored value gives, against the one stored (the
        // two may differ in the last decimal by their separate roundings).
        const Wide implied = roundDiv(mul(value.raw(), kScale4), held.raw());
        // With 360 held worth 750.0000 at average 2.0833, implied is 75,000,000,000 / 3,600,000 =
        // 20833.33, which rounds to 20833 and matches, so 359 units are worth 7,500,000 x
        // 3,590,000 / 3,600,000 = 7,479,166.67, i.e. 747.9167.
        if (absWide(implied - average.raw()) <= 1)
            return toMoney(roundDiv(mul(value.raw(), quantity.raw()), held.raw()));
    }
    // The product of two scale-10^4 raws is at scale 10^8, so one division by 10^4 brings it back.
    return toMoney(roundDiv(mul(quantity.raw(), average.raw()), kScale4));
}

Money unitCost(Money price, Money agioRate, Money taxRate)
{
    // Price, rate and (1 + tax) are each at scale 10^4, so the product is at 10^12 and one
    // division by 10^8 returns four decimals: price 10, rate 0.9, tax 0.13 gives 100000 x 9000 x
    // 11300 / 10^8 = 101700, i.e. 10.17.
    return toMoney(roundDiv(mul(mul(price.raw(), agioRate.raw()), add(kScale4, taxRate.raw())), kScale8));
}

// Tried in order: invalid or null reads as 0, then doubles and integers by type with the same
// bound, then text through Money::parse, and last text as a double.
std::optional<Money> readNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= kLargestStored)
            return std::nullopt;
        return Money::fromDouble(d);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qlonglong v = value.toLongLong();
        if (v >= qlonglong(kLargestStored) || v <= -qlonglong(kLargestStored))
            return std::nullopt;
        return Money::fromYuan(v);
    }
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    Money m;
    if (Money::parse(text, &m))
        return m;
    // SQLite hands a floating-point value over as text in its shortest form,
    // which may carry an exponent ("1.0e-05").
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) >= kLargestStored)
        return std::nullopt;
    return Money::fromDouble(d);
}

void ExactSum::add(Wide n, Wide d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // The approximate sum takes every term before the exact path is tried, so it already holds all
    // terms when the fraction later overflows; an overflow here is not caught and reaches the
    // caller.
    m_approx = lumba::stock::add(m_approx, roundDiv(mul(n, kApproxScale), d));
    if (!m_exact)
        return;
    try {
        // Adding over the least common denominator keeps the numbers small: 1/6 + 1/4 has g 2, num
        // 1 x 2 + 1 x 3 = 5 and den 6 x 2 = 12, giving 5/12.
        const Wide g = gcdWide(m_den, d);
        const Wide num = lumba::stock::add(mul(m_num, d / g), mul(n, m_den / g));
        const Wide den = mul(m_den, d / g);
        const Wide r = gcdWide(num, den);
        m_num = r > 1 ? num / r : num;
        m_den = r > 1 ? den / r : den;
    } catch (const ArithmeticOverflow &) {
        // The fraction is left as it was and abandoned for good; rounded() then uses the
        // approximate sum.
        m_exact = false;
    }
}

Wide ExactSum::rounded() const
{
    // The approximate path may differ from the exact sum by the rounding of each term at eight
    // decimals.
    return m_exact ? roundDiv(m_num, m_den) : roundDiv(m_approx, kApproxScale);
}

} // namespace lumba::stock
