// The card services window as a manager uses it: the bar's rights, a card
// reported lost and re-issued from the service window, a points change
// from the points dialog, the two lists with their filters, the reset's
// double questions.
#include "core/DataModules.h"
#include "core/Money.h"
#include "members/ui/UntHY_AddReduceJiFen.h"
#include "members/ui/UntHY_CardAssistant.h"
#include "members/ui/UntHY_CardAssistantDetail.h"
#include "tests/fixtures/ExportDialogAnswer.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

struct ServicesDesk
{
    // ws is built from t, which works only because t is declared above ws in the field list; t is
    // therefore constructed first, and reordering the fields would hand the Workstation a database
    // not yet set up.
    ServicesDesk() : ws(t)
    {
        keys = addSampleCards(ws.db());
        // grant() takes the operator key from the session this login sets, and every test
        // constructs the desk, and so logs in, before granting.
        ws.loginAs(QStringLiteral("002"));
        // Pins the clock so that every row and default date the window takes from it is the same
        // on each run.
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    }
    // Writes one Sys_popedom row tying the logged-in operator to the module id right, its serial
    // being T plus the number: grant(806) inserts (T806, operator key, 806). Every test grants
    // before it calls open().
    void grant(int right)
    {
        ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                     {QStringLiteral("T%1").arg(right), ws.ctx->session.opLsh(), right});
    }
    // The window with its dialogs handed to `onModal` instead of shown.
    std::unique_ptr<TFrmHY_CardAssistant> open()
    {
        auto w = std::make_unique<TFrmHY_CardAssistant>(*ws.ctx);
        // The unique_ptr owns the window, so delete-on-close must be off; otherwise closing it
        // would delete it under the pointer, and the pointer's own delete would run a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Replaces the modal run. Each dialog's class name goes into opened without its namespace,
        // so lumba::members::TFrmHY_AddReduceJiFen becomes TFrmHY_AddReduceJiFen. The dialog is
        // then shown without blocking, made active and passed to onModal, and the window gets 0
        // back. onModal is read at each call, so a test may set it after open().
        w->runModal = [this](TFrmPub_UntLogoForm *f) {
            opened << QString::fromLatin1(f->metaObject()->className()).section(QStringLiteral("::"), -1);
            f->show();
            // Making the dialog the active window gives key clicks and QApplication::focusWidget()
            // a real focus to work with; the tests' focus assertions depend on it.
            QApplication::setActiveWindow(f);
            if (onModal)
                onModal(f);
            return 0;
        };
        w->show();
        // qFatal stops the whole run, since clicks on a window that never got exposed would test
        // nothing.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("window not shown");
        return w;
    }
    // Reads the first column of the first row as an int; the tests use it with COUNT(*) queries.
    int count(const QString &sql) { return ws.db().scalar(sql).toInt(); }

    // Owns the test database; members are destroyed in reverse order, so it outlives ws.
    TestDb t;
    Workstation ws;
    SampleCards keys;
    // Names of the dialogs opened, in order; rights() clears it before each button.
    QStringList opened;
    // With no handler set, a dialog is only shown and runModal returns at once, with nothing typed
    // or saved.
    std::function<void(TFrmPub_UntLogoForm *)> onModal;
};

void typeInto(QWidget *w, const QString &text)
{
    // Focus first, then real key events: unlike setText, this goes through the widget's key
    // handling, and keyClicks appends to whatever text is already there.
    w->setFocus();
    QTest::keyClicks(w, text);
}

} // namespace

class TestCardServicesWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void rights_data();
    void rights();
    void lossAndReissueFromTheWindow();
    void detailRefusesAndCloses();
    void pointsChangeShowsItsRow();
    void filters_data();
    void filters();
    void resetAsksTwicePerKind();
    void printAndExportLeaveOutChipNumbers();
    void fitsTheScreen();
};

