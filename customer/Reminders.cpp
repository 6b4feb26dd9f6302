/*
 * Reads the reminder settings from the store's first CY_config row and builds the day's reminder
 * lists from them. Five card lists come from the head office's HY_Member table. They share one
 * SELECT through reminderCards, and each adds its own WHERE and ORDER BY tail. Locker hires come
 * from the store's own Cs_CabinetHireLog. Dates are bound as texts made by values::day, and money
 * limits are bound through values::money and CAST to numbers in SQL. cardKindText turns card group
 * ids into their display names.
 */
#include "customer/Reminders.h"

#include "core/CodeText.h"
#include "core/Db.h"
#include "core/RecordValues.h"

#include <QSqlQuery>

namespace lumba::customer {

namespace {

using values::money;

// The select ends with a space after the %1 table slot so a WHERE tail can be appended directly.
// Its column order is the order reminderCards reads by index.
const QString kReminderCardSelect = QStringLiteral(
    "SELECT CardTypeName, CardGroupID, CardFaceID, ClientName, Sex, Birthday, Phone, NowJiFen, XFMoneyOrTimes, "
    "MoneyOrTimes, AdviserName, PrvRealDate, CreateDate, EndDate, CardCode FROM %1 ");

// Reads each row with a running index, so the three loops must follow the select: seven texts
// (0–6), three money values (7–9), then five texts (10–14).
QList<ReminderCard> reminderCards(const members::HeadOfficeDb &ho, const QString &where, const QVariantList &params)
{
    QList<ReminderCard> out;
    QSqlQuery q = ho.db.exec(kReminderCardSelect.arg(ho.table(QStringLiteral("HY_Member"))) + where, params);
    while (q.next()) {
        ReminderCard c;
        int i = 0;
        for (QString *t : {&c.CardTypeName, &c.CardGroupID, &c.CardFaceID, &c.ClientName, &c.Sex, &c.Birthday, &c.Phone})
            *t = q.value(i++).toString();
        for (Money *m : {&c.NowJiFen, &c.XFMoneyOrTimes, &c.MoneyOrTimes})
            *m = Money::fromVariant(q.value(i++));
        for (QString *t : {&c.AdviserName, &c.PrvRealDate, &c.CreateDate, &c.EndDate, &c.CardCode})
            *t = q.value(i++).toString();
        out << c;
    }
    return out;
}

// A hint is hidden only when isNo accepts its flag's text; every other flag shows it.
bool hintShown(const QVariant &flag)
{
    return !isNo(flag.toString());
}

using values::day;

} // namespace

// With no CY_config row, the defaults come back: zero limits and days, and all four hints shown.
ReminderSettings readReminderSettings(Db &store)
{
    ReminderSettings s;
    const auto r = store.row(QStringLiteral(
        "SELECT CardMoneyLimitHintCash, CardLastDays, CardEndDateDays, CardJiFenNumber, CabinetEndDateDays, "
        "isCardMoneyLimitHint, isCardLastHint, isCardEndDateHint, isCardJiFenHint FROM CY_config ORDER BY RowID LIMIT 1"));
    if (!r)
        return s;
    // The indices follow the SELECT's column order; the four flags are 5 to 8.
    s.balanceLimit = Money::fromVariant(r->value(0));
    s.absenceDays = r->value(1).toInt();
    s.expiryDays = r->value(2).toInt();
    s.pointsLimit = Money::fromVariant(r->value(3));
    s.lockerDays = r->value(4).toInt();
    s.showBalance = hintShown(r->value(5));
    s.showAbsence = hintShown(r->value(6));
    s.showExpiry = hintShown(r->value(7));
    s.showPoints = hintShown(r->value(8));
    return s;
}

TodayReminders readReminders(const members::HeadOfficeDb &ho, Db &store, const ReminderSettings &s, const QDate &today)
{
    TodayReminders r;
    // Birthdays are "yyyy-MM-dd" texts: this month, today's day or later.
    r.birthdays = reminderCards(ho, QStringLiteral("WHERE SUBSTR(Birthday, 6, 2) = ? AND SUBSTR(Birthday, 9, 2) >= ? "
                                                   "ORDER BY SUBSTR(Birthday, 9, 2), CardCode"),
                                {today.toString(QStringLiteral("MM")), today.toString(QStringLiteral("dd"))});
    // Only stored-value cards ('IdCard') can be low on balance. The CAST makes the bound limit
    // compare as a number, not as text.
    r.lowBalance = reminderCards(ho, QStringLiteral("WHERE CardGroupID = 'IdCard' AND MoneyOrTimes <= CAST(? AS NUMERIC) "
                                                    "ORDER BY MoneyOrTimes, CardCode"),
                                 {money(s.balanceLimit)});
    // A card is absent when its last visit is on or before today minus absenceDays. With 30 days,
    // a visit 30 or more days back qualifies. The dates are compared as texts, so PrvRealDate must
    // be in day()'s format.
    r.absent = reminderCards(ho, QStringLiteral("WHERE PrvRealDate <= ? ORDER BY PrvRealDate, CardCode"),
                             {day(today.addDays(-s.absenceDays))});
    // The bound is today plus expiryDays, so cards that have already ended fall below it and are
    // listed too.
    r.expiring = reminderCards(ho, QStringLiteral("WHERE EndDate <= ? ORDER BY EndDate, CardCode"),
                               {day(today.addDays(s.expiryDays))});
    // Highest points come first, with the card code breaking ties.
    r.points = reminderCards(ho, QStringLiteral("WHERE NowJiFen >= CAST(? AS NUMERIC) ORDER BY NowJiFen DESC, CardCode"),
                             {money(s.pointsLimit)});
    // Locker hires come from the store database, not the head office, with the same
    // ended-or-ending rule as the cards.
    QSqlQuery q = store.exec(QStringLiteral("SELECT OpLsh, CabinetCode, CardFaceID, ClientName, StartDate, EndDate, HireMoney, "
                                            "YaJinMoney, DutyCode, Operator, CreateDate, Memo FROM Cs_CabinetHireLog "
                                            "WHERE EndDate <= ? ORDER BY EndDate, CabinetCode, OpLsh"),
                             {day(today.addDays(s.lockerDays))});
    while (q.next()) {
        ReminderHire h;
        int i = 0;
        // Six texts, then the two money columns, then four texts, in the SELECT's order.
        for (QString *t : {&h.OpLsh, &h.CabinetCode, &h.CardFaceID, &h.ClientName, &h.StartDate, &h.EndDate})
            *t = q.value(i++).toString();
        h.HireMoney = Money::fromVariant(q.value(i++));
        h.YaJinMoney = Money::fromVariant(q.value(i++));
        for (QString *t : {&h.DutyCode, &h.Operator, &h.CreateDate, &h.Memo})
            *t = q.value(i++).toString();
        r.lockers << h;
    }
    return r;
}

// The lookup compares group ids with sameCode; a group id not in the table is returned as given.
QString cardKindText(const QString &cardGroupId)
{
    static const struct
    {
        const char *kind;
        const char *text;
    } kinds[] = {{"IdCard", "充值卡"}, {"JiFenCard", "积分卡"}, {"JiCiCard", "计次卡"}, {"ShiDuanCard", "时段卡"}};
    for (const auto &k : kinds)
        if (sameCode(cardGroupId, QLatin1String(k.kind)))
            return QString::fromUtf8(k.text);
    return cardGroupId;
}

} // namespace lumba::customer
