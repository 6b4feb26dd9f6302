/*
 * Turns text into Latin search codes by way of its GBK bytes. toGbk encodes each character with
 * gbkCodeOf, a binary search of the Unicode-to-GBK table. GetPinyinCode then walks those bytes:
 * single bytes pass as ASCII, and rows 0xA2, 0xA3 and 0xA6 map to numbers, full-width characters
 * and Greek. Every other double-byte code goes through pinyinSyllableNumber's index into the
 * syllable list. The tables are included inside the anonymous namespace, so they stay private to
 * this file.
 */
#include "core/PinyinCode.h"

#include <algorithm>
#include <iterator>

namespace lumba {

namespace {

#include "core/PinyinTables.inc"

constexpr int kLeadFirst = 0x81;
constexpr int kTrailFirst = 0x40;
// kPinyinIndex holds one entry for each lead and trail counted from these starts: lead 0x82 with
// trail 0x41 lies at 1 * 191 + 1 = 192.
constexpr int kTrailCount = 191; // 0x40 to 0xFE

// The numbered symbols of row 0xA2, trail 0xA1 to 0xFE: the number each
// stands for; empty where the row has no character.
const char *numberRowText(unsigned char trail)
{
    // Indexed by trail - 0xA1, so trail 0xA1 is index 0 and 0xFE index 93.
    static const char *const row[94] = {
        // ⅰ to ⅹ
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
        "", "", "", "", "", "",
        // ⒈ to ⒛
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
        "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
        // ⑴ to ⒇
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
        "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
        // ① to ⑩
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
        "", "",
        // ㈠ to ㈩
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
        "", "",
        // Ⅰ to Ⅻ
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
        "", "",
    };
    static_assert(std::size(row) == 94);
    return row[trail - 0xA1];
}

// Row 0xA6: capitals at trail 0xA1 to 0xB8, small letters at 0xC1 to 0xD8,
// both in alphabet order.
const char *greekText(unsigned char trail)
{
    // One array serves both cases because both runs are in alphabet order: trail 0xC3 gives 0xC3 -
    // 0xC1 = 2, which is "g".
    static const char *const letters[24] = {"a", "b", "g", "d", "e", "z", "e", "th", "i", "k", "l", "m",
                                            "n", "x", "o", "p", "r", "s", "t", "u", "ph", "kh", "ps", "o"};
    if (trail >= 0xA1 && trail <= 0xB8)
        return letters[trail - 0xA1];
    if (trail >= 0xC1 && trail <= 0xD8)
        return letters[trail - 0xC1];
    return nullptr;
}

bool isAsciiLetterOrDigit(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

QChar asciiUpper(int c)
{
    return QLatin1Char(char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
}

} // namespace

int gbkCodeOf(char16_t u)
{
    // Bytes below 0x80 are their own code. Other characters are found by binary search, so
    // kUnicodeToGbk must be sorted by unicode.
    if (u < 0x80)
        return u;
    const auto *end = std::end(kUnicodeToGbk);
    const auto *it = std::lower_bound(std::begin(kUnicodeToGbk), end, u,
                                      [](const GbkPair &p, char16_t v) { return p.unicode < v; });
    // lower_bound gives the first entry not below u; only an exact match counts, otherwise the
    // result is -1.
    return it == end || it->unicode != u ? -1 : it->gbk;
}

QByteArray toGbk(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // A surrogate pair becomes a single '?' for both halves.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // outside the basic plane: not in the code page
            out.append('?');
            continue;
        }
        const int code = gbkCodeOf(u);
        if (code < 0) {
            out.append('?');
        } else if (code > 0xFF) {
            out.append(char(code >> 8));
            out.append(char(code & 0xFF));
        } else {
            out.append(char(code));
        }
    }
    return out;
}

int pinyinSyllableNumber(unsigned char lead, unsigned char trail)
{
    // Leads outside 0x81 to 0xFE and trails outside 0x40 to 0xFE have no reading.
    if (lead < kLeadFirst || lead > 0xFE || trail < kTrailFirst || trail > 0xFE)
        return 0;
    return kPinyinIndex[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)];
}

QString pinyinSyllable(int number)
{
    // Numbers start at 1, so number 1 is kPinyinSyllables[0].
    if (number < 1 || number > int(std::size(kPinyinSyllables)))
        return {};
    return QString::fromLatin1(kPinyinSyllables[number - 1]);
}

int pinyinSyllableCount()
{
    return int(std::size(kPinyinSyllables));
}

QString GetPinyinCode(const QString &text, int flags, int maxLength)
{
    if (flags < 0)
        return {};
    const bool whole = flags & PinyinWholeSyllables;
    const bool markUnknown = flags & PinyinMarkUnknown;
    const bool keepSymbols = flags & PinyinKeepSymbols;
    const QByteArray bytes = toGbk(text);
    const auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };

    QString out;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const unsigned char b = byteAt(i);
        // A byte is read as single when it is below 0x81, is the last byte, or is followed by a
        // byte below 0x40. Only that one byte is consumed, and the next byte is then examined on
        // its own.
        if (b < kLeadFirst || i + 1 >= bytes.size() || byteAt(i + 1) < kTrailFirst) {
            // A single-byte character.
            ++i;
            // Letters and digits always pass, upper-cased. Other ASCII passes unchanged only with
            // keepSymbols, and a lone byte of 0x81 or more is dropped.
            if (isAsciiLetterOrDigit(b))
                out.append(asciiUpper(b));
            else if (keepSymbols && b < 0x80)
                out.append(asciiUpper(b));
            else if (keepSymbols && b == 0x80)
                out.append(QChar(0x20AC)); // the euro sign of the code page
            continue;
        }
        const unsigned char lead = b;
        const unsigned char trail = byteAt(i + 1);
        i += 2;
        if (lead == 0xA2) {
            // Trails of 0xA1 and above are the numbered symbols. Gaps in that row give empty text,
            // so they add nothing even with markUnknown.
            if (trail > 0xA0)
                out.append(QLatin1String(numberRowText(trail)));
            else if (markUnknown)
                out.append(QLatin1Char('?'));
        } else if (lead == 0xA3) {
            // Full-width forms: the ASCII character they stand for, case kept.
            const int c = trail - 0x80;
            if (c > 0x20 && c < 0x7F && (keepSymbols || isAsciiLetterOrDigit(c)))
                out.append(QLatin1Char(char(c)));
        } else if (lead == 0xA6) {
            // Trails outside both Greek runs add nothing, whatever the flags.
            if (const char *greek = greekText(trail))
                out.append(QString::fromLatin1(greek).toUpper());
        } else {
            // Every other double-byte code goes through the syllable index, symbol rows included;
            // 0 gives '?' only with markUnknown.
            const int n = pinyinSyllableNumber(lead, trail);
            if (n == 0) {
                if (markUnknown)
                    out.append(QLatin1Char('?'));
            } else {
                const QString syllable = pinyinSyllable(n).toUpper();
                // A syllable such as "zhang" gives "Z", or "ZHANG" with whole syllables.
                out.append(whole ? syllable : syllable.left(1));
            }
        }
    }
    // The cut is made after the whole text is converted; a negative maxLength gives empty text.
    return out.left(std::max(0, maxLength));
}

} // namespace lumba
