#include "core/MoneyText.h"

namespace lumba {

QString MoneyToChineseUpper(Money amount)
{
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Units by position leftwards from the units digit (1 = 元). The
    // thousands use 千 and position 10 uses 十, as the bills print them.
    // Positions 13 to 16 (amounts of a thousand billion and more) continue
    // the pattern with 万 so that every amount the money type holds has a text.
    static const QString units = QStringLiteral("元拾佰千万拾佰千亿十佰千万拾佰千");

    const QString text = amount.toString(2); // rounded to cents, half away from zero
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString body = negative ? text.mid(1) : text;
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString whole = body.left(point);
    const QString cents = body.mid(point + 1);

    QString out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const qsizetype position = whole.size() - i; // 1 = units digit
        out += digits.at(whole.at(i).unicode() - '0');
        out += units.at(position - 1);
    }
    out += digits.at(cents.at(0).unicode() - '0');
    out += QStringLiteral("角");
    out += digits.at(cents.at(1).unicode() - '0');
    out += QStringLiteral("分");
    return negative ? QStringLiteral("负") + out : out;
}

} // namespace lumba
