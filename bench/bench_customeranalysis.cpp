// The customer analyses on a busy house: a head office of 20,000 cards and
// 1,000,000 card-value log rows, a store of 300,000 settled bills with
// their payment rows and 900,000 lines. A stored-value card and a count
// card with a year of their own history (1,000 bills, 5,000 log rows, 300
// visits for the count card) are loaded as their windows load them,
// against the very same statements run again on a bare connection and read
// to the end; and the statements of one load for customers of 10, 100 and
// 1,000 bills, which must not grow with the bills.
//
// The customer information centre's loads are measured beside these: add
// them to benchCentre() below, on the same house.
#include "bench/BenchCommon.h"
#include "bench/CardLogData.h"
#include "bench/TakingsYear.h"
#include "customer/CustomerAnalysis.h"

#include <QCoreApplication>
#include <QMap>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::customer;

namespace {

inline constexpr int kHouseBills = 300000;
inline constexpr int kCards = 20000;
inline constexpr int kLogRows = 1000000;

// The customers measured: the stored-value card C0000000 and the count
// card C0000002 (fillCardLog's kinds go by the number) with a year of
// bills each, and stored-value cards with 100 and 10 bills.
struct Customer
{
    QString code;
    AnalysisKind kind;
    QString vipType;
    int bills;
};
const QList<Customer> kCustomers{{QStringLiteral("C0000000"), AnalysisKind::StoredValue, QStringLiteral("IdCard"), 1000},
                                 {QStringLiteral("C0000002"), AnalysisKind::CountOrPeriod, QStringLiteral("JiCiCard"), 1000},
                                 {QStringLiteral("C0000004"), AnalysisKind::StoredValue, QStringLiteral("IdCard"), 100},
                                 {QStringLiteral("C0000008"), AnalysisKind::StoredValue, QStringLiteral("IdCard"), 10}};

// A day of 2024 (an SQL expression of the day number in %1).
QString dayOf2024(bool pg)
{
    return pg ? QStringLiteral("to_char(DATE '2024-01-01' + CAST((%1) % 366 AS INTEGER), 'YYYY-MM-DD')")
              : QStringLiteral("date('2024-01-01', '+' || ((%1) % 366) || ' days')");
}

// The house's bills over 2024: every third paid partly by one of the
// cards, three lines each; then the measured customers' own year.
void fillHouse(Db &db)
{
    const bool pg = db.isPostgres();
    const QString day = dayOf2024(pg);
    // Cards from C0000100 on, so the measured customers' history is their own.
    const QString card = pg ? QStringLiteral("'C' || lpad(CAST(100 + (CAST(g AS BIGINT) * 7919) % %1 AS TEXT), 7, '0')").arg(kCards - kCards / 20 - 100)
                            : QStringLiteral("printf('C%07d', 100 + (CAST(g AS BIGINT) * 7919) % %1)").arg(kCards - kCards / 20 - 100);
    const QString s = series(pg, kHouseBills);
    Db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, HotelID, CheckoutDate, Operator, isCheckOut, RealMoney, "
                           "BillJiFen, AgioVipType, AgioVipID) SELECT 'H' || CAST(g AS TEXT), 'KH' || CAST(g AS TEXT), '01', %1, "
                           "'收银员', 'y', 280, 0, '', '' FROM %2")
                .arg(day.arg(QStringLiteral("g")), s));
    db.exec(QStringLiteral("INSERT INTO CY_CheckOutDetail (HotelID, CKSN, CheckTypeName, RealMoney, KeyOperator, VipType, VipID, "
                           "CheckDate, BillJiFen) SELECT '01', 'H' || CAST(g AS TEXT), '会员卡', 100, '收银员', "
                           "CASE WHEN g % 3 = 0 THEN 'IdCard' ELSE '' END, CASE WHEN g % 3 = 0 THEN %1 ELSE '' END, %2, 0 "
                           "FROM %3")
                .arg(card, day.arg(QStringLiteral("g")), s));
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, DishSN, DishName, UnitID, Number, Price, Operator, "
                           "BuyDishDate, BuyDishTime, isGive, isCheckOut, isItemOfSet, isCancel) "
                           "SELECT 'HL' || CAST(g AS TEXT), 'KH' || CAST(g / 3 AS TEXT), 'A001', '足疗', '次', 1, 98, '下单员', "
                           "%1, '10:00', 'n', 'y', 'n', 'n' FROM %2")
                .arg(day.arg(QStringLiteral("g / 3")), series(pg, kHouseBills * 3)));
    db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, HotelID, Status, isCancel, isCheckout, RealDate, OpenTime, "
                           "MemberCode) SELECT 'KH' || CAST(g AS TEXT), 'KH' || CAST(g AS TEXT), '01', '4', 'n', 'y', %1, "
                           "'10:00', %2 FROM %3")
                .arg(day.arg(QStringLiteral("g")), card, s));

    // The measured customers' year: bills of their own with five lines,
    // five log rows a bill, 300 visits for the count card.
    for (const Customer &c : kCustomers) {
        const QString own = series(pg, c.bills);
        const QString key = QStringLiteral("'%1' || CAST(g AS TEXT)").arg(c.code);
        db.exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, HotelID, CheckoutDate, Operator, isCheckOut, RealMoney) "
                               "SELECT 'B' || %1, 'K' || %1, '01', %2, '收银员', 'y', 300 FROM %3")
                    .arg(key, day.arg(QStringLiteral("g * 366 / %1").arg(c.bills)), own));
        db.exec(QStringLiteral("INSERT INTO CY_CheckOutDetail (HotelID, CKSN, RealMoney, KeyOperator, VipType, VipID, CheckDate, "
                               "BillJiFen) SELECT '01', 'B' || %1, 120, '收银员', ?, ?, %2, 12 FROM %3")
                    .arg(key, day.arg(QStringLiteral("g * 366 / %1").arg(c.bills)), own),
                {c.vipType, c.code});
        db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, DishSN, DishName, UnitID, Number, Price, Operator, "
                               "BuyDishDate, BuyDishTime, isGive, isCheckOut, isItemOfSet, isCancel) "
                               "SELECT 'L' || %1 || '-' || CAST(n.g AS TEXT), 'K' || %1, 'A00' || CAST(n.g AS TEXT), '项目', '次', "
                               "1, 60, '下单员', %2, '10:00', 'n', 'y', 'n', 'n' FROM %3 CROSS JOIN %4")
                    .arg(QStringLiteral("'%1' || CAST(s.g AS TEXT)").arg(c.code),
                         day.arg(QStringLiteral("s.g * 366 / %1").arg(c.bills)), own,
                         pg ? QStringLiteral("generate_series(0, 4) AS n(g)")
                            : QStringLiteral("(WITH RECURSIVE n(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM n WHERE g < 4) SELECT g "
                                             "FROM n) n")));
        db.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardCode, "
                               "OldCardValue, CardValue, NowCardValue, ZsCardValue, OldJiFenValue, JiFenValue, NowJiFenValue, "
                               "CheckTypeName, CreateDate, CreateTime, Operator) "
                               "SELECT 'O' || %1, '01', ?, 'XF', ?, 1000, -10, 990, 0, 0, 1, 1, '会员卡', %2, '10:00', '收银员' "
                               "FROM %3")
                    .arg(key, day.arg(QStringLiteral("g * 366 / %1").arg(c.bills * 5)), series(pg, c.bills * 5)),
                {c.vipType, c.code});
        if (c.kind == AnalysisKind::CountOrPeriod)
            db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, HotelID, Status, isCancel, isCheckout, RealDate, "
                                   "OpenTime, HandCardCode, MemberCode) SELECT 'V' || %1, 'K' || %1, '01', '4', 'n', 'y', %2, "
                                   "'18:00', '008', ? FROM %3")
                        .arg(key, day.arg(QStringLiteral("g * 366 / 300")), series(pg, 300)),
                    {c.code});
    }
    tx.commit();
}

