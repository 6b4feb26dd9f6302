#pragma once

#include "core/Money.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QTime>
#include <QVariant>

// Small value helpers that many units spell alike. They are declared once
// here and brought into a unit's own anonymous namespace by a using-
// declaration (`using values::text;`), which may be repeated where units
// are compiled together (cmake/Unity.cmake), where a second definition
// may not.
namespace lumba::values {

// Flags as stored.
inline const QString y = QStringLiteral("y");
inline const QString n = QStringLiteral("n");

// Formats of dates and times as stored and shown.
inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kTimeFormat = QStringLiteral("HH:mm");

// Texts of the messages many screens show.
inline const QString kHint = QStringLiteral("提示");
inline const QString kFailure = QStringLiteral("操作失败!");
inline const QString kNoHeadOffice = QStringLiteral("网络问题,不能连接总店数据库!");
// A bill that was settled or cleared, or changed, since it was read.
inline const QString kClaimLost = QStringLiteral("该单已空牌或已结帐!");
inline const QString kBillChanged = QStringLiteral("账单已被修改,请重新读取!");

// A column of a read row as text.
inline QString text(const QSqlRecord &r, const char *column)
{
    return r.value(QLatin1String(column)).toString();
}

// Money as a bound value.
inline QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

// A date as stored and bound: "yyyy-MM-dd".
inline QString day(const QDate &d)
{
    return d.toString(kDateFormat);
}

// A time as the lists show it.
inline QString hhmm(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

} // namespace lumba::values
