/*
 * Builds the member ranking report in two head-office reads. The card-value log rows chosen by the
 * caller's conditions are summed per card and kind into a hash. Then the member rows of the chosen
 * kinds are scanned in card-code order, and each one that finds sums becomes a RankingRow.
 * rankingCardKinds maps the report's kind choice to the stored kinds, and rankingPeriod gives the
 * memo text each row carries.
 */
#include "members/MemberRanking.h"

#include "core/Db.h"

#include <QHash>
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
    // An unknown kind choice gives an empty report without touching the database.
    if (kinds.isEmpty())
        return {};
    // One placeholder per kind, so the kinds are bound as values in the member query's IN list;
    // "ALL", for example, gives "?, ?, ?".
    QStringList marks;
    QVariantList kindValues;
    for (const QString &k : kinds) {
        marks << QStringLiteral("?");
        kindValues << k;
    }
    // The log rows summed per card number and the kind they were written
    // under, keyed as the database compares codes (without regard to case).
    struct Sums
    {
        Money cz, zs, xf, jf;
    };
    // A log row of code "ab01 " under "jicicard" and a member "AB01" of kind "JiCiCard" meet at
    // the same key; the newline keeps the code and the kind from running together.
    auto keyOf = [](const QString &code, const QString &kind) {
        return code.trimmed().toCaseFolded() + QLatin1Char('\n') + kind.trimmed().toCaseFolded();
    };
    QHash<QString, Sums> sums;
    {
        QSqlQuery q = ho.db.exec(
            QStringLiteral("SELECT CardCode, CardTypeID, "
                           "SUM(CASE WHEN OpTypeFlag = 'CZ' THEN CardValue ELSE 0 END), SUM(ZsCardValue), "
                           "SUM(CASE WHEN OpTypeFlag = 'XF' THEN CardValue ELSE 0 END), SUM(JiFenValue) "
                           "FROM %1 WHERE %2 GROUP BY CardCode, CardTypeID")
                .arg(ho.table(logConditions.table), logConditions.conditions),
            logConditions.values);
        while (q.next())
            sums.insert(keyOf(q.value(0).toString(), q.value(1).toString()),
                        {Money::fromVariant(q.value(2)), Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4)),
                         Money::fromVariant(q.value(5))});
    }
    QList<RankingRow> out;
    // Without log rows no card can qualify, so the member query is not run.
    if (sums.isEmpty())
        return out;
    // Every card of the kind choice takes the sums written under its own
    // kind; a card without rows has none and is left out.
    QSqlQuery q = ho.db.exec(QStringLiteral("SELECT CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName "
                                            "FROM %1 WHERE CardGroupID IN (%2) ORDER BY CardCode")
                                 .arg(ho.table(QStringLiteral("HY_Member")), marks.join(QStringLiteral(", "))),
                             kindValues);
    while (q.next()) {
        // Column 2, the member's CardGroupID, is the kind looked up here, the same column the IN
        // list filters on.
        const auto found = sums.constFind(keyOf(q.value(0).toString(), q.value(2).toString()));
        if (found == sums.constEnd())
            continue;
        RankingRow r;
        r.CardCode = q.value(0).toString();
        r.CardFaceID = q.value(1).toString();
        // The member's columns are crossed into the row's names: CardGroupID goes to CardTypeID,
        // CardTypeID to CardGroupID and CardTypeName to CardGroupName.
        r.CardTypeID = q.value(2).toString();
        r.CardGroupID = q.value(3).toString();
        r.CardGroupName = q.value(4).toString();
        r.ClientName = q.value(5).toString();
        r.ChongZhiValue = found->cz;
        r.CzZsCardValue = found->zs;
        r.XiaoFeiValue = found->xf;
        r.JiFenValue = found->jf;
        r.Memo = period;
        out << r;
    }
    return out;
}

} // namespace lumba::members
