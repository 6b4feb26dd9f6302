#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Prompter.h"

#include <QDateTime>
#include <QStringList>
#include <exception>

namespace lumba {

QString cardOpLshFor(const QString &hotelId, const QDateTime &moment)
{
    return hotelId + moment.toString(QStringLiteral("yyMMdd")) + moment.toString(QStringLiteral("HHmmsszzz"));
}

namespace {

bool logKeyTaken(Db &db, const QString &key)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardOpLsh = ?"), {key}).toInt() > 0;
}

// How many milliseconds a key may move on before giving up: far more than
// one store writes in a burst, small enough to end a runaway loop.
constexpr int kMaxKeySteps = 1000;

} // namespace

CardLogResult appendCardValueLog(Db &zd, const OperatorSession &op, const Clock &clock,
                                 const CardValueChange &c, QString *cardOpLshOut)
{
    const bool client = c.cardKind == CardKind::GuaZhang;
    const auto card = client
        ? zd.row(QStringLiteral("SELECT CardTypeID, CardTypeName, WldwID AS CardFaceID, UnitName AS ClientName, "
                                "NowJiFen, GuaZhangMoney AS CardValue, HotelID FROM HY_QianYueKF WHERE WldwID = ?"),
                 {c.cardCode})
        : zd.row(QStringLiteral("SELECT CardTypeID, CardTypeName, CardFaceID, ClientName, "
                                "NowJiFen, MoneyOrTimes AS CardValue, HotelID FROM HY_Member WHERE CardCode = ?"),
                 {c.cardCode});
    if (!card)
        return CardLogResult::NoCardRow;

    const QDateTime now = clock.now();
    const Money nowJiFen = Money::fromVariant(card->value(QStringLiteral("NowJiFen")));
    const Money value = Money::fromVariant(card->value(QStringLiteral("CardValue")));

    QStringList columns;
    QVariantList values;
    auto set = [&](const char *column, const QVariant &v) {
        columns << QLatin1String(column);
        values << v;
    };
    const QString empty = QStringLiteral("");
    set("FkHotelID", card->value(QStringLiteral("HotelID")).toString());
    set("HotelID", op.hotelId());
    set("HotelName", op.hotelName());
    set("CardTypeID", c.cardKind);
    set("OpTypeFlag", c.opType);
    set("MokuanID", QStringLiteral("SN"));
    set("CKSN", c.ckSn);
    for (const char *blank : {"AccountID", "AccountName", "CheckTypeID", "CheckTypeName", "KeMuID", "KeMuName",
                              "ZhaiYaoID", "ZhaiYaoName", "GzCheckDate", "GzCheckOperator", "SalerCode", "SalerName"})
        set(blank, empty);
    set("CardCode", c.cardCode);
    set("CardFaceID", card->value(QStringLiteral("CardFaceID")).toString());
    set("ClientName", card->value(QStringLiteral("ClientName")).toString());
    set("CardGroupID", card->value(QStringLiteral("CardTypeID")).toString());
    set("CardGroupName", card->value(QStringLiteral("CardTypeName")).toString());
    set("OldJiFenValue", QVariant::fromValue(nowJiFen - c.jiFenDelta));
    set("JiFenValue", QVariant::fromValue(c.jiFenDelta));
    set("NowJiFenValue", QVariant::fromValue(nowJiFen));
    set("CardValue", QVariant::fromValue(c.valueDelta));
    // The balance before and after: the card's value for stored-value and
    // count cards and for on-account clients, 0 for points and time-period
    // cards, and nothing for any other kind.
    if (c.cardKind == CardKind::IdCard || c.cardKind == CardKind::JiCiCard || client) {
        set("OldCardValue", QVariant::fromValue(value - c.valueDelta));
        set("NowCardValue", QVariant::fromValue(value));
    } else if (c.cardKind == CardKind::JiFenCard || c.cardKind == CardKind::ShiDuanCard) {
        set("OldCardValue", QVariant::fromValue(Money()));
        set("NowCardValue", QVariant::fromValue(Money()));
    }
    set("ZsCardValue", QVariant::fromValue(Money()));
    set("Operator", op.employeName());
    set("CreateDate", now.toString(QStringLiteral("yyyy-MM-dd")));
    set("CreateTime", now.toString(QStringLiteral("HH:mm")));
    set("isAudit", QStringLiteral("y"));
    set("isTransfer", QStringLiteral("n"));
    set("Memo", c.memo);
    set("CheckoutDate", c.checkoutDate);
    set("BanCiName", c.banCiName);
    set("isChoiced", QStringLiteral("y"));
    set("isGzCheck", QStringLiteral("n"));
    set("GzCheckMoney", QVariant::fromValue(Money()));
    set("SaleTcMoney", QVariant::fromValue(Money()));
    set("isInvoice", QStringLiteral("n"));

    columns.prepend(QStringLiteral("CardOpLsh"));
    const QString insert = QStringLiteral("INSERT INTO HY_CardValueOpLog (%1) VALUES (%2)")
                               .arg(columns.join(QLatin1Char(',')),
                                    QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    const QString stamp = client ? QStringLiteral("UPDATE HY_QianYueKF SET PrvRealDate = ? WHERE WldwID = ?")
                                 : QStringLiteral("UPDATE HY_Member SET PrvRealDate = ? WHERE CardCode = ?");
    const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));

    QDateTime keyMoment = now;
    for (int step = 0;; ++step, keyMoment = keyMoment.addMSecs(1)) {
        const QString key = cardOpLshFor(op.hotelId(), keyMoment);
        if (step < kMaxKeySteps && logKeyTaken(zd, key))
            continue;
        // The row and the stamp go in together; a savepoint when the caller
        // holds a transaction, so a lost race on the key undoes only this try.
        Db::Transaction tx(zd);
        try {
            QVariantList params = values;
            params.prepend(key);
            zd.exec(insert, params);
            zd.exec(stamp, {today, c.cardCode});
            tx.commit();
            if (cardOpLshOut)
                *cardOpLshOut = key;
            return CardLogResult::Written;
        } catch (const DbError &) {
            tx.rollback();
            // Another workstation took the key between the look and the
            // insert: try the next millisecond. Any other failure is the caller's.
            if (step >= kMaxKeySteps || !logKeyTaken(zd, key))
                throw;
        }
    }
}

