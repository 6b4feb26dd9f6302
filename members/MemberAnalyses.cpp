/*
 * Builds the member analyses read from the head office database: the birthday and expiry lists,
 * the recharges per day and payment method, and the conditions the ranking starts from. Each
 * builder collects its conditions in an AnalysisConditions, which keeps each placeholder's value
 * in the order its text is joined. It then formats them into one statement whose bound values
 * follow that same order. The loaders run the statement and read its columns by position.
 */
#include "members/MemberAnalyses.h"

#include "core/Db.h"
#include "core/RecordValues.h"

#include <QSqlQuery>
#include <QStringList>

namespace lumba::members {

namespace {

// Pairs each analysis kind with the name openers pass, read in both directions by the two lookups
// below. MemberOrder's name is "tbMemberOrder".
struct KindName
{
    MemberAnalysisKind kind;
    const char *name;
};
constexpr KindName kAnalysisKinds[] = {
    {MemberAnalysisKind::BirthDay, "BirthDay"},
    {MemberAnalysisKind::EndDate, "EndDate"},
    {MemberAnalysisKind::MemberOrder, "tbMemberOrder"},
    {MemberAnalysisKind::AddCardValue, "AddCardValue"},
};

using values::day;

const QString kIdCard = QStringLiteral("IdCard");
const QString kJiCiCard = QStringLiteral("JiCiCard");
const QString kShiDuanCard = QStringLiteral("ShiDuanCard");

// The card kinds (HY_Member.CardGroupID, HY_CardValueOpLog.CardTypeID) of
// the kind choice.
QStringList kindsOf(MemberAnalysisFilter::CardKinds k)
{
    using K = MemberAnalysisFilter::CardKinds;
    switch (k) {
    case K::All: return {kIdCard, kJiCiCard, kShiDuanCard};
    case K::StoredValue: return {kIdCard};
    case K::CountOrPeriod: return {kJiCiCard, kShiDuanCard};
    }
    return {};
}

// Conditions joined by AND in the order added, with their values.
class AnalysisConditions
{
public:
    // Appending a list to m_values adds its elements. So values() stays one flat list whose order
    // matches the question marks of text(), read left to right.
    void add(const QString &condition, const QVariantList &values = {})
    {
        m_parts << condition;
        m_values << values;
    }
    // column IN (?, ?, ...)
    void addIn(const QString &column, const QStringList &values)
    {
        // One mark per value: for {"JiCiCard", "ShiDuanCard"} this adds "CardGroupID IN (?, ?)"
        // with those two values bound.
        QStringList marks;
        QVariantList bound;
        for (const QString &v : values) {
            marks << QStringLiteral("?");
            bound << v;
        }
        add(QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", "))), bound);
    }
    QString text() const { return m_parts.join(QStringLiteral(" AND ")); }
    const QVariantList &values() const { return m_values; }

private:
    QStringList m_parts;
    QVariantList m_values;
};

// The conditions the birthday page puts on cards and clients alike: the
// window, then store, card type and sex when chosen.
void birthdayWindow(AnalysisConditions &c, const MemberAnalysisFilter &f)
{
    // substr counts from 1. On "1990-05-12 08:00:00", positions 1 to 10 give "1990-05-12" and
    // positions 6 to 10 give "05-12".
    if (f.birthMode == MemberAnalysisFilter::BirthMode::BirthDate) {
        // The date part: cards keep a date and time, clients a date.
        c.add(QStringLiteral("substr(Birthday, 1, 10) >= ? AND substr(Birthday, 1, 10) <= ?"), {day(f.from), day(f.to)});
    } else {
        // Month and day, years ignored. The window runs from the start's
        // month and day to the end's; one that ends before it starts in
        // the year selects nobody, as the two bounds then exclude each
        // other.
        c.add(QStringLiteral("substr(Birthday, 6, 5) >= ? AND substr(Birthday, 6, 5) <= ?"),
              {f.from.toString(QStringLiteral("MM-dd")), f.to.toString(QStringLiteral("MM-dd"))});
    }
    // Store, type and sex come after the window, so their values follow the window's two in the
    // bound list.
    if (!f.hotelId.isEmpty())
        c.add(QStringLiteral("HotelID = ?"), {f.hotelId});
    if (!f.cardTypeId.isEmpty())
        c.add(QStringLiteral("CardTypeID = ?"), {f.cardTypeId});
    if (f.sex != MemberAnalysisFilter::Sex::All)
        c.add(QStringLiteral("Sex = ?"), {f.sex == MemberAnalysisFilter::Sex::Male ? QStringLiteral("男") : QStringLiteral("女")});
}

