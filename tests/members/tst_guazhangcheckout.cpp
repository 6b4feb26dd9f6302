// The settlement window of an on-account client as the receivables open it
// and a cashier uses it: the client's charges ticked, the totals, the
// checks in their order, the collection and its voucher.
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/Module.h"
#include "members/ui/UntHY_GuazhangCheckout.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

using Column = TFrmHY_GuazhangCheckout::ChargeColumn;

// Members are built in their declared order: t comes before ws, so ws(t) receives a constructed
// TestDb. Moving t below ws would break that.
struct SettlementDesk
{
    explicit SettlementDesk(bool printer = true) : ws(t)
    {
        // keys holds the sample keys. clientCharges lists GZ0001's two open charges, 120 then 180,
        // oldest first.
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        // The pinned time gives the window's date, 2024-03-05, and the 240305 part of the bill
        // number.
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        // With a printer, reports go as PDFs into pdfDir. noPrinter passes false, so nothing is
        // redirected.
        if (printer)
            ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfDir.path());
    }
    // The window as the receivables open it: by class name, the client's
    // key and name set as its inputs.
    std::unique_ptr<TFrmHY_GuazhangCheckout> open(const QString &client = QStringLiteral("GZ0001"),
                                                  const QString &name = QStringLiteral("宏达公司"))
    {
        // The window is found by class name in the registry, as the receivables open it. qFatal
        // stops the whole test run if it is missing.
        const auto factory = ws.ctx->windows().find(QStringLiteral("TFrmHY_GuazhangCheckout"));
        if (!factory)
            qFatal("the settlement window is not registered");
        std::unique_ptr<QWidget> w(factory(*ws.ctx, nullptr));
        // Both inputs are set as properties before the window is shown.
        w->setProperty("WldwID", client);
        w->setProperty("UnitName", name);
        auto *dlg = qobject_cast<TFrmHY_GuazhangCheckout *>(w.release());
        // The window stays alive after Escape or a successful save, so tests can still read
        // result(), posted() and its fields.
        dlg->setAttribute(Qt::WA_DeleteOnClose, false);
        dlg->show();
        if (!QTest::qWaitForWindowExposed(dlg))
            qFatal("dialog not shown");
        return std::unique_ptr<TFrmHY_GuazhangCheckout>(dlg);
    }
    // Columns, in order: GzCheckMoney, isGzCheck, isChoiced, AccountID. The row is dereferenced
    // without a check, so it must exist.
    QSqlRecord charge(int i)
    {
        return *ws.db().row(QStringLiteral("SELECT GzCheckMoney, isGzCheck, isChoiced, AccountID FROM HY_CardValueOpLog WHERE CardOpLsh = ?"),
                            {keys.clientCharges.at(i)});
    }
    Money client(const QString &column)
    {
        // The column name is spliced into the SQL text.
        return Money::fromVariant(ws.db().scalar(QStringLiteral("SELECT %1 FROM HY_QianYueKF WHERE WldwID = 'GZ0001'").arg(column)));
    }
    int count(const QString &sql) { return ws.db().scalar(sql).toInt(); }
    // Nothing of a collection was written.
    void nothingWritten()
    {
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(Money::fromVariant(charge(i).value(0)), Money());
            QCOMPARE(charge(i).value(1).toString(), QStringLiteral("n"));
            QCOMPARE(charge(i).value(2).toString(), QStringLiteral("y"));
        }
        QCOMPARE(client(QStringLiteral("GuaZhangMoney")), Money::fromYuan(300));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE OpTypeFlag = 'CZ' AND CardTypeID = 'GuaZhang'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")), 0);
    }
    // Only .pdf files in pdfDir count.
    QStringList pdfs() const { return QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }

    TestDb t;
    Workstation ws;
    SampleCards keys;
    QTemporaryDir pdfDir;
};

