// Points outside checkout: the manual change of one card's points and the
// reset of every holder of a kind, with their JF rows in the value log.
#include "core/CardValueLog.h"
#include "core/DataModules.h"
#include "core/Money.h"
#include "members/HeadOfficeDb.h"
#include "members/PointsAdjust.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlRecord>
#include <QTest>
#include <future>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

Money m(double v)
{
    return Money::fromDouble(v);
}

struct PointsDesk
{
    explicit PointsDesk(const TestDb &t) : ws(t)
    {
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        // The 45 ms is part of every expected key. 01, then 240305, 140709 and 045 gives
        // 01240305140709045 for one adjustment, and a reset appends a number for each holder.
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45)));
    }
    Workstation ws;
    SampleCards keys;
    Db &db() { return ws.db(); }
    // A head-office view over the workstation's own database, so adjustments and resets write
    // where the checks below read.
    HeadOfficeDb ho() { return HeadOfficeDb{ws.db(), {}}; }

    // Opened on the 5th, the date typed back to the 4th.
    PointsAdjustRequest request(const QString &number, double points)
    {
        // Every field but the number and the points is fixed. Each JF row can therefore be
        // expected to carry CKSN 01JF2403050001, CreateDate 2024-03-04, CheckoutDate 2024-03-05
        // and this memo.
        PointsAdjustRequest r;
        r.number = number;
        r.points = m(points);
        r.ckSn = QStringLiteral("01JF2403050001");
        r.createDate = QStringLiteral("2024-03-04");
        r.openedDate = QStringLiteral("2024-03-05");
        r.memo = QStringLiteral("生日赠送");
        return r;
    }
    // Shorthands for single-value checks: the first reads the value as Money, the second as an
    // int.
    Money value(const QString &sql, const QVariantList &params = {}) { return Money::fromVariant(db().scalar(sql, params)); }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }
};

} // namespace

class TestPointsAdjust : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void adjust_data();
    void adjust();
    void adjustRefusals_data();
    void adjustRefusals();
    void twoAdjustmentsAtOnce();
    void resetKind_data();
    void resetKind();
    void resetFailureLeavesKind();
    void resetStatementsDoNotGrow();
    void resetWhileAnotherGivesPoints();
    void twoKindsInOneMillisecond();
    void questionsInOrder();
    void stampedWhenSaved();
};

// The next kind of one reset in the same millisecond takes the next one
// for its keys.
void TestPointsAdjust::twoKindsInOneMillisecond()
{
    TestDb t;
    PointsDesk d(t);
    QCOMPARE(resetPointsOfKind(d.ho(), QStringLiteral("IdCard"), d.ws.ctx->session, d.ws.clock), 1);
    QCOMPARE(resetPointsOfKind(d.ho(), QStringLiteral("JiFenCard"), d.ws.ctx->session, d.ws.clock), 1);
    // IdCard's one holder takes millisecond 045 with suffix 1. The JiFenCard reset, on the same
    // clock, moves on to 046, so its key ends 0461 rather than meeting 0451.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT CardCode FROM HY_CardValueOpLog WHERE CardOpLsh = '012403051407090451'")).toString(),
             QStringLiteral("IC0001"));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT CardCode FROM HY_CardValueOpLog WHERE CardOpLsh = '012403051407090461'")).toString(),
             QStringLiteral("JF0001"));
}

void TestPointsAdjust::adjust_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("card");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    // IC0001 is found by chip number, and F0003 and F0004 by face number, each leading to its card
    // code. The last row takes a count card from 0 to -30, so a negative result is accepted.
    QTest::newRow("stored value by chip") << "IC0001" << "IC0001" << 25.5 << "IdCard" << "01" << 100.0 << 125.5;
    QTest::newRow("points card by face") << "F0003" << "JF0001" << -40.0 << "JiFenCard" << "02" << 500.0 << 460.0;
    QTest::newRow("count card below zero") << "F0004" << "JC0001" << -30.0 << "JiCiCard" << "03" << 0.0 << -30.0;
}