// Reads by position, so both list statements must select these twelve columns in this order.
MemberAnalysisRow analysisRow(const QSqlQuery &q)
{
    MemberAnalysisRow r;
    r.CardTypeName = q.value(0).toString();
    r.CardGroupID = q.value(1).toString();
    r.CardFaceID = q.value(2).toString();
    r.ClientName = q.value(3).toString();
    r.Sex = q.value(4).toString();
    r.BirthDay = q.value(5).toString();
    r.Phone = q.value(6).toString();
    r.MoneyOrTimes = Money::fromVariant(q.value(7));
    r.NowJiFen = Money::fromVariant(q.value(8));
    r.XFMoneyOrTimes = Money::fromVariant(q.value(9));
    r.EndDate = q.value(10).toString();
    r.CreateDate = q.value(11).toString();
    return r;
}

QList<MemberAnalysisRow> loadRows(const HeadOfficeDb &ho, const BoundStatement &s)
{
    QList<MemberAnalysisRow> out;
    QSqlQuery q = ho.db.exec(s.sql, s.values);
    while (q.next())
        out << analysisRow(q);
    return out;
}

} // namespace

// Exact, case-sensitive match; an unknown name gives no kind.
std::optional<MemberAnalysisKind> memberAnalysisKindFromName(const QString &name)
{
    for (const KindName &k : kAnalysisKinds) {
        if (name == QLatin1String(k.name))
            return k.kind;
    }
    return std::nullopt;
}

QString memberAnalysisKindName(MemberAnalysisKind kind)
{
    for (const KindName &k : kAnalysisKinds) {
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    }
    return {};
}

// Count and time-period cards chosen together are reported as "JiCiCard" alone, the same single
// kind the expiry list shows for them.
QString memberAnalysisCardKind(const MemberAnalysisFilter &filter)
{
    switch (filter.cardKinds) {
    case MemberAnalysisFilter::CardKinds::All: return QStringLiteral("ALL");
    case MemberAnalysisFilter::CardKinds::StoredValue: return kIdCard;
    case MemberAnalysisFilter::CardKinds::CountOrPeriod: return kJiCiCard;
    }
    return {};
}

// Only a chosen store and card type appear. With neither, the caption is empty, and a type alone
// still begins with its two spaces.
QString memberAnalysisCaption(const MemberAnalysisFilter &filter)
{
    QString caption;
    if (!filter.hotelId.isEmpty())
        caption += QStringLiteral("店名:") + filter.hotelName;
    if (!filter.cardTypeId.isEmpty())
        caption += QStringLiteral("  卡类:") + filter.cardTypeName;
    return caption;
}

