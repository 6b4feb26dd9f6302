// The six lists of the members menu loaded on a head office of 1,000 to
// 100,000 cards (the five kinds in turn) and a tenth as many on-account
// clients, each against the same SELECT written by hand on a bare
// connection and read to the end, every value as text; and the filter box
// narrowing the loaded rows, which runs no statement.
#include "bench/BenchCommon.h"
#include "members/CardLists.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::members;

namespace {

// Inserts all cards with one INSERT ... SELECT over a number series from 0 to cards - 1:
// generate_series on PostgreSQL and a recursive CTE on SQLite. Codes are a letter and the number
// padded to seven digits.
void fill(Db &db, int cards)
{
    const bool pg = db.isPostgres();
    const QString series = pg ? QStringLiteral("generate_series(0, %1) AS s(g)")
                              : QStringLiteral("(WITH RECURSIVE s(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM s WHERE g < %1) SELECT g FROM s) s");
    const QString code = pg ? QStringLiteral("'%1' || lpad(CAST(%2 AS TEXT), 7, '0')") : QStringLiteral("printf('%1%07d', %2)");
    // The group cycles with g % 5, so each of the five kinds gets a fifth of the cards, e.g. 200
    // of 1,000.
    const QString kind = QStringLiteral("CASE g % 5 WHEN 0 THEN 'IdCard' WHEN 1 THEN 'FuCard' WHEN 2 THEN 'JiFenCard' "
                                        "WHEN 3 THEN 'JiCiCard' ELSE 'ShiDuanCard' END");
    Db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                           "Phone, MoneyOrTimes, NowJiFen, CzSumMoney, CzSumTimes, XFMoneyOrTimes, HotelID, isBlankOut, "
                           "CreateDate, EndDate, SupCardCode, SupCardFaceID) "
                           "SELECT %1, %2, %3, '01', '金卡', '会员' || CAST(g AS TEXT), '138' || CAST(g AS TEXT), 1000, 10, "
                           "1000, 0, 0, '01', 'n', '2024-01-01', '2026-01-01', '', '' FROM %4")
                .arg(code.arg(QStringLiteral("C"), QStringLiteral("g")), code.arg(QStringLiteral("F"), QStringLiteral("g")), kind,
                     series.arg(cards - 1)));
    // The on-account clients come from the same series cut to cards / 10 rows, e.g. 100 clients at
    // 1,000 cards, with G codes.
    db.exec(QStringLiteral("INSERT INTO HY_QianYueKF (WldwID, UnitName, CardTypeID, CardTypeName, GuaZhangMoney, YFKMoney, "
                           "LimitMoney, NowJiFen, AgioRate, CzSumMoney, HotelID, CreateDate) "
                           "SELECT %1, '单位' || CAST(g AS TEXT), 'GuaZhang', '挂帐客户', 0, 0, 1000, 0, 1, 0, '01', "
                           "'2024-01-01' FROM %2")
                .arg(code.arg(QStringLiteral("G"), QStringLiteral("g")), series.arg(cards / 10 - 1)));
    tx.commit();
    // ANALYZE runs after the commit, so the planner's statistics cover the rows just inserted.
    db.exec(QStringLiteral("ANALYZE"));
}

// The baseline's read: QtSql's own query, which keeps the rows it has
// read as a list keeps its rows, the statement prepared, bound and run on
// the bare connection, every value of every row converted to text, the
// columns counted once.
qint64 readToTheEnd(QSqlDatabase h, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(h);
    q.prepare(sql);
    for (const QVariant &v : params)
        q.addBindValue(v);
    q.exec();
    // The column count is read once from the result's record rather than once for every row.
    const int columns = q.record().count();
    qint64 seen = 0;
    while (q.next())
        for (int c = 0; c < columns; ++c)
            seen += q.value(c).toString().size();
    // The total text length is returned so the conversions have a use; the callers here ignore it.
    return seen;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Card lists: each of the six lists loaded at 1,000 to 100,000 cards (a tenth as many clients), "
                "against the same SELECT by hand read to the end; the filter box on the loaded rows\n");
    for (DbDriver driver : benchDrivers()) {
        for (int cards : {1000, 10000, 100000}) {
            auto t = freshDb(driver);
            auto db = t->connect();
            applySchemas(*db, test::TestDb::headOfficeSchemas());
            note(QStringLiteral("%1, %2 cards: filling ... (%3 ms)")
                     .arg(driverName(driver))
                     .arg(cards)
                     .arg(timeMs([&] { fill(*db, cards); }), 0, 'f', 0));
            BareConnection bare(t->params());
            // The head-office handle wraps the same connection whose statement counts are read
            // below.
            const HeadOfficeDb ho{*db, {}};
            // At 100,000 cards each list is timed over three rounds instead of five.
            const int rounds = cards >= 100000 ? 3 : 5;
            for (CardList list : allCardLists()) {
                const CardListInfo &info = cardListInfo(list);
                qint64 statements = 0;
                int rows = 0;
                // The on-account list reads the clients table; the other five read HY_Member
                // filtered by their card kind.
                const bool clients = list == CardList::OnAccount;
                const Pair p = measurePair(
                    rounds,
                    [&] {
                        // Counts are reset inside each timed load, so the reported count is that
                        // of a single load, the last one.
                        db->resetCounts();
                        rows = clients ? int(loadClientList(ho).size()) : int(loadCardList(ho, list).size());
                        statements = db->statementCount();
                    },
                    [&] {
                        // The baseline reads the same columns in the same order as the loader: all
                        // client columns by WldwID, or the member select list for one card group
                        // by CardCode.
                        if (clients)
                            readToTheEnd(bare.db(), QStringLiteral("SELECT * FROM HY_QianYueKF ORDER BY WldwID"));
                        else
                            readToTheEnd(bare.db(),
                                        QStringLiteral("SELECT %1 FROM HY_Member WHERE CardGroupID = ? ORDER BY CardCode")
                                            .arg(memberCardSelectList()),
                                        {info.cardKind});
                    });
                report(QStringLiteral("%1 load, %2 rows (%3 cards)").arg(info.windowClass).arg(rows).arg(cards), driver, p, 1.5,
                       QStringLiteral("%1 statements per load").arg(statements));
            }
            // Typing into the filter: the loaded rows narrowed in memory.
            const QList<MemberCard> loaded = loadCardList(ho, CardList::StoredValue);
            // Counts are reset after the load, so any statement counted here would have come from
            // the filter itself.
            db->resetCounts();
            int passed = 0;
            const double ms = timeMs([&] {
                // Four keys, the last one empty, each run over every loaded row; passed adds up
                // the matches of all four keys.
                for (const QString typed : {QStringLiteral("会"), QStringLiteral("会员1"), QStringLiteral("1381"), QString()})
                    for (const MemberCard &c : loaded)
                        passed += prefixFilterPasses(cardFilterValues(CardList::StoredValue, c), typed) ? 1 : 0;
            });
            // The goal passes only when filtering ran no statement at all.
            noteGoal(QStringLiteral("%1: filter box, 4 keys over %2 loaded rows: %3 ms, %4 statements (%5 passed)")
                         .arg(driverName(driver))
                         .arg(loaded.size())
                         .arg(ms, 0, 'f', 1)
                         .arg(db->statementCount())
                         .arg(passed),
                     db->statementCount() == 0);
        }
    }
    return exitCode();
}
