#include "members/MemberRanking.h"

#include "core/Db.h"

#include <QSqlQuery>
#include <QStringList>

namespace lumba::members {

QStringList rankingCardKinds(const QString &cardKind)
{
    if (cardKind == QLatin1String("ALL"))
        return {QStringLiteral("IdCard"), QStringLiteral("JiCiCard"), QStringLiteral("ShiDuanCard")};
    if (cardKind == QLatin1String("IdCard"))
        return {QStringLiteral("IdCard")};
    if (cardKind == QLatin1String("JiCiCard"))
        return {QStringLiteral("JiCiCard"), QStringLiteral("ShiDuanCard")};
    return {};
}

QString rankingPeriod(const QString &start, const QString &end)
{
    return start + QStringLiteral(" 至 ") + end;
}

QList<RankingRow> BuildRanking(const HeadOfficeDb &ho, const BoundQuery &logConditions, const QString &cardKind,
                               const QString &period)
{
    const QStringList kinds = rankingCardKinds(cardKind);
    if (kinds.isEmpty())
        return {};
    QStringList marks;
    QVariantList kindValues;
    for (const QString &k : kinds) {
        marks << QStringLiteral("?");
        kindValues << k;
    }
    // The log rows are summed per card number and the kind they were
    // written under; a card takes the sums written under its own kind.
    const QString sql =
        QStringLiteral("SELECT m.CardCode, m.CardFaceID, m.CardGroupID, m.CardTypeID, m.CardTypeName, m.ClientName, "
                       "l.cz, l.zs, l.xf, l.jf FROM %1 m JOIN ("
                       "SELECT CardCode, CardTypeID, "
                       "SUM(CASE WHEN OpTypeFlag = 'CZ' THEN COALESCE(CardValue, 0) ELSE 0 END) AS cz, "
                       "SUM(COALESCE(ZsCardValue, 0)) AS zs, "
                       "SUM(CASE WHEN OpTypeFlag = 'XF' THEN COALESCE(CardValue, 0) ELSE 0 END) AS xf, "
                       "SUM(COALESCE(JiFenValue, 0)) AS jf "
                       "FROM %2 WHERE %3 GROUP BY CardCode, CardTypeID) l "
                       "ON l.CardCode = m.CardCode AND l.CardTypeID = m.CardGroupID "
                       "WHERE m.CardGroupID IN (%4) ORDER BY m.CardCode")
            .arg(ho.table(QStringLiteral("HY_Member")), ho.table(logConditions.table), logConditions.conditions,
                 marks.join(QStringLiteral(", ")));
    QList<RankingRow> out;
    QSqlQuery q = ho.db.exec(sql, logConditions.values + kindValues);
    while (q.next()) {
        RankingRow r;
        r.CardCode = q.value(0).toString();
        r.CardFaceID = q.value(1).toString();
        r.CardTypeID = q.value(2).toString();
        r.CardGroupID = q.value(3).toString();
        r.CardGroupName = q.value(4).toString();
        r.ClientName = q.value(5).toString();
        r.ChongZhiValue = Money::fromVariant(q.value(6));
        r.CzZsCardValue = Money::fromVariant(q.value(7));
        r.XiaoFeiValue = Money::fromVariant(q.value(8));
        r.JiFenValue = Money::fromVariant(q.value(9));
        r.Memo = period;
        out << r;
    }
    return out;
}

} // namespace lumba::members
