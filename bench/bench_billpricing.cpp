// The line pricing of a checkout window: a bill's lines read, its timed
// lines priced in every price mode and written back, the sums formed, on a
// bill of 10, 100 and 1,000 lines (services, goods, a set with its part,
// timed lines by the hour, by hour bands and by clock-time bands). The
// baseline runs the same SELECTs and UPDATE by hand on a bare connection in
// one transaction and reads every row. Statements per pricing at each size.
#include "bench/BenchCommon.h"
#include "checkout/BillLinePricing.h"
#include "core/Clock.h"
#include "core/Schema.h"
#include "orders/OrderLine.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::checkout;

namespace {

const QString kBill = QStringLiteral("KP2612140001");

void addRules(Db &db)
{
    Db::Transaction tx(db);
    for (const char *dish : {"TS", "TM", "TT"})
        db.exec(QStringLiteral("INSERT INTO Qp_ItemLastTime (DishSN, isCalMinuteMode, CalMinuteFlg_1, CalMinute_10, "
                               "CalMinuteFlg_3, CalMinute_30) VALUES (?, '3', 'y', 10, 'y', 40)"),
                {QString::fromLatin1(dish)});
    db.exec(QStringLiteral("INSERT INTO Qp_ItemPriceOfHour (ItemTimeID, DishSN, StartHour, EndHour, Price) VALUES "
                           "('H1', 'TM', 0, 2, 80), ('H2', 'TM', 2, 48, 60)"));
    db.exec(QStringLiteral("INSERT INTO Qp_ItemPriceOfTime (ItemTimeID, DishSN, StartTime, EndTime, Price) VALUES "
                           "('B1', 'TT', '00:00', '12:00', 30), ('B2', 'TT', '12:00', '18:00', 60), "
                           "('B3', 'TT', '18:00', '00:00', 90)"));
    tx.commit();
}

// A bill of `count` lines: per ten, three services, two goods, a set and
// its part, and one timed line of each price mode, all still open.
void addBill(Db &db, int count)
{
    Db::Transaction tx(db);
    for (int i = 0; i < count; ++i) {
        orders::OrderLine l;
        l.BuyItemLsh = QStringLiteral("L%1").arg(i, 5, 10, QLatin1Char('0'));
        l.KTSN = l.YKSN = kBill;
        l.isCancel = l.isCheckOut = l.isItemOfSet = l.isGive = QStringLiteral("n");
        l.isAgio = l.isJiFen = l.isGifts = l.isServerMoney = QStringLiteral("y");
        l.AgioRate = 0.9;
        l.BuyDishDate = QStringLiteral("2026-12-14");
        l.Number = 1;
        l.Price = Money::fromYuan(50 + i % 7);
        switch (i % 10) {
        case 3:
        case 4:
            l.DishTypeFlag = QStringLiteral("WAT");
            l.ChengBen = Money::fromYuan(4);
            break;
        case 5:
            l.DishTypeFlag = QStringLiteral("SET");
            break;
        case 6:
            l.DishTypeFlag = QStringLiteral("NOR");
            l.isItemOfSet = QStringLiteral("y");
            break;
        case 7:
        case 8:
        case 9: {
            static const char *modes[] = {"s", "m", "t"};
            static const char *dishes[] = {"TS", "TM", "TT"};
            l.DishTypeFlag = QStringLiteral("TIM");
            l.isMulPrice = QString::fromLatin1(modes[i % 10 - 7]);
            l.DishSN = QString::fromLatin1(dishes[i % 10 - 7]);
            l.SvrStartTime = QStringLiteral("08:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
            l.Price = l.isMulPrice == QLatin1String("s") ? Money::fromYuan(60) : Money();
            break;
        }
        default:
            l.DishTypeFlag = QStringLiteral("NOR");
            l.FeeMoney = Money::fromYuan(5);
            l.WaiterPayMoney = Money::fromYuan(20);
        }
        orders::insertOrderLine(db, l);
    }
    tx.commit();
}

struct Statement
{
    QString sql;
    QVariantList params;
};

// The recorded statements again, by hand: transaction control as it was
// sent, every row of every SELECT read.
void replay(QSqlDatabase h, const QList<Statement> &statements)
{
    for (const Statement &s : statements) {
        QSqlQuery q(h);
        q.setForwardOnly(true);
        bool ok = false;
        if (s.params.isEmpty()) {
            ok = q.exec(s.sql);
        } else {
            q.prepare(s.sql);
            for (const QVariant &v : s.params)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok)
            qFatal("bench: bare statement failed: %s", qPrintable(q.lastError().text()));
        if (q.isSelect()) {
            qint64 seen = 0;
            while (q.next()) {
                const QSqlRecord r = q.record();
                for (int c = 0; c < r.count(); ++c)
                    seen += q.value(c).toString().size();
            }
            if (seen < 0)
                std::printf("%lld", seen);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Line pricing of a bill (read, timed lines priced and written back, sums), against the same statements by hand\n");
    constexpr int kPricings = 20;
    for (DbDriver driver : benchDrivers()) {
        QList<qint64> perPricing;
        for (int lines : {10, 100, 1000}) {
            auto t = freshDb(driver);
            Db db(QStringLiteral("bench-pricing"));
            if (!db.open(t->params()))
                qFatal("bench: database did not open");
            applySchemas(db, test::TestDb::storeSchemas());
            addRules(db);
            addBill(db, lines);

            FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
            BillLinePricing pricing(db);
            const LinePricingSettings settings;
            // Every pricing takes a minute later as its end, so that every
            // timed line is written again.
            const auto priceOnce = [&] {
                clock.advanceMs(60 * 1000);
                TimeItemEnd end;
                const auto r = pricing.price(kBill, settings, end, clock);
                if (r.outcome != BillLinePricing::Outcome::Priced)
                    qFatal("bench: pricing refused: %s", qPrintable(r.message));
            };

            // One pricing recorded: its statement count and its statements
            // for the baseline.
            QList<Statement> recorded;
            db.setStatementObserver([&](const QString &sql, const QVariantList &params) {
                recorded.append({sql, params});
            });
            db.resetCounts();
            priceOnce();
            perPricing << db.statementCount();
            db.setStatementObserver({});
            int writes = 0;
            for (const Statement &s : recorded)
                writes += s.sql.startsWith(QLatin1String("UPDATE")) ? 1 : 0;

            BareConnection bare(t->params());
            const Pair p = measurePair(
                5,
                [&] {
                    for (int i = 0; i < kPricings; ++i)
                        priceOnce();
                },
                [&] {
                    for (int i = 0; i < kPricings; ++i)
                        replay(bare.db(), recorded);
                });
            report(QStringLiteral("pricing a bill of %1 lines").arg(lines), driver, p, 1.5,
                   QStringLiteral("%1 statements per pricing, %2 write").arg(perPricing.last()).arg(writes));
        }
        noteGoal(QStringLiteral("statements per pricing the same at 10, 100 and 1,000 lines (%1): %2, %3 and %4")
                     .arg(driverName(driver))
                     .arg(perPricing.value(0))
                     .arg(perPricing.value(1))
                     .arg(perPricing.value(2)),
                 perPricing.value(0) == perPricing.value(1) && perPricing.value(1) == perPricing.value(2));
    }
    return exitCode();
}
