/*
 * Converts text to GBK bytes one character at a time, using the code gbkCodeOf gives and falling
 * back to glibc iconv's GB 18030 output for surrogate pairs and characters without a GBK code.
 */
#include "core/AnsiText.h"
#include "core/PinyinCode.h"

#include <cerrno>
#include <iconv.h>

namespace lumba {

namespace {

// One character (one or two UTF-16 units) in GB 18030, by glibc's iconv;
// "?" should the converter be missing.
QByteArray gb18030Of(const QString &character)
{
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == iconv_t(-1))
        return QByteArrayLiteral("?");
    QByteArray in = character.toUtf8();
    char out[16];
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = out;
    size_t outLeft = sizeof out;
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // A failed or partial conversion gives "?" rather than cut-off bytes; 16 bytes hold any one GB
    // 18030 character.
    if (rc == size_t(-1) || inLeft != 0)
        return QByteArrayLiteral("?");
    return QByteArray(out, qsizetype(sizeof out - outLeft));
}

} // namespace

QByteArray toAnsiText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(gb18030Of(text.mid(i, 2)));
            ++i;
            continue;
        }
        // A negative code means no GBK form; above 0xFF the high byte goes first, so 0xABCD is
        // written 0xAB then 0xCD; otherwise one byte.
        const int code = gbkCodeOf(u);
        if (code < 0)
            out.append(gb18030Of(QString(text.at(i))));
        else if (code > 0xFF)
            out.append(char(code >> 8)).append(char(code & 0xFF));
        else
            out.append(char(code));
    }
    return out;
}

} // namespace lumba
