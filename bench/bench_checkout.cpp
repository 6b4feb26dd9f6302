// Settling a bill: the whole settlement of a checkout window (the number,
// the stored-value card charged with its log row, the set spread and the
// goods out of stock in two warehouses, the commissions that follow the
// discount, the payment rows, the header, the hand, the lines and the
// timed lines ended) against the same inserts, updates and deletes run by
// hand in one transaction on a bare connection. Bills of 10, 100 and 1,000
// lines: services served by a technician, timed lines, goods, a set with
// its parts, paid by a stored-value card and cash. The statements of one
// settlement must not grow with the lines.
#include "bench/BenchCommon.h"
#include "checkout/CheckoutCommit.h"
#include "checkout/PaymentEntry.h"
#include "frontdesk/HandRow.h"
#include "orders/OrderLine.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <vector>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

const QString kDay = QStringLiteral("2024-03-05");

struct Statement
{
    QString sql;
    QVariantList params;
};

bool isWrite(const QString &sql)
{
    return sql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)
           || sql.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive)
           || sql.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
}

QString billKey(int n)
{
    return QStringLiteral("KP24030590%1").arg(n, 2, 10, QLatin1Char('0'));
}

orders::OrderLine lineOf(const frontdesk::Hand &h, const QString &lsh, const QString &kind, const QString &dish,
                         const QString &name, double number, int price)
{
    orders::OrderLine l = billLine(h, lsh, dish, name, kind, QStringLiteral("C01"),
                                   kind == QLatin1String("WAT") ? QStringLiteral("瓶") : QStringLiteral("钟"), price, number);
    l.WarehouseID = QStringLiteral("CK01");
    return l;
}

// One unsettled bill of `lines` lines on one hand carrying the card IC0001:
// a set of two parts (a goods and a technician's service), one timed line
// in ten, three goods in ten over two warehouses, the rest services served
// by a technician at the line rate 0.9.
void buildBill(Db &db, const QString &ktsn, int lines)
{
    frontdesk::Hand h = billHand(ktsn, ktsn, QStringLiteral("A01"), QStringLiteral("A01房"), ktsn.right(4));
    h.MemberCode = QStringLiteral("IC0001");
    h.CardGroupID = QStringLiteral("IdCard");
    frontdesk::insertHand(db, h);
    int n = 0;
    const auto key = [&] { return ktsn + QStringLiteral("-%1").arg(++n, 4, 10, QLatin1Char('0')); };
    const QString set = key();
    orders::insertOrderLine(db, lineOf(h, set, QStringLiteral("SET"), QStringLiteral("S1"), QStringLiteral("足浴套餐"), 1,
                                       150));
    orders::OrderLine goodsPart = lineOf(h, key(), QStringLiteral("WAT"), QStringLiteral("G1"), QStringLiteral("茶"), 1,
                                         30);
    goodsPart.isItemOfSet = QStringLiteral("y");
    goodsPart.ParentBuyItemSN = set;
    orders::insertOrderLine(db, goodsPart);
    orders::OrderLine servicePart = lineOf(h, key(), QStringLiteral("NOR"), QStringLiteral("101"),
                                           QStringLiteral("足疗60分钟"), 1, 98);
    servicePart.isItemOfSet = QStringLiteral("y");
    servicePart.ParentBuyItemSN = set;
    servicePart.isNeedWaiter = QStringLiteral("y");
    servicePart.WaiterCode = QStringLiteral("9001");
    servicePart.NowShift = QStringLiteral("轮钟");
    orders::insertOrderLine(db, servicePart);
    for (int i = 3; i < lines; ++i) {
        if (i % 10 == 0) {
            orders::OrderLine t = lineOf(h, key(), QStringLiteral("TIM"), QStringLiteral("TS"), QStringLiteral("包厢计时"),
                                         1, 60);
            t.isMulPrice = QStringLiteral("s");
            t.SvrStartTime = QStringLiteral("10:00");
            t.ParentBuyItemSN = kDay;
            t.SvrEndTime = QStringLiteral("10:35");
            t.Status = QStringLiteral("1");
            orders::insertOrderLine(db, t);
        } else if (i % 10 < 4) {
            orders::OrderLine g = lineOf(h, key(), QStringLiteral("WAT"), i % 2 ? QStringLiteral("G1") : QStringLiteral("G2"),
                                         QStringLiteral("饮料"), 2, 10);
            g.WarehouseID = i % 2 ? QStringLiteral("CK01") : QStringLiteral("CK02");
            orders::insertOrderLine(db, g);
        } else {
            orders::OrderLine s = lineOf(h, key(), QStringLiteral("NOR"), QStringLiteral("101"), QStringLiteral("足疗60分钟"),
                                         1, 98);
            s.isNeedWaiter = QStringLiteral("y");
            s.WaiterCode = QStringLiteral("9001");
            s.NowShift = QStringLiteral("轮钟");
            s.AgioRate = 0.9;
            orders::insertOrderLine(db, s);
        }
    }
}

