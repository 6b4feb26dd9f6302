// Bill numbers: GetBillNoOfDate against a bare loop of the same single
// upsert on a prepared query, on each database.
#include "bench/BenchCommon.h"
#include "core/BillNo.h"
#include "core/Ids.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;

namespace {

// The statement a bill number needs, written by hand: one upsert that
// returns the new counter.
const char *kBareUpsert =
    "INSERT INTO Sys_Maxlsh (LshID, LshCode, CurYear, CurMonth, CurDay, CurLsh) VALUES (?, ?, ?, ?, ?, '1') "
    "ON CONFLICT (LshCode, CurYear, CurMonth, CurDay) DO UPDATE SET CurLsh = CAST(CAST(Sys_Maxlsh.CurLsh AS BIGINT) + 1 AS TEXT) "
    "RETURNING CurLsh";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Bill numbers (GetBillNoOfDate) against a bare prepared upsert loop\n");
    for (DbDriver driver : benchDrivers()) {
        auto t = freshDb(driver);
        // The store schemas are applied on the program's connection; the bare connection below
        // opens the same database.
        auto db = t->connect();
        applySchemas(*db, test::TestDb::storeSchemas());
        BareConnection bare(t->params());
        QSqlQuery upsert(bare.db());
        // The bare upsert is prepared once for all rounds; a failed prepare aborts.
        if (!upsert.prepare(QString::fromLatin1(kBareUpsert)))
            qFatal("bench: %s", qPrintable(upsert.lastError().text()));

        // SQLite syncs the file on every commit: fewer draws keep the run short.
        const int draws = driver == DbDriver::Postgres ? 2000 : 200;
        // Each subject round draws on a new day, so the counter starts afresh: round 0 uses
        // 2024-01-01, round 1 uses 2024-01-02, and so on. The baseline uses 2025 dates, so it
        // never touches the subject's counters.
        int day = 0;
        qint64 statements = 0;
        qint64 prepares = 0;
        auto subject = [&] {
            const QString date = QDate(2024, 1, 1).addDays(day++).toString(QStringLiteral("yyyy-MM-dd"));
            db->resetCounts();
            for (int i = 0; i < draws; ++i)
                GetBillNoOfDate(*db, QStringLiteral("KP"), date);
            statements = db->statementCount();
            // Statements hold the last round only, while prepares add up over every round.
            prepares += db->prepareCount();
        };
        int bareDay = 0;
        auto baseline = [&] {
            const QDate date = QDate(2025, 1, 1).addDays(bareDay++);
            for (int i = 0; i < draws; ++i) {
                // A new key is bound on each execution; it is written only when the insert path of
                // the upsert is taken.
                upsert.bindValue(0, NewGuidKey());
                upsert.bindValue(1, QStringLiteral("KP"));
                upsert.bindValue(2, date.toString(QStringLiteral("yyyy")));
                upsert.bindValue(3, date.toString(QStringLiteral("MM")));
                upsert.bindValue(4, date.toString(QStringLiteral("dd")));
                // Each execution must succeed and return its one RETURNING row with the counter.
                if (!upsert.exec() || !upsert.next())
                    qFatal("bench: %s", qPrintable(upsert.lastError().text()));
                upsert.finish();
            }
        };
        const Pair p = measurePair(5, subject, baseline);
        report(QStringLiteral("bill number, %1 draws").arg(draws), driver, p,
               driver == DbDriver::Postgres ? 1.5 : 0,
               QStringLiteral("%1 statements/draw, %2 prepared in all rounds")
                   .arg(double(statements) / draws, 0, 'f', 2)
                   .arg(prepares));
        // The time per draw is milliseconds × 1000 / draws; for example, 400 ms over 2000 draws
        // gives 200.0 us.
        note(QStringLiteral("per draw: %1 us, bare %2 us")
                 .arg(p.subjectMs * 1000 / draws, 0, 'f', 1)
                 .arg(p.baselineMs * 1000 / draws, 0, 'f', 1));

        // Inside a caller's transaction: still one statement a number.
        for (int n : {10, 100, 1000}) {
            // Each batch runs in its own transaction on one code and one date, so the counter
            // grows through the batch; the printed count shows the statements per number.
            Db::Transaction tx(*db);
            db->resetCounts();
            for (int i = 0; i < n; ++i)
                GetBillNoOfDate(*db, QStringLiteral("YS"), QStringLiteral("2024-06-01"));
            note(QStringLiteral("%1 numbers in one transaction: %2 statements").arg(n).arg(db->statementCount()));
            tx.commit();
        }
    }
    return exitCode();
}
