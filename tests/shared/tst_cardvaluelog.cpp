// The card-value log writer and the rebuild of the card balances from it.
#include "core/CardValueLog.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "tests/fixtures/SampleStore.h"
#include "core/Startup.h"

#include <QDir>
#include <QSqlRecord>
#include <QTest>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>

using namespace lumba;
using namespace lumba::test;

namespace {

Money money(const QVariant &v)
{
    return Money::fromVariant(v);
}

Money m(double v)
{
    return Money::fromDouble(v);
}

QString text(const QSqlRecord &r, const char *column)
{
    return r.value(QLatin1String(column)).toString();
}

CardValueChange change(const QString &kind, const QString &code, const QString &op, Money points, Money value)
{
    return {QStringLiteral("012403050001"), code, QStringLiteral("结帐"), kind, op, points, value,
            QStringLiteral("2024-03-05"), QStringLiteral("早班")};
}

// The card-value service and the rebuild as a window of the context calls them.
CardLogResult WriteCardValueLog(AppContext &ctx, const CardValueChange &c)
{
    return lumba::WriteCardValueLog(ctx.PubDM, ctx.prompter, ctx.session, ctx.clock, c);
}

bool RecalcCardBalances(AppContext &ctx)
{
    return lumba::RecalcCardBalances(ctx.PubDM, ctx.session.hotelId());
}

// A store workstation with the sample cards and the cashier logged in.
struct CardDesk
{
    explicit CardDesk(const TestDb &t) : ws(t)
    {
        addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45)));
    }
    Workstation ws;
    Db &zd() { return ws.ctx->PubDM.ZdAdoConn(); }
};

} // namespace

class TestCardValueLog : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void onePerCardKind_data();
    void onePerCardKind();
    void keysOfOneMillisecond();
    void unknownCardWritesNothing();
    void unreachableHeadOffice();
    void failureRollsBackTheCallersChange();
    void rootWindowService();
    void rebuildTwoStores();
    void rebuildKeepsConcurrentCharge();
    void cardWriteDuringRebuild_data();
    void cardWriteDuringRebuild();
    void chargeAndReturnDuringRebuild();
    void rebuildOverMixedCaseCodes();
    void rebuildManyCards();
    void rebuildInPlainSql();
};

void TestCardValueLog::onePerCardKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("value");
    QTest::addColumn<QVariant>("oldValue"); // invalid = not set
    QTest::addColumn<QVariant>("nowValue");
    QTest::addColumn<double>("oldPoints");
    QTest::addColumn<double>("nowPoints");
    QTest::addColumn<QString>("faceId");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("issuer");

    // Balances are the sample card's after the caller applied the deltas.
    QTest::newRow("stored value pays 88.5")
        << "IdCard" << "IC0001" << "XF" << 9.0 << -88.5 << QVariant(1000.0) << QVariant(911.5) << 100.0 << 109.0
        << "F0001" << "张三" << "01" << "金卡" << "01";
    QTest::newRow("sub-card: no balance columns")
        << "FuCard" << "FC0001" << "XF" << 0.0 << -20.0 << QVariant() << QVariant() << 0.0 << 0.0
        << "F0002" << "张小三" << "01" << "金卡" << "01";
    QTest::newRow("points card")
        << "JiFenCard" << "JF0001" << "XF" << 30.0 << 300.0 << QVariant(0.0) << QVariant(0.0) << 500.0 << 530.0
        << "F0003" << "李四" << "02" << "积分卡" << "01";
    QTest::newRow("count card one use")
        << "JiCiCard" << "JC0001" << "XF" << 0.0 << -1.0 << QVariant(10.0) << QVariant(9.0) << 0.0 << 0.0
        << "F0004" << "王五" << "03" << "十次卡" << "01";
    QTest::newRow("count card use given back")
        << "JiCiCard" << "JC0001" << "CZ" << 0.0 << 1.0 << QVariant(10.0) << QVariant(11.0) << 0.0 << 0.0
        << "F0004" << "王五" << "03" << "十次卡" << "01";
    QTest::newRow("time-period card entry")
        << "ShiDuanCard" << "SD0001" << "ST" << 0.0 << 0.0 << QVariant(0.0) << QVariant(0.0) << 0.0 << 0.0
        << "F0005" << "赵六" << "04" << "月卡" << "02";
    QTest::newRow("on account 120")
        << "GuaZhang" << "GZ0001" << "XF" << 2.0 << 120.0 << QVariant(300.0) << QVariant(420.0) << 20.0 << 22.0
        << "GZ0001" << "宏达公司" << "GuaZhang" << "挂帐客户" << "01";
}

