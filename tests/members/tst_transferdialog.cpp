// The transfer dialog as a cashier uses it: two cards, the amount, "+";
// the checks in their order, the voucher.
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/ui/CardNumberEdit.h"
#include "members/ui/UntHY_CardZhuanZhang.h"
#include "tests/fixtures/PdfFileAnswer.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleStore.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// Test fixture that builds a test database, logs in as operator "002", pins the clock to
// 2024-03-05 14:07:09 and adds three cards: S1 with balance 120, D1 with balance 10, and X1 with
// status "y". When printer is true, vouchers are written into a temporary PDF folder. Each test
// creates its own desk, so balances and log rows always start from these values.
struct TransferDesk
{
    // ws is built from t, so t must stay declared before ws among the fields. With printer false,
    // PrintToPdfFolder is never written and no voucher can land in pdfDir.
    explicit TransferDesk(bool printer = true) : ws(t)
    {
        addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        if (printer)
            ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfDir.path());
        // X1 differs from D1 only in isBlankOut "y"; checksInOrder expects the dialog to reject it
        // as a source card.
        card(QStringLiteral("S1"), 120, 300, QStringLiteral("n"));
        card(QStringLiteral("D1"), 10, 40, QStringLiteral("n"));
        card(QStringLiteral("X1"), 10, 40, QStringLiteral("y"));
    }
    void card(const QString &code, double balance, double recharged, const QString &status)
    {
        // Values bind in order. CardFaceID becomes "F" plus the code, so D1 shows "FD1", and
        // ClientName becomes "持卡人" plus the code.
        ws.db().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                                    "MoneyOrTimes, CzSumMoney, HotelID, isBlankOut) VALUES (?, ?, 'IdCard', 'J1', '金卡', ?, ?, ?, '09', ?)"),
                     {code, QStringLiteral("F") + code, QStringLiteral("持卡人") + code, balance, recharged, status});
    }
    // The dialog is shown and exposed before returning, because the focus checks need a real
    // window. qFatal stops the whole run if it never appears.
    std::unique_ptr<TFrmHY_CardZhuanZhang> open()
    {
        auto d = std::make_unique<TFrmHY_CardZhuanZhang>(*ws.ctx);
        // Turning off delete-on-close leaves the unique_ptr as the only owner, so a test can still
        // read Saved and isVisible after Escape or a save closes the dialog.
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->show();
        if (!QTest::qWaitForWindowExposed(d.get()))
            qFatal("dialog not shown");
        return d;
    }
    Money balance(const QString &code)
    {
        return Money::fromVariant(ws.db().scalar(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = ?"), {code}));
    }
    // Counts every log row, not just this card's, so an unchanged count proves a rejected save
    // wrote nothing at all.
    int logRows() { return ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog")).toInt(); }
    // Only *.pdf files directly inside the folder are counted.
    QStringList pdfs() const { return QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }

    TestDb t;
    Workstation ws;
    QTemporaryDir pdfDir;
};

} // namespace

class TestTransferDialog : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void opening();
    void transferWithPlusKey();
    void checksInOrder_data();
    void checksInOrder();
    void noPrinterNoVoucher();
    void voucherAskedForWithoutPrinter();
};

// A fresh dialog starts unsaved, with cash payment, the card number masked and focus on the source
// card. Escape closes it and leaves Saved at "n".
void TestTransferDialog::opening()
{
    TransferDesk d;
    auto dlg = d.open();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("充值卡：卡与卡之间转帐"));
    QCOMPARE(dlg->Saved, QStringLiteral("n"));
    QCOMPARE(dlg->dbCheckoutType->currentData().toString(), QStringLiteral("XianJin"));
    QCOMPARE(dlg->dbkuID->text(), QStringLiteral("充值卡充值"));
    QCOMPARE(dlg->dbcwDate->text(), QStringLiteral("2024-03-05"));
    // The "240305" after the leading "01" comes from the pinned clock date.
    QVERIFY(dlg->dbcwBillID->text().startsWith(QStringLiteral("01240305")));
    QCOMPARE(dlg->source.number->echoMode(), QLineEdit::Password);
    QCOMPARE(dlg->EdtMoney->contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(dlg->source.number->hasFocus());
    QTest::keyClick(dlg->source.number, Qt::Key_Escape);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->Saved, QStringLiteral("n"));
}