// Sets the Choice check state through the model. ticksAndTotal shows that a tick alone leaves 单收
// as it was until 合计 is pressed.
void tick(TFrmHY_GuazhangCheckout &dlg, int row, bool on)
{
    dlg.charges()->setData(dlg.charges()->index(row, int(Column::Choice)), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

} // namespace

class TestGuazhangCheckout : public QObject
{
    Q_OBJECT
private slots:
    // init runs before every test, not once.
    void init() { LUMBA_REQUIRE_DB(); }
    void opening();
    void ticksAndTotal();
    void collection();
    void checksInOrder_data();
    void checksInOrder();
    void missingClient();
    void failureRollsBack();
    void anotherWorkstationFirst();
    void voucher();
    void noPrinter();
};

void TestGuazhangCheckout::opening()
{
    SettlementDesk d;
    auto dlg = d.open();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("挂帐客户结算"));
    QCOMPARE(dlg->lblCaption->text(), QStringLiteral(">> 宏达公司(GZ0001) "));
    QVERIFY(dlg->lblNote->text().contains(QStringLiteral("多于部分作为客户的预付款")));
    QStringList payments;
    for (int i = 0; i < dlg->dbCheckoutType->count(); ++i)
        payments << dlg->dbCheckoutType->itemData(i).toString();
    // itemData holds the payment codes; the visible text of the first is 现金.
    QCOMPARE(payments, (QStringList{"XianJin", "WaiBiShuaKa", "ShuaKa"}));
    QCOMPARE(dlg->dbCheckoutType->currentText(), QStringLiteral("现金"));
    QCOMPARE(dlg->dbkuID->text(), QStringLiteral("挂帐结算"));
    QCOMPARE(dlg->dbcwDate->text(), QStringLiteral("2024-03-05"));
    // The bill number carries the pinned date as yyMMdd after its first two characters.
    QVERIFY(dlg->dbcwBillID->text().startsWith(QStringLiteral("01240305")));
    // Both open charges listed oldest first and ticked, in the dialog only.
    QCOMPARE(dlg->charges()->rowCount(), 2);
    QCOMPARE(dlg->charges()->row(0).charge.CardOpLsh, d.keys.clientCharges.at(0));
    QCOMPARE(dlg->charges()->index(0, int(Column::Choice)).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(dlg->charges()->headerData(int(Column::Choice), Qt::Horizontal).toString(), QStringLiteral("选单"));
    QCOMPARE(dlg->charges()->index(1, int(Column::Open)).data().toString(), QStringLiteral("180.00"));
    // Opening ticks the charges in the model only; no stored row has isChoiced set to n.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE isChoiced = 'n'")), 0);
    QCOMPARE(dlg->EdtDanShou->text(), QStringLiteral("300.00"));
    QCOMPARE(dlg->EdtYuShou->text(), QStringLiteral("0.00"));
    // 应收 is 单收 minus 预收: here 300 − 0. With a prepayment of 50 it becomes 250, as
    // anotherWorkstationFirst shows.
    QCOMPARE(dlg->EdtYingShou->text(), QStringLiteral("300.00"));
    QVERIFY(dlg->EdtYingShou->isReadOnly());
    for (QWidget *w : std::initializer_list<QWidget *>{dlg->EdtShiShou, dlg->dbCheckoutType, dlg->dbcwDate, dlg->dbgGuaZhang})
        QCOMPARE(w->contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(dlg->EdtShiShou->hasFocus());
    QVERIFY(fitsDocked(dlg.get()));
    // Escape closes the window with no prompt and writes nothing.
    QTest::keyClick(dlg->EdtShiShou, Qt::Key_Escape);
    QVERIFY(!dlg->isVisible());
    QVERIFY(d.ws.prompter.texts().isEmpty());
}

// A tick counts at "合计应收"; a charge that came since the opening is
// listed unticked.
void TestGuazhangCheckout::ticksAndTotal()
{
    SettlementDesk d;
    auto dlg = d.open();
    // Unticks the 180 charge.
    tick(*dlg, 1, false);
    QCOMPARE(dlg->EdtDanShou->text(), QStringLiteral("300.00"));
    // A charge of 45 added after the window opened.
    d.ws.db().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, CardCode, CardTypeID, OpTypeFlag, CardValue, CheckoutDate) "
                                  "VALUES ('NEW1', 'GZ0001', 'GuaZhang', 'XF', 45, '2024-03-05')"));
    // 合计 reloads the list. The new charge is appended unticked, the earlier untick is kept, and
    // only the 120 charge counts.
    dlg->btnHeJi->click();
    QCOMPARE(dlg->charges()->rowCount(), 3);
    QCOMPARE(dlg->charges()->row(2).charge.CardOpLsh, QStringLiteral("NEW1"));
    QVERIFY(!dlg->charges()->row(2).chosen);
    QVERIFY(!dlg->charges()->row(1).chosen);
    QCOMPARE(dlg->EdtDanShou->text(), QStringLiteral("120.00"));
    QCOMPARE(dlg->EdtYingShou->text(), QStringLiteral("120.00"));
}

