/*
 * Describes the client centre's pages and their analysis windows and reads the head office's
 * clients for them. centrePages is a fixed table indexed by CentrePage, and analysisWindowOfKind
 * maps a card or customer kind code to the name of its analysis window. queryCards turns the set
 * filters of a CentreCardQuery into a parameterised SELECT on HY_Member, and the other readers
 * hand off to the members loaders. The quickSearchValues overloads give, for each row type, the
 * texts that the quick filter tests.
 */
#include "customer/ClientCentre.h"

#include "core/CardValueLog.h"
#include "core/CodeText.h"
#include "core/Db.h"
#include "customer/ClientRegisters.h"
#include "members/CardLists.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::customer {

namespace {

// Both count and time-slot cards share the kJiCiFx window name.
const QString kMemberFx = QStringLiteral("TFrmCs_MemberFx");
const QString kJiCiFx = QStringLiteral("TFrmCs_JiCiCardFx");
const QString kJiFenFx = QStringLiteral("TFrmCs_JiFenCardFx");
const QString kGuaZhangFx = QStringLiteral("TFrmCs_GuaZhangFx");
const QString kCallingCardFx = QStringLiteral("TFrmCs_CallingCardFx");
const QString kClientServiceFx = QStringLiteral("TFrmCs_ClientServiceFx");

// Dates are compared in SQL as zero-padded text of this form, so their text order is their date
// order.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

const QList<CentrePageInfo> &centrePages()
{
    // centrePage indexes this list by the enum's value, so the entries must stay in CentrePage's
    // order; pages that are not a card kind have an empty kind.
    static const QList<CentrePageInfo> pages{
        {CentrePage::IdCard, QStringLiteral("充值卡"), QStringLiteral("充值卡会员明细表"), kMemberFx, CardKind::IdCard},
        {CentrePage::JiFenCard, QStringLiteral("积分卡"), QStringLiteral("积分卡会员明细表"), kJiFenFx, CardKind::JiFenCard},
        {CentrePage::GuaZhang, QStringLiteral("挂帐客户"), QStringLiteral("挂帐客户明细表"), kGuaZhangFx, {}},
        {CentrePage::JiCiCard, QStringLiteral("计次卡"), QStringLiteral("计次卡明细表"), kJiCiFx, CardKind::JiCiCard},
        {CentrePage::NorClient, QStringLiteral("非会员"), QStringLiteral("非会员客户明细表"), kClientServiceFx, {}},
        {CentrePage::CallCard, QStringLiteral("名片客户"), QStringLiteral("名片客户明细表"), kCallingCardFx, {}},
        {CentrePage::ShiDuanCard, QStringLiteral("时段卡"), QStringLiteral("时段卡明细表"), kJiCiFx, CardKind::ShiDuanCard},
    };
    return pages;
}

const CentrePageInfo &centrePage(CentrePage page)
{
    // The enum's value must be a valid index into centrePages.
    return centrePages().at(int(page));
}

QString analysisWindowOfKind(const QString &kind)
{
    // Searched in order with sameCode; the first match wins, and an unknown kind returns an empty
    // name.
    static const QList<QPair<QString, QString>> windows{
        {CardKind::IdCard, kMemberFx},          {CardKind::JiCiCard, kJiCiFx},           {CardKind::ShiDuanCard, kJiCiFx},
        {CardKind::JiFenCard, kJiFenFx},        {CustomerKind::GuaZhang, kGuaZhangFx},   {CustomerKind::CallCard, kCallingCardFx},
        {CustomerKind::NorClient, kClientServiceFx}};
    for (const auto &w : windows)
        if (sameCode(kind, w.first))
            return w.second;
    return {};
}

QList<QPair<QString, QString>> analysisWindows()
{
    // Each window appears once, with one caption covering both count and time-slot cards.
    return {{kMemberFx, QStringLiteral("充值卡会员")},   {kJiCiFx, QStringLiteral("计次卡与时段卡会员")},
            {kJiFenFx, QStringLiteral("积分卡会员")},    {kGuaZhangFx, QStringLiteral("挂帐会员")},
            {kCallingCardFx, QStringLiteral("名片客户")}, {kClientServiceFx, QStringLiteral("非会员顾客")}};
}

QList<members::MemberCard> ClientCentre::cards(const QString &cardKind) const
{
    return queryCards(cardKind, {});
}

QList<members::MemberCard> ClientCentre::queryCards(const QString &cardKind, const CentreCardQuery &q) const
{
    // The card kind is always the first condition and the first bound value; each filter that is
    // set appends an AND condition and its values in the same order.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE CardGroupID = ?")
                      .arg(members::memberCardSelectList(), m_ho.table(QStringLiteral("HY_Member")));
    QVariantList values{cardKind};
    // A condition is added only for non-empty trimmed text, and that text is bound once per
    // placeholder: faceOrCode " A01 " adds "(CardCode = ? OR CardFaceID = ?)" and binds "A01"
    // twice.
    const auto text = [&](const QString &typed, const QString &condition, int marks) {
        const QString t = typed.trimmed();
        if (t.isEmpty())
            return;
        sql += QStringLiteral(" AND ") + condition;
        for (int i = 0; i < marks; ++i)
            values << t;
    };
    // A date bound is added only when it is set, and both ends are inclusive.
    const auto from = [&](const std::optional<QDate> &d, const char *column, const char *op) {
        if (!d)
            return;
        sql += QStringLiteral(" AND %1 %2 ?").arg(QLatin1String(column), QLatin1String(op));
        values << dayText(*d);
    };
    // In the order the box lists them.
    text(q.faceOrCode, QStringLiteral("(CardCode = ? OR CardFaceID = ?)"), 2);
    text(q.clientName, QStringLiteral("ClientName = ?"), 1);
    text(q.adviser, QStringLiteral("(AdviserCode = ? OR AdviserName = ?)"), 2);
    text(q.seller, QStringLiteral("(SalerCode = ? OR SalerName = ?)"), 2);
    text(q.phone, QStringLiteral("Phone = ?"), 1);
    text(q.sex, QStringLiteral("Sex = ?"), 1);
    from(q.issuedFrom, "CreateDate", ">=");
    from(q.issuedTo, "CreateDate", "<=");
    from(q.startFrom, "StartDate", ">=");
    from(q.startTo, "StartDate", "<=");
    from(q.endFrom, "EndDate", ">=");
    from(q.endTo, "EndDate", "<=");
    text(q.cardTypeId, QStringLiteral("CardTypeID = ?"), 1);
    // The disabled, in-use and lost states go through text, so their codes are bound as values
    // rather than written into the SQL.
    switch (q.status) {
    case CentreCardQuery::Status::All:
        break;
    case CentreCardQuery::Status::Disabled:
        text(CardStatus::Disabled, QStringLiteral("isBlankOut = ?"), 1);
        break;
    case CentreCardQuery::Status::InUse:
        text(CardStatus::InUse, QStringLiteral("isBlankOut = ?"), 1);
        break;
    case CentreCardQuery::Status::Lost:
        text(CardStatus::Lost, QStringLiteral("isBlankOut = ?"), 1);
        break;
    case CentreCardQuery::Status::NotIssued:
        // A card not handed out yet has no start date.
        sql += QStringLiteral(" AND StartDate = ''");
        break;
    }
    sql += QStringLiteral(" ORDER BY CardCode");
    QSqlQuery query = m_ho.db.exec(sql, values);
    return members::memberCardsFrom(query);
}

QList<members::OnAccountClientRecord> ClientCentre::onAccountClients() const
{
    return members::loadOnAccountClients(m_ho);
}

QList<members::NonMemberClient> ClientCentre::nonMembers() const
{
    return members::loadNonMemberClients(m_ho);
}

QList<members::CallingCard> ClientCentre::callingCards() const
{
    return members::loadCallingCards(m_ho);
}

QList<members::CardType> ClientCentre::cardTypes() const
{
    QList<members::CardType> out;
    // Types are sorted by ID; ShowOrder is read into each CardType but does not affect the order.
    for (const QSqlRecord &r : m_ho.db.rows(QStringLiteral("SELECT CardTypeID, CardTypeName, ShowOrder FROM %1 ORDER BY CardTypeID")
                                                .arg(m_ho.table(QStringLiteral("HY_CardType")))))
        out << members::CardType{r.value(0).toString(), r.value(1).toString(), r.value(2).toInt()};
    return out;
}

bool ClientCentre::saveNonMemberCells(const members::NonMemberClient &client,
                                      const QList<QString members::NonMemberClient::*> &changed) const
{
    // Only the members named in changed are written for this client.
    return members::saveNonMemberClientColumns(m_ho, client, changed);
}

bool quickSearchMatches(const QStringList &values, const QString &text)
{
    // Empty text matches every row; otherwise prefixFilterPasses decides from the row's values.
    return text.isEmpty() || members::prefixFilterPasses(values, text);
}

QStringList quickSearchValues(const members::MemberCard &c)
{
    // A card offers its face number, card number, holder and three phone fields to the quick
    // filter.
    return {c.CardFaceID, c.CardCode, c.ClientName, c.Phone, c.Fax, c.HomePhone};
}

QStringList quickSearchValues(const members::OnAccountClientRecord &c)
{
    return {c.WldwID, c.UnitName, c.Phone, c.Fax, c.HomePhone};
}

QStringList quickSearchValues(const members::NonMemberClient &c)
{
    return {c.ClientName, c.Phone, c.Mobile};
}

QStringList quickSearchValues(const members::CallingCard &c)
{
    return {c.Name, c.Phone, c.Fax, c.Mobile};
}

} // namespace lumba::customer
