#pragma once

#include <QByteArray>
#include <QString>

namespace lumba {

// Flags of GetPinyinCode, added together.
enum PinyinFlag {
    PinyinWholeSyllables = 1, // whole syllables instead of initials
    PinyinMarkUnknown = 2,    // characters without a reading give "?"
    PinyinKeepSymbols = 4,    // keep single-byte characters that are not letters or digits
};

// The search code of a Chinese name in Latin letters, walking the text's
// GBK bytes: ASCII letters and digits upper-cased; each Chinese character
// as the initial of its syllable (or the whole syllable with flag 1);
// numbered symbols (①, ⒈, Ⅻ, ...) as their number; full-width letters and
// digits as the plain ASCII character, unchanged in case; Greek letters as
// their upper-case transcription. Cut to maxLength characters. A negative
// flags value gives empty text.
QString GetPinyinCode(const QString &text, int flags, int maxLength);

// The text in code page 936 (GBK). Characters the code page does not hold
// become "?", as the Windows conversion writes them.
QByteArray toGbk(const QString &text);
// The code of one character in code page 936 (one byte below 0x80, two
// bytes as lead * 256 + trail above), or -1 when the code page lacks it.
int gbkCodeOf(char16_t u);

// The syllable number of a double-byte GBK code (0 = no reading), and the
// syllable of a number (lower case; empty for 0 or out of range).
int pinyinSyllableNumber(unsigned char lead, unsigned char trail);
QString pinyinSyllable(int number);
int pinyinSyllableCount();

} // namespace lumba
