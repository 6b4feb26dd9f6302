#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

namespace lumba {

// Flags are 'y'/'n' texts; a stored 'Y' or ' y' counts too.
inline bool isYes(const QString &flag)
{
    return flag.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
}

inline bool isNo(const QString &flag)
{
    return flag.trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) == 0;
}

// Codes match as the database compares them: trimmed, without case.
inline bool sameCode(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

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

// A y/n flag as the screens show it: "是" or "否".
inline QString yesNoText(const QString &flag)
{
    return codeText(flag, {{"y", "是"}, {"n", "否"}});
}

// A card kind (HY_Member.CardGroupID) as the screens name it.
inline QString cardKindText(const QString &kind)
{
    return codeText(kind, {{"IdCard", "充值卡"},
                           {"FuCard", "副卡"},
                           {"JiFenCard", "积分卡"},
                           {"JiCiCard", "计次卡"},
                           {"ShiDuanCard", "时段卡"},
                           {"GuaZhang", "挂帐客户"}});
}

} // namespace lumba
