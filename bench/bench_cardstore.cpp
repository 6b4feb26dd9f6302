// The card store on a head office of 1,000 to 100,000 cards with ten log
// rows each: a card looked up by chip number and by face number, and a
// charge (the conditional update and its log row in one transaction), each
// against the same work written by hand on a bare connection.
#include "bench/BenchCommon.h"
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "members/CardStore.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::members;

namespace {

// A clock that moves on a millisecond at every look, as a till's does
// between two charges.
class SteppingClock : public Clock
{
public:
    // Each call adds one millisecond to the running count and returns the base plus that count, so
    // the first call gives 10:00:00.001, the second 10:00:00.002, and so on. setNow moves the base
    // but keeps the count.
    QDateTime now() const override { return m_base.addMSecs(++m_steps); }
    void setNow(const QDateTime &t) override { m_base = t; }

private:
    QDateTime m_base{QDate(2024, 3, 5), QTime(10, 0)};
    // This field is mutable because now() is const and still has to advance the count.
    mutable qint64 m_steps = 0;
};

// Builds a one-row QSqlRecord of string fields and hands it to OperatorSession::setRow. The
// resulting session is the operator passed to every CardStore charge in main.
OperatorSession cashier()
{
    QSqlRecord r;
    auto add = [&r](const char *name, const QString &value) {
        QSqlField f{QLatin1String(name), QMetaType(QMetaType::QString)};
        f.setValue(value);
        r.append(f);
    };
    add("OpLsh", QStringLiteral("B1"));
    add("EmployeSN", QStringLiteral("002"));
    add("EmployeName", QStringLiteral("收银员"));
    add("HotelID", QStringLiteral("01"));
    add("HotelName", QStringLiteral("沐足养生会所"));
    OperatorSession s;
    s.setRow(r);
    return s;
}

QString chip(int i)
{
    // Gives "C" and the index zero-padded to seven digits, so chip(42) is "C0000042". This must
    // match the card codes fill writes in SQL, or the lookups and charges in main stop with
    // qFatal.
    return QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0'));
}

QString face(int i)
{
    // Same padding as chip, with "F": face(42) is "F0000042", matching the CardFaceID fill writes.
    return QStringLiteral("F%1").arg(i, 7, 10, QLatin1Char('0'));
}

// Stored-value cards with plenty on them, and ten log rows per card.
void fill(Db &db, int cards)
{
    // Both row sources count g from 0 up to the bound given, inclusive. Postgres uses
    // generate_series and the other driver uses a recursive CTE, so passing cards - 1 yields
    // exactly cards rows.
    const bool pg = db.isPostgres();
    const QString series = pg ? QStringLiteral("generate_series(0, %1) AS s(g)")
                              : QStringLiteral("(WITH RECURSIVE s(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM s WHERE g < %1) SELECT g FROM s) s");
    // Both forms render a prefix and a seven-digit zero-padded number, the same text chip() and
    // face() build in C++.
    const QString code = pg ? QStringLiteral("'%1' || lpad(CAST(%2 AS TEXT), 7, '0')") : QStringLiteral("printf('%1%07d', %2)");
    // One transaction holds the card rows and the log rows, so the bulk fill is committed once.
    Db::Transaction tx(db);
    // One card per g: card g gets chip C+g, face F+g and 1000000 in MoneyOrTimes, enough that the
    // repeated charges in main keep the update's balance condition true.
    db.exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                           "MoneyOrTimes, NowJiFen, CzSumMoney, XFMoneyOrTimes, HotelID, isBlankOut, CreateDate, EndDate) "
                           "SELECT %1, %2, 'IdCard', '01', '金卡', '会员', 1000000, 0, 1000000, 0, '01', 'n', '2024-01-01', "
                           "'2026-01-01' FROM %3")
                .arg(code.arg(QStringLiteral("C"), QStringLiteral("g")), code.arg(QStringLiteral("F"), QStringLiteral("g")),
                     series.arg(cards - 1)));
    // Integer division ties ten log rows to each card: rows 0 to 9 belong to card 0, and row 37 to
    // card 3. The series of cards * 10 rows (10,000 at 1,000 cards) gives every card exactly ten.
    // The row with g % 10 = 0 is 'CZ' and the other nine are 'XF'.
    const QString card = QStringLiteral("(g / 10)");
    db.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, FkHotelID, HotelID, HotelName, CardTypeID, OpTypeFlag, "
                           "CardCode, CardFaceID, ClientName, CardGroupID, CardGroupName, OldCardValue, CardValue, NowCardValue, "
                           "Operator, CreateDate, CreateTime, CheckoutDate, BanCiName) "
                           "SELECT 'L' || CAST(g AS TEXT), '01', '01', '沐足养生会所', 'IdCard', "
                           "CASE WHEN g % 10 = 0 THEN 'CZ' ELSE 'XF' END, %1, %2, '会员', '01', '金卡', 0, 0, 0, '收银员', "
                           "'2024-03-05', '10:00', '2024-03-05', '早班' FROM %3")
                .arg(code.arg(QStringLiteral("C"), card), code.arg(QStringLiteral("F"), card), series.arg(cards * 10 - 1)));
    // The fill is committed before ANALYZE runs, so the statistics cover the new rows.
    tx.commit();
    db.exec(pg ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE"));
}

