// The recharge dialogs as a cashier uses them: a card swiped or typed, the
// amount, the value computed, PgDn; the messages, the guard, the receipt.
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/devices/CardSimulator.h"
#include "core/ui/CardNumberEdit.h"
#include "members/ui/UntHY_CardAddMoney.h"
#include "tests/fixtures/PdfFileAnswer.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// The cashier's workstation with the sample cards, the stripe simulator
// holding `stripe` and receipts printed to PDF files in a folder.
struct RechargeDesk
{
    // ws(t) needs t built first. t is declared before ws, so the member order provides that;
    // stripe defaults to IC0001.
    explicit RechargeDesk(const QString &stripe = QStringLiteral("IC0001")) : ws(t)
    {
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        // The clock fixes the date the dialogs show and the 01240305 start of their bill numbers.
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        // Makes LUMBA_REPORTFILE_DIR appear inside the test directory under the name ReportFile.
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(t.dir()).filePath(QStringLiteral("ReportFile")));
        const IniFile ini = ws.ctx->ini();
        // The card device is the simulator on com1, and every receipt printed goes as a PDF into
        // pdfDir.
        ini.write(QStringLiteral("Report"), QStringLiteral("JinCardDevice"), QStringLiteral("sim"));
        ini.write(QStringLiteral("Report"), QStringLiteral("JinCardCom"), QStringLiteral("com1"));
        ini.write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfDir.path());
        // The simulator file puts stripe on magnetic track 1, which btnReadChiTiaoCard reads.
        // stripe goes into the JSON text as it is.
        CardSimulatorFile(QDir(t.dir()).filePath(QStringLiteral("CardSim.json")))
            .save(QJsonDocument::fromJson(QStringLiteral(R"({"magnetic":{"present":true,"tracks":{"1":"%1"}}})").arg(stripe).toUtf8())
                      .object());
    }

    template <typename Dialog>
    std::unique_ptr<Dialog> open()
    {
        // Built on the workstation's context. With WA_DeleteOnClose off, a close does not delete
        // the dialog under the unique_ptr, so tests such as escapeWritesNothing can read it after
        // it closes.
        auto d = std::make_unique<Dialog>(*ws.ctx);
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->show();
        // Waiting until it is exposed lets key and mouse events reach it; a dialog that never
        // shows ends the run.
        if (!QTest::qWaitForWindowExposed(d.get()))
            qFatal("dialog not shown");
        return d;
    }

    // File names of the receipts printed to the folder so far.
    QStringList pdfs() const { return QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }

    TestDb t;
    Workstation ws;
    SampleCards keys;
    QTemporaryDir pdfDir;
};

// Reads one amount as Money, for comparison with Money::fromYuan.
Money money(Db &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

// Focuses the box first, so the text arrives as the operator's typing would.
void typeInto(QWidget *w, const QString &text)
{
    w->setFocus();
    QTest::keyClicks(w, text);
}

} // namespace

class TestRechargeDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void opening();
    void swipeComputeAndSave();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void boxChangedAfterLookup();
    void slowTypingThenSaveWithoutEnter();
    void noReceiptWhenSwitchedOff();
    void countAndPeriodDialogs();
    void escapeWritesNothing();
    void creditedFollowsTheAmountSaved_data();
    void creditedFollowsTheAmountSaved();
    void rechargeOfZeroRefused();
    void receiptWithoutPrinter_data();
    void receiptWithoutPrinter();
};

