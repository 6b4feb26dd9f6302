// The dispatch dialogs driven by their keys and mouse: kinds on F1 to F5,
// "+" and Enter for OK, Esc to leave, End to the number field, a click on a
// reserved row, the add-clock line without kind buttons; the change of kind
// on its keys and the item change on a double click.
#include "tests/dispatch/ChoiceFixture.h"

#include "core/Module.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/ui/ServiceLineDialogs.h"
#include "dispatch/ui/UntMz_ChangeShiftType.h"
#include "dispatch/ui/UntMz_ChoiceJsHlp.h"
#include "dispatch/ui/UntMz_ChoiceWaiterItem.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

// Each slot builds its own ChoiceDesk and order line rather than sharing them; QtTest runs the
// private slots in the order they are declared and calls init before each one.
class TestChoiceJsHlp : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test slot, so the database requirement is checked for each test on its
    // own.
    void init() { LUMBA_REQUIRE_DB(); }
    void kindKeysAndPlus();
    void enterInNumberField();
    void refusalKeepsDialogOpen();
    void escapeLeavesLineAsItWas();
    void reservedRowClick();
    void addClockLineHidesKinds();
    void queueTree();
    void registered();
    void changeShiftTypeKeys();
    void choiceWaiterItemDoubleClick();
    void dialogsFitTheScreen();
    void screenshots();
};

namespace {

// Opens TFrmMz_ChoiceJsHlp on one order line and waits until it is the active window, because the
// tests then check which widget holds focus and send keys to it.
struct Dialog
{
    explicit Dialog(ChoiceDesk &d, orders::OrderLine &line) : w(*d.ws.ctx)
    {
        // The dialog gets the caller's line by pointer, and the tests read their results from that
        // same line, so the line must outlive this object; each test declares its line before its
        // Dialog, so the Dialog is destroyed first.
        w.ItemSet = &line;
        // The line and host are set before show, since the first checks after construction already
        // expect the grid and kind buttons to be filled for this line.
        w.setHost(&d.host);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    // Built on the desk's workspace context; the tests reach straight into its public widgets.
    TFrmMz_ChoiceJsHlp w;
};

} // namespace

// On a foot line the first kind button starts checked and the grid lists the five waiters of queue
// '足疗'. F1 to F5 select btnKinds 0 to 4, so F3 checks index 2, and F2 then checks index 1 and
// clears index 2.
void TestChoiceJsHlp::kindKeysAndPlus()
{
    ChoiceDesk d;
    orders::OrderLine line = d.footLine();
    Dialog dlg(d, line);
    TFrmMz_ChoiceJsHlp &w = dlg.w;
    QCOMPARE(w.windowTitle(), QStringLiteral("请选择技师"));
    QVERIFY(w.btnKinds.at(0)->isChecked());
    QCOMPARE(w.gbWaiters->title(), QStringLiteral("足疗"));
    QCOMPARE(w.GridWaiter->model()->rowCount(), 5);
    QVERIFY(w.EdtWaiterCode->hasFocus());

    // F3 goes to the number field and F2 goes to the dialog itself. Both switch the kind, so the
    // keys work whichever of the two receives them.
    QTest::keyClick(w.EdtWaiterCode, Qt::Key_F3);
    QVERIFY(w.btnKinds.at(2)->isChecked());
    QCOMPARE(w.choice().shiftKind(), QStringLiteral("跳牌"));
    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(w.btnKinds.at(1)->isChecked());
    QVERIFY(!w.btnKinds.at(2)->isChecked());

    QTest::keyClicks(w.EdtWaiterCode, QStringLiteral("103"));
    // "+" is OK and is not typed into the field.
    QTest::keyClick(w.EdtWaiterCode, Qt::Key_Plus);
    // ChoiceResult 'y' marks acceptance, and the dialog hides.
    QCOMPARE(w.ChoiceResult, QStringLiteral("y"));
    QVERIFY(!w.isVisible());
    // Only the kind picked last reaches the line: F2 gives '点钟', although F3 had briefly shown
    // '跳牌'. Waiter 103 of the foot queue then reads Requested.
    QCOMPARE(line.WaiterCode, QStringLiteral("103"));
    QCOMPARE(line.NowShift, QStringLiteral("点钟"));
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("103")), WaiterSvrStatus::Requested);
}

