// Two workstations at the same tickets at the same moment, round after
// round: a range sold once, overlapping ranges registered once, a ticket
// either refunded or used at a settlement, a ticket either deleted or sold;
// and at the same coupons: two sales of one type, a registration deleted
// on one while it is changed on the other.
#include "core/Clock.h"
#include "customer/CouponList.h"
#include "customer/CouponRegistration.h"
#include "customer/CouponSale.h"
#include "customer/TicketList.h"
#include "tests/customer/TicketDesk.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <barrier>
#include <functional>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

constexpr int kRounds = 20;

// What one workstation has in its thread.
struct Station
{
    Db &db;
    const OperatorSession &op;
    FixedClock &clock;
    stock::FinanceLedger &ledger;
    TicketSale sale() { return TicketSale(db, ledger, op, clock); }
    CouponSale couponSale() { return CouponSale(db, ledger, op, clock); }
    CouponRegistration couponRegistration() { return CouponRegistration(db, op, clock); }
};

// One workstation in a thread of its own, running `work` every round; the
// two meet at the barrier the work names.
class Desk : public QThread
{
public:
    using Work = std::function<void(Station &, int round)>;
    Desk(const DbParams &params, QString name, const OperatorSession &op, Work work)
        : m_params(params), m_name(std::move(name)), m_op(op), m_work(std::move(work))
    {
    }
    QString error;

protected:
    void run() override
    {
        try {
            Db db(m_name);
            if (!db.open(m_params, &error))
                return;
            FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
            stock::FinanceLedger ledger;
            Station s{db, m_op, clock, ledger};
            for (int round = 0; round < kRounds; ++round)
                m_work(s, round);
        } catch (const DbError &e) {
            error = e.message() + QStringLiteral(" [") + e.sql() + QLatin1Char(']');
        }
    }

private:
    DbParams m_params;
    QString m_name;
    OperatorSession m_op;
    Work m_work;
};

// Runs the two desks to the end; what went wrong on either, else empty.
QString runBoth(TicketDesk &d, const TestDb &t, const Desk::Work &a, const Desk::Work &b)
{
    Desk one(t.params(), QStringLiteral("desk-a"), d.ws.ctx->session, a);
    Desk two(t.params(), QStringLiteral("desk-b"), d.ws.ctx->session, b);
    one.start();
    two.start();
    if (!one.wait(300000) || !two.wait(300000))
        return QStringLiteral("a desk did not finish");
    return one.error + two.error;
}

SaleConfirmRequest request(const TicketSaleRecord &record, const TicketRange &range, const TicketTotal &t)
{
    SaleConfirmRequest q;
    q.record = record;
    q.record.AccountID = QStringLiteral("XJ01");
    q.range = range;
    q.accountText = QStringLiteral("前台现金");
    q.paymentText = QStringLiteral("现金");
    q.countText = QString::number(t.count);
    q.amountText = t.amount.toString(2);
    q.businessDate = QStringLiteral("2024-03-05");
    q.shift = QStringLiteral("早班");
    return q;
}

QString roundNumber(int round, int k)
{
    return QString::number(1000 + round * 20 + k);
}

} // namespace

class TestTicketRace : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void oneRangeSoldOnce();
    void overlappingRangesRegisteredOnce();
    void refundRacesSettlement();
    void deletionRacesSale();
    void twoCouponSalesAtOnce();
    void couponDeletionRacesChange();
};

// Both desks total the same range and confirm at once: one sale, one
// record, one account move and one journal row per round; the other desk
// is told "套票销售失败!" and has written nothing.
void TestTicketRace::oneRangeSoldOnce()
{
    TestDb t;
    TicketDesk d(t);
    for (int round = 0; round < kRounds; ++round)
        QCOMPARE(d.registerTickets(roundNumber(round, 0), roundNumber(round, 9)).registered.size(), 10);
    std::barrier meet(2);
    std::atomic<int> sold{0}, failed{0};
    const Desk::Work work = [&](Station &s, int round) {
        const TicketRange range{QStringLiteral("百元套票"), QStringLiteral("TP01"), roundNumber(round, 0), roundNumber(round, 9)};
        const TicketSaleRecord record = s.sale().prepare({}, QStringLiteral("XianJin"), QStringLiteral("现金"));
        const TicketTotal total = s.sale().total(range, false);
        meet.arrive_and_wait();
        const SaleConfirmResult r = s.sale().confirmSale(request(record, range, total));
        if (r.status == SaleConfirmResult::Status::Done && r.tickets == 10)
            ++sold;
        else if (r.status == SaleConfirmResult::Status::Failed && r.message == QStringLiteral("套票销售失败!"))
            ++failed;
        meet.arrive_and_wait();
    };
    const QString trouble = runBoth(d, t, work, work);
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    QCOMPARE(sold.load(), kRounds);
    QCOMPARE(failed.load(), kRounds);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec")), kRounds);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")), kRounds);
    QCOMPARE(d.balance(), Money::fromYuan(500 + 800 * kRounds));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao WHERE TaoPiaoID LIKE '1%' AND LENGTH(TaoPiaoID) = 4 "
                                    "AND Status = '1'")),
             10 * kRounds);
    // Every journal row's balance is the one its posting left.
    QCOMPARE(Money::fromVariant(d.db().scalar(QStringLiteral("SELECT MAX(Balance) FROM CW_BookOfAccount"))), d.balance());
}