CardLogResult WriteCardValueLog(AppContext &ctx, const CardValueChange &change)
{
    if (!ctx.PubDM.openHeadOffice(&ctx.prompter))
        return CardLogResult::HeadOfficeUnreachable;
    return appendCardValueLog(ctx.PubDM.ZdAdoConn(), ctx.session, ctx.clock, change);
}

int CardRebuildCounts::total() const
{
    int sum = 0;
    for (int n : steps)
        sum += n;
    return sum;
}

namespace {

// One step of the rebuild: the rows of `table` of the given kinds whose
// cached columns differ from the sums of the matching log rows.
struct RebuildStep
{
    QString table;     // HY_Member or HY_QianYueKF
    QString keyColumn; // CardCode or WldwID
    QStringList rowKinds;    // HY_Member.CardGroupID; empty for the on-account clients
    QStringList logKinds;    // HY_CardValueOpLog.CardTypeID
    QString opType;          // empty = every operation
    bool thisStoreOnly = false;
    QList<QPair<QString, QString>> sets; // cached column, sum expression over the log
};

QString placeholders(int n)
{
    return QStringList(n, QStringLiteral("?")).join(QLatin1Char(','));
}

int runStep(Db &db, const RebuildStep &s, const QString &hotelId)
{
    QStringList sums;
    QStringList assigns;
    QStringList differs;
    QVariantList params;
    for (int i = 0; i < s.sets.size(); ++i) {
        const QString alias = QStringLiteral("v%1").arg(i);
        // Rounded to the four decimals of the columns, so that a sum that
        // the database adds up in binary compares equal to the same amount.
        sums << QStringLiteral("ROUND(COALESCE(%1, 0), 4) AS %2").arg(s.sets[i].second, alias);
        assigns << QStringLiteral("%1 = s.%2").arg(s.sets[i].first, alias);
        differs << QStringLiteral("%1.%2 IS NULL OR ROUND(%1.%2, 4) <> s.%3").arg(s.table, s.sets[i].first, alias);
    }
    QString where = QStringLiteral("CardTypeID IN (%1)").arg(placeholders(s.logKinds.size()));
    for (const QString &k : s.logKinds)
        params << k;
    if (!s.opType.isEmpty()) {
        where += QStringLiteral(" AND OpTypeFlag = ?");
        params << s.opType;
    }
    if (s.thisStoreOnly) {
        where += QStringLiteral(" AND HotelID = ?");
        params << hotelId;
    }
    QString rowFilter;
    if (!s.rowKinds.isEmpty()) {
        rowFilter = QStringLiteral(" AND %1.CardGroupID IN (%2)").arg(s.table, placeholders(s.rowKinds.size()));
        for (const QString &k : s.rowKinds)
            params << k;
    }
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 FROM (SELECT CardCode, %3 FROM HY_CardValueOpLog WHERE %4 GROUP BY CardCode) s "
                       "WHERE %1.%5 = s.CardCode%6 AND (%7)")
            .arg(s.table, assigns.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), where, s.keyColumn,
                 rowFilter, differs.join(QStringLiteral(" OR ")));
    return db.execAffected(sql, params);
}

} // namespace