// A checkout desk with its bills: every settlement settles a fresh one.
struct Desk
{
    Desk(DbDriver driver, int lines, int bills) : db(freshDb(driver)), desk(*db, true)
    {
        Db &d = desk.db();
        Db::Transaction tx(d);
        // Commissions follow the discount; the cashier may grant any rate.
        d.exec(QStringLiteral("UPDATE SN_config SET isJsTcZJEAgio = '2', WaiterTcRate = 0.8"));
        d.exec(QStringLiteral("UPDATE CY_DishDetail SET Percentage = 25 WHERE DishSN = '101'"));
        d.exec(QStringLiteral("INSERT INTO CY_TaoCaiDetail (TaoCaiID, ItemID, ItemTypeFlg, Percentage) VALUES ('S1', '101', 'NOR', 30)"));
        d.exec(QStringLiteral("UPDATE Sys_Account SET isAgioAudit = 'y', AgioRate = 0 WHERE EmployeSN = '002'"));
        d.exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 100000000 WHERE CardCode = 'IC0001'"));
        d.exec(QStringLiteral("INSERT INTO Qp_ItemLastTime (DishSN, isLowerHourByTime, LowerHourByTime, isHighHourByTime, "
                              "HighHourByTime, isCalMinuteMode) VALUES ('TS', 'n', 0, 'n', 0, '0')"));
        for (const char *g : {"G1", "G2"})
            d.exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, RealNumber, NowAvgPrice, SumMoney) "
                                  "VALUES (?, ?, 100000, 2, 200000)"),
                   {QString::fromLatin1(g), QString::fromLatin1(g)});
        for (int b = 0; b < bills; ++b)
            buildBill(d, billKey(b), lines);
        tx.commit();
        desk.ws.loginAs(QStringLiteral("002"));
        desk.heldPricing = desk.pricingSettings();
        settings = readCommitSettings(d);
    }

    // The bill opened as the window opens it, paid 100 by the card and the
    // rest in cash.
    std::unique_ptr<CheckoutSession> open(int bill)
    {
        auto s = desk.open(billKey(bill));
        s->isLoading = false;
        PaymentEntry entry(*s, {}, [] { return true; });
        entry.record(s->slotOf(PayType::StoredValueCard), Money::fromYuan(100));
        entry.record(s->slotOf(PayType::Cash), s->EdtRealMoney - Money::fromYuan(100));
        s->EdtAcceptMoney = s->EdtRealMoney;
        s->EdtReturnMoney = Money();
        return s;
    }
    void settle(CheckoutSession &s)
    {
        CheckoutCommit commit(s, desk.ws.ctx->session, settings);
        if (commit.settle() != CommitResult::Settled)
            qFatal("bench: the bill %s was not settled: %s", qPrintable(s.KTSN), qPrintable(commit.refusal()));
    }

    std::unique_ptr<TestDb> db;
    CheckoutDesk desk;
    CommitSettings settings;
};

// The writes of one settlement, run again by hand for another bill: the
// bill's keys and its settlement number put in place of the recorded ones.
void replay(QSqlDatabase h, const QList<Statement> &writes, const QString &fromBill, const QString &toBill,
            const QString &fromCksn, const QString &toCksn)
{
    if (!h.transaction())
        qFatal("bench: bare begin failed");
    for (const Statement &w : writes) {
        QSqlQuery q(h);
        q.setForwardOnly(true);
        q.prepare(w.sql);
        for (const QVariant &given : w.params) {
            QVariant v = Db::toDbValue(given);
            if (v.typeId() == QMetaType::QString) {
                QString t = v.toString();
                t.replace(fromBill, toBill);
                if (!fromCksn.isEmpty())
                    t.replace(fromCksn, toCksn);
                v = t;
            }
            q.addBindValue(v);
        }
        if (!q.exec())
            qFatal("bench: bare write failed: %s\n%s", qPrintable(q.lastError().text()), qPrintable(w.sql));
        while (q.next()) {
        }
    }
    if (!h.commit())
        qFatal("bench: bare commit failed");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Settling a bill (card and its log, sets spread, goods out of stock in two warehouses, commissions,\n"
                "payment rows, header, hand, lines, timed lines) against its writes run by hand in one transaction\n");
    for (DbDriver driver : benchDrivers()) {
        QList<qint64> perSettlement;
        for (const int lines : {10, 100, 1000}) {
            const int rounds = lines >= 1000 ? 3 : lines >= 100 ? 5 : 10;
            Desk d(driver, lines, 1 + 2 * rounds);
            Db &db = d.desk.db();

            // The first bill, recorded: its statements and its writes.
            QList<Statement> recorded;
            auto first = d.open(0);
            db.setStatementObserver([&](const QString &sql, const QVariantList &params) { recorded.append({sql, params}); });
            db.resetCounts();
            d.settle(*first);
            const qint64 statements = db.statementCount();
            db.setStatementObserver({});
            QList<Statement> writes;
            for (const Statement &s : std::as_const(recorded))
                if (isWrite(s.sql))
                    writes << s;
            perSettlement << statements;

            // The bills to settle, opened beforehand: the measure is the settlement.
            std::vector<std::unique_ptr<CheckoutSession>> sessions;
            for (int b = 1; b <= rounds; ++b)
                sessions.push_back(d.open(b));
            BareConnection bare(d.db->params());
            int nextSubject = 0;
            int nextBare = rounds + 1;
            const Pair p = measurePair(
                rounds, [&] { d.settle(*sessions[nextSubject++]); },
                [&] {
                    const int b = nextBare++;
                    replay(bare.db(), writes, billKey(0), billKey(b), first->CKSN, QStringLiteral("BS%1").arg(b, 10, 10, QLatin1Char('0')));
                });
            report(QStringLiteral("settling a bill of %1 lines").arg(lines), driver, p, 2.0,
                   QStringLiteral("%1 statements per settlement, %2 of them writes").arg(statements).arg(writes.size()));
        }
        noteGoal(QStringLiteral("statements per settlement the same at 10, 100 and 1,000 lines (%1): %2, %3 and %4")
                     .arg(driverName(driver))
                     .arg(perSettlement.value(0))
                     .arg(perSettlement.value(1))
                     .arg(perSettlement.value(2)),
                 perSettlement.value(0) == perSettlement.value(1) && perSettlement.value(1) == perSettlement.value(2));
    }
    return exitCode();
}