// The window docked on a 1024 x 768 screen, the re-issue page and the
// points dialog (pictures with LUMBA_SCREENSHOT_DIR).
// The service log's chip numbers are hidden in its grid: a card reader
// sends them to pay, so neither the printed list nor the exported file
// carries them; the face numbers are there.
void TestCardServicesWindow::printAndExportLeaveOutChipNumbers()
{
    // Only one log row is written here, and no right is granted for the find, export or print
    // handlers called below.
    ServicesDesk d;
    // One loss row written straight into the table: CardCode holds the chip number IC0001 and
    // CardName the face number F0001, the two values the export and the print must treat
    // differently.
    d.ws.db().exec(QStringLiteral("INSERT INTO HY_CardAssistant (HotelID, OpFlag, CardCode, CardName, CardTypeID, CreateDate, "
                                  "Operator, Memo) VALUES ('01', 'GuaShi', 'IC0001', 'F0001', 'IdCard', '2024-03-05', '收银员', "
                                  "'顾客来电')"));
    auto w = d.open();
    // The find handler is called directly; it loads the log model and also brings the log page
    // forward, as the next check shows.
    w->btnFindLogClick();
    QCOMPARE(w->logModel()->rowCount(), 1);
    QCOMPARE(w->pgcMain->currentWidget(), w->tsLog);

    // The export goes into the test's own directory, so each run writes a fresh file.
    const QString csv = QDir(d.t.dir()).filePath(QStringLiteral("log.csv"));
    // The answer is arranged before the click, because the test reads the file right after
    // btnExpJFClick returns.
    answerExportDialog(csv, ExportFormat::Csv);
    w->btnExpJFClick();
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString exported = QString::fromUtf8(file.readAll());
    // The face number and the memo must be in the file, while the chip number and its column
    // heading, checked just below, must not.
    QVERIFY2(exported.contains(QStringLiteral("F0001")) && exported.contains(QStringLiteral("顾客来电")), qPrintable(exported));
    QVERIFY2(!exported.contains(QStringLiteral("IC0001")), qPrintable(exported));
    QVERIFY(!exported.contains(QStringLiteral("卡号(卡芯编号)")));

    // With PrintToPdfFolder set, the test expects btnPrintJFClick to return the path of a PDF it
    // wrote; an empty path would mean nothing was printed.
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"),
                          QDir(d.t.dir()).filePath(QStringLiteral("prints")));
    const QString pdf = w->btnPrintJFClick();
    QVERIFY(!pdf.isEmpty());
    const QString printed = pdfText(pdf);
    // The report title and the face number are in the printed text, and the chip number is not.
    QVERIFY2(printed.contains(QStringLiteral("卡挂失补失明细表")) && printed.contains(QStringLiteral("F0001")), qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("IC0001")), qPrintable(printed));
}

void TestCardServicesWindow::fitsTheScreen()
{
    ServicesDesk d;
    // Rights for the service buttons, the re-issue and the points dialog, as in the rights table,
    // so all three dialogs below open.
    d.grant(806);
    d.grant(39);
    d.grant(40);
    auto w = d.open();
    QVERIFY(fitsDocked(w.get()));
    // One handler serves all three clicks, told apart by the dialog's class. The order matters:
    // the points dialog looks up NEW01, the chip number the re-issue has just saved.
    d.onModal = [&](TFrmPub_UntLogoForm *f) {
        auto *detail = qobject_cast<TFrmHY_CardAssistantDetail *>(f);
        auto *points = qobject_cast<TFrmHY_AddReduceJiFen *>(f);
        if (detail) {
            TFrmHY_CardAssistantDetail::Page &p = detail->page();
            p.EdtCardCode->setText(QStringLiteral("F0001"));
            // Calls the lookup directly instead of pressing Enter, so the page is filled before
            // its size is checked and its picture taken.
            detail->ShowCardOfNumber(QStringLiteral("F0001"));
            // Only pages with new-card fields have these editors; on the loss page they are null.
            if (p.EdtNewCardCode) {
                p.EdtNewCardCode->setText(QStringLiteral("NEW01"));
                p.EdtNewFaceID->setText(QStringLiteral("N0001"));
            }
            QVERIFY(detail->minimumSizeHint().width() <= 1024 && detail->minimumSizeHint().height() <= 768);
            // The service code in the picture's name keeps the loss and re-issue pictures apart.
            lookAtScreen(detail, QStringLiteral("TFrmHY_CardAssistantDetail_") + detail->ServiceCode);
            detail->BtnSave->click();
        }
        if (points) {
            points->EdtCardCode->setText(QStringLiteral("NEW01"));
            // Loads the card found by the chip number in EdtCardCode, here the re-issued card.
            points->ShowCardOfChip();
            points->EdtJiFen->setText(QStringLiteral("50"));
            QVERIFY(points->minimumSizeHint().width() <= 1024 && points->minimumSizeHint().height() <= 768);
            lookAtScreen(points, QStringLiteral("TFrmHY_AddReduceJiFen"));
            points->BtnSave->click();
        }
    };
    // Loss, then re-issue, then points: each click runs the handler above to its end before the
    // next line.
    w->btnGuaShi->click();
    w->btnBuKa->click();
    w->btnAddJF->click();
    // One points change is listed; the log page, brought forward for its picture, holds the loss
    // and the re-issue.
    QCOMPARE(w->pointsModel()->rowCount(), 1);
    w->pgcMain->setCurrentWidget(w->tsLog);
    lookAtScreen(w.get(), QStringLiteral("TFrmHY_CardAssistant"));
    QCOMPARE(w->logModel()->rowCount(), 2);
}

