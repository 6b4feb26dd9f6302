// What the store owes its suppliers and their payment: the views of the
// unpaid bills, the spread of a payment over the selected bills with the
// supplier's balances, the record, the purchase account and its journal
// row, all or nothing; two workstations paying at once; the windows.
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "core/ui/GridFooter.h"
#include "stock/SupplierPayment.h"
#include "stock/ui/UntCW_CsCheckout.h"
#include "stock/ui/UntCW_Playment.h"
#include "stock/ui/StockTrees.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"
#include "tests/stock/FinanceFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

// The finance desk with two unpaid purchase bills of 鲜达酒水, 100 then
// 200 (deadlines yesterday and today), the supplier owed 300 with the
// prepayment given, and one bill of 80 of 洁美日化 due tomorrow.
struct PayablesDesk : FinanceDesk
{
    // Bill IDs of the fixture's three purchases: the 100 and the 200 of 鲜达酒水 and the 80 of 洁美日化.
    // They are set in the constructor and compared against views, states and windows by every
    // test.
    QString first, second, soap;

    // A default Money prepayment is the figure the tests treat as nothing held; paymentRefused
    // passes 350 and paymentWindow passes 50 to get a negative or a reduced payable.
    explicit PayablesDesk(Money prepayment = Money())
    {
        // With today being 2024-03-05 (the date on the voucher and in the payment number), the
        // first bill's deadline has passed and the second's is today, so only the first counts as
        // overdue in views().
        first = purchase(m.drinkSupplier, QStringLiteral("鲜达酒水"), yuan(100), QStringLiteral("2024-03-04"),
                         QStringLiteral("2024-03-01"));
        second = purchase(m.drinkSupplier, QStringLiteral("鲜达酒水"), yuan(200), QStringLiteral("2024-03-05"),
                          QStringLiteral("2024-03-02"));
        soap = purchase(m.soapSupplier, QStringLiteral("洁美日化"), yuan(80), QStringLiteral("2024-03-06"),
                        QStringLiteral("2024-03-03"));
        // purchase() writes bills only, so the supplier balances are set here by hand. NowMoney
        // 300 is the 100 plus the 200, and the prepayment goes to YfkTxkMoney.
        db().exec(QStringLiteral("UPDATE CK_Provider SET NowMoney = 300, YfkTxkMoney = ? WHERE ProviderID = ?"),
                  {prepayment.toVariant(), m.drinkSupplier});
        db().exec(QStringLiteral("UPDATE CK_Provider SET NowMoney = 80, YfkTxkMoney = 0 WHERE ProviderID = ?"),
                  {m.soapSupplier});
    }

    // Inserts one audited bill ('y') that is not yet paid: CheckOutMoney 0, isCheckOut 'n' and
    // selection flag ISDbID 'n', which the totals and the payment take as selected. It returns the
    // new BillID.
    QString purchase(const QString &supplier, const QString &name, Money amount, const QString &limit,
                     const QString &created, const QString &type = QStringLiteral("CG"))
    {
        // The counter is bumped before use and padded to four digits, so a counter of 7 gives
        // 01CG2403050007. Later bills therefore sort after earlier ones, and the ORDER BY BillID
        // in state() follows insertion order.
        const QString id = QStringLiteral("01CG240305%1").arg(++bills, 4, 10, QLatin1Char('0'));
        db().exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, isAudit, HotelID, ProviderID, ProviderName, "
                                 "SumMoney, CheckOutMoney, LimitDate, CreateDate, isCheckOut, ISDbID, Operator) "
                                 "VALUES (?, ?, 'y', '01', ?, ?, ?, 0, ?, ?, 'n', 'n', '管理员')"),
                  {id, type, supplier, name, amount.toVariant(), limit, created});
        return id;
    }

    // Each call builds a fresh SupplierPayables on the desk's connection, session and clock.
    // Anything two calls share, such as a bill left out with setSelected, has to reach them
    // through the database.
    SupplierPayables payables() { return SupplierPayables(db(), ws.ctx->session, ws.clock); }

    // Builds a cash payment to be handed to pay(). It gets a new payment number and takes a
    // snapshot of the supplier's totals at the moment it is called.
    SupplierPaymentInput payment(Money paid, const QString &supplier = {})
    {
        SupplierPaymentInput in;
        in.ProviderID = supplier.isEmpty() ? m.drinkSupplier : supplier;
        // Any supplier other than the drink supplier gets the soap supplier's name, so this helper
        // serves only the two fixture suppliers.
        in.ProviderName = in.ProviderID == m.drinkSupplier ? QStringLiteral("鲜达酒水") : QStringLiteral("洁美日化");
        in.BillID = payables().newPaymentNumber();
        in.CheckTypeID = QStringLiteral("XianJin");
        in.CheckTypeName = QStringLiteral("现金");
        in.paid = paid;
        // pay() checks these shown totals against the figures it reads in its own transaction. An
        // input built before another payment or a selection change therefore comes back as Changed
        // (see paymentRefused and stalePaymentRefusedAgain).
        in.shown = payables().totals(in.ProviderID);
        return in;
    }

    Money paidOn(const QString &bill)
    {
        // Returns the amount already paid on the bill, as stored in CheckOutMoney.
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT CheckOutMoney FROM CK_GoodsChange WHERE BillID = ?"), {bill}));
    }
    QString settled(const QString &bill)
    {
        // Returns "y" once the bill is paid in full; the payment tests show it stays "n" while the
        // bill is only part paid.
        return db().scalar(QStringLiteral("SELECT isCheckOut FROM CK_GoodsChange WHERE BillID = ?"), {bill}).toString();
    }
    bool hasPurchaseAccount()
    {
        // Requires exactly one CKCG row. Two concurrent first payments that each created the
        // account would fail this as surely as none at all.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_Account WHERE AccountID = 'CKCG'")).toInt() == 1;
    }
    // Everything a payment writes, as one text to compare before and after.
    QString state()
    {
        // Collects the bills' payment columns, the supplier balances, the account balances and
        // only the row counts of the record and journal tables. Two snapshots are equal exactly
        // when a payment wrote nothing to any of them.
        QStringList out;
        for (const QString &sql :
             {QStringLiteral("SELECT BillID, CheckOutMoney, isCheckOut, CheckOutDate FROM CK_GoodsChange ORDER BY BillID"),
              QStringLiteral("SELECT ProviderID, NowMoney, YfkTxkMoney FROM CK_Provider ORDER BY ProviderID"),
              QStringLiteral("SELECT AccountID, YeMoney FROM CW_Account ORDER BY AccountID"),
              QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec"), QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")})
            for (const QSqlRecord &r : db().rows(sql)) {
                QStringList cells;
                // Cells are joined by '|' and rows by newlines, so a change in any one cell alters
                // the whole string.
                for (int i = 0; i < r.count(); ++i)
                    cells << shown(r.value(i));
                out << cells.join(QLatin1Char('|'));
            }
        return out.join(QLatin1Char('\n'));
    }
};

