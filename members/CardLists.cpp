/*
 * Describes the six lists of the members menu from one static table and loads their rows and
 * filter values. kLists holds one row of raw UTF-16 literals per list. cardListInfo turns the rows
 * into CardListInfo values once and indexes them by the enum value, which the static_assert keeps
 * aligned with the table. The loaders hand the list's card kind or query on to the shared card and
 * client readers. The filter helpers feed prefixFilterPasses with the columns that a list's filter
 * box searches.
 */
#include "members/CardLists.h"

#include "core/Db.h"
#include "members/MemberCards.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::members {

namespace {

// What tells the six lists apart, one row each in the order of CardList.
struct ListRow
{
    CardList list;
    const char16_t *windowClass;
    const char16_t *caption;
    int right;
    const char16_t *cardKind;
    CardForm form;
    const char16_t *filterLabel;
    const char16_t *printTitle;
    bool printBlankLine;
    bool sortable;
    std::optional<CardQueryMode> queryMode;
};

// Count and TimePeriod share right 808 and the JiCiCard query mode. OnAccount has an empty card
// kind and reuses the StoredValue form, so makeInfo gives it its own record class. SubCard is the
// only list with no query mode, and so no "查询" button.
constexpr ListRow kLists[] = {
    {CardList::StoredValue, u"TFrmHY_Member", u"充值卡管理", 800, u"IdCard", CardForm::StoredValue, u"充值卡查询",
     u"充值卡明细表", true, true, CardQueryMode::Member},
    {CardList::SubCard, u"TFrmHY_AttachCard", u"充值副卡管理", 801, u"FuCard", CardForm::SubCard, u"充值卡副卡查询",
     u"充值卡副卡明细表", true, true, std::nullopt},
    {CardList::Points, u"TFrmHY_JFAgioCard", u"积分卡管理", 804, u"JiFenCard", CardForm::Points, u"积分卡查询",
     u"积分折扣卡明细表", true, true, CardQueryMode::JiFenCard},
    {CardList::Count, u"TFrmHY_JiCiCard", u"计次卡管理", 808, u"JiCiCard", CardForm::Count, u"计次卡查询", u"计次卡明细表",
     false, false, CardQueryMode::JiCiCard},
    {CardList::TimePeriod, u"TFrmHY_ShiDuanCard", u"时段卡管理", 808, u"ShiDuanCard", CardForm::TimePeriod, u"时段卡查询",
     u"时段卡明细表", false, false, CardQueryMode::JiCiCard},
    {CardList::OnAccount, u"TFrmHY_Guazhang", u"挂帐管理", 805, u"", CardForm::StoredValue, u"查询", u"挂帐客户明细表", true,
     true, CardQueryMode::GuaZhang},
};

// This is a compile-time check that each row's list equals its position. cardListInfo indexes the
// built list by int(list), so moving a row or an enum value without the other stops the build
// instead of returning another list's info.
static_assert([] {
    int at = 0;
    for (const ListRow &row : kLists)
        if (int(row.list) != at++)
            return false;
    return true;
}(), "the rows stand in the order of CardList");

// Copies the row and converts each char16_t literal to a QString. The record class comes from the
// card form's class name, except for the on-account list, whose rows open TFrmHY_GuazhangDetail.
CardListInfo makeInfo(const ListRow &row)
{
    CardListInfo i;
    i.list = row.list;
    i.windowClass = QString::fromUtf16(row.windowClass);
    i.caption = QString::fromUtf16(row.caption);
    i.right = row.right;
    i.cardKind = QString::fromUtf16(row.cardKind);
    i.form = row.form;
    i.filterLabel = QString::fromUtf16(row.filterLabel);
    i.printTitle = QString::fromUtf16(row.printTitle);
    i.printBlankLine = row.printBlankLine;
    i.sortable = row.sortable;
    i.queryMode = row.queryMode;
    i.recordClass = row.list == CardList::OnAccount ? QStringLiteral("TFrmHY_GuazhangDetail") : cardFormInfo(row.form).className;
    return i;
}

} // namespace

const CardListInfo &cardListInfo(CardList list)
{
    // Built on the first call only, and the language makes this initialisation run once. The
    // reference returned stays valid for the rest of the program.
    static const QList<CardListInfo> infos = [] {
        QList<CardListInfo> out;
        for (const ListRow &row : kLists)
            out << makeInfo(row);
        return out;
    }();
    return infos.at(int(list));
}

// The lists are returned in table order, which the static_assert makes the enum's order.
QList<CardList> allCardLists()
{
    QList<CardList> out;
    for (const ListRow &row : kLists)
        out << row.list;
    return out;
}

QList<MemberCard> loadCardList(const HeadOfficeDb &ho, CardList list)
{
    return loadCardsOfKind(ho, cardListInfo(list).cardKind);
}

QList<OnAccountClientRecord> loadClientList(const HeadOfficeDb &ho)
{
    return loadOnAccountClients(ho);
}

QList<MemberCard> loadCardsWhere(const HeadOfficeDb &ho, const BoundQuery &query)
{
    // query.select wraps the shared member-card select list with the dialog's conditions, and
    // query.values binds them in order.
    QSqlQuery q = ho.db.exec(query.select(ho, memberCardSelectList()), query.values);
    return memberCardsFrom(q);
}

QList<OnAccountClientRecord> loadClientsWhere(const HeadOfficeDb &ho, const BoundQuery &query)
{
    // The client page selects every column and leaves the mapping to onAccountClientsFrom.
    QSqlQuery q = ho.db.exec(query.select(ho, QStringLiteral("*")), query.values);
    return onAccountClientsFrom(q);
}

bool hasSubCards(const HeadOfficeDb &ho, const QString &cardCode)
{
    // Both parameters are the trimmed code. The CardCode <> ? condition keeps a card that names
    // itself as its own SupCardCode from counting as having sub-cards.
    const QString code = cardCode.trimmed();
    return ho.db
        .row(QStringLiteral("SELECT 1 FROM %1 WHERE SupCardCode = ? AND CardCode <> ?").arg(ho.table(QStringLiteral("HY_Member"))),
             {code, code})
        .has_value();
}

bool prefixFilterPasses(const QStringList &values, const QString &typed)
{
    for (const QString &v : values) {
        // With typed "a0", the values {"A001", "", "Li"} pass through the first value. With an
        // empty box the same values pass because "A001" is not empty. A row whose values are all
        // empty never passes.
        if (typed.isEmpty() ? !v.isEmpty() : v.startsWith(typed, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QStringList cardFilterValues(CardList list, const MemberCard &c)
{
    // Sub-card lists also search the parent card's face ID and code, so typing the parent's number
    // finds all its sub-cards.
    if (list == CardList::SubCard)
        return {c.CardFaceID, c.SupCardFaceID, c.CardCode, c.SupCardCode, c.ClientName, c.Phone, c.HomePhone};
    return {c.CardCode, c.CardFaceID, c.ClientName, c.Phone, c.HomePhone};
}

QStringList clientFilterValues(const OnAccountClientRecord &client)
{
    return {client.WldwID, client.UnitName};
}

} // namespace lumba::members