void TestCardServicesWindow::rights_data()
{
    QTest::addColumn<QList<int>>("rights");
    QTest::addColumn<QStringList>("allowed"); // buttons that open their dialog
    // The five buttons that right 806 alone opens; re-issue, end date and the two points buttons
    // each need a right of their own.
    const QStringList services{"btnGuaShi", "btnJiHuo", "btnKaStop", "btnKaOK", "btnCardUpdate"};
    // With no rights, every one of the nine buttons must show the refusal.
    QTest::newRow("none") << QList<int>{} << QStringList{};
    QTest::newRow("806 only") << QList<int>{806} << services;
    QTest::newRow("39: re-issue") << QList<int>{39} << QStringList{"btnBuKa"};
    QTest::newRow("41: end date") << QList<int>{41} << QStringList{"btnAdd"};
    QTest::newRow("40: points") << QList<int>{40} << QStringList{"btnAddJF", "btnJiFenTo0"};
}

void TestCardServicesWindow::rights()
{
    QFETCH(QList<int>, rights);
    QFETCH(QStringList, allowed);
    ServicesDesk d;
    for (int r : rights)
        d.grant(r);
    auto w = d.open();
    // All nine buttons are pressed in every row, so each row checks the refusals as well as the
    // buttons it allows.
    const QStringList all{"btnGuaShi", "btnJiHuo", "btnBuKa", "btnKaStop", "btnKaOK", "btnAdd", "btnCardUpdate", "btnAddJF", "btnJiFenTo0"};
    for (const QString &name : all) {
        // Cleared before each button, so the refusal and the opened dialog are those of this click
        // only.
        d.opened.clear();
        d.ws.prompter.clear();
        auto *b = w->findChild<QPushButton *>(name);
        QVERIFY2(b, qPrintable(name));
        b->click();
        // A refusal is recognised by the warning text the prompter showed.
        const bool refused = d.ws.prompter.texts().contains(QStringLiteral("没有权限,请与系统管理员联系!"));
        QCOMPARE(refused, !allowed.contains(name));
        if (refused) {
            // A refusal is shown as a warning, and no dialog gets opened.
            QCOMPARE(d.ws.prompter.shown.first().icon, Prompter::Icon::Warning);
            QVERIFY(d.opened.isEmpty());
        } else if (name != QLatin1String("btnJiFenTo0")) {
            QCOMPARE(d.opened.size(), 1);
        }
    }
}