void TestRechargeDialogs::opening()
{
    RechargeDesk d;
    auto dlg = d.open<TFrmHY_MemberAddMoney>();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("充值卡充值"));
    // Saved stays n until a recharge is written.
    QCOMPARE(dlg->Saved, QStringLiteral("n"));
    QCOMPARE(dlg->dbCheckoutType->currentData().toString(), QStringLiteral("XianJin"));
    QCOMPARE(dlg->dbkuID->text(), QStringLiteral("充值卡充值"));
    QCOMPARE(dlg->dbcwDate->text(), QStringLiteral("2024-03-05"));
    // Bill numbers begin with 01 and the date 240305.
    QVERIFY(dlg->dbcwBillID->text().startsWith(QStringLiteral("01240305")));
    QCOMPARE(dlg->EdtCardEndDate->date(), QDate(2024, 3, 5));
    QVERIFY(dlg->btnIdZhiWen->isHidden()); // isLsMemberInFd is not "k"
    QCOMPARE(dlg->EdtCardID->echoMode(), QLineEdit::Password);
    QCOMPARE(dlg->EdtAddMoney->contextMenuPolicy(), Qt::NoContextMenu);
    // Each opening draws the next bill number, recharge or not.
    const QString first = dlg->dbcwBillID->text();
    dlg.reset();
    auto again = d.open<TFrmHY_MemberAddMoney>();
    // The second opening's bill number sorts after the first's.
    QVERIFY(again->dbcwBillID->text() > first);
}

