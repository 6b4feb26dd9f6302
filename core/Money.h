#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace lumba {

// A currency amount with four decimals, kept as ten-thousandths in an
// integer so that sums and comparisons are exact.
class Money
{
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t tenThousandths) { Money m; m.m_raw = tenThousandths; return m; }
    static constexpr Money fromYuan(int64_t yuan) { return fromRaw(yuan * Scale); }
    // Rounds half away from zero to four decimals.
    static Money fromDouble(double value);
    // Parses "12", "-3.5", "0.12345" (rounded); returns false on anything else.
    static bool parse(const QString &text, Money *out);
    // Database values arrive as text (exact), integers or doubles.
    static Money fromVariant(const QVariant &value);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // "12.5000" style, the form bound into NUMERIC columns.
    QString toString() const;
    // With a fixed number of decimals (0 to 4), rounded half away from zero.
    QString toString(int decimals) const;
    QVariant toVariant() const { return toString(); }

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }
    Money abs() const { return fromRaw(m_raw < 0 ? -m_raw : m_raw); }

    constexpr Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Money operator-() const { return fromRaw(-m_raw); }
    Money &operator+=(Money o) { m_raw += o.m_raw; return *this; }
    Money &operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    // Multiplies by a quantity or rate given as a double, rounding the result.
    Money times(double factor) const;
    // Multiplies by another fixed-point value (quantity or rate with four decimals).
    Money times(Money factor) const;

    constexpr auto operator<=>(const Money &) const = default;

private:
    int64_t m_raw = 0;
};

} // namespace lumba

Q_DECLARE_METATYPE(lumba::Money)
