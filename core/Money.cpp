/*
 * Converts Money to and from text, doubles, integers and database values, formats it and
 * multiplies it. parse is the exact path for text; fromVariant and typedAmount both rely on it.
 * Doubles pass through llround, which rounds halves away from zero.
 */
#include "core/Money.h"
#include "core/TypedAmount.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace lumba {

Money Money::fromDouble(double value)
{
    // 1.23456 scales to 12345.6 and rounds to raw 12346.
    return fromRaw(static_cast<int64_t>(std::llround(value * Scale)));
}

bool Money::parse(const QString &text, Money *out)
{
    // Optional spaces, an optional sign, the whole part (at most 14
    // digits), an optional point and fraction, optional spaces; at least
    // one digit. Four decimals are kept, the fifth rounds half up. Read by
    // hand: every amount a query returns goes through here.
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    while (p < end && p->isSpace())
        ++p;
    while (end > p && (end - 1)->isSpace())
        --end;
    auto digit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9' ? int(c.unicode() - u'0') : -1; };
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    int64_t whole = 0;
    int wholeDigits = 0;
    for (int d; p < end && (d = digit(*p)) >= 0; ++p) {
        // Fourteen digits keep whole * Scale below 10^18, inside int64_t.
        if (++wholeDigits > 14)
            return false;
        whole = whole * 10 + d;
    }
    int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (p < end && *p == u'.') {
        ++p;
        for (int d; p < end && (d = digit(*p)) >= 0; ++p, ++fracDigits) {
            // Digits past the fifth are read but ignored: "-0.123459" keeps 1234, rounds up on the
            // 5 to 1235, and gives raw -1235.
            if (fracDigits < 4)
                frac = frac * 10 + d;
            else if (fracDigits == 4)
                roundUp = d >= 5;
        }
    }
    // Leftover text fails, and so does a sign or a point alone; "5." and ".5" pass.
    if (p != end || (wholeDigits == 0 && fracDigits == 0))
        return false;
    // Pads a short fraction: "3.5" has frac 5, which becomes 5000, giving raw 35000.
    for (int i = qMin(fracDigits, 4); i < 4; ++i)
        frac *= 10;
    int64_t raw = whole * Scale + frac + (roundUp ? 1 : 0);
    if (negative)
        raw = -raw;
    if (out)
        *out = fromRaw(raw);
    return true;
}

Money Money::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integers count whole units: 7 becomes raw 70000.
        return fromYuan(value.toLongLong());
    default:
        break;
    }
    if (value.typeId() == qMetaTypeId<Money>())
        return value.value<Money>();
    Money m;
    if (parse(value.toString(), &m))
        return m;
    // Reached only when parse refuses the text, for example an exponent form.
    return fromDouble(value.toDouble());
}

QString Money::toString() const
{
    return toString(4);
}

QString Money::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    int64_t div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    int64_t v = m_raw < 0 ? -m_raw : m_raw;
    // Example: raw -12345 with 2 decimals gives div 100 and v = (12345 + 50) / 100 = 123, printed
    // as -1.23.
    v = (v + div / 2) / div; // half away from zero
    int64_t pow = 1;
    for (int i = 0; i < decimals; ++i)
        pow *= 10;
    QString s = QString::number(v / pow);
    if (decimals > 0)
        s += QLatin1Char('.') + QString::number(v % pow).rightJustified(decimals, QLatin1Char('0'));
    // A value that rounds to zero loses its sign: raw -49 with 2 decimals prints 0.00.
    if (m_raw < 0 && v != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

Money Money::times(double factor) const
{
    return fromRaw(static_cast<int64_t>(std::llround(double(m_raw) * factor)));
}

Money Money::times(Money factor) const
{
    // 128-bit intermediate keeps large amounts times rates exact before rounding.
    const __int128 p = static_cast<__int128>(m_raw) * factor.m_raw;
    const __int128 half = Scale / 2;
    // Example: 12.5000 × 0.3333 has raws 125000 × 3333 = 416625000; adding half gives 416630000,
    // and dividing by 10000 gives 41663, that is 4.1663.
    const __int128 q = p >= 0 ? (p + half) / Scale : (p - half) / Scale;
    return fromRaw(static_cast<int64_t>(q));
}

std::optional<Money> typedAmount(const QString &text)
{
    // The pattern allows at most four decimals, so "0.12345" is refused here although parse alone
    // would round it; parse still limits the whole part to 14 digits.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d{0,4})?|\\.\\d{1,4})$"));
    const QString t = text.trimmed();
    Money m;
    if (!re.match(t).hasMatch() || !Money::parse(t, &m))
        return std::nullopt;
    return m;
}

} // namespace lumba