// 150 received for both charges: the older (120) settled in full, 30 of
// the other; the dialog says so and closes.
void TestGuazhangCheckout::collection()
{
    SettlementDesk d;
    auto dlg = d.open();
    QTest::keyClicks(dlg->EdtShiShou, QStringLiteral("150"));
    lookAtScreen(dlg.get(), QStringLiteral("guazhang_checkout"));
    // The payment goes to charges oldest first: 120 settles the first and the remaining 30 goes to
    // the second. Amounts are stored negative, and the settled charge records the collection's
    // key. The balance becomes 300 − 150 = 150.
    dlg->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("收款成功!")});
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    const QString key = dlg->posted().entry.row.CardOpLsh;
    QCOMPARE(Money::fromVariant(d.charge(0).value(0)), Money::fromYuan(-120));
    QCOMPARE(d.charge(0).value(1).toString(), QStringLiteral("y"));
    QCOMPARE(d.charge(0).value(3).toString(), key);
    QCOMPARE(Money::fromVariant(d.charge(1).value(0)), Money::fromYuan(-30));
    QCOMPARE(d.charge(1).value(1).toString(), QStringLiteral("n"));
    QCOMPARE(d.client(QStringLiteral("GuaZhangMoney")), Money::fromYuan(150));
    // The collection's own row: 300 before, −150 moved, 150 after, under the bill number and the
    // default payment, XianJin.
    const auto cz = d.ws.db().row(QStringLiteral("SELECT CKSN, OldCardValue, CardValue, NowCardValue, CheckTypeID FROM HY_CardValueOpLog "
                                                 "WHERE CardOpLsh = ?"),
                                  {key});
    QCOMPARE(cz->value(0).toString(), dlg->dbcwBillID->text());
    QCOMPARE(Money::fromVariant(cz->value(1)), Money::fromYuan(300));
    QCOMPARE(Money::fromVariant(cz->value(2)), Money::fromYuan(-150));
    QCOMPARE(Money::fromVariant(cz->value(3)), Money::fromYuan(150));
    QCOMPARE(cz->value(4).toString(), QStringLiteral("XianJin"));
    QCOMPARE(Money::fromVariant(d.ws.db().scalar(QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'GuaZhang'"))),
             Money::fromYuan(150));
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT LinkBillID FROM CW_BookOfAccount")).toString(), dlg->dbcwBillID->text());
}

void TestGuazhangCheckout::checksInOrder_data()
{
    QTest::addColumn<double>("prepaid");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    // A prepayment of 400 against 300 chosen gives 应收 −100. It is refused even with no amount
    // typed, so the sign check comes before the amount checks.
    QTest::newRow("prepayment above the chosen total") << 400.0 << true << "" << "2024-03-05" << "应收金额小于0,不能操作!";
    // With nothing ticked, 应收 is 0 − 50. That is refused although the amount 100 is valid.
    QTest::newRow("nothing ticked, a prepayment") << 50.0 << false << "100" << "2024-03-05" << "应收金额小于0,不能操作!";
    QTest::newRow("no amount") << 0.0 << true << "" << "2024-03-05" << "请输入今实收金额!";
    // A negative amount gets the same message as a missing one.
    QTest::newRow("negative amount") << 0.0 << true << "-1" << "2024-03-05" << "请输入今实收金额!";
    // The middle character is the letter O, not a zero.
    QTest::newRow("letters") << 0.0 << true << "1O0" << "2024-03-05" << "今实收金额必须是数字!";
    // February 30 is not a real date, so the date check catches it.
    QTest::newRow("not a date") << 0.0 << true << "100" << "2024-02-30" << "请输入有效日期!";
}

// The refusals come in their order, and nothing is written.
void TestGuazhangCheckout::checksInOrder()
{
    QFETCH(double, prepaid);
    QFETCH(bool, ticked);
    QFETCH(QString, amount);
    QFETCH(QString, date);
    QFETCH(QString, message);
    SettlementDesk d;
    // Set before opening, so the window's 预收 starts from this value.
    d.ws.db().exec(QStringLiteral("UPDATE HY_QianYueKF SET YFKMoney = ? WHERE WldwID = 'GZ0001'"), {prepaid});
    auto dlg = d.open();
    // Save is clicked without 合计. The second row only refuses if Save judges the ticks as they
    // stand, since 300 − 50 would be positive.
    if (!ticked) {
        tick(*dlg, 0, false);
        tick(*dlg, 1, false);
    }
    QTest::keyClicks(dlg->EdtShiShou, amount);
    dlg->dbcwDate->setText(date);
    dlg->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{message});
    QVERIFY(dlg->isVisible());
    // The prepayment is also left as it was.
    QCOMPARE(d.client(QStringLiteral("YFKMoney")), Money::fromDouble(prepaid));
    d.nothingWritten();
}

