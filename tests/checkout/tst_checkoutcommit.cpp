// Settling a bill: the checks and the discount approval before anything is
// written, then the header, payment rows, hands, beds, lines and tickets
// written together or not at all; a bill settled exactly once when two
// workstations press at the same moment; the bill settled is the bill the
// window showed.
#include "checkout/BillSplit.h"
#include "checkout/CheckoutCommit.h"
#include "checkout/TicketsAndCoupons.h"
#include "tests/checkout/CheckoutFixture.h"
#include "core/BillNo.h"
#include "core/DataModules.h"
#include "core/HeldRow.h"
#include "core/IniFile.h"
#include "tests/fixtures/CrossDbPair.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <barrier>
#include <future>

#include <unistd.h>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

Q_DECLARE_METATYPE(lumba::test::Pairing)

namespace {

Money yuan(qint64 y)
{
    return Money::fromYuan(y);
}

Money cents(qint64 c)
{
    return Money::fromRaw(c * 100);
}

// A checkout workstation that settles.
struct CommitDesk : CheckoutDesk
{
    using CheckoutDesk::CheckoutDesk;
    RecordedVisualCard visualCard;

    std::unique_ptr<CheckoutCommit> commit(CheckoutSession &s)
    {
        return std::make_unique<CheckoutCommit>(s, ws.ctx->session, readCommitSettings(db()), &visualCard);
    }
};

// What a bill left in the store, to compare before and after.
QStringList billState(Db &db, const QString &ktsn)
{
    QStringList out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT CKSN, CheckOutTimes, isCheckOut, CheckLsh, CheckoutDate FROM CY_CheckOut "
                                                      "WHERE KTSN = ? ORDER BY CKSN"),
                                       {ktsn}))
        out << QStringLiteral("header %1 %2 %3 %4 %5")
                   .arg(r.value(0).toString(), QString::number(r.value(1).toDouble()), r.value(2).toString(),
                        r.value(3).toString(), r.value(4).toString());
    out << QStringLiteral("rows %1").arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOutDetail d JOIN CY_CheckOut h "
                                                                  "ON h.CKSN = d.CKSN WHERE h.KTSN = ?"),
                                                   {ktsn})
                                              .toInt());
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT YKSN, Status, isCheckout, COALESCE(CheckoutDate, '') FROM CY_OpenDisk "
                                                      "WHERE KTSN = ? ORDER BY YKSN"),
                                       {ktsn}))
        out << QStringLiteral("hand %1 %2 %3 %4")
                   .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString());
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT BuyItemLsh, isCheckOut, COALESCE(CheckoutDate, ''), "
                                                      "COALESCE(SvrEndTime, '') FROM CY_BuyDish WHERE KTSN = ? ORDER BY BuyItemLsh"),
                                       {ktsn}))
        out << QStringLiteral("line %1 %2 %3 %4")
                   .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString());
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT RoomDetailSN, UseBedNumber FROM SN_RoomDetail ORDER BY RoomDetailSN")))
        out << QStringLiteral("beds %1 %2").arg(r.value(0).toString(), r.value(1).toString());
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT LshCode, CurYear, CurMonth, CurDay, CurLsh FROM Sys_Maxlsh "
                                                      "ORDER BY LshCode, CurYear, CurMonth, CurDay")))
        out << QStringLiteral("counter %1 %2%3%4 %5")
                   .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                        r.value(4).toString());
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT TaoPiaoID, Status FROM TP_TaoPiao ORDER BY TaoPiaoID")))
        out << QStringLiteral("ticket %1 %2").arg(r.value(0).toString(), r.value(1).toString());
    return out;
}


// A workstation settling on a store and a head office laid out as one of
// the four pairings: the sample store on the store side, the member card
// IC0001 (1000, no points) on the head-office side, and a bill KP1 of a
// foot massage (100) and 3 colas from the bar warehouse (30).
struct PairedDesk
{
    std::unique_ptr<Pair> pair;
    Pair::Conns c;
    ScriptedPrompter prompter;
    FixedClock clock;
    ScriptedCheckoutDialogs dialogs;
    OperatorSession op;
    RecordedVisualCard visualCard;
    bool headOfficeUp = true;
    // Where the window gets its head office from, when not from c.
    std::function<Db *()> headOfficeSource;

    static void addHeadOfficeRows(Db &ho, const QString &schema)
    {
        const QString member = schema.isEmpty() ? QStringLiteral("HY_Member") : schema + QStringLiteral(".HY_Member");
        ho.exec(QStringLiteral("INSERT INTO %1 (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                               "MoneyOrTimes, NowJiFen, HotelID, isFuCard, EndDate, isBlankOut, isCalJiFenAndAgio) "
                               "VALUES ('IC0001', 'F0001', 'IdCard', '01', '金卡', '张三', 1000, 100, '01', 'n', "
                               "'2025-01-01', 'n', '0')")
                    .arg(member));
    }

    PairedDesk(Pairing pairing, const TestDb &t, bool build = true) : PairedDesk(makePairDatabases(pairing, t), build) {}
    PairedDesk(std::unique_ptr<Pair> databases, bool build)
    {
        pair = std::move(databases);
        const Pairing pairing = pair->pairing;
        if (build && pairing == Pairing::TwoSqliteFiles) {
            Db init(QStringLiteral("hq-init"));
            DbParams p;
            p.name = pair->headOfficeFile;
            init.setSqliteJournal(Db::SqliteJournal::Rollback);
            if (!init.open(p))
                throw DbError(QStringLiteral("head-office file did not open"));
            applySchemas(init, TestDb::headOfficeSchemas());
            addHeadOfficeRows(init, {});
        }
        c = pair->connect(QStringLiteral("ws"));
        if (!build)
            return;
        // Two files: the head-office tables live in the attached file only.
        applySchemas(*c.store, pairing == Pairing::TwoSqliteFiles ? TestDb::storeSchemas()
                                                                  : TestDb::storeSchemas() + TestDb::headOfficeSchemas());
        buildSampleStore(*c.store);
        addSampleCatalogue(*c.store);
        if (c.headOffice) {
            applySchemas(*c.headOffice, TestDb::headOfficeSchemas());
            addHeadOfficeRows(*c.headOffice, {});
        } else if (pairing == Pairing::OneDatabase) {
            addHeadOfficeRows(*c.store, {});
        }
        frontdesk::Hand h = billHand(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("A01"),
                                     QStringLiteral("A01房"), QString());
        frontdesk::insertHand(*c.store, h);
        orders::insertOrderLine(*c.store, billLine(h, QStringLiteral("KP1-1"), QStringLiteral("101"), QStringLiteral("足疗60分钟"),
                                                   QStringLiteral("NOR"), QStringLiteral("C01"), QStringLiteral("钟"), 100, 1));
        orders::OrderLine cola = billLine(h, QStringLiteral("KP1-2"), QStringLiteral("W001"), QStringLiteral("可乐"),
                                          QStringLiteral("WAT"), QStringLiteral("00000001"), QStringLiteral("瓶"), 10, 3);
        cola.WarehouseID = QStringLiteral("002");
        orders::insertOrderLine(*c.store, cola);
    }

    // The bill opened as the window opens it, 60 paid by the card and 70 in cash.
    std::unique_ptr<CheckoutSession> open()
    {
        op.setRow(*c.store->row(QStringLiteral("SELECT * FROM Sys_Account WHERE EmployeSN = '002'")));
        CheckoutEnvironment env{*c.store,
                                [this]() -> Db * {
                                    if (headOfficeSource)
                                        return headOfficeSource();
                                    return headOfficeUp ? &c.ho() : nullptr;
                                },
                                clock,
                                prompter,
                                dialogs,
                                [](const QString &, const QString &) { return QStringLiteral("n"); },
                                QStringLiteral("TESTPC")};
        CheckoutSettings settings = readCheckoutSettings(*c.store, QStringLiteral("TESTPC"));
        settings.EmployeName = op.employeName();
        auto s = std::make_unique<CheckoutSession>(std::move(env), settings, QStringLiteral("KP1"));
        s->BuziDate = QStringLiteral("2024-03-05");
        s->BanCiName = QStringLiteral("早班");
        s->ResetCardState();
        if (!s->load())
            throw DbError(QStringLiteral("the bill did not load"));
        s->EdtSumMoney = s->EdtRealMoney = s->EdtAcceptMoney = yuan(130);
        s->EdtReturnMoney = Money();
        const int card = s->slotOf(QStringLiteral("IdCard"));
        s->PaySlots[card].PayMoney = QStringLiteral("60");
        s->PaySlots[card].VipID = QStringLiteral("IC0001");
        s->PaySlots[card].VipType = QStringLiteral("IdCard");
        s->PaySlots[s->slotOf(QStringLiteral("XianJin"))].PayMoney = QStringLiteral("70");
        return s;
    }
    std::unique_ptr<CheckoutCommit> commit(CheckoutSession &s)
    {
        return std::make_unique<CheckoutCommit>(s, op, readCommitSettings(*c.store), &visualCard);
    }

    // Both databases as far as the settlement writes them.
    QStringList state()
    {
        QStringList out = billState(*c.store, QStringLiteral("KP1"));
        for (const QSqlRecord &r : c.store->rows(QStringLiteral("SELECT WarehouseID, RealNumber FROM CK_GoodsStockByWarehouse "
                                                                "WHERE GoodsID = 'W001' ORDER BY WarehouseID")))
            out << QStringLiteral("stock %1 %2").arg(r.value(0).toString(), QString::number(r.value(1).toDouble()));
        out << QStringLiteral("stock log %1").arg(c.store->scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeLog "
                                                                                  "WHERE GoodsID = 'W001'"))
                                                       .toInt());
        out << QStringLiteral("card %1").arg(Money::fromVariant(c.ho().scalar(QStringLiteral("SELECT MoneyOrTimes FROM %1 WHERE "
                                                                                              "CardCode = 'IC0001'")
                                                                                   .arg(c.table(QStringLiteral("HY_Member")))))
                                                 .toString(2));
        out << QStringLiteral("card log %1").arg(c.ho().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CardCode = 'IC0001'")
                                                                   .arg(c.table(QStringLiteral("HY_CardValueOpLog"))))
                                                     .toInt());
        out << QStringLiteral("prepared %1").arg(preparedCount(*c.store) + (c.headOffice ? preparedCount(*c.headOffice) : 0));
        return out;
    }
};

