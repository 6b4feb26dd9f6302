/*
 * Bulk-fills the member, client and card-value log tables with set-based INSERT ... SELECT
 * statements over a generated series of numbers. There is one statement per table inside one
 * transaction, and the planner statistics are refreshed afterwards. storedValueRecharge builds a
 * fixed cash recharge request for the recharge benchmarks.
 */
#include "bench/CardLogData.h"

namespace lumba::bench {

// Cards of the four kinds, a twentieth of them on-account clients, and a
// log spread over them: two stores, consumption, recharges and points.
void fillCardLog(Db &db, int cards, int logRows)
{
    const bool pg = db.isPostgres();
    // cards = 100 gives 5 clients and 95 members. With cards below 20, there is still one client:
    // cards = 10 gives 1 client and 9 members.
    const int clients = qMax(1, cards / 20);
    const int members = cards - clients;
    // Both forms yield g from 0 to %1 inclusive, which is why callers pass the row count minus
    // one.
    const QString series = pg ? QStringLiteral("generate_series(0, %1) AS s(g)")
                              : QStringLiteral("(WITH RECURSIVE s(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM s WHERE g < %1) SELECT g FROM s) s");
    // Codes are padded to seven digits: 19 becomes 'C0000019', and the client numbered 0 becomes
    // 'W0000000'.
    const QString memberCode = pg ? QStringLiteral("'C' || lpad(CAST(%1 AS TEXT), 7, '0')") : QStringLiteral("printf('C%07d', %1)");
    const QString clientCode = pg ? QStringLiteral("'W' || lpad(CAST(%1 AS TEXT), 7, '0')") : QStringLiteral("printf('W%07d', %1)");
    // Only the argument is substituted; "% 4" has a space after the sign and is left as SQL
    // modulo.
    const QString kindOf = QStringLiteral("CASE %1 % 4 WHEN 0 THEN 'IdCard' WHEN 1 THEN 'JiFenCard' WHEN 2 THEN 'JiCiCard' ELSE 'ShiDuanCard' END");
    Db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, MoneyOrTimes,"
                           " NowJiFen, XFMoneyOrTimes, CzSumMoney, HotelID) SELECT %1, %1, %2, 'T1', '金卡', 0, 0, 0, 0, '01' FROM %3")
                .arg(memberCode.arg(QStringLiteral("g")), kindOf.arg(QStringLiteral("g")), series.arg(members - 1)));
    db.exec(QStringLiteral("INSERT INTO HY_QianYueKF (WldwID, UnitName, GuaZhangMoney, NowJiFen, XFMoneyOrTimes, HotelID)"
                           " SELECT %1, '协议单位', 0, 0, 0, '01' FROM %2")
                .arg(clientCode.arg(QStringLiteral("g")), series.arg(clients - 1)));
    // Row g belongs to card c = g * 7919 mod cards: a card's rows lie all over the log.
    const QString c = QStringLiteral("((CAST(g AS BIGINT) * 7919) % %1)").arg(cards);
    // With cards = 100, row 1 gets c = 7919 % 100 = 19, below 95 members, so it goes to card
    // C0000019 of kind ShiDuanCard. Row 5 gets c = 39595 % 100 = 95, which is a client, so it goes
    // to W0000000 with CardTypeID GuaZhang.
    db.exec(QStringLiteral(
                "INSERT INTO HY_CardValueOpLog (CardOpLsh, FkHotelID, HotelID, HotelName, CardTypeID, OpTypeFlag, MokuanID,"
                " CKSN, CardCode, CardFaceID, ClientName, CardGroupID, CardGroupName, OldJiFenValue, OldCardValue,"
                " JiFenValue, CardValue, NowJiFenValue, NowCardValue, ZsCardValue, Operator, CreateDate, CreateTime, Memo,"
                " CheckoutDate, BanCiName, GzCheckMoney)"
                " SELECT 'L' || CAST(g AS TEXT), '01', CASE WHEN g % 3 = 0 THEN '02' ELSE '01' END, '沐足养生会所',"
                " CASE WHEN %1 < %2 THEN %3 ELSE 'GuaZhang' END,"
                " CASE (g / 7) % 5 WHEN 1 THEN 'CZ' WHEN 3 THEN 'JF' ELSE 'XF' END, 'SN', 'SN240305' || CAST(g % 10000 AS TEXT),"
                " CASE WHEN %1 < %2 THEN %4 ELSE %5 END, 'F', '会员', 'T1', '金卡', 0, 0,"
                " g % 13, (g % 997 - 500) / 10.0, 0, 0, CASE WHEN g % 11 = 0 THEN 5 ELSE 0 END, '收银员', '2024-03-05', '10:00',"
                " '结帐', '2024-03-05', '早班', CASE WHEN g % 7 = 0 THEN -1 ELSE 0 END FROM %6")
                .arg(c, QString::number(members), kindOf.arg(c), memberCode.arg(c),
                     clientCode.arg(QStringLiteral("(%1 - %2)").arg(c).arg(members)), series.arg(logRows - 1)));
    // The statistics pass runs after the commit, since PostgreSQL does not allow VACUUM inside a
    // transaction block.
    tx.commit();
    db.exec(pg ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

} // namespace lumba::bench

namespace lumba::bench {

members::RechargeRequest storedValueRecharge(const members::MemberCard &card, const QString &ckSn,
                                             const QString &tag, const QString &day, const QString &endDate)
{
    members::RechargeRequest r;
    r.kind = members::RechargeKind::StoredValue;
    r.card = card;
    // The typed number is the card's own code. The creation, opening and checkout dates all take
    // the given day.
    r.typedNumber = card.CardCode;
    r.amountReceived = Money::fromYuan(100);
    r.value = Money::fromYuan(100);
    r.endDate = endDate;
    r.payment = {QStringLiteral("XianJin"), QStringLiteral("现金"), std::nullopt};
    r.keMuId = members::kRechargeKeMuId;
    r.keMuName = QStringLiteral("充值卡充值");
    r.ckSn = ckSn;
    r.createDate = day;
    r.openedDate = day;
    r.memo = tag;
    r.checkoutDate = day;
    r.banCiName = QStringLiteral("早班");
    return r;
}

} // namespace lumba::bench
