/*
 * Reads and writes member cards in HY_Member and the records that hang off them. memberCardColumns
 * is the one list that drives the select list, the filling of rows into MemberCard values, the
 * values of an insert and the change detection of a save, so every query built from it binds and
 * reads columns by position in that order. Credits, charges and client points change the stored
 * values in one UPDATE … RETURNING and then write a value log row from what it returned; they join
 * a transaction the caller already has open, or open and commit their own. Inserts and edits run
 * under a named lock on face numbers, and an edit only applies if the columns it changes still
 * hold what was read.
 */
#include "members/CardStore.h"
#include "core/RecordValues.h"
#include "core/CodeText.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/PasswordHash.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::members {

// ---- The card row ----

bool MemberCard::inUse() const
{
    // Compared without regard to case, so a status stored in another case still counts as in use.
    return isBlankOut.compare(CardStatus::InUse, Qt::CaseInsensitive) == 0;
}

const QList<MemberCardColumn> &memberCardColumns()
{
    using M = MemberCard;
    // Each entry pairs a column name with a pointer to a QString or a Money member. Its order is
    // the order of memberCardSelectList, so fillCard's index i reads column i. A column added here
    // joins every select, insert and save at once.
    static const QList<MemberCardColumn> columns = {
        {"CardCode", &M::CardCode},
        {"CardFaceID", &M::CardFaceID},
        {"CardGroupID", &M::CardGroupID},
        {"CardTypeID", &M::CardTypeID},
        {"CardTypeName", &M::CardTypeName},
        {"isBlankOut", &M::isBlankOut},
        {"isCalJiFenAndAgio", &M::isCalJiFenAndAgio},
        {"AgioRate", &M::AgioRate},
        {"MoneyOrTimes", &M::MoneyOrTimes},
        {"CzSumMoney", &M::CzSumMoney},
        {"CzSumTimes", &M::CzSumTimes},
        {"XFMoneyOrTimes", &M::XFMoneyOrTimes},
        {"NowJiFen", &M::NowJiFen},
        {"SumJiFen", &M::SumJiFen},
        {"CalTimes", &M::CalTimes},
        {"GiveDays", &M::GiveDays},
        {"TimesLimit", &M::TimesLimit},
        {"TimesLimitMode", &M::TimesLimitMode},
        {"StartDate", &M::StartDate},
        {"CreateDate", &M::CreateDate},
        {"EndDate", &M::EndDate},
        {"PrvRealDate", &M::PrvRealDate},
        {"Password", &M::Password},
        {"isQianZhangXiaoFei", &M::isQianZhangXiaoFei},
        {"isFuCard", &M::isFuCard},
        {"SupCardCode", &M::SupCardCode},
        {"SupCardFaceID", &M::SupCardFaceID},
        {"isAttach", &M::isAttach},
        {"HotelID", &M::HotelID},
        {"HotelName", &M::HotelName},
        {"Operator", &M::Operator},
        {"SalerCode", &M::SalerCode},
        {"SalerName", &M::SalerName},
        {"AdviserCode", &M::AdviserCode},
        {"AdviserName", &M::AdviserName},
        {"KeFuCode", &M::KeFuCode},
        {"KeFuName", &M::KeFuName},
        {"GdCardNo", &M::GdCardNo},
        {"ClientName", &M::ClientName},
        {"Sex", &M::Sex},
        {"Birthday", &M::Birthday},
        {"Phone", &M::Phone},
        {"Address", &M::Address},
        {"PostCode", &M::PostCode},
        {"EmailCode", &M::EmailCode},
        {"Fax", &M::Fax},
        {"Memo", &M::Memo},
        {"HomePhone", &M::HomePhone},
        {"QQCode", &M::QQCode},
        {"MSNCode", &M::MSNCode},
        {"ZhiYe", &M::ZhiYe},
        {"XingZuo", &M::XingZuo},
        {"ShuXiang", &M::ShuXiang},
        {"XuXing", &M::XuXing},
        {"HeightBMI", &M::HeightBMI},
        {"SanWeiDu", &M::SanWeiDu},
        {"XuYa", &M::XuYa},
        {"MaiBo", &M::MaiBo},
        {"PaperTypeID", &M::PaperTypeID},
        {"PaperTypeName", &M::PaperTypeName},
        {"JiGuan", &M::JiGuan},
        {"CarCode", &M::CarCode},
        {"ChengHu", &M::ChengHu},
        {"XinYang", &M::XinYang},
        {"JinJi", &M::JinJi},
        {"LifeXiGuan", &M::LifeXiGuan},
        {"XingQHH", &M::XingQHH},
        {"ClientTypeID", &M::ClientTypeID},
        {"ClientTypeName", &M::ClientTypeName},
        {"ZkZhiWenOne", &M::ZkZhiWenOne},
        {"ZkZhiWenTwo", &M::ZkZhiWenTwo},
        {"ZkZhiWenThree", &M::ZkZhiWenThree},
        {"ZkZhiWenFour", &M::ZkZhiWenFour},
        {"isTransfer", &M::isTransfer},
        {"isBackup", &M::isBackup},
    };
    return columns;
}

