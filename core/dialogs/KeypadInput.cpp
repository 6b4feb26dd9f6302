/*
 * Pure text functions for the keypads' editing and checking: each returns a new text or result and
 * leaves its input unchanged.
 */
#include "core/dialogs/KeypadInput.h"

#include <QRegularExpression>

namespace lumba::KeypadInput {

QString appendKey(const QString &text, QChar key)
{
    // For example, " 12 " with key '3' gives "123".
    return text.trimmed() + key;
}

QString prependMinus(const QString &text)
{
    return QLatin1Char('-') + text;
}

QString numberBackspace(const QString &text)
{
    const QString t = text.trimmed();
    // A text of blanks is returned unchanged; "12 " gives "1".
    return t.isEmpty() ? text : t.left(t.size() - 1);
}

QString textBackspace(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QString t = text.trimmed();
    // A text of blanks trims to empty, and qMax keeps the count at 0.
    return t.left(qMax(0, t.size() - 1));
}

Check checkNumber(const QString &text, double *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Check::Empty;
    static const QRegularExpression plainDecimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!plainDecimal.match(t).hasMatch())
        return Check::Invalid;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return Check::Invalid;
    // value may be null, and it is written only when the result is Ok.
    if (value)
        *value = v;
    return Check::Ok;
}

Check checkText(const QString &text)
{
    // The text is not trimmed, so a field of blanks counts as input.
    return text.isEmpty() ? Check::Empty : Check::Ok;
}

QString messageFor(Check check)
{
    switch (check) {
    case Check::Empty:
        return QStringLiteral("输入不能为空!");
    case Check::Invalid:
        return QStringLiteral("输入不合法!");
    case Check::Ok:
        break;
    }
    return {};
}

} // namespace lumba::KeypadInput
