// The quick-order window: a group sent out from the keyboard, its keys,
// the reset of F12, the answer to the opener, the slips and the openers
// that the console and the clock room use.
#include "core/IniFile.h"
#include "core/Rights.h"
#include "core/ui/BillWindows.h"
#include "dispatch/QueueKinds.h"
#include "frontdesk/ui/ConsoleWindows.h"
#include "frontdesk/ui/UntMz_QuickBuyItem.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "tests/dispatch/ChoiceFixture.h"
#include "tests/frontdesk/ConsoleFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

namespace {

// Fixture shared by every test: on top of ChoiceDesk it adds place B01 (room type R9, four beds),
// turns hand ordering on, sends printed slips to a PDF folder and turns printing after an order
// on. init builds a fresh one for each test and cleanup drops it.
struct QuickWindowDesk : ChoiceDesk
{
    QuickWindowDesk()
    {
        // Creates a symbolic link named ReportFile inside the test's temporary directory, pointing
        // at the build's report directory.
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(t.dir()).filePath(QStringLiteral("ReportFile")));
        // printed() counts the PDFs that end up in this folder, so each test starts with it empty.
        folder = QDir(t.dir()).filePath(QStringLiteral("printed"));
        ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
        addRoomType(db(), QStringLiteral("R9"), QStringLiteral("足疗房"), QStringLiteral("MZ"));
        PlaceSeed b01{QStringLiteral("B01"), QStringLiteral("B01房"), QStringLiteral("R9")};
        b01.BedNumber = 4;
        addPlace(db(), b01);
        // Each UPDATE is followed by a reload of the cached query, so the window opened later
        // reads the new value.
        db().exec(QStringLiteral("UPDATE SN_config SET isOpenHandXd = 'y'"));
        ws.ctx->Mz_Dm->qrySys_config.reload();
        // Printing after an order is on by default; pageDownSavesAndCloses switches it off before
        // opening the window.
        setPrintAfterOrder(QStringLiteral("y"));
    }
    // Writes the flag and reloads the local-config query; tests call it before open() so the
    // window starts with the new setting.
    void setPrintAfterOrder(const QString &flag)
    {
        db().exec(QStringLiteral("UPDATE SN_LocalConfig SET isPrintCGDAfterXd = ?"), {flag});
        ws.ctx->Mz_Dm->qrySys_LocalConfig.reload();
    }
    // The window is given its mode before show(); startingKind expects some modes to be rewritten
    // to "ZF" once the window is open. askNumber is stubbed to answer "n" so no number prompt
    // stops a test; the pad test sets it back to null.
    std::unique_ptr<TFrmMz_QuickBuyItem> open(const QString &mode = {})
    {
        auto w = std::make_unique<TFrmMz_QuickBuyItem>(*ws.ctx);
        w->QuickMode = mode;
        w->askNumber = [] { return QStringLiteral("n"); };
        w->show();
        // Makes the window active so the key clicks sent by the tests reach its focus widget.
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // QDir::entryList on a missing folder returns an empty list, so nothing printed yet counts as
    // 0.
    int printed() const { return int(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size()); }
    // Counts the rows in CY_BuyDish, one for each technician line the window saved.
    int lines() { return count(QStringLiteral("CY_BuyDish")); }

    QString folder;
};

// With LUMBA_SCREENSHOT_DIR set, pictures of the window and of the whole
// screen (under a real display) are written there.
void snap(QWidget *w, const QString &name)
{
    // Without the variable, snap does nothing, so normal runs write no pictures.
    const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // The short wait lets pending paints finish before the window is grabbed.
    QTest::qWait(300);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    // A whole-screen grab is only tried on the xcb platform, where a real display exists.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        w->screen()->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral("_screen.png")));
}

// Return after the text is what the tests rely on to move focus on to the next box.
void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class TestQuickWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Dropping the desk after each test means no database rows or temporary files carry over to
    // the next one.
    void cleanup() { m_desk.reset(); }

    void groupOfThreeFromTheKeyboard();
    void escapeAfterNoSaveAnswersNo();
    void pageDownSavesAndCloses();
    void startingKind_data();
    void startingKind();
    void refusalShowsTheCardBox();
    void tickOfAHandIsKeptInTheHandRow();
    void openersOfConsoleAndClockRoom();
    void openerTestsTheRight();
    void technicianPadReplacesTheLastCode_data();
    void technicianPadReplacesTheLastCode();

private:
    QuickWindowDesk &d() { return *m_desk; }
    std::unique_ptr<QuickWindowDesk> m_desk;
};

