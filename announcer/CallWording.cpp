/*
 * Turns a call into words. It builds the spoken sentence for each wording format, and the lists of
 * sound-file names that say a code as a number or a room digit by digit. Both file lists are
 * nullopt for text that is not a whole number, and the caller then speaks that text instead.
 */
#include "announcer/CallWording.h"

namespace lumba::announcer {

namespace {

const QString kComma = QStringLiteral(",");

// A whole number as a conversion to an integer would take it: digits only,
// within the range of an integer.
bool isWholeNumber(const QString &text)
{
    // Longer texts are rejected before toLongLong, so the conversion cannot overflow. "2147483647"
    // passes and "2147483648" fails. Empty text, signs and spaces fail too.
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return text.toLongLong() <= 2147483647LL;
}

QString digitFile(QChar d)
{
    return QString(d) + QStringLiteral(".Wav");
}

} // namespace

QString DigitsToChineseNumerals(const QString &text)
{
    static const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += numerals.at(c.unicode() - '0');
        else
            out += c;
    }
    return out;
}

QString effectiveFormat(const QString &format)
{
    static const QStringList known = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4")};
    // An empty or unknown format falls back to "1".
    return known.contains(format) ? format : QStringLiteral("1");
}

bool formatOneNamesKind(const QString &kind)
{
    return kind == QStringLiteral("点钟") || kind == QStringLiteral("留牌") || kind == QStringLiteral("Call钟");
}

QString callSpeechText(const QString &format, const QString &code, const QString &kind, const QString &room,
                       const QString &item)
{
    const QString f = effectiveFormat(format);
    const QString roomText = DigitsToChineseNumerals(room) + QStringLiteral("房");
    if (f == QLatin1String("2"))
        return code + QStringLiteral("号") + kComma + kind;
    if (f == QLatin1String("3"))
        return code + QStringLiteral("到") + roomText + kComma + kind;
    if (f == QLatin1String("4"))
        return code + QStringLiteral("到") + roomText + kComma + kind + QStringLiteral(",项目") + item;
    // Code "12" with kind "轮钟" gives "12号"; with kind "点钟" it gives "12号,点钟".
    return code + QStringLiteral("号") + (formatOneNamesKind(kind) ? kComma + kind : QString());
}

std::optional<QStringList> numberWavFiles(const QString &text)
{
    if (!isWholeNumber(text))
        return std::nullopt;
    // Reparsing drops leading zeros: "007" becomes "7" and "000" becomes "0", which plays 0.Wav.
    const QString n = QString::number(text.toLongLong());
    const QString hundred = QStringLiteral("百.Wav");
    const QString ten = QStringLiteral("拾.wav");
    const QChar zero = QLatin1Char('0');
    QStringList files;
    // "110" gives 1.Wav 百.Wav 1.Wav 拾.wav; "100" gives only 1.Wav 百.Wav. The zero file plays only
    // between a hundreds digit and a non-zero units digit.
    if (n.size() == 3) {
        if (n[0] != zero)
            files << digitFile(n[0]) << hundred;
        if (n[1] != zero)
            files << digitFile(n[1]) << ten;
        else if (n[2] != zero)
            files << QStringLiteral("0.Wav");
        if (n[2] != zero)
            files << digitFile(n[2]);
    } else if (n.size() == 2) {
        if (n[0] != zero)
            files << digitFile(n[0]) << ten;
        if (n[1] != zero)
            files << digitFile(n[1]);
    } else if (n.size() == 1) {
        // Four or more digits match no branch and return an empty list rather than nullopt, so the
        // caller plays nothing and does not fall back to speech.
        files << digitFile(n[0]);
    }
    return files;
}

std::optional<QStringList> digitsWavFiles(const QString &text)
{
    if (!isWholeNumber(text))
        return std::nullopt;
    QStringList files;
    // Digits are kept as written, leading zeros too: "007" gives 0.Wav 0.Wav 7.Wav.
    for (const QChar c : text)
        files << digitFile(c);
    return files;
}

} // namespace lumba::announcer