// What a workstation killed between its PREPARE TRANSACTION and its
// decision leaves: a transaction prepared under a commit id of the given
// store, holding the rows `hold` wrote. Rolled back at the end of the test
// when nothing finished it.
struct LeftPrepared
{
    DbParams params;
    QString gid;

    LeftPrepared(const DbParams &database, const QString &storeUid, const QString &side, const std::function<void(Db &)> &hold)
        : params(database)
    {
        const QString tag = QUuid::createUuid().toString(QUuid::Id128);
        gid = QStringLiteral("lumba_%1_%2%3").arg(storeUid, tag, side);
        Db db(QStringLiteral("killed-") + tag);
        if (!db.open(params))
            throw DbError(QStringLiteral("the killed workstation's database did not open"));
        db.exec(QStringLiteral("BEGIN"));
        hold(db);
        db.exec(QStringLiteral("PREPARE TRANSACTION '%1'").arg(gid));
        db.close();
    }
    ~LeftPrepared()
    {
        Db db(QStringLiteral("killed-cleanup"));
        if (db.open(params) && stillThere(db))
            db.exec(QStringLiteral("ROLLBACK PREPARED '%1'").arg(gid));
    }
    bool stillThere(Db &db) const
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_xacts WHERE gid = ?"), {gid}).toInt() > 0;
    }
};

// Another store of the chain on the same PostgreSQL server, with its own
// identity: the owner of a commit it left unfinished on the head office.
struct OtherStore
{
    QString name = QStringLiteral("lumba_os_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    std::unique_ptr<Db> db;
    QString uid;

    OtherStore()
    {
        QString error;
        if (!pgAdminExec(QStringLiteral("CREATE DATABASE %1").arg(name), &error))
            throw DbError(error);
        db = std::make_unique<Db>(QStringLiteral("other-store"));
        if (!db->open(postgresParams(name)))
            throw DbError(QStringLiteral("the other store did not open"));
        applySchemas(*db, TestDb::storeSchemas());
        uid = storeIdentity(*db, true);
    }
    ~OtherStore()
    {
        db.reset();
        pgAdminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
};

// A press of the settle button that meets a held row: what it answered
// when it waited about the bound once (and not much more); Busy, which a
// press in a test never answers, when it did not.
CommitResult settleAfterOneWait(CheckoutCommit &c)
{
    QElapsedTimer waited;
    waited.start();
    const CommitResult r = c.settle();
    const qint64 ms = waited.elapsed();
    if (ms >= kHeldRowWaitMs - 500 && ms <= 4 * kHeldRowWaitMs)
        return r;
    qWarning("the settlement took %lld ms against a bound of %d ms", static_cast<long long>(ms), kHeldRowWaitMs);
    return CommitResult::Busy;
}

// The child program of the kill test: opens the bill on the databases the
// parent made, settles it and dies at the named point.
int settleInChild(const QString &point)
{
    auto p = std::make_unique<Pair>();
    p->pairing = Pairing(qEnvironmentVariableIntValue("LUMBA_CHILD_PAIRING"));
    p->storeParams.driver = driverFromKey(qEnvironmentVariable("LUMBA_CHILD_STORE_DRIVER"));
    p->storeParams.name = qEnvironmentVariable("LUMBA_CHILD_STORE_NAME");
    if (p->storeParams.driver == DbDriver::Postgres)
        p->storeParams = postgresParams(p->storeParams.name);
    p->headOfficeFile = qEnvironmentVariable("LUMBA_CHILD_HQ_FILE");
    if (!qEnvironmentVariable("LUMBA_CHILD_HO_NAME").isEmpty())
        p->headOfficeParams = postgresParams(qEnvironmentVariable("LUMBA_CHILD_HO_NAME"));
    try {
        PairedDesk d(std::move(p), false);
        auto s = d.open();
        auto c = d.commit(*s);
        c->setWriteProbe([&](const QString &w) {
            if (w == point)
                ::_exit(3);
        });
        c->setCommitProbe([&](CrossDbTransaction::Step step) {
            if (QString::number(int(step)) == point)
                ::_exit(3);
        });
        return c->settle() == CommitResult::Settled ? 0 : 2;
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
} // namespace

class TestCheckoutCommit : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<CommitDesk> m_desk;

    CommitDesk &desk() { return *m_desk; }
    Db &db() { return m_desk->db(); }

    // A bill of one hand on A01 (2 guests) with one service line per price.
    QString addBill(const QString &ktsn, const QList<int> &prices, int persons = 2)
    {
        frontdesk::Hand h = billHand(ktsn, ktsn, QStringLiteral("A01"), QStringLiteral("A01房"), QString());
        h.PersonNum = persons;
        frontdesk::insertHand(db(), h);
        int i = 0;
        for (int price : prices)
            orders::insertOrderLine(db(), billLine(h, ktsn + QStringLiteral("-%1").arg(++i), QStringLiteral("101"),
                                                   QStringLiteral("足疗60分钟"), QStringLiteral("NOR"), QStringLiteral("C01"),
                                                   QStringLiteral("钟"), price, 1));
        return ktsn;
    }
    // Received exactly the amount due, without touching a payment button.
    static void payExactly(CheckoutSession &s)
    {
        s.EdtAcceptMoney = s.EdtRealMoney;
        s.EdtReturnMoney = Money();
    }
    void setOperator(const QString &isAgioAudit, double rate)
    {
        db().exec(QStringLiteral("UPDATE Sys_Account SET isAgioAudit = ?, AgioRate = ? WHERE EmployeSN = '002'"),
                  {isAgioAudit, rate});
        desk().ws.loginAs(QStringLiteral("002"));
    }
    static void payByCard(CheckoutSession &s, const QString &type, const QString &card, int amount)
    {
        const int slot = s.slotOf(type);
        QVERIFY(slot >= 0);
        s.PaySlots[slot].PayMoney = QString::number(amount);
        s.PaySlots[slot].VipID = card;
        s.PaySlots[slot].VipType = type;
    }
    Money cardValue(const QString &card)
    {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = ?"), {card}));
    }
    // The pairings of the database under test, with their names.
    static QList<QPair<Pairing, const char *>> pairingsUnderTest()
    {
        QList<QPair<Pairing, const char *>> out;
        for (const auto &p : QList<QPair<Pairing, const char *>>{{Pairing::OneDatabase, "one database"},
                                                                 {Pairing::TwoSqliteFiles, "two SQLite files"},
                                                                 {Pairing::TwoPostgres, "two PostgreSQL"},
                                                                 {Pairing::SqliteStorePostgresHeadOffice, "SQLite + PostgreSQL"}})
            if (pairingRuns(p.first))
                out << p;
        return out;
    }
    // The paired databases hold the bill settled whole: card charged and
    // logged, goods out of stock, hands closed, two payment rows, nothing
    // left prepared.
    static void verifySettledWhole(const QStringList &after)
    {
        for (const char *part : {"card 940.00", "card log 1", "stock 002 -3", "hand KP1 4 y 2024-03-05", "rows 2", "prepared 0"})
            QVERIFY2(after.contains(QString::fromUtf8(part)), qPrintable(after.join(QLatin1Char('\n'))));
    }
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toInt();
    }
    // The ticket rows a test put on the bill, held by the window as the
    // ticket entry leaves them.
    void holdTicketRows(CheckoutSession &s)
    {
        s.qryTaoPiao.clear();
        for (const TicketCouponRow &r : readTicketCoupons(db(), s.KTSN))
            if (!r.isCoupon())
                s.qryTaoPiao << r;
    }
    // Two workstations open each of the bills, pay it with `pay` and press
    // settle at the same moment; what each station's presses answered, and
    // the texts each was shown.
    using StationRun = std::pair<QList<CommitResult>, QStringList>;
    std::pair<StationRun, StationRun> settleOnTwoStations(const QStringList &bills,
                                                          const std::function<void(CheckoutSession &)> &pay)
    {
        std::barrier meet(2);
        auto station = [&](const QString &computer) {
            CommitDesk d(*m_testDb, false, computer);
            QList<CommitResult> results;
            for (const QString &bill : bills) {
                auto s = d.open(bill);
                pay(*s);
                auto c = d.commit(*s);
                meet.arrive_and_wait();
                results << c->settle();
                meet.arrive_and_wait();
            }
            return StationRun(results, d.ws.prompter.texts());
        };
        auto first = std::async(std::launch::async, station, QStringLiteral("PC1"));
        auto second = std::async(std::launch::async, station, QStringLiteral("PC2"));
        return {first.get(), second.get()};
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CommitDesk>(*m_testDb, true);
    }
    void cleanup()
    {
        m_desk.reset();
        m_testDb.reset();
    }

    // A bill of 120 with nothing entered: one cash row of 120; the number
    // of the business date even after midnight; hands, beds and lines.
    void firstSettlementInCash()
    {
        addBill(QStringLiteral("KP1"), {120});
        db().exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = 1 WHERE RoomDetailSN = 'A01'"));
        desk().ws.clock.set(QDateTime(QDate(2026, 12, 8), QTime(0, 30)));
        auto s = desk().open(QStringLiteral("KP1"));
        s->BuziDate = QStringLiteral("2026-12-07");
        s->BanCiName = QStringLiteral("晚班");
        QCOMPARE(s->EdtRealMoney, yuan(120));
        payExactly(*s);
        auto c = desk().commit(*s);
        QList<bool> buttons;
        c->settleButtons = [&](bool on) { buttons << on; };
        QCOMPARE(c->settle(), CommitResult::Settled);
        QCOMPARE(c->state(), CommitState::Settled);
        QCOMPARE(buttons, QList<bool>{false});

        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        QVERIFY(h);
        QCOMPARE(h->CKSN, QStringLiteral("SN2612070001"));
        QCOMPARE(h->CheckOutTimes, 1.0);
        QCOMPARE(h->isCheckOut, QStringLiteral("y"));
        QVERIFY(!h->CheckLsh.isEmpty());
        QCOMPARE(h->CheckTypeName, QStringLiteral("现金:120.00"));
        QCOMPARE(h->AgioAuditor, QStringLiteral("收银员"));
        QCOMPARE(h->CheckoutDate, QStringLiteral("2026-12-07"));
        QCOMPARE(h->RiceMarketName, QStringLiteral("晚班"));
        QCOMPARE(h->RealMoney, yuan(120));
        QCOMPARE(h->FrmKFMoney, yuan(120));
        const auto rows = readCheckoutPayments(db(), h->CKSN);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].CheckTypeID, QStringLiteral("XianJin"));
        QCOMPARE(rows[0].CheckTypeName, QStringLiteral("现金"));
        QCOMPARE(rows[0].RealMoney, yuan(120));
        QCOMPARE(rows[0].CheckDate, QStringLiteral("2026-12-07"));
        QCOMPARE(rows[0].KeyOperator, QStringLiteral("收银员"));
        const QStringList state = billState(db(), QStringLiteral("KP1"));
        QVERIFY(state.contains(QStringLiteral("hand KP1 4 y 2026-12-07")));
        QVERIFY(state.contains(QStringLiteral("line KP1-1 y 2026-12-07 ")));
        // Two guests leave a place where one bed was counted: 0, never below.
        QVERIFY(state.contains(QStringLiteral("beds A01 0")));
        QCOMPARE(count(QStringLiteral("SELECT isLock FROM CY_OpenDisk WHERE KTSN = 'KP1' AND isLock = 'n'")), 0);
        QVERIFY(desk().visualCard.written.isEmpty());