// A swipe from the stripe reader, 100 received, Enter, PgDn.
void TestRechargeDialogs::swipeComputeAndSave()
{
    RechargeDesk d;
    Db &db = d.ws.db();
    const Money before = money(db, QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'IC0001'"));
    auto dlg = d.open<TFrmHY_MemberAddMoney>();
    // Reads IC0001 from the simulated stripe, which fills the holder, the balance and the seller
    // and moves the focus to the amount.
    QTest::mouseClick(dlg->btnReadChiTiaoCard, Qt::LeftButton);
    QCOMPARE(dlg->EdtPersonName->text(), QStringLiteral("张三"));
    // The balance is shown with no decimals.
    QCOMPARE(dlg->EdtOldCardValue->text(), before.toString(0));
    QCOMPARE(dlg->EdtSalerName->text(), d.keys.sellerName);
    QVERIFY(dlg->EdtAddMoney->hasFocus());
    // 600 received: the gold card's band at 500 gives 50.
    QTest::keyClicks(dlg->EdtAddMoney, QStringLiteral("600"));
    QTest::keyClick(dlg->EdtAddMoney, Qt::Key_Return);
    // 600 received plus the 50 bonus.
    QCOMPARE(dlg->EdtCardValue->text(), QStringLiteral("650"));
    QVERIFY(dlg->EdtAddMoney->hasFocus()); // Enter does not move on
    QTest::keyClick(dlg->EdtAddMoney, Qt::Key_PageDown);
    // One message only: a receipt printed to the PDF folder asks nothing.
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("充值成功!")});
    QCOMPARE(dlg->Saved, QStringLiteral("y"));
    // Save is disabled once the recharge is written.
    QVERIFY(!dlg->BtnSave->isEnabled());

    // The card gains the credited 650, while the IdCard account and the book take only the 600
    // received.
    QCOMPARE(money(db, QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'IC0001'")), before + Money::fromYuan(650));
    QCOMPARE(money(db, QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'IdCard'")), Money::fromYuan(600));
    // 600 is above the commission band at 500: 10 + 5% of 600.
    QCOMPARE(money(db, QStringLiteral("SELECT SaleTcMoney FROM HY_CardValueOpLog WHERE CardCode = 'IC0001' AND OpTypeFlag = 'CZ' "
                                      "AND CKSN = ?"),
                   {dlg->dbcwBillID->text()}),
             Money::fromYuan(40));
    QCOMPARE(money(db, QStringLiteral("SELECT Balance FROM CW_BookOfAccount WHERE OpLsh = ?"), {dlg->dbcwBillID->text()}),
             Money::fromYuan(600));
    // The receipt went to the printer (a PDF here) with the posted values.
    QCOMPARE(d.pdfs().size(), 1);
    // The receipt shows the credited 650.00, the holder and the bill number.
    const QString text = pdfText(QDir(d.pdfDir.path()).filePath(d.pdfs().first()));
    QVERIFY2(text.contains(QStringLiteral("650.00")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("张三")));
    QVERIFY(text.contains(dlg->dbcwBillID->text()));
}

void TestRechargeDialogs::saveChecksInOrder_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Each row fails a different check; the message must be the first one the save reaches.
    QTest::newRow("no card") << "" << "100" << "100" << "请刷卡/输入卡号!";
    QTest::newRow("no amount") << "IC0001" << "" << "100" << "请输入收到金额!";
    QTest::newRow("amount with letters") << "IC0001" << "10a" << "100" << "收到金额必须是数字!";
    // Five decimals are refused as not a number, just as letters are.
    QTest::newRow("amount with five decimals") << "IC0001" << "1.23456" << "100" << "收到金额必须是数字!";
    // A valid amount with a typed value that is not a number is refused only at posting, as a
    // failed recharge.
    QTest::newRow("value typed, no number") << "IC0001" << "100" << "1x0" << "充值失败!";
    // Zero, as 0 or 0.00, counts as no amount, even with a value typed.
    QTest::newRow("amount 0") << "IC0001" << "0" << "" << "请输入收到金额!";
    QTest::newRow("amount 0.00 with a value typed") << "IC0001" << "0.00" << "5" << "请输入收到金额!";
    // A refund of 5000 is more than IC0001 holds.
    QTest::newRow("refund beyond the balance") << "IC0001" << "-5000" << "-5000" << "卡中余额不足!";
    // GS0001 and the count card JC0001 are both refused in the stored-value dialog.
    QTest::newRow("lost card") << "GS0001" << "100" << "100" << "该卡不存在或停用!";
    QTest::newRow("count card") << "JC0001" << "100" << "100" << "该卡不存在或停用!";
}

void TestRechargeDialogs::saveChecksInOrder()
{
    QFETCH(QString, card);
    QFETCH(QString, amount);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // With no card the stripe still holds IC0001, but it is never read.
    RechargeDesk d(card.isEmpty() ? QStringLiteral("IC0001") : card);
    Db &db = d.ws.db();
    const int logRows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog")).toInt();
    auto dlg = d.open<TFrmHY_MemberAddMoney>();
    if (!card.isEmpty())
        QTest::mouseClick(dlg->btnReadChiTiaoCard, Qt::LeftButton);
    dlg->EdtAddMoney->setText(amount);
    // The value as the operator types it (a typed value is kept as typed).
    dlg->EdtCardValue->clear();
    typeInto(dlg->EdtCardValue, value);
    // Clears earlier messages so that the first text is the one from this save.
    d.ws.prompter.shown.clear();
    dlg->BtnSaveClick();
    QCOMPARE(d.ws.prompter.texts().value(0), message);
    QCOMPARE(dlg->Saved, QStringLiteral("n"));
    // Nothing is written: the log count is as before, the book is empty and the dialog stays open
    // for a correction.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog")).toInt(), logRows);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")).toInt(), 0);
    QVERIFY(dlg->isVisible());
}

// The box changed after the lookup and saved with PgDn without Enter.
void TestRechargeDialogs::boxChangedAfterLookup()
{
    RechargeDesk d;
    auto dlg = d.open<TFrmHY_MemberAddMoney>();
    QTest::mouseClick(dlg->btnReadChiTiaoCard, Qt::LeftButton);
    // The card box now differs from the card looked up, and no Enter follows.
    dlg->EdtCardID->setText(QStringLiteral("IC0002"));
    dlg->EdtAddMoney->setText(QStringLiteral("100"));
    dlg->EdtCardValue->setText(QStringLiteral("100"));
    d.ws.prompter.shown.clear();
    QTest::keyClick(dlg->EdtAddMoney, Qt::Key_PageDown);
    // The save asks for Enter instead of posting to either IC0001 or IC0002.
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请输入卡芯编号后回车!")});
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")).toInt(), 0);
    // The face number is accepted as well as the chip number.
    dlg->EdtCardID->fillFromDevice(QStringLiteral("F0001"));
    // F0001 leads to the same holder as IC0001.
    QCOMPARE(dlg->EdtPersonName->text(), QStringLiteral("张三"));
}

// A number typed too slowly is ignored, and a save without Enter does not
// walk round the guard.
void TestRechargeDialogs::slowTypingThenSaveWithoutEnter()
{
    RechargeDesk d;
    auto dlg = d.open<TFrmHY_MemberAddMoney>();
    dlg->EdtCardID->setFocus();
    // Six keys with 200 ms between them on the workstation clock.
    for (const QChar c : QStringLiteral("IC0001")) {
        QTest::keyClick(dlg->EdtCardID, c.toLatin1());
        d.ws.clock.advanceMs(200);
    }
    QTest::keyClick(dlg->EdtCardID, Qt::Key_Return);
    // Typed that slowly, Enter looks nothing up and shows no message.
    QVERIFY(!dlg->card().has_value());
    QVERIFY(d.ws.prompter.texts().isEmpty());
    dlg->EdtAddMoney->setText(QStringLiteral("100"));
    dlg->EdtCardValue->setText(QStringLiteral("100"));
    // Save still refuses and asks for Enter, so the unread box posts nothing.
    dlg->BtnSaveClick();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请输入卡芯编号后回车!")});
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")).toInt(), 0);
}

// This computer prints no receipt: saved all the same, no receipt, no face.
void TestRechargeDialogs::noReceiptWhenSwitchedOff()
{
    RechargeDesk d;
    // isEnterNumberInput set to n on this computer, then reread through openLocalConfig: the
    // recharge saves, but no receipt file appears.
    d.ws.db().exec(QStringLiteral("UPDATE SN_LocalConfig SET isEnterNumberInput = 'n'"));
    d.ws.ctx->openLocalConfig();
    auto dlg = d.open<TFrmHY_MemberAddMoney>();
    QTest::mouseClick(dlg->btnReadChiTiaoCard, Qt::LeftButton);
    dlg->EdtAddMoney->setText(QStringLiteral("100"));
    dlg->EdtCardValue->setText(QStringLiteral("100"));
    dlg->BtnSaveClick();
    QCOMPARE(dlg->Saved, QStringLiteral("y"));
    QVERIFY(d.pdfs().isEmpty());
}

void TestRechargeDialogs::countAndPeriodDialogs()
{
    RechargeDesk d(QStringLiteral("JC0001"));
    Db &db = d.ws.db();
    {
        // Count card JC0001: 10 uses on the card, 300 paid, and 10 more uses.
        auto dlg = d.open<TFrmHY_JiCiCardAddMoney>();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("计次卡充值"));
        QTest::mouseClick(dlg->btnReadChiTiaoCard, Qt::LeftButton);
        QCOMPARE(dlg->EdtOldCardValue->text(), QStringLiteral("10"));
        QTest::keyClicks(dlg->EdtAddMoney, QStringLiteral("300"));
        QTest::keyClick(dlg->EdtAddMoney, Qt::Key_Return);
        QVERIFY(dlg->EdtCardValue->hasFocus()); // Enter moves to the uses
        d.ws.prompter.shown.clear();
        // Without the uses, the save asks for them.
        dlg->BtnSaveClick();
        QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请输入卡中增加的次数!")});
        QTest::keyClicks(dlg->EdtCardValue, QStringLiteral("10"));
        d.ws.prompter.shown.clear();
        dlg->BtnSaveClick();
        QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("充值成功!")});
        // 10 uses plus 10 makes 20, and the JiCiCard account takes the 300 paid.
        QCOMPARE(money(db, QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'JC0001'")), Money::fromYuan(20));
        QCOMPARE(money(db, QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'JiCiCard'")), Money::fromYuan(300));
    }
    {
        auto dlg = d.open<TFrmHY_ShiDuanCardAddMoney>();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("时段卡充值"));
        // The period dialog has no old-value box, and its value starts at 0.
        QVERIFY(dlg->EdtOldCardValue == nullptr);
        QCOMPARE(dlg->EdtCardValue->text(), QStringLiteral("0"));
        // The stripe holds a count card: not found here.
        d.ws.prompter.shown.clear();
        // The stripe still holds JC0001, which the period dialog does not find.
        QTest::mouseClick(dlg->btnReadChiTiaoCard, Qt::LeftButton);
        QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("该卡不存在或停用!")});
        // The period card's own number goes in as a device read would.
        dlg->EdtCardID->fillFromDevice(d.keys.period);
        QCOMPARE(dlg->EdtPersonName->text().isEmpty(), false);
        dlg->EdtAddMoney->setText(QStringLiteral("800"));
        // The end date is what the period recharge stores on the card.
        dlg->EdtCardEndDate->setDate(QDate(2025, 3, 31));
        d.ws.prompter.shown.clear();
        dlg->BtnSaveClick();
        QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("充值成功!")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT EndDate FROM HY_Member WHERE CardCode = ?"), {d.keys.period}).toString(),
                 QStringLiteral("2025-03-31"));
        QCOMPARE(money(db, QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'ShiDuanCard'")), Money::fromYuan(800));
    }
}

void TestRechargeDialogs::escapeWritesNothing()
{
    RechargeDesk d;
    auto dlg = d.open<TFrmHY_MemberAddMoney>();
    QTest::mouseClick(dlg->btnReadChiTiaoCard, Qt::LeftButton);
    dlg->EdtAddMoney->setText(QStringLiteral("100"));
    // Escape closes the dialog without saving; the unique_ptr keeps it readable.
    QTest::keyClick(dlg->EdtAddMoney, Qt::Key_Escape);
    QCOMPARE(dlg->Saved, QStringLiteral("n"));
    QVERIFY(!dlg->isVisible());
    // No account row means no money was posted.
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_Account")).toInt(), 0);
    // To look at the dialog on a real display: LUMBA_LOOK names the picture
    // of the whole screen taken while it shows a swiped card.
    if (qEnvironmentVariableIsSet("LUMBA_LOOK")) {
        auto look = d.open<TFrmHY_MemberAddMoney>();
        QTest::mouseClick(look->btnReadChiTiaoCard, Qt::LeftButton);
        QTest::keyClicks(look->EdtAddMoney, QStringLiteral("600"));
        QTest::keyClick(look->EdtAddMoney, Qt::Key_Return);
        QTest::qWait(800);
        // ImageMagick's import writes the whole screen to the file named by LUMBA_LOOK.
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), qEnvironmentVariable("LUMBA_LOOK")});
    }
}