const QString &memberCardSelectList()
{
    // Built once, on the first call, from the same column list; every SELECT of a whole card uses
    // it so that positions match fillCard.
    static const QString list = [] {
        QStringList names;
        for (const MemberCardColumn &c : memberCardColumns())
            names << QLatin1String(c.name);
        return names.join(QStringLiteral(", "));
    }();
    return list;
}

namespace {

// Money is bound as exact text; SQLite compares text and numbers as
// different kinds, so every money value is cast where it meets a column.
const QString kMoneyParam = QStringLiteral("CAST(? AS NUMERIC)");

using values::money;

} // namespace

namespace {

// Fills a card from the values of a row, column by column in the order of
// memberCardColumns().
// A text equal to the same column of the card read before it takes that
// card's copy: in a list sorted by number most columns (kind, type, store,
// status, dates, operator) repeat from row to row, and shared texts keep a
// list of many thousand cards small.
template<typename ValueAt>
void fillCard(MemberCard &c, const ValueAt &valueAt, const MemberCard *before = nullptr)
{
    const auto &columns = memberCardColumns();
    for (int i = 0; i < columns.size(); ++i) {
        // Read by position, which holds only because the query selected memberCardSelectList in
        // the same order.
        const QVariant v = valueAt(i);
        std::visit(
            [&](auto field) {
                // Text members get the column's text; every other member is Money, read with
                // Money::fromVariant.
                if constexpr (std::is_same_v<decltype(field), QString MemberCard::*>) {
                    QString text = v.toString();
                    // Only a non-empty text equal to the previous card's is shared; empty texts
                    // are always taken as read.
                    if (before && !text.isEmpty() && before->*field == text)
                        c.*field = before->*field;
                    else
                        c.*field = std::move(text);
                } else
                    c.*field = Money::fromVariant(v);
            },
            columns.at(i).field);
    }
}

} // namespace

MemberCard memberCardFrom(const QSqlRecord &r)
{
    MemberCard c;
    fillCard(c, [&](int i) { return r.value(i); });
    return c;
}

QList<MemberCard> memberCardsFrom(QSqlQuery &q)
{
    QList<MemberCard> out;
    // size() can be negative when the driver cannot tell the row count, so space is reserved only
    // for a known, positive count.
    if (q.size() > 0)
        out.reserve(q.size());
    while (q.next()) {
        MemberCard &c = out.emplaceBack();
        // The new card is the last element; the card read before it is at size() - 2. The first
        // row has no predecessor and shares nothing.
        const MemberCard *before = out.size() > 1 ? &out.at(out.size() - 2) : nullptr;
        fillCard(c, [&](int i) { return q.value(i); }, before);
    }
    return out;
}

