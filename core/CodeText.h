#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

namespace lumba {

// The text shown for a stored code ("0" → "预约"), from a small table of
// (code, text) pairs; codes compare trimmed and without case, and an
// unknown code is shown as it is.
inline QString codeText(const QString &code, std::initializer_list<std::pair<const char *, const char *>> table)
{
    const QString c = code.trimmed();
    for (const auto &[key, value] : table) {
        if (c.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(value);
    }
    return c;
}

} // namespace lumba