// Keeps the order of the list, so a QCOMPARE on the result checks the order of the view as well as
// its members.
QStringList billIds(const QList<PayableBill> &bills)
{
    QStringList out;
    for (const PayableBill &b : bills)
        out << b.BillID;
    return out;
}

// What the payment window says when the bills were paid or changed
// elsewhere after the amount was typed.
const QString kPaidMeanwhile =
    QStringLiteral("付款失败!\n该供应商的单据已被其他电脑付款或改动,应付款已重新读取,请重新输入今支付金额!");

// Delete-on-close is turned off because the windows live on the stack or in a unique_ptr. Without
// this, a window closing itself after a payment would be deleted under its owner. processEvents
// lets the show and its loading be handled before the test reads the fields.
void shownNow(QWidget &w)
{
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QCoreApplication::processEvents();
}

// The payment of the supplier, opened on the workstation.
std::unique_ptr<TFrmCW_CsCheckout> openPayment(AppContext &ctx, const QString &supplier, const QString &name)
{
    // The supplier is set before shownNow because the tests read the window's figures right after
    // it shows.
    auto w = std::make_unique<TFrmCW_CsCheckout>(ctx);
    w->ProviderID = supplier;
    w->ProviderName = name;
    shownNow(*w);
    return w;
}

} // namespace

class TestPayables : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() before every test function.
    void init() { LUMBA_REQUIRE_DB(); }
    void views();
    void payment_data();
    void payment();
    void paymentRefused();
    void failureAtEachWriteLeavesAll();
    void twoWorkstationsPayOneSupplier();
    void twoFirstPaymentsMakeOneAccount();
    void payablesWindow();
    void paymentWindow();
    void paymentWindowChecks();
    void twoWindowsPayOneDebt();
    void stalePaymentRefusedAgain();
    void retryAfterRefusalPaysNothing_data();
    void retryAfterRefusalPaysNothing();
    void blankSelectionFlag_data();
    void blankSelectionFlag();
};

