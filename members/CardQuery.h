#pragma once

#include "members/HeadOfficeDb.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QList>
#include <optional>

namespace lumba::members {

// The kinds of list the card query dialog serves, by the name each opener
// hands it: the stored-value cards ("Member"), the points cards
// ("JiFenCard"), the count and time-period cards together ("JiCiCard"),
// the on-account clients ("GuaZhang"), the recharges ("AddMoney") and the
// card-log analysis ("tbHYFX").
enum class CardQueryMode { Member, GuaZhang, JiFenCard, JiCiCard, AddMoney, tbHYFX };
std::optional<CardQueryMode> cardQueryModeFromName(const QString &name);
QString cardQueryModeName(CardQueryMode mode);

// What the operator chose in the dialog. Texts are taken trimmed by the
// builder; an empty text or key adds no condition.
struct CardQueryFilter
{
    // The "统计标准" choices of the recharge page.
    enum class RechargeKind { All, StoredValue, Count, TimePeriod, OnAccount };
    // The "操作" choices of the analysis page.
    enum class Operation { All, Recharge, Consume, Points };
    // The card kind of the analysis page.
    enum class LogKind { StoredValue, Count, TimePeriod, Points, OnAccount };

    CardQueryMode mode = CardQueryMode::Member;
    QDate from;
    QDate to;
    QString holder;   // holder ("持卡人") or client name ("客户名称")
    QString card;     // card number or face number
    QString hotelId;  // the chosen store's HotelID
    QString cardTypeId;
    RechargeKind rechargeKind = RechargeKind::All;
    Operation operation = Operation::All;
    LogKind logKind = LogKind::StoredValue;
    bool byOperatingStore = false; // "以消费店为准" instead of "以发卡店为准"
};

// A statement's conditions and order with their bound values.
struct BoundQuery
{
    QString table;      // HY_Member, HY_QianYueKF or HY_CardValueOpLog
    QString conditions; // joined with AND, "?" for every value
    QVariantList values;
    QString orderBy;

    // The whole SELECT of the given columns on the head office.
    QString select(const HeadOfficeDb &ho, const QString &columns) const;
};

// The one builder every opener uses: the filter's conditions, each value
// bound; where a name is matched by its start the typed text is a literal
// prefix (%, _ and the escape character escaped).
BoundQuery cardQueryStatement(const CardQueryFilter &filter);

// The stores the dialog offers: the HR_Corp rows whose HotelID is longer
// than three characters, by HotelID. Throws DbError.
struct StoreChoice
{
    QString HotelID;
    QString HotelName;
};
QList<StoreChoice> queryStores(Db &db);

// A LIKE pattern that matches texts starting with `text` literally, for a
// "LIKE ? ESCAPE '!'" condition.
QString likePrefixPattern(const QString &text);
// A LIKE pattern that matches texts containing `text` anywhere, literally.
QString likeContainsPattern(const QString &text);

} // namespace lumba::members