namespace {

MemberCard cardFrom(const QSqlRecord &r)
{
    return memberCardFrom(r);
}

QVariant valueOf(const MemberCard &c, const MemberCardColumn &column)
{
    return std::visit(
        [&](auto field) -> QVariant {
            if constexpr (std::is_same_v<decltype(field), QString MemberCard::*>)
                return (c.*field).isNull() ? QStringLiteral("") : c.*field;
            else
                return money(c.*field);
        },
        column.field);
}

bool isMoney(const MemberCardColumn &column)
{
    return std::holds_alternative<Money MemberCard::*>(column.field);
}

bool sameValue(const MemberCard &a, const MemberCard &b, const MemberCardColumn &column)
{
    return std::visit(
        [&](auto field) {
            if constexpr (std::is_same_v<decltype(field), QString MemberCard::*>)
                return (a.*field).isEmpty() ? (b.*field).isEmpty() : a.*field == b.*field;
            else
                return a.*field == b.*field;
        },
        column.field);
}

// The filter's conditions, appended to a WHERE with their values.
void addFilter(const CardFilter &f, QString *sql, QVariantList *params)
{
    // An empty list adds no condition at all, so an empty filter does not narrow the search. For
    // kinds {"A","B"} it appends " AND CardGroupID IN (?,?)" and the two values.
    auto inList = [&](const char *column, const QStringList &values) {
        if (values.isEmpty())
            return;
        *sql += QStringLiteral(" AND %1 IN (%2)")
                    .arg(QLatin1String(column), QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (const QString &v : values)
            *params << v;
    };
    // Kinds filter on CardGroupID and statuses on isBlankOut, in this order, so their values
    // follow the two number parameters.
    inList("CardGroupID", f.kinds);
    inList("isBlankOut", f.statuses);
}

} // namespace

// ---- Lookup ----

CardFilter CardFilter::inUse(const QStringList &kinds)
{
    // Restricts to the given kinds (all kinds when empty) and to cards in use only.
    return {kinds, {CardStatus::InUse}};
}

QList<MemberCard> CardMatches::all() const
{
    QList<MemberCard> out;
    // The chip match, when there is one, comes before every face match.
    if (chip)
        out << *chip;
    out += faces;
    return out;
}

std::optional<MemberCard> CardMatches::first() const
{
    // Prefers the chip match; otherwise the first face match, which the query sorted by CardCode.
    if (chip)
        return chip;
    if (!faces.isEmpty())
        return faces.first();
    return std::nullopt;
}

QString CardMatches::duplicatesMessage() const
{
    QString text;
    // One line per card, its face number then its holder, before the closing request to change the
    // face numbers.
    for (const MemberCard &c : all())
        text += c.CardFaceID + QLatin1Char(' ') + c.ClientName + QLatin1Char('\n');
    return text + QStringLiteral("卡面编号重复,请修改以上卡的卡面编号!");
}

CardMatches CardStore::find(const QString &number, const CardFilter &filter) const
{
    CardMatches out;
    const QString n = number.trimmed();
    // A blank number finds nothing and runs no query.
    if (n.isEmpty())
        return out;
    // The chip match first, then the face matches by CardCode: the same
    // order on both databases, whichever card a window then takes.
    QString sql = QStringLiteral("SELECT %1 FROM HY_Member WHERE (CardCode = ? OR CardFaceID = ?)").arg(memberCardSelectList());
    // The number is bound twice for the WHERE; the filter's values follow, then the number once
    // more for the ORDER BY, matching the placeholders from left to right.
    QVariantList params{n, n};
    addFilter(filter, &sql, &params);
    sql += QStringLiteral(" ORDER BY CASE WHEN CardCode = ? THEN 0 ELSE 1 END, CardCode");
    params << n;
    for (const QSqlRecord &r : m_db.rows(sql, params)) {
        MemberCard c = cardFrom(r);
        // Only the first row whose code matches by sameCode becomes the chip match; every other
        // row, a second such match included, goes into faces.
        if (!out.chip && sameCode(c.CardCode, n))
            out.chip = std::move(c);
        else
            out.faces << std::move(c);
    }
    return out;
}

std::optional<MemberCard> CardStore::first(const QString &number, const CardFilter &filter) const
{
    return find(number, filter).first();
}

std::optional<MemberCard> CardStore::card(const QString &cardCode) const
{
    // Looks the card up by exact, trimmed chip number only; a face number finds nothing here.
    const auto r = m_db.row(QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = ?").arg(memberCardSelectList()),
                            {cardCode.trimmed()});
    if (!r)
        return std::nullopt;
    return cardFrom(*r);
}

QByteArray CardStore::photo(const QString &cardCode) const
{
    // Of a card's image rows that hold a photo, the one with the lowest CardGroupID is taken.
    return m_db
        .scalar(QStringLiteral("SELECT PhotoImg FROM HY_CardImage WHERE CardCode = ? AND PhotoImg IS NOT NULL "
                               "ORDER BY CardGroupID LIMIT 1"),
                {cardCode})
        .toByteArray();
}

// ---- Credits and charges ----

CardMoveResult CardStore::credit(const CardValueMove &m, const OperatorSession &op, const Clock &clock)
{
    // A credit adds every amount and is never held back by a floor.
    return move(m, false, std::nullopt, op, clock);
}

CardMoveResult CardStore::charge(const CardValueMove &m, std::optional<Money> floor, const OperatorSession &op,
                                 const Clock &clock)
{
    // A charge subtracts the value; with a floor it only succeeds while the value left stays at or
    // above it.
    return move(m, true, floor, op, clock);
}

namespace {

// A card's (or client's) state as a move's update hands it back: value,
// points, type, face number, holder, issuing store and seller, in that order.
CardLogCardState stateAfterMove(const QSqlRecord &after)
{
    // The positions 0 to 8 follow the RETURNING lists of move and clientPoints; clientPoints
    // returns GuaZhangMoney as the value, WldwID as the face number and UnitName as the holder.
    CardLogCardState state;
    state.value = Money::fromVariant(after.value(0));
    state.nowJiFen = Money::fromVariant(after.value(1));
    state.cardTypeID = after.value(2).toString();
    state.cardTypeName = after.value(3).toString();
    state.cardFaceID = after.value(4).toString();
    state.clientName = after.value(5).toString();
    state.issuingHotelId = after.value(6).toString();
    state.salerCode = after.value(7).toString();
    state.salerName = after.value(8).toString();
    return state;
}

} // namespace

CardMoveResult CardStore::move(const CardValueMove &m, bool isCharge, std::optional<Money> floor,
                               const OperatorSession &op, const Clock &clock)
{
    // One statement changes the card and hands back what it left, so the
    // log row's values are those this update went from and to, whatever
    // another workstation did before or does after.
    const QString sign = isCharge ? QStringLiteral("-") : QStringLiteral("+");
    // Every sum is rounded to the money's four decimals in the statement:
    // SQLite keeps a NUMERIC that is not whole as a binary double.
    QString sql = QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = ROUND(COALESCE(MoneyOrTimes, 0) %1 %2, 4), "
                                 "NowJiFen = ROUND(COALESCE(NowJiFen, 0) + %2, 4), SumJiFen = ROUND(COALESCE(SumJiFen, 0) + %2, 4), "
                                 "CzSumMoney = ROUND(COALESCE(CzSumMoney, 0) + %2, 4), "
                                 "CzSumTimes = ROUND(COALESCE(CzSumTimes, 0) + %2, 4), "
                                 "XFMoneyOrTimes = ROUND(COALESCE(XFMoneyOrTimes, 0) + %2, 4)%3 "
                                 "WHERE CardCode = ? AND isBlankOut = 'n'")
                      .arg(sign, kMoneyParam, m.keepLastVisit ? QString() : QStringLiteral(", PrvRealDate = ?"));
    const QString cardCode = m.cardCode.trimmed();
    QVariantList params{money(m.value),          money(m.points),         money(m.earnedPoints),
                        money(m.rechargedMoney), money(m.rechargedTimes), money(m.consumed)};
    // The date is bound after the six amounts and before the card number, the order of the
    // placeholders in the statement.
    if (!m.keepLastVisit)
        params << clock.now().toString(QStringLiteral("yyyy-MM-dd"));
    params << cardCode;
    if (isCharge && floor) {
        // The remaining value is compared with the floor. Value 50, charge 30, floor 0: 20 >= 0
        // and the row is updated; a charge of 60 leaves -10, no row is updated and the call
        // reports Insufficient. The two placeholders take the charge and then the floor.
        sql += QStringLiteral(" AND ROUND(COALESCE(MoneyOrTimes, 0) - %1, 4) >= %1").arg(kMoneyParam);
        params << money(m.value) << money(*floor);
    }
    sql += QStringLiteral(" RETURNING MoneyOrTimes, NowJiFen, CardTypeID, CardTypeName, CardFaceID, ClientName, HotelID, "
                          "SalerCode, SalerName");