// Overlapping ranges registered at once: each number once, and each desk
// reports exactly the numbers it did not get.
void TestTicketRace::overlappingRangesRegisteredOnce()
{
    TestDb t;
    TicketDesk d(t);
    std::barrier meet(2);
    QList<RegistrationResult> a, b;
    const auto work = [&meet](QList<RegistrationResult> *out, int from, int to) {
        return [&meet, out, from, to](Station &s, int round) {
            meet.arrive_and_wait();
            *out << TicketRegistration(s.db, s.op, s.clock)
                       .registerTickets({roundNumber(round, from), roundNumber(round, to), QStringLiteral("百元套票"),
                                         QStringLiteral("TP01"), QStringLiteral("2024-03-05"), QStringLiteral("2024-04-04")});
        };
    };
    const QString trouble = runBoth(d, t, work(&a, 0, 9), work(&b, 5, 14));
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    QCOMPARE(a.size(), kRounds);
    QCOMPARE(b.size(), kRounds);
    for (int round = 0; round < kRounds; ++round) {
        QStringList all = a[round].registered + b[round].registered;
        std::sort(all.begin(), all.end());
        QStringList expected;
        for (int k = 0; k <= 14; ++k)
            expected << roundNumber(round, k);
        QCOMPARE(all, expected);
        QStringList lost = a[round].refused + b[round].refused;
        std::sort(lost.begin(), lost.end());
        QCOMPARE(lost, expected.mid(5, 5));
        for (const RegistrationResult &r : {a[round], b[round]})
            QCOMPARE(r.message, r.refused.isEmpty() ? QStringLiteral("保存成功!") : r.refused.join(QStringLiteral("、")) + QStringLiteral(" 保存失败!"));
    }
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao WHERE LENGTH(TaoPiaoID) = 4")), 15 * kRounds);
}

// A sold ticket refunded on one desk while a bill holding it is settled on
// the other (checkout uses a ticket by one update from "1" to "2"): the
// ticket ends used or for sale, and the money moved only with a refund.
void TestTicketRace::refundRacesSettlement()
{
    TestDb t;
    TicketDesk d(t);
    for (int round = 0; round < kRounds; ++round) {
        d.registerTickets(roundNumber(round, 0), {});
        d.db().exec(QStringLiteral("UPDATE TP_TaoPiao SET Status = '1' WHERE TaoPiaoID = ?"), {roundNumber(round, 0)});
    }
    std::barrier meet(2);
    std::atomic<int> refunded{0}, used{0};
    const Desk::Work refund = [&](Station &s, int round) {
        const TicketRange range{QStringLiteral("百元套票"), QStringLiteral("TP01"), roundNumber(round, 0), roundNumber(round, 0)};
        const TicketSaleRecord record = s.sale().prepare({}, QStringLiteral("XianJin"), QStringLiteral("现金"));
        const TicketTotal total = s.sale().total(range, true);
        meet.arrive_and_wait();
        if (s.sale().confirmRefund(request(record, range, total)).status == SaleConfirmResult::Status::Done)
            ++refunded;
        meet.arrive_and_wait();
    };
    const Desk::Work settle = [&](Station &s, int round) {
        meet.arrive_and_wait();
        Db::Transaction tx(s.db);
        if (s.db.execAffected(QStringLiteral("UPDATE TP_TaoPiao SET Status = '2' WHERE Status = '1' AND TaoPiaoID IN (?)"),
                              {roundNumber(round, 0)})
            == 1)
            ++used;
        tx.commit();
        meet.arrive_and_wait();
    };
    const QString trouble = runBoth(d, t, refund, settle);
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    QCOMPARE(refunded + used, kRounds);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao WHERE LENGTH(TaoPiaoID) = 4 AND Status = '0'")), refunded.load());
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao WHERE LENGTH(TaoPiaoID) = 4 AND Status = '2'")), used.load());
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec")), refunded.load());
    QCOMPARE(d.balance(), Money::fromYuan(500 - 80 * refunded.load()));
}