// A card reported lost by its face number, then re-issued by its old
// face number onto a new stripe card; each row shows on the log page.
void TestCardServicesWindow::lossAndReissueFromTheWindow()
{
    // 806 for the loss button, 39 for the re-issue.
    ServicesDesk d;
    d.grant(806);
    d.grant(39);
    auto w = d.open();
    // The same handler runs for both clicks and picks its fields by the page's service code.
    d.onModal = [&](TFrmPub_UntLogoForm *f) {
        auto *detail = qobject_cast<TFrmHY_CardAssistantDetail *>(f);
        QVERIFY(detail);
        TFrmHY_CardAssistantDetail::Page &p = detail->page();
        QVERIFY(p.sheet->isVisible());
        typeInto(p.EdtCardCode, QStringLiteral("F0001"));
        // Enter looks the card up by its face number and fills in the holder name and the end
        // date.
        QTest::keyClick(p.EdtCardCode, Qt::Key_Return);
        QCOMPARE(p.EdtClientName->text(), QStringLiteral("张三"));
        QCOMPARE(p.EdtEndDate->text(), QStringLiteral("2025-01-01"));
        QCOMPARE(QApplication::focusWidget(), p.EdtCardCode); // Enter moves nowhere
        // The re-issue needs the new card's chip and face numbers; the loss takes only a memo.
        if (detail->ServiceCode == CardServiceCode::BuKa) {
            typeInto(p.EdtNewCardCode, QStringLiteral("NEW01"));
            typeInto(p.EdtNewFaceID, QStringLiteral("N0001"));
        } else {
            p.EdtMemo->setText(QStringLiteral("顾客来电"));
        }
        detail->BtnSave->click();
        // Saved turns to y only after a successful save; detailRefusesAndCloses shows it stays n
        // when the dialog is left with Escape.
        QCOMPARE(detail->Saved, QStringLiteral("y"));
    };
    w->btnGuaShi->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    // The lost card is marked g, the status the codes test captions as lost.
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT isBlankOut FROM HY_Member WHERE CardCode = 'IC0001'")).toString(),
             QStringLiteral("g"));
    // After a save the window shows its log page with the new row.
    QCOMPARE(w->pgcMain->currentWidget(), w->tsLog);
    QCOMPARE(w->logModel()->rowCount(), 1);
    w->btnBuKa->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(d.opened, (QStringList{"TFrmHY_CardAssistantDetail", "TFrmHY_CardAssistantDetail"}));
    // The new chip number NEW01 is in the member table after the re-issue, and the test expects it
    // with status g.
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT isBlankOut FROM HY_Member WHERE CardCode = 'NEW01'")).toString(),
             QStringLiteral("g"));
    // The assertions below take row 0 as the loss and row 1 as the re-issue.
    QCOMPARE(w->logModel()->rowCount(), 2);
    const QModelIndex op = w->logModel()->index(1, int(TFrmHY_CardAssistant::LogColumn::OpFlag));
    QCOMPARE(op.data().toString(), QStringLiteral("补卡"));
    // The loss row keeps the number it was found by (the face number):
    // only rows kept by the chip number follow the card.
    QCOMPARE(w->logModel()->index(0, int(TFrmHY_CardAssistant::LogColumn::CardName)).data().toString(), QStringLiteral("F0001"));
    QCOMPARE(w->logModel()->index(0, int(TFrmHY_CardAssistant::LogColumn::OpFlag)).data().toString(), QStringLiteral("卡挂失"));
}

// Refusals keep the dialog open and write nothing; closing writes nothing.
void TestCardServicesWindow::detailRefusesAndCloses()
{
    ServicesDesk d;
    // Built directly, without the window, so no right is checked and no runModal is involved;
    // delete-on-close is off because the dialog lives on the stack.
    TFrmHY_CardAssistantDetail detail(*d.ws.ctx);
    detail.setAttribute(Qt::WA_DeleteOnClose, false);
    // The card update page has both the new-card fields and the card type list checked below.
    detail.ServiceCode = CardServiceCode::CardUpdate;
    detail.show();
    QVERIFY(QTest::qWaitForWindowExposed(&detail));
    TFrmHY_CardAssistantDetail::Page &p = detail.page();
    // At least four types are offered and none is preselected, so the card-type check below can
    // fail.
    QVERIFY(p.EdtCardType->count() >= 4);
    QCOMPARE(p.EdtCardType->currentIndex(), -1);
    // With nothing entered, the first check asks for a card number.
    detail.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请输入卡面编号/卡芯编号!"));
    typeInto(p.EdtCardCode, QStringLiteral("F0004"));
    QTest::keyClick(p.EdtCardCode, Qt::Key_Return);
    // Looking up F0004, the card whose chip number is JC0001, copies its end date into the new end
    // date.
    QCOMPARE(p.EdtNewEndDate->date(), QDate(2025, 1, 1));
    typeInto(p.EdtNewCardCode, QStringLiteral("JC0001"));
    typeInto(p.EdtNewFaceID, QStringLiteral("N4"));
    // The checks run in a fixed order: the missing card type is reported first, and the equal chip
    // numbers only on the next save, once a type is chosen.
    detail.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请选择卡类型!"));
    p.EdtCardType->setCurrentIndex(0);
    detail.BtnSave->click();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("原卡与新卡的卡芯编号不能相同!"));
    QVERIFY(detail.isVisible());
    // Typing X appends to F0004; setText then replaces the whole text, so Enter looks up NOCARD
    // and finds no card.
    typeInto(p.EdtCardCode, QStringLiteral("X"));
    p.EdtCardCode->setText(QStringLiteral("NOCARD"));
    QTest::keyClick(p.EdtCardCode, Qt::Key_Return);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("不存在该卡!"));
    // Escape closes the dialog without saving: Saved stays n and the service table is still empty.
    QTest::keyClick(&detail, Qt::Key_Escape);
    QVERIFY(!detail.isVisible());
    QCOMPARE(detail.Saved, QStringLiteral("n"));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardAssistant")), 0);
}

