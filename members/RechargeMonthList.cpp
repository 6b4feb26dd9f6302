/*
 * Lists a month's recharge (CZ) rows of the card-value log and rebuilds their slip and card face
 * for reprinting. rechargeMonthStatement binds the month as a CreateDate prefix, and
 * readRechargeRows maps the columns of kColumns by position. rechargeListTotals adds up the
 * amounts. rechargeReprintLines lays out numbered slip lines, while reprintCard and
 * rechargeReprintFace find the row's card and build its face text. Kinds are always compared by
 * isKind.
 */
#include "members/RechargeMonthList.h"

#include "core/CardValueLog.h"
#include "core/Db.h"
#include "members/CardStore.h"
#include "members/MemberEntrance.h"

#include <QSqlRecord>

namespace lumba::members {

namespace {

// The indices in readRechargeRows follow this column order.
const QString kColumns = QStringLiteral("CardOpLsh, HotelID, CardTypeID, CardGroupName, CardCode, CardFaceID, ClientName, "
                                        "OldCardValue, CardValue, NowCardValue, ZsCardValue, CheckTypeName, CreateDate, "
                                        "Operator");

// Stray spaces or a different letter case in a stored kind still match.
bool isKind(const QString &value, const QString &kind)
{
    return value.trimmed().compare(kind, Qt::CaseInsensitive) == 0;
}

QString amount(Money m)
{
    return m.toString(2);
}

// The value lines of a row's kind, from line 13 on, two lines apart.
QStringList valueLines(const RechargeListRow &r)
{
    // For a stored-value card, the money received is CardValue minus the bonus: CardValue 550 with
    // ZsCardValue 50 shows 500 received and 50 bonus. Count cards show ZsCardValue as the money
    // and CardValue as the count. Other kinds get no value lines.
    if (isKind(r.CardTypeID, CardKind::IdCard))
        return {QStringLiteral("充前余额:") + amount(r.OldCardValue), QStringLiteral("收到金额:") + amount(r.CardValue - r.ZsCardValue),
                QStringLiteral("优惠金额:") + amount(r.ZsCardValue), QStringLiteral("充后金额:") + amount(r.NowCardValue)};
    if (isKind(r.CardTypeID, CardKind::JiCiCard))
        return {QStringLiteral("充前次数:") + amount(r.OldCardValue), QStringLiteral("收到金额:") + amount(r.ZsCardValue),
                QStringLiteral("充值次数:") + amount(r.CardValue), QStringLiteral("充后次数:") + amount(r.NowCardValue)};
    if (isKind(r.CardTypeID, CardKind::ShiDuanCard))
        return {QStringLiteral("收到金额:") + amount(r.ZsCardValue), QStringLiteral("赠送次数:") + amount(r.CardValue)};
    return {};
}

} // namespace

QString rechargeMonthPrefix(const QDate &day)
{
    // The trailing dash keeps the text a prefix of "yyyy-MM-dd" dates within that month.
    return day.toString(QStringLiteral("yyyy-MM-"));
}

BoundQuery rechargeMonthStatement(const QString &monthPrefix)
{
    // The LIKE escapes with '!', so the bound pattern has to escape its wildcards with '!'. Rows
    // come out by date, then time, then key.
    return {QStringLiteral("HY_CardValueOpLog"), QStringLiteral("OpTypeFlag = ? AND CreateDate LIKE ? ESCAPE '!'"),
            QVariantList{CardValueOpType::CZ, likePrefixPattern(monthPrefix)},
            QStringLiteral("CreateDate, CreateTime, CardOpLsh")};
}

QList<RechargeListRow> readRechargeRows(const HeadOfficeDb &headOffice, const BoundQuery &statement)
{
    QList<RechargeListRow> out;
    for (const QSqlRecord &r : headOffice.db.rows(statement.select(headOffice, kColumns), statement.values)) {
        RechargeListRow row;
        row.CardOpLsh = r.value(0).toString();
        row.HotelID = r.value(1).toString();
        row.CardTypeID = r.value(2).toString();
        row.CardGroupName = r.value(3).toString();
        row.CardCode = r.value(4).toString();
        row.CardFaceID = r.value(5).toString();
        row.ClientName = r.value(6).toString();
        row.OldCardValue = Money::fromVariant(r.value(7));
        row.CardValue = Money::fromVariant(r.value(8));
        row.NowCardValue = Money::fromVariant(r.value(9));
        row.ZsCardValue = Money::fromVariant(r.value(10));
        row.CheckTypeName = r.value(11).toString();
        row.CreateDate = r.value(12).toString();
        row.Operator = r.value(13).toString();
        out << row;
    }
    return out;
}

RechargeListTotals rechargeListTotals(const QList<RechargeListRow> &rows)
{
    RechargeListTotals t;
    for (const RechargeListRow &r : rows) {
        t.CardValue += r.CardValue;
        t.ZsCardValue += r.ZsCardValue;
    }
    return t;
}

QList<SlipLine> rechargeReprintLines(const QString &storeName, const RechargeListRow &row)
{
    QList<SlipLine> out{{1, QStringLiteral("  ") + storeName, 13},
                        {3, QStringLiteral("  充值交易凭证")},
                        {5, QString(52, QLatin1Char('-'))},
                        {7, QStringLiteral("充值日期:") + row.CreateDate},
                        {9, QStringLiteral("卡面编号:") + row.CardFaceID},
                        {11, QStringLiteral("持卡姓名:") + row.ClientName}};
    // last is the last line number used. A stored-value card's four value lines take 13 to 19,
    // which puts settlement on 21, the operator on 23 and the signature on 25. A kind without
    // value lines puts settlement on 13.
    int last = 11;
    for (const QString &text : valueLines(row)) {
        last += 2;
        out.append({last, text});
    }
    out.append({last + 2, QStringLiteral("结算方式:") + row.CheckTypeName});
    out.append({last + 4, QStringLiteral("操 作 员:") + row.Operator});
    out.append({last + 6, QStringLiteral("客人签名:")});
    return out;
}

std::optional<MemberCard> reprintCard(const HeadOfficeDb &headOffice, const RechargeListRow &row)
{
    // On-account rows and rows without a card code have no card, so they skip the lookup.
    if (isKind(row.CardTypeID, CardKind::GuaZhang) || row.CardCode.trimmed().isEmpty())
        return std::nullopt;
    return CardStore(headOffice.db).card(row.CardCode.trimmed());
}

QString rechargeReprintFace(const MemberCard &card, const RechargeListRow &row, const CardFootLines &foot)
{
    QStringList values;
    // The stored-value case is chosen by the card's CardGroupID, the count cases by the row's
    // CardTypeID. When none of them matches, the face has only its head and foot lines.
    if (isKind(card.CardGroupID, CardKind::IdCard))
        values = {QStringLiteral("卡中原值:") + plainNumber(row.OldCardValue), QStringLiteral("本次充值:") + plainNumber(row.CardValue),
                  QStringLiteral("优惠金额:") + plainNumber(row.ZsCardValue), QStringLiteral("充后金额:") + plainNumber(row.NowCardValue)};
    else if (isKind(row.CardTypeID, CardKind::JiCiCard))
        values = {QStringLiteral("原先次数:") + plainNumber(row.OldCardValue), QStringLiteral("本次充值:") + plainNumber(row.CardValue),
                  QStringLiteral("收到金额:") + plainNumber(row.ZsCardValue), QStringLiteral("充后次数:") + plainNumber(row.NowCardValue)};
    else if (isKind(row.CardTypeID, CardKind::ShiDuanCard))
        values = {QStringLiteral("赠送次数:") + plainNumber(row.CardValue), QStringLiteral("收到金额:") + plainNumber(row.ZsCardValue)};

    QStringList lines = cardFaceHeadLines(foot);
    if (!values.isEmpty()) {
        // The reprint adds no points, so the original and the total both show the card's current
        // NowJiFen.
        lines << QString() << QStringLiteral("会员卡种:") + card.CardTypeName << QStringLiteral("卡面编号:") + card.CardFaceID
              << QStringLiteral("原有积分:") + plainNumber(card.NowJiFen) << QStringLiteral("本次积分:0")
              << QStringLiteral("累计积分:") + plainNumber(card.NowJiFen) << QString() << QString(23, QLatin1Char('*')) << QString();
        lines += values;
        lines << QStringLiteral("充值日期:") + row.CreateDate << QStringLiteral("卡有效期:") + card.EndDate << QString();
    }
    lines += cardFaceFootLines(foot);
    return cardFaceText(lines);
}

} // namespace lumba::members