// Overdue is past the deadline; the period and the supplier views go by
// the purchase date; a bill paid in full leaves every view.
void TestPayables::views()
{
    // Besides the fixture's bills, one bill is added of type ZBD and one of type CGDD, and the
    // soap bill is marked unaudited. This checks which types and audit states the views take.
    PayablesDesk d;
    // A ZBD bill with no deadline, created 2024-03-04: it shows in the period view but is never
    // overdue.
    const QString direct = d.purchase(d.m.drinkSupplier, QStringLiteral("鲜达酒水"), yuan(30), QString(),
                                      QStringLiteral("2024-03-04"), QStringLiteral("ZBD"));
    // A CGDD bill whose deadline has passed and whose date falls in every period queried. It
    // appears in no result below, so this bill type is left out of the views.
    const QString order = d.purchase(d.m.drinkSupplier, QStringLiteral("鲜达酒水"), yuan(30), QStringLiteral("2024-03-01"),
                                     QStringLiteral("2024-03-04"), QStringLiteral("CGDD"));
    Q_UNUSED(order);
    // An unaudited bill drops out, so the soap supplier's period view below is empty.
    d.db().exec(QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'n' WHERE BillID = ?"), {d.soap});
    SupplierPayables p = d.payables();
    // Overdue means a deadline strictly before today: the first bill (due 03-04) is listed, but
    // the second (due today) and the CGDD bill are not.
    QCOMPARE(billIds(p.overdue()), QStringList{d.first});
    // The period goes by CreateDate. The first bill (created 03-01) lies outside 03-02..03-05, and
    // of the rest only the second and the ZBD bill qualify, in BillID order.
    QCOMPARE(billIds(p.ofPeriod(QDate(2024, 3, 2), QDate(2024, 3, 5))), (QStringList{d.second, direct}));
    QCOMPARE(billIds(p.ofPeriod(QDate(2024, 3, 1), QDate(2024, 3, 5), d.m.soapSupplier)), QStringList{});
    // A one-day period on 03-01 still finds the first bill, so both ends of the range are
    // inclusive.
    QCOMPARE(billIds(p.ofPeriod(QDate(2024, 3, 1), QDate(2024, 3, 1), d.m.drinkSupplier)), QStringList{d.first});
    QCOMPARE(p.ofPeriod(QDate(2024, 3, 1), QDate(2024, 3, 1)).first().open(), yuan(100));

    // Paying exactly 100 with no prepayment settles the first bill. After that it leaves the
    // overdue view, the period view and the supplier's open bills.
    QCOMPARE(p.pay(d.payment(yuan(100))).outcome, PaymentOutcome::Paid);
    QVERIFY(p.overdue().isEmpty());
    QVERIFY(!billIds(p.ofPeriod(QDate(2024, 3, 1), QDate(2024, 3, 5))).contains(d.first));
    QVERIFY(!billIds(p.openBills(d.m.drinkSupplier)).contains(d.first));
}

void TestPayables::payment_data()
{
    QTest::addColumn<int>("prepayment");
    QTest::addColumn<bool>("firstLeftOut");
    QTest::addColumn<int>("paid");
    QTest::addColumn<int>("firstPaid");
    QTest::addColumn<QString>("firstSettled");
    QTest::addColumn<int>("secondPaid");
    QTest::addColumn<QString>("secondSettled");
    QTest::addColumn<int>("prepaymentAfter");
    QTest::addColumn<int>("billsSettled");

    // Prepayment 50 plus 250 paid gives 300, which settles the 100 and the 200 and uses up the
    // prepayment.
    QTest::newRow("prepayment and the rest") << 50 << false << 250 << 100 << "y" << 200 << "y" << 0 << 2;
    // 50 + 100 = 150: the first bill takes 100 and the remaining 50 goes to the second, which
    // stays unsettled.
    QTest::newRow("second paid in part") << 50 << false << 100 << 100 << "y" << 50 << "n" << 0 << 1;
    // 400 paid against 300 owed settles both bills and keeps the extra 100 as prepayment.
    QTest::newRow("more than owed kept as prepayment") << 0 << false << 400 << 100 << "y" << 200 << "y" << 100 << 2;
    // With the first bill deselected, all 200 goes to the second, even though the first comes
    // first in order.
    QTest::newRow("bill left out skipped though first") << 0 << true << 200 << 0 << "n" << 200 << "y" << 0 << 1;
    // 60 is less than the first bill, so it is part paid and nothing is settled.
    QTest::newRow("first in part") << 0 << false << 60 << 60 << "n" << 0 << "n" << 0 << 0;
}

// Each row: the bills, the supplier, the record, the account CKCG made by
// the first payment, and its journal row.
void TestPayables::payment()
{
    QFETCH(int, prepayment);
    QFETCH(bool, firstLeftOut);
    QFETCH(int, paid);
    PayablesDesk d(yuan(prepayment));
    SupplierPayables p = d.payables();
    if (firstLeftOut)
        p.setSelected(d.first, false);
    QVERIFY(!d.hasPurchaseAccount());

    const SupplierPaymentInput in = d.payment(yuan(paid));
    const PaymentResult r = p.pay(in);
    QCOMPARE(r.outcome, PaymentOutcome::Paid);
    QTEST(r.billsSettled, "billsSettled");
    // Whole yuan come from dividing the raw amount by Money::Scale with integer division. This is
    // exact here because every amount in the rows is a whole number of yuan.
    QTEST(int(d.paidOn(d.first).raw() / Money::Scale), "firstPaid");
    QTEST(d.settled(d.first), "firstSettled");
    QTEST(int(d.paidOn(d.second).raw() / Money::Scale), "secondPaid");
    QTEST(d.settled(d.second), "secondSettled");
    QCOMPARE(d.paidOn(d.soap), Money());
    // NowMoney drops by the typed amount only, not by any prepayment used. Row 3 thus leaves 300 -
    // 400 = -100 owed.
    QCOMPARE(d.supplier(d.m.drinkSupplier, "NowMoney"), yuan(300 - paid));
    QTEST(int(d.supplier(d.m.drinkSupplier, "YfkTxkMoney").raw() / Money::Scale), "prepaymentAfter");
    QCOMPARE(r.NowMoney, yuan(300 - paid));

    // The account is made by this first payment and left at minus the amount.
    QVERIFY(d.hasPurchaseAccount());
    // The account starts at zero when this first payment creates it, so its balance is minus the
    // payment.
    QCOMPARE(d.balance(QStringLiteral("CKCG")), yuan(-paid));
    const auto account = d.db().row(QStringLiteral("SELECT AccountName, ShuiMing, AccountType, isStop, HotelID FROM CW_Account "
                                                   "WHERE AccountID = 'CKCG'"));
    QCOMPARE(account->value(0).toString(), QStringLiteral("仓库采购"));
    QCOMPARE(account->value(1).toString(), QStringLiteral("仓库采购结算"));
    QCOMPARE(account->value(2).toString(), QStringLiteral("现金帐户"));
    QCOMPARE(account->value(3).toString(), QStringLiteral("n"));

    const auto rec = d.book().record(in.BillID);
    QVERIFY(rec);
    QCOMPARE(rec->Status, QStringLiteral("y"));
    QCOMPARE(rec->InOutTypeID, QStringLiteral("CGFK"));
    QCOMPARE(rec->InOutTypeName, QStringLiteral("采购付款"));
    QCOMPARE(rec->KeMuID, QStringLiteral("00020002"));
    QCOMPARE(rec->KeMuName, QStringLiteral("采购付款"));
    QCOMPARE(rec->AccountID, QStringLiteral("CKCG"));
    QCOMPARE(rec->InOutMode, QStringLiteral("out"));
    QCOMPARE(rec->SumMoney, yuan(paid));
    QCOMPARE(rec->ClientID, d.m.drinkSupplier);
    QCOMPARE(rec->ClientName, QStringLiteral("鲜达酒水"));
    QCOMPARE(rec->CheckTypeID, QStringLiteral("XianJin"));
    QCOMPARE(rec->AuditDate, d.today());
    QCOMPARE(rec->ZhaiYaoID, QString());
    // The record's ClientLinkValue holds the supplier's NowMoney after the payment, the same value
    // as r.NowMoney.
    QCOMPARE(Money::fromVariant(d.db().scalar(QStringLiteral("SELECT ClientLinkValue FROM CW_InOutRec WHERE BillID = ?"),
                                              {in.BillID})),
             yuan(300 - paid));

    // The CKCG journal holds only this payment's row: nothing in, the payment out, and the running
    // balance equal to the account balance.
    const auto journal = d.db().row(QStringLiteral("SELECT MoneyIn, MoneyOut, Balance, InOutTypeID, InOutTypeName, OpLog, "
                                                   "LinkBillID, OpLsh FROM CW_BookOfAccount WHERE AccountID = 'CKCG'"));
    QVERIFY(journal);
    QCOMPARE(Money::fromVariant(journal->value(0)), Money());
    QCOMPARE(Money::fromVariant(journal->value(1)), yuan(paid));
    QCOMPARE(Money::fromVariant(journal->value(2)), yuan(-paid));
    QCOMPARE(journal->value(3).toString(), QStringLiteral("CGFK"));
    QCOMPARE(journal->value(4).toString(), QStringLiteral("采购付款"));
    // The log text puts two spaces between the supplier name and 编号, followed by the supplier ID.
    QCOMPARE(journal->value(5).toString(), QStringLiteral("[采购付款]供应商:鲜达酒水  编号") + d.m.drinkSupplier);
    QCOMPARE(journal->value(6).toString(), in.BillID);
    QVERIFY(journal->value(7).toString().startsWith(QStringLiteral("01RJZ")));
    QCOMPARE(d.journalRows(), 1);
}

// A prepayment above the selected bills, figures that changed since they
// were shown and a deleted supplier write nothing.
void TestPayables::paymentRefused()
{
    // A prepayment of 350 against 300 owed makes the payable 300 - 350 = -50, which pay() refuses
    // before writing anything.
    PayablesDesk d(yuan(350));
    SupplierPayables p = d.payables();
    const QString before = d.state();
    PaymentResult r = p.pay(d.payment(yuan(10)));
    QCOMPARE(r.outcome, PaymentOutcome::NegativePayable);
    QCOMPARE(r.totals.payable(), yuan(-50));
    QCOMPARE(d.state(), before);

    // The prepayment is cleared so that the next refusal can only come from the selection change.
    d.db().exec(QStringLiteral("UPDATE CK_Provider SET YfkTxkMoney = 0 WHERE ProviderID = ?"), {d.m.drinkSupplier});
    // This input is built while both bills are selected, so it shows 300 open.
    SupplierPaymentInput stale = d.payment(yuan(100));
    // Another workstation leaves the first bill out meanwhile.
    p.setSelected(d.first, false);
    // state() does not include ISDbID, so the snapshot taken after deselecting matches as long as
    // pay() writes nothing.
    const QString unchanged = d.state();
    r = p.pay(stale);
    QCOMPARE(r.outcome, PaymentOutcome::Changed);
    // The Changed result carries the figures as they are now: only the 200 bill is still selected.
    QCOMPARE(r.totals.open, yuan(200));
    QCOMPARE(d.state(), unchanged);

    // The input is built while the soap supplier still exists; the delete that follows makes pay()
    // find it missing.
    SupplierPaymentInput gone = d.payment(yuan(80), d.m.soapSupplier);
    d.db().exec(QStringLiteral("DELETE FROM CK_Provider WHERE ProviderID = ?"), {d.m.soapSupplier});
    const QString withoutSupplier = d.state();
    QCOMPARE(p.pay(gone).outcome, PaymentOutcome::SupplierMissing);
    QCOMPARE(d.state(), withoutSupplier);
}

// A failure at any of the payment's writes leaves every table as it was.
void TestPayables::failureAtEachWriteLeavesAll()
{
    // Each table in turn is made to fail, on a fresh fixture with a 50 prepayment and a 100
    // payment. That payment touches bills, the supplier, the new account, the journal and the
    // record.
    for (const QString &table : {QStringLiteral("CK_GoodsChange"), QStringLiteral("CK_Provider"), QStringLiteral("CW_Account"),
                                 QStringLiteral("CW_BookOfAccount"), QStringLiteral("CW_InOutRec")}) {
        PayablesDesk d(yuan(50));
        const SupplierPaymentInput in = d.payment(yuan(100));
        const QString before = d.state();
        failWritesOf(d.db(), table);
        // Writes are healed before the snapshot comparison, and there must be no CKCG row: even
        // the account's creation has to be undone with the rest.
        QVERIFY_THROWS_EXCEPTION(DbError, d.payables().pay(in));
        healWritesOf(d.db(), table);
        QVERIFY2(d.state() == before, qPrintable(table));
        QVERIFY(!d.hasPurchaseAccount());
    }
}

// Two cashiers pay the same supplier over and over at once, each from the
// figures it read: every open amount is paid once, and the supplier, the
// bills, the account and the journal agree with what was paid.
void TestPayables::twoWorkstationsPayOneSupplier()
{
    PayablesDesk d;
    // Ten more bills of 10 bring the debt to 300 + 100 = 400. That is exactly 16 payments of 25,
    // fewer than the 24 the two desks could attempt between them.
    for (int i = 0; i < 10; ++i)
        d.purchase(d.m.drinkSupplier, QStringLiteral("鲜达酒水"), yuan(10), QStringLiteral("2024-03-09"),
                   QStringLiteral("2024-03-05"));
    d.db().exec(QStringLiteral("UPDATE CK_Provider SET NowMoney = 400 WHERE ProviderID = ?"), {d.m.drinkSupplier});
    // The session and the supplier ID are copied into locals once, so the desk threads capture
    // these copies by reference rather than the desk's objects.
    const OperatorSession session = d.ws.ctx->session;
    const QString supplier = d.m.drinkSupplier;
    constexpr int rounds = 12;
    // The latch is handed to both desks so that their rounds can begin together.
    std::latch start(2);
    std::atomic<int> paidCount{0};
    std::atomic<int> refused{0};
    // Each round reads the totals on its own connection and pays 25 against what it read, with its
    // own FixedClock and SupplierPayables.
    auto work = [&](Db &db, int) {
        FixedClock clock;
        SupplierPayables p(db, session, clock);
        SupplierPaymentInput in;
        in.ProviderID = supplier;
        in.ProviderName = QStringLiteral("鲜达酒水");
        in.BillID = p.newPaymentNumber();
        in.CheckTypeID = QStringLiteral("XianJin");
        in.CheckTypeName = QStringLiteral("现金");
        in.paid = yuan(25);
        in.shown = p.totals(supplier);
        if (in.shown.payable() < yuan(25))
            return;
        if (p.pay(in).outcome == PaymentOutcome::Paid)
            ++paidCount;
        else
            ++refused;
    };
    Desk one(d.t.params(), QStringLiteral("ws1"), work, rounds, &start);
    Desk two(d.t.params(), QStringLiteral("ws2"), work, rounds, &start);
    one.start();
    two.start();
    QVERIFY(one.wait(120000) && two.wait(120000));
    QVERIFY2(one.error.isEmpty(), qPrintable(one.error));
    QVERIFY2(two.error.isEmpty(), qPrintable(two.error));
    QVERIFY(paidCount.load() > 0);
    // Every accepted payment is 25, so the supplier's balance, the bills' payments, the account
    // and both row counts can all be checked against 25 times the count of accepted payments.
    const Money paid = yuan(25 * paidCount.load());
    QCOMPARE(d.supplier(supplier, "NowMoney"), yuan(400) - paid);
    QCOMPARE(d.supplier(supplier, "YfkTxkMoney"), Money());
    QCOMPARE(Money::fromVariant(d.db().scalar(QStringLiteral("SELECT SUM(CheckOutMoney) FROM CK_GoodsChange WHERE ProviderID = ?"),
                                              {supplier})),
             paid);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChange WHERE CheckOutMoney > SumMoney")).toInt(), 0);
    QCOMPARE(d.balance(QStringLiteral("CKCG")), Money() - paid);
    QCOMPARE(d.journalRows(), paidCount.load());
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec WHERE InOutTypeID = 'CGFK'")).toInt(), paidCount.load());
}

// The store's first two payments, made at the same moment for two
// suppliers, make one purchase account carrying both.
void TestPayables::twoFirstPaymentsMakeOneAccount()
{
    PayablesDesk d;
    const OperatorSession session = d.ws.ctx->session;
    // Both inputs, with their totals and payment numbers, are built on the main connection before
    // the threads start.
    const QList<SupplierPaymentInput> inputs{d.payment(yuan(100)), d.payment(yuan(80), d.m.soapSupplier)};
    std::latch start(2);
    auto work = [&](int which) {
        // which is captured by value because the inner lambda outlives the call of work() that
        // made it; by reference it would dangle.
        return [&, which](Db &db, int) {
            FixedClock clock;
            QCOMPARE(SupplierPayables(db, session, clock).pay(inputs.at(which)).outcome, PaymentOutcome::Paid);
        };
    };
    Desk one(d.t.params(), QStringLiteral("ws1"), work(0), 1, &start);
    Desk two(d.t.params(), QStringLiteral("ws2"), work(1), 1, &start);
    one.start();
    two.start();
    QVERIFY(one.wait(120000) && two.wait(120000));
    QVERIFY2(one.error.isEmpty(), qPrintable(one.error));
    QVERIFY2(two.error.isEmpty(), qPrintable(two.error));
    QVERIFY(d.hasPurchaseAccount());
    // Both payments end in the one account: -(100 + 80) = -180, with one journal row each.
    QCOMPARE(d.balance(QStringLiteral("CKCG")), yuan(-180));
    QCOMPARE(d.journalRows(), 2);
}

// The tree, the views as nodes are chosen, the footer, and the payment
// opened for the current bill's supplier, the list read again after it.
void TestPayables::payablesWindow()
{
    PayablesDesk d;
    TFrmCW_Playment w(*d.ws.ctx);
    shownNow(w);
    // The window opens on the overdue view, which holds only the first bill, so the footer total
    // is 100.00.
    QCOMPARE(w.CurrentView, QStringLiteral("rpt1"));
    QCOMPARE(w.TV->topLevelItem(0)->text(0), QStringLiteral("采购逾期应付款"));
    QCOMPARE(w.TV->topLevelItem(1)->text(0), QStringLiteral("采购应付款明细"));
    // Supplier nodes hang under the second top-level node, the detail view.
    QVERIFY(stockTreeItem(w.TV, d.m.drinkSupplier)->parent() == w.TV->topLevelItem(1));
    QCOMPARE(w.dtpStart->date(), QDate(2024, 3, 1));
    QCOMPARE(w.dtpEnd->date(), QDate(2024, 3, 5));
    QCOMPARE(w.rows().rowCount(), 1);
    QCOMPARE(w.gridFooter->text(1), QStringLiteral("合计:"));
    QCOMPARE(w.gridFooter->text(2), QStringLiteral("100.00"));

    w.TV->setCurrentItem(w.TV->topLevelItem(1));
    QCOMPARE(w.CurrentView, QStringLiteral("rpt2"));
    // The detail view lists all three bills, and its footer total is 100 + 200 + 80 = 380.00.
    QCOMPARE(w.rows().rowCount(), 3);
    QCOMPARE(w.gridFooter->text(2), QStringLiteral("380.00"));
    QVERIFY(fitsDocked(&w));
    lookAtScreen(&w, QStringLiteral("payables"));
    w.TV->setCurrentItem(stockTreeItem(w.TV, d.m.drinkSupplier));
    QCOMPARE(w.CurrentView, d.m.drinkSupplier);
    // Choosing the supplier node switches to that supplier's view, which holds its two bills.
    QCOMPARE(w.rows().rowCount(), 2);

    // Paying both bills: the supplier's view is read again and is empty.
    whenModal<TFrmCW_CsCheckout>([](TFrmCW_CsCheckout *pay) {
        // With no prepayment, the payable shown is the full 300.
        QCOMPARE(pay->EdtPayable->text(), QStringLiteral("300.00"));
        pay->EdtPaid->setText(QStringLiteral("300"));
        pay->btnPay->click();
    });
    // The handler above is registered before the click that opens the payment window modally. It
    // types 300 and pays; once the dialog closes, the supplier's view is read again.
    w.btnPay->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("付款成功!"));
    QCOMPARE(w.rows().rowCount(), 0);
    QCOMPARE(d.balance(QStringLiteral("CKCG")), yuan(-300));
}

