// What on-account clients owe: a charge entered by hand is one head-office
// transaction on every pairing of store and head office; the charge
// dialog's checks and questions; the receivables window with its tree, its
// views and the settlement opened from it; two cashiers charging at once.
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/GridFooter.h"
#include "core/ui/LookupList.h"
#include "members/OnAccountClients.h"
#include "members/ui/UntHY_GuazhangCheckout.h"
#include "stock/Receivables.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCW_Gathering.h"
#include "stock/ui/UntCW_GatheringAdd.h"
#include "tests/fixtures/CrossDbPair.h"
#include "tests/fixtures/OperatorRow.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/stock/FinanceFixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <atomic>

using namespace lumba;
using namespace lumba::stock;
using lumba::members::TFrmHY_GuazhangCheckout;
using namespace lumba::test;

Q_DECLARE_METATYPE(lumba::test::Pairing)

namespace {

const QList<QPair<Pairing, QString>> &receivablePairings()
{
    static const QList<QPair<Pairing, QString>> all{{Pairing::OneDatabase, QStringLiteral("one database")},
                                                    {Pairing::TwoSqliteFiles, QStringLiteral("two SQLite files")},
                                                    {Pairing::TwoPostgres, QStringLiteral("two PostgreSQL")},
                                                    {Pairing::SqliteStorePostgresHeadOffice, QStringLiteral("SQLite + PostgreSQL")}};
    return all;
}

// The databases of a pairing with the client C1 (宏达公司, 300 owed, 20
// points) of the on-account module.
struct ChargePair
{
    ChargePair(Pairing pairing, const TestDb &t) : pair(makePairDatabases(pairing, t))
    {
        conns = connectWithSchemas(*pair, QStringLiteral("ws"));
        conns.ho().exec(QStringLiteral("INSERT INTO %1 (WldwID, UnitName, GuaZhangMoney, NowJiFen, HotelID, MokuanID) "
                                       "VALUES ('C1', '宏达公司', 300, 20, '01', 'YKT')")
                            .arg(conns.table(QStringLiteral("HY_QianYueKF"))));
    }
    Receivables receivables() { return Receivables(HeadOfficeDb{conns.ho(), conns.schema}, op, clock); }
    HandChargeResult charge(Money amount)
    {
        HandCharge c;
        c.WldwID = QStringLiteral("C1");
        c.amount = amount;
        c.originalBill = QStringLiteral("YS'01");
        c.memo = QStringLiteral("月结'");
        c.businessDate = QStringLiteral("2024-03-04");
        c.banCiName = QStringLiteral("早班");
        return receivables().charge(c);
    }
    // The client's balance and the number of its log rows, as another
    // workstation reads them.
    QString state()
    {
        Pair::Conns c = pair->connect(QStringLiteral("check"));
        return QStringLiteral("%1|%2")
            .arg(shown(c.ho().scalar(QStringLiteral("SELECT GuaZhangMoney FROM %1 WHERE WldwID = 'C1'")
                                         .arg(c.table(QStringLiteral("HY_QianYueKF"))))))
            .arg(c.ho().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table(QStringLiteral("HY_CardValueOpLog")))).toInt());
    }
    // Where a trigger on a head-office table goes: a file attached to the
    // store takes it on a connection of its own.
    Db &triggerDb()
    {
        if (pair->pairing != Pairing::TwoSqliteFiles)
            return conns.ho();
        if (!hqFile) {
            hqFile = std::make_unique<Db>(QStringLiteral("hq-trigger"));
            DbParams params;
            params.name = pair->headOfficeFile;
            hqFile->setSqliteJournal(Db::SqliteJournal::Rollback);
            hqFile->open(params);
        }
        return *hqFile;
    }
    std::unique_ptr<Pair> pair;
    Pair::Conns conns;
    std::unique_ptr<Db> hqFile;
    OperatorSession op = storeCashier();
    FixedClock clock;
};