void TestCardValueLog::onePerCardKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, code);
    QFETCH(QString, op);
    QFETCH(double, points);
    QFETCH(double, value);
    QFETCH(QVariant, oldValue);
    QFETCH(QVariant, nowValue);
    QFETCH(double, oldPoints);
    QFETCH(double, nowPoints);
    QFETCH(QString, faceId);
    QFETCH(QString, client);
    QFETCH(QString, type);
    QFETCH(QString, typeName);
    QFETCH(QString, issuer);

    TestDb t;
    CardDesk desk(t);
    Db &zd = desk.zd();
    // The caller applies the change to the card row first.
    if (kind == CardKind::GuaZhang)
        zd.exec(QStringLiteral("UPDATE HY_QianYueKF SET GuaZhangMoney = GuaZhangMoney + ?, NowJiFen = NowJiFen + ? WHERE WldwID = ?"),
                {QVariant::fromValue(m(value)), QVariant::fromValue(m(points)), code});
    else
        zd.exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = MoneyOrTimes + ?, NowJiFen = NowJiFen + ? WHERE CardCode = ?"),
                {QVariant::fromValue(m(value)), QVariant::fromValue(m(points)), code});

    QCOMPARE(WriteCardValueLog(*desk.ws.ctx, change(kind, code, op, m(points), m(value))), CardLogResult::Written);
    QVERIFY(desk.ws.prompter.shown.isEmpty());

    // The sample cards' own log rows are of earlier days.
    const auto rows = zd.rows(QStringLiteral("SELECT * FROM HY_CardValueOpLog WHERE CreateDate = '2024-03-05'"));
    QCOMPARE(rows.size(), 1);
    const QSqlRecord r = rows.first();
    QCOMPARE(text(r, "CardOpLsh"), QStringLiteral("01240305140709045"));
    QCOMPARE(text(r, "FkHotelID"), issuer);
    QCOMPARE(text(r, "HotelID"), QStringLiteral("01"));
    QCOMPARE(text(r, "HotelName"), QStringLiteral("沐足养生会所"));
    QCOMPARE(text(r, "CardTypeID"), kind);
    QCOMPARE(text(r, "OpTypeFlag"), op);
    QCOMPARE(text(r, "MokuanID"), QStringLiteral("SN"));
    QCOMPARE(text(r, "CKSN"), QStringLiteral("012403050001"));
    for (const char *blank : {"AccountID", "AccountName", "CheckTypeID", "CheckTypeName", "KeMuID", "KeMuName",
                              "ZhaiYaoID", "ZhaiYaoName", "GzCheckDate", "GzCheckOperator", "SalerCode", "SalerName"}) {
        QVERIFY2(!r.isNull(QLatin1String(blank)), blank);
        QCOMPARE(text(r, blank), QString());
    }
    QCOMPARE(text(r, "CardCode"), code);
    QCOMPARE(text(r, "CardFaceID"), faceId);
    QCOMPARE(text(r, "ClientName"), client);
    QCOMPARE(text(r, "CardGroupID"), type);
    QCOMPARE(text(r, "CardGroupName"), typeName);
    QCOMPARE(money(r.value("OldJiFenValue")), m(oldPoints));
    QCOMPARE(money(r.value("JiFenValue")), m(points));
    QCOMPARE(money(r.value("NowJiFenValue")), m(nowPoints));
    QCOMPARE(money(r.value("CardValue")), m(value));
    if (oldValue.isValid()) {
        QCOMPARE(money(r.value("OldCardValue")), m(oldValue.toDouble()));
        QCOMPARE(money(r.value("NowCardValue")), m(nowValue.toDouble()));
    } else {
        QVERIFY(r.isNull(QStringLiteral("OldCardValue")));
        QVERIFY(r.isNull(QStringLiteral("NowCardValue")));
    }
    QCOMPARE(money(r.value("ZsCardValue")), Money());
    QCOMPARE(text(r, "Operator"), QStringLiteral("收银员"));
    QCOMPARE(text(r, "CreateDate"), QStringLiteral("2024-03-05"));
    QCOMPARE(text(r, "CreateTime"), QStringLiteral("14:07"));
    QCOMPARE(text(r, "isAudit"), QStringLiteral("y"));
    QCOMPARE(text(r, "isTransfer"), QStringLiteral("n"));
    QCOMPARE(text(r, "Memo"), QStringLiteral("结帐"));
    QCOMPARE(text(r, "CheckoutDate"), QStringLiteral("2024-03-05"));
    QCOMPARE(text(r, "BanCiName"), QStringLiteral("早班"));
    QCOMPARE(text(r, "isChoiced"), QStringLiteral("y"));
    QCOMPARE(text(r, "isGzCheck"), QStringLiteral("n"));
    QCOMPARE(money(r.value("GzCheckMoney")), Money());
    QCOMPARE(money(r.value("SaleTcMoney")), Money());
    QCOMPARE(text(r, "isInvoice"), QStringLiteral("n"));

    // The card row carries the date of its last logged change.
    const QString stamp = kind == CardKind::GuaZhang
        ? zd.scalar(QStringLiteral("SELECT PrvRealDate FROM HY_QianYueKF WHERE WldwID = ?"), {code}).toString()
        : zd.scalar(QStringLiteral("SELECT PrvRealDate FROM HY_Member WHERE CardCode = ?"), {code}).toString();
    QCOMPARE(stamp, QStringLiteral("2024-03-05"));
}