// Cards and clients each get their own copy of the window, because the two halves of the union
// bind their values separately.
BoundStatement birthdayListStatement(const HeadOfficeDb &ho, const MemberAnalysisFilter &f)
{
    AnalysisConditions cards;
    birthdayWindow(cards, f);
    if (!f.card.isEmpty())
        cards.add(QStringLiteral("(CardCode = ? OR CardFaceID = ?)"), {f.card, f.card});
    AnalysisConditions clients;
    birthdayWindow(clients, f);
    // For clients, the card text is matched against the account number or the unit name instead of
    // the card and face numbers.
    if (!f.card.isEmpty())
        clients.add(QStringLiteral("(WldwID = ? OR UnitName = ?)"), {f.card, f.card});
    // The clients have no holder's sex: a chosen sex selects cards only.
    BoundStatement s;
    // Client rows fill the card-only columns with fixed values: 'GuaZhang' as the group, no sex or
    // end date, a zero balance, and the recharge sum as the consumption column. ORDER BY 2, 3
    // sorts the whole union by group, then by face or account number.
    s.sql = QStringLiteral("SELECT CardTypeName, CardGroupID, CardFaceID, ClientName, Sex, Birthday, Phone, MoneyOrTimes, "
                           "NowJiFen, XFMoneyOrTimes, EndDate, CreateDate FROM %1 WHERE %2 "
                           "UNION ALL "
                           "SELECT CardTypeName, 'GuaZhang', WldwID, UnitName, NULL, Birthday, Phone, 0, NowJiFen, "
                           "CzSumMoney, NULL, CreateDate FROM %3 WHERE %4 "
                           "ORDER BY 2, 3")
                .arg(ho.table(QStringLiteral("HY_Member")), cards.text(), ho.table(QStringLiteral("HY_QianYueKF")),
                     f.sex == MemberAnalysisFilter::Sex::All ? clients.text() : QStringLiteral("1 = 0"));
    s.values = cards.values();
    // The clients' values are bound only when their conditions are in the text. With a sex chosen,
    // that half reads "1 = 0" and has no question marks, so binding them would misalign the
    // values.
    if (f.sex == MemberAnalysisFilter::Sex::All)
        s.values << clients.values();
    return s;
}

BoundStatement expiryListStatement(const HeadOfficeDb &ho, const MemberAnalysisFilter &f)
{
    AnalysisConditions c;
    c.add(QStringLiteral("EndDate >= ? AND EndDate <= ?"), {day(f.from), day(f.to)});
    if (!f.card.isEmpty())
        c.add(QStringLiteral("(CardCode = ? OR CardFaceID = ?)"), {f.card, f.card});
    if (!f.hotelId.isEmpty())
        c.add(QStringLiteral("HotelID = ?"), {f.hotelId});
    if (!f.cardTypeId.isEmpty())
        c.add(QStringLiteral("CardTypeID = ?"), {f.cardTypeId});
    // The kind condition is always added, so even All limits the list to the three known kinds.
    c.addIn(QStringLiteral("CardGroupID"), kindsOf(f.cardKinds));
    // Count and time-period cards are shown as one kind when chosen together.
    const QString kind = f.cardKinds == MemberAnalysisFilter::CardKinds::CountOrPeriod ? QStringLiteral("'JiCiCard'")
                                                                                      : QStringLiteral("CardGroupID");
    BoundStatement s;
    // The sort uses the real CardGroupID. So when both show as 'JiCiCard', the count cards still
    // come before the time-period cards.
    s.sql = QStringLiteral("SELECT CardTypeName, %1, CardFaceID, ClientName, Sex, Birthday, Phone, MoneyOrTimes, NowJiFen, "
                           "XFMoneyOrTimes, EndDate, CreateDate FROM %2 WHERE %3 ORDER BY CardGroupID, CardFaceID")
                .arg(kind, ho.table(QStringLiteral("HY_Member")), c.text());
    s.values = c.values();
    return s;
}

// Only the kind and the window are set; other fields keep their defaults. On the 17th of a month,
// the window runs from the 1st to the 17th; on the 1st, it is that one day.
MemberAnalysisFilter expiryOpeningFilter(const QDate &today)
{
    MemberAnalysisFilter f;
    f.kind = MemberAnalysisKind::EndDate;
    f.from = QDate(today.year(), today.month(), 1);
    f.to = today;
    return f;
}

// A chosen store is matched on HotelID with byOperatingStore set, otherwise on FkHotelID. There is
// no ordering, so the ranking can add its own.
BoundQuery rankingLogConditions(const MemberAnalysisFilter &f)
{
    AnalysisConditions c;
    c.add(QStringLiteral("CheckoutDate >= ? AND CheckoutDate <= ?"), {day(f.from), day(f.to)});
    if (!f.card.isEmpty())
        c.add(QStringLiteral("(CardCode = ? OR CardFaceID = ?)"), {f.card, f.card});
    if (!f.hotelId.isEmpty())
        c.add(f.byOperatingStore ? QStringLiteral("HotelID = ?") : QStringLiteral("FkHotelID = ?"), {f.hotelId});
    // The log keeps the card's type in CardGroupID and its kind in CardTypeID.
    if (!f.cardTypeId.isEmpty())
        c.add(QStringLiteral("CardGroupID = ?"), {f.cardTypeId});
    c.addIn(QStringLiteral("CardTypeID"), kindsOf(f.cardKinds));
    return {QStringLiteral("HY_CardValueOpLog"), c.text(), c.values(), QString()};
}