CardRebuildCounts rebuildCardBalances(Db &db, const QString &hotelId)
{
    const QString member = QStringLiteral("HY_Member");
    const QString client = QStringLiteral("HY_QianYueKF");
    const QString code = QStringLiteral("CardCode");
    const QString wldw = QStringLiteral("WldwID");
    const QStringList idCard{CardKind::IdCard};
    const QStringList jiFen{CardKind::JiFenCard};
    const QStringList uses{CardKind::JiCiCard, CardKind::ShiDuanCard};
    const QStringList guaZhang{CardKind::GuaZhang};
    const QString xf = CardValueOpType::XF;
    const QString cz = CardValueOpType::CZ;
    const QString sumValue = QStringLiteral("SUM(CardValue)");
    const QString sumPoints = QStringLiteral("SUM(JiFenValue)");

    const RebuildStep steps[9] = {
        {member, code, idCard, idCard, {}, false, {{QStringLiteral("MoneyOrTimes"), sumValue}, {QStringLiteral("NowJiFen"), sumPoints}}},
        // Stored-value consumption is logged negative: the total is its opposite.
        {member, code, idCard, idCard, xf, true, {{QStringLiteral("XFMoneyOrTimes"), QStringLiteral("-SUM(CardValue)")}}},
        {member, code, idCard, idCard, cz, true, {{QStringLiteral("CzSumMoney"), sumValue}}},
        {member, code, jiFen, jiFen, xf, true, {{QStringLiteral("XFMoneyOrTimes"), sumValue}}},
        {member, code, jiFen, jiFen, {}, false, {{QStringLiteral("NowJiFen"), sumPoints}}},
        {member, code, uses, uses, {}, false, {{QStringLiteral("MoneyOrTimes"), sumValue}, {QStringLiteral("NowJiFen"), sumPoints}}},
        {member, code, uses, uses, cz, true, {{QStringLiteral("CzSumMoney"), QStringLiteral("SUM(ZsCardValue)")}}},
        // An on-account client's balance: the amounts put on account together
        // with the (negative) settled amounts.
        {client, wldw, {}, guaZhang, xf, false,
         {{QStringLiteral("GuaZhangMoney"), QStringLiteral("SUM(COALESCE(CardValue, 0) + COALESCE(GzCheckMoney, 0))")},
          {QStringLiteral("NowJiFen"), sumPoints}}},
        {client, wldw, {}, guaZhang, xf, false, {{QStringLiteral("XFMoneyOrTimes"), sumValue}}},
    };

    CardRebuildCounts counts;
    Db::Transaction tx(db);
    // Card writers wait until the rebuild is done, and the rebuild starts
    // only once the writers already at work have committed: every sum then
    // covers every charge whose card row it overwrites. SQLite's immediate
    // transaction already holds the database's write lock.
    if (db.isPostgres())
        db.exec(QStringLiteral("LOCK TABLE HY_Member, HY_QianYueKF IN SHARE ROW EXCLUSIVE MODE"));
    for (int i = 0; i < 9; ++i)
        counts.steps[i] = runStep(db, steps[i], hotelId);
    tx.commit();
    return counts;
}

bool RecalcCardBalances(AppContext &ctx)
{
    if (!ctx.PubDM.openHeadOffice(nullptr))
        return false;
    rebuildCardBalances(ctx.PubDM.ZdAdoConn(), ctx.session.hotelId());
    return true;
}

} // namespace lumba
