// The skin check list over a year of checks with two 200 KB photos each:
// the search of the whole year and moving through the first 20 checks
// found (each move shows that check's photos), against the same reads
// written by hand on a bare connection (the listed columns, then one
// check's photos per move). Measured at 500 and 2,000 checks. Goals: at
// most 1.5 times the bare reads; photo bytes read only for the checks on
// show; a statement count that does not grow with the number of checks.
#include "bench/BenchCommon.h"
#include "customer/SkinChecks.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::customer;

namespace {

// Each photo is 204,800 bytes, and 20 checks are opened per round.
constexpr int kPhotoBytes = 200 * 1024;
constexpr int kMoves = 20;

QByteArray photoBytes(quint32 seed)
{
    // fillRange writes 32-bit words, so kPhotoBytes / 4 = 51,200 words fill the buffer exactly. A
    // fixed seed gives the same bytes on every run.
    QByteArray bytes(kPhotoBytes, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    gen.fillRange(reinterpret_cast<quint32 *>(bytes.data()), kPhotoBytes / 4);
    return bytes;
}

// Checks from..to-1, spread over the year before `last`, in one transaction.
void insertChecks(Db &db, int from, int to, const QDate &last, const QByteArray &one, const QByteArray &two)
{
    Db::Transaction tx(db);
    for (int i = from; i < to; ++i) {
        // Check i lies i % 365 days before `last`, at 8 + i % 12 hours and i % 60 minutes. For
        // example, i = 400 gives 35 days back at 12:40. This keeps every check inside the year the
        // search covers.
        const QDateTime at(last.addDays(-(i % 365)), QTime(8 + i % 12, i % 60));
        // Keys are zero-padded to seven digits (C0000400), and clients repeat every 300 checks.
        // Every check stores the same two photos.
        db.exec(QStringLiteral("INSERT INTO Cs_SkinCheckDetail (CheckLsh, CardCode, CardFaceID, CardGroupID, ClientName, "
                               "BuWeiName, BuWeiStatus, BuWeiImgOne, BuWeiImgTwo, NoticeLog, DoctorRxLog, Operator, "
                               "CreateDate, WaiterCode, WaiterName) VALUES (?, ?, ?, 'IdCard', ?, ?, ?, ?, ?, ?, ?, "
                               "'管理员', ?, '001', '管理员')"),
                {QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("IC%1").arg(i % 300),
                 QStringLiteral("F%1").arg(i % 300), QStringLiteral("客人%1").arg(i % 300),
                 i % 2 ? QStringLiteral("面部") : QStringLiteral("颈部"), QStringLiteral("干燥；泛红"), one, two,
                 QStringLiteral("避免日晒"), QStringLiteral("补水"), at.toString(QStringLiteral("yyyy-MM-dd HH:mm"))});
    }
    tx.commit();
}

// These are the 13 listed columns without the two photo columns. The bare loop below reads column
// 0 as the key and columns 1 to 12 as text.
const QString kListed = QStringLiteral(
    "CheckLsh, CardCode, CardFaceID, CardGroupID, ClientName, BuWeiName, BuWeiStatus, NoticeLog, DoctorRxLog, Operator, "
    "CreateDate, WaiterCode, WaiterName");

void run(DbDriver driver)
{
    auto t = freshDb(driver);
    test::Workstation ws(*t);
    ws.loginAs(QStringLiteral("001"));
    Db &db = ws.db();
    const QDate today(2026, 12, 14);
    // The clock is pinned to 18:00 on a fixed day, so the year's range is the same on every run.
    ws.clock.set(QDateTime(today, QTime(18, 0)));
    const QByteArray one = photoBytes(1);
    const QByteArray two = photoBytes(2);
    BareConnection bareDb(t->params());
    QSqlDatabase h = bareDb.db();
    // The search spans today-364 to today, which is exactly the 365 days that insertChecks spreads
    // checks over.
    const SkinCheckSearch year{today.addDays(-364), today, {}, {}, {}, {}, {}};
    const QString from = year.from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00");
    // The bounds are text. A ' 24:00' upper bound sorts after any 'HH:mm' time of the last day, so
    // that day's checks up to 23:59 are included.
    const QString to = year.to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 24:00");

    // stored remembers how many checks already exist. The 2,000 round therefore inserts only
    // checks 500 to 1,999 on top of the first 500.
    int stored = 0;
    QList<qint64> counts;
    for (const int checks : {500, 2000}) {
        insertChecks(db, stored, checks, today, one, two);
        stored = checks;
        qint64 statements = 0;
        qint64 photoRead = 0;
        qint64 listed = 0;
        const Pair p = measurePair(
            5,
            [&] {
                db.resetCounts();
                // A new list object is built each round, so no state from an earlier round is
                // reused.
                SkinChecks list(ws.ctx->operatorDesk());
                const QList<SkinCheck> found = list.search(year);
                listed = found.size();
                photoRead = 0;
                // Photos are read only for the first kMoves checks found, or fewer if the search
                // returns less.
                for (int i = 0; i < kMoves && i < found.size(); ++i) {
                    const SkinPhotos photos = list.photos(found.at(i).CheckLsh);
                    photoRead += photos.one.size() + photos.two.size();
                }
                statements = db.statementCount();
            },
            [&] {
                QSqlQuery q = bare(h, QStringLiteral("SELECT %1 FROM Cs_SkinCheckDetail WHERE CreateDate >= ? AND "
                                                     "CreateDate <= ? ORDER BY CreateDate, CheckLsh")
                                          .arg(kListed),
                                   {from, to});
                QStringList keys;
                while (q.next()) {
                    // The bare side keeps the keys of the first 20 rows but still reads every
                    // listed column of every row, to match the list's work.
                    if (keys.size() < kMoves)
                        keys << q.value(0).toString();
                    for (int c = 1; c < 13; ++c)
                        q.value(c).toString();
                }
                // Each move is one query by key that reads both photo columns, which matches one
                // photos() call.
                for (const QString &key : keys) {
                    QSqlQuery photos = bare(h, QStringLiteral("SELECT BuWeiImgOne, BuWeiImgTwo FROM Cs_SkinCheckDetail "
                                                              "WHERE CheckLsh = ?"),
                                            {key});
                    if (photos.next()) {
                        photos.value(0).toByteArray();
                        photos.value(1).toByteArray();
                    }
                }
            });
        counts << statements;
        report(QStringLiteral("check list: a year's search and %1 moves, %2 checks").arg(kMoves).arg(checks), driver, p, 1.5,
               QString::number(statements));
        // The goal holds only if exactly the shown checks' photos were read: 20 × (204,800 +
        // 204,800) = 8,192,000 bytes.
        noteGoal(QStringLiteral("checks listed: %1; photo bytes read: %2 (the %3 checks on show: %4)")
                     .arg(listed)
                     .arg(photoRead)
                     .arg(kMoves)
                     .arg(qint64(kMoves) * (one.size() + two.size())),
                 photoRead == qint64(kMoves) * (one.size() + two.size()));
    }
    // This goal passes only when the 500 and 2,000 rounds ran the same number of statements.
    noteGoal(QStringLiteral("statements per search and %1 moves at 500 and 2,000 checks: %2, %3")
                 .arg(kMoves)
                 .arg(counts.at(0))
                 .arg(counts.at(1)),
             counts.at(0) == counts.at(1));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    keepFreedMemory();
    for (DbDriver d : benchDrivers())
        run(d);
    return exitCode();
}