// Return in the number field accepts the typed code just as '+' does, and 102 is written to the
// line.
void TestChoiceJsHlp::enterInNumberField()
{
    ChoiceDesk d;
    orders::OrderLine line = d.footLine();
    Dialog dlg(d, line);
    QTest::keyClicks(dlg.w.EdtWaiterCode, QStringLiteral("102"));
    QTest::keyClick(dlg.w.EdtWaiterCode, Qt::Key_Return);
    QCOMPARE(dlg.w.ChoiceResult, QStringLiteral("y"));
    QCOMPARE(line.WaiterCode, QStringLiteral("102"));
}

// A refused OK leaves everything as it was. The prompter shows the reason, ChoiceResult stays
// empty and the line gets no waiter. Focus returns to the number field with the code selected, so
// the next code typed replaces it.
void TestChoiceJsHlp::refusalKeepsDialogOpen()
{
    ChoiceDesk d;
    orders::OrderLine line = d.footLine();
    Dialog dlg(d, line);
    TFrmMz_ChoiceJsHlp &w = dlg.w;
    QTest::keyClick(&w, Qt::Key_F4); // 留牌 on an idle plate
    QTest::keyClicks(w.EdtWaiterCode, QStringLiteral("101"));
    QTest::keyClick(w.EdtWaiterCode, Qt::Key_Plus);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("该技师处于轮钟状态,不能留牌上钟!"));
    QVERIFY(w.isVisible());
    QVERIFY(w.ChoiceResult.isEmpty());
    QVERIFY(line.WaiterCode.isEmpty());
    QVERIFY(w.EdtWaiterCode->hasFocus());
    QCOMPARE(w.EdtWaiterCode->selectedText(), QStringLiteral("101"));
    // End returns to the number field; PgUp does nothing.
    w.GridWaiter->setFocus();
    QTest::keyClick(&w, Qt::Key_End);
    QVERIFY(w.EdtWaiterCode->hasFocus());
    QTest::keyClick(w.EdtWaiterCode, Qt::Key_PageUp);
    QVERIFY(w.isVisible());
}

// F5 changes the kind first, which shows that even a changed kind is dropped on Esc. ChoiceResult
// becomes 'n', NowShift and WaiterCode keep their earlier values, and waiter 101's status stays 0.
void TestChoiceJsHlp::escapeLeavesLineAsItWas()
{
    ChoiceDesk d;
    orders::OrderLine line = d.footLine();
    // The copy taken before the dialog opens is what the line is compared against after Esc.
    const orders::OrderLine before = line;
    Dialog dlg(d, line);
    QTest::keyClick(&dlg.w, Qt::Key_F5);
    QTest::keyClick(dlg.w.EdtWaiterCode, Qt::Key_Escape);
    QCOMPARE(dlg.w.ChoiceResult, QStringLiteral("n"));
    QVERIFY(!dlg.w.isVisible());
    QCOMPARE(line.NowShift, before.NowShift);
    QCOMPARE(line.WaiterCode, before.WaiterCode);
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), 0);
}