// The gold card's bands as the recharge Part's example has them: 0 (no
// bonus) and 100 (20 + 10%).
static void setExampleBands(Db &db)
{
    // Clears card type 01's bands before adding the example's two.
    db.exec(QStringLiteral("DELETE FROM HY_ZsCardValeRate WHERE CardTypeID = '01'"));
    const QString band = QStringLiteral("INSERT INTO HY_ZsCardValeRate (OpLsh, CardTypeID, EndMoney, ZsRate, ZsMoney) VALUES (?, ?, ?, ?, ?)");
    db.exec(band, {"ZB00", "01", 0, 0, 0});
    // Band 100 gives 20 + 10%, so 100 received becomes 100 + 20 + 10 = 130. With 50 received the
    // saved value stays 50 and no bonus is logged.
    db.exec(band, {"ZB01", "01", 100, 0.1, 20});
}

void TestRechargeDialogs::creditedFollowsTheAmountSaved_data()
{
    QTest::addColumn<QString>("typedValue"); // typed after the computation; empty: none
    QTest::addColumn<int>("credited");
    QTest::addColumn<int>("bonus");
    // 100 computed to 130, then 50 saved with PgDn without Enter: 50.
    QTest::newRow("amount changed without Enter") << "" << 50 << 0;
    // The operator typed the value after the computation: it stands.
    QTest::newRow("value typed after the computation") << "60" << 60 << 10;
}