// A ticket for sale deleted on one desk while the other sells it: it is
// either deleted or sold, and a deletion that comes second is refused.
void TestTicketRace::deletionRacesSale()
{
    TestDb t;
    TicketDesk d(t);
    for (int round = 0; round < kRounds; ++round)
        d.registerTickets(roundNumber(round, 0), {});
    std::barrier meet(2);
    std::atomic<int> deleted{0}, refused{0}, sold{0};
    const Desk::Work remove = [&](Station &s, int round) {
        meet.arrive_and_wait();
        (TicketList(s.db).removeForSale(roundNumber(round, 0)) ? deleted : refused)++;
        meet.arrive_and_wait();
    };
    const Desk::Work sell = [&](Station &s, int round) {
        const TicketRange range{QStringLiteral("百元套票"), QStringLiteral("TP01"), roundNumber(round, 0), roundNumber(round, 0)};
        const TicketSaleRecord record = s.sale().prepare({}, QStringLiteral("XianJin"), QStringLiteral("现金"));
        const TicketTotal total = s.sale().total(range, false);
        meet.arrive_and_wait();
        if (s.sale().confirmSale(request(record, range, total)).status == SaleConfirmResult::Status::Done)
            ++sold;
        meet.arrive_and_wait();
    };
    const QString trouble = runBoth(d, t, remove, sell);
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    QCOMPARE(deleted + refused, kRounds);
    QCOMPARE(sold.load(), refused.load());
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao WHERE LENGTH(TaoPiaoID) = 4")), sold.load());
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM TP_TaoPiao WHERE LENGTH(TaoPiaoID) = 4 AND Status = '1'")), sold.load());
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec")), sold.load());
}

// Both desks sell coupons of one type at the same moment: two "XS"
// movements with their own numbers, the account raised by both, two
// journal rows whose balances follow one another, the stock lowered by both.
void TestTicketRace::twoCouponSalesAtOnce()
{
    TestDb t;
    TicketDesk d(t);
    d.addMovement(QStringLiteral("REG"), QStringLiteral("DJQ01"), QStringLiteral("DJ"), 1000);
    std::barrier meet(2);
    std::atomic<int> done{0};
    const auto work = [&](int count) {
        return [&meet, &done, count](Station &s, int) {
            CouponSaleRequest q;
            q.record = s.couponSale().prepare({{QStringLiteral("XJ01"), QStringLiteral("前台现金")}}, QStringLiteral("XianJin"),
                                              QStringLiteral("现金"));
            q.typeText = QStringLiteral("五十元代金券");
            q.typeId = QStringLiteral("DJQ01");
            q.countText = QString::number(count);
            q.amountText = QString::number(40 * count);
            q.accountText = QStringLiteral("前台现金");
            q.paymentText = QStringLiteral("现金");
            q.businessDate = QStringLiteral("2024-03-05");
            q.shift = QStringLiteral("早班");
            meet.arrive_and_wait();
            if (s.couponSale().confirm(q).status == CouponSaleResult::Status::Done)
                ++done;
            meet.arrive_and_wait();
        };
    };
    const QString trouble = runBoth(d, t, work(1), work(2));
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    QCOMPARE(done.load(), 2 * kRounds);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(DISTINCT TaoQuanID) FROM Tq_TaoQuan WHERE OpMode = 'XS'")), 2 * kRounds);
    QCOMPARE(CouponList(d.db()).stock(QStringLiteral("DJQ01")), qint64(1000 - 3 * kRounds));
    QCOMPARE(d.balance(), Money::fromYuan(500 + 120 * kRounds));
    // Ordered by balance, each journal row's balance is the one before it
    // raised by its own amount.
    Money previous = Money::fromYuan(500);
    int rows = 0;
    for (const QSqlRecord &r : d.db().rows(QStringLiteral("SELECT MoneyIn, Balance FROM CW_BookOfAccount ORDER BY Balance"))) {
        QCOMPARE(Money::fromVariant(r.value(1)), previous + Money::fromVariant(r.value(0)));
        previous = Money::fromVariant(r.value(1));
        ++rows;
    }
    QCOMPARE(rows, 2 * kRounds);
    QCOMPARE(previous, d.balance());
}

// A registration deleted on one desk while the other changes it: the
// change is refused when the deletion came first, nothing comes back, and
// a change that came first is what the deletion removes.
void TestTicketRace::couponDeletionRacesChange()
{
    TestDb t;
    TicketDesk d(t);
    for (int round = 0; round < kRounds; ++round)
        d.addMovement(QStringLiteral("R%1").arg(round), QStringLiteral("DJQ01"), QStringLiteral("DJ"), 10);
    const QList<CouponMovement> shown = CouponList(d.db()).ofType(QStringLiteral("DJQ01"));
    std::barrier meet(2);
    std::atomic<int> deleted{0}, changed{0}, gone{0};
    const Desk::Work remove = [&](Station &s, int round) {
        meet.arrive_and_wait();
        if (s.couponRegistration().remove(shown.at(round)).status == CouponSaveResult::Status::Deleted)
            ++deleted;
        meet.arrive_and_wait();
    };
    const Desk::Work change = [&](Station &s, int round) {
        CouponMovement m = shown.at(round);
        m.Number = 99;
        meet.arrive_and_wait();
        const CouponSaveResult r = s.couponRegistration().save(m, QStringLiteral("五十元代金券"));
        if (r.status == CouponSaveResult::Status::Saved)
            ++changed;
        else if (r.status == CouponSaveResult::Status::Gone)
            ++gone;
        meet.arrive_and_wait();
    };
    const QString trouble = runBoth(d, t, remove, change);
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    QCOMPARE(deleted.load(), kRounds);
    QCOMPARE(changed + gone, kRounds);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM Tq_TaoQuan")), 0);
}

QTEST_GUILESS_MAIN(TestTicketRace)
#include "tst_ticketrace.moc"