// Complaints, redemptions, messages, leave and introduced cards: a few of
// each for the measured customers among a thousand of others.
void fillRecords(Db &db)
{
    const bool pg = db.isPostgres();
    const QString day = dayOf2024(pg);
    const QString card = pg ? QStringLiteral("'C' || lpad(CAST(g % 40 AS TEXT), 7, '0')") : QStringLiteral("printf('C%07d', g % 40)");
    const QString s = series(pg, 1000);
    Db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO Cs_ClientPlaintVisiter (OpLsh, CpTypeID, CardCode, CardGroupID, Title, isAudit, "
                           "Operator, CreateDate) SELECT 'P' || CAST(g AS TEXT), '投诉', %1, 'IdCard', '标题', 'n', '管理员', %2 "
                           "FROM %3")
                .arg(card, day.arg(QStringLiteral("g")), s));
    db.exec(QStringLiteral("INSERT INTO Cs_JiFenProductLog (OpLsh, CardCode, CardGroupID, OperateMode, ItemName, Number, "
                           "GiveMoney, OldJiFen, JiFen, Operator, CreateDate) SELECT 'R' || CAST(g AS TEXT), %1, 'IdCard', "
                           "'兑换礼品', '毛巾', 1, 0, 100, 10, '管理员', %2 FROM %3")
                .arg(card, day.arg(QStringLiteral("g")), s));
    db.exec(QStringLiteral("INSERT INTO Sms_SendLog (CardCode, CardGroupID, SendDateTime, ShortMsg, SendOperator) "
                           "SELECT %1, 'IdCard', %2 || ' 10:00', '消息', '平台' FROM %3")
                .arg(card, day.arg(QStringLiteral("g")), s));
    db.exec(QStringLiteral("INSERT INTO Sms_ReceiveLog (CardCode, CardGroupID, SendDateTime, ShortMsg, CreateDateTime, Operator) "
                           "SELECT %1, 'IdCard', %2 || ' 10:00', '回复', %2 || ' 10:00:05', '平台' FROM %3")
                .arg(card, day.arg(QStringLiteral("g")), s));
    db.exec(QStringLiteral("INSERT INTO Cs_MemberBreak (OpLsh, CardCode, CardGroupID, StartDate, EndDate, Title, Operator, "
                           "CreateDate) SELECT 'M' || CAST(g AS TEXT), %1, 'JiCiCard', %2, %2, '出差', '管理员', %2 FROM %3")
                .arg(card, day.arg(QStringLiteral("g")), s));
    db.exec(QStringLiteral("UPDATE HY_Member SET GdCardNo = ? WHERE CardCode IN ('C0000100', 'C0000104', 'C0000108')"),
            {QStringLiteral("C0000000")});
    tx.commit();
}