void TestCardValueLog::keysOfOneMillisecond()
{
    TestDb t;
    CardDesk desk(t);
    // Two rows in the same millisecond, and a third after a key that
    // another workstation of the store already took.
    QString k1, k2, k3;
    QCOMPARE(appendCardValueLog(desk.zd(), desk.ws.ctx->session, desk.ws.clock,
                                change(CardKind::IdCard, QStringLiteral("IC0001"), CardValueOpType::XF, {}, m(-1)), &k1),
             CardLogResult::Written);
    QCOMPARE(appendCardValueLog(desk.zd(), desk.ws.ctx->session, desk.ws.clock,
                                change(CardKind::JiFenCard, QStringLiteral("JF0001"), CardValueOpType::XF, m(1), m(10)), &k2),
             CardLogResult::Written);
    desk.zd().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, CardCode) VALUES ('01240305140709047', 'X')"));
    QCOMPARE(appendCardValueLog(desk.zd(), desk.ws.ctx->session, desk.ws.clock,
                                change(CardKind::IdCard, QStringLiteral("IC0001"), CardValueOpType::XF, {}, m(-1)), &k3),
             CardLogResult::Written);
    QCOMPARE(k1, QStringLiteral("01240305140709045"));
    QCOMPARE(k2, QStringLiteral("01240305140709046"));
    QCOMPARE(k3, QStringLiteral("01240305140709048"));
    // The rows keep the time of the operation itself.
    QCOMPARE(desk.zd().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CreateTime = '14:07'")).toInt(), 3);
}

void TestCardValueLog::unknownCardWritesNothing()
{
    TestDb t;
    CardDesk desk(t);
    QCOMPARE(WriteCardValueLog(*desk.ws.ctx, change(CardKind::IdCard, QStringLiteral("NOSUCH"), CardValueOpType::XF, {}, m(-5))),
             CardLogResult::NoCardRow);
    // A client code is looked up among the clients, not the cards.
    QCOMPARE(WriteCardValueLog(*desk.ws.ctx, change(CardKind::GuaZhang, QStringLiteral("IC0001"), CardValueOpType::XF, {}, m(5))),
             CardLogResult::NoCardRow);
    QCOMPARE(desk.zd().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CreateDate = '2024-03-05'")).toInt(), 0);
    QVERIFY(desk.ws.prompter.shown.isEmpty());
}

void TestCardValueLog::unreachableHeadOffice()
{
    TestDb t;
    {
        Workstation ws(t); // creates the store
    }
    // The head office on a database that cannot be opened.
    const IniFile ini(QDir(t.dir()).filePath(QStringLiteral("Quilbet.ini")));
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbdriver"), QStringLiteral("sqlite"));
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QDir(t.dir()).filePath(QStringLiteral("missing/zd.db")));
    ScriptedPrompter prompter;
    FixedClock clock;
    AppContext ctx(prompter, clock);
    ctx.modules = testModules();
    QCOMPARE(runStartup(ctx, {}), StartupResult::Ready);

    QCOMPARE(WriteCardValueLog(ctx, change(CardKind::IdCard, QStringLiteral("IC0001"), CardValueOpType::XF, {}, m(-5))),
             CardLogResult::HeadOfficeUnreachable);
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.last(), QStringLiteral("网络问题,不能连接总店数据库!"));
    QCOMPARE(prompter.shown.last().icon, Prompter::Icon::Information);
    QCOMPARE(prompter.shown.last().title, QStringLiteral("提示"));
    // The rebuild gives up without a word.
    QVERIFY(!RecalcCardBalances(ctx));
    QCOMPARE(prompter.shown.size(), 1);
}