// The payment window on show, the selection written back to the bill, a
// payment with a prepayment and its voucher.
void TestPayables::paymentWindow()
{
    PayablesDesk d(yuan(50));
    const QDir folder(QDir(d.t.dir()).filePath(QStringLiteral("printed")));
    // Printing is sent to a folder inside the test directory, so btnPrintClick returns a PDF path
    // to read.
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder.path());
    d.db().exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, IsSystem) "
                               "VALUES ('ZhiPiao', '支票', 20, 'n')"));
    TFrmCW_CsCheckout w(*d.ws.ctx);
    w.ProviderID = d.m.drinkSupplier;
    w.ProviderName = QStringLiteral("鲜达酒水");
    shownNow(w);
    // The payment number begins with hotel 01 and the date 240305.
    QVERIFY(w.EdtBillID->text().startsWith(QStringLiteral("01240305")));
    QCOMPARE(w.cbCheckType->currentText(), QStringLiteral("现金"));
    QStringList types;
    for (int i = 0; i < w.cbCheckType->count(); ++i)
        types << w.cbCheckType->itemData(i).toString();
    QCOMPARE(types, (QStringList{"XianJin", "WaiBiShuaKa", "ShuaKa", "ZhiPiao"}));
    QCOMPARE(w.EdtKeMu->text(), QStringLiteral("采购付款"));
    QCOMPARE(w.EdtOpenMoney->text(), QStringLiteral("300.00"));
    QCOMPARE(w.EdtPrepayment->text(), QStringLiteral("50.00"));
    // Payable = open 300 - prepayment 50 = 250.
    QCOMPARE(w.EdtPayable->text(), QStringLiteral("250.00"));
    QCOMPARE(w.EdtPaid->text(), QStringLiteral("0.00"));
    QCOMPARE(w.bills().rowCount(), 2);
    QVERIFY(fitsDocked(&w));
    lookAtScreen(&w, QStringLiteral("supplier_payment"));

    // Leaving the second bill out is written to it, and the totals follow.
    QAbstractItemModel *model = w.grid->model();
    // Unchecking the second bill in the grid writes ISDbID 'y' at once. The figures only change
    // when the totals button is pressed.
    QVERIFY(model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT ISDbID FROM CK_GoodsChange WHERE BillID = ?"), {d.second}).toString(),
             QStringLiteral("y"));
    w.btnTotals->click();
    // Only the 100 bill is selected now, so 100 - 50 = 50 is payable.
    QCOMPARE(w.EdtPayable->text(), QStringLiteral("50.00"));

    w.EdtPaid->setText(QStringLiteral("50"));
    const QString pdf = w.btnPrintClick();
    QVERIFY(!pdf.isEmpty());
    QString text = pdfText(pdf);
    // Spaces are stripped from the extracted text before matching. 今支付金额 is checked exactly as
    // typed ("50"), while the other amounts carry two decimals.
    text.remove(QLatin1Char(' '));
    for (const QString &line : {QStringLiteral("采购付款凭证"), QStringLiteral("流水单号:") + w.EdtBillID->text(),
                                QStringLiteral("供应商:鲜达酒水"), QStringLiteral("单付金额:100.00"),
                                QStringLiteral("预付退货款:50.00"), QStringLiteral("应付金额:50.00"),
                                QStringLiteral("今支付金额:50"), QStringLiteral("日期:2024-03-05")})
        QVERIFY2(text.contains(line), qPrintable(line));

    // The prepayment of 50 plus the 50 paid settles the first bill. The deselected second bill
    // gets nothing, and the window closes with PaidFlag "y".
    w.btnPay->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("付款成功!"));
    QCOMPARE(w.PaidFlag, QStringLiteral("y"));
    QVERIFY(!w.isVisible());
    QCOMPARE(d.settled(d.first), QStringLiteral("y"));
    QCOMPARE(d.paidOn(d.second), Money());
    QCOMPARE(d.supplier(d.m.drinkSupplier, "YfkTxkMoney"), Money());
}