    std::optional<Db::Transaction> own;
    // Joins the caller's transaction when one is open, so the update and its log row commit
    // together with the caller's other writes.
    if (!m_db.inTransaction())
        own.emplace(m_db);
    CardMoveResult out;
    const auto after = m_db.row(sql, params);
    if (!after) {
        // Told apart only on this rare path: no card in use, or too little on it.
        const bool exists = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardCode = ? AND isBlankOut = 'n'"),
                                        {cardCode}, 0)
                                .toInt()
            > 0;
        // A credit that updated nothing is always NotFound; a charge is Insufficient only when an
        // in-use card with this number exists.
        out.status = exists && isCharge ? CardMoveStatus::Insufficient : CardMoveStatus::NotFound;
        return out;
    }
    // The hook runs between the update and the log row, before any commit.
    if (m_afterUpdate)
        m_afterUpdate();
    const CardLogCardState state = stateAfterMove(*after);
    // The logged value delta carries the sign: a charge of 30 is logged as -30.
    out = logMove(m, cardCode, isCharge ? -m.value : m.value, state, op, clock);
    if (own)
        own->commit();
    return out;
}

CardMoveResult CardStore::logMove(const CardValueMove &m, const QString &cardCode, Money valueDelta,
                                  const CardLogCardState &state, const OperatorSession &op, const Clock &clock)
{
    CardValueChange change;
    change.ckSn = m.ckSn;
    change.cardCode = cardCode;
    change.memo = m.memo;
    change.cardKind = m.cardKind;
    change.opType = m.opType;
    change.jiFenDelta = m.points;
    change.valueDelta = valueDelta;
    change.checkoutDate = m.checkoutDate;
    change.banCiName = m.banCiName;
    change.keMuID = m.keMuID;
    change.keMuName = m.keMuName;
    change.checkTypeID = m.checkTypeID;
    change.checkTypeName = m.checkTypeName;
    change.withSeller = m.withSeller;
    change.balanceAsZero = m.balanceAsZero;
    CardMoveResult out;
    out.cardOpLsh = insertCardValueLogRow(m_db, op, clock, change, state);
    out.status = CardMoveStatus::Done;
    out.newValue = state.value;
    // The old figures are worked back from what the update returned: new value 20 after a delta of
    // -30 gives an old value of 50; old points are the new points less the points moved.
    out.oldValue = state.value - valueDelta;
    out.newPoints = state.nowJiFen;
    out.oldPoints = state.nowJiFen - m.points;
    out.cardFaceID = state.cardFaceID;
    out.clientName = state.clientName;
    return out;
}

