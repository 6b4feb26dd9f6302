/*
 * Changes and clears member points on the head office and lists those changes. adjustPoints finds
 * one card by the entered number, adds the signed points with a single UPDATE ... RETURNING and
 * writes a JF row into the card-value log in the same transaction. resetPointsOfKind zeroes every
 * holder of a kind with one INSERT ... SELECT of JF rows and then one UPDATE, after locking the
 * holders on Postgres. pointsLog reads a store's JF rows back for a period. Each writer opens its
 * own Db::Transaction and calls commit only as its last step; every refusal returns before that
 * step.
 */
#include "members/PointsAdjust.h"
#include "core/RecordValues.h"

#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/TimeStampedKey.h"
#include "members/CardLogEntry.h"
#include "members/CardStore.h"

#include <QSqlRecord>

namespace lumba::members {

namespace {

using values::money;

} // namespace

PointsAdjustResult adjustPoints(const HeadOfficeDb &ho, const PointsAdjustRequest &r, const OperatorSession &op,
                                const Clock &clock)
{
    PointsAdjustResult out;
    // The number is trimmed first, so an entry of only spaces is refused before any transaction is
    // opened.
    const QString number = r.number.trimmed();
    if (number.isEmpty()) {
        out.status = PointsAdjustStatus::MissingNumber;
        out.message = QStringLiteral("请输入卡面编号/卡芯编号!");
        return out;
    }
    Db &db = ho.db;
    // The lookup and the update run in one transaction, so the card found is the card that gets
    // changed.
    Db::Transaction tx(db);
    const CardMatches found = CardStore(db).find(number);
    if (found.isEmpty()) {
        out.status = PointsAdjustStatus::NotFound;
        out.message = QStringLiteral("该卡不存在!");
        return out;
    }
    // When several cards match the number, the change is refused rather than given to any one of
    // them.
    if (found.count() > 1) {
        out.status = PointsAdjustStatus::Ambiguous;
        out.message = found.duplicatesMessage();
        return out;
    }
    // One increment from the points as they stand: a change made at
    // another workstation meanwhile is added to, not overwritten.
    const auto after = db.row(QStringLiteral("UPDATE %1 SET NowJiFen = ROUND(COALESCE(NowJiFen, 0) + CAST(? AS NUMERIC), 4), "
                                             "isTransfer = 'n' WHERE CardCode = ? "
                                             "RETURNING NowJiFen, HotelID, CardFaceID, ClientName, CardGroupID, CardTypeID, "
                                             "CardTypeName")
                                  .arg(ho.table(QStringLiteral("HY_Member"))),
                              {money(r.points), found.first()->CardCode});
    if (!after) { // the card was renumbered or removed since the lookup
        out.status = PointsAdjustStatus::NotFound;
        out.message = QStringLiteral("该卡不存在!");
        return out;
    }
    // From here on, the values come from the RETURNING row, not from the lookup. The log's
    // CardTypeID takes the card's CardGroupID (value 4), and the log's CardGroupID and
    // CardGroupName take the card's CardTypeID and CardTypeName (values 5 and 6).
    out.cardCode = found.first()->CardCode;
    out.newPoints = Money::fromVariant(after->value(0));
    // The points before are worked back from the stored result. For example, NowJiFen returned as
    // 130 after adding 30 gives 100. A change made elsewhere just before this one is counted in
    // the points before.
    out.oldPoints = out.newPoints - r.points;
    out.cardKind = after->value(4).toString();
    const QDate today = clock.today();
    // The card is held from here to the commit: the row carries this
    // moment, so that it follows every change of the card's points before it.
    CardValueLogRow stamp;
    stamp.CreateDate = r.createDate;
    // The stamp gets the store, this moment and the date the dialog opened with. Its CardOpLsh,
    // CreateDate and CreateTime go into the row below.
    stampAtChange(stamp, op.hotelId(), clock.now(), r.openedDate);
    // ON CONFLICT DO NOTHING turns a key that is already taken into zero affected rows instead of
    // an error, so the check below can retry with another key. The card-value columns are all 0
    // and BanCiName is "加减积分".
    const QString insert =
        QStringLiteral("INSERT INTO %1 (CardOpLsh, HotelID, HotelName, FkHotelID, CKSN, OpTypeFlag, CardTypeID, CardGroupID, "
                       "CardGroupName, CardCode, CardFaceID, ClientName, OldJiFenValue, JiFenValue, NowJiFenValue, "
                       "OldCardValue, CardValue, NowCardValue, ZsCardValue, AccountID, AccountName, CheckTypeID, "
                       "CheckTypeName, KeMuID, KeMuName, ZhaiYaoID, ZhaiYaoName, BanCiName, CheckoutDate, CreateDate, "
                       "CreateTime, Operator, Memo, MokuanID, isAudit, isChoiced, isTransfer, isGzCheck, GzCheckMoney, "
                       "GzCheckDate, GzCheckOperator, SalerCode, SalerName, SaleTcMoney, isInvoice) "
                       "VALUES (?, ?, ?, ?, ?, 'JF', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, '', '', '', '', '', '', '', '', "
                       "'加减积分', ?, ?, ?, ?, ?, 'MZ', 'y', 'y', 'n', 'n', 0, '', '', '', '', 0, 'n') "
                       "ON CONFLICT (CardOpLsh) DO NOTHING")
            .arg(ho.table(QStringLiteral("HY_CardValueOpLog")));
    // The order must follow the nineteen placeholders of the insert. CheckoutDate is today by the
    // clock, while CreateDate is the date from the dialog.
    QVariantList params{stamp.CardOpLsh,
                        op.hotelId(),
                        op.hotelName(),
                        after->value(1).toString(),
                        r.ckSn,
                        out.cardKind,
                        after->value(5).toString(),
                        after->value(6).toString(),
                        out.cardCode,
                        after->value(2).toString(),
                        after->value(3).toString(),
                        money(out.oldPoints),
                        money(r.points),
                        money(out.newPoints),
                        today.toString(QStringLiteral("yyyy-MM-dd")),
                        stamp.CreateDate,
                        stamp.CreateTime,
                        op.employeName(),
                        r.memo};
    // The key of this moment, unless another change of the same
    // millisecond has it: then the next free millisecond from now.
    out.cardOpLsh = stamp.CardOpLsh;
    // out.cardOpLsh reports whichever key was actually written, the stamp's key or the retry's
    // key.
    if (db.execAffected(insert, params) == 0)
        out.cardOpLsh = TimeStampedKey::storeMillis(op.hotelId()).insert(db, clock, insert, params);
    // The points update and its log row are kept together or not at all.
    tx.commit();
    out.status = PointsAdjustStatus::Done;
    return out;
}

// A function-local static, built on the first call. Every caller gets the same list in reset
// order, each kind with its confirmation question.
const QList<PointsResetKind> &pointsResetKinds()
{
    static const QList<PointsResetKind> kinds{
        {CardKind::IdCard, QStringLiteral("充值卡的积分全部归零吗")},
        {CardKind::JiFenCard, QStringLiteral("积分卡的积分全部归零吗")},
        {CardKind::JiCiCard, QStringLiteral("计次卡的积分全部归零吗")},
        {CardKind::ShiDuanCard, QStringLiteral("时段卡的积分全部归零吗")},
        {CardKind::GuaZhang, QStringLiteral("挂帐客户的积分全部归零吗")},
    };
    return kinds;
}

int resetPointsOfKind(const HeadOfficeDb &ho, const QString &kind, const OperatorSession &op, const Clock &clock)
{
    // A kind that is not in the list returns 0 before any statement runs. So only the five listed
    // kinds can reach the SQL built below.
    bool known = false;
    for (const PointsResetKind &k : pointsResetKinds())
        known = known || k.kind == kind;
    if (!known)
        return 0;
    // On-account clients live in a table of their own and have no card group. Their WldwID fills
    // both CardCode and CardFaceID of the log row.
    const bool client = kind == CardKind::GuaZhang;
    // The holders and their columns: cards of the kind, or the on-account
    // clients with their number as both card numbers.
    const QString holders = ho.table(client ? QStringLiteral("HY_QianYueKF") : QStringLiteral("HY_Member"));
    const QString code = client ? QStringLiteral("WldwID") : QStringLiteral("CardCode");
    const QString face = client ? QStringLiteral("WldwID") : QStringLiteral("CardFaceID");
    const QString name = client ? QStringLiteral("UnitName") : QStringLiteral("ClientName");
    // This value fills the log row's OldCardValue and NowCardValue: the client's GuaZhangMoney, 0
    // for a points card, and MoneyOrTimes for other cards.
    const QString balance = client                        ? QStringLiteral("COALESCE(GuaZhangMoney, 0)")
                            : kind == CardKind::JiFenCard ? QStringLiteral("0")
                                                          : QStringLiteral("COALESCE(MoneyOrTimes, 0)");
    // Holders whose points are already 0 are neither logged nor updated. The same condition is
    // used by the insert and by the update, so the two always pick the same holders.
    const QString which = client ? QStringLiteral("COALESCE(NowJiFen, 0) <> 0")
                                 : QStringLiteral("COALESCE(NowJiFen, 0) <> 0 AND CardGroupID = ?");
    const QVariantList whichParams = client ? QVariantList{} : QVariantList{kind};

    // A single moment serves the key, the dates and the time, so every row of the run shares them.
    const QDateTime now = clock.now();
    const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
    Db &db = ho.db;
    Db::Transaction tx(db);
    // Every holder of the kind stays as the log reads it until the points
    // are zeroed: the log and the zeroing are two statements, and a change
    // committed between them would be zeroed without being logged. (SQLite
    // holds the database's write lock for the whole transaction.)
    if (db.isPostgres())
        db.exec(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1 FOR UPDATE")
                    .arg(code, holders, client ? QString() : QStringLiteral(" WHERE CardGroupID = ?")),
                whichParams);
    // Each holder's key: the run's key and the holder's number in the run.
    // A run of the same millisecond (the next kind of one reset) has taken
    // the run's key when its first holder's key is there: the next free
    // millisecond is the run's then.
    const QString log = ho.table(QStringLiteral("HY_CardValueOpLog"));
    // ROW_NUMBER starts at 1, so a run's first key is the prefix followed by "1". The lambda
    // answers true when no log row has that key yet.
    const QString firstOfRun = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CardOpLsh = ?").arg(log);
    const QString keyPrefix = TimeStampedKey::storeMillis(op.hotelId()).firstTaken(now, [&](const QString &key) {
        return db.scalar(firstOfRun, {key + QLatin1Char('1')}, 0).toInt() == 0;
    });
    // The parameter order is key prefix, store, store name, kind, CheckoutDate, CreateDate,
    // CreateTime (HH:mm) and operator, followed by the kind for the WHERE clause. FkHotelID takes
    // each holder's own HotelID.
    QVariantList params{keyPrefix, op.hotelId(), op.hotelName(), kind, today, today,
                        now.toString(QStringLiteral("HH:mm")), op.employeName()};
    params += whichParams;
    // Each holder's row takes its key from the prefix and its place in key order: for example P1,
    // P2, P3 for holders A, B, C. Its points read old 120, change -120, now 0.
    const int logged = db.execAffected(
        QStringLiteral("INSERT INTO %1 (CardOpLsh, HotelID, HotelName, FkHotelID, CKSN, OpTypeFlag, CardTypeID, CardGroupID, "
                       "CardGroupName, CardCode, CardFaceID, ClientName, OldJiFenValue, JiFenValue, NowJiFenValue, "
                       "OldCardValue, CardValue, NowCardValue, ZsCardValue, AccountID, AccountName, CheckTypeID, "
                       "CheckTypeName, KeMuID, KeMuName, ZhaiYaoID, ZhaiYaoName, BanCiName, CheckoutDate, CreateDate, "
                       "CreateTime, Operator, Memo, MokuanID, isAudit, isChoiced, isTransfer, isGzCheck, GzCheckMoney, "
                       "GzCheckDate, GzCheckOperator, SalerCode, SalerName, SaleTcMoney, isInvoice) "
                       "SELECT CAST(? AS TEXT) || CAST(ROW_NUMBER() OVER (ORDER BY %3) AS TEXT), ?, ?, HotelID, '', 'JF', "
                       "CAST(? AS TEXT), CardTypeID, CardTypeName, %3, %4, %5, COALESCE(NowJiFen, 0), -COALESCE(NowJiFen, 0), 0, "
                       "%6, 0, %6, 0, '', '', '', '', '', '', '', '', '积分归零', ?, ?, ?, ?, '', '', 'y', 'y', 'n', 'n', 0, "
                       "'', '', '', '', 0, 'n' FROM %2 WHERE %7")
            .arg(ho.table(QStringLiteral("HY_CardValueOpLog")), holders, code, face, name, balance, which),
        params);
    // Right-hand sides use the row's old values, so SumJiFen takes the points before they are
    // cleared. For example, SumJiFen 500 with NowJiFen 120 becomes 620 and 0.
    db.exec(QStringLiteral("UPDATE %1 SET SumJiFen = ROUND(COALESCE(SumJiFen, 0) + COALESCE(NowJiFen, 0), 4), NowJiFen = 0, "
                           "isTransfer = 'n' WHERE %2")
                .arg(holders, which),
            whichParams);
    tx.commit();
    // The count returned is the number of log rows inserted, which is the number of holders whose
    // points were zeroed.
    return logged;
}

QList<PointsLogRow> pointsLog(const HeadOfficeDb &ho, const QString &hotelId, const QString &from, const QString &to,
                              const QString &filter)
{
    QString sql = QStringLiteral("SELECT CardOpLsh, HotelID, CardFaceID, ClientName, OldJiFenValue, JiFenValue, NowJiFenValue, "
                                 "CreateDate, Operator, Memo FROM %1 WHERE CheckoutDate >= ? AND CheckoutDate <= ? "
                                 "AND HotelID = ? AND OpTypeFlag = 'JF'")
                      .arg(ho.table(QStringLiteral("HY_CardValueOpLog")));
    // Dates are compared as text, with both ends included. This only works for "yyyy-MM-dd"
    // strings.
    QVariantList params{from, to, hotelId};
    const QString f = filter.trimmed();
    // A filter that is blank after trimming adds no condition. Otherwise the filter must equal
    // CardCode, CardFaceID or ClientName exactly.
    if (!f.isEmpty()) {
        sql += QStringLiteral(" AND (CardCode = ? OR CardFaceID = ? OR ClientName = ?)");
        params << f << f << f;
    }
    sql += QStringLiteral(" ORDER BY CheckoutDate, CardOpLsh");
    QList<PointsLogRow> out;
    for (const QSqlRecord &rec : ho.db.rows(sql, params)) {
        PointsLogRow r;
        r.CardOpLsh = rec.value(0).toString();
        r.HotelID = rec.value(1).toString();
        r.CardFaceID = rec.value(2).toString();
        r.ClientName = rec.value(3).toString();
        r.OldJiFenValue = Money::fromVariant(rec.value(4));
        r.JiFenValue = Money::fromVariant(rec.value(5));
        r.NowJiFenValue = Money::fromVariant(rec.value(6));
        r.CreateDate = rec.value(7).toString();
        r.Operator = rec.value(8).toString();
        r.Memo = rec.value(9).toString();
        out << r;
    }
    return out;
}

} // namespace lumba::members