// The cashier swipes two cards and types the amount, with focus moving on by itself, then presses
// "+". Balances, log rows and the voucher are all checked.
void TestTransferDialog::transferWithPlusKey()
{
    TransferDesk d;
    auto dlg = d.open();
    dlg->source.number->fillFromDevice(QStringLiteral("S1"));
    QCOMPARE(dlg->source.holder->text(), QStringLiteral("持卡人S1"));
    QCOMPARE(dlg->source.balance->text(), QStringLiteral("120"));
    QVERIFY(dlg->target.number->hasFocus());
    dlg->target.number->fillFromDevice(QStringLiteral("D1"));
    QCOMPARE(dlg->target.face->text(), QStringLiteral("FD1"));
    QVERIFY(dlg->EdtMoney->hasFocus());
    QTest::keyClicks(dlg->EdtMoney, QStringLiteral("50"));
    // With LUMBA_SCREENSHOT_DIR set, the dialog as the cashier sees it before "+".
    if (const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR"); !dir.isEmpty())
        dlg->grab().save(QDir(dir).filePath(QStringLiteral("transfer_dialog.png")));
    const QString bill = dlg->dbcwBillID->text();
    // "+" in the amount box runs the transfer; no save button is pressed.
    QTest::keyClick(dlg->EdtMoney, Qt::Key_Plus);
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("操作成功!")});
    QCOMPARE(dlg->Saved, QStringLiteral("y"));
    QVERIFY(!dlg->isVisible());
    // 120 - 50 = 70 on the source card and 10 + 50 = 60 on the target card.
    QCOMPARE(d.balance(QStringLiteral("S1")), Money::fromYuan(70));
    QCOMPARE(d.balance(QStringLiteral("D1")), Money::fromYuan(60));
    // The rows are sorted by CardValue. The first carries the bill number shown before saving, the
    // second carries another one, and each row has its own CardOpLsh.
    const QList<QSqlRecord> rows = d.ws.db().rows(QStringLiteral("SELECT CKSN, CardOpLsh FROM HY_CardValueOpLog WHERE CardCode IN ('S1', 'D1') "
                                                                 "ORDER BY CardValue"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value(0).toString(), bill);
    QVERIFY(rows.at(1).value(0).toString() != bill);
    QVERIFY(rows.at(0).value(1).toString() != rows.at(1).value(1).toString());
    // The voucher with its lines.
    QCOMPARE(d.pdfs().size(), 1);
    const QString text = pdfText(QDir(d.pdfDir.path()).filePath(d.pdfs().first()));
    for (const QString &line : {QStringLiteral("充值卡转帐交易凭证"), QStringLiteral("转帐金额:50"), QStringLiteral("原卡余额:70"),
                                QStringLiteral("新卡余额:60"), QStringLiteral("客人签名:")})
        QVERIFY2(text.contains(line), qPrintable(text));
}

// Each row breaks one input and keeps the others valid, so the first prompt names the check that
// fired. For example, "no source" still has D1 and 50.
void TestTransferDialog::checksInOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("no source") << "" << "D1" << "50" << "请刷转帐原卡!";
    QTest::newRow("no target") << "S1" << "" << "50" << "请刷转帐新卡!";
    QTest::newRow("no amount") << "S1" << "D1" << "" << "请输入转帐金额!";
    // "0.00" counts as a missing amount, not as a non-number.
    QTest::newRow("amount 0") << "S1" << "D1" << "0.00" << "请输入转帐金额!";
    QTest::newRow("amount with letters") << "S1" << "D1" << "5a" << "转帐金额必须是数字!";
    QTest::newRow("source stopped") << "X1" << "D1" << "50" << "转帐原卡不存在或停用!";
    QTest::newRow("target unknown") << "S1" << "Q9" << "50" << "转帐新卡不存在或停用!";
    // A number with a quote in it is simply not found, giving the same message as a stopped card.
    QTest::newRow("a quote in the number") << "S1'" << "D1" << "50" << "转帐原卡不存在或停用!";
}

