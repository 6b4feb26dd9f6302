/*
 * Helpers for a technician code box: they split "+"-joined codes, drop a keypad operator typed
 * last, and remove repeated codes regardless of letter case.
 */
#include "dispatch/WaiterCodes.h"

#include <QSet>

namespace lumba::dispatch {

QStringList splitWaiterCodes(const QString &text)
{
    QStringList out;
    for (const QString &piece : text.split(QLatin1Char('+'))) {
        const QString code = piece.trimmed();
        if (!code.isEmpty())
            out << code;
    }
    return out;
}

QString withoutOperatorKey(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar last = text.back();
    if (last == QLatin1Char('*') || last == QLatin1Char('-') || last == QLatin1Char('/'))
        return text.left(text.size() - 1);
    return text;
}

QStringList distinctCodes(const QStringList &codes)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &code : codes) {
        // Case is folded only for the test. The first spelling seen is the one kept, so "a1", "A1"
        // gives "a1".
        if (seen.contains(code.toUpper()))
            continue;
        seen.insert(code.toUpper());
        out << code;
    }
    return out;
}

} // namespace lumba::dispatch
