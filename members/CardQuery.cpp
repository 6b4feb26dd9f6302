/*
 * Turns the card query dialog's choices into one parameterised SELECT on HY_Member, HY_QianYueKF
 * or HY_CardValueOpLog. cardQueryStatement sends each mode to cardPage, clientPage or logPage.
 * Each of these adds conditions to a Conditions in order, so the values line up with the "?"
 * marks. BoundQuery::select then assembles the statement text with the head office's table name,
 * and the caller binds values in that same order. It also maps mode names both ways, lists the
 * stores and builds escaped LIKE patterns.
 */
#include "members/CardQuery.h"

#include "core/Db.h"
#include "core/RecordValues.h"

#include <QSqlRecord>
#include <QStringList>

namespace lumba::members {

namespace {

struct ModeName
{
    CardQueryMode mode;
    const char *name;
};
// The one table both name lookups scan; a name must match exactly, including case.
constexpr ModeName kModes[] = {
    {CardQueryMode::Member, "Member"},     {CardQueryMode::GuaZhang, "GuaZhang"}, {CardQueryMode::JiFenCard, "JiFenCard"},
    {CardQueryMode::JiCiCard, "JiCiCard"}, {CardQueryMode::AddMoney, "AddMoney"}, {CardQueryMode::tbHYFX, "tbHYFX"},
};

using values::day;

// Conditions in the order they are added.
class Conditions
{
public:
    // The values are appended element by element, so m_values stays one flat list in the order of
    // the "?" marks across all conditions added so far.
    void add(const QString &condition, const QVariantList &values = {})
    {
        m_parts << condition;
        m_values << values;
    }
    void add(const QString &condition, const QVariant &value) { add(condition, QVariantList{value}); }
    BoundQuery done(const QString &table, const QString &orderBy) const
    {
        // Every page adds its date range first, so the joined text is never empty for these
        // builders.
        return {table, m_parts.join(QStringLiteral(" AND ")), m_values, orderBy};
    }

private:
    QStringList m_parts;
    QVariantList m_values;
};

QStringList recordKinds(CardQueryFilter::RechargeKind k)
{
    using K = CardQueryFilter::RechargeKind;
    switch (k) {
    // All covers the four recharge kinds, so the list has four codes and logPage wraps them in an
    // OR group.
    case K::All: return {QStringLiteral("IdCard"), QStringLiteral("JiCiCard"), QStringLiteral("ShiDuanCard"), QStringLiteral("GuaZhang")};
    case K::StoredValue: return {QStringLiteral("IdCard")};
    case K::Count: return {QStringLiteral("JiCiCard")};
    case K::TimePeriod: return {QStringLiteral("ShiDuanCard")};
    case K::OnAccount: return {QStringLiteral("GuaZhang")};
    }
    return {};
}

QString logKind(CardQueryFilter::LogKind k)
{
    using K = CardQueryFilter::LogKind;
    switch (k) {
    case K::StoredValue: return QStringLiteral("IdCard");
    case K::Count: return QStringLiteral("JiCiCard");
    case K::TimePeriod: return QStringLiteral("ShiDuanCard");
    case K::Points: return QStringLiteral("JiFenCard");
    case K::OnAccount: return QStringLiteral("GuaZhang");
    }
    return {};
}

QString operation(CardQueryFilter::Operation o)
{
    using O = CardQueryFilter::Operation;
    switch (o) {
    // An empty text tells logPage to add no operation condition.
    case O::All: return {};
    case O::Recharge: return QStringLiteral("CZ");
    case O::Consume: return QStringLiteral("XF");
    case O::Points: return QStringLiteral("JF");
    }
    return {};
}

void cardOrFace(Conditions &c, const QString &card)
{
    if (!card.isEmpty())
        c.add(QStringLiteral("(CardCode = ? OR CardFaceID = ?)"), QVariantList{card, card});
}

BoundQuery cardPage(const CardQueryFilter &f)
{
    Conditions c;
    // Both ends are inclusive.
    c.add(QStringLiteral("CreateDate >= ? AND CreateDate <= ?"), QVariantList{day(f.from), day(f.to)});
    switch (f.mode) {
    case CardQueryMode::Member: c.add(QStringLiteral("CardGroupID = ?"), QStringLiteral("IdCard")); break;
    case CardQueryMode::JiFenCard: c.add(QStringLiteral("CardGroupID = ?"), QStringLiteral("JiFenCard")); break;
    // Reached by JiCiCard mode, which lists count and time-period cards together.
    default:
        c.add(QStringLiteral("(CardGroupID = ? OR CardGroupID = ?)"),
              QVariantList{QStringLiteral("JiCiCard"), QStringLiteral("ShiDuanCard")});
        break;
    }
    cardOrFace(c, f.card.trimmed());
    const QString holder = f.holder.trimmed();
    if (!holder.isEmpty()) {
        // The stored-value page finds a holder by the start of the name,
        // the points and count pages only by the whole name.
        if (f.mode == CardQueryMode::Member)
            c.add(QStringLiteral("ClientName LIKE ? ESCAPE '!'"), likePrefixPattern(holder));
        else
            c.add(QStringLiteral("ClientName = ?"), holder);
    }
    if (!f.hotelId.isEmpty())
        c.add(QStringLiteral("HotelID = ?"), f.hotelId);
    if (!f.cardTypeId.isEmpty())
        c.add(QStringLiteral("CardTypeID = ?"), f.cardTypeId);
    // Newest first, with CardCode breaking ties within one date.
    return c.done(QStringLiteral("HY_Member"), QStringLiteral("CreateDate DESC, CardCode DESC"));
}

BoundQuery clientPage(const CardQueryFilter &f)
{
    Conditions c;
    c.add(QStringLiteral("CreateDate >= ? AND CreateDate <= ?"), QVariantList{day(f.from), day(f.to)});
    const QString name = f.holder.trimmed();
    // Client names are matched by their start.
    if (!name.isEmpty())
        c.add(QStringLiteral("UnitName LIKE ? ESCAPE '!'"), likePrefixPattern(name));
    if (!f.hotelId.isEmpty())
        c.add(QStringLiteral("HotelID = ?"), f.hotelId);
    // On-account clients sort by GuaZhangMoney, then by WldwID.
    return c.done(QStringLiteral("HY_QianYueKF"), QStringLiteral("GuaZhangMoney, WldwID"));
}

BoundQuery logPage(const CardQueryFilter &f)
{
    Conditions c;
    c.add(QStringLiteral("CheckoutDate >= ? AND CheckoutDate <= ?"), QVariantList{day(f.from), day(f.to)});
    // The recharge page always restricts to "CZ" rows and ignores the operation choice; on the
    // analysis page All adds no condition.
    const QString op = f.mode == CardQueryMode::AddMoney ? QStringLiteral("CZ") : operation(f.operation);
    if (!op.isEmpty())
        c.add(QStringLiteral("OpTypeFlag = ?"), op);
    cardOrFace(c, f.card.trimmed());
    const QString holder = f.holder.trimmed();
    if (!holder.isEmpty())
        c.add(QStringLiteral("ClientName = ?"), holder);
    if (!f.hotelId.isEmpty())
        c.add(f.byOperatingStore ? QStringLiteral("HotelID = ?") : QStringLiteral("FkHotelID = ?"), f.hotelId);
    // In the log CardGroupID holds the card type and CardTypeID the kind.
    if (!f.cardTypeId.isEmpty())
        c.add(QStringLiteral("CardGroupID = ?"), f.cardTypeId);
    // The recharge page may ask for several kinds; the analysis page always asks for exactly one.
    const QStringList kinds = f.mode == CardQueryMode::AddMoney ? recordKinds(f.rechargeKind) : QStringList{logKind(f.logKind)};
    QStringList marks;
    QVariantList values;
    for (const QString &k : kinds) {
        marks << QStringLiteral("CardTypeID = ?");
        values << k;
    }
    // A single kind is added bare, and several are parenthesised so the OR cannot combine with the
    // surrounding ANDs. For example, All gives "(CardTypeID = ? OR ... )" with four values.
    c.add(kinds.size() == 1 ? marks.first() : QLatin1Char('(') + marks.join(QStringLiteral(" OR ")) + QLatin1Char(')'), values);
    return c.done(QStringLiteral("HY_CardValueOpLog"), QStringLiteral("CheckoutDate DESC, CardOpLsh DESC"));
}

} // namespace

std::optional<CardQueryMode> cardQueryModeFromName(const QString &name)
{
    for (const ModeName &m : kModes)
        if (name == QLatin1String(m.name))
            return m.mode;
    return std::nullopt;
}

QString cardQueryModeName(CardQueryMode mode)
{
    for (const ModeName &m : kModes)
        if (m.mode == mode)
            return QLatin1String(m.name);
    return {};
}

QString BoundQuery::select(const HeadOfficeDb &ho, const QString &columns) const
{
    // Only the table name goes through ho.table. The conditions and values are used exactly as
    // built, so the caller must bind values in order.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(columns, ho.table(table), conditions, orderBy);
}

BoundQuery cardQueryStatement(const CardQueryFilter &filter)
{
    switch (filter.mode) {
    case CardQueryMode::Member:
    case CardQueryMode::JiFenCard:
    case CardQueryMode::JiCiCard: return cardPage(filter);
    case CardQueryMode::GuaZhang: return clientPage(filter);
    case CardQueryMode::AddMoney:
    case CardQueryMode::tbHYFX: return logPage(filter);
    }
    // Reached only for a mode value outside the enumerators.
    return {};
}

QList<StoreChoice> queryStores(Db &db)
{
    QList<StoreChoice> out;
    // Only HR_Corp rows whose HotelID has more than three characters are offered.
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT HotelID, HotelName FROM HR_Corp WHERE LENGTH(HotelID) > 3 ORDER BY HotelID")))
        out << StoreChoice{r.value(0).toString(), r.value(1).toString()};
    return out;
}

QString likePrefixPattern(const QString &text)
{
    QString out;
    // Two spare characters cover the trailing % and one escape.
    out.reserve(text.size() + 2);
    for (const QChar ch : text) {
        // The escape character is escaped too, so "a_b!" becomes "a!_b!!%", which matches only
        // texts that begin with "a_b!".
        if (ch == QLatin1Char('!') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += ch;
    }
    return out + QLatin1Char('%');
}

QString likeContainsPattern(const QString &text)
{
    // A leading % added to the prefix pattern lets the text match anywhere.
    return QLatin1Char('%') + likePrefixPattern(text);
}

} // namespace lumba::members