CardMoveResult CardStore::clientPoints(const CardValueMove &m, const OperatorSession &op, const Clock &clock)
{
    // Here the move's cardCode carries the client's WldwID; only the client's NowJiFen changes.
    const QString wldwId = m.cardCode.trimmed();
    std::optional<Db::Transaction> own;
    if (!m_db.inTransaction())
        own.emplace(m_db);
    const auto after = m_db.row(QStringLiteral("UPDATE HY_QianYueKF SET NowJiFen = ROUND(COALESCE(NowJiFen, 0) + %1, 4) "
                                               "WHERE WldwID = ? RETURNING GuaZhangMoney, NowJiFen, CardTypeID, CardTypeName, "
                                               "WldwID, UnitName, HotelID, SalerCode, SalerName")
                                    .arg(kMoneyParam),
                                {money(m.points), wldwId});
    // No such client: nothing is changed or logged and a default result is returned.
    if (!after)
        return {};
    if (m_afterUpdate)
        m_afterUpdate();
    const CardLogCardState state = stateAfterMove(*after);
    CardValueMove logged = m;
    // Logged as an on-account entry with a zero value delta, since only points moved.
    logged.cardKind = CardKind::GuaZhang;
    CardMoveResult out = logMove(logged, wldwId, Money(), state, op, clock);
    if (own)
        own->commit();
    return out;
}

// ---- Saving from the record forms ----