BoundStatement rechargeByMethodStatement(const HeadOfficeDb &ho, const MemberAnalysisFilter &f)
{
    AnalysisConditions c;
    c.add(QStringLiteral("CheckoutDate >= ? AND CheckoutDate <= ?"), {day(f.from), day(f.to)});
    if (!f.hotelId.isEmpty())
        c.add(f.byOperatingStore ? QStringLiteral("HotelID = ?") : QStringLiteral("FkHotelID = ?"), {f.hotelId});
    if (!f.cardTypeId.isEmpty())
        c.add(QStringLiteral("CardGroupID = ?"), {f.cardTypeId});
    // Only recharge rows (CZ) count.
    c.add(QStringLiteral("OpTypeFlag = ?"), {QStringLiteral("CZ")});
    c.addIn(QStringLiteral("CardTypeID"), kindsOf(f.cardKinds));
    // Stored-value rows bring their value, bonus and value less bonus;
    // count and time-period rows bring the money received in ZsCardValue.
    BoundStatement s;
    // The select list's three question marks come before those of WHERE, hence kIdCard bound three
    // times ahead of the conditions. Example: a stored-value row of value 120 with bonus 20 adds
    // 120, 20 and 100, while a count card row with ZsCardValue 300 adds 0, 0 and 300.
    s.sql = QStringLiteral(
                "SELECT CheckoutDate, COALESCE(CheckTypeName, ''), SUM(COALESCE(JiFenValue, 0)), "
                "SUM(CASE WHEN CardTypeID = ? THEN COALESCE(CardValue, 0) ELSE 0 END), "
                "SUM(CASE WHEN CardTypeID = ? THEN COALESCE(ZsCardValue, 0) ELSE 0 END), "
                "SUM(CASE WHEN CardTypeID = ? THEN COALESCE(CardValue, 0) - COALESCE(ZsCardValue, 0) "
                "ELSE COALESCE(ZsCardValue, 0) END) "
                "FROM %1 WHERE %2 GROUP BY CheckoutDate, COALESCE(CheckTypeName, '') ORDER BY 1, 2")
                .arg(ho.table(QStringLiteral("HY_CardValueOpLog")), c.text());
    s.values = QVariantList{kIdCard, kIdCard, kIdCard} + c.values();
    return s;
}

QList<MemberAnalysisRow> loadBirthdayList(const HeadOfficeDb &ho, const MemberAnalysisFilter &filter)
{
    return loadRows(ho, birthdayListStatement(ho, filter));
}

QList<MemberAnalysisRow> loadExpiryList(const HeadOfficeDb &ho, const MemberAnalysisFilter &filter)
{
    return loadRows(ho, expiryListStatement(ho, filter));
}

QList<RechargeByMethodRow> loadRechargeByMethod(const HeadOfficeDb &ho, const MemberAnalysisFilter &filter)
{
    const BoundStatement s = rechargeByMethodStatement(ho, filter);
    QList<RechargeByMethodRow> out;
    QSqlQuery q = ho.db.exec(s.sql, s.values);
    while (q.next()) {
        RechargeByMethodRow r;
        r.CheckoutDate = q.value(0).toString();
        r.CheckTypeName = q.value(1).toString();
        r.JiFenValue = Money::fromVariant(q.value(2));
        r.CardValue = Money::fromVariant(q.value(3));
        r.ZsCardValue = Money::fromVariant(q.value(4));
        r.RealCardValue = Money::fromVariant(q.value(5));
        out << r;
    }
    return out;
}

} // namespace lumba::members
