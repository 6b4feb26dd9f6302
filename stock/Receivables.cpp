/*
 * Reads and writes the on-account receivables on the head-office database, naming every table
 * through m_ho.table. Client lists come from HY_QianYueKF. The charge, settlement and
 * settled-charge lists share readLog, which splices a condition and an order into one SELECT of
 * HY_CardValueOpLog. charge raises the client's balance, writes the log row through
 * appendCardValueLog, fills the hand-charge columns and reads back the balances, committing only
 * after the read-back.
 */
#include "stock/Receivables.h"

#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "stock/MasterRows.h"

#include <QSqlQuery>

namespace lumba::stock {

namespace {

// The order must match the OnAccountClient fields built from positions 0 to 4 in both client
// lists.
const QString kOnAccountClientColumns = QStringLiteral("WldwID, UnitName, HotelID, GuaZhangMoney, NowJiFen");
// The order must match readLog's positions: 0 to 5 by name, then 6 to 12 in the loop.
const QString kOnAccountLogColumns = QStringLiteral("CardOpLsh, CKSN, CardCode, ClientName, CardValue, GzCheckMoney, CheckTypeName, "
                                           "CheckoutDate, CreateTime, Operator, GzCheckDate, GzCheckOperator, Memo");

QString receivableDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The clients of the receivables: those of the receivables module, and
// those saved by the on-account client record, which gives no module (the
// charge dialog would otherwise list no client at all).
const QString kReceivableClient = QStringLiteral("(MokuanID = ? OR COALESCE(TRIM(MokuanID), '') = '')");

} // namespace

Receivables::Receivables(const HeadOfficeDb &ho, const OperatorSession &session, const Clock &clock)
    : m_ho(ho), m_session(session), m_clock(clock)
{
}

QList<OnAccountClient> Receivables::storeClients()
{
    QList<OnAccountClient> out;
    // The LIKE placeholder comes before the one inside kReceivableClient, so the parameters are
    // the store pattern first and then the module.
    QSqlQuery q = m_ho.db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE HotelID LIKE ? ESCAPE '!' AND %3 ORDER BY WldwID")
                                   .arg(kOnAccountClientColumns, m_ho.table(QStringLiteral("HY_QianYueKF")), kReceivableClient),
                               {likeContains(m_session.hotelId()), kOnAccountModule});
    while (q.next())
        out << OnAccountClient{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4))};
    return out;
}

QList<OnAccountClient> Receivables::allClients()
{
    QList<OnAccountClient> out;
    QSqlQuery q = m_ho.db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY WldwID")
                                   .arg(kOnAccountClientColumns, m_ho.table(QStringLiteral("HY_QianYueKF")), kReceivableClient),
                               {kOnAccountModule});
    while (q.next())
        out << OnAccountClient{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4))};
    return out;
}

QList<OnAccountLogRow> Receivables::readLog(const QString &where, const QVariantList &params, const QString &order)
{
    QList<OnAccountLogRow> out;
    // where and order are pasted into the text as given. Only the values in params are bound, and
    // they must follow where's placeholders.
    QSqlQuery q = m_ho.db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4")
                                   .arg(kOnAccountLogColumns, m_ho.table(QStringLiteral("HY_CardValueOpLog")), where, order),
                               params);
    while (q.next()) {
        OnAccountLogRow r;
        r.CardOpLsh = q.value(0).toString();
        r.CKSN = q.value(1).toString();
        r.CardCode = q.value(2).toString();
        r.ClientName = q.value(3).toString();
        r.CardValue = Money::fromVariant(q.value(4));
        r.GzCheckMoney = Money::fromVariant(q.value(5));
        int i = 6;
        // Positions run from 6, with CheckTypeName at 6 through Memo at 12, in
        // kOnAccountLogColumns order.
        for (QString *text : {&r.CheckTypeName, &r.CheckoutDate, &r.CreateTime, &r.Operator, &r.GzCheckDate,
                              &r.GzCheckOperator, &r.Memo})
            *text = q.value(i++).toString();
        out << r;
    }
    return out;
}

QList<OnAccountLogRow> Receivables::openCharges(const QDate &from, const QDate &to, const QString &wldwId)
{
    // Only XF rows whose isGzCheck is still 'n' count as open. CheckoutDate is compared as
    // yyyy-MM-dd text, which keeps both end days.
    QString where = QStringLiteral("CardTypeID = ? AND OpTypeFlag = 'XF' AND isGzCheck = 'n' AND CheckoutDate >= ? "
                                   "AND CheckoutDate <= ?");
    QVariantList params{kOnAccountKind, receivableDate(from), receivableDate(to)};
    // An empty code keeps every client. Otherwise the log's CardCode, which charge fills with the
    // WldwID, must match.
    if (!wldwId.isEmpty()) {
        where += QStringLiteral(" AND CardCode = ?");
        params << wldwId;
    }
    return readLog(where, params, QStringLiteral("ORDER BY CardCode, CheckoutDate, CardOpLsh"));
}