QString cardSaveMessage(CardSaveStatus status, const QString &cardKind)
{
    switch (status) {
    case CardSaveStatus::DuplicateCode:
        // A sub-card kind gets its own wording for a duplicate number.
        return cardKind == CardKind::FuCard ? QStringLiteral("保存失败,副卡号重复!") : QStringLiteral("保存失败,卡号重复!");
    case CardSaveStatus::DuplicateFace:
        return QStringLiteral("卡面编号重复,请重输!");
    case CardSaveStatus::BadEndDate:
        return QStringLiteral("有效日期不是正确的日期!");
    case CardSaveStatus::Conflict:
        return QStringLiteral("该卡已被其他电脑修改,请重新打开后再保存!");
    case CardSaveStatus::NotFound:
        return QStringLiteral("该卡不存在!");
    case CardSaveStatus::Saved:
    // A save that went through, or had nothing to write, has no message.
    case CardSaveStatus::NothingChanged:
        break;
    }
    return {};
}

namespace {

// The one lock under which a face number is checked and saved.
const QString kFaceLock = QStringLiteral("HY_Member.CardFaceID");

bool validDate(const QString &text)
{
    // Only the exact yyyy-MM-dd form after trimming passes; a single-digit month or day fails.
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")).isValid();
}

} // namespace

bool CardStore::faceTaken(const QString &face, const QString &exceptCardCode) const
{
    // The card's own row is excluded, so a card keeping its face number is never taken against
    // itself.
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardFaceID = ? AND CardCode <> ?"),
                       {face.trimmed(), exceptCardCode.trimmed()}, 0)
               .toInt()
        > 0;
}