void TestPointsAdjust::adjust()
{
    QFETCH(QString, number);
    QFETCH(QString, card);
    QFETCH(double, points);
    QFETCH(QString, kind);
    QFETCH(QString, type);
    QFETCH(double, before);
    QFETCH(double, after);
    TestDb t;
    PointsDesk d(t);
    // One adjustment at 14:07:09.045. The result carries the points before and after, and the
    // member row must hold the after value.
    const PointsAdjustResult r = adjustPoints(d.ho(), d.request(number, points), d.ws.ctx->session, d.ws.clock);
    QCOMPARE(r.status, PointsAdjustStatus::Done);
    QCOMPARE(r.oldPoints, m(before));
    QCOMPARE(r.newPoints, m(after));
    QCOMPARE(d.value(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = ?"), {card}), m(after));
    // Exactly one JF row is expected; it is read back column by column below.
    const auto row = d.db().row(QStringLiteral(
        "SELECT CardOpLsh, HotelID, FkHotelID, CKSN, OpTypeFlag, CardTypeID, CardGroupID, CardCode, OldJiFenValue, JiFenValue, "
        "NowJiFenValue, OldCardValue, NowCardValue, BanCiName, CheckoutDate, CreateDate, CreateTime, Operator, Memo, MokuanID, "
        "isAudit, isChoiced, isTransfer FROM HY_CardValueOpLog WHERE OpTypeFlag = 'JF'"));
    QVERIFY(row);
    // 01, then 240305, 140709 and 045 from the clock. A single adjustment gets no per-holder
    // suffix, unlike a reset.
    QCOMPARE(row->value(0).toString(), QStringLiteral("01240305140709045"));
    QCOMPARE(row->value(1).toString(), d.ws.ctx->session.hotelId());
    // FkHotelID is 01 here, while HotelID follows the session.
    QCOMPARE(row->value(2).toString(), QStringLiteral("01"));
    QCOMPARE(row->value(3).toString(), QStringLiteral("01JF2403050001"));
    QCOMPARE(row->value(4).toString(), QStringLiteral("JF"));
    QCOMPARE(row->value(5).toString(), kind); // the card's own kind
    QCOMPARE(row->value(6).toString(), type);
    QCOMPARE(row->value(7).toString(), card);
    QCOMPARE(Money::fromVariant(row->value(8)), m(before));
    // JiFenValue is the change itself, so OldJiFenValue plus JiFenValue gives NowJiFenValue: 100 +
    // 25.5 = 125.5.
    QCOMPARE(Money::fromVariant(row->value(9)), m(points));
    QCOMPARE(Money::fromVariant(row->value(10)), m(after));
    // A points adjustment leaves the card's money value out: both value columns stay zero.
    QCOMPARE(Money::fromVariant(row->value(11)), Money());
    QCOMPARE(Money::fromVariant(row->value(12)), Money());
    QCOMPARE(row->value(13).toString(), QStringLiteral("加减积分"));
    // CheckoutDate is the date the dialog opened, CreateDate the date typed, and CreateTime the
    // clock's hours and minutes.
    QCOMPARE(row->value(14).toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(row->value(15).toString(), QStringLiteral("2024-03-04"));
    QCOMPARE(row->value(16).toString(), QStringLiteral("14:07"));
    QCOMPARE(row->value(17).toString(), d.ws.ctx->session.employeName());
    QCOMPARE(row->value(18).toString(), QStringLiteral("生日赠送"));
    QCOMPARE(row->value(19).toString(), QStringLiteral("MZ"));
    // isAudit, isChoiced and isTransfer, joined, read y, y, n.
    QCOMPARE(row->value(20).toString() + row->value(21).toString() + row->value(22).toString(), QStringLiteral("yyn"));
}

void TestPointsAdjust::adjustRefusals_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Each refusal writes no JF row and changes no card's points. A number of blanks only counts
    // as missing.
    QTest::newRow("empty") << "  " << int(PointsAdjustStatus::MissingNumber) << "请输入卡面编号/卡芯编号!";
    // The number holds % and _ characters and still matches no card.
    QTest::newRow("unknown") << "X%_1" << int(PointsAdjustStatus::NotFound) << "该卡不存在!";
    // F0005 is the face number of a sample card and of ZZ0001 inserted below, so the message lists
    // both holders before asking for a change.
    QTest::newRow("two cards") << "F0005" << int(PointsAdjustStatus::Ambiguous)
                               << "F0005 赵六\nF0005 孙二\n卡面编号重复,请修改以上卡的卡面编号!";
}

void TestPointsAdjust::adjustRefusals()
{
    QFETCH(QString, number);
    QFETCH(int, status);
    QFETCH(QString, message);
    TestDb t;
    PointsDesk d(t);
    // A second card with face F0005 makes the ambiguous case possible; its 5 points bring the
    // total to 605.
    d.db().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, ClientName, NowJiFen) "
                               "VALUES ('ZZ0001', 'F0005', 'IdCard', '孙二', 5)"));
    const PointsAdjustResult r = adjustPoints(d.ho(), d.request(number, 10), d.ws.ctx->session, d.ws.clock);
    QCOMPARE(int(r.status), status);
    QCOMPARE(r.message, message);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE OpTypeFlag = 'JF'")), 0);
    // 600 from the sample cards plus the inserted 5. Any refused change that still wrote would
    // have moved this sum.
    QCOMPARE(d.value(QStringLiteral("SELECT SUM(NowJiFen) FROM HY_Member")), m(605));
}