// The checks in their order, each refusing before anything is written; a
// deleted supplier closes the window.
void TestPayables::paymentWindowChecks()
{
    // Prepayment 350 makes the payable -50, so the first click hits the negative-payable check.
    PayablesDesk d(yuan(350));
    const QString before = d.state();
    {
        TFrmCW_CsCheckout w(*d.ws.ctx);
        w.ProviderID = d.m.drinkSupplier;
        w.ProviderName = QStringLiteral("鲜达酒水");
        shownNow(w);
        w.EdtPaid->setText(QStringLiteral("10"));
        w.btnPay->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("应付金额小于0,不能操作!"));
        // Clearing the prepayment behind the window's back makes the next click fail the check
        // against the shown figures. The window then reloads: 300 payable and 今支付金额 reset.
        d.db().exec(QStringLiteral("UPDATE CK_Provider SET YfkTxkMoney = 0 WHERE ProviderID = ?"), {d.m.drinkSupplier});
        // The prepayment changed elsewhere: refused, the figures as they
        // are now and the amount to be typed again.
        w.btnPay->click();
        QCOMPARE(d.ws.prompter.last(), kPaidMeanwhile);
        QCOMPARE(w.EdtPayable->text(), QStringLiteral("300.00"));
        QCOMPARE(w.EdtPaid->text(), QStringLiteral("0.00"));
        w.EdtPaid->setText(QStringLiteral("10"));
        // No payment type selected is refused before the subject is checked.
        w.cbCheckType->setCurrentIndex(-1);
        w.btnPay->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("请选择付款方式!"));
        w.cbCheckType->setCurrentIndex(0);
        w.EdtKeMu->clear();
        w.btnPay->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("请选择科目!"));
        w.EdtKeMu->setText(QStringLiteral("采购付款"));
        // Empty, zero, a letter O in place of a digit, and too many decimals all get the same
        // amount prompt.
        for (const QString &bad : {QStringLiteral(""), QStringLiteral("0"), QStringLiteral("1O0"), QStringLiteral("1.00001")}) {
            w.EdtPaid->setText(bad);
            w.btnPay->click();
            QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入今支付金额!"));
        }
        // No refusal sets PaidFlag.
        QVERIFY(w.PaidFlag.isEmpty());
    }
    d.db().exec(QStringLiteral("UPDATE CK_Provider SET YfkTxkMoney = 350 WHERE ProviderID = ?"), {d.m.drinkSupplier});
    QCOMPARE(d.state(), before);

    d.db().exec(QStringLiteral("DELETE FROM CK_Provider WHERE ProviderID = ?"), {d.m.soapSupplier});
    TFrmCW_CsCheckout gone(*d.ws.ctx);
    gone.ProviderID = d.m.soapSupplier;
    gone.ProviderName = QStringLiteral("洁美日化");
    gone.setAttribute(Qt::WA_DeleteOnClose, false);
    // ShowModal blocks, so the timer rejects the dialog after five seconds and the test cannot
    // hang if the window stays open.
    QTimer::singleShot(5000, &gone, [&gone] { gone.reject(); });
    gone.ShowModal();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("该供应商被删除,请新增供应商!"));
    // For a deleted supplier the window warns, disables paying and leaves PaidFlag empty.
    QVERIFY(!gone.btnPay->isEnabled());
    QVERIFY(gone.PaidFlag.isEmpty());
}