// The finance desk with GZ0001 (宏达公司, 300 owed in two open charges of
// January) of the on-account module, a client without a name, and a
// client of another store with a charge of this month.
struct ReceivablesDesk : FinanceDesk
{
    ReceivablesDesk()
    {
        db().exec(QStringLiteral("UPDATE HY_QianYueKF SET MokuanID = 'YKT' WHERE WldwID = 'GZ0001'"));
        db().exec(QStringLiteral("INSERT INTO HY_QianYueKF (WldwID, UnitName, GuaZhangMoney, HotelID, MokuanID) VALUES "
                                 "('GZ0002', '', 0, '01', 'YKT'), ('GZ0003', '远方公司', 50, '02', 'YKT')"));
        db().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, CardTypeID, OpTypeFlag, CardCode, ClientName, "
                                 "CardValue, GzCheckMoney, isGzCheck, CheckoutDate, CKSN, HotelID) VALUES "
                                 "('02X1', 'GuaZhang', 'XF', 'GZ0003', '远方公司', 50, 0, 'n', '2024-03-02', 'S1', '02')"));
    }
    Money balance(const QString &client)
    {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT GuaZhangMoney FROM HY_QianYueKF WHERE WldwID = ?"), {client}));
    }
    int logRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog")).toInt(); }
};

void shownNow(QWidget &w)
{
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QCoreApplication::processEvents();
}

// Chooses the client in the dialog's box by its name, as typing it does.
void chooseClient(TFrmCW_GatheringAdd &dlg, const QString &name)
{
    dlg.EdtClient->setFocus();
    dlg.EdtClient->setText(name);
    dlg.EdtClient->commitText();
}

} // namespace

class TestReceivables : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void chargeOnEveryPairing_data();
    void chargeOnEveryPairing();
    void chargeFailureLeavesBoth_data();
    void chargeFailureLeavesBoth();
    void chargeDialog_data();
    void chargeDialog();
    void chargeDialogRefusals();
    void clientsSavedByTheRecord();
    void twoCashiersChargeOneClient();
    void receivablesWindow();
    void settlementFromTheList();
};

void TestReceivables::chargeOnEveryPairing_data()
{
    QTest::addColumn<Pairing>("pairing");
    for (const auto &p : receivablePairings())
        if (pairingRuns(p.first))
            QTest::newRow(qPrintable(p.second)) << p.first;
}

// The balance moves and the log row carries every column of a hand charge.
void TestReceivables::chargeOnEveryPairing()
{
    QFETCH(Pairing, pairing);
    TestDb t;
    ChargePair d(pairing, t);
    const HandChargeResult r = d.charge(yuan(80));
    QVERIFY(r.charged);
    QCOMPARE(r.oldBalance, yuan(300));
    QCOMPARE(r.newBalance, yuan(380));
    QCOMPARE(d.state(), QStringLiteral("380|1"));
    const auto row = d.conns.ho().row(
        QStringLiteral("SELECT CKSN, CardCode, CardFaceID, CardTypeID, CardGroupID, CardGroupName, ClientName, OldCardValue, "
                       "CardValue, NowCardValue, AccountID, AccountName, ZhaiYaoID, ZhaiYaoName, OpTypeFlag, BanCiName, "
                       "CheckoutDate, MokuanID, isAudit, isGzCheck, GzCheckMoney, FkHotelID, HotelID, Memo, OldJiFenValue, "
                       "NowJiFenValue, Operator, CreateDate, CreateTime FROM %1 WHERE CardOpLsh = ?")
            .arg(d.conns.table(QStringLiteral("HY_CardValueOpLog"))),
        {r.CardOpLsh});
    QVERIFY(row);
    QStringList values;
    for (int i = 0; i < row->count(); ++i)
        values << (QList<int>{7, 8, 9, 20, 24, 25}.contains(i) ? shown(row->value(i)) : row->value(i).toString());
    QCOMPARE(values, (QStringList{"20240305100000", "C1", "C1", "GuaZhang", "GuaZhang", "挂帐客户", "宏达公司", "300", "80",
                                  "380", "GuaZhang", "挂帐客户", "YS'01", "录入", "XF", "早班", "2024-03-04", "JS", "n", "n",
                                  "0", "01", "01", "月结'", "20", "20", d.op.employeName(), "2024-03-05", "10:00"}));
    QVERIFY(r.CardOpLsh.startsWith(QStringLiteral("01240305100000")));
}

void TestReceivables::chargeFailureLeavesBoth_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<QString>("table");
    for (const auto &p : receivablePairings())
        if (pairingRuns(p.first))
            for (const char *table : {"HY_QianYueKF", "HY_CardValueOpLog"})
                QTest::newRow(qPrintable(p.second + QLatin1Char(' ') + QLatin1String(table))) << p.first << QString::fromLatin1(table);
}

// A failure at either write leaves the balance and the log as they were.
void TestReceivables::chargeFailureLeavesBoth()
{
    QFETCH(Pairing, pairing);
    QFETCH(QString, table);
    TestDb t;
    ChargePair d(pairing, t);
    failWritesOf(d.triggerDb(), table);
    QVERIFY_THROWS_EXCEPTION(DbError, d.charge(yuan(80)));
    healWritesOf(d.triggerDb(), table);
    QCOMPARE(d.state(), QStringLiteral("300|0"));
}