void TestChoiceJsHlp::reservedRowClick()
{
    ChoiceDesk d;
    // Waiter 102 gets status 118 with the text 'Call钟预约' before the dialog opens, so its row
    // carries that status when the grid is filled.
    d.setStatus(d.sample.footQueue, QStringLiteral("102"), 118, QStringLiteral("Call钟预约"));
    orders::OrderLine line = d.footLine();
    Dialog dlg(d, line);
    TFrmMz_ChoiceJsHlp &w = dlg.w;
    // The click point is the centre of row 1, column 0; the later checks show that this row holds
    // waiter 102.
    const QRect cell = w.GridWaiter->visualRect(w.GridWaiter->model()->index(1, 0));
    QTest::mouseClick(w.GridWaiter->viewport(), Qt::LeftButton, {}, cell.center());
    // A single click on that row switches the kind to index 4, 'Call钟', without accepting.
    QVERIFY(w.btnKinds.at(4)->isChecked());
    QCOMPARE(w.choice().shiftKind(), QStringLiteral("Call钟"));
    // A double click runs OK on that row, whatever was typed.
    w.EdtWaiterCode->setText(QStringLiteral("999"));
    QTest::mouseDClick(w.GridWaiter->viewport(), Qt::LeftButton, {}, cell.center());
    // The double click takes the waiter from the row, not from the field. The typed 999 is
    // ignored, 102 is written, and 102 reads Called rather than the Requested seen in
    // kindKeysAndPlus.
    QCOMPARE(w.ChoiceResult, QStringLiteral("y"));
    QCOMPARE(line.WaiterCode, QStringLiteral("102"));
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("102")), WaiterSvrStatus::Called);
}

// A line already marked CallZhongJz over an old CallZhong hides the kind group. F1, which
// otherwise checks the first kind, leaves the kind at CallZhongJz.
void TestChoiceJsHlp::addClockLineHidesKinds()
{
    ChoiceDesk d;
    orders::OrderLine line = d.footLine();
    line.NowShift = ShiftKind::CallZhongJz;
    line.OldShift = ShiftKind::CallZhong;
    Dialog dlg(d, line);
    QVERIFY(!dlg.w.gbShiftKind->isVisible());
    QTest::keyClick(&dlg.w, Qt::Key_F1);
    QCOMPARE(dlg.w.choice().shiftKind(), ShiftKind::CallZhongJz);
}

// The tree lists two queues, with '足疗' current when the dialog opens. Choosing the second queue
// retitles the waiter group to '按摩' and refills the grid with three waiters; column 0 is headed
// '工号' and 103 is in the first row.
void TestChoiceJsHlp::queueTree()
{
    ChoiceDesk d;
    orders::OrderLine line = d.footLine();
    Dialog dlg(d, line);
    TFrmMz_ChoiceJsHlp &w = dlg.w;
    QCOMPARE(w.Tv->topLevelItemCount(), 2);
    QCOMPARE(w.Tv->currentItem()->text(0), QStringLiteral("足疗"));
    w.Tv->setCurrentItem(w.Tv->topLevelItem(1));
    QCOMPARE(w.gbWaiters->title(), QStringLiteral("按摩"));
    QCOMPARE(w.GridWaiter->model()->rowCount(), 3);
    QCOMPARE(w.GridWaiter->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("工号"));
    QCOMPARE(w.GridWaiter->model()->data(w.GridWaiter->model()->index(0, 0)).toString(), QStringLiteral("103"));
}

// Checks that all three dialog classes are registered by name in the context's window registry,
// and that ServiceLineDialogs is among its services.
void TestChoiceJsHlp::registered()
{
    ChoiceDesk d;
    QVERIFY(d.ws.ctx->windows().contains(QStringLiteral("TFrmMz_ChoiceJsHlp")));
    QVERIFY(d.ws.ctx->windows().contains(QStringLiteral("TFrmMz_ChangeShiftType")));
    QVERIFY(d.ws.ctx->windows().contains(QStringLiteral("TFrmMz_ChoiceWaiterItem")));
    QVERIFY(d.ws.ctx->services().find<ServiceLineDialogs>());
    // The registered factory is called with the context and a null parent. With no Qt parent to
    // delete it, the unique_ptr owns the widget and frees it when the test ends.
    std::unique_ptr<QWidget> w(d.ws.ctx->windows().find(QStringLiteral("TFrmMz_ChoiceJsHlp"))(*d.ws.ctx, nullptr));
    QVERIFY(qobject_cast<TFrmMz_ChoiceJsHlp *>(w.get()));
}