// The lookup written by hand: the same indexed SELECT of every card column.
QString bareLookupSql()
{
    // A card matches by chip or by face number, and an exact chip match sorts first. The caller
    // binds the same value to all three placeholders.
    return QStringLiteral("SELECT %1 FROM HY_Member WHERE (CardCode = ? OR CardFaceID = ?) "
                          "ORDER BY CASE WHEN CardCode = ? THEN 0 ELSE 1 END, CardCode")
        .arg(memberCardSelectList());
}

// Runs one charge the way CardStore's is measured against: the conditional update and the log
// insert, between transaction() and commit() on the bare handle.
void bareCharge(QSqlDatabase h, const QString &cardCode, int n)
{
    h.transaction();
    QSqlQuery u(h);
    // The update only touches a card that is not blanked out and whose balance stays at or above
    // zero after the amount is taken off. It binds the amount as text and casts it to NUMERIC.
    u.prepare(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = MoneyOrTimes - CAST(? AS NUMERIC), "
                             "XFMoneyOrTimes = XFMoneyOrTimes + CAST(? AS NUMERIC), PrvRealDate = ? "
                             "WHERE CardCode = ? AND isBlankOut = 'n' AND MoneyOrTimes - CAST(? AS NUMERIC) >= 0"));
    for (const QVariant &v : {QVariant(QStringLiteral("1.0000")), QVariant(QStringLiteral("1.0000")),
                              QVariant(QStringLiteral("2024-03-05")), QVariant(cardCode), QVariant(QStringLiteral("1.0000"))})
        u.addBindValue(v);
    // A refused charge matches no row, so anything other than one affected row ends the run.
    if (!u.exec() || u.numRowsAffected() != 1)
        qFatal("bare charge failed: %s", qPrintable(u.lastError().text()));
    QSqlQuery i(h);
    i.prepare(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, FkHotelID, HotelID, HotelName, CardTypeID, OpTypeFlag, "
                             "CKSN, CardCode, CardFaceID, ClientName, CardGroupID, CardGroupName, OldCardValue, CardValue, "
                             "NowCardValue, OldJiFenValue, JiFenValue, NowJiFenValue, Operator, CreateDate, CreateTime, "
                             "CheckoutDate, BanCiName, isAudit, isTransfer, isChoiced, isGzCheck, isInvoice) "
                             "VALUES (?, '01', '01', '沐足养生会所', 'IdCard', 'XF', 'SN1', ?, '', '会员', '01', '金卡', 0, -1, 0, "
                             "0, 0, 0, '收银员', '2024-03-05', '10:00', '2024-03-05', '早班', 'y', 'n', 'y', 'n', 'n')"));
    // The log key is "B" plus the caller's running number: B1, B2, and so on. It can never collide
    // with the 'L' keys that fill writes.
    i.addBindValue(QStringLiteral("B%1").arg(n));
    i.addBindValue(cardCode);
    if (!i.exec())
        qFatal("bare log row failed: %s", qPrintable(i.lastError().text()));
    h.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Card store: lookup by chip and by face number, and a charge with its log row, "
                "at 1,000 to 100,000 cards (10 log rows each), against the same work by hand\n");
    const OperatorSession op = cashier();
    SteppingClock clock;
    // Each timed run does 200 operations. Statement counts are divided by this number to give a
    // per-operation figure.
    constexpr int kOps = 200;
    for (DbDriver driver : benchDrivers()) {
        for (int cards : {1000, 10000, 100000}) {
            // Each driver and card count gets a fresh database, schema and fill, so every size
            // starts from the same state.
            auto t = freshDb(driver);
            auto db = t->connect();
            applySchemas(*db, test::TestDb::headOfficeSchemas());
            note(QStringLiteral("%1, %2 cards: filling ... (%3 ms)")
                     .arg(driverName(driver))
                     .arg(cards)
                     .arg(timeMs([&] { fill(*db, cards); }), 0, 'f', 0));
            BareConnection bare(t->params());
            CardStore store(*db);
            const QString where = QStringLiteral(" (%1 cards)").arg(cards);
            // The cards looked up: spread over the table.
            auto nth = [cards](int i) { return (i * 7919) % cards; };

            // Builds the timed pair for one kind of lookup. Both sides visit the same cards
            // through nth, (i * 7919) % cards, which at 1,000 cards gives 0, 919, 838, and so on.
            // The subject side writes its statement count through the pointer, so the caller reads
            // the count from the last run.
            auto lookups = [&](bool byFace, qint64 *statements) {
                return measurePair(
                    5,
                    [&] {
                        // The counts are reset at the start of each run, so statementCount covers
                        // only these 200 lookups.
                        db->resetCounts();
                        for (int i = 0; i < kOps; ++i)
                            if (!store.first(byFace ? face(nth(i)) : chip(nth(i))))
                                qFatal("card not found");
                        *statements = db->statementCount();
                    },
                    [&] {
                        for (int i = 0; i < kOps; ++i) {
                            const QString n = byFace ? face(nth(i)) : chip(nth(i));
                            // The same number fills the chip test, the face test and the ordering
                            // test.
                            readAllRows(bare.db(), bareLookupSql(), {n, n, n});
                        }
                    });
            };
            qint64 statements = 0;
            Pair p = lookups(false, &statements);
            // 200 statements over 200 lookups would print "1 statements per lookup".
            report(QStringLiteral("lookup by chip number") + where, driver, p, 1.5,
                   QStringLiteral("%1 statements per lookup").arg(double(statements) / kOps));
            p = lookups(true, &statements);
            report(QStringLiteral("lookup by face number") + where, driver, p, 1.5,
                   QStringLiteral("%1 statements per lookup").arg(double(statements) / kOps));

            // This counter lives outside the timed lambdas, so the bare log keys stay unique
            // across every run of measurePair.
            int bareNo = 0;
            p = measurePair(
                5,
                [&] {
                    db->resetCounts();
                    for (int i = 0; i < kOps; ++i) {
                        CardValueMove mv;
                        mv.cardCode = chip(nth(i));
                        mv.cardKind = CardKind::IdCard;
                        mv.opType = CardValueOpType::XF;
                        mv.value = Money::fromYuan(1);
                        mv.consumed = mv.value;
                        mv.ckSn = QStringLiteral("SN1");
                        mv.checkoutDate = QStringLiteral("2024-03-05");
                        mv.banCiName = QStringLiteral("早班");
                        // The same 1-yuan charge is made on the same spread of cards as the bare
                        // side. Any status other than Done stops the benchmark.
                        if (store.charge(mv, Money(), op, clock).status != CardMoveStatus::Done)
                            qFatal("charge refused");
                    }
                    // The count is taken after all 200 charges, so the report shows the statements
                    // per charge, update and log row included.
                    statements = db->statementCount();
                },
                [&] {
                    for (int i = 0; i < kOps; ++i)
                        bareCharge(bare.db(), chip(nth(i)), ++bareNo);
                });
            report(QStringLiteral("charge with its log row") + where, driver, p, 2.0,
                   QStringLiteral("%1 statements per charge").arg(double(statements) / kOps));
        }
    }
    return exitCode();
}