void TestReceivables::chargeDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("balanceAfter");
    QTest::addColumn<int>("rowsAdded");
    QTest::newRow("a charge") << "80" << QList<bool>{} << false << 380 << 1;
    QTest::newRow("nothing typed is 0, written after Yes") << "" << QList<bool>{true} << true << 300 << 1;
    QTest::newRow("0 refused with No") << "0" << QList<bool>{false} << true << 300 << 0;
    QTest::newRow("negative after Yes lowers the balance") << "-50" << QList<bool>{true} << true << 250 << 1;
}

// The dialog writes the charge, says so and stays open with its boxes
// reset; an amount of 0 or below asks first ("否" the default).
void TestReceivables::chargeDialog()
{
    QFETCH(QString, typed);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asked);
    QFETCH(int, balanceAfter);
    QFETCH(int, rowsAdded);
    ReceivablesDesk d;
    const int rows = d.logRows();
    QList<OnAccountLogRow> charges;
    TFrmCW_GatheringAdd dlg(*d.ws.ctx);
    dlg.ChargeDataSet = &charges;
    shownNow(dlg);
    QCOMPARE(dlg.BuziDate, QStringLiteral("2024-03-05"));
    chooseClient(dlg, QStringLiteral("宏达公司"));
    dlg.EdtMoney->setText(typed);
    dlg.EdtYsBill->setText(QStringLiteral("A-1"));
    dlg.EdtMemo->setText(QStringLiteral("备注"));
    lookAtScreen(&dlg, QStringLiteral("receivables_charge"));
    d.ws.prompter.answers = answers;
    QTest::keyClick(&dlg, Qt::Key_PageDown);
    const bool wasAsked = d.ws.prompter.texts().contains(QStringLiteral("记帐金额<=0,确认继续吗"));
    QCOMPARE(wasAsked, asked);
    if (asked)
        QVERIFY(d.ws.prompter.shown.first().defaultNo);
    QCOMPARE(d.balance(QStringLiteral("GZ0001")), yuan(balanceAfter));
    QCOMPARE(d.logRows(), rows + rowsAdded);
    QCOMPARE(charges.size(), rowsAdded);
    if (rowsAdded == 1) {
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("记帐操作成功!"));
        QCOMPARE(dlg.EdtMoney->text(), QStringLiteral("0"));
        QVERIFY(dlg.EdtYsBill->text().isEmpty() && dlg.EdtMemo->text().isEmpty());
        QVERIFY(dlg.isVisible());
        QCOMPARE(charges.first().CardValue, yuan(balanceAfter - 300));
        // Listed among the open charges, negative ones too.
        Receivables r(HeadOfficeDb{d.db(), {}}, d.ws.ctx->session, d.ws.clock);
        const auto open = r.openCharges(QDate(2024, 3, 1), QDate(2024, 3, 5), QStringLiteral("GZ0001"));
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().open(), yuan(balanceAfter - 300));
    }
}

// A client saved by the on-account client record (which gives it no
// module code) is a client of the receivables: in the tree, in the charge
// dialog's list, and charged there. A client of another module is not.
void TestReceivables::clientsSavedByTheRecord()
{
    FinanceDesk d;
    const HeadOfficeDb ho{d.db(), {}};
    members::OnAccountClientRecord c =
        members::newOnAccountClient(d.ws.clock.now(), QStringLiteral("管理员"), d.ws.ctx->session.hotelId());
    c.WldwID = QStringLiteral("GZ0009");
    c.UnitName = QStringLiteral("新华公司");
    QCOMPARE(members::saveOnAccountClient(ho, c, true, {}, {}, c), members::ClientSaveStatus::Saved);
    d.db().exec(QStringLiteral("INSERT INTO HY_QianYueKF (WldwID, UnitName, GuaZhangMoney, HotelID, MokuanID) VALUES "
                               "('KF0001', '客房协议', 0, '01', 'KF')"));
    auto codes = [](const QList<OnAccountClient> &list) {
        QStringList out;
        for (const OnAccountClient &x : list)
            out << x.WldwID;
        return out;
    };
    Receivables r(ho, d.ws.ctx->session, d.ws.clock);
    QCOMPARE(codes(r.storeClients()), (QStringList{"GZ0001", "GZ0009"}));
    QCOMPARE(codes(r.allClients()), (QStringList{"GZ0001", "GZ0009"}));

    const int rows = d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog")).toInt();
    QList<OnAccountLogRow> charges;
    TFrmCW_GatheringAdd dlg(*d.ws.ctx);
    dlg.ChargeDataSet = &charges;
    shownNow(dlg);
    chooseClient(dlg, QStringLiteral("新华公司"));
    dlg.EdtMoney->setText(QStringLiteral("120"));
    QTest::keyClick(&dlg, Qt::Key_PageDown);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("记帐操作成功!"));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog")).toInt(), rows + 1);
    QCOMPARE(Money::fromVariant(d.db().scalar(QStringLiteral("SELECT GuaZhangMoney FROM HY_QianYueKF WHERE WldwID = 'GZ0009'"))),
             yuan(120));
    QCOMPARE(r.openCharges(QDate(2024, 3, 1), QDate(2024, 3, 5), QStringLiteral("GZ0009")).size(), 1);
}