QList<OnAccountLogRow> Receivables::settlements(const QDate &from, const QDate &to)
{
    return readLog(QStringLiteral("CardTypeID = ? AND OpTypeFlag = 'CZ' AND CheckoutDate >= ? AND CheckoutDate <= ?"),
                   {kOnAccountKind, receivableDate(from), receivableDate(to)}, QStringLiteral("ORDER BY CheckoutDate, CardOpLsh"));
}

QList<OnAccountLogRow> Receivables::settledBy(const QString &settlementKey)
{
    // There is no OpTypeFlag condition, so this returns every row of the on-account kind whose
    // AccountID holds the settlement's key.
    return readLog(QStringLiteral("AccountID = ? AND CardTypeID = ?"), {settlementKey, kOnAccountKind},
                   QStringLiteral("ORDER BY CheckoutDate, CardOpLsh"));
}

HandChargeResult Receivables::charge(const HandCharge &c)
{
    HandChargeResult out;
    Db &db = m_ho.db;
    // Each return before commit() comes back with charged false and the transaction uncommitted.
    Db::Transaction tx(db);
    // The balance first, by one increment: two cashiers charging the
    // client at once both count, and the row read back below is this
    // transaction's.
    if (db.execAffected(QStringLiteral("UPDATE %1 SET GuaZhangMoney = ROUND(COALESCE(GuaZhangMoney, 0) + CAST(? AS NUMERIC), 4), "
                                       "isTransfer = 'n' WHERE WldwID = ?")
                            .arg(m_ho.table(QStringLiteral("HY_QianYueKF"))),
                        {c.amount.toVariant(), c.WldwID})
        != 1)
        return out;

    // The log row through the card-value log's writer (the key unique,
    // the balances before and after taken from the client row as the
    // increment left it), then the columns a hand charge has besides.
    CardValueChange change;
    // One timestamp gives the CKSN: the date as yyyyMMdd followed by the time as HHmmss, 14
    // characters in all.
    const QDateTime now = m_clock.now();
    change.ckSn = now.toString(QStringLiteral("yyyyMMdd")) + now.toString(QStringLiteral("HHmmss"));
    change.cardCode = c.WldwID;
    change.memo = c.memo;
    change.cardKind = kOnAccountKind;
    change.opType = QStringLiteral("XF");
    change.valueDelta = c.amount;
    change.checkoutDate = c.businessDate;
    change.banCiName = c.banCiName;
    QString key;
    // The key of the written row comes back in key. Any result but Written returns before the
    // commit.
    if (appendCardValueLog(db, m_session, m_clock, change, &key) != CardLogResult::Written)
        return out;
    // The bound values, in order, are the store code, the kind as CardGroupID and as AccountID
    // with its name for each, the original bill number as ZhaiYaoID, and the text 录入 as
    // ZhaiYaoName, all on the row found by key.
    db.exec(QStringLiteral("UPDATE %1 SET FkHotelID = ?, CardGroupID = ?, CardGroupName = ?, AccountID = ?, AccountName = ?, "
                           "ZhaiYaoID = ?, ZhaiYaoName = ?, MokuanID = 'JS', ToRmbRate = 1, isAudit = 'n', Auditor = '', "
                           "AuditDate = '', BankCardCode = '', EndDate = '', CheckTypeEnID = '', CheckGroupID = '', "
                           "CheckGroupName = '', isBackup = 'n' WHERE CardOpLsh = ?")
                .arg(m_ho.table(QStringLiteral("HY_CardValueOpLog"))),
            {m_session.hotelId(), kOnAccountKind, kOnAccountKindName, kOnAccountKind, kOnAccountKindName, c.originalBill,
             QStringLiteral("录入"), key});
    // This is read inside the transaction, after the increment, which rounds to four places. For
    // example, a balance of 100 and a charge of 25.5 give an old balance of 100 and a new one of
    // 125.5.
    const auto row = db.row(QStringLiteral("SELECT OldCardValue, NowCardValue FROM %1 WHERE CardOpLsh = ?")
                                .arg(m_ho.table(QStringLiteral("HY_CardValueOpLog"))),
                            {key});
    tx.commit();
    // The result is filled in only after the commit.
    out.charged = true;
    out.CardOpLsh = key;
    out.oldBalance = Money::fromVariant(row->value(0));
    out.newBalance = Money::fromVariant(row->value(1));
    return out;
}

} // namespace lumba::stock
