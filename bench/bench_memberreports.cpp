// The member reports over a large card-value log, each against one
// hand-written grouped query over the same log rows on a bare connection:
// the member ranking of a month, the chain-store settlement of a month and
// the card value summary of a month. The statements each
// build runs must not grow with the cards of the head office.
#include "bench/BenchCommon.h"
#include "bench/CardLogData.h"
#include "members/CardValueSummary.h"
#include "members/ChainSettlement.h"
#include "members/MemberAnalyses.h"
#include "members/MemberRanking.h"

#include <QCoreApplication>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::members;

namespace {

int envInt(const char *name, int def)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : def;
}

const QString kStart = QStringLiteral("2024-03-01");
const QString kEnd = QStringLiteral("2024-03-31");
// The store the settlement is built for.
const QString kStore = QStringLiteral("01");

MemberAnalysisFilter month()
{
    MemberAnalysisFilter f;
    f.kind = MemberAnalysisKind::MemberOrder;
    f.from = QDate::fromString(kStart, Qt::ISODate);
    f.to = QDate::fromString(kEnd, Qt::ISODate);
    return f;
}

// The ranking's least: the month's log rows of the three kinds summed per
// card and kind, read to the end.
const QString kBareRanking = QStringLiteral(
    "SELECT CardCode, CardTypeID, SUM(CASE WHEN OpTypeFlag = 'CZ' THEN CardValue ELSE 0 END), SUM(ZsCardValue), "
    "SUM(CASE WHEN OpTypeFlag = 'XF' THEN CardValue ELSE 0 END), SUM(JiFenValue) FROM HY_CardValueOpLog "
    "WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND CardTypeID IN ('IdCard', 'JiCiCard', 'ShiDuanCard') "
    "GROUP BY CardCode, CardTypeID");
// The settlement's least: the month's stored-value rows touching the
// store, summed per store pair and day.
const QString kBareSettlement = QStringLiteral(
    "SELECT HotelID, FkHotelID, CheckoutDate, SUM(CASE WHEN OpTypeFlag = 'CZ' THEN CardValue - ZsCardValue ELSE 0 END), "
    "SUM(CASE WHEN OpTypeFlag = 'XF' THEN CardValue ELSE 0 END), SUM(CASE WHEN OpTypeFlag = 'CZ' THEN ZsCardValue ELSE 0 END) "
    "FROM HY_CardValueOpLog WHERE CardTypeID = 'IdCard' AND CheckoutDate >= ? AND CheckoutDate <= ? "
    "AND (HotelID = ? OR FkHotelID = ?) AND HotelID <> FkHotelID GROUP BY HotelID, FkHotelID, CheckoutDate");

// The summary's least: the store's card rows of the month summed per
// kind and operation.
const QString kBareSummary = QStringLiteral(
    "SELECT CardTypeID, OpTypeFlag, SUM(CardValue), SUM(JiFenValue), SUM(ZsCardValue) FROM HY_CardValueOpLog "
    "WHERE CardTypeID IN ('IdCard', 'JiCiCard', 'JiFenCard', 'ShiDuanCard') AND FkHotelID = ? "
    "AND CheckoutDate >= ? AND CheckoutDate <= ? GROUP BY CardTypeID, OpTypeFlag");

struct Counts
{
    qint64 ranking = 0;
    qint64 settlement = 0;
    qint64 summary = 0;
};

Counts statementsOf(Db &db)
{
    const HeadOfficeDb ho{db, QString()};
    Counts c;
    db.resetCounts();
    BuildRanking(ho, rankingLogConditions(month()), QStringLiteral("ALL"), rankingPeriod(kStart, kEnd));
    c.ranking = db.statementCount();
    db.resetCounts();
    BuildSettlement(ho, kStore, kStart, kEnd);
    c.settlement = db.statementCount();
    db.resetCounts();
    BuildSummary(ho, kStore, kStart, kEnd, true);
    c.summary = db.statementCount();
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int cards = envInt("LUMBA_BENCH_CARDS", 20000);
    const int logRows = envInt("LUMBA_BENCH_LOG_ROWS", 1000000);
    std::printf("Member reports of a month, %d cards, %d log rows, each against one bare grouped query over the same rows\n",
                cards, logRows);
    for (DbDriver driver : benchDrivers()) {
        auto t = freshDb(driver);
        auto db = t->connect();
        applySchemas(*db, test::TestDb::headOfficeSchemas());
        note(QStringLiteral("%1: filling ... (%2 ms)")
                 .arg(driverName(driver))
                 .arg(timeMs([&] { fillCardLog(*db, cards, logRows); }), 0, 'f', 0));
        BareConnection bare(t->params());
        const HeadOfficeDb ho{*db, QString()};

        int ranked = 0;
        const Pair ranking = measurePair(
            4,
            [&] {
                ranked = BuildRanking(ho, rankingLogConditions(month()), QStringLiteral("ALL"), rankingPeriod(kStart, kEnd))
                             .size();
            },
            [&] { readAllRows(bare.db(), kBareRanking, {kStart, kEnd}); });
        int lines = 0;
        const Pair settlement = measurePair(
            4,
            [&] {
                const ChainSettlement s = BuildSettlement(ho, kStore, kStart, kEnd);
                lines = s.benDian.size() + s.qiTaDian.size();
            },
            [&] { readAllRows(bare.db(), kBareSettlement, {kStart, kEnd, kStore, kStore}); });
        const Counts big = statementsOf(*db);
        report(QStringLiteral("member ranking (%1 cards ranked)").arg(ranked), driver, ranking, 1.5,
               QStringLiteral("%1 statements").arg(big.ranking));
        report(QStringLiteral("chain-store settlement (%1 lines)").arg(lines), driver, settlement, 1.5,
               QStringLiteral("%1 statements").arg(big.settlement));
        const Pair summary = measurePair(
            4, [&] { BuildSummary(ho, kStore, kStart, kEnd, true); },
            [&] { readAllRows(bare.db(), kBareSummary, {kStore, kStart, kEnd}); });
        report(QStringLiteral("card value summary"), driver, summary, 1.5, QStringLiteral("%1 statements").arg(big.summary));

        // The statements at 1,000 cards, against those above.
        auto small = freshDb(driver);
        auto smallDb = small->connect();
        applySchemas(*smallDb, test::TestDb::headOfficeSchemas());
        fillCardLog(*smallDb, 1000, 50000);
        const Counts few = statementsOf(*smallDb);
        noteGoal(QStringLiteral("%1 statements per build at 1,000 and at %2 cards: ranking %3 and %4, settlement %5 and %6, "
                                "summary %7 and %8 (goal: the same)")
                     .arg(driverName(driver))
                     .arg(cards)
                     .arg(few.ranking)
                     .arg(big.ranking)
                     .arg(few.settlement)
                     .arg(big.settlement)
                     .arg(few.summary)
                     .arg(big.summary),
                 few.ranking == big.ranking && few.settlement == big.settlement && few.summary == big.summary);
    }
    return exitCode();
}