// Nothing chosen, a client deleted meanwhile, amounts that are not
// numbers: refused, nothing written; a charge
// before the day's start falls on the day before.
void TestReceivables::chargeDialogRefusals()
{
    ReceivablesDesk d;
    const int rows = d.logRows();
    {
        TFrmCW_GatheringAdd dlg(*d.ws.ctx);
        shownNow(dlg);
        dlg.btnOK->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("请挂帐客户!"));
        chooseClient(dlg, QStringLiteral("宏达公司"));
        for (const QString &bad : {QStringLiteral("8O"), QStringLiteral("1.00001")}) {
            dlg.EdtMoney->setText(bad);
            dlg.btnOK->click();
            QCOMPARE(d.ws.prompter.last(), QStringLiteral("记帐金额必须是数字!"));
        }
        dlg.EdtMoney->setText(QStringLiteral("10"));
        d.db().exec(QStringLiteral("DELETE FROM HY_QianYueKF WHERE WldwID = 'GZ0001'"));
        dlg.btnOK->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("请挂帐客户!"));
        QCOMPARE(d.logRows(), rows);
    }
    // 00:30 is still the day before when the day starts at 06:00.
    ReceivablesDesk e;
    e.ws.clock.set(QDateTime(QDate(2024, 3, 1), QTime(0, 30)));
    TFrmCW_GatheringAdd dlg(*e.ws.ctx);
    shownNow(dlg);
    chooseClient(dlg, QStringLiteral("宏达公司"));
    dlg.EdtMoney->setText(QStringLiteral("10"));
    dlg.btnOK->click();
    QCOMPARE(e.ws.prompter.last(), QStringLiteral("记帐操作成功!"));
    QCOMPARE(e.db().scalar(QStringLiteral("SELECT CheckoutDate FROM HY_CardValueOpLog WHERE CardValue = 10")).toString(),
             QStringLiteral("2024-02-29"));
    // Entered on the first of the month, it is outside the window's default range.
    TFrmCW_Gathering w(*e.ws.ctx);
    shownNow(w);
    w.TV->setCurrentItem(stockTreeItem(w.TV, QStringLiteral("GZ0001")));
    QCOMPARE(w.openCharges().rowCount(), 0);
}

// Two cashiers charge one client at once, many times: every charge is in
// the balance and each log row's old and new balances follow each other.
void TestReceivables::twoCashiersChargeOneClient()
{
    ReceivablesDesk d;
    const OperatorSession session = d.ws.ctx->session;
    constexpr int rounds = 10;
    std::latch start(2);
    auto work = [&](Db &db, int) {
        FixedClock clock;
        HandCharge c;
        c.WldwID = QStringLiteral("GZ0001");
        c.amount = yuan(10);
        c.businessDate = QStringLiteral("2024-03-05");
        Receivables(HeadOfficeDb{db, {}}, session, clock).charge(c);
    };
    Desk one(d.t.params(), QStringLiteral("ws1"), work, rounds, &start);
    Desk two(d.t.params(), QStringLiteral("ws2"), work, rounds, &start);
    one.start();
    two.start();
    QVERIFY(one.wait(120000) && two.wait(120000));
    QVERIFY2(one.error.isEmpty(), qPrintable(one.error));
    QVERIFY2(two.error.isEmpty(), qPrintable(two.error));
    QCOMPARE(d.balance(QStringLiteral("GZ0001")), yuan(300 + 10 * 2 * rounds));
    QList<int> olds;
    for (const QSqlRecord &r : d.db().rows(QStringLiteral("SELECT OldCardValue, NowCardValue FROM HY_CardValueOpLog "
                                                          "WHERE CardCode = 'GZ0001' AND CardValue = 10"))) {
        QCOMPARE(Money::fromVariant(r.value(1)) - Money::fromVariant(r.value(0)), yuan(10));
        olds << int(Money::fromVariant(r.value(0)).raw() / Money::Scale);
    }
    std::sort(olds.begin(), olds.end());
    QCOMPARE(olds.size(), 2 * rounds);
    for (int i = 0; i < olds.size(); ++i)
        QCOMPARE(olds.at(i), 300 + 10 * i);
}