void TestCardValueLog::failureRollsBackTheCallersChange()
{
    TestDb t;
    CardDesk desk(t);
    Db &zd = desk.zd();
    // A checkout charges the card and logs it in one transaction; when the
    // log cannot be written the charge goes too.
    zd.exec(QStringLiteral("ALTER TABLE HY_CardValueOpLog RENAME TO HY_CardValueOpLog_away"));
    bool failed = false;
    {
        Db::Transaction tx(zd);
        zd.exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = MoneyOrTimes - 50 WHERE CardCode = 'IC0001'"));
        try {
            WriteCardValueLog(*desk.ws.ctx, change(CardKind::IdCard, QStringLiteral("IC0001"), CardValueOpType::XF, {}, m(-50)));
            tx.commit();
        } catch (const DbError &) {
            failed = true;
        }
    }
    QVERIFY(failed);
    zd.exec(QStringLiteral("ALTER TABLE HY_CardValueOpLog_away RENAME TO HY_CardValueOpLog"));
    QCOMPARE(money(zd.scalar(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'IC0001'"))), m(1000));
    QVERIFY(zd.scalar(QStringLiteral("SELECT PrvRealDate FROM HY_Member WHERE CardCode = 'IC0001'")).toString().isEmpty());

    // An unknown card is reported too, and the caller drops its change.
    {
        Db::Transaction tx(zd);
        zd.exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 0 WHERE CardCode = 'IC0001'"));
        if (WriteCardValueLog(*desk.ws.ctx, change(CardKind::IdCard, QStringLiteral("ic-none"), CardValueOpType::XF, {}, m(-1)))
            == CardLogResult::Written)
            tx.commit();
    }
    QCOMPARE(money(zd.scalar(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'IC0001'"))), m(1000));
}

void TestCardValueLog::rootWindowService()
{
    TestDb t;
    CardDesk desk(t);
    TFrmPub_UntLogoForm form(*desk.ws.ctx);
    QVERIFY(form.WriteCardValueLog(QStringLiteral("B1"), QStringLiteral("JC0001"), QString(), CardKind::JiCiCard,
                                   CardValueOpType::XF, {}, m(-1), QStringLiteral("2024-03-05"), QStringLiteral("早班")));
    QVERIFY(!form.WriteCardValueLog(QStringLiteral("B1"), QStringLiteral("NONE"), QString(), CardKind::JiCiCard,
                                    CardValueOpType::XF, {}, m(-1), QStringLiteral("2024-03-05"), QStringLiteral("早班")));
    QCOMPARE(desk.zd().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CKSN = 'B1'")).toInt(), 1);
    QVERIFY(form.RecalcCardBalances());
    // The log's one row now stands for the whole count card.
    QCOMPARE(money(desk.zd().scalar(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'JC0001'"))), m(-1));
}

namespace {

void logRow(Db &zd, const QString &key, const QString &hotel, const QString &kind, const QString &op,
            const QString &code, double value, double points = 0, double zs = 0, double gzCheck = 0)
{
    zd.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardCode, "
                           "CardValue, JiFenValue, ZsCardValue, GzCheckMoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {key, hotel, kind, op, code, QVariant::fromValue(m(value)), QVariant::fromValue(m(points)),
             QVariant::fromValue(m(zs)), QVariant::fromValue(m(gzCheck))});
}

void card(Db &zd, const QString &code, const QString &kind, double balance, double points, double xf, double cz)
{
    zd.exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardGroupID, MoneyOrTimes, NowJiFen, XFMoneyOrTimes, CzSumMoney) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {code, kind, QVariant::fromValue(m(balance)), QVariant::fromValue(m(points)), QVariant::fromValue(m(xf)),
             QVariant::fromValue(m(cz))});
}

struct Cached
{
    Money balance, points, xf, cz;
};

Cached cached(Db &zd, const QString &code)
{
    const auto r = zd.row(QStringLiteral("SELECT MoneyOrTimes, NowJiFen, XFMoneyOrTimes, CzSumMoney FROM HY_Member WHERE CardCode = ?"),
                          {code});
    if (!r)
        return {};
    return {money(r->value(0)), money(r->value(1)), money(r->value(2)), money(r->value(3))};
}

// Two stores' log rows over cards whose caches are wrong (or right, or
// without any log row); the rebuild runs in store "01".
void buildTwoStoreLog(Db &zd)
{
    card(zd, QStringLiteral("R-ID1"), CardKind::IdCard, 0, 0, 0, 0);
    logRow(zd, QStringLiteral("k01"), QStringLiteral("01"), CardKind::IdCard, CardValueOpType::CZ, QStringLiteral("R-ID1"), 1000);
    logRow(zd, QStringLiteral("k02"), QStringLiteral("01"), CardKind::IdCard, CardValueOpType::XF, QStringLiteral("R-ID1"), -50, 5);
    logRow(zd, QStringLiteral("k03"), QStringLiteral("02"), CardKind::IdCard, CardValueOpType::XF, QStringLiteral("R-ID1"), -30, 3);
    logRow(zd, QStringLiteral("k04"), QStringLiteral("02"), CardKind::IdCard, CardValueOpType::CZ, QStringLiteral("R-ID1"), 200);

    // Only other stores' rows: its totals here stay, its balance is rebuilt.
    card(zd, QStringLiteral("R-ID2"), CardKind::IdCard, 0, 0, 77, 88);
    logRow(zd, QStringLiteral("k05"), QStringLiteral("02"), CardKind::IdCard, CardValueOpType::CZ, QStringLiteral("R-ID2"), 500);
    logRow(zd, QStringLiteral("k06"), QStringLiteral("02"), CardKind::IdCard, CardValueOpType::XF, QStringLiteral("R-ID2"), -100);

    // Already right, with amounts that binary arithmetic does not add exactly.
    card(zd, QStringLiteral("R-ID3"), CardKind::IdCard, 300.3, 0, 0, 300.3);
    logRow(zd, QStringLiteral("k07"), QStringLiteral("01"), CardKind::IdCard, CardValueOpType::CZ, QStringLiteral("R-ID3"), 300);
    logRow(zd, QStringLiteral("k08"), QStringLiteral("01"), CardKind::IdCard, CardValueOpType::CZ, QStringLiteral("R-ID3"), 0.1);
    logRow(zd, QStringLiteral("k09"), QStringLiteral("01"), CardKind::IdCard, CardValueOpType::CZ, QStringLiteral("R-ID3"), 0.2);

    // No log rows at all: left as it is.
    card(zd, QStringLiteral("R-ID4"), CardKind::IdCard, 999, 9, 9, 9);

    card(zd, QStringLiteral("R-JF1"), CardKind::JiFenCard, 0, 0, 0, 0);
    logRow(zd, QStringLiteral("k10"), QStringLiteral("01"), CardKind::JiFenCard, CardValueOpType::XF, QStringLiteral("R-JF1"), 120, 12);
    logRow(zd, QStringLiteral("k11"), QStringLiteral("02"), CardKind::JiFenCard, CardValueOpType::XF, QStringLiteral("R-JF1"), 80, 8);
    logRow(zd, QStringLiteral("k12"), QStringLiteral("02"), CardKind::JiFenCard, CardValueOpType::JF, QStringLiteral("R-JF1"), 0, -5);

    card(zd, QStringLiteral("R-JC1"), CardKind::JiCiCard, 0, 0, 0, 0);
    logRow(zd, QStringLiteral("k13"), QStringLiteral("01"), CardKind::JiCiCard, CardValueOpType::CZ, QStringLiteral("R-JC1"), 10, 0, 500);
    logRow(zd, QStringLiteral("k14"), QStringLiteral("01"), CardKind::JiCiCard, CardValueOpType::XF, QStringLiteral("R-JC1"), -1);
    logRow(zd, QStringLiteral("k15"), QStringLiteral("02"), CardKind::JiCiCard, CardValueOpType::XF, QStringLiteral("R-JC1"), -1);
    logRow(zd, QStringLiteral("k16"), QStringLiteral("01"), CardKind::JiCiCard, CardValueOpType::CZ, QStringLiteral("R-JC1"), 1);

    card(zd, QStringLiteral("R-SD1"), CardKind::ShiDuanCard, 0, 0, 0, 66);
    logRow(zd, QStringLiteral("k17"), QStringLiteral("02"), CardKind::ShiDuanCard, CardValueOpType::CZ, QStringLiteral("R-SD1"), 5, 0, 1000);
    logRow(zd, QStringLiteral("k18"), QStringLiteral("01"), CardKind::ShiDuanCard, CardValueOpType::ST, QStringLiteral("R-SD1"), 0);

    zd.exec(QStringLiteral("INSERT INTO HY_QianYueKF (WldwID, GuaZhangMoney, NowJiFen, XFMoneyOrTimes) VALUES ('R-GZ1', 0, 0, 0)"));
    logRow(zd, QStringLiteral("k19"), QStringLiteral("01"), CardKind::GuaZhang, CardValueOpType::XF, QStringLiteral("R-GZ1"), 100, 1, 0, -100);
    logRow(zd, QStringLiteral("k20"), QStringLiteral("02"), CardKind::GuaZhang, CardValueOpType::XF, QStringLiteral("R-GZ1"), 80, 2, 0, -30);
    logRow(zd, QStringLiteral("k21"), QStringLiteral("01"), CardKind::GuaZhang, CardValueOpType::XF, QStringLiteral("R-GZ1"), 60);
    // The collection's own row is not a charge.
    logRow(zd, QStringLiteral("k22"), QStringLiteral("01"), CardKind::GuaZhang, CardValueOpType::CZ, QStringLiteral("R-GZ1"), -130);
}

// What the rebuild in store "01" makes of that log.
void checkTwoStoreRebuild(Db &zd, const CardRebuildCounts &counts)
{
    // Rows changed per step: only those whose caches were wrong.
    const std::array<int, 9> expected{2, 1, 1, 1, 1, 2, 1, 1, 1};
    QCOMPARE(counts.steps, expected);

    Cached c = cached(zd, QStringLiteral("R-ID1"));
    QCOMPARE(c.balance, m(1120));
    QCOMPARE(c.points, m(8));
    QCOMPARE(c.xf, m(50)); // this store's consumption, as a positive amount
    QCOMPARE(c.cz, m(1000));
    c = cached(zd, QStringLiteral("R-ID2"));
    QCOMPARE(c.balance, m(400));
    QCOMPARE(c.xf, m(77));
    QCOMPARE(c.cz, m(88));
    c = cached(zd, QStringLiteral("R-ID3"));
    QCOMPARE(c.balance, m(300.3));
    QCOMPARE(c.cz, m(300.3));
    c = cached(zd, QStringLiteral("R-ID4"));
    QCOMPARE(c.balance, m(999));
    QCOMPARE(c.points, m(9));
    c = cached(zd, QStringLiteral("R-JF1"));
    QCOMPARE(c.xf, m(120));
    QCOMPARE(c.points, m(15));
    c = cached(zd, QStringLiteral("R-JC1"));
    QCOMPARE(c.balance, m(9));
    QCOMPARE(c.cz, m(500));
    c = cached(zd, QStringLiteral("R-SD1"));
    QCOMPARE(c.balance, m(5));
    QCOMPARE(c.cz, m(66));
    const auto client = zd.row(QStringLiteral("SELECT GuaZhangMoney, NowJiFen, XFMoneyOrTimes FROM HY_QianYueKF WHERE WldwID = 'R-GZ1'"));
    QVERIFY(client);
    QCOMPARE(money(client->value(0)), m(110));
    QCOMPARE(money(client->value(1)), m(3));
    QCOMPARE(money(client->value(2)), m(240));
}

} // namespace

void TestCardValueLog::rebuildTwoStores()
{
    TestDb t;
    CardDesk desk(t);
    Db &zd = desk.zd();
    buildTwoStoreLog(zd);

    checkTwoStoreRebuild(zd, rebuildCardBalances(zd, QStringLiteral("01")));

    // A second run finds nothing to change.
    QCOMPARE(rebuildCardBalances(zd, QStringLiteral("01")).total(), 0);
    // The service uses the logged-in operator's store: store "02" has its own totals.
    QSqlRecord op = desk.ws.ctx->session.row();
    op.setValue(QStringLiteral("HotelID"), QStringLiteral("02"));
    desk.ws.ctx->session.setRow(op);
    QVERIFY(RecalcCardBalances(*desk.ws.ctx));
    const Cached c = cached(zd, QStringLiteral("R-ID2"));
    QCOMPARE(c.xf, m(100));
    QCOMPARE(c.cz, m(500));
    QCOMPARE(cached(zd, QStringLiteral("R-SD1")).cz, m(1000));
}

void TestCardValueLog::rebuildKeepsConcurrentCharge()
{
    TestDb t;
    CardDesk desk(t);
    Db &zd = desk.zd();
    buildTwoStoreLog(zd);
    QVERIFY(rebuildCardBalances(zd, QStringLiteral("01")).total() > 0);
    auto watcher = t.connect();

    // A checkout on this workstation charges R-ID1 and logs it, not yet committed...
    Db::Transaction checkout(zd);
    zd.exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = MoneyOrTimes - 40 WHERE CardCode = 'R-ID1'"));
    logRow(zd, QStringLiteral("k99"), QStringLiteral("01"), CardKind::IdCard, CardValueOpType::XF, QStringLiteral("R-ID1"), -40);

    // ...while another workstation runs the rebuild.
    QString threadError;
    QThread *other = QThread::create([&t, &threadError] {
        try {
            auto db = t.connect();
            rebuildCardBalances(*db, QStringLiteral("01"));
        } catch (const DbError &e) {
            threadError = e.message();
        }
    });
    other->start();
    if (zd.isPostgres()) {
        // Let the rebuild reach its wait for the checkout before committing.
        for (int i = 0; i < 500; ++i) {
            if (watcher->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                              "WHERE datname = current_database() AND wait_event_type = 'Lock'")).toInt() > 0)
                break;
            QThread::msleep(20);
        }
    }
    checkout.commit();
    QVERIFY(other->wait(60000));
    delete other;
    QVERIFY2(threadError.isEmpty(), qPrintable(threadError));

    // The charge stands: the balance is the whole log's, the checkout included.
    const Cached c = cached(zd, QStringLiteral("R-ID1"));
    QCOMPARE(c.balance, m(1080));
    QCOMPARE(c.xf, m(90));
}

namespace {

// A checkout at another workstation: charges the card and logs it, in one
// transaction, and gives up when it has to wait for a lock. A negative
// charge gives the amount back (logged as CZ).
struct OtherCheckout : QThread
{
    OtherCheckout(const TestDb &t, const QString &key = QStringLiteral("k99"), double charge = 40)
        : t(t), key(key), charge(charge) {}
    const TestDb &t;
    QString key;
    double charge;
    QString error;
    qint64 elapsedMs = -1;

    void run() override
    {
        QElapsedTimer timer;
        timer.start();
        try {
            auto db = t.connect();
            db->exec(db->isPostgres() ? QStringLiteral("SET lock_timeout = '3s'") : QStringLiteral("PRAGMA busy_timeout = 3000"));
            Db::Transaction tx(*db);
            db->exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = MoneyOrTimes - ? WHERE CardCode = 'R-ID1'"),
                     {QVariant::fromValue(m(charge))});
            logRow(*db, key, QStringLiteral("01"), CardKind::IdCard, charge > 0 ? CardValueOpType::XF : CardValueOpType::CZ,
                   QStringLiteral("R-ID1"), -charge);
            tx.commit();
        } catch (const DbError &e) {
            error = e.message();
        }
        elapsedMs = timer.elapsed();
    }
};

} // namespace

void TestCardValueLog::cardWriteDuringRebuild_data()
{
    QTest::addColumn<CardRebuildPoint>("point");
    QTest::newRow("while the log is read") << CardRebuildPoint::CardsRead;
    QTest::newRow("after the log was read") << CardRebuildPoint::LogRead;
}

void TestCardValueLog::cardWriteDuringRebuild()
{
    QFETCH(CardRebuildPoint, point);
    TestDb t;
    CardDesk desk(t);
    Db &zd = desk.zd();
    buildTwoStoreLog(zd);
    QVERIFY(rebuildCardBalances(zd, QStringLiteral("01")).total() > 0);

    // The rebuild stops at the point while another workstation charges a
    // card; that checkout must not wait for the rebuild.
    OtherCheckout other(t);
    bool ran = false;
    const CardRebuildCounts counts = rebuildCardBalances(zd, QStringLiteral("01"), [&](CardRebuildPoint at) {
        if (at != point)
            return;
        ran = true;
        other.start();
        QVERIFY(other.wait(20000));
    });
    QVERIFY(ran);
    QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
    QVERIFY2(other.elapsedMs < 3000, qPrintable(QString::number(other.elapsedMs)));

    // The charge stands and the rebuild counted it: the balance is the
    // whole log's, and this store's consumption includes it.
    const Cached c = cached(zd, QStringLiteral("R-ID1"));
    QCOMPARE(c.balance, m(1080));
    QCOMPARE(c.xf, m(90));
    QCOMPARE(counts.steps[1], 1);
    QCOMPARE(rebuildCardBalances(zd, QStringLiteral("01")).total(), 0);
}

void TestCardValueLog::chargeAndReturnDuringRebuild()
{
    TestDb t;
    CardDesk desk(t);
    Db &zd = desk.zd();
    buildTwoStoreLog(zd);
    QVERIFY(rebuildCardBalances(zd, QStringLiteral("01")).total() > 0);

    // While the rebuild reads, another workstation charges R-ID1 40 before
    // the log is read and gives the 40 back after: the card's values end as
    // they were read, but the log the rebuild summed holds the charge only.
    OtherCheckout charge(t, QStringLiteral("k98"), 40);
    OtherCheckout giveBack(t, QStringLiteral("k99"), -40);
    const CardRebuildCounts counts = rebuildCardBalances(zd, QStringLiteral("01"), [&](CardRebuildPoint at) {
        OtherCheckout &other = at == CardRebuildPoint::CardsRead ? charge : giveBack;
        other.start();
        QVERIFY(other.wait(20000));
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
    });

    // The card was summed again from the whole log: its balance stands, and
    // this store's consumption and recharge totals count both rows.
    const Cached c = cached(zd, QStringLiteral("R-ID1"));
    QCOMPARE(c.balance, m(1120));
    QCOMPARE(c.xf, m(90));
    QCOMPARE(c.cz, m(1040));
    const std::array<int, 9> expected{0, 1, 1, 0, 0, 0, 0, 0, 0};
    QCOMPARE(counts.steps, expected);
    QCOMPARE(rebuildCardBalances(zd, QStringLiteral("01")).total(), 0);
}

void TestCardValueLog::rebuildOverMixedCaseCodes()
{
    TestDb t;
    CardDesk desk(t);
    Db &zd = desk.zd();
    buildTwoStoreLog(zd);
    // Codes, kinds and operations as people and older programs typed them:
    // the same cards, kinds and operations whatever their case.
    zd.exec(QStringLiteral("UPDATE HY_CardValueOpLog SET CardCode = lower(CardCode), CardTypeID = upper(CardTypeID)"
                           " WHERE CardOpLsh IN ('k01', 'k03', 'k05', 'k10', 'k13', 'k17', 'k19', 'k22')"));
    zd.exec(QStringLiteral("UPDATE HY_CardValueOpLog SET OpTypeFlag = lower(OpTypeFlag), CardTypeID = lower(CardTypeID)"
                           " WHERE CardOpLsh IN ('k02', 'k04', 'k11', 'k14', 'k16', 'k20')"));
    zd.exec(QStringLiteral("UPDATE HY_Member SET CardGroupID = lower(CardGroupID) WHERE CardCode IN ('R-JF1', 'R-JC1')"));
    const QString exactly = zd.isPostgres() ? QStringLiteral("CAST(CardCode AS TEXT)") : QStringLiteral("CardCode COLLATE BINARY");
    QCOMPARE(zd.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE %1 = 'r-id1'").arg(exactly)).toInt(), 2);

    // The store's code with letters, typed in either case.
    zd.exec(QStringLiteral("UPDATE HY_CardValueOpLog SET HotelID = CASE WHEN CardOpLsh IN ('k01', 'k10', 'k13') THEN 'hq'"
                           " ELSE 'HQ' END WHERE HotelID = '01'"));

    checkTwoStoreRebuild(zd, rebuildCardBalances(zd, QStringLiteral("Hq")));
    QCOMPARE(rebuildCardBalances(zd, QStringLiteral("Hq")).total(), 0);

    // A code with a quote and a backslash is written like any other.
    const QString odd = QStringLiteral("Q\"1\\");
    card(zd, odd, CardKind::IdCard, 0, 0, 0, 0);
    logRow(zd, QStringLiteral("k23"), QStringLiteral("02"), CardKind::IdCard, CardValueOpType::CZ, odd, 10);
    QCOMPARE(rebuildCardBalances(zd, QStringLiteral("Hq")).total(), 1);
    QCOMPARE(cached(zd, odd).balance, m(10));
}

// More cards than the rebuild sums in one range of codes: every card, the
// first and last of each range among them, gets the sums of its own log
// rows, each row counted once, whatever the case its code is logged in.
void TestCardValueLog::rebuildManyCards()
{
    TestDb t;
    CardDesk desk(t);
    Db &zd = desk.zd();
    constexpr int kCards = 40;
    auto code = [](int i) { return QStringLiteral("M-%1").arg(i, 2, 10, QLatin1Char('0')); };
    for (int i = 0; i < kCards; ++i) {
        card(zd, code(i), CardKind::IdCard, 0, 0, 0, 0);
        logRow(zd, QStringLiteral("c%1").arg(i), QStringLiteral("01"), CardKind::IdCard, CardValueOpType::CZ,
               i % 2 ? code(i).toLower() : code(i), 100 + i);
        logRow(zd, QStringLiteral("x%1").arg(i), QStringLiteral("01"), CardKind::IdCard, CardValueOpType::XF, code(i),
               -(i % 7), i % 3);
    }

    QCOMPARE(rebuildCardBalances(zd, QStringLiteral("01")).steps[0], kCards);
    for (int i = 0; i < kCards; ++i) {
        const Cached c = cached(zd, code(i));
        QCOMPARE(c.balance, m(100 + i - i % 7));
        QCOMPARE(c.points, m(i % 3));
        QCOMPARE(c.xf, m(i % 7));
        QCOMPARE(c.cz, m(100 + i));
    }
    QCOMPARE(rebuildCardBalances(zd, QStringLiteral("01")).total(), 0);
}

// The same rebuilds where SQLite's rebuild sums the log in plain SQL, as it
// does when the driver's SQLite library lacks what its own function needs.
void TestCardValueLog::rebuildInPlainSql()
{
    setCardLogSumsFunctionEnabled(false);
    auto restore = qScopeGuard([] { setCardLogSumsFunctionEnabled(true); });
    rebuildTwoStores();
    rebuildOverMixedCaseCodes();
    chargeAndReturnDuringRebuild();
    rebuildManyCards();
}

QTEST_MAIN(TestCardValueLog)
#include "tst_cardvaluelog.moc"
