#pragma once

#include <QString>

namespace lumba {

// Editing and checking rules of the touch keypads, without widgets.
namespace KeypadInput {

// A key's character goes after the field's text with its blanks trimmed.
QString appendKey(const QString &text, QChar key);
// The number pad's minus key puts a sign in front of the text as it stands.
QString prependMinus(const QString &text);
// The left-arrow key: the trimmed text without its last character. The
// number pad leaves a text of blanks alone; the keyboard empties it.
QString numberBackspace(const QString &text);
QString textBackspace(const QString &text);

enum class Check { Ok, Empty, Invalid };
// The number pad's OK: the trimmed text must be a plain decimal number
// (an optional sign, digits and at most one point).
Check checkNumber(const QString &text, double *value = nullptr);
// The keyboard's OK: anything but an empty field.
Check checkText(const QString &text);
// "输入不能为空!" or "输入不合法!".
QString messageFor(Check check);

} // namespace KeypadInput
} // namespace lumba