// The tree of the store's named clients, the root's charges of every
// client, one client's view, the footer, the settlements page and a
// charge entered from the window.
void TestReceivables::receivablesWindow()
{
    ReceivablesDesk d;
    d.db().exec(QStringLiteral("UPDATE HY_CardValueOpLog SET CheckoutDate = '2024-03-03' WHERE CardCode = 'GZ0001'"));
    TFrmCW_Gathering w(*d.ws.ctx);
    shownNow(w);
    QCOMPARE(w.CurrentView, QStringLiteral("rpt1"));
    QCOMPARE(w.EdtClient->text(), QStringLiteral("全部"));
    QCOMPARE(w.TV->topLevelItemCount(), 1);
    QCOMPARE(w.TV->topLevelItem(0)->text(0), QStringLiteral("挂帐应收款"));
    QCOMPARE(w.TV->topLevelItem(0)->childCount(), 1);
    QCOMPARE(w.TV->topLevelItem(0)->child(0)->text(0), QStringLiteral("宏达公司"));
    // Every client's charges, another store's too.
    QCOMPARE(w.openCharges().rowCount(), 3);
    QCOMPARE(w.openCharges().row(2).CardCode, QStringLiteral("GZ0003"));
    QCOMPARE(w.footerOpen->text(2), QStringLiteral("合计:"));
    QCOMPARE(w.footerOpen->text(3), QStringLiteral("350.00"));
    QVERIFY(fitsDocked(&w));
    lookAtScreen(&w, QStringLiteral("receivables"));
    w.TV->setCurrentItem(w.TV->topLevelItem(0)->child(0));
    QCOMPARE(w.CurrentView, QStringLiteral("GZ0001"));
    QCOMPARE(w.openCharges().rowCount(), 2);
    QCOMPARE(w.boxSettled->title(), QStringLiteral("宏达公司应收款帐单"));

    whenModal<TFrmCW_GatheringAdd>([](TFrmCW_GatheringAdd *add) {
        chooseClient(*add, QStringLiteral("宏达公司"));
        add->EdtMoney->setText(QStringLiteral("20"));
        add->btnOK->click();
        add->btnExit->click();
    });
    w.btnCharge->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("记帐操作成功!"));
    QCOMPARE(w.openCharges().rowCount(), 3);
    QCOMPARE(d.balance(QStringLiteral("GZ0001")), yuan(320));
}

// "结账" opens the members' settlement for the current charge's client;
// the list is read again after it, without the settled charges.
void TestReceivables::settlementFromTheList()
{
    ReceivablesDesk d;
    d.db().exec(QStringLiteral("UPDATE HY_CardValueOpLog SET CheckoutDate = '2024-03-03' WHERE CardCode = 'GZ0001'"));
    TFrmCW_Gathering w(*d.ws.ctx);
    shownNow(w);
    w.TV->setCurrentItem(w.TV->topLevelItem(0)->child(0));
    QString client;
    whenModal<TFrmHY_GuazhangCheckout>([&client](TFrmHY_GuazhangCheckout *dlg) {
        client = dlg->WldwID + QLatin1Char('|') + dlg->UnitName;
        QTest::keyClicks(dlg->EdtShiShou, QStringLiteral("300"));
        dlg->BtnSave->click();
    });
    w.btnCheckout->click();
    QCOMPARE(client, QStringLiteral("GZ0001|宏达公司"));
    QVERIFY(d.ws.prompter.texts().contains(QStringLiteral("收款成功!")));
    QCOMPARE(w.openCharges().rowCount(), 0);
    QCOMPARE(d.balance(QStringLiteral("GZ0001")), Money());
    // The settlement and what it settled on the second page.
    w.pgc->setCurrentIndex(1);
    QCOMPARE(w.received().rowCount(), 1);
    QCOMPARE(w.settled().rowCount(), 2);

    // An empty list opens nothing.
    w.btnCheckout->click();
    QCOMPARE(w.openCharges().rowCount(), 0);
}

QTEST_MAIN(TestReceivables)
#include "tst_receivables.moc"