void TestCardServicesWindow::pointsChangeShowsItsRow()
{
    ServicesDesk d;
    // Right 40 opens the points dialog.
    d.grant(40);
    auto w = d.open();
    d.onModal = [&](TFrmPub_UntLogoForm *f) {
        auto *dlg = qobject_cast<TFrmHY_AddReduceJiFen *>(f);
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("积分管理"));
        // A bill number is already assigned when the dialog opens.
        QVERIFY(!dlg->billNo().isEmpty());
        // Enter finds by chip number only.
        typeInto(dlg->EdtCardCode, QStringLiteral("F0001"));
        QTest::keyClick(dlg->EdtCardCode, Qt::Key_Return);
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("不存在该卡!"));
        dlg->EdtCardCode->setText(QStringLiteral("IC0001"));
        QTest::keyClick(dlg->EdtCardCode, Qt::Key_Return);
        // Enter with chip IC0001 loads its points, 100, and moves the focus to the amount field.
        QCOMPARE(dlg->EdtOldJiFen->text(), QStringLiteral("100"));
        QCOMPARE(QApplication::focusWidget(), dlg->EdtJiFen);
        // Types 1a into the focused amount field; a non-number is refused when saving.
        QTest::keyClicks(dlg->EdtJiFen, QStringLiteral("1a"));
        dlg->BtnSave->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("加减积分请输入数字!"));
        // 100 plus -150 leaves -50, below zero, and the save below accepts it.
        dlg->EdtJiFen->setText(QStringLiteral("-150"));
        // Saving also finds the card by its face number.
        dlg->EdtCardCode->setText(QStringLiteral("F0001"));
        dlg->BtnSave->click();
        QCOMPARE(d.ws.prompter.last(), QStringLiteral("操作成功!"));
    };
    w->btnAddJF->click();
    // The card ends at 100 - 150 = -50 points.
    QCOMPARE(Money::fromVariant(d.ws.db().scalar(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'IC0001'"))),
             Money::fromDouble(-50));
    // After the change the window shows its points page, with the new row's value formatted to two
    // decimals.
    QCOMPARE(w->pgcMain->currentWidget(), w->tsJF);
    QCOMPARE(w->pointsModel()->rowCount(), 1);
    QCOMPARE(w->pointsModel()->index(0, int(TFrmHY_CardAssistant::PointsColumn::NowJiFenValue)).data().toString(),
             QStringLiteral("-50.00"));
    // The print title of this page is the points report title with an empty second line.
    QCOMPARE(w->printTitle(), (QStringList{QStringLiteral("卡积分加减明细表"), QString()}));
}

void TestCardServicesWindow::filters_data()
{
    // Each row gives the text typed into both number filters, then the expected rows of the
    // service log and of the points list.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("logRows");
    QTest::addColumn<int>("pointsRows");
    // Without a filter, the log leaves out the JC0001 row dated before the start date, and the
    // points list leaves out P3 of another store and P4, a recharge.
    QTest::newRow("none") << "" << 2 << 2;
    // F0001 matches one log row by its face number, and P1 by its face number.
    QTest::newRow("face number") << "F0001" << 1 << 1;
    QTest::newRow("chip number") << "JF0001" << 1 << 1;
    // The log rows carry no holder name, so only the points list matches the name, with P1.
    QTest::newRow("holder's name: points only") << "张三" << 0 << 1;
    // The percent sign is taken as text: no number holds F%, so no row matches, where a LIKE
    // pattern would match every number starting with F.
    QTest::newRow("a LIKE pattern is no pattern") << "F%" << 0 << 0;
}

void TestCardServicesWindow::filters()
{
    QFETCH(QString, filter);
    QFETCH(int, logRows);
    QFETCH(int, pointsRows);
    ServicesDesk d;
    Db &db = d.ws.db();
    // Log rows with the chip number in CardCode and the face number in CardName, the same layout
    // as the loss row in printAndExportLeaveOutChipNumbers.
    const QString service = QStringLiteral("INSERT INTO HY_CardAssistant (HotelID, OpFlag, CardCode, CardName, CardTypeID, CreateDate) "
                                           "VALUES ('02', 'GuaShi', ?, ?, 'IdCard', ?)");
    db.exec(service, {"F0001", "F0001", "2024-03-05"});
    db.exec(service, {"JF0001", "F0003", "2024-03-04"});
    db.exec(service, {"JC0001", "F0004", "2024-02-01"}); // before the dates
    const QString points = QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, OpTypeFlag, CardCode, CardFaceID, ClientName, "
                                          "CheckoutDate) VALUES (?, ?, ?, ?, ?, ?, ?)");
    db.exec(points, {"P1", "01", "JF", "IC0001", "F0001", "张三", "2024-03-05"});
    db.exec(points, {"P2", "01", "JF", "JF0001", "F0003", "李四", "2024-03-04"});
    db.exec(points, {"P3", "02", "JF", "IC0001", "F0001", "张三", "2024-03-05"}); // another store
    db.exec(points, {"P4", "01", "CZ", "IC0001", "F0001", "张三", "2024-03-05"}); // a recharge
    auto w = d.open();
    // Start dates of 2024-03-01 keep the March rows and leave out the February one.
    w->EdtLogStartDate->setDate(QDate(2024, 3, 1));
    w->EdtJFStartDate->setDate(QDate(2024, 3, 1));
    // The same text goes into both lists' number fields; each list is searched with its own
    // button.
    w->EdtLogCardCode->setText(filter);
    w->EdtCardCode->setText(filter);
    w->btnFindLog->click();
    QCOMPARE(w->logModel()->rowCount(), logRows);
    w->btnFindJF->click();
    QCOMPARE(w->pointsModel()->rowCount(), pointsRows);
}

