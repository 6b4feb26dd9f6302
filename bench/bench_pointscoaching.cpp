// The lists of points redemptions and private coaching over a year of
// data (50,000 redemptions, 100,000 coaching sales, 300,000 uses): the
// redemption list of one day and its search by a number, the open
// coaching sales, the uses not yet saved and the coaching card lookup,
// against the same queries written by hand on a bare connection, at a
// tenth of the year and at the whole year. Goals: at most 1.5 times the
// bare queries, and statement counts that do not grow with the data.
#include "bench/BenchCommon.h"
#include "core/Clock.h"
#include "customer/PointsRedemption.h"
#include "customer/PrivateCoaching.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::customer;

namespace {

constexpr int kRedemptions = 50000;
constexpr int kSales = 100000;
constexpr int kUses = 300000;
// Card numbers cycle through C0 to C19999, with the face id F and the same number.
constexpr int kCards = 20000;
const QDate kStart(2024, 1, 1);

// Counts i days from January 1 modulo days: with the default 366, i = 366 wraps back to 2024-01-01
// and every day of 2024 is reached; with 500 the dates run into 2025.
QString day(int i, int days = 366)
{
    return kStart.addDays(i % days).toString(QStringLiteral("yyyy-MM-dd"));
}

QString key(const char *lead, int i)
{
    // Pads to eight digits after the lead: key("S", 42) gives S00000042.
    return QString::fromLatin1(lead) + QString::number(i).rightJustified(8, QLatin1Char('0'));
}

// Rows from..to of a table, 500 a statement, each row's values made by `row`.
void insertRows(Db &db, const QString &head, int columns, int from, int to,
                const std::function<QVariantList(int)> &row)
{
    // All chunks of one call commit as one transaction.
    Db::Transaction tx(db);
    // One row's placeholder group, columns marks wide: 14 columns give 14 question marks.
    const QString one = QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    // Chunks of at most 500 rows: from 0 to 1234 gives 500, 500 and 234.
    for (int start = from; start < to; start += 500) {
        const int n = std::min(500, to - start);
        QString sql = head + QStringLiteral(" VALUES ");
        QVariantList params;
        for (int i = start; i < start + n; ++i) {
            sql += (i == start ? QString() : QStringLiteral(", ")) + one;
            // row(i) must return exactly columns values, or the placeholders and parameters differ
            // in count.
            params << row(i);
        }
        db.exec(sql, params);
    }
    tx.commit();
}

void addData(Db &db, int part, int parts)
{
    // Part part of parts takes rows total / parts × part up to total / parts × (part + 1): for
    // 50,000 redemptions in 10 parts, part 3 is 15,000 to 20,000; all three totals divide by 10.
    const auto range = [&](int total) { return std::pair{total / parts * part, total / parts * (part + 1)}; };
    auto [r0, r1] = range(kRedemptions);
    insertRows(db,
               QStringLiteral("INSERT INTO Cs_JiFenProductLog (OpLsh, CardCode, CardFaceID, CardGroupID, ClientName, OperateMode, "
                              "ItemName, Number, GiveMoney, OldJiFen, JiFen, Operator, CreateDate, isAudit)"),
               14, r0, r1, [](int i) -> QVariantList {
                   // Redemptions spread over every day of the year with day(i), each tied to a
                   // card by i % kCards.
                   return {key("R", i), QStringLiteral("C%1").arg(i % kCards), QStringLiteral("F%1").arg(i % kCards),
                           QStringLiteral("IdCard"), QStringLiteral("客人%1").arg(i % 997), QStringLiteral("兑换礼品"),
                           QStringLiteral("可乐"), 1, 10, 500, 50, QStringLiteral("管理员"), day(i), QStringLiteral("y")};
               });
    auto [s0, s1] = range(kSales);
    insertRows(db,
               QStringLiteral("INSERT INTO JS_XsSelfTeacherLog (OpLsh, CardCode, CardFaceID, CardGroupID, ClientName, ItemCode, "
                              "ItemName, TeacherCode, TeacherName, Number, Price, SumMoney, UseNumber, isGive, CreateDate, "
                              "Operator, EndDate, isAudit)"),
               18, s0, s1, [](int i) -> QVariantList {
                   // Most expired or used up by the year's end, as a year of sales leaves them.
                   const int used = i % 50 == 0 ? 3 : 10;
                   // Number is 10 and UseNumber 10, except every 50th sale with 3, so only those
                   // have Number > UseNumber; EndDate is day(i + 90, 500), 90 days after sale i
                   // modulo 500 days.
                   return {key("S", i), QStringLiteral("C%1").arg(i % kCards), QStringLiteral("F%1").arg(i % kCards),
                           QStringLiteral("IdCard"), QStringLiteral("客人%1").arg(i % 997), QStringLiteral("J01"),
                           QStringLiteral("私教健身"), QStringLiteral("T%1").arg(i % 20), QStringLiteral("教练%1").arg(i % 20), 10,
                           200, 2000, used, QStringLiteral("n"), day(i), QStringLiteral("管理员"), day(i + 90, 500),
                           QStringLiteral("y")};
               });
    auto [u0, u1] = range(kUses);
    insertRows(db,
               QStringLiteral("INSERT INTO JS_XfSelfTeacherLog (OpLsh, ParentOpLsh, CardCode, CardFaceID, ClientName, ItemCode, "
                              "ItemName, TeacherCode, TeacherName, Number, CreateDate, Operator, isAudit)"),
               13, u0, u1, [](int i) -> QVariantList {
                   // Use i belongs to sale i / 3 with that sale's card, three uses per sale, so
                   // 300,000 uses cover the 100,000 sales; every 1000th use stays isAudit 'n', 300
                   // at the whole year.
                   return {key("U", i), key("S", i / 3), QStringLiteral("C%1").arg(i / 3 % kCards),
                           QStringLiteral("F%1").arg(i / 3 % kCards), QStringLiteral("客人%1").arg(i % 997), QStringLiteral("J01"),
                           QStringLiteral("私教健身"), QStringLiteral("T%1").arg(i % 20), QStringLiteral("教练%1").arg(i % 20), 1,
                           day(i), QStringLiteral("管理员"), i % 1000 == 0 ? QStringLiteral("n") : QStringLiteral("y")};
               });
    // Statistics are refreshed table by table on PostgreSQL only.
    if (db.isPostgres())
        for (const char *table : {"Cs_JiFenProductLog", "JS_XsSelfTeacherLog", "JS_XfSelfTeacherLog"})
            db.exec(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
}

// One list: subject loads it and returns the rows read; sql and params are the bare query it is
// timed against.
struct Case
{
    QString what;
    std::function<int()> subject; // rows read
    QString sql;                  // the bare query
    QVariantList params;
};

void run(DbDriver driver)
{
    auto t = freshDb(driver);
    test::Workstation ws(*t);
    ws.loginAs(QStringLiteral("001"));
    // The clock's day matches today, which the bare queries bind for the date and EndDate filters.
    ws.clock.set(QDateTime(QDate(2024, 12, 20), QTime(10, 0)));
    Db &db = ws.db();
    BareConnection bareDb(t->params());
    QSqlDatabase h = bareDb.db();
    const QString today = QStringLiteral("2024-12-20");
    PointsRedemptions redemptions(db, members::HeadOfficeDb{db, {}}, ws.ctx->session, ws.clock);
    CoachingSales sales(ws.ctx->operatorDesk());
    CoachingUses uses(ws.ctx->operatorDesk());
    // Column heads shared by the bare redemption and coaching sale queries.
    const QString redemptionColumns = QStringLiteral(
        "SELECT OpLsh, CardCode, CardFaceID, CardGroupID, ClientName, OperateMode, GiveMoney, ItemCode, ItemName, ItemTypeFlg, "
        "WarehouseID, Number, Price, OldJiFen, JiFen, NowJiFen, OldCardMoney, CreateDate, Operator, isAudit, Memo "
        "FROM Cs_JiFenProductLog ");
    const QString saleColumns = QStringLiteral(
        "SELECT OpLsh, CardCode, CardFaceID, CardGroupID, ClientName, ItemCode, ItemName, ItemTypeFlg, TeacherCode, TeacherName, "
        "Number, Price, SumMoney, UseNumber, isGive, CreateDate, Operator, EndDate, Memo, isAudit, OpenDate, BanCiName, Auditor, "
        "DutyCode FROM JS_XsSelfTeacherLog ");
    // The card-number case binds %F123% to all three LIKE columns, so faces such as F1230 also
    // match; the card lookup binds F1050 to CardCode and CardFaceID and needs EndDate on or after
    // today.
    const QList<Case> cases{
        {QStringLiteral("redemption list, one day"),
         [&] { return int(redemptions.search({QDate(2024, 12, 20), QDate(2024, 12, 20), {}}).size()); },
         redemptionColumns + QStringLiteral("WHERE CreateDate >= ? AND CreateDate <= ? ORDER BY CreateDate, OpLsh"),
         {today, today}},
        {QStringLiteral("redemption list, a month by a card number"),
         [&] { return int(redemptions.search({QDate(2024, 12, 1), QDate(2024, 12, 31), QStringLiteral("F123")}).size()); },
         redemptionColumns
             + QStringLiteral("WHERE CreateDate >= ? AND CreateDate <= ? AND (CardFaceID LIKE ? ESCAPE '!' OR CardCode LIKE ? "
                              "ESCAPE '!' OR ClientName LIKE ? ESCAPE '!') ORDER BY CreateDate, OpLsh"),
         {QStringLiteral("2024-12-01"), QStringLiteral("2024-12-31"), QStringLiteral("%F123%"), QStringLiteral("%F123%"),
          QStringLiteral("%F123%")}},
        {QStringLiteral("open coaching sales"), [&] { return int(sales.openSales().size()); },
         saleColumns + QStringLiteral("WHERE EndDate >= ? AND Number > UseNumber ORDER BY EndDate, OpLsh"), {today}},
        {QStringLiteral("coaching uses not saved"), [&] { return int(uses.openUses().size()); },
         QStringLiteral("SELECT OpLsh, ParentOpLsh, CardCode, CardFaceID, CardGroupID, ClientName, ItemCode, ItemName, ItemTypeFlg, "
                        "TeacherCode, TeacherName, Number, CreateDate, Operator, Memo, isAudit FROM JS_XfSelfTeacherLog "
                        "WHERE isAudit = 'n' ORDER BY CreateDate, OpLsh"),
         {}},
        {QStringLiteral("coaching card lookup"), [&] { return int(uses.cardSales(QStringLiteral("F1050")).size()); },
         saleColumns + QStringLiteral("WHERE EndDate >= ? AND (CardCode = ? OR CardFaceID = ?) AND Number > UseNumber "
                                      "ORDER BY EndDate, OpLsh"),
         {today, QStringLiteral("F1050"), QStringLiteral("F1050")}}};

    constexpr int kParts = 10;
    QList<QList<qint64>> counts(cases.size());
    // part is kept across both passes, so the first pass adds part 0 only and the second adds
    // parts 1 to 9, ending with the whole year.
    int part = 0;
    for (const int parts : {1, kParts}) {
        // A tenth of the year first, then the rest.
        for (; part < parts; ++part)
            addData(db, part, kParts);
        for (int c = 0; c < cases.size(); ++c) {
            const Case &k = cases.at(c);
            qint64 statements = 0;
            int rows = 0;
            const Pair p = measurePair(
                7,
                [&] {
                    // Counts are reset per round, so statements holds the last load's count.
                    db.resetCounts();
                    rows = k.subject();
                    statements = db.statementCount();
                },
                [&] { readAllRows(h, k.sql, k.params); });
            // Each case gets one count per pass: the tenth first, then the whole year.
            counts[c] << statements;
            report(QStringLiteral("%1, %2 of the year (%3 rows)").arg(k.what, parts == 1 ? QStringLiteral("a tenth") : QStringLiteral("all")).arg(rows),
                   driver, p, 1.5, QString::number(statements));
        }
    }
    // Each case's goal holds only if its counts at a tenth and at the whole year are equal.
    for (int c = 0; c < cases.size(); ++c)
        noteGoal(QStringLiteral("%1: statements at a tenth and at the whole year: %2, %3")
                     .arg(cases.at(c).what)
                     .arg(counts.at(c).at(0))
                     .arg(counts.at(c).at(1)),
                 counts.at(c).at(0) == counts.at(c).at(1));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (DbDriver d : benchDrivers())
        run(d);
    return exitCode();
}
