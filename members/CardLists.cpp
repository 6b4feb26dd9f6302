#include "members/CardLists.h"

#include "core/Db.h"
#include "members/MemberCards.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::members {

namespace {

CardListInfo makeInfo(CardList list)
{
    CardListInfo i;
    i.list = list;
    i.sortable = true;
    i.printBlankLine = true;
    switch (list) {
    case CardList::StoredValue:
        i.windowClass = QStringLiteral("TFrmHY_Member");
        i.caption = QStringLiteral("充值卡管理");
        i.right = 800;
        i.cardKind = QStringLiteral("IdCard");
        i.form = CardForm::StoredValue;
        i.filterLabel = QStringLiteral("充值卡查询");
        i.printTitle = QStringLiteral("充值卡明细表");
        i.queryMode = CardQueryMode::Member;
        break;
    case CardList::SubCard:
        i.windowClass = QStringLiteral("TFrmHY_AttachCard");
        i.caption = QStringLiteral("充值副卡管理");
        i.right = 801;
        i.cardKind = QStringLiteral("FuCard");
        i.form = CardForm::SubCard;
        i.filterLabel = QStringLiteral("充值卡副卡查询");
        i.printTitle = QStringLiteral("充值卡副卡明细表");
        break;
    case CardList::Points:
        i.windowClass = QStringLiteral("TFrmHY_JFAgioCard");
        i.caption = QStringLiteral("积分卡管理");
        i.right = 804;
        i.cardKind = QStringLiteral("JiFenCard");
        i.form = CardForm::Points;
        i.filterLabel = QStringLiteral("积分卡查询");
        i.printTitle = QStringLiteral("积分折扣卡明细表");
        i.queryMode = CardQueryMode::JiFenCard;
        break;
    case CardList::Count:
        i.windowClass = QStringLiteral("TFrmHY_JiCiCard");
        i.caption = QStringLiteral("计次卡管理");
        i.right = 808;
        i.cardKind = QStringLiteral("JiCiCard");
        i.form = CardForm::Count;
        i.filterLabel = QStringLiteral("计次卡查询");
        i.printTitle = QStringLiteral("计次卡明细表");
        i.printBlankLine = false;
        i.sortable = false;
        i.queryMode = CardQueryMode::JiCiCard;
        break;
    case CardList::TimePeriod:
        i.windowClass = QStringLiteral("TFrmHY_ShiDuanCard");
        i.caption = QStringLiteral("时段卡管理");
        i.right = 808;
        i.cardKind = QStringLiteral("ShiDuanCard");
        i.form = CardForm::TimePeriod;
        i.filterLabel = QStringLiteral("时段卡查询");
        i.printTitle = QStringLiteral("时段卡明细表");
        i.printBlankLine = false;
        i.sortable = false;
        i.queryMode = CardQueryMode::JiCiCard;
        break;
    case CardList::OnAccount:
        i.windowClass = QStringLiteral("TFrmHY_Guazhang");
        i.caption = QStringLiteral("挂帐管理");
        i.right = 805;
        i.filterLabel = QStringLiteral("查询");
        i.printTitle = QStringLiteral("挂帐客户明细表");
        i.queryMode = CardQueryMode::GuaZhang;
        break;
    }
    if (list != CardList::OnAccount)
        i.recordClass = cardFormInfo(i.form).className;
    else
        i.recordClass = QStringLiteral("TFrmHY_GuazhangDetail");
    return i;
}

} // namespace

const CardListInfo &cardListInfo(CardList list)
{
    static const QList<CardListInfo> infos = [] {
        QList<CardListInfo> out;
        for (CardList l : allCardLists())
            out << makeInfo(l);
        return out;
    }();
    return infos.at(int(list));
}

QList<CardList> allCardLists()
{
    return {CardList::StoredValue, CardList::SubCard, CardList::Points,
            CardList::Count,       CardList::TimePeriod, CardList::OnAccount};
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
    QSqlQuery q = ho.db.exec(query.select(ho, memberCardSelectList()), query.values);
    return memberCardsFrom(q);
}

QList<OnAccountClientRecord> loadClientsWhere(const HeadOfficeDb &ho, const BoundQuery &query)
{
    QSqlQuery q = ho.db.exec(query.select(ho, QStringLiteral("*")), query.values);
    return onAccountClientsFrom(q);
}

bool hasSubCards(const HeadOfficeDb &ho, const QString &cardCode)
{
    const QString code = cardCode.trimmed();
    return ho.db
        .row(QStringLiteral("SELECT 1 FROM %1 WHERE SupCardCode = ? AND CardCode <> ?").arg(ho.table(QStringLiteral("HY_Member"))),
             {code, code})
        .has_value();
}

bool prefixFilterPasses(const QStringList &values, const QString &typed)
{
    for (const QString &v : values) {
        if (typed.isEmpty() ? !v.isEmpty() : v.startsWith(typed, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QStringList cardFilterValues(CardList list, const MemberCard &c)
{
    if (list == CardList::SubCard)
        return {c.CardFaceID, c.SupCardFaceID, c.CardCode, c.SupCardCode, c.ClientName, c.Phone, c.HomePhone};
    return {c.CardCode, c.CardFaceID, c.ClientName, c.Phone, c.HomePhone};
}

QStringList clientFilterValues(const OnAccountClientRecord &client)
{
    return {client.WldwID, client.UnitName};
}

} // namespace lumba::members