// Two payment windows on one supplier, on two workstations, both showing
// 300.00 owed: A pays 300.00; B, acting after A with the figures it still
// shows, is refused with "付款失败!" and writes nothing; its window then
// shows the figures as they are now.
void TestPayables::twoWindowsPayOneDebt()
{
    PayablesDesk d;
    Workstation other(d.t, QStringLiteral("OTHERPC"));
    other.loginAs(QStringLiteral("001"));
    // The second workstation's clock is set to the first's, so both windows read the same day and
    // bills.
    other.clock.set(d.ws.clock.now());
    auto open = [&](AppContext &ctx) { return openPayment(ctx, d.m.drinkSupplier, QStringLiteral("鲜达酒水")); };
    auto a = open(*d.ws.ctx);
    auto b = open(*other.ctx);
    for (TFrmCW_CsCheckout *w : {a.get(), b.get()}) {
        QCOMPARE(w->EdtOpenMoney->text(), QStringLiteral("300.00"));
        QCOMPARE(w->EdtPayable->text(), QStringLiteral("300.00"));
        QCOMPARE(w->EdtAccount->text(), QStringLiteral("仓库采购"));
        w->EdtPaid->setText(QStringLiteral("300.00"));
    }
    // A pays all 300; afterA is the state that B's refused click must leave untouched.
    a->btnPay->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("付款成功!"));
    const QString afterA = d.state();
    QCOMPARE(d.supplier(d.m.drinkSupplier, "NowMoney"), Money());
    b->btnPay->click();
    QCOMPARE(other.prompter.last(), kPaidMeanwhile);
    QVERIFY(b->PaidFlag.isEmpty());
    QVERIFY(b->isVisible());
    QCOMPARE(d.state(), afterA);
    QCOMPARE(d.supplier(d.m.drinkSupplier, "NowMoney"), Money());
    QCOMPARE(Money::fromVariant(d.db().scalar(QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'CKCG'"))),
             yuan(-300));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec WHERE InOutTypeID = 'CGFK'")).toInt(), 1);
    // The refusal reloads B's window: nothing open and no bills listed.
    QCOMPARE(b->EdtOpenMoney->text(), QStringLiteral("0.00"));
    QCOMPARE(b->bills().rowCount(), 0);
}

// The figures a payment was computed from are checked in its transaction
// however often it is tried: a payment made elsewhere meanwhile refuses it
// each time and writes nothing. A payment computed from the figures as
// they are now is a new payment: with nothing owed it all stays with the
// supplier as prepayment.
void TestPayables::stalePaymentRefusedAgain()
{
    PayablesDesk d;
    const SupplierPaymentInput first = d.payment(yuan(300));
    // Both inputs are built before any payment, so both show 300 payable.
    const SupplierPaymentInput stale = d.payment(yuan(300));
    QCOMPARE(stale.shown.payable(), yuan(300));
    QCOMPARE(d.payables().pay(first).outcome, PaymentOutcome::Paid);
    const QString afterFirst = d.state();
    // Retrying the same stale input fails every time with the current open figure of 0, and it
    // adds no account movement and no journal row.
    for (int retry = 0; retry < 2; ++retry) {
        const PaymentResult r = d.payables().pay(stale);
        QCOMPARE(r.outcome, PaymentOutcome::Changed);
        QCOMPARE(r.totals.open, Money());
        QCOMPARE(d.state(), afterFirst);
    }
    QCOMPARE(d.balance(QStringLiteral("CKCG")), yuan(-300));
    QCOMPARE(d.journalRows(), 1);

    // An input built now shows nothing payable, so the 20 paid goes entirely to prepayment and
    // still moves the account: -300 - 20 = -320.
    const SupplierPaymentInput fresh = d.payment(yuan(20));
    QCOMPARE(fresh.shown.payable(), Money());
    QCOMPARE(d.payables().pay(fresh).outcome, PaymentOutcome::Paid);
    QCOMPARE(d.supplier(d.m.drinkSupplier, "YfkTxkMoney"), yuan(20));
    QCOMPARE(d.balance(QStringLiteral("CKCG")), yuan(-320));
}

void TestPayables::retryAfterRefusalPaysNothing_data()
{
    QTest::addColumn<bool>("byTotals");
    QTest::newRow("付款确定") << false;
    QTest::newRow("合计应付") << true;
}

// Two workstations with the payment of one supplier open, both showing
// what is owed and the same amount typed, in two rounds with the windows
// opened anew: A pays. B learns of it by 付款确定 (refused, with the
// reason) or by 合计应付: either way it shows the bills as they are now
// with 今支付金额 cleared, and 付款确定 pressed again pays nothing; B
// closed and reopened shows nothing owed. Each debt is paid once.
void TestPayables::retryAfterRefusalPaysNothing()
{
    QFETCH(bool, byTotals);
    PayablesDesk d;
    Workstation other(d.t, QStringLiteral("OTHERPC"));
    other.loginAs(QStringLiteral("001"));
    other.clock.set(d.ws.clock.now());
    // The soap supplier starts owing 80. In round 1 a new bill of 120 is added and NowMoney is set
    // to 120, because round 0 left it at zero.
    const QString supplier = d.m.soapSupplier;
    auto open = [&](AppContext &ctx) { return openPayment(ctx, supplier, QStringLiteral("洁美日化")); };
    const QList<Money> debts{yuan(80), yuan(120)};
    for (int round = 0; round < debts.size(); ++round) {
        const Money owed = debts.at(round);
        if (round > 0) {
            d.purchase(supplier, QStringLiteral("洁美日化"), owed, QStringLiteral("2024-03-09"), QStringLiteral("2024-03-05"));
            d.db().exec(QStringLiteral("UPDATE CK_Provider SET NowMoney = ? WHERE ProviderID = ?"), {owed.toVariant(), supplier});
        }
        // Two decimals, so 80 becomes "80.00", matching the payable field.
        const QString owedText = owed.toString(2);
        auto a = open(*d.ws.ctx);
        auto b = open(*other.ctx);
        for (TFrmCW_CsCheckout *w : {a.get(), b.get()}) {
            QCOMPARE(w->EdtPayable->text(), owedText);
            QCOMPARE(w->bills().rowCount(), 1);
            w->EdtPaid->setText(owedText);
        }
        a->btnPay->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("付款成功!"));
        const QString afterA = d.state();
        // The prompts are cleared so the totals route can be checked to show no message at all.
        other.prompter.clear();
        if (byTotals) {
            b->btnTotals->click();
            QVERIFY(other.prompter.shown.isEmpty());
        } else {
            b->btnPay->click();
            QCOMPARE(other.prompter.last(), kPaidMeanwhile);
        }
        QVERIFY(b->isVisible());
        QVERIFY(b->PaidFlag.isEmpty());
        QCOMPARE(b->bills().rowCount(), 0);
        QCOMPARE(b->EdtOpenMoney->text(), QStringLiteral("0.00"));
        QCOMPARE(b->EdtPayable->text(), QStringLiteral("0.00"));
        QCOMPARE(b->EdtPaid->text(), QStringLiteral("0.00"));
        QCOMPARE(d.state(), afterA);
        // With 今支付金额 reset to 0.00, pressing pay again is refused as a missing amount, and nothing
        // is written.
        b->btnPay->click();
        QCOMPARE(other.prompter.last(), QStringLiteral("请输入今支付金额!"));
        QVERIFY(b->PaidFlag.isEmpty());
        QCOMPARE(d.state(), afterA);
        b->BtnExit->click();
        QVERIFY(!b->isVisible());
        // Reopening on the second workstation reads the current figures, so nothing is owed.
        auto again = open(*other.ctx);
        QCOMPARE(again->bills().rowCount(), 0);
        QCOMPARE(again->EdtPayable->text(), QStringLiteral("0.00"));
        QCOMPARE(again->EdtPaid->text(), QStringLiteral("0.00"));
    }
    QCOMPARE(d.supplier(supplier, "NowMoney"), Money());
    QCOMPARE(d.supplier(supplier, "YfkTxkMoney"), Money());
    // Each debt is paid once, by A: -(80 + 120) = -200, with two payment records and two journal
    // rows.
    QCOMPARE(d.balance(QStringLiteral("CKCG")), yuan(-200));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec WHERE InOutTypeID = 'CGFK'")).toInt(), 2);
    QCOMPARE(d.journalRows(), 2);
}

