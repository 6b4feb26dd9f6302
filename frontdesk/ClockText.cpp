/*
 * Turns a typed "H:m" time into zero-padded "HH:mm" text, returning empty text for anything else,
 * and supplies the message shown for such input.
 */
#include "frontdesk/ClockText.h"

#include <QRegularExpression>

namespace lumba::frontdesk {

QString clockText(const QString &typed)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{1,2})$"));
    const auto m = form.match(typed.trimmed());
    if (!m.hasMatch())
        return {};
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    // '24:00' and '9:60' fail here; a seconds part never matches the pattern.
    if (hour > 23 || minute > 59)
        return {};
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString clockTextRefusal()
{
    return QStringLiteral("时间格式不正确,请按HH:mm(24小时制)输入!");
}

} // namespace lumba::frontdesk