void TestQuickWindow::init()
{
    // Checked before the desk is built, because the desk's constructor writes to the database.
    LUMBA_REQUIRE_DB();
    m_desk = std::make_unique<QuickWindowDesk>();
}

// Walks one whole order by keyboard. Code "100" matches two items and "1001" narrows the list to
// one. A women count of 2 fills in 101+102, and a men count of 1 adds 103. F12 then saves three
// lines, each with queue status 1, and prints three PDFs.
void TestQuickWindow::groupOfThreeFromTheKeyboard()
{
    auto w = d().open();
    QCOMPARE(w->CurShiftKind, dispatch::ShiftKind::LunZhong);
    QVERIFY(w->EdtCardSn->isHidden());
    typeInto(w->EdtRoomCode, QStringLiteral("B01"));
    QCOMPARE(w->focusWidget(), w->EdtItemCode);
    QTest::keyClicks(w->EdtItemCode, QStringLiteral("100"));
    // Panel 1 holds the item list while an item code is being typed; panel 2 holds the technician
    // list.
    QCOMPARE(w->panels->currentIndex(), 1);
    QCOMPARE(w->GridItems->model()->rowCount(), 2);
    QTest::keyClick(w->EdtItemCode, '1');
    QCOMPARE(w->GridItems->model()->rowCount(), 1);
    QTest::keyClick(w->EdtItemCode, Qt::Key_Return);
    QCOMPARE(w->focusWidget(), w->EdtWomen);
    QCOMPARE(w->panels->currentIndex(), 2);
    QCOMPARE(w->ListSexFilter, TechnicianFilter::Women);
    QTest::keyClicks(w->EdtWomen, QStringLiteral("2"));
    QTest::keyClick(w->EdtWomen, Qt::Key_Return);
    QCOMPARE(w->EdtWaiterCode->text(), QStringLiteral("101+102"));
    QCOMPARE(w->focusWidget(), w->EdtMen);
    QTest::keyClicks(w->EdtMen, QStringLiteral("1"));
    QTest::keyClick(w->EdtMen, Qt::Key_Return);
    QCOMPARE(w->EdtWaiterCode->text(), QStringLiteral("101+102+103"));
    QCOMPARE(w->focusWidget(), w->btnSaveClose);
    snap(w.get(), QStringLiteral("quick_before_save"));

    QTest::keyClick(w.get(), Qt::Key_F12);
    // An empty prompter list shows that no message was raised during the save.
    QCOMPARE(d().ws.prompter.texts(), QStringList());
    QCOMPARE(w->QuickResult, QStringLiteral("y"));
    QCOMPARE(d().lines(), 3);
    for (const QString &code : {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")})
        QCOMPARE(d().status(d().sample.footQueue, code), 1);
    QCOMPARE(d().printed(), 3);
    // When screenshots are asked for, the printed slips are copied next to them with a quick_
    // prefix.
    if (const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR"); !dir.isEmpty())
        for (const QString &pdf : QDir(d().folder).entryList({QStringLiteral("*.pdf")}, QDir::Files))
            QFile::copy(QDir(d().folder).filePath(pdf), QDir(dir).filePath(QStringLiteral("quick_") + pdf));
    // F12 empties the place, item and technicians; the counts stay.
    QVERIFY(w->isVisible());
    QCOMPARE(w->EdtRoomCode->text(), QString());
    QCOMPARE(w->EdtItemCode->text(), QString());
    QCOMPARE(w->EdtWaiterCode->text(), QString());
    QCOMPARE(w->EdtWomen->text(), QStringLiteral("2"));
    QCOMPARE(w->EdtMen->text(), QStringLiteral("1"));
    QCOMPARE(w->chosenQueue(), QString());
    QCOMPARE(w->focusWidget(), w->EdtRoomCode);
    QVERIFY(w->btnSaveClose->isEnabled());
    QVERIFY(w->btnSaveContinue->isEnabled());
    typeInto(w->EdtRoomCode, QStringLiteral("B01"));
    w->panels->setCurrentIndex(0);
    // The one row in the hand grid is the order just saved on B01.
    QCOMPARE(w->GridHands->model()->rowCount(), 1);
    snap(w.get(), QStringLiteral("quick_after_save"));
    // The next order picks its queue again from the item.
    w->EdtItemCode->setText(QStringLiteral("1001"));
    w->EdtWomen->setFocus();
    QCOMPARE(w->focusWidget(), w->EdtWomen);
    QCOMPARE(w->chosenQueue(), d().sample.footQueue);
    // The three plates left the free list.
    w->chooseQueue(d().sample.footQueue);
    QCOMPARE(w->panels->currentIndex(), 2);
    // Two free technicians are left in the foot queue after three were taken.
    QCOMPARE(w->GridWaiters->model()->rowCount(), 2);
    snap(w.get(), QStringLiteral("quick_queue_after_save"));

    // Leaving afterwards still tells the opener that something was saved.
    QTest::keyClick(w->EdtRoomCode, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->QuickResult, QStringLiteral("y"));
}

// Closing with nothing saved leaves the opener's answer at "n".
void TestQuickWindow::escapeAfterNoSaveAnswersNo()
{
    auto w = d().open();
    QTest::keyClick(w->EdtRoomCode, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->QuickResult, QStringLiteral("n"));
}

// Fills the boxes directly and saves with PageDown from the technician box. With printing off, one
// line is stored, no PDF appears, and the window closes with "y".
void TestQuickWindow::pageDownSavesAndCloses()
{
    d().setPrintAfterOrder(QStringLiteral("n"));
    auto w = d().open();
    w->EdtRoomCode->setText(QStringLiteral("B01"));
    w->EdtItemCode->setText(QStringLiteral("1001"));
    w->EdtWomen->setText(QStringLiteral("1"));
    w->EdtMen->setText(QStringLiteral("0"));
    w->EdtWaiterCode->setText(QStringLiteral("102"));
    QTest::keyClick(w->EdtWaiterCode, Qt::Key_PageDown);
    QCOMPARE(d().ws.prompter.texts(), QStringList());
    QVERIFY(!w->isVisible());
    QCOMPARE(w->QuickResult, QStringLiteral("y"));
    QCOMPARE(d().lines(), 1);
    QCOMPARE(d().printed(), 0);
}

// Columns: the opening mode, the kind expected at start, QuickMode after opening, and the index in
// btnKinds of the checked button. For example, "CW" starts as LiuPai, the mode becomes "ZF", and
// button 3 is checked.
void TestQuickWindow::startingKind_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("modeAfter");
    QTest::addColumn<int>("button");
    QTest::newRow("console") << QString() << dispatch::ShiftKind::LunZhong << QString() << 0;
    QTest::newRow("clock room") << "ZF" << dispatch::ShiftKind::LunZhong << "ZF" << 0;
    QTest::newRow("outside booking") << "CW" << dispatch::ShiftKind::LiuPai << "ZF" << 3;
    QTest::newRow("inside booking") << "CN" << dispatch::ShiftKind::LiuPai << "ZF" << 3;
    QTest::newRow("called") << "CZ" << dispatch::ShiftKind::CallZhong << "ZF" << 4;
}

void TestQuickWindow::startingKind()
{
    QFETCH(QString, mode);
    QFETCH(QString, kind);
    QFETCH(QString, modeAfter);
    QFETCH(int, button);
    auto w = d().open(mode);
    QCOMPARE(w->CurShiftKind, kind);
    QCOMPARE(w->QuickMode, modeAfter);
    QVERIFY(w->btnKinds.at(button)->isChecked());
    QCOMPARE(w->btnKinds.at(3)->text(), QStringLiteral("      [F4] 场外预约"));
    // Whatever the starting mode, F2 switches to DianZhong and checks button 1.
    QTest::keyClick(w->EdtRoomCode, Qt::Key_F2);
    QCOMPARE(w->CurShiftKind, dispatch::ShiftKind::DianZhong);
    QVERIFY(w->btnKinds.at(1)->isChecked());
}

// With isInputCardHao set to 's', a save without a card number is refused. The prompt is shown,
// the window stays open, the card box appears with focus, and neither CY_BuyDish nor CY_OpenDisk
// gets a row. After H18 is entered, the same key saves, and the number is stored in DishCardSn.
void TestQuickWindow::refusalShowsTheCardBox()
{
    d().db().exec(QStringLiteral("UPDATE SN_config SET isInputCardHao = 's'"));
    d().ws.ctx->Mz_Dm->qrySys_config.reload();
    auto w = d().open();
    w->EdtRoomCode->setText(QStringLiteral("B01"));
    w->EdtItemCode->setText(QStringLiteral("1001"));
    w->EdtWomen->setText(QStringLiteral("1"));
    w->EdtWaiterCode->setText(QStringLiteral("101"));
    QTest::keyClick(w->EdtWaiterCode, Qt::Key_PageDown);
    QCOMPARE(d().ws.prompter.last(), QStringLiteral("请输入卡单号!"));
    QVERIFY(w->isVisible());
    QVERIFY(!w->EdtCardSn->isHidden());
    QCOMPARE(w->focusWidget(), w->EdtCardSn);
    QCOMPARE(w->QuickResult, QStringLiteral("n"));
    QVERIFY(w->btnSaveClose->isEnabled());
    QCOMPARE(d().lines(), 0);
    QCOMPARE(d().count(QStringLiteral("CY_OpenDisk")), 0);

    w->EdtCardSn->setText(QStringLiteral("H18"));
    QTest::keyClick(w->EdtWaiterCode, Qt::Key_PageDown);
    QVERIFY(!w->isVisible());
    QCOMPARE(d().db().scalar(QStringLiteral("SELECT DishCardSn FROM CY_OpenDisk")).toString(), QStringLiteral("H18"));
}

// Two hands are placed on B01. The first row's tick starts checked, and unchecking it through the
// model writes isMulKTSN = 'n' for KP1 straight to the database. Column 4 stays read-only.
void TestQuickWindow::tickOfAHandIsKeptInTheHandRow()
{
    insertHand(d().db(), handAt(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("B01"), QStringLiteral("R9")));
    insertHand(d().db(), handAt(QStringLiteral("KP2"), QStringLiteral("KP2"), QStringLiteral("B01"), QStringLiteral("R9")));
    auto w = d().open();
    typeInto(w->EdtRoomCode, QStringLiteral("B01"));
    QAbstractItemModel *m = w->GridHands->model();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("选择"));
    QCOMPARE(m->data(m->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(m->setData(m->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(d().db().scalar(QStringLiteral("SELECT isMulKTSN FROM CY_OpenDisk WHERE YKSN = 'KP1'")).toString(),
             QStringLiteral("n"));
    QVERIFY(!(m->flags(m->index(0, 4)) & Qt::ItemIsEditable));
}

void TestQuickWindow::openersOfConsoleAndClockRoom()
{
    // Both openers must be registered on the shared context's service registry for the console and
    // clock room to reach the window.
    const ServiceRegistry &services = d().ws.ctx->services();
    QVERIFY(services.find<QuickOrderOpener>());
    QVERIFY(services.find<ConsoleWindows>()->has(QStringLiteral("TFrmMz_QuickBuyItem")));
}

void TestQuickWindow::openerTestsTheRight()
{
    // With the Sys_popedom rows for ModuleID 4 gone, the opener answers "n" and shows the prompt;
    // no parent widget is passed.
    d().db().exec(QStringLiteral("DELETE FROM Sys_popedom WHERE ModuleID = 4"));
    QuickOrderOpener *opener = d().ws.ctx->services().find<QuickOrderOpener>();
    QCOMPARE(opener->openQuickOrder(*d().ws.ctx, nullptr, QStringLiteral("ZF")), QStringLiteral("n"));
    QCOMPARE(d().ws.prompter.last(), QStringLiteral("没有权限,请与系统管理员联系!"));
}

// QTEST_MAIN only defines main, so slots defined after it still work because the class is declared
// above.
QTEST_MAIN(TestQuickWindow)
void TestQuickWindow::technicianPadReplacesTheLastCode_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    QTest::newRow("same code again") << "18" << "18" << "18";
    QTest::newRow("another code") << "18" << "22" << "22";
    QTest::newRow("last of two") << "101+18" << "22" << "101+22";
    QTest::newRow("after a plus") << "101+" << "22" << "101+22";
    QTest::newRow("empty box") << "" << "7" << "7";
}

// The 技师工号 label's pad opens on the code being typed, selected: the
// keys replace it instead of running on after it.
void TestQuickWindow::technicianPadReplacesTheLastCode()
{
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    auto w = d().open();
    // Clearing askNumber makes the label click open the real number pad as a modal dialog.
    w->askNumber = nullptr;
    w->EdtWaiterCode->setText(box);
    // "none" tells a pad that never appeared apart from a pad with an empty selection.
    QString selected = QStringLiteral("none");
    // The zero-delay timer fires inside the modal's own event loop, after the click has opened it.
    // Any other modal is closed so the test cannot hang, which leaves selected at "none" and fails
    // the comparison.
    QTimer::singleShot(0, w.get(), [&] {
        auto *pad = qobject_cast<TFrmPub_NumberKeyboard *>(QApplication::activeModalWidget());
        if (!pad) {
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        selected = pad->EdtInputNumber->selectedText();
        for (const QChar k : keys)
            pad->keyClick(k);
        pad->btnOkClick();
    });
    QTest::mouseClick(w->lblWaiterCode, Qt::LeftButton);
    // lastIndexOf gives -1 when there is no '+', so mid(0) expects the whole box: "18" for "18",
    // and "" for the empty box.
    QCOMPARE(selected, box.mid(box.lastIndexOf(QLatin1Char('+')) + 1));
    QCOMPARE(w->EdtWaiterCode->text(), result);
}

#include "tst_quickwindow.moc"