void TestPayables::blankSelectionFlag_data()
{
    QTest::addColumn<QVariant>("flag");
    // Both drink bills get this flag. Besides blank and null, an upper-case N is tried, since the
    // fixture writes a lower-case 'n'.
    QTest::newRow("blank") << QVariant(QString());
    QTest::newRow("null") << QVariant();
    QTest::newRow("upper case N") << QVariant(QStringLiteral("N"));
}

// Bills whose selection flag is blank or missing are taken by the totals
// and by the payment alike: paying the 300.00 shown settles both.
void TestPayables::blankSelectionFlag()
{
    QFETCH(QVariant, flag);
    PayablesDesk d;
    d.db().exec(QStringLiteral("UPDATE CK_GoodsChange SET ISDbID = ? WHERE ProviderID = ?"), {flag, d.m.drinkSupplier});
    // Totals count both bills with any of these flags as selected: 100 + 200 = 300.
    QCOMPARE(d.payables().totals(d.m.drinkSupplier).open, yuan(300));
    const PaymentResult r = d.payables().pay(d.payment(yuan(300)));
    QCOMPARE(r.outcome, PaymentOutcome::Paid);
    QCOMPARE(r.billsSettled, 2);
    QCOMPARE(d.settled(d.first), QStringLiteral("y"));
    QCOMPARE(d.settled(d.second), QStringLiteral("y"));
    // The payment takes the second bill too, paying it its full 200.
    QCOMPARE(d.paidOn(d.second), yuan(200));
    QCOMPARE(d.supplier(d.m.drinkSupplier, "NowMoney"), Money());
}

QTEST_MAIN(TestPayables)
#include "tst_payables.moc"