CardSaveStatus CardStore::insertCard(const MemberCard &card, bool checkFace)
{
    // The end date is checked before the codes are trimmed and before any transaction or lock.
    if (!validDate(card.EndDate))
        return CardSaveStatus::BadEndDate;
    MemberCard c = card;
    c.CardCode = c.CardCode.trimmed();
    c.CardFaceID = c.CardFaceID.trimmed();
    Db::Transaction tx(m_db);
    // The lock is held until commit, so two saves of the same face number cannot both pass the
    // check below.
    m_db.lockUntilCommit(kFaceLock);
    // With checkFace false, or an empty face number, no face check is made.
    if (checkFace && !c.CardFaceID.isEmpty() && faceTaken(c.CardFaceID, c.CardCode))
        return CardSaveStatus::DuplicateFace;
    QStringList names;
    QVariantList values;
    for (const MemberCardColumn &column : memberCardColumns()) {
        names << QLatin1String(column.name);
        values << valueOf(c, column);
    }
    // A chip number already present inserts nothing instead of failing, and the zero count below
    // turns that into DuplicateCode.
    const QString sql = QStringLiteral("INSERT INTO HY_Member (%1) VALUES (%2) ON CONFLICT (CardCode) DO NOTHING")
                            .arg(names.join(QLatin1Char(',')), QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    if (m_db.execAffected(sql, values) == 0)
        return CardSaveStatus::DuplicateCode;
    tx.commit();
    return CardSaveStatus::Saved;
}

CardSaveStatus CardStore::saveChanges(const MemberCard &asRead, const MemberCard &edited, bool checkFace)
{
    MemberCard e = edited;
    e.CardCode = e.CardCode.trimmed();
    e.CardFaceID = e.CardFaceID.trimmed();
    // Here the codes are trimmed before the date check, the reverse of insertCard.
    if (!validDate(e.EndDate))
        return CardSaveStatus::BadEndDate;
    QStringList sets, guards;
    QVariantList setValues, guardValues;
    for (const MemberCardColumn &column : memberCardColumns()) {
        // Only columns the edit changed are written and guarded. Changing Phone alone gives "SET
        // Phone = ? WHERE CardCode = ? AND COALESCE(Phone, '') = ?", bound with the new phone, the
        // old chip number and the phone as read.
        if (sameValue(asRead, e, column))
            continue;
        const QString name = QLatin1String(column.name);
        sets << (isMoney(column) ? QStringLiteral("%1 = %2").arg(name, kMoneyParam) : name + QStringLiteral(" = ?"));
        setValues << valueOf(e, column);
        // The guard compares the stored value, with NULL read as 0 or '', against the value as
        // read; a change by another workstation in between makes it fail.
        guards << (isMoney(column) ? QStringLiteral("COALESCE(%1, 0) = %2").arg(name, kMoneyParam)
                                   : QStringLiteral("COALESCE(%1, '') = ?").arg(name));
        guardValues << valueOf(asRead, column);
    }
    // Nothing changed: returns before taking the lock or opening a transaction.
    if (sets.isEmpty())
        return CardSaveStatus::NothingChanged;

    Db::Transaction tx(m_db);
    m_db.lockUntilCommit(kFaceLock);
    // Every save of a changed card checks its face number, changed or not:
    // no other card may carry it.
    if (checkFace && !e.CardFaceID.isEmpty() && faceTaken(e.CardFaceID, asRead.CardCode))
        return CardSaveStatus::DuplicateFace;
    // Moving the card to a chip number another card already holds is refused before any write.
    if (!sameCode(asRead.CardCode, e.CardCode) && card(e.CardCode))
        return CardSaveStatus::DuplicateCode;
    const QString sql = QStringLiteral("UPDATE HY_Member SET %1 WHERE CardCode = ? AND %2")
                            .arg(sets.join(QStringLiteral(", ")), guards.join(QStringLiteral(" AND ")));
    // Parameter order follows the statement: the new values, then the card's old chip number, then
    // the guard values.
    QVariantList params = setValues;
    params << asRead.CardCode.trimmed();
    params += guardValues;
    if (m_db.execAffected(sql, params) == 0)
        return card(asRead.CardCode) ? CardSaveStatus::Conflict : CardSaveStatus::NotFound;
    tx.commit();
    return CardSaveStatus::Saved;
}

// ---- Types, clients, log ----

QList<CardType> CardStore::cardTypes(Db &db)
{
    QList<CardType> out;
    // Types are listed by CardTypeID; ShowOrder is read as a whole number.
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT CardTypeID, CardTypeName, ShowOrder FROM HY_CardType ORDER BY CardTypeID")))
        out << CardType{r.value(0).toString(), r.value(1).toString(), r.value(2).toInt()};
    return out;
}

std::optional<CardType> CardStore::cardType(Db &db, const QString &cardTypeId)
{
    const auto r = db.row(QStringLiteral("SELECT CardTypeID, CardTypeName, ShowOrder FROM HY_CardType WHERE CardTypeID = ?"),
                          {cardTypeId});
    if (!r)
        return std::nullopt;
    return CardType{r->value(0).toString(), r->value(1).toString(), r->value(2).toInt()};
}

std::optional<OnAccountClient> CardStore::client(const QString &wldwId) const
{
    // The client is found by trimmed WldwID; the columns are read back by position below.
    const auto r = m_db.row(QStringLiteral("SELECT WldwID, UnitName, CardTypeID, CardTypeName, GuaZhangMoney, YFKMoney, "
                                           "LimitMoney, NowJiFen, AgioRate, isCalJiFenAndAgio, isBlankOut, HotelID, "
                                           "SalerCode, SalerName, MokuanID, PrvRealDate FROM HY_QianYueKF WHERE WldwID = ?"),
                            {wldwId.trimmed()});
    if (!r)
        return std::nullopt;
    OnAccountClient c;
    c.WldwID = r->value(0).toString();
    c.UnitName = r->value(1).toString();
    c.CardTypeID = r->value(2).toString();
    c.CardTypeName = r->value(3).toString();
    c.GuaZhangMoney = Money::fromVariant(r->value(4));
    c.YFKMoney = Money::fromVariant(r->value(5));
    c.LimitMoney = Money::fromVariant(r->value(6));
    c.NowJiFen = Money::fromVariant(r->value(7));
    c.AgioRate = Money::fromVariant(r->value(8));
    c.isCalJiFenAndAgio = r->value(9).toString();
    c.isBlankOut = r->value(10).toString();
    c.HotelID = r->value(11).toString();
    c.SalerCode = r->value(12).toString();
    c.SalerName = r->value(13).toString();
    c.MokuanID = r->value(14).toString();
    c.PrvRealDate = r->value(15).toString();
    return c;
}

QList<CardValueLogRow> CardStore::logRows(const QString &cardCode) const
{
    QList<CardValueLogRow> out;
    // Newest first; entries of the same date and time fall back to the serial number, highest
    // first.
    const auto rows = m_db.rows(
        QStringLiteral("SELECT CardOpLsh, HotelID, HotelName, FkHotelID, CKSN, OpTypeFlag, CardTypeID, CardGroupID, "
                       "CardGroupName, CardCode, CardFaceID, ClientName, OldCardValue, CardValue, NowCardValue, ZsCardValue, "
                       "OldJiFenValue, JiFenValue, NowJiFenValue, Operator, CreateDate, CreateTime, CheckoutDate, BanCiName, "
                       "isGzCheck, GzCheckMoney, SalerCode, SalerName, SaleTcMoney, Memo FROM HY_CardValueOpLog "
                       "WHERE CardCode = ? ORDER BY CreateDate DESC, CreateTime DESC, CardOpLsh DESC"),
        {cardCode.trimmed()});
    for (const QSqlRecord &r : rows) {
        auto t = [&](int i) { return r.value(i).toString(); };
        auto m = [&](int i) { return Money::fromVariant(r.value(i)); };
        // t reads text and m money, each by its position in the SELECT; the sequence must match
        // the member order of CardValueLogRow.
        out << CardValueLogRow{t(0),  t(1),  t(2),  t(3),  t(4),  t(5),  t(6),  t(7),  t(8),  t(9),
                               t(10), t(11), m(12), m(13), m(14), m(15), m(16), m(17), m(18), t(19),
                               t(20), t(21), t(22), t(23), t(24), m(25), t(26), t(27), m(28), t(29)};
    }
    return out;
}

// ---- New cards ----

QString provisionalCardCode(const QDateTime &moment)
{
    // Twelve digits, date then time to the second; two new cards made in the same second get the
    // same code, and insertCard then returns DuplicateCode for the second.
    return moment.toString(QStringLiteral("yyMMdd")) + moment.toString(QStringLiteral("HHmmss"));
}

QString endDateForType(const QDate &today, int showOrder)
{
    // The end date lies showOrder days after today: 365 gives the same day a year on, less a day
    // after a leap day.
    return today.addDays(showOrder).toString(QStringLiteral("yyyy-MM-dd"));
}

MemberCard newCard(const QString &cardKind, const OperatorSession &op, const QDateTime &now)
{
    const QDate today = now.date();
    MemberCard c;
    // Every text column starts empty rather than absent.
    for (const MemberCardColumn &column : memberCardColumns())
        if (auto field = std::get_if<QString MemberCard::*>(&column.field))
            c.**field = QStringLiteral("");
    c.CardCode = provisionalCardCode(now);
    c.CardGroupID = cardKind;
    c.AgioRate = Money::fromYuan(1);
    c.Sex = QStringLiteral("男");
    c.Birthday = today.toString(QStringLiteral("yyyy-MM-dd"));
    c.CreateDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    const bool subCard = cardKind == CardKind::FuCard;
    // A sub-card runs 30 days, every other kind 365.
    c.EndDate = endDateForType(today, subCard ? 30 : 365);
    c.isBlankOut = CardStatus::InUse;
    c.isCalJiFenAndAgio = CardPointsMode::NoPoints;
    c.isQianZhangXiaoFei = QStringLiteral("否");
    c.isAttach = QStringLiteral("n");
    c.isFuCard = subCard ? QStringLiteral("y") : QStringLiteral("n");
    c.isTransfer = QStringLiteral("n");
    c.isBackup = QStringLiteral("n");
    c.HotelID = op.hotelId();
    c.HotelName = op.hotelName();
    c.Operator = op.employeName();
    c.TimesLimitMode = QStringLiteral("天");
    return c;
}

// ---- Card passwords ----

QString cardPasswordToStore(const QString &typed)
{
    const QString t = typed.trimmed();
    // A typed text that is blank after trimming is stored as '', meaning no password; anything
    // else is stored as a hash.
    return t.isEmpty() ? QStringLiteral("") : PasswordHash::make(t);
}

bool verifyCardPassword(const MemberCard &card, const QString &typed)
{
    // A card without a password accepts only an empty entry; one with a password is checked
    // against its stored hash.
    if (card.Password.isEmpty())
        return typed.isEmpty();
    return PasswordHash::verify(typed, card.Password);
}

} // namespace lumba::members
