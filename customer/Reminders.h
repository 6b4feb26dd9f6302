#pragma once

#include "core/Money.h"
#include "members/HeadOfficeDb.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::customer {

// What today's reminders list, from the catalogue settings (CY_config)
// as they stand when the window opens.
struct ReminderSettings
{
    Money balanceLimit;    // CardMoneyLimitHintCash
    int absenceDays = 0;   // CardLastDays
    int expiryDays = 0;    // CardEndDateDays
    Money pointsLimit;     // CardJiFenNumber
    int lockerDays = 0;    // CabinetEndDateDays
    bool showBalance = true;  // isCardMoneyLimitHint is not "n"
    bool showAbsence = true;  // isCardLastHint
    bool showExpiry = true;   // isCardEndDateHint
    bool showPoints = true;   // isCardJiFenHint
};
// Throws DbError.
ReminderSettings readReminderSettings(Db &store);

// A member card as the member tabs show it.
struct ReminderCard
{
    QString CardTypeName;
    QString CardGroupID;
    QString CardFaceID;
    QString ClientName;
    QString Sex;
    QString Birthday;
    QString Phone;
    Money NowJiFen;
    Money XFMoneyOrTimes;
    Money MoneyOrTimes;
    QString AdviserName;
    QString PrvRealDate;
    QString CreateDate;
    QString EndDate;
    QString CardCode;
};

// A locker hire as the locker tab shows it.
struct ReminderHire
{
    QString OpLsh;
    QString CabinetCode;
    QString CardFaceID;
    QString ClientName;
    QString StartDate;
    QString EndDate;
    Money HireMoney;
    Money YaJinMoney;
    QString DutyCode;
    QString Operator;
    QString CreateDate;
    QString Memo;
};

// The six lists, one statement each, whatever the settings hide.
struct TodayReminders
{
    QList<ReminderCard> birthdays;  // born this month, on today's day or later
    QList<ReminderCard> lowBalance; // stored-value cards at or below the limit
    QList<ReminderCard> absent;     // last visit at least the days ago
    QList<ReminderCard> expiring;   // ending within the days, or ended
    QList<ReminderCard> points;     // points at or above the limit
    QList<ReminderHire> lockers;    // hires ending within the days, ended ones too
};
// Throws DbError.
TodayReminders readReminders(const members::HeadOfficeDb &headOffice, Db &store, const ReminderSettings &settings,
                             const QDate &today);

// "充值卡", "积分卡", "计次卡", "时段卡" for the card kinds; other kinds as stored.
QString cardKindText(const QString &cardGroupId);

} // namespace lumba::customer