// Two workstations change one card's points at once: both changes count,
// and the second's row starts where the first ended.
void TestPointsAdjust::twoAdjustmentsAtOnce()
{
    TestDb t;
    PointsDesk d(t);
    Db &db = d.db();
    // This open transaction holds IC0001's row, updated from 100 to 110 and not yet committed.
    auto first = std::make_unique<Db::Transaction>(db);
    db.exec(QStringLiteral("UPDATE HY_Member SET NowJiFen = NowJiFen + 10 WHERE CardCode = 'IC0001'"));
    // A second workstation, PC3, adjusts the same card by 5 on its own connection and thread.
    auto later = std::async(std::launch::async, [&] {
        Workstation w(t, QStringLiteral("PC3"));
        w.loginAs(QStringLiteral("002"));
        w.clock.set(d.ws.clock.now());
        return adjustPoints(HeadOfficeDb{w.db(), {}}, d.request(QStringLiteral("IC0001"), 5), w.ctx->session,
                            w.clock);
    });
    // Still running after 300 ms: the adjustment waits on the open transaction instead of reading
    // 100.
    QCOMPARE(later.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    first->commit();
    first.reset();
    const PointsAdjustResult r = later.get();
    QCOMPARE(r.status, PointsAdjustStatus::Done);
    // It read the committed 110, so its row starts at 110 and ends at 115, and the first change is
    // not lost.
    QCOMPARE(r.oldPoints, m(110));
    QCOMPARE(r.newPoints, m(115));
    QCOMPARE(d.value(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'IC0001'")), m(115));
}

void TestPointsAdjust::resetKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("balance");
    // Each kind's one sample holder, with its points and money balance. Count cards hold no points
    // (JC0001 starts at 0 in adjust_data), so a holder without points gets no row and is not
    // counted.
    QTest::newRow("stored value") << "IdCard" << QStringList{"IC0001"} << 100.0 << 1000.0;
    QTest::newRow("points card, no balance") << "JiFenCard" << QStringList{"JF0001"} << 500.0 << 0.0;
    QTest::newRow("on-account clients") << "GuaZhang" << QStringList{"GZ0001"} << 20.0 << 300.0;
    QTest::newRow("count cards without points") << "JiCiCard" << QStringList{} << 0.0 << 0.0;
    QTest::newRow("sub-cards never") << "FuCard" << QStringList{} << 0.0 << 0.0;
}

void TestPointsAdjust::resetKind()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, holders);
    QFETCH(double, points);
    QFETCH(double, balance);
    TestDb t;
    PointsDesk d(t);
    Db &db = d.db();
    // SumJiFen 7 on every member shows that the reset adds the points taken off to SumJiFen rather
    // than overwriting it.
    db.exec(QStringLiteral("UPDATE HY_Member SET SumJiFen = 7"));
    // FC0001 gets 9 points and must keep them in every row, since no kind's reset touches it.
    db.exec(QStringLiteral("UPDATE HY_Member SET NowJiFen = 9 WHERE CardCode = 'FC0001'"));
    const int reset = resetPointsOfKind(d.ho(), kind, d.ws.ctx->session, d.ws.clock);
    QCOMPARE(reset, int(holders.size()));
    QCOMPARE(d.value(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'FC0001'")), m(9));
    const QList<QSqlRecord> rows = db.rows(QStringLiteral(
        "SELECT CardCode, CardFaceID, CardTypeID, OldJiFenValue, JiFenValue, NowJiFenValue, OldCardValue, NowCardValue, "
        "BanCiName, CKSN, MokuanID, CheckoutDate, CardOpLsh FROM HY_CardValueOpLog WHERE OpTypeFlag = 'JF' ORDER BY CardCode"));
    QCOMPARE(rows.size(), holders.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord &r = rows.at(i);
        QCOMPARE(r.value(0).toString(), holders.at(i));
        QCOMPARE(r.value(2).toString(), kind);
        QCOMPARE(Money::fromVariant(r.value(3)), m(points));
        // Old is the points held, JiFenValue their negation and Now zero: 100, -100 and 0 for
        // IdCard.
        QCOMPARE(Money::fromVariant(r.value(4)), m(-points));
        QCOMPARE(Money::fromVariant(r.value(5)), Money());
        // The money balance is logged unchanged as both old and now.
        QCOMPARE(Money::fromVariant(r.value(6)), m(balance));
        QCOMPARE(Money::fromVariant(r.value(7)), m(balance));
        QCOMPARE(r.value(8).toString(), QStringLiteral("积分归零"));
        // A reset carries no CKSN and no MokuanID, unlike an adjustment's bill number and MZ.
        QCOMPARE(r.value(9).toString(), QString());
        QCOMPARE(r.value(10).toString(), QString());
        QCOMPARE(r.value(11).toString(), QStringLiteral("2024-03-05"));
        // With one holder per kind here, the key is 01240305140709045 followed by 1.
        QCOMPARE(r.value(12).toString(), QStringLiteral("01240305140709045%1").arg(i + 1));
    }
    for (const QString &h : holders) {
        // GuaZhang holders live in HY_QianYueKF, keyed by WldwID; the others live in HY_Member,
        // keyed by CardCode.
        const QString table = kind == QLatin1String("GuaZhang") ? QStringLiteral("HY_QianYueKF") : QStringLiteral("HY_Member");
        const QString key = kind == QLatin1String("GuaZhang") ? QStringLiteral("WldwID") : QStringLiteral("CardCode");
        const auto row = db.row(QStringLiteral("SELECT NowJiFen, SumJiFen FROM %1 WHERE %2 = ?").arg(table, key), {h});
        QCOMPARE(Money::fromVariant(row->value(0)), Money());
        // SumJiFen gains the points taken off: 100 + 7 = 107 for IC0001. HY_QianYueKF was not set
        // to 7, so GZ0001 shows only its 20.
        QCOMPARE(Money::fromVariant(row->value(1)), m(points + (table == QLatin1String("HY_Member") ? 7 : 0)));
    }
}

// A failure inside the reset leaves every holder of the kind as it was.
void TestPointsAdjust::resetFailureLeavesKind()
{
    TestDb t;
    PointsDesk d(t);
    Db &db = d.db();
    // GS0001 joins the kind with 30 points, so two holders are in play when the failure hits.
    db.exec(QStringLiteral("UPDATE HY_Member SET NowJiFen = 30, CardGroupID = 'IdCard' WHERE CardCode = 'GS0001'"));
    // Throws on the first UPDATE that mentions SumJiFen, partway through the reset.
    db.setStatementObserver([](const QString &sql, const QVariantList &) {
        if (sql.startsWith(QLatin1String("UPDATE")) && sql.contains(QLatin1String("SumJiFen")))
            throw DbError(QStringLiteral("injected"), sql);
    });
    bool failed = false;
    try {
        resetPointsOfKind(d.ho(), QStringLiteral("IdCard"), d.ws.ctx->session, d.ws.clock);
    } catch (const DbError &) {
        failed = true;
    }
    // Removed before any check, so the reads below run without it.
    db.setStatementObserver({});
    QVERIFY(failed);
    // Both holders keep their points and no JF row remains: the reset's writes are undone
    // together.
    QCOMPARE(d.value(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'IC0001'")), m(100));
    QCOMPARE(d.value(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'GS0001'")), m(30));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE OpTypeFlag = 'JF'")), 0);
}

void TestPointsAdjust::resetStatementsDoNotGrow()
{
    TestDb t;
    PointsDesk d(t);
    Db &db = d.db();
    // Inserts n holders of a kind with 3 points each, in one transaction.
    const auto holders = [&](const QString &kind, int n) {
        Db::Transaction tx(db);
        for (int i = 0; i < n; ++i)
            db.exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, NowJiFen, MoneyOrTimes) VALUES (?, ?, ?, 3, 1)"),
                    {kind + QString::number(i), kind + QString::number(i), kind});
        tx.commit();
    };
    holders(QStringLiteral("JiCiCard"), 10);
    holders(QStringLiteral("ShiDuanCard"), 1000);
    // From here the counts cover only the reset's own statements, not the inserts.
    db.resetCounts();
    QCOMPARE(resetPointsOfKind(d.ho(), QStringLiteral("JiCiCard"), d.ws.ctx->session, d.ws.clock), 10);
    const qint64 ten = db.statementCount();
    // A second later, so the second reset's keys start from a later moment than the first's.
    d.ws.clock.set(d.ws.clock.now().addSecs(1));
    db.resetCounts();
    QCOMPARE(resetPointsOfKind(d.ho(), QStringLiteral("ShiDuanCard"), d.ws.ctx->session, d.ws.clock), 1000);
    // 1000 holders cost as many statements as 10: the reset's statement count does not depend on
    // how many holders the kind has.
    QCOMPARE(db.statementCount(), ten);
    // Each of the 1010 JF rows has its own CardOpLsh.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(DISTINCT CardOpLsh) FROM HY_CardValueOpLog WHERE OpTypeFlag = 'JF'")), 1010);
    // 1000 holders times the 3 points each had.
    QCOMPARE(d.value(QStringLiteral("SELECT SUM(SumJiFen) FROM HY_Member WHERE CardGroupID = 'ShiDuanCard'")), m(3000));
}

void TestPointsAdjust::questionsInOrder()
{
    QStringList kinds;
    QStringList questions;
    // The kinds come back in the order their questions are asked.
    for (const PointsResetKind &k : pointsResetKinds()) {
        kinds << k.kind;
        questions << k.question;
    }
    QCOMPARE(kinds, (QStringList{"IdCard", "JiFenCard", "JiCiCard", "ShiDuanCard", "GuaZhang"}));
    // The fifth entry is GuaZhang's question.
    QCOMPARE(questions.at(4), QStringLiteral("挂帐客户的积分全部归零吗"));
}

// Another workstation gives two cards of the kind points while the reset
// runs, one that had points and one that had none: its change waits for
// the reset, so neither loses points that no log row shows.
void TestPointsAdjust::resetWhileAnotherGivesPoints()
{
    TestDb t;
    PointsDesk d(t);
    Db &db = d.db();
    // GS0001 joins the kind with 0 points: the case of a holder that had none.
    db.exec(QStringLiteral("UPDATE HY_Member SET NowJiFen = 0, CardGroupID = 'IdCard' WHERE CardCode = 'GS0001'"));
    std::future<void> other;
    // On the reset's first UPDATE of SumJiFen, PC3 starts adding 50 to both cards. The valid()
    // check makes this happen only once.
    db.setStatementObserver([&](const QString &sql, const QVariantList &) {
        if (other.valid() || !sql.startsWith(QLatin1String("UPDATE")) || !sql.contains(QLatin1String("SumJiFen")))
            return;
        other = std::async(std::launch::async, [&t] {
            Workstation w(t, QStringLiteral("PC3"));
            w.db().exec(QStringLiteral("UPDATE HY_Member SET NowJiFen = NowJiFen + 50 WHERE CardCode IN ('IC0001', 'GS0001')"));
        });
        // Waits up to 300 ms and ignores the outcome, so a PC3 that is kept waiting simply
        // finishes after the reset commits.
        other.wait_for(std::chrono::milliseconds(300));
    });
    // Only IC0001 had points, so one holder is reset.
    QCOMPARE(resetPointsOfKind(d.ho(), QStringLiteral("IdCard"), d.ws.ctx->session, d.ws.clock), 1);
    db.setStatementObserver({});
    QVERIFY(other.valid());
    other.get();
    // The log takes all 100 that IC0001 held; PC3's 50 lands after the reset, giving 0 + 50.
    QCOMPARE(d.value(QStringLiteral("SELECT JiFenValue FROM HY_CardValueOpLog WHERE OpTypeFlag = 'JF' AND CardCode = 'IC0001'")),
             m(-100));
    QCOMPARE(d.value(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'IC0001'")), m(50));
    // GS0001 also ends at 50, so the reset did not zero it after PC3's update.
    QCOMPARE(d.value(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'GS0001'")), m(50));
}

QTEST_GUILESS_MAIN(TestPointsAdjust)
// The dialog opens at 14:07, another workstation's change of the card's
// points commits, then this one: its row carries the moment it was written
// and goes on from the points the other left.
void TestPointsAdjust::stampedWhenSaved()
{
    TestDb t;
    PointsDesk d(t);
    // Built now, with CreateDate set back to the opened date, but saved only at 15:02:03.
    PointsAdjustRequest r = d.request(QStringLiteral("IC0001"), 5);
    r.createDate = r.openedDate; // the date box left as it opened
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    // Another change of 10 to IC0001 at 14:30 writes the first JF row.
    QCOMPARE(adjustPoints(d.ho(), d.request(QStringLiteral("IC0001"), 10), d.ws.ctx->session, d.ws.clock).status,
             PointsAdjustStatus::Done);
    const QDateTime saved(QDate(2024, 3, 5), QTime(15, 2, 3));
    d.ws.clock.set(saved);
    const PointsAdjustResult done = adjustPoints(d.ho(), r, d.ws.ctx->session, d.ws.clock);
    QCOMPARE(done.status, PointsAdjustStatus::Done);
    // The key comes from the saving moment through cardOpLshFor, not from when the request was
    // built.
    QCOMPARE(done.cardOpLsh, cardOpLshFor(d.ws.ctx->session.hotelId(), saved));
    const QList<QSqlRecord> rows = d.db().rows(QStringLiteral("SELECT CardOpLsh, CreateDate, CreateTime, OldJiFenValue, NowJiFenValue "
                                                              "FROM HY_CardValueOpLog WHERE OpTypeFlag = 'JF' ORDER BY CardOpLsh"));
    QCOMPARE(rows.size(), 2);
    // Sorted by key, the 15:02 row comes second.
    QCOMPARE(rows.at(1).value(0).toString(), done.cardOpLsh);
    QCOMPARE(rows.at(1).value(1).toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(rows.at(1).value(2).toString(), QStringLiteral("15:02"));
    // The saved row starts from the points the 14:30 change left, not from those at 14:07.
    QCOMPARE(Money::fromVariant(rows.at(1).value(3)), Money::fromVariant(rows.at(0).value(4)));
}

#include "tst_pointsadjust.moc"