void TestGuazhangCheckout::missingClient()
{
    SettlementDesk d;
    // A charge whose client key has no client row.
    d.ws.db().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, CardCode, CardTypeID, OpTypeFlag, CardValue, CheckoutDate) "
                                  "VALUES ('GONE1', 'GONE', 'GuaZhang', 'XF', 45, '2024-03-01')"));
    auto dlg = d.open(QStringLiteral("GONE"), QStringLiteral("已删单位"));
    // With no client row, 预收 shows 0 and 应收 is the lone 45 charge.
    QCOMPARE(dlg->EdtYuShou->text(), QStringLiteral("0.00"));
    QCOMPARE(dlg->EdtYingShou->text(), QStringLiteral("45.00"));
    QTest::keyClicks(dlg->EdtShiShou, QStringLiteral("45"));
    dlg->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("无此挂帐客户,收款失败!")});
    QVERIFY(dlg->isVisible());
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT isGzCheck FROM HY_CardValueOpLog WHERE CardOpLsh = 'GONE1'")).toString(),
             QStringLiteral("n"));
    d.nothingWritten();
}

// The journal row cannot be written: both databases roll back, the
// cashier reads "收款失败!" and the dialog stays open.
void TestGuazhangCheckout::failureRollsBack()
{
    SettlementDesk d;
    auto dlg = d.open();
    QTest::keyClicks(dlg->EdtShiShou, QStringLiteral("100"));
    // The observer throws on the book entry insert, after the earlier statements of the collection
    // have run. Clearing it after the click keeps later statements unaffected.
    d.ws.db().setStatementObserver([](const QString &sql, const QVariantList &) {
        if (sql.startsWith(QLatin1String("INSERT INTO CW_BookOfAccount")))
            throw DbError(QStringLiteral("injected"), sql);
    });
    dlg->BtnSave->click();
    d.ws.db().setStatementObserver({});
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("收款失败!")});
    QVERIFY(dlg->isVisible());
    d.nothingWritten();
    // No GuaZhang account row remains, though the collection credits that account when it
    // succeeds.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CW_Account WHERE AccountID = 'GuaZhang'")), 0);
}