// The line is first given waiter 101 on LunZhong and written, since the result is afterwards read
// back from the database by BuyItemLsh.
void TestChoiceJsHlp::changeShiftTypeKeys()
{
    ChoiceDesk d;
    orders::OrderLine line = d.footLine();
    line.WaiterCode = QStringLiteral("101");
    line.NowShift = ShiftKind::LunZhong;
    orders::updateOrderLine(d.db(), line);
    TFrmMz_ChangeShiftType w(*d.ws.ctx);
    w.ItemSet = &line;
    w.show();
    // Only exposure is awaited here, because the keys below are sent to the dialog widget itself
    // rather than to a focused child.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("换上钟类型"));
    QVERIFY(w.btnKinds.at(0)->isChecked());
    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(w.btnKinds.at(1)->isChecked());
    // PageDown accepts: the dialog hides, NowShift becomes '点钟' both in memory and in the stored
    // row, and 101 reads Requested in the body queue.
    QTest::keyClick(&w, Qt::Key_PageDown);
    QVERIFY(!w.isVisible());
    QCOMPARE(line.NowShift, QStringLiteral("点钟"));
    QCOMPARE(orders::readOrderLine(d.db(), line.BuyItemLsh)->NowShift, QStringLiteral("点钟"));
    QCOMPARE(d.status(d.sample.bodyQueue, QStringLiteral("101")), WaiterSvrStatus::Requested);
}

// The waiter line is written first so the dialog works on a stored row, and its grid offers two
// items.
void TestChoiceJsHlp::choiceWaiterItemDoubleClick()
{
    ChoiceDesk d;
    orders::OrderLine line = d.footLine();
    line.WaiterCode = QStringLiteral("101");
    orders::updateOrderLine(d.db(), line);
    TFrmMz_ChoiceWaiterItem w(*d.ws.ctx);
    w.ItemSet = &line;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.GridItem->model()->rowCount(), 2);
    const QRect cell = w.GridItem->visualRect(w.GridItem->model()->index(1, 1));
    // Both clicks land in the centre of row 1, column 1. After the double click the dialog has
    // closed, and the line's item is '全身按摩'.
    QTest::mouseClick(w.GridItem->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(w.GridItem->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(!w.isVisible());
    QCOMPARE(line.DishName, QStringLiteral("全身按摩"));
    // The stored row keeps the former item in DishMemo as '原项目:足疗'.
    QCOMPARE(orders::readOrderLine(d.db(), line.BuyItemLsh)->DishMemo, QStringLiteral("原项目:足疗"));
}

namespace {

// The dialog fits a 1024x768 screen below its title bar, and no caption of
// its buttons and labels is cut off.
void checkFits(QWidget &w)
{
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // 740 leaves 28 of the 768 pixels for the title bar. On failure the message gives the actual
    // size, for example 800x760.
    QVERIFY2(w.width() <= 1024 && w.height() <= 740, qPrintable(QStringLiteral("%1x%2").arg(w.width()).arg(w.height())));
    // A visible button needs the width of its caption plus 8 pixels for frame and padding; hidden
    // buttons are skipped.
    for (QPushButton *b : w.findChildren<QPushButton *>()) {
        if (b->isVisible())
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 8 <= b->width(), qPrintable(b->text()));
    }
    for (QLabel *l : w.findChildren<QLabel *>()) {
        // Word-wrapped labels are skipped, because their text may run over several lines instead
        // of being cut.
        if (l->isVisible() && !l->wordWrap())
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
    }
}

// Every cell of the grid's column shows its whole text.
void checkColumnShowsAll(QTableView *grid, int column)
{
    // The check is strict: each cell's text, measured with the grid's font, must be narrower than
    // the column, not merely equal to it.
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QString text = grid->model()->index(row, column).data().toString();
        QVERIFY2(grid->fontMetrics().horizontalAdvance(text) < grid->columnWidth(column), qPrintable(text));
    }
}

} // namespace