// The value credited follows the amount saved, unless the operator typed
// it after the last computation: no bonus for money no longer received.
void TestRechargeDialogs::creditedFollowsTheAmountSaved()
{
    QFETCH(QString, typedValue);
    QFETCH(int, credited);
    QFETCH(int, bonus);
    RechargeDesk d;
    Db &db = d.ws.db();
    // The example bands make 100 compute to 130.
    setExampleBands(db);
    const Money before = money(db, QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'IC0001'"));
    auto dlg = d.open<TFrmHY_MemberAddMoney>();
    QTest::mouseClick(dlg->btnReadChiTiaoCard, Qt::LeftButton);
    QTest::keyClicks(dlg->EdtAddMoney, QStringLiteral("100"));
    QTest::keyClick(dlg->EdtAddMoney, Qt::Key_Return);
    QCOMPARE(dlg->EdtCardValue->text(), QStringLiteral("130"));
    // Replaces 100 with 50 after the computation, without Enter, so the 130 shown is stale.
    dlg->EdtAddMoney->selectAll();
    QTest::keyClicks(dlg->EdtAddMoney, QStringLiteral("50"));
    if (!typedValue.isEmpty()) {
        dlg->EdtCardValue->selectAll();
        // A value typed after that change: 60 on 50 received, a bonus of 10.
        typeInto(dlg->EdtCardValue, typedValue);
    }
    // PgDn from the amount box saves at once.
    QTest::keyClick(dlg->EdtAddMoney, Qt::Key_PageDown);
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("充值成功!")});
    QCOMPARE(money(db, QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'IC0001'")),
             before + Money::fromYuan(credited));
    // CardValue logs the value credited and ZsCardValue the bonus, which is the credited value
    // minus the amount received.
    QCOMPARE(money(db, QStringLiteral("SELECT CardValue FROM HY_CardValueOpLog WHERE CardCode = 'IC0001' AND OpTypeFlag = 'CZ' "
                                      "AND CKSN = ?"),
                   {dlg->dbcwBillID->text()}),
             Money::fromYuan(credited));
    QCOMPARE(money(db, QStringLiteral("SELECT ZsCardValue FROM HY_CardValueOpLog WHERE CardCode = 'IC0001' AND OpTypeFlag = 'CZ' "
                                      "AND CKSN = ?"),
                   {dlg->dbcwBillID->text()}),
             Money::fromYuan(bonus));
    // The account takes the 50 received.
    QCOMPARE(money(db, QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'IdCard'")), Money::fromYuan(50));
}

// A recharge of 0 with a bonus band ending at 0 (ZsMoney 5) would take 5
// off the card: refused as no amount, with or without Enter, nothing written.
void TestRechargeDialogs::rechargeOfZeroRefused()
{
    RechargeDesk d;
    Db &db = d.ws.db();
    // One band ending at 0 with ZsMoney 5 replaces the card type's bands.
    db.exec(QStringLiteral("DELETE FROM HY_ZsCardValeRate WHERE CardTypeID = '01'"));
    db.exec(QStringLiteral("INSERT INTO HY_ZsCardValeRate (OpLsh, CardTypeID, EndMoney, ZsRate, ZsMoney) "
                           "VALUES ('ZB00', '01', 0, 0, 5)"));
    const Money before = money(db, QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'IC0001'"));
    const int logRows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog")).toInt();
    auto dlg = d.open<TFrmHY_MemberAddMoney>();
    QTest::mouseClick(dlg->btnReadChiTiaoCard, Qt::LeftButton);
    QTest::keyClicks(dlg->EdtAddMoney, QStringLiteral("0"));
    QTest::keyClick(dlg->EdtAddMoney, Qt::Key_Return);
    // The computation gives -5 for 0 received.
    QCOMPARE(dlg->EdtCardValue->text(), QStringLiteral("-5"));
    QTest::keyClick(dlg->EdtAddMoney, Qt::Key_PageDown);
    // PgDn after Enter is refused as no amount.
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请输入收到金额!")});
    QCOMPARE(dlg->Saved, QStringLiteral("n"));
    QVERIFY(dlg->isVisible());
    // The card, the log and the book are untouched.
    QCOMPARE(money(db, QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'IC0001'")), before);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog")).toInt(), logRows);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")).toInt(), 0);
}

void TestRechargeDialogs::receiptWithoutPrinter_data()
{
    QTest::addColumn<int>("kind"); // 0 stored value, 1 count, 2 time period
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("value");
    QTest::newRow("stored-value card") << 0 << "100" << "100";
    QTest::newRow("count card") << 1 << "300" << "10";
    // The period card has no value typed; its end date is set instead.
    QTest::newRow("time-period card") << 2 << "800" << "";
}

// A computer without any printer: the receipt asks for its PDF file as
// every other print there does, and says where the file went; declined,
// the recharge stands without a receipt; switched off, nothing is asked.
void TestRechargeDialogs::receiptWithoutPrinter()
{
    QFETCH(int, kind);
    QFETCH(QString, amount);
    QFETCH(QString, value);
    // Runs only on a computer with no printer.
    if (!PdfFileAnswer::noPrinterHere())
        QSKIP("this computer has printers");
    RechargeDesk d;
    // An empty PrintToPdfFolder makes the receipt ask for its file, as the other prints there do.
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), QString());
    // Answers the file question with files under pdfDir/asked.
    PdfFileAnswer answer(QDir(d.pdfDir.path()).filePath(QStringLiteral("asked")));
    // IC0001, JC0001 or the period card, matching kind.
    const QString card = kind == 0 ? QStringLiteral("IC0001") : kind == 1 ? QStringLiteral("JC0001") : d.keys.period;
    const QString recharges = QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = ? AND OpTypeFlag = 'CZ'");
    const int before = d.ws.db().scalar(recharges, {card}).toInt();
    // Each kind's dialog, held through the base class they share.
    auto open = [&]() -> std::unique_ptr<TFrmHY_CardAddMoney> {
        if (kind == 0)
            return d.open<TFrmHY_MemberAddMoney>();
        if (kind == 1)
            return d.open<TFrmHY_JiCiCardAddMoney>();
        return d.open<TFrmHY_ShiDuanCardAddMoney>();
    };
    // One recharge, the dialog opened afresh; its bill number.
    auto recharge = [&] {
        auto dlg = open();
        dlg->EdtCardID->fillFromDevice(card);
        dlg->EdtAddMoney->setText(amount);
        if (!value.isEmpty())
            dlg->EdtCardValue->setText(value);
        if (kind == 2)
            dlg->EdtCardEndDate->setDate(QDate(2025, 3, 31));
        d.ws.prompter.shown.clear();
        QTest::keyClick(dlg->EdtAddMoney, Qt::Key_PageDown);
        // QVERIFY and QCOMPARE return without a value on failure, which a lambda returning a bill
        // number cannot do, so each sits in its own lambda. After the save the dialog is closed.
        [&] { QVERIFY(!dlg->isVisible()); }();
        [&] { QCOMPARE(dlg->Saved, QStringLiteral("y")); }();
        return dlg->dbcwBillID->text();
    };
    // Two receipts in a row: each asks once, says where its file went, and the file holds the bill
    // number.
    for (int n = 1; n <= 2; ++n) {
        const QString bill = recharge();
        QCOMPARE(answer.asked.size(), n);
        QCOMPARE(d.ws.prompter.texts(), (QStringList{QStringLiteral("充值成功!"), answer.told(n)}));
        QCOMPARE(d.ws.prompter.shown.last().title, QStringLiteral("提示"));
        QCOMPARE(d.ws.prompter.shown.last().icon, Prompter::Icon::Information);
        const QString text = pdfText(answer.file(n));
        QVERIFY2(text.contains(bill), qPrintable(text));
    }
    QVERIFY(d.pdfs().isEmpty()); // nothing went to a folder no one chose

    // Declined: saved, no file, nothing said beyond the recharge.
    answer.accept = false;
    // A declined question still leaves the recharge, the third, in the log, and no third file is
    // written.
    recharge();
    QCOMPARE(answer.asked.size(), 3);
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("充值成功!")});
    QVERIFY(!QFileInfo::exists(answer.file(3)));
    QCOMPARE(d.ws.db().scalar(recharges, {card}).toInt(), before + 3);

    // This computer prints no receipt: not even asked.
    answer.accept = true;
    // With receipts off on this computer the question is not asked, so the count stays at 3.
    d.ws.db().exec(QStringLiteral("UPDATE SN_LocalConfig SET isEnterNumberInput = 'n'"));
    d.ws.ctx->openLocalConfig();
    recharge();
    QCOMPARE(answer.asked.size(), 3);
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("充值成功!")});
}

QTEST_MAIN(TestRechargeDialogs)
#include "tst_rechargedialogs.moc"