// Another workstation used the prepayment meanwhile: nothing is written,
// the cashier is told and sees the client as it stands.
void TestGuazhangCheckout::anotherWorkstationFirst()
{
    SettlementDesk d;
    // Set before opening, so 应收 shows 300 − 50.
    d.ws.db().exec(QStringLiteral("UPDATE HY_QianYueKF SET YFKMoney = 50 WHERE WldwID = 'GZ0001'"));
    auto dlg = d.open();
    QCOMPARE(dlg->EdtYingShou->text(), QStringLiteral("250.00"));
    // The prepayment changes behind the open window.
    d.ws.db().exec(QStringLiteral("UPDATE HY_QianYueKF SET YFKMoney = 0 WHERE WldwID = 'GZ0001'"));
    QTest::keyClicks(dlg->EdtShiShou, QStringLiteral("100"));
    dlg->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("该客户的挂帐已被其他操作员改动,请重新合计应收!")});
    QVERIFY(dlg->isVisible());
    d.nothingWritten();
    // The window now shows the client as stored: no prepayment, 应收 300.
    QCOMPARE(dlg->EdtYuShou->text(), QStringLiteral("0.00"));
    QCOMPARE(dlg->EdtYingShou->text(), QStringLiteral("300.00"));
    // Collected again, it goes through.
    d.ws.prompter.clear();
    // The amount 100 is still in the field: 300 − 100 leaves 200.
    dlg->BtnSave->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("收款成功!")});
    QCOMPARE(d.client(QStringLiteral("GuaZhangMoney")), Money::fromYuan(200));
}

// "印单" prints the values shown, before the collection.
void TestGuazhangCheckout::voucher()
{
    SettlementDesk d;
    auto dlg = d.open();
    QTest::keyClicks(dlg->EdtShiShou, QStringLiteral("100"));
    // Printed before any Save.
    dlg->btnPrint->click();
    QCOMPARE(d.pdfs().size(), 1);
    // The PDF's text as read back, without the blanks of the labels.
    const QString text = pdfText(QDir(d.pdfDir.path()).filePath(d.pdfs().first())).remove(QLatin1Char(' '));
    // The expected lines lose their blanks as well, so label spacing does not matter. The amount
    // shows as typed, 100, not formatted like the totals.
    for (const QString &line : {QStringLiteral("挂帐收款凭证"), QStringLiteral("流水单号:") + dlg->dbcwBillID->text(),
                                QStringLiteral("挂帐单位:宏达公司"), QStringLiteral("单收金额:300.00"), QStringLiteral("预收款:0.00"),
                                QStringLiteral("应收金额:300.00"), QStringLiteral("今收金额:100"), QStringLiteral("操作员:收银员"),
                                QStringLiteral("日期:2024-03-05")})
        QVERIFY2(text.contains(QString(line).remove(QLatin1Char(' '))), qPrintable(text));
    QVERIFY(dlg->isVisible());
    QVERIFY(d.ws.prompter.texts().isEmpty());
    // Printing writes no collection.
    d.nothingWritten();
}

// Without a printer the voucher cannot be printed, and the cashier is
// told so; the collection itself still works.
void TestGuazhangCheckout::noPrinter()
{
    SettlementDesk d(false);
    auto dlg = d.open();
    // With a default printer the voucher would go to it, so the test only runs on machines without
    // one.
    if (!dlg->GetDefaultPrinter().isEmpty())
        QSKIP("this machine has a default printer");
    dlg->btnPrint->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("没有默认打印机,不能印单!")});
    QVERIFY(d.pdfs().isEmpty());
    QTest::keyClicks(dlg->EdtShiShou, QStringLiteral("300"));
    dlg->BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("收款成功!"));
    // 300 collected settles both charges, leaving a zero balance.
    QCOMPARE(d.client(QStringLiteral("GuaZhangMoney")), Money());
}

// Widgets need a full GUI application, unlike the client records tests.
QTEST_MAIN(TestGuazhangCheckout)
#include "tst_guazhangcheckout.moc"