// The store data is lengthened before any dialog opens, so the width checks run against these
// longer texts.
void TestChoiceJsHlp::dialogsFitTheScreen()
{
    ChoiceDesk d;
    // A long item name and a long memo, as real stores have them.
    d.db().exec(QStringLiteral("UPDATE CY_DishDetail SET DishName = ? WHERE DishSN = ?"),
                {QStringLiteral("泰式精油全身推拿加热石理疗"), d.sample.bodyItem});
    // The waiter code is written into the SQL text, while the memo is bound to the single '?'.
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET WaiterMemo = ? WHERE WaiterCode = '101'"),
                {QStringLiteral("早班 四川 擅长足底反射区")});
    orders::OrderLine line = d.footLine();
    {
        // Each dialog lives in its own block and is destroyed at the closing brace, so only one is
        // shown at a time.
        Dialog dlg(d, line);
        checkFits(dlg.w);
        checkColumnShowsAll(dlg.w.GridWaiter, 0);
        // The chosen kind is marked as such, not only pressed.
        QVERIFY(dlg.w.btnKinds.at(0)->isChecked());
        // The checked state must also be styled: the button's own style sheet has to name
        // ':checked'.
        QVERIFY(dlg.w.btnKinds.at(0)->styleSheet().contains(QLatin1String(":checked")));
    }
    // The other two dialogs need a line that already has a waiter and a kind, so 101 on LunZhong
    // is set and written first.
    line.WaiterCode = QStringLiteral("101");
    line.NowShift = ShiftKind::LunZhong;
    orders::updateOrderLine(d.db(), line);
    {
        TFrmMz_ChangeShiftType w(*d.ws.ctx);
        w.ItemSet = &line;
        w.show();
        checkFits(w);
    }
    {
        TFrmMz_ChoiceWaiterItem w(*d.ws.ctx);
        w.ItemSet = &line;
        w.show();
        checkFits(w);
        QCOMPARE(w.GridItem->model()->rowCount(), 2);
        // Column 1 is checked on both rows after the item name was lengthened.
        checkColumnShowsAll(w.GridItem, 1);
    }
}

// With LUMBA_SCREENSHOT_DIR set (a run under a real X server), each dialog
// stays up for a few seconds so that the screen can be photographed, and a
// picture of each is saved there.
void TestChoiceJsHlp::screenshots()
{
    // Without the variable the test is skipped, so ordinary runs neither wait nor write files.
    const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("LUMBA_SCREENSHOT_DIR is not set");
    ChoiceDesk d;
    // Waiter 104 gets status 4 with '场外倒牌', so the picture includes a waiter with a set status.
    d.setStatus(d.sample.footQueue, QStringLiteral("104"), 4, QStringLiteral("场外倒牌"));
    orders::OrderLine line = d.footLine();
    {
        Dialog dlg(d, line);
        // The admin name field is filled only so that it shows text in the picture.
        dlg.w.EdtAdminName->setText(QStringLiteral("管理员"));
        // The three-second wait keeps the dialog up while the event loop paints it. grab then
        // renders the widget to an image.
        QTest::qWait(3000);
        dlg.w.grab().save(dir + QStringLiteral("/choicejshlp.png"));
    }
    line.WaiterCode = QStringLiteral("101");
    line.NowShift = ShiftKind::LunZhong;
    orders::updateOrderLine(d.db(), line);
    {
        TFrmMz_ChangeShiftType w(*d.ws.ctx);
        w.ItemSet = &line;
        w.show();
        QTest::qWait(3000);
        w.grab().save(dir + QStringLiteral("/changeshifttype.png"));
    }
    {
        TFrmMz_ChoiceWaiterItem w(*d.ws.ctx);
        w.ItemSet = &line;
        w.show();
        QTest::qWait(3000);
        w.grab().save(dir + QStringLiteral("/choicewaiteritem.png"));
    }
}

// Creates the application object and runs every private slot of TestChoiceJsHlp.
QTEST_MAIN(TestChoiceJsHlp)
#include "tst_choicejshlp.moc"
