#pragma once

#include "core/Money.h"
#include "members/CardQuery.h"
#include "members/HeadOfficeDb.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace lumba::members {

// The four member analyses that take their conditions from the analysis
// query dialog, by the name each opener hands it.
enum class MemberAnalysisKind { BirthDay, EndDate, MemberOrder, AddCardValue };
std::optional<MemberAnalysisKind> memberAnalysisKindFromName(const QString &name);
QString memberAnalysisKindName(MemberAnalysisKind kind);

// What the operator chose on one page of the dialog. Texts are trimmed by
// the dialog; an empty text or key adds no condition.
struct MemberAnalysisFilter
{
    // "分类" of the birthday page: whole birth dates, or the day of the
    // year whatever the year.
    enum class BirthMode { BirthDate, Birthday };
    enum class Sex { Male, Female, All };
    // The kind choice: every kind, the stored-value cards, or the count
    // and time-period cards together.
    enum class CardKinds { All, StoredValue, CountOrPeriod };

    MemberAnalysisKind kind = MemberAnalysisKind::BirthDay;
    QString card; // chip or face number (account number or name of a client)
    QDate from;
    QDate to;
    QString hotelId;
    QString hotelName;
    QString cardTypeId;
    QString cardTypeName;
    BirthMode birthMode = BirthMode::Birthday;
    Sex sex = Sex::All;
    CardKinds cardKinds = CardKinds::All;
    bool byOperatingStore = false; // "以消费店为准" instead of "以发卡店为准"
};

// The dialog's further results: "ALL", "IdCard" or "JiCiCard" for the
// ranking; the recharge page's caption ("店名:"… "  卡类:"…).
QString memberAnalysisCardKind(const MemberAnalysisFilter &filter);
QString memberAnalysisCaption(const MemberAnalysisFilter &filter);

// A whole statement with its bound values.
struct BoundStatement
{
    QString sql;
    QVariantList values;
};

// The birthday list: the cards and the on-account clients the filter
// selects, by CardGroupID. A window whose end lies before its start in the
// year (across the new year, or reversed) selects nobody.
BoundStatement birthdayListStatement(const HeadOfficeDb &ho, const MemberAnalysisFilter &filter);
// The expiry list: the cards ending in the window, by CardGroupID.
BoundStatement expiryListStatement(const HeadOfficeDb &ho, const MemberAnalysisFilter &filter);
// The expiry list as it opens: every kind, from the first of the month to
// the given day.
MemberAnalysisFilter expiryOpeningFilter(const QDate &today);
// The ranking's card-value log rows: the conditions on HY_CardValueOpLog,
// in their order, without ordering, for the ranking to add its own to.
BoundQuery rankingLogConditions(const MemberAnalysisFilter &filter);
// The recharges per day and payment method.
BoundStatement rechargeByMethodStatement(const HeadOfficeDb &ho, const MemberAnalysisFilter &filter);

// A row of the birthday and expiry lists.
struct MemberAnalysisRow
{
    QString CardTypeName;
    QString CardGroupID;
    QString CardFaceID;
    QString ClientName;
    QString Sex;
    QString BirthDay;
    QString Phone;
    Money MoneyOrTimes;
    Money NowJiFen;
    Money XFMoneyOrTimes;
    QString EndDate;
    QString CreateDate;
};

// Throws DbError.
QList<MemberAnalysisRow> loadBirthdayList(const HeadOfficeDb &ho, const MemberAnalysisFilter &filter);
QList<MemberAnalysisRow> loadExpiryList(const HeadOfficeDb &ho, const MemberAnalysisFilter &filter);

// A row of the recharges per day and method.
struct RechargeByMethodRow
{
    QString CheckoutDate;
    QString CheckTypeName;
    Money JiFenValue;
    Money CardValue;
    Money ZsCardValue;
    Money RealCardValue;
};
QList<RechargeByMethodRow> loadRechargeByMethod(const HeadOfficeDb &ho, const MemberAnalysisFilter &filter);

} // namespace lumba::members