// The statements one load ran, to be run again on a bare connection.
struct Sent
{
    QString sql;
    QVariantList params;
};

void benchAnalyses(DbDriver driver, Db &db, BareConnection &bare)
{
    const members::HeadOfficeDb ho{db, {}};
    const QDate start(2024, 1, 1);
    const QDate end(2024, 12, 31);
    QMap<int, qint64> statementsByBills;
    for (const Customer &c : kCustomers) {
        const CustomerAnalysisReader reader(db, ho, c.kind);
        QList<Sent> sent;
        db.setStatementObserver([&sent](const QString &sql, const QVariantList &params) { sent.append({sql, params}); });
        db.resetCounts();
        const CustomerAnalysis once = reader.load(c.code, start, end);
        const qint64 statements = db.statementCount();
        db.setStatementObserver({});
        if (!once.failedLists.isEmpty() || once.bills.size() != c.bills)
            std::printf("! %s: %lld bills read, failed lists: %s\n", qPrintable(c.code), qlonglong(once.bills.size()),
                        qPrintable(once.failedLists.join(QStringLiteral(", "))));
        if (c.kind == AnalysisKind::StoredValue)
            statementsByBills[c.bills] = statements;
        if (c.bills < 1000)
            continue;
        const Pair p = measurePair(
            5, [&] { reader.load(c.code, start, end); },
            [&] {
                for (const Sent &s : std::as_const(sent))
                    readAllRows(bare.db(), s.sql, s.params);
            });
        report(QStringLiteral("%1 LoadAnalysis, a year: %2 bills, %3 log rows, %4 visits")
                   .arg(c.kind == AnalysisKind::StoredValue ? QStringLiteral("stored-value card") : QStringLiteral("count card"))
                   .arg(once.bills.size())
                   .arg(once.cardLog.size())
                   .arg(once.arrivals.size()),
               driver, p, 1.5, QStringLiteral("%1 statements per load").arg(statements));
    }
    const bool same = statementsByBills.value(10) == statementsByBills.value(100)
                      && statementsByBills.value(100) == statementsByBills.value(1000);
    noteGoal(QStringLiteral("%1: LoadAnalysis of a stored-value card with 10, 100 and 1,000 bills: %2, %3 and %4 statements")
                 .arg(driverName(driver))
                 .arg(statementsByBills.value(10))
                 .arg(statementsByBills.value(100))
                 .arg(statementsByBills.value(1000)),
             same);
}

// The customer information centre's loads and quick search on the same
// house (20,000 cards, and the non-member clients it adds).
void benchCentre(DbDriver, Db &, BareConnection &)
{
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Customer analyses: a stored-value and a count card with a year of their own history in a house of "
                "300,000 settled bills, 1,000,000 log rows and 20,000 cards, against the same statements run again by "
                "hand; statements per load at 10, 100 and 1,000 bills\n");
    for (DbDriver driver : benchDrivers()) {
        auto t = freshDb(driver);
        auto db = t->connect();
        applySchemas(*db, test::TestDb::storeSchemas());
        applySchemas(*db, test::TestDb::headOfficeSchemas());
        note(QStringLiteral("%1: filling ... (%2 ms)")
                 .arg(driverName(driver))
                 .arg(timeMs([&] {
                          fillCardLog(*db, kCards, kLogRows);
                          fillHouse(*db);
                          fillRecords(*db);
                          db->exec(db->isPostgres() ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
                      }),
                      0, 'f', 0));
        BareConnection bare(t->params());
        benchAnalyses(driver, *db, bare);
        benchCentre(driver, *db, bare);
    }
    return exitCode();
}