// Numbers typed without Enter: the transfer looks them up itself.
void TestTransferDialog::checksInOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    TransferDesk d;
    auto dlg = d.open();
    dlg->source.number->setText(from);
    dlg->target.number->setText(to);
    dlg->EdtMoney->setText(amount);
    const int before = d.logRows();
    // Only the first prompt is checked. Nothing is logged, S1 keeps 120 and the dialog stays open.
    dlg->BtnSaveClick();
    QCOMPARE(d.ws.prompter.texts().value(0), message);
    QCOMPARE(dlg->Saved, QStringLiteral("n"));
    QCOMPARE(d.logRows(), before);
    QCOMPARE(d.balance(QStringLiteral("S1")), Money::fromYuan(120));
    QVERIFY(dlg->isVisible());
}

// Editing the source box after its lookup blocks the save until the card is looked up again. Then
// the transfer succeeds without writing any PDF.
void TestTransferDialog::noPrinterNoVoucher()
{
    TransferDesk d(false);
    auto dlg = d.open();
    dlg->source.number->fillFromDevice(QStringLiteral("S1"));
    dlg->target.number->fillFromDevice(QStringLiteral("D1"));
    dlg->EdtMoney->setText(QStringLiteral("20"));
    // The source box changed after its lookup.
    dlg->source.number->setText(QStringLiteral("D1"));
    dlg->BtnSaveClick();
    QCOMPARE(d.ws.prompter.texts().value(0), QStringLiteral("请点击转帐原卡验卡!"));
    dlg->source.number->fillFromDevice(QStringLiteral("S1"));
    // Cleared so that texts() holds only the second save's prompts.
    d.ws.prompter.shown.clear();
    dlg->BtnSaveClick();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("操作成功!")});
    // 120 - 20 = 100.
    QCOMPARE(d.balance(QStringLiteral("S1")), Money::fromYuan(100));
    QVERIFY(d.pdfs().isEmpty());
}

// A computer without any printer where a print asks for its PDF file: the
// voucher asks as every print does and says where it went, at each
// transfer, the dialog opened afresh.
void TestTransferDialog::voucherAskedForWithoutPrinter()
{
    // Runs only on a computer without printers; elsewhere the test is skipped.
    if (!PdfFileAnswer::noPrinterHere())
        QSKIP("this computer has printers");
    TransferDesk d(false);
    PdfFileAnswer answer(QDir(d.pdfDir.path()).filePath(QStringLiteral("asked")));
    // Two transfers, each in a new dialog; the file question must come again each time, so asked
    // grows to 1 and then 2.
    for (int n = 1; n <= 2; ++n) {
        auto dlg = d.open();
        dlg->source.number->fillFromDevice(QStringLiteral("S1"));
        dlg->target.number->fillFromDevice(QStringLiteral("D1"));
        QTest::keyClicks(dlg->EdtMoney, QStringLiteral("20"));
        d.ws.prompter.shown.clear();
        QTest::keyClick(dlg->EdtMoney, Qt::Key_Plus);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(answer.asked.size(), n);
        // The success prompt comes first, then the message telling where the n-th voucher went.
        QCOMPARE(d.ws.prompter.texts(), (QStringList{QStringLiteral("操作成功!"), answer.told(n)}));
        const QString text = pdfText(answer.file(n));
        QVERIFY2(text.contains(QStringLiteral("转帐金额:20")), qPrintable(text));
    }
    // Two transfers of 20 each: 120 - 40 = 80.
    QCOMPARE(d.balance(QStringLiteral("S1")), Money::fromYuan(80));
    // With no folder set, no voucher appears as a *.pdf directly in pdfDir.
    QVERIFY(d.pdfs().isEmpty());
}

QTEST_MAIN(TestTransferDialog)
#include "tst_transferdialog.moc"