void TestCardServicesWindow::resetAsksTwicePerKind()
{
    ServicesDesk d;
    // Right 40 unlocks the reset button.
    d.grant(40);
    auto w = d.open();
    // Stored value: yes, yes; points card: yes, no; count: no; time period:
    // no; on account: yes, yes.
    d.ws.prompter.answers = {true, true, true, false, false, false, true, true};
    // Each kind is asked once, and a second time only after a yes, so these eight answers produce
    // exactly eight questions; only kinds answered yes twice are reset.
    w->btnJiFenTo0->click();
    QStringList questions;
    for (const auto &s : d.ws.prompter.shown) {
        // Every prompt is a question with No as its default.
        QVERIFY(s.question);
        QVERIFY(s.defaultNo);
        questions << s.text;
    }
    QCOMPARE(questions, (QStringList{"充值卡的积分全部归零吗", "充值卡的积分全部归零吗", "积分卡的积分全部归零吗",
                                     "积分卡的积分全部归零吗", "计次卡的积分全部归零吗", "时段卡的积分全部归零吗",
                                     "挂帐客户的积分全部归零吗", "挂帐客户的积分全部归零吗"}));
    Db &db = d.ws.db();
    // The stored-value card and the on-account client were confirmed twice and end at zero; the
    // points card, refused at its second question, keeps its 500.
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'IC0001'"))), Money());
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT NowJiFen FROM HY_Member WHERE CardCode = 'JF0001'"))),
             Money::fromDouble(500));
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT NowJiFen FROM HY_QianYueKF WHERE WldwID = 'GZ0001'"))), Money());
    // The test expects two log rows marked with the reset's shift name, as many as the kinds that
    // were reset.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE BanCiName = '积分归零'")), 2);
}

QTEST_MAIN(TestCardServicesWindow)
#include "tst_cardserviceswindow.moc"
