#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariantList>

namespace lumba::hr {

// One employee (HR_Employe); technicians are employees with isWaiter. The
// photos are loaded only where a screen shows them.
struct Employee
{
    QString EmployeSN;
    QString EmployeName;
    QString Sex = QStringLiteral("女");
    QString Nation = QStringLiteral("汉");
    QString CardCode;
    QDate Birthday;
    QString WorkDate; // yyyy-MM-dd
    QString KulturLevel = QStringLiteral("初中");
    QString Zzmm = QStringLiteral("团员");
    QString Marriage = QStringLiteral("未婚");
    QString JiGuan;
    QString Phone;
    QString TelPhone;
    QString HandSet;
    QString Address;
    QString Postcode;
    QString Email;
    QString School;
    QString ZhuanYe;
    QString JianLi; // rich text
    QString Memo;
    QString HotelID;
    QString DepartmentSN;
    QString DepartmentName;
    QString EmployeTypeID;
    QString EmployeTypeName;
    QString ZhiWei;
    QString JiShuZhiCheng;
    QString BankAccount;
    QString introducer;
    bool isFrock = false;
    Money DepositaMoney;
    bool isSaler = false;
    bool isOnline = true;
    int ShowOrder = 0;
    bool isWaiter = false;
    QString WaiterLevelID;
    QString WaiterGzRuleID;
    QString ShiftCardCode;
    // Stored as a salted hash; never read back into a screen.
    bool hasShiftCardPwd = false;
    QString WaiterRoomID = QStringLiteral("0001");
    QString AviFile;
    Money ShiftCardMoney;
};

struct Department
{
    QString DepartmentSN;
    QString DepartmentName;
    QString BmHlpCode;
    QString HotelID;
};

struct Company
{
    QString HotelID;
    QString HotelName;
    QString HotelHpCode;
};

// A WHERE condition with its bound values, built by the HR logic for the
// lists; values never go into the text.
struct SqlFilter
{
    QString where; // empty: every row
    QVariantList params;

    SqlFilter &andAlso(const QString &condition, const QVariantList &values = {});
    QString clause() const { return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where; }
};

// "y"/"n" flags as the tables keep them.
inline QString yn(bool on) { return on ? QStringLiteral("y") : QStringLiteral("n"); }
// The grids' "是"/"否" for a y/n flag.
inline QString yesNoText(bool on) { return on ? QStringLiteral("是") : QStringLiteral("否"); }
inline bool isYes(const QVariant &v) { return v.toString().trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0; }

// A LIKE pattern for "begins with the text"; % and _ in the text match
// only themselves. Use with " LIKE ? ESCAPE '!'".
QString likePrefix(const QString &text);
// A LIKE pattern for "holds the text anywhere", escaped the same way.
QString likeContains(const QString &text);

} // namespace lumba::hr
