// Today's reminders, which open with every activation of the main window:
// the six reads (birthdays, low balances, members staying away, cards
// ending, many points, locker hires ending) at 2,000 cards with 10,000
// locker hires and at 20,000 cards with 100,000 hires; and the body-check
// and fitness-plan lists, which open with every row, at 5,000 and 50,000
// rows; each against the same queries written by hand on a bare
// connection and read to the end. Goals: at most 1.5 times the bare
// queries, six statements for the reminders and one per list whatever the
// data.
#include "bench/BenchCommon.h"
#include "customer/BodyChecks.h"
#include "customer/FitnessPlans.h"
#include "customer/Reminders.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::customer;

namespace {

// Times today's reminders and the body-check and fitness-plan lists against hand-written queries
// on a bare connection, once for each driver from benchDrivers(). run() grows one store in two
// steps: each add function inserts only the rows from the previous size up to the next, so the
// larger round reuses the smaller one's rows. Each step times five loads of the real reader beside
// the bare reads with measurePair, reports the ratio against 1.5, and checks statement counts with
// noteGoal. Every filled date is an offset from kToday, which is also set on the workstation
// clock, so the reminder windows find rows.
const QDate kToday(2024, 3, 5);

// Gives the yyyy-MM-dd text that the fill writes into date columns and the bare queries bind, e.g.
// kToday gives 2024-03-05.
QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Rows of `columns` values each, in batches of 200 a statement.
void insertRows(Db &db, const QString &table, const QStringList &columns, int from, int to,
                const std::function<QVariantList(int)> &row)
{
    // One transaction around every batch, so a fill commits once instead of once per statement.
    Db::Transaction tx(db);
    // Builds one row's placeholder group: the loop starts at 1 because "(?" already holds the
    // first column, so three columns give "(?, ?, ?)".
    QString marks = QStringLiteral("(?");
    for (int c = 1; c < columns.size(); ++c)
        marks += QStringLiteral(", ?");
    marks += QLatin1Char(')');
    // Rows run from `from` up to but not including `to`; from 0 to 450 gives batches 0–199,
    // 200–399 and 400–449, the last one cut short by std::min.
    for (int first = from; first < to; first += 200) {
        const int last = std::min(to, first + 200);
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
        QVariantList params;
        for (int i = first; i < last; ++i) {
            // The comma goes only between groups, never before the first.
            sql += (i == first ? QString() : QStringLiteral(", ")) + marks;
            // row(i) must return exactly columns.size() values in column order, or the
            // placeholders and parameters no longer line up.
            params << row(i);
        }
        db.exec(sql, params);
    }
    tx.commit();
}

// Cards of every kind, birthdays over the year, balances, visits, ends and
// points spread so that each reminder finds some hundreds to thousands.
void addCards(Db &db, int from, int to)
{
    // Picked by i % 5, so two fifths of the cards are IdCard and one fifth each of the other
    // kinds.
    static const char *kinds[] = {"IdCard", "IdCard", "JiFenCard", "JiCiCard", "ShiDuanCard"};
    insertRows(db, QStringLiteral("HY_Member"),
               {QStringLiteral("CardCode"), QStringLiteral("CardFaceID"), QStringLiteral("CardGroupID"),
                QStringLiteral("CardTypeName"), QStringLiteral("ClientName"), QStringLiteral("Sex"),
                QStringLiteral("Birthday"), QStringLiteral("Phone"), QStringLiteral("NowJiFen"),
                QStringLiteral("XFMoneyOrTimes"), QStringLiteral("MoneyOrTimes"), QStringLiteral("AdviserName"),
                QStringLiteral("PrvRealDate"), QStringLiteral("CreateDate"), QStringLiteral("EndDate"),
                QStringLiteral("isBlankOut")},
               from, to, [](int i) -> QVariantList {
                   // For i = 42: CardCode B000042, birthday 1980-01-01 plus 294 days, last visit
                   // 42 days before kToday, created 758 days before it, ending 58 days before it
                   // (i % 1000 - 100 spans 100 days back to 899 ahead).
                   return {QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("F%1").arg(i),
                           QString::fromLatin1(kinds[i % 5]), QStringLiteral("金卡"), QStringLiteral("会员%1").arg(i % 997),
                           i % 2 ? QStringLiteral("男") : QStringLiteral("女"), day(QDate(1980, 1, 1).addDays(i * 7 % 365)),
                           QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')), (i * 13) % 5000, (i * 7) % 3000,
                           (i * 37) % 2000, QStringLiteral("顾问%1").arg(i % 9), day(kToday.addDays(-(i % 45))),
                           day(kToday.addDays(-800 + i % 400)), day(kToday.addDays(i % 1000 - 100)), QStringLiteral("n")};
               });
}

// Locker hires, most of them ended long ago.
void addHires(Db &db, int from, int to)
{
    insertRows(db, QStringLiteral("Cs_CabinetHireLog"),
               {QStringLiteral("OpLsh"), QStringLiteral("CabinetCode"), QStringLiteral("CardCode"), QStringLiteral("CardFaceID"),
                QStringLiteral("ClientName"), QStringLiteral("HireMoney"), QStringLiteral("YaJinMoney"),
                QStringLiteral("HireStatus"), QStringLiteral("StartDate"), QStringLiteral("EndDate"),
                QStringLiteral("CreateDate"), QStringLiteral("DutyCode"), QStringLiteral("Operator"), QStringLiteral("Memo")},
               from, to, [](int i) -> QVariantList {
                   // Starts run from 2,000 days before kToday up to the day before, each hire
                   // lasting 30 days; i = 1999 starts yesterday. Card codes repeat every 20,000
                   // hires, cabinets every 216.
                   const QDate start = kToday.addDays(-2000 + i % 2000);
                   return {QStringLiteral("H%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("L%1").arg(i % 216 + 1),
                           QStringLiteral("B%1").arg(i % 20000, 6, 10, QLatin1Char('0')), QStringLiteral("F%1").arg(i % 20000),
                           QStringLiteral("会员%1").arg(i % 997), 50, 20, QStringLiteral("n"), day(start), day(start.addDays(30)),
                           day(start), QStringLiteral("S01"), QStringLiteral("收银员"), QString()};
               });
}

// A body check and a fitness plan of a member, their texts filled.
void addRecords(Db &db, int from, int to)
{
    QStringList checkColumns{QStringLiteral("TjOpLsh"), QStringLiteral("CardCode"), QStringLiteral("CardFaceID"),
                             QStringLiteral("CardGroupID"), QStringLiteral("ClientName")};
    // The column names and each row's values both come from measurements() in the same order, so
    // the two lists stay the same length.
    for (const Measurement &m : measurements())
        checkColumns << QString::fromLatin1(m.column);
    checkColumns << QStringLiteral("Memo") << QStringLiteral("OperateLog") << QStringLiteral("CreateDate")
                 << QStringLiteral("Operator");
    insertRows(db, QStringLiteral("Cs_MemberTiJian"), checkColumns, from, to, [](int i) -> QVariantList {
        QVariantList r{QStringLiteral("01%1").arg(i, 15, 10, QLatin1Char('0')), QStringLiteral("B%1").arg(i % 20000),
                       QStringLiteral("F%1").arg(i % 20000), QStringLiteral("IdCard"), QStringLiteral("会员%1").arg(i % 997)};
        // Each measurement gets a value from 60 to 179, shifted by its index so columns differ
        // within a row.
        for (int m = 0; m < int(measurements().size()); ++m)
            r << QString::number(60 + (i + m) % 120);
        r << QStringLiteral("复查") << QStringLiteral("<p>状态良好</p>") << day(kToday.addDays(-(i % 1500)))
          << QStringLiteral("收银员");
        return r;
    });
    insertRows(db, QStringLiteral("Cs_JianShenPlan"),
               {QStringLiteral("JsOpLsh"), QStringLiteral("CardFaceID"), QStringLiteral("CardCode"), QStringLiteral("CardGroupID"),
                QStringLiteral("ClientName"), QStringLiteral("JsItemCode"), QStringLiteral("JsItemName"),
                QStringLiteral("StartDate"), QStringLiteral("EndDate"), QStringLiteral("NanDu"), QStringLiteral("SuDu"),
                QStringLiteral("JuLi"), QStringLiteral("ZhongLiang"), QStringLiteral("CiShu"), QStringLiteral("ZhuShu"),
                QStringLiteral("HaoMa"), QStringLiteral("Memo"), QStringLiteral("OperateLog"), QStringLiteral("CreateDate"),
                QStringLiteral("Operator")},
               from, to, [](int i) -> QVariantList {
                   // Plans start up to 1,499 days before kToday and end 30 days after their start.
                   const QDate d = kToday.addDays(-(i % 1500));
                   return {QStringLiteral("01%1").arg(i, 15, 10, QLatin1Char('0')), QStringLiteral("F%1").arg(i % 20000),
                           QStringLiteral("B%1").arg(i % 20000), QStringLiteral("MemberCard"), QStringLiteral("会员%1").arg(i % 997),
                           QStringLiteral("J%1").arg(i % 12), QStringLiteral("跑步机"), day(d), day(d.addDays(30)),
                           QStringLiteral("中"), QStringLiteral("8"), QStringLiteral("5"), QStringLiteral("0"),
                           QStringLiteral("3"), QStringLiteral("2"), QString::number(i % 40), QStringLiteral("坚持"),
                           QStringLiteral("<p>第一周</p>"), day(d), QStringLiteral("收银员")};
               });
}

// The six reads by hand.
void bareReminders(QSqlDatabase h, const ReminderSettings &s)
{
    // Trailing space so each reminder's WHERE clause can be appended directly.
    const QString cards = QStringLiteral("SELECT CardTypeName, CardGroupID, CardFaceID, ClientName, Sex, Birthday, Phone, "
                                         "NowJiFen, XFMoneyOrTimes, MoneyOrTimes, AdviserName, PrvRealDate, CreateDate, "
                                         "EndDate, CardCode FROM HY_Member ");
    // Same month as today and day of month from today on: kToday gives '03' and '05'. The SUBSTR
    // positions rely on Birthday being yyyy-MM-dd text.
    readAllRows(h, cards + QStringLiteral("WHERE SUBSTR(Birthday, 6, 2) = ? AND SUBSTR(Birthday, 9, 2) >= ? "
                                          "ORDER BY SUBSTR(Birthday, 9, 2), CardCode"),
                {kToday.toString(QStringLiteral("MM")), kToday.toString(QStringLiteral("dd"))});
    // Limits are bound as text and cast to NUMERIC in SQL, here and for the points read.
    readAllRows(h, cards + QStringLiteral("WHERE CardGroupID = 'IdCard' AND MoneyOrTimes <= CAST(? AS NUMERIC) "
                                          "ORDER BY MoneyOrTimes, CardCode"),
                {s.balanceLimit.toString()});
    // Members whose last visit is at least absenceDays before today.
    readAllRows(h, cards + QStringLiteral("WHERE PrvRealDate <= ? ORDER BY PrvRealDate, CardCode"),
                {day(kToday.addDays(-s.absenceDays))});
    readAllRows(h, cards + QStringLiteral("WHERE EndDate <= ? ORDER BY EndDate, CardCode"), {day(kToday.addDays(s.expiryDays))});
    readAllRows(h, cards + QStringLiteral("WHERE NowJiFen >= CAST(? AS NUMERIC) ORDER BY NowJiFen DESC, CardCode"),
                {s.pointsLimit.toString()});
    // Locker hires ending no later than lockerDays after today.
    readAllRows(h, QStringLiteral("SELECT OpLsh, CabinetCode, CardFaceID, ClientName, StartDate, EndDate, HireMoney, "
                                  "YaJinMoney, DutyCode, Operator, CreateDate, Memo FROM Cs_CabinetHireLog "
                                  "WHERE EndDate <= ? ORDER BY EndDate, CabinetCode, OpLsh"),
                {day(kToday.addDays(s.lockerDays))});
}

// Runs every measurement for one driver on a fresh database that both the workstation and the bare
// connection use.
void run(DbDriver driver)
{
    auto t = freshDb(driver);
    test::Workstation ws(*t);
    Db &db = ws.db();
    // The reader's notion of today must match kToday, which every filled date is measured from.
    ws.clock.set(QDateTime(kToday, QTime(10, 0)));
    // These settings are what readReminderSettings reads back below, so both sides use the same
    // limits.
    db.exec(QStringLiteral("UPDATE CY_config SET CardMoneyLimitHintCash = 100, CardLastDays = 30, CardEndDateDays = 30, "
                           "CardJiFenNumber = 4500, CabinetEndDateDays = 3"));
    BareConnection bareDb(t->params());
    QSqlDatabase h = bareDb.db();
    const HeadOfficeDb ho{db, QString()};

    QList<qint64> reminderCounts;
    int cards = 0;
    int hires = 0;
    // The second pass adds cards 2,000 to 19,999 and hires 10,000 to 99,999 on top of the first
    // pass's rows.
    for (const auto &size : {std::pair{2000, 10000}, std::pair{20000, 100000}}) {
        addCards(db, cards, size.first);
        addHires(db, hires, size.second);
        cards = size.first;
        hires = size.second;
        const ReminderSettings settings = readReminderSettings(db);
        // Set inside the timed lambda, so after measurePair it holds the last load's count.
        qint64 statements = 0;
        QString found;
        const Pair p = measurePair(
            5,
            [&] {
                // Counts restart before every load, so statementCount covers exactly one
                // readReminders call.
                db.resetCounts();
                const TodayReminders r = readReminders(ho, db, settings, kToday);
                statements = db.statementCount();
                found = QStringLiteral("%1 birthdays, %2 low balances, %3 away, %4 ending, %5 points, %6 hires")
                            .arg(r.birthdays.size())
                            .arg(r.lowBalance.size())
                            .arg(r.absent.size())
                            .arg(r.expiring.size())
                            .arg(r.points.size())
                            .arg(r.lockers.size());
            },
            [&] { bareReminders(h, settings); });
        reminderCounts << statements;
        report(QStringLiteral("today's reminders, %1 cards, %2 locker hires").arg(cards).arg(hires), driver, p, 1.5,
               QString::number(statements));
        note(QStringLiteral("listed: ") + found);
    }
    // The goal holds only if both sizes took exactly six statements.
    noteGoal(QStringLiteral("statements of the reminders at 2,000 and 20,000 cards: %1, %2")
                 .arg(reminderCounts.at(0))
                 .arg(reminderCounts.at(1)),
             reminderCounts.at(0) == 6 && reminderCounts.at(1) == 6);

    // Same columns in the same order as addRecords inserts them, so the bare read fetches the same
    // data as the list.
    QString checkColumns = QStringLiteral("TjOpLsh, CardCode, CardFaceID, CardGroupID, ClientName");
    for (const Measurement &m : measurements())
        checkColumns += QStringLiteral(", ") + QString::fromLatin1(m.column);
    checkColumns += QStringLiteral(", Memo, OperateLog, CreateDate, Operator");
    const QString planColumns = QStringLiteral(
        "JsOpLsh, CardFaceID, CardCode, CardGroupID, ClientName, JsItemCode, JsItemName, StartDate, EndDate, NanDu, SuDu, "
        "JuLi, ZhongLiang, CiShu, ZhuShu, HaoMa, Memo, OperateLog, CreateDate, Operator");
    int records = 0;
    // Records 0 to 4,999 first, then 5,000 to 49,999 added to them.
    for (const int size : {5000, 50000}) {
        addRecords(db, records, size);
        records = size;
        qint64 checkStatements = 0;
        const Pair checks = measurePair(
            5,
            [&] {
                db.resetCounts();
                // qFatal aborts the run if the list returns other than every row, so a short list
                // is never timed as a full one.
                if (BodyChecks(ws.ctx->operatorDesk()).all().size() != size)
                    qFatal("bench: the body-check list lost rows");
                checkStatements = db.statementCount();
            },
            [&] {
                readAllRows(h, QStringLiteral("SELECT %1 FROM Cs_MemberTiJian ORDER BY CreateDate, TjOpLsh").arg(checkColumns));
            });
        report(QStringLiteral("body-check list, %1 checks").arg(size), driver, checks, 1.5, QString::number(checkStatements));
        qint64 planStatements = 0;
        const Pair plans = measurePair(
            5,
            [&] {
                db.resetCounts();
                if (FitnessPlans(ws.ctx->operatorDesk()).all().size() != size)
                    qFatal("bench: the plan list lost rows");
                planStatements = db.statementCount();
            },
            [&] { readAllRows(h, QStringLiteral("SELECT %1 FROM Cs_JianShenPlan ORDER BY CreateDate, JsOpLsh").arg(planColumns)); });
        report(QStringLiteral("fitness-plan list, %1 plans").arg(size), driver, plans, 1.5, QString::number(planStatements));
        // Both lists must take a single statement at each size.
        noteGoal(QStringLiteral("one statement per list at %1 rows: %2, %3").arg(size).arg(checkStatements).arg(planStatements),
                 checkStatements == 1 && planStatements == 1);
    }
}

} // namespace

// Drivers run one after another; exitCode gives the result of the goals noted along the way.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (DbDriver d : benchDrivers())
        run(d);
    return exitCode();
}
