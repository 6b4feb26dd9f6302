// Punch import: collection files of 1,000 and 10,000 lines, a quarter of
// them stored already, loaded by importPunchFile against the same
// conditional inserts written by hand in plain QtSql (file read, lines
// split, one transaction), over a punch table of 0 and 1,000,000 rows.
#include "bench/BenchCommon.h"
#include "hr/PunchCollection.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;

namespace {

// The baseline's insert, with isTransfer and isBackup fixed at 'n'. ON CONFLICT DO NOTHING makes a
// line that clashes with a stored row under any unique constraint insert nothing, so
// numRowsAffected reads 0 for it and bareImport counts only new punches.
const char *kBareInsert = "INSERT INTO KQ_HistoryLog (MachineNo, EmployeSN, SKDateTime, HotelID, isTransfer, isBackup) "
                          "VALUES (?, ?, ?, ?, 'n', 'n') ON CONFLICT DO NOTHING";

QString punchLine(int i)
{
    // Terminal 1, employee i % 300 + 1, day i / 3000 % 28 + 1, hour i / 60 % 24, minute i % 60,
    // second i / 1440 % 60. For example, i = 3061 gives "1,0062,2024-03-02 03:01:02". Below i =
    // 86,400 the minute, hour and second together single out i, so no two lines of one file are
    // the same punch.
    return QStringLiteral("1,%1,2024-03-%2 %3:%4:%5")
        .arg(i % 300 + 1, 4, 10, QLatin1Char('0'))
        .arg(i / 3000 % 28 + 1, 2, 10, QLatin1Char('0'))
        .arg(i / 60 % 24, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .arg(i / 1440 % 60, 2, 10, QLatin1Char('0'));
}

void writeFile(const QString &path, int lines)
{
    QFile f(path);
    // Truncate makes each size's file start empty, even if the same path was written before.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("bench: cannot write %s", qPrintable(path));
    for (int i = 0; i < lines; ++i)
        f.write(punchLine(i).toUtf8() + "\r\n");
}

// The file's punches gone again but the first quarter, as if an earlier
// collection had stored them.
void resetPunches(QSqlDatabase h, int lines)
{
    // Only terminal 1's punches go. The filler rows of the big table are terminal '9', so the
    // table keeps its size between rounds.
    bare(h, QStringLiteral("DELETE FROM KQ_HistoryLog WHERE MachineNo = '1'"));
    h.transaction();
    QSqlQuery q(h);
    q.prepare(QString::fromLatin1(kBareInsert));
    // The first quarter is stored again: 250 of 1,000 lines, 2,500 of 10,000, leaving three
    // quarters for each import to insert.
    for (int i = 0; i < lines / 4; ++i) {
        const QStringList f = punchLine(i).split(QLatin1Char(','));
        q.addBindValue(f[0]);
        q.addBindValue(f[1]);
        q.addBindValue(f[2]);
        // The same HotelID that both imports pass, so the stored quarter matches what they would
        // write.
        q.addBindValue(QStringLiteral("01"));
        if (!q.exec())
            qFatal("bench: %s", qPrintable(q.lastError().text()));
    }
    h.commit();
}

// The import by hand: the file read and split, one conditional insert a
// line, in one transaction; returns the punches inserted.
int bareImport(QSqlDatabase h, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("bench: cannot read %s", qPrintable(path));
    // SkipEmptyParts drops the empty piece after the last CRLF, so the loop sees exactly one entry
    // per line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    int inserted = 0;
    h.transaction();
    QSqlQuery q(h);
    q.prepare(QString::fromLatin1(kBareInsert));
    for (const QString &line : lines) {
        const int first = line.indexOf(QLatin1Char(','));
        // The line is cut at its first two commas, and the time keeps the rest. For
        // "1,0062,2024-03-02 03:01:02", first is 1 and second is 6, giving "1", "0062" and
        // "2024-03-02 03:01:02".
        const int second = line.indexOf(QLatin1Char(','), first + 1);
        q.addBindValue(line.left(first));
        q.addBindValue(line.mid(first + 1, second - first - 1));
        q.addBindValue(line.mid(second + 1));
        q.addBindValue(QStringLiteral("01"));
        if (!q.exec())
            qFatal("bench: %s", qPrintable(q.lastError().text()));
        // This adds 1 for a new punch and 0 for one already stored, so 1,000 lines give 750.
        inserted += q.numRowsAffected();
    }
    h.commit();
    return inserted;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // LUMBA_BENCH_PUNCHES overrides the big table's size. If it is not a number, it reads as 0,
    // and the filler insert is then skipped.
    const int bigTable = qEnvironmentVariableIsSet("LUMBA_BENCH_PUNCHES") ? qEnvironmentVariableIntValue("LUMBA_BENCH_PUNCHES")
                                                                          : 1000000;
    std::printf("Punch import (importPunchFile) against the same conditional inserts by hand in plain QtSql\n");
    QTemporaryDir dir;
    for (DbDriver driver : benchDrivers()) {
        auto t = freshDb(driver);
        auto db = t->connect();
        applySchemas(*db, test::TestDb::storeSchemas());
        // The employees the punches are of: a punch of no employee is not stored.
        {
            Db::Transaction tx(*db);
            // Codes 0001 to 0300 are the ones punchLine draws from, so every line has an employee.
            for (int i = 1; i <= 300; ++i)
                db->exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID) VALUES (?, ?, '01')"),
                         {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(i)});
            tx.commit();
        }
        BareConnection bareDb(t->params());
        QSqlDatabase h = bareDb.db();
        // One entry per file size and table size, four in all: each import's statements less one
        // per line.
        QList<qint64> fixedStatements;
        for (int tableRows : {0, bigTable}) {
            if (tableRows > 0) {
                // Punches of another terminal, one statement.
                bare(h, QStringLiteral("INSERT INTO KQ_HistoryLog (MachineNo, EmployeSN, SKDateTime, HotelID) "
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                       "SELECT '9', CAST(i AS TEXT), '2023-06-01 08:00:00', '01' FROM n"),
                     {tableRows});
                // Run as it stands: PostgreSQL prepares no ANALYZE.
                QSqlQuery analyze(h);
                if (!analyze.exec(driver == DbDriver::Postgres ? QStringLiteral("ANALYZE KQ_HistoryLog")
                                                                : QStringLiteral("ANALYZE")))
                    qFatal("bench: %s", qPrintable(analyze.lastError().text()));
            }
            for (int lines : {1000, 10000}) {
                const QString file = dir.filePath(QStringLiteral("punches-%1.txt").arg(lines));
                writeFile(file, lines);
                // Both start far above any time, so the first round's figures replace them.
                Pair best{1e300, 1e300};
                qint64 statements = 0;
                int imported = 0;
                int bareInserted = 0;
                for (int round = 0; round < 7; ++round) {
                    // The table is reset before each side, so both find the same quarter stored
                    // and insert the same rows.
                    resetPunches(h, lines);
                    const double subject = timeMs([&] {
                        db->resetCounts();
                        imported = hr::importPunchFile(*db, file, 0, QStringLiteral("01")).imported;
                        statements = db->statementCount();
                    });
                    resetPunches(h, lines);
                    const double baseline = timeMs([&] { bareInserted = bareImport(h, file); });
                    best.subjectMs = qMin(best.subjectMs, subject);
                    best.baselineMs = qMin(best.baselineMs, baseline);
                }
                // Only the last round's counts are checked. Both must equal lines less a quarter:
                // 750 or 7,500.
                if (imported != bareInserted || imported != lines - lines / 4)
                    qFatal("bench: %d punches imported, %d by hand, %d expected", imported, bareInserted, lines - lines / 4);
                // What remains after one statement per line is the import's own fixed cost.
                fixedStatements << statements - lines;
                report(QStringLiteral("import of %1 lines, a quarter stored, table of %2 punches").arg(lines).arg(tableRows),
                       driver, best, 1.5,
                       QStringLiteral("%1 statements: 1 per line + %2 per import")
                           .arg(statements)
                           .arg(statements - lines));
            }
        }
        bool same = true;
        // same stays true only if every entry equals the first.
        for (qint64 f : fixedStatements)
            same = same && f == fixedStatements.first();
        noteGoal(QStringLiteral("%1: one statement per line and the same %2 per import at every size and table size")
                     .arg(driverName(driver))
                     .arg(fixedStatements.first()),
                 same);
    }
    return exitCode();
}