        // A second press writes nothing and opens nothing.
        QCOMPARE(c->settle(), CommitResult::AlreadySettled);
        QVERIFY(c->SaveCheckOut());
        QCOMPARE(billState(db(), QStringLiteral("KP1")), state);
        QCOMPARE(buttons, QList<bool>{false});
    }

    void acceptedAmount_data()
    {
        QTest::addColumn<int>("acceptedCents");
        QTest::addColumn<bool>("settles");
        QTest::newRow("one cent short passes") << 9999 << true;
        QTest::newRow("two cents short refused") << 9998 << false;
        QTest::newRow("exact") << 10000 << true;
    }
    void acceptedAmount()
    {
        QFETCH(int, acceptedCents);
        QFETCH(bool, settles);
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        s->EdtAcceptMoney = cents(acceptedCents);
        s->EdtReturnMoney = s->EdtAcceptMoney - s->EdtRealMoney;
        const QStringList before = billState(db(), QStringLiteral("KP1"));
        auto c = desk().commit(*s);
        QList<bool> buttons;
        c->settleButtons = [&](bool on) { buttons << on; };
        QCOMPARE(c->SaveCheckOut(), settles);
        if (settles) {
            QCOMPARE(readCheckoutPayments(db(), s->CKSN).size(), 1);
        } else {
            QCOMPARE(desk().ws.prompter.last(), QStringLiteral("实收金额应大于或等于应收金额"));
            QCOMPARE(c->state(), CommitState::Idle);
            QCOMPARE(buttons, (QList<bool>{false, true}));
            QCOMPARE(billState(db(), QStringLiteral("KP1")), before);
        }
    }

    // The checks before anything is written, in their order, each with its text.
    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("gifts below 0") << "dbItemGiveMoney" << "项目折扣/赠送小计不能小于0!";
        QTest::newRow("total below 0") << "EdtSumMoney" << "总金额不能小于0!";
        QTest::newRow("rate above 1") << "EdtCashAgioRate" << "总金额折扣率应大于等于0并小于等于1";
        QTest::newRow("vouchers out") << "EdtOutGiveGifts" << "本单有赠劵折扣,后台不允许再赠送赠劵!";
        QTest::newRow("change does not add up") << "EdtReturnMoney" << "实收金额不等于(应收金额+找零)";
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        addBill(QStringLiteral("KP1"), {100});
        db().exec(QStringLiteral("UPDATE SN_config SET isGiveGifts = 'n'"));
        // Vouchers handed out as typed: the totals are not formed again.
        desk().priced = field != QLatin1String("EdtOutGiveGifts");
        auto s = desk().open(QStringLiteral("KP1"));
        payExactly(*s);
        if (field == QLatin1String("dbItemGiveMoney"))
            s->dbItemGiveMoney = yuan(-1);
        else if (field == QLatin1String("EdtSumMoney"))
            s->EdtSumMoney = yuan(-1);
        else if (field == QLatin1String("EdtCashAgioRate"))
            s->EdtCashAgioRate = 1.1;
        else if (field == QLatin1String("EdtReturnMoney"))
            s->EdtReturnMoney = yuan(1);
        else {
            // Vouchers taken in and vouchers handed out.
            s->EdtSumMoney = yuan(100);
            s->EdtRealMoney = s->EdtAcceptMoney = yuan(90);
            s->EdtInGiftsMoney = yuan(10);
            s->EdtOutGiveGifts = yuan(5);
        }
        const QStringList before = billState(db(), QStringLiteral("KP1"));
        auto c = desk().commit(*s);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), message);
        QCOMPARE(desk().ws.prompter.last(), message);
        QCOMPARE(billState(db(), QStringLiteral("KP1")), before);
        if (field == QLatin1String("EdtOutGiveGifts"))
            QCOMPARE(s->EdtOutGiveGifts, Money());
    }

    // Signed bills and the like kept out of the takings must cover the bill.
    void signedBillOutOfTakings_data()
    {
        QTest::addColumn<int>("signedAmount");
        QTest::addColumn<bool>("settles");
        QTest::newRow("80 on 100 refused") << 80 << false;
        QTest::newRow("100 on 100") << 100 << true;
    }
    void signedBillOutOfTakings()
    {
        QFETCH(int, signedAmount);
        QFETCH(bool, settles);
        db().exec(QStringLiteral("UPDATE SN_config SET isQdPDJlcInCw = 'NW'"));
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        const int slot = s->slotOf(QStringLiteral("QianDan"));
        QVERIFY(slot >= 0);
        s->PaySlots[slot].PayMoney = QString::number(signedAmount);
        s->EdtAcceptMoney = yuan(signedAmount);
        s->EdtReturnMoney = s->EdtAcceptMoney - s->EdtRealMoney;
        auto c = desk().commit(*s);
        if (!settles) {
            // 80 on 100 is also short of the amount due: the amount check comes first.
            s->EdtAcceptMoney = yuan(100);
            s->EdtReturnMoney = Money();
            QCOMPARE(c->settle(), CommitResult::Refused);
            QCOMPARE(c->refusal(), QStringLiteral("签单金额不能小于应收金额!"));
            QVERIFY(!readCheckoutHeader(db(), QStringLiteral("KP1")));
            return;
        }
        QCOMPARE(c->settle(), CommitResult::Settled);
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        QCOMPARE(readCheckoutPayments(db(), h->CKSN).size(), 0);
        QCOMPARE(h->QianDanMoney, yuan(100));
        QCOMPARE(h->AgioZsSumMoney, yuan(100));
        QCOMPARE(h->RealMoney, Money());
        QCOMPARE(h->CheckTypeName, QStringLiteral(" 签单:100"));
    }

    // The bill rate approved by the operator, by a member card, or by an
    // authoriser through the supervisor dialog, before anything is written.
    void discountApproval_data()
    {
        QTest::addColumn<QString>("isAgioAudit");
        QTest::addColumn<double>("ownRate");
        QTest::addColumn<QString>("cardKind");
        QTest::addColumn<double>("cardRate");
        QTest::addColumn<QString>("billRate");
        QTest::addColumn<int>("cashOff");
        QTest::addColumn<double>("auditorRate"); // -1: nobody authorises
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("settles");
        QTest::addColumn<QString>("auditor");
        QTest::newRow("operator at 0.8 settles 0.9, effective 0.85")
            << "y" << 0.8 << "" << 1.0 << "0.9" << 5 << -1.0 << false << true << "收银员";
        QTest::newRow("0.7 without a card asks, nobody") << "y" << 0.8 << "" << 1.0 << "0.7" << 0 << -1.0 << true << false << "";
        QTest::newRow("0.7 asks, authoriser at 0.75 too weak")
            << "y" << 0.8 << "" << 1.0 << "0.7" << 0 << 0.75 << true << false << "";
        QTest::newRow("0.7 asks, authoriser at 0.6") << "y" << 0.8 << "" << 1.0 << "0.7" << 0 << 0.6 << true << true << "店长";
        QTest::newRow("operator without the right, any rate below 1 asks")
            << "n" << 0.5 << "" << 1.0 << "0.9" << 0 << 0.6 << true << true << "店长";
        QTest::newRow("discount card at 0.9 settles 0.9") << "n" << 1.0 << "YhkCard" << 0.9 << "0.9" << 0 << -1.0 << false << true
                                                          << "收银员";
        QTest::newRow("discount card at 0.9, 0.5 typed over it asks")
            << "n" << 1.0 << "YhkCard" << 0.9 << "0.5" << 0 << -1.0 << true << false << "";
    }
    void discountApproval()
    {
        QFETCH(QString, isAgioAudit);
        QFETCH(double, ownRate);
        QFETCH(QString, cardKind);
        QFETCH(double, cardRate);
        QFETCH(QString, billRate);
        QFETCH(int, cashOff);
        QFETCH(double, auditorRate);
        QFETCH(bool, asked);
        QFETCH(bool, settles);
        QFETCH(QString, auditor);
        setOperator(isAgioAudit, ownRate);
        db().exec(QStringLiteral("UPDATE CY_config SET isAgioAudit = 'n'"));
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        s->VipCardKind = cardKind;
        s->VipAgioRate = cardRate;
        s->enterIn(AmountEdit::EdtCashAgioRate, billRate);
        if (cashOff)
            s->enterIn(AmountEdit::EdtCashAgioMoney, QString::number(cashOff));
        payExactly(*s);
        if (auditorRate >= 0)
            desk().dialogs.audits << AuditAnswer{QStringLiteral("店长"), QStringLiteral("y"), auditorRate};
        auto c = desk().commit(*s);
        QCOMPARE(c->SaveCheckOut(), settles);
        QCOMPARE(desk().dialogs.auditCodes.contains(QStringLiteral("AgioRate")), asked);
        if (settles)
            QCOMPARE(readCheckoutHeader(db(), QStringLiteral("KP1"))->AgioAuditor, auditor);
        else
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE KTSN = 'KP1' AND isCheckOut = 'y'")), 0);
        if (auditorRate > 0.7 && !settles)
            QCOMPARE(c->refusal(), QStringLiteral("审核人的折扣权限不够!"));
    }

    // A bill whose lines are all given: its effective rate is 1, so an
    // operator with the approval right settles it unasked.
    void allGivenBill()
    {
        setOperator(QStringLiteral("y"), 0.9);
        addBill(QStringLiteral("KP1"), {100});
        desk().priced = false;
        auto s = desk().open(QStringLiteral("KP1"));
        s->EdtSumMoney = yuan(100);
        s->ItemGiveMoney = yuan(100);
        s->EdtRealMoney = s->EdtAcceptMoney = s->EdtReturnMoney = Money();
        auto c = desk().commit(*s);
        QCOMPARE(c->settle(), CommitResult::Settled);
        QVERIFY(desk().dialogs.auditCodes.isEmpty());
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        QCOMPARE(h->CheckTypeName, QStringLiteral("赠劵"));
        QCOMPARE(readCheckoutPayments(db(), h->CKSN).size(), 0);
    }

    // A press while the authorisation is open does nothing at all; the
    // first press then settles.
    void pressWhileDeciding()
    {
        setOperator(QStringLiteral("y"), 0.8);
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        s->enterIn(AmountEdit::EdtCashAgioRate, QStringLiteral("0.7"));
        payExactly(*s);
        auto c = desk().commit(*s);
        std::optional<CommitResult> inner;
        int shownBefore = 0;
        desk().dialogs.onSupervisor = [&] {
            shownBefore = int(desk().ws.prompter.shown.size());
            inner = c->settle();
        };
        desk().dialogs.audits << AuditAnswer{QStringLiteral("店长"), QStringLiteral("y"), 0.6};
        QCOMPARE(c->settle(), CommitResult::Settled);
        QCOMPARE(inner, std::optional<CommitResult>(CommitResult::Busy));
        QCOMPARE(int(desk().ws.prompter.shown.size()), shownBefore);
        QCOMPARE(desk().dialogs.auditCodes.size(), 1);
        QCOMPARE(readCheckoutPayments(db(), s->CKSN).size(), 1);
    }

    // Settled again on a later date and shift: the number stays, the
    // header counts two settlements, only the new payment rows are left,
    // and header, rows, hands and lines move to the new date and shift;
    // beds and technicians are not touched again.
    void settledAgainLater()
    {
        addBill(QStringLiteral("KP1"), {120});
        {
            auto s = desk().open(QStringLiteral("KP1"));
            payExactly(*s);
            QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        }
        db().exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = 2 WHERE RoomDetailSN = 'A01'"));
        const QString lshBefore = readCheckoutHeader(db(), QStringLiteral("KP1"))->CheckLsh;
        desk().ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(20, 0)));
        auto s = desk().session(QStringLiteral("KP1"));
        s->BuziDate = QStringLiteral("2024-03-06");
        s->BanCiName = QStringLiteral("晚班");
        s->ResetCardState();
        QVERIFY(s->load());
        QCOMPARE(s->isReCheckout, QStringLiteral("y"));
        payExactly(*s);
        QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        QCOMPARE(h->CKSN, QStringLiteral("SN2403050002")); // the sample store's settled bill has 0001
        QCOMPARE(h->CheckOutTimes, 2.0);
        QVERIFY(h->CheckLsh != lshBefore);
        QCOMPARE(h->CheckoutDate, QStringLiteral("2024-03-06"));
        QCOMPARE(h->RiceMarketName, QStringLiteral("晚班"));
        const auto rows = readCheckoutPayments(db(), h->CKSN);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].CheckDate, QStringLiteral("2024-03-06"));
        QCOMPARE(rows[0].RiceMarketName, QStringLiteral("晚班"));
        const QStringList state = billState(db(), QStringLiteral("KP1"));
        QVERIFY(state.contains(QStringLiteral("hand KP1 4 y 2024-03-06")));
        QVERIFY(state.contains(QStringLiteral("line KP1-1 y 2024-03-06 ")));
        QVERIFY(state.contains(QStringLiteral("beds A01 2")));
    }

    // Another workstation added or changed a line after the window priced
    // the bill: nothing is settled and the window is told to read it again.
    void billChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("line added") << "add";
        QTest::newRow("line added before the grid was read") << "add then read";
        QTest::newRow("quantity changed") << "number";
        QTest::newRow("line cancelled") << "cancel";
        QTest::newRow("service started") << "status";
    }
    void billChangedMeanwhile()
    {
        QFETCH(QString, change);
        addBill(QStringLiteral("KP1"), {100, 50});
        auto s = desk().open(QStringLiteral("KP1"));
        payExactly(*s);
        if (change.startsWith(QLatin1String("add"))) {
            const auto h = frontdesk::handFromRecord(*db().row(QStringLiteral("SELECT * FROM CY_OpenDisk WHERE YKSN = 'KP1'")));
            orders::insertOrderLine(db(), billLine(h, QStringLiteral("KP1-9"), QStringLiteral("101"), QStringLiteral("足疗60分钟"),
                                                   QStringLiteral("NOR"), QStringLiteral("C01"), QStringLiteral("钟"), 30, 1));
            // The quick order's line came between the pricing and the
            // reading of the grid: the grid shows it, no total holds it.
            if (change == QLatin1String("add then read"))
                s->ReloadBuyItem();
        } else if (change == QLatin1String("number")) {
            db().exec(QStringLiteral("UPDATE CY_BuyDish SET Number = 2 WHERE BuyItemLsh = 'KP1-2'"));
        } else if (change == QLatin1String("cancel")) {
            db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y' WHERE BuyItemLsh = 'KP1-2'"));
        } else {
            db().exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '1' WHERE BuyItemLsh = 'KP1-2'"));
        }
        const QStringList before = billState(db(), QStringLiteral("KP1"));
        auto c = desk().commit(*s);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), QStringLiteral("账单已被修改,请重新读取!"));
        QCOMPARE(billState(db(), QStringLiteral("KP1")), before);
        QCOMPARE(c->state(), CommitState::Idle);
    }

    // Gift vouchers by band with no band for the bill: the settlement is
    // refused however the five amount edits stand (here all 0).
    void giftVoucherBandMissing()
    {
        db().exec(QStringLiteral("UPDATE CY_config SET isGifts = 'y', isSwitchGiveGifts = 'y', isNorClient = 'y', "
                                 "isMemberClient = 'y', isGiftsNorm = '2'"));
        db().exec(QStringLiteral("DELETE FROM HY_CheckOutGifts"));
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        payExactly(*s);
        const QStringList before = billState(db(), QStringLiteral("KP1"));
        desk().ws.prompter.clear();
        auto c = desk().commit(*s);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(desk().ws.prompter.last(),
                 QStringLiteral("会员管理中的赠劵与参与赠券折扣的项目金额基准没有设置完整,请重新设置后再结帐!"));
        QCOMPARE(billState(db(), QStringLiteral("KP1")), before);
    }

    // An audit and a note made on another workstation while the bill is
    // settled again stay: the settlement writes only its own columns.
    void settleAgainKeepsWhatOthersWrote()
    {
        addBill(QStringLiteral("KP1"), {100});
        {
            auto s = desk().open(QStringLiteral("KP1"));
            payExactly(*s);
            QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        }
        auto s = desk().open(QStringLiteral("KP1"));
        payExactly(*s);
        db().exec(QStringLiteral("UPDATE CY_CheckOut SET isAudit = 'y', Memo = '已核对', YDPrintTimes = 2 WHERE KTSN = 'KP1'"));
        QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        QCOMPARE(h->isAudit, QStringLiteral("y"));
        QCOMPARE(h->Memo, QStringLiteral("已核对"));
        QCOMPARE(h->YDPrintTimes, 2.0);
        QCOMPARE(h->CheckOutTimes, 2.0);
        QCOMPARE(h->RealMoney, yuan(100));
    }

    // A second window opened on the bill rebuilds its ticket and coupon
    // rows: the first window's settlement, which counted a ticket, is
    // refused and writes nothing; the ticket stays sold.
    void secondWindowOnTheBill()
    {
        const QString bill = desk().bills.threeHands;
        auto first = desk().open(bill);
        QVERIFY(TicketsAndCoupons(*first).addTicket(QStringLiteral("T0101")));
        QCOMPARE(first->EdtTaoPiaoValue, yuan(80));
        auto second = desk().open(bill);
        QVERIFY(second->qryTaoPiao.isEmpty());
        payExactly(*first);
        const QStringList before = billState(db(), bill);
        auto c = desk().commit(*first);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), QStringLiteral("账单已被修改,请重新读取!"));
        QCOMPARE(billState(db(), bill), before);
    }

    // A split at checkout: the window goes on with the new bill, which
    // has none of the tickets the bill it came from took in. Settled as
    // the window shows it, with the new bill's own (no) tickets, payments
    // add up and the ticket stays sold; a window still holding the old
    // bill's ticket is refused.
    void splitLeavesTheTicketsBehind_data()
    {
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("tickets read again") << true;
        QTest::newRow("tickets of the old bill kept") << false;
    }
    void splitLeavesTheTicketsBehind()
    {
        QFETCH(bool, reloaded);
        const QString bill = desk().bills.threeHands;
        const QStringList hands = desk().bills.threeHandsHands;
        auto s = desk().open(bill);
        QVERIFY(TicketsAndCoupons(*s).addTicket(QStringLiteral("T0101")));
        const SplitOutcome split = splitHands(db(), desk().ws.clock, bill, {hands[0]}, {hands[1], hands[2]});
        QCOMPARE(split.result, SplitResult::Split);
        if (reloaded) {
            s->LoadSplitBill(split.newKtsn);
        } else {
            s->KTSN = split.newKtsn;
            s->LoadOpenBill();
            s->LoadCheckRecord();
            s->CalItemMoney();
            s->CalBillMoney();
            s->ReloadBuyItem();
        }
        payExactly(*s);
        auto c = desk().commit(*s);
        if (!reloaded) {
            QCOMPARE(c->settle(), CommitResult::Refused);
            QCOMPARE(c->refusal(), QStringLiteral("账单已被修改,请重新读取!"));
            return;
        }
        QVERIFY(s->qryTaoPiao.isEmpty());
        QCOMPARE(s->EdtTaoPiaoValue, Money());
        QCOMPARE(c->settle(), CommitResult::Settled);
        const auto h = readCheckoutHeader(db(), split.newKtsn);
        Money paid;
        for (const CheckoutPayment &p : readCheckoutPayments(db(), h->CKSN))
            paid += p.RealMoney;
        QCOMPARE(paid, h->RealMoney);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Status FROM TP_TaoPiao WHERE TaoPiaoID = 'T0101'")).toString(),
                 QStringLiteral("1"));
    }

    // Timed lines still running end where the window priced them.
    void runningTimedLineEnds()
    {
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        payExactly(*s);
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET DishTypeFlag = 'TIM', SvrStartTime = '09:40', SvrEndTime = '', "
                                 "ParentBuyItemSN = '' WHERE BuyItemLsh = 'KP1-1'"));
        s->ReloadBuyItem();
        s->TimeItemEndDate = QStringLiteral("2024-03-05");
        s->TimeItemEndTime = QStringLiteral("10:00");
        QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        const auto r = db().row(QStringLiteral("SELECT ParentBuyItemSN, SvrEndTime, isCheckOut FROM CY_BuyDish WHERE BuyItemLsh = 'KP1-1'"));
        QCOMPARE(r->value(0).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(r->value(1).toString(), QStringLiteral("10:00"));
        QCOMPARE(r->value(2).toString(), QStringLiteral("y"));
    }

    // One ticket entered on two open bills settles one of them; the other
    // is refused with the ticket's number and keeps nothing.
    void oneTicketOnTwoBills()
    {
        addBill(QStringLiteral("KP1"), {100});
        addBill(QStringLiteral("KP2"), {100});
        db().exec(QStringLiteral("INSERT INTO TP_TaoPiao (TaoPiaoID, CheckTypeID, Status) VALUES ('T0009', 'TP01', '1')"));
        auto a = desk().open(QStringLiteral("KP1"));
        auto b = desk().open(QStringLiteral("KP2"));
        for (const char *bill : {"KP1", "KP2"})
            db().exec(QStringLiteral("INSERT INTO CY_CheckOutTpTq (KTSN, CheckTypeID, CheckTypeName, IsSystem, VipID, VipPage, "
                                     "CheckValue, SumCheckValue) VALUES (?, 'TP01', '百元套票', 'P1', 'T0009', 1, 80, 80)"),
                      {QString::fromLatin1(bill)});
        for (auto *s : {a.get(), b.get()}) {
            holdTicketRows(*s);
            s->EdtAcceptMoney = yuan(20);
            s->EdtRealMoney = yuan(20);
            s->EdtReturnMoney = Money();
            s->EdtTaoPiaoValue = yuan(80);
        }
        {
            auto c = desk().commit(*a);
            const CommitResult r = c->settle();
            QVERIFY2(c->refusal().isEmpty(), qPrintable(c->refusal()));
            QCOMPARE(r, CommitResult::Settled);
        }
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        const auto rows = readCheckoutPayments(db(), h->CKSN);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].CheckTypeID, QStringLiteral("TP01"));
        QCOMPARE(rows[1].RealMoney, yuan(80));
        QCOMPARE(rows[1].VipType, QStringLiteral("P1"));
        QCOMPARE(rows[1].VipPriorValue, 1.0);
        QCOMPARE(h->CheckTypeName, QStringLiteral("现金:20.00 百元套票:80.00"));
        QCOMPARE(h->RealMoney, yuan(100));
        QCOMPARE(db().scalar(QStringLiteral("SELECT CKSN FROM CY_CheckOutTpTq WHERE KTSN = 'KP1' AND IsSystem = 'P1'")).toString(), h->CKSN);

        const QStringList before = billState(db(), QStringLiteral("KP2"));
        auto c = desk().commit(*b);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), QStringLiteral("T0009该套票已用!"));
        QCOMPARE(billState(db(), QStringLiteral("KP2")), before);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COALESCE(CKSN, '') FROM CY_CheckOutTpTq WHERE KTSN = 'KP2' AND IsSystem = 'P1'")).toString(),
                 QString());
    }

    // A failure at any write leaves the bill as it was, and the window idle.
    void failureAtEachWrite_data()
    {
        QTest::addColumn<QString>("write");
        for (const char *w : {"hands", "number", "stock", "commission", "payments", "tickets", "header", "lines"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void failureAtEachWrite()
    {
        QFETCH(QString, write);
        addBill(QStringLiteral("KP1"), {100});
        db().exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = 2 WHERE RoomDetailSN = 'A01'"));
        db().exec(QStringLiteral("INSERT INTO TP_TaoPiao (TaoPiaoID, CheckTypeID, Status) VALUES ('T0009', 'TP01', '1')"));
        auto s = desk().open(QStringLiteral("KP1"));
        db().exec(QStringLiteral("INSERT INTO CY_CheckOutTpTq (KTSN, CheckTypeID, CheckTypeName, IsSystem, VipID, VipPage, "
                                 "CheckValue, SumCheckValue) VALUES ('KP1', 'TP01', '百元套票', 'P1', 'T0009', 1, 80, 80)"));
        holdTicketRows(*s);
        s->EdtRealMoney = s->EdtAcceptMoney = yuan(20);
        s->EdtReturnMoney = Money();
        s->EdtTaoPiaoValue = yuan(80);
        const QStringList before = billState(db(), QStringLiteral("KP1"));
        auto c = desk().commit(*s);
        // Failing after the write's statements: the probe of the write
        // after it, or the end of the unit for the last.
        c->setWriteProbe([&](const QString &w) {
            if (w == write)
                throw DbError(QStringLiteral("injected"));
        });
        QVERIFY_THROWS_EXCEPTION(DbError, c->settle());
        QCOMPARE(c->state(), CommitState::Idle);
        QCOMPARE(billState(db(), QStringLiteral("KP1")), before);
        // The window settles it afterwards.
        c->setWriteProbe({});
        QCOMPARE(c->settle(), CommitResult::Settled);
        QVERIFY(billState(db(), QStringLiteral("KP1")).contains(QStringLiteral("ticket T0009 2")));
    }

    // The head office cannot be reached: a cash bill settles in the store,
    // a card payment is refused, a points card asks (否 writes nothing).
    void headOfficeUnreachable()
    {
        desk().headOfficeUp = false;
        addBill(QStringLiteral("KP1"), {100});
        addBill(QStringLiteral("KP2"), {100});
        addBill(QStringLiteral("KP3"), {100});
        {
            auto s = desk().open(QStringLiteral("KP1"));
            payExactly(*s);
            QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        }
        {
            auto s = desk().open(QStringLiteral("KP2"));
            const int slot = s->slotOf(QStringLiteral("IdCard"));
            s->PaySlots[slot].PayMoney = QStringLiteral("100");
            s->PaySlots[slot].VipID = QStringLiteral("IC0001");
            s->PaySlots[slot].VipType = QStringLiteral("IdCard");
            payExactly(*s);
            const QStringList before = billState(db(), QStringLiteral("KP2"));
            auto c = desk().commit(*s);
            QCOMPARE(c->settle(), CommitResult::Refused);
            QCOMPARE(c->refusal(), QStringLiteral("网络问题,不能连接总店数据库!"));
            QCOMPARE(billState(db(), QStringLiteral("KP2")), before);
        }
        {
            auto s = desk().open(QStringLiteral("KP3"));
            s->VipCardKind = QStringLiteral("JiFenCard");
            s->VipCardCode = QStringLiteral("JF0001");
            payExactly(*s);
            const QStringList before = billState(db(), QStringLiteral("KP3"));
            desk().ws.prompter.answers << false;
            auto c = desk().commit(*s);
            QCOMPARE(c->settle(), CommitResult::Refused);
            const auto &asked = desk().ws.prompter.shown.last();
            QVERIFY(asked.question);
            QVERIFY(asked.defaultNo);
            QCOMPARE(asked.text, QStringLiteral("网络问题,不能连接总店数据库!本单积分卡不能积分,继续结帐吗?"));
            QCOMPARE(billState(db(), QStringLiteral("KP3")), before);
            desk().ws.prompter.answers << true;
            QCOMPARE(c->settle(), CommitResult::Settled);
        }
    }

    // Two workstations press at the same moment on one bill, over many
    // rounds: one settles it, the other is told and stores nothing, and no
    // settlement number is drawn for the loser.
    void twoWorkstationsOneBill()
    {
        const int rounds = 8;
        QStringList bills;
        for (int i = 0; i < rounds; ++i)
            bills << addBill(QStringLiteral("KR%1").arg(i), {100});
        const auto [a, b] = settleOnTwoStations(bills, [](CheckoutSession &s) { payExactly(s); });
        for (int i = 0; i < rounds; ++i) {
            const bool aWon = a.first[i] == CommitResult::Settled;
            const bool bWon = b.first[i] == CommitResult::Settled;
            QVERIFY2(aWon != bWon, qPrintable(QStringLiteral("round %1").arg(i)));
            QCOMPARE(aWon ? b.first[i] : a.first[i], CommitResult::Refused);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE KTSN = ?"), {bills[i]}), 1);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOutDetail d JOIN CY_CheckOut h ON h.CKSN = d.CKSN "
                                          "WHERE h.KTSN = ?"),
                           {bills[i]}),
                     1);
        }
        QCOMPARE(int(a.second.count(QStringLiteral("该单已空牌或已结帐!")) + b.second.count(QStringLiteral("该单已空牌或已结帐!"))),
                 rounds);
        // One number per settled bill, none for the losers.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT CKSN) FROM CY_CheckOut WHERE KTSN LIKE 'KR%' AND CKSN LIKE 'SN%'")),
                 rounds);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE CKSN = ?"),
                       {QStringLiteral("SN240305%1").arg(rounds + 1, 4, 10, QLatin1Char('0'))}),
                 1);
    }

    // The same with the bill paid by a stored-value card: whoever loses
    // charges nothing, so the card pays each bill once, with one log row.
    void twoWorkstationsOneCardBill()
    {
        const int rounds = 6;
        QStringList bills;
        for (int i = 0; i < rounds; ++i)
            bills << addBill(QStringLiteral("KC%1").arg(i), {100});
        const Money before = cardValue(QStringLiteral("IC0001"));
        const auto [a, b] = settleOnTwoStations(bills, [](CheckoutSession &s) {
            payByCard(s, QStringLiteral("IdCard"), QStringLiteral("IC0001"), 100);
            payExactly(s);
        });
        for (int i = 0; i < rounds; ++i) {
            QVERIFY2((a.first[i] == CommitResult::Settled) != (b.first[i] == CommitResult::Settled),
                     qPrintable(QStringLiteral("round %1").arg(i)));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog l JOIN CY_CheckOut h ON h.CKSN = l.CKSN "
                                          "WHERE h.KTSN = ? AND l.CardCode = 'IC0001'"),
                           {bills[i]}),
                     1);
        }
        QCOMPARE(cardValue(QStringLiteral("IC0001")), before - yuan(100 * rounds));
    }

    // The same for a re-settlement: the header is claimed on the count and
    // serial the windows loaded.
    void twoWorkstationsSettleAgain()
    {
        addBill(QStringLiteral("KP1"), {100});
        {
            auto s = desk().open(QStringLiteral("KP1"));
            payExactly(*s);
            QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        }
        CommitDesk other(*m_testDb, false, QStringLiteral("PC2"));
        auto a = desk().open(QStringLiteral("KP1"));
        auto b = other.open(QStringLiteral("KP1"));
        payExactly(*a);
        payExactly(*b);
        QCOMPARE(desk().commit(*a)->settle(), CommitResult::Settled);
        auto c = other.commit(*b);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), QStringLiteral("该单已空牌或已结帐!"));
        QCOMPARE(readCheckoutHeader(db(), QStringLiteral("KP1"))->CheckOutTimes, 2.0);
        QCOMPARE(readCheckoutPayments(db(), a->CKSN).size(), 1);
    }

    // ---- member cards, stock and commissions ----

    // A stored-value card pays 100 on a bill of 90: a card row of 100 with
    // the balance the charge went from and to, a cash row of -10, the card
    // charged once with its log row, and the card's texts.
    void storedValueCardPaysMoreThanDue()
    {
        addBill(QStringLiteral("KP1"), {90});
        auto s = desk().open(QStringLiteral("KP1"));
        payByCard(*s, QStringLiteral("IdCard"), QStringLiteral("IC0001"), 100);
        s->EdtAcceptMoney = yuan(100);
        s->EdtReturnMoney = yuan(10);
        auto c = desk().commit(*s);
        QCOMPARE(c->settle(), CommitResult::Settled);
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        const auto rows = readCheckoutPayments(db(), h->CKSN);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].CheckTypeID, QStringLiteral("IdCard"));
        QCOMPARE(rows[0].RealMoney, yuan(100));
        QCOMPARE(rows[0].VipPriorValue, 1000.0);
        QCOMPARE(rows[0].VipNextValue, 900.0);
        QCOMPARE(rows[1].CheckTypeID, QStringLiteral("XianJin"));
        QCOMPARE(rows[1].RealMoney, yuan(-10));
        QCOMPARE(h->CheckTypeName, QStringLiteral("充值卡:100 现金:-10.00"));
        QCOMPARE(cardValue(QStringLiteral("IC0001")), yuan(900));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = 'IC0001' AND CkSn = ?"),
                       {h->CKSN}),
                 1);
        QVERIFY2(h->VipValueStr.startsWith(QStringLiteral(" 充值卡(F0001 张三):前额 1000 余额 900 积分:")),
                 qPrintable(h->VipValueStr));
        QVERIFY(s->CardFaceText.contains(QStringLiteral("卡内原值:1000")));
        QVERIFY(s->CardFaceText.contains(QStringLiteral("当前余额:900")));
    }

    // Count cards: covering the whole bill gives one row and no cash;
    // covering part of it with no slot used leaves the rest in cash.
    void countCardCovers_data()
    {
        QTest::addColumn<int>("bill");
        QTest::addColumn<int>("covered");
        QTest::addColumn<int>("cash"); // 0: no cash row
        QTest::newRow("30 of 30") << 30 << 30 << 0;
        QTest::newRow("30 of 50") << 50 << 30 << 20;
    }
    void countCardCovers()
    {
        QFETCH(int, bill);
        QFETCH(int, covered);
        QFETCH(int, cash);
        addBill(QStringLiteral("KP1"), {bill});
        desk().priced = false;
        auto s = desk().open(QStringLiteral("KP1"));
        s->EdtSumMoney = yuan(bill);
        s->DbJiCiCardNo = QStringLiteral("JC0001");
        s->EdtCardGroupID = QStringLiteral("JiCiCard");
        s->DbJiCiCardCanTimes = 10;
        s->DbJiCiCardNowTimes = 1;
        s->DbJiCiItemMoney = yuan(covered);
        s->EdtRealMoney = s->EdtAcceptMoney = yuan(bill - covered);
        s->EdtReturnMoney = Money();
        auto c = desk().commit(*s);
        QCOMPARE(c->settle(), CommitResult::Settled);
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        const auto rows = readCheckoutPayments(db(), h->CKSN);
        QCOMPARE(rows.size(), cash ? 2 : 1);
        QCOMPARE(rows[0].CheckTypeID, QStringLiteral("JiCiCard"));
        QCOMPARE(rows[0].CheckTypeName, QStringLiteral("计次卡"));
        QCOMPARE(rows[0].RealMoney, yuan(covered));
        QCOMPARE(rows[0].VipPriorValue, 10.0);
        QCOMPARE(rows[0].VipNextValue, 9.0);
        if (cash) {
            QCOMPARE(rows[1].CheckTypeID, QStringLiteral("XianJin"));
            QCOMPARE(rows[1].RealMoney, yuan(cash));
        }
        QCOMPARE(cardValue(QStringLiteral("JC0001")), yuan(9));
        QCOMPARE(h->RealMoney, yuan(bill));
    }

    // A bill settled again that was paid 50 by card: the 50 goes back
    // first (the new row's "before" holds it), the log row is written, and
    // the card pays the new amount.
    void settledAgainWithCard()
    {
        addBill(QStringLiteral("KP1"), {100});
        {
            auto s = desk().open(QStringLiteral("KP1"));
            payByCard(*s, QStringLiteral("IdCard"), QStringLiteral("IC0001"), 50);
            s->PaySlots[s->slotOf(QStringLiteral("XianJin"))].PayMoney = QStringLiteral("50");
            payExactly(*s);
            QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        }
        QCOMPARE(cardValue(QStringLiteral("IC0001")), yuan(950));
        auto s = desk().open(QStringLiteral("KP1"));
        QCOMPARE(s->isReCheckout, QStringLiteral("y"));
        payByCard(*s, QStringLiteral("IdCard"), QStringLiteral("IC0001"), 60);
        s->PaySlots[s->slotOf(QStringLiteral("XianJin"))].PayMoney = QStringLiteral("40");
        payExactly(*s);
        auto c = desk().commit(*s);
        QCOMPARE(c->settle(), CommitResult::Settled);
        QCOMPARE(cardValue(QStringLiteral("IC0001")), yuan(940));
        const auto h = readCheckoutHeader(db(), QStringLiteral("KP1"));
        const auto rows = readCheckoutPayments(db(), h->CKSN);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].CheckTypeID, QStringLiteral("IdCard"));
        QCOMPARE(rows[1].VipPriorValue, 1000.0);
        QCOMPARE(rows[1].VipNextValue, 940.0);
        QCOMPARE(h->CheckOutTimes, 2.0);
        QCOMPARE(readReCheckoutLog(db(), h->CKSN).size(), 1);
        // Charged, given back, charged again.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = 'IC0001' AND CkSn = ?"),
                       {h->CKSN}),
                 3);
    }

    // A card that may not consume on credit is not charged below 0,
    // whatever the window read minutes before.
    void cardMayNotOwe()
    {
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        payByCard(*s, QStringLiteral("IdCard"), QStringLiteral("IC0001"), 100);
        payExactly(*s);
        db().exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 30, isQianZhangXiaoFei = '否' WHERE CardCode = 'IC0001'"));
        const QStringList before = billState(db(), QStringLiteral("KP1"));
        auto c = desk().commit(*s);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), QStringLiteral("该卡不允许赊帐消费!"));
        QCOMPARE(billState(db(), QStringLiteral("KP1")), before);
        QCOMPARE(cardValue(QStringLiteral("IC0001")), yuan(30));
    }

    // Goods leave stock and the points card counts the consumption the
    // header keeps for a later re-settlement.
    void goodsAndPointsCard()
    {
        frontdesk::Hand h = billHand(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("A01"),
                                     QStringLiteral("A01房"), QString());
        frontdesk::insertHand(db(), h);
        orders::OrderLine cola = billLine(h, QStringLiteral("KP1-1"), QStringLiteral("W001"), QStringLiteral("可乐"),
                                          QStringLiteral("WAT"), QStringLiteral("00000001"), QStringLiteral("瓶"), 10, 3);
        cola.WarehouseID = QStringLiteral("002");
        orders::insertOrderLine(db(), cola);
        auto s = desk().open(QStringLiteral("KP1"));
        s->VipCardKind = QStringLiteral("JiFenCard");
        s->VipCardCode = QStringLiteral("JF0001");
        payExactly(*s);
        const Money consumedBefore =
            Money::fromVariant(db().scalar(QStringLiteral("SELECT XFMoneyOrTimes FROM HY_Member WHERE CardCode = 'JF0001'")));
        QCOMPARE(desk().commit(*s)->settle(), CommitResult::Settled);
        QCOMPARE(db().scalar(QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse WHERE GoodsID = 'W001' "
                                            "AND WarehouseID = '002'"))
                     .toDouble(),
                 -3.0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeLog WHERE GoodsID = 'W001' AND BillType = 'BTXS'")), 1);
        const auto header = readCheckoutHeader(db(), QStringLiteral("KP1"));
        QCOMPARE(header->JiFenCardXFMoney, yuan(30));
        QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT XFMoneyOrTimes FROM HY_Member WHERE CardCode = 'JF0001'"))),
                 consumedBefore + yuan(30));
        QVERIFY(header->VipValueStr.contains(QStringLiteral("积分卡(")));
    }

    // A failure at any write of the settlement, or while the unit of work
    // commits, leaves both databases as they were, on every layout of the
    // store and the head office; then the settlement goes through whole.
    void failureOnEachPairing_data()
    {
        QTest::addColumn<Pairing>("pairing");
        QTest::addColumn<QString>("write");
        for (const auto &p : pairingsUnderTest()) {
            QStringList writes{QStringLiteral("hands"),    QStringLiteral("number"),     QStringLiteral("cards"),
                               QStringLiteral("stock"),    QStringLiteral("commission"), QStringLiteral("payments"),
                               QStringLiteral("tickets"),  QStringLiteral("header"),     QStringLiteral("lines")};
            if (p.first == Pairing::TwoPostgres || p.first == Pairing::SqliteStorePostgresHeadOffice)
                writes << QStringLiteral("head office prepared");
            if (p.first == Pairing::TwoPostgres)
                writes << QStringLiteral("store prepared");
            for (const QString &w : writes)
                QTest::newRow(qPrintable(QString::fromLatin1(p.second) + QStringLiteral(": ") + w)) << p.first << w;
        }
    }
    void failureOnEachPairing()
    {
        QFETCH(Pairing, pairing);
        QFETCH(QString, write);
        TestDb t;
        PairedDesk d(pairing, t);
        auto s = d.open();
        const QStringList before = d.state();
        QVERIFY(before.contains(QStringLiteral("card 1000.00")));
        auto c = d.commit(*s);
        c->setWriteProbe([&](const QString &w) {
            if (w == write)
                throw DbError(QStringLiteral("injected"));
        });
        c->setCommitProbe([&](CrossDbTransaction::Step step) {
            if ((step == CrossDbTransaction::Step::HeadOfficePrepared && write == QLatin1String("head office prepared"))
                || (step == CrossDbTransaction::Step::StorePrepared && write == QLatin1String("store prepared")))
                throw DbError(QStringLiteral("injected"));
        });
        QVERIFY_THROWS_EXCEPTION(DbError, c->settle());
        QCOMPARE(d.state(), before);
        c->setWriteProbe({});
        c->setCommitProbe({});
        QCOMPARE(c->settle(), CommitResult::Settled);
        const QStringList after = d.state();
        verifySettledWhole(after);
    }

    // A bill paid partly by the card, opened again and paid in cash while
    // the head office cannot be reached: refused before anything is
    // written, on either side, for the charge cannot be given back; once
    // the head office answers again, the card gets its 60 back.
    void settleAgainWithoutHeadOffice_data()
    {
        QTest::addColumn<Pairing>("pairing");
        for (const auto &p : pairingsUnderTest())
            QTest::newRow(p.second) << p.first;
    }
    void settleAgainWithoutHeadOffice()
    {
        QFETCH(Pairing, pairing);
        TestDb t;
        PairedDesk d(pairing, t);
        {
            auto s = d.open();
            QCOMPARE(d.commit(*s)->settle(), CommitResult::Settled);
        }
        auto s = d.open();
        QCOMPARE(s->isReCheckout, QStringLiteral("y"));
        PaySlot &card = s->PaySlots[s->slotOf(QStringLiteral("IdCard"))];
        card.PayMoney.clear();
        card.VipID.clear();
        card.VipType.clear();
        s->PaySlots[s->slotOf(QStringLiteral("XianJin"))].PayMoney = QStringLiteral("130");
        const QStringList before = d.state();
        QVERIFY(before.contains(QStringLiteral("card 940.00")));
        d.headOfficeUp = false;
        auto c = d.commit(*s);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), QStringLiteral("网络问题,不能连接总店数据库!"));
        QCOMPARE(d.state(), before);
        d.headOfficeUp = true;
        QCOMPARE(c->settle(), CommitResult::Settled);
        const QStringList after = d.state();
        QVERIFY2(after.contains(QStringLiteral("card 1000.00")), qPrintable(after.join(QLatin1Char('\n'))));
        QVERIFY(after.contains(QStringLiteral("card log 2")));
        QVERIFY(after.contains(QStringLiteral("rows 1")));
    }

    // A program settling the bill is killed at each point of the
    // settlement; after the next start and its recovery the bill is either
    // settled whole (card, stock, rows, hands) or not at all.
    void killedWhileSettling_data()
    {
        QTest::addColumn<Pairing>("pairing");
        QTest::addColumn<QString>("point");
        QTest::addColumn<bool>("settled");
        for (const auto &p : pairingsUnderTest()) {
            for (const char *w : {"hands", "cards", "stock", "payments", "header", "lines"})
                QTest::newRow(qPrintable(QString::fromLatin1(p.second) + QStringLiteral(": ") + QString::fromLatin1(w)))
                    << p.first << QString::fromLatin1(w) << false;
            const bool twoPhase = p.first == Pairing::TwoPostgres || p.first == Pairing::SqliteStorePostgresHeadOffice;
            if (!twoPhase)
                continue;
            const QList<QPair<CrossDbTransaction::Step, bool>> steps{
                {CrossDbTransaction::Step::HeadOfficePrepared, false},
                {CrossDbTransaction::Step::StorePrepared, false},
                {CrossDbTransaction::Step::Decided, true},
                {CrossDbTransaction::Step::StoreCommitted, true}};
            for (const auto &st : steps) {
                if (st.first == CrossDbTransaction::Step::StorePrepared && p.first != Pairing::TwoPostgres)
                    continue;
                QTest::newRow(qPrintable(QString::fromLatin1(p.second) + QStringLiteral(": commit step %1").arg(int(st.first))))
                    << p.first << QString::number(int(st.first)) << st.second;
            }
        }
    }
    void killedWhileSettling()
    {
        QFETCH(Pairing, pairing);
        QFETCH(QString, point);
        QFETCH(bool, settled);
        TestDb t;
        QStringList before;
        std::unique_ptr<Pair> databases;
        {
            PairedDesk d(pairing, t);
            d.open();
            before = d.state();
            databases = std::move(d.pair);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMBA_CHILD_PAIRING"), QString::number(int(pairing)));
        env.insert(QStringLiteral("LUMBA_CHILD_STORE_DRIVER"), driverKey(databases->storeParams.driver));
        env.insert(QStringLiteral("LUMBA_CHILD_STORE_NAME"), databases->storeParams.driver == DbDriver::Sqlite
                                                                 ? databases->storeParams.sqliteFile()
                                                                 : databases->storeParams.name);
        env.insert(QStringLiteral("LUMBA_CHILD_HO_NAME"), databases->pgHeadOffice);
        env.insert(QStringLiteral("LUMBA_CHILD_HQ_FILE"), databases->headOfficeFile);
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), point});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitCode() == 3, child.readAllStandardError().constData());

        // The next start: recovery, then the bill as it stands.
        PairedDesk next(std::move(databases), false);
        const PreparedRecovery r = recoverAll(next.c);
        QVERIFY(r.leftBusy.isEmpty());
        QVERIFY(r.unresolved.isEmpty());
        const QStringList after = next.state();
        if (!settled) {
            QCOMPARE(after, before);
            return;
        }
        verifySettledWhole(after);
    }

    // A card held by another store's unfinished commit (its workstation
    // killed between the prepare and the decision): the settlement waits
    // the bound, ends whole with the reason and a warning, and this store's
    // recovery leaves the other store's commit alone. Once the owning
    // store's recovery has run (at its next start), the same window settles.
    void heldByAnotherStore_data()
    {
        QTest::addColumn<Pairing>("pairing");
        for (const auto &p : pairingsUnderTest())
            if (p.first == Pairing::TwoPostgres || p.first == Pairing::SqliteStorePostgresHeadOffice)
                QTest::newRow(p.second) << p.first;
        if (driverUnderTest() != DbDriver::Postgres)
            QTest::newRow("none on SQLite") << Pairing::OneDatabase;
    }
    void heldByAnotherStore()
    {
        QFETCH(Pairing, pairing);
        if (pairing == Pairing::OneDatabase)
            QSKIP("prepared transactions are a PostgreSQL head office's");
        TestDb t;
        PairedDesk d(pairing, t);
        OtherStore other;
        LeftPrepared left(d.pair->headOfficeParams, other.uid, QStringLiteral("_h"), [](Db &ho) {
            ho.exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 1 WHERE CardCode = ?"), {QStringLiteral("IC0001")});
        });
        auto s = d.open();
        const QStringList before = d.state();
        QVERIFY(before.contains(QStringLiteral("prepared 1")));
        auto c = d.commit(*s);
        QCOMPARE(settleAfterOneWait(*c), CommitResult::Refused);
        QCOMPARE(c->refusal(), kHeldCardOrBill);
        QCOMPARE(d.prompter.shown.size(), 1);
        QCOMPARE(d.prompter.shown.last().icon, Prompter::Icon::Warning);
        QCOMPARE(c->state(), CommitState::Idle);
        QCOMPARE(d.state(), before);
        // Not this store's to finish.
        QVERIFY(recoverPreparedCommits(*d.c.store, d.c.ho()).nothingDone());
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), kHeldCardOrBill);
        QCOMPARE(d.state(), before);
        // The owning store's recovery rolls it back: it had no decision.
        QCOMPARE(recoverPreparedCommits(*other.db, d.c.ho()).rolledBack, QStringList{left.gid.chopped(2)});
        QCOMPARE(c->settle(), CommitResult::Settled);
        verifySettledWhole(d.state());
    }

    // The same held by an unfinished commit of this very store (a card at
    // the head office, or on a PostgreSQL store its bill-number counter):
    // the store's recovery runs at once, finishes it, and the settlement
    // goes through on the same press without a word.
    void heldByThisStore_data()
    {
        QTest::addColumn<Pairing>("pairing");
        QTest::addColumn<bool>("counter");
        for (const auto &p : pairingsUnderTest()) {
            if (p.first == Pairing::TwoPostgres || p.first == Pairing::SqliteStorePostgresHeadOffice)
                QTest::newRow(qPrintable(QString::fromLatin1(p.second) + QStringLiteral(": card"))) << p.first << false;
            if (p.first == Pairing::TwoPostgres)
                QTest::newRow(qPrintable(QString::fromLatin1(p.second) + QStringLiteral(": bill counter"))) << p.first << true;
        }
        if (driverUnderTest() != DbDriver::Postgres)
            QTest::newRow("none on SQLite") << Pairing::OneDatabase << false;
    }
    void heldByThisStore()
    {
        QFETCH(Pairing, pairing);
        QFETCH(bool, counter);
        if (pairing == Pairing::OneDatabase)
            QSKIP("prepared transactions are a PostgreSQL head office's");
        TestDb t;
        PairedDesk d(pairing, t);
        const QString uid = storeIdentity(*d.c.store, true);
        const auto holdCard = [](Db &ho) {
            ho.exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 1 WHERE CardCode = ?"), {QStringLiteral("IC0001")});
        };
        const auto holdCounter = [](Db &store) { GetBillNoOfDate(store, QStringLiteral("SN"), QStringLiteral("2024-03-05")); };
        LeftPrepared left(counter ? d.pair->storeParams : d.pair->headOfficeParams, uid,
                          counter ? QStringLiteral("_s") : QStringLiteral("_h"),
                          counter ? std::function<void(Db &)>(holdCounter) : std::function<void(Db &)>(holdCard));
        auto s = d.open();
        auto c = d.commit(*s);
        QCOMPARE(settleAfterOneWait(*c), CommitResult::Settled);
        QVERIFY(d.prompter.shown.isEmpty());
        const QStringList after = d.state();
        verifySettledWhole(after);
        // Undone, not committed: the killed workstation had not decided.
        QCOMPARE(s->CKSN, QStringLiteral("SN2403050001"));
        Db check(QStringLiteral("check"));
        QVERIFY(check.open(left.params));
        QVERIFY(!left.stillThere(check));
    }

    // On SQLite another program's write transaction holds the database for
    // as long as SQLite's busy timeout lets a writer wait: the settlement
    // then says why, like a held row on a server, and settles afterwards.
    void heldOnSqlite()
    {
        if (driverUnderTest() != DbDriver::Sqlite)
            QSKIP("SQLite's busy timeout");
        TestDb t;
        PairedDesk d(Pairing::OneDatabase, t);
        auto s = d.open();
        const QStringList before = d.state();
        auto other = d.pair->connect(QStringLiteral("other"));
        auto writing = std::make_unique<Db::Transaction>(*other.store);
        other.store->exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 1 WHERE CardCode = ?"), {QStringLiteral("IC0001")});
        auto c = d.commit(*s);
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(c->settle(), CommitResult::Refused);
        QVERIFY(waited.elapsed() < 60000);
        QCOMPARE(c->refusal(), kHeldCardOrBill);
        QCOMPARE(d.prompter.shown.last().icon, Prompter::Icon::Warning);
        QCOMPARE(d.state(), before);
        writing.reset();
        QCOMPARE(c->settle(), CommitResult::Settled);
        verifySettledWhole(d.state());
    }

    // The head office refuses connections after the program had it open:
    // the first card payment says so at once, with a warning, and charges
    // nothing; once the head office is back the same window settles.
    void headOfficeLostBeforeTheFirstPayment()
    {
        if (driverUnderTest() != DbDriver::Postgres)
            QSKIP("a head office of its own on a server");
        TestDb t;
        PairedDesk d(Pairing::TwoPostgres, t);
        const QString iniFile = QDir(t.dir()).filePath(QStringLiteral("Quilbet.ini"));
        {
            const IniFile ini(iniFile);
            for (const auto &[section, p] : {std::pair{QStringLiteral("Quilbet"), d.pair->storeParams},
                                             std::pair{QStringLiteral("ZongDian"), d.pair->headOfficeParams}}) {
                ini.write(section, QStringLiteral("dbdriver"), QStringLiteral("postgresql"));
                ini.write(section, QStringLiteral("dbserver"), p.server);
                ini.write(section, QStringLiteral("dbname"), p.name);
                ini.write(section, QStringLiteral("dbUserID"), p.user);
                ini.write(section, QStringLiteral("dbPassword"), p.password);
            }
        }
        TPubDM dm;
        dm.setSchemas(TestDb::storeSchemas(), TestDb::headOfficeSchemas());
        QVERIFY(dm.connect(IniFile(iniFile), t.dir(), {}));
        QVERIFY(!dm.headOfficeShared());
        QVERIFY(dm.openHeadOffice(nullptr));
        d.headOfficeSource = [&dm]() -> Db * { return dm.openHeadOffice(nullptr) ? &dm.ZdAdoConn() : nullptr; };
        auto s = d.open();
        const QStringList before = d.state();

        const QString ho = d.pair->pgHeadOffice;
        QVERIFY(pgAdminExec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(ho)));
        auto allow = qScopeGuard([&] { pgAdminExec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(ho)); });
        {
            Db server(QStringLiteral("terminator"));
            QVERIFY(server.open(postgresParams(QStringLiteral("postgres"))));
            server.scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = ?"), {ho});
        }
        auto c = d.commit(*s);
        QCOMPARE(c->settle(), CommitResult::Refused);
        QCOMPARE(c->refusal(), QStringLiteral("网络问题,不能连接总店数据库!"));
        QCOMPARE(d.prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
        QCOMPARE(d.prompter.shown.last().icon, Prompter::Icon::Warning);
        QCOMPARE(c->state(), CommitState::Idle);

        allow.dismiss();
        QVERIFY(pgAdminExec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(ho)));
        d.c.headOffice->close(); // the test's own connection was cut too
        QCOMPARE(d.state(), before);
        QCOMPARE(c->settle(), CommitResult::Settled);
        verifySettledWhole(d.state());
    }

    void sumOtherPayMoney()
    {
        addBill(QStringLiteral("KP1"), {100});
        auto s = desk().open(QStringLiteral("KP1"));
        const int dollars = s->slotOf(desk().bills.dollars);
        QVERIFY(dollars >= 0);
        s->PaySlots[dollars].PayMoney = QStringLiteral("10");
        s->PaySlots[s->slotOf(QStringLiteral("XianJin"))].PayMoney = QStringLiteral("30");
        s->PaySlots[s->slotOf(QStringLiteral("ShuaKa"))].PayMoney = QStringLiteral("5");
        auto c = desk().commit(*s);
        QCOMPARE(c->SumOtherPayMoney(QStringLiteral("XianJin")), yuan(75));
        QCOMPARE(c->SumOtherPayMoney(desk().bills.dollars), yuan(35));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--child"))
        return settleInChild(args.at(2));
    TestCheckoutCommit test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_checkoutcommit.moc"
