// The order window's line, hand and bill commands as the cashier uses them,
// the transfer dialog and the room and hand picker.
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/ui/ConsoleWindows.h"
#include "frontdesk/ui/UntMz_BuyItem.h"
#include "frontdesk/ui/UntMz_HandChoice.h"
#include "frontdesk/ui/UntMz_TransferItem.h"
#include "tests/frontdesk/LineFixture.h"
#include "tests/frontdesk/OrderWindowFixture.h"
#include "tests/hr/ScreenDriver.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Drives the order window of bill KB1 through its line, hand and bill commands, checking both the
// stored rows and the grid after each one.
class TestOrderCommands : public QObject
{
    Q_OBJECT
private slots:
    // A fresh desk per test.
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_desk = std::make_unique<LineDesk>();
    }
    // The window was built on the desk's context, so it goes first.
    void cleanup()
    {
        m_window.reset();
        m_desk.reset();
    }

    void billCancelClosesTheWindow();
    void billCancelRefused();
    void billCancelAbandoned();
    void handCancelGoesOnWithTheNextHand();
    void giveWithHome();
    void quantityEdit();
    void settledLineRefused_data();
    void settledLineRefused();
    void tipThroughTheKeypad();
    void transferThroughItsDialog();
    void joinAndSplitNotYetAvailable();
    void pickerChangesThePlace();
    void pickerGivesAHandBack();
    // For a person to look at the picker and the transfer dialog: kept open
    // for LUMBA_LOOK_SECONDS seconds; skipped otherwise.
    void lookAtThem();

private:
    // Defaults to bill KB1 with no room; replaces the held window, so an earlier one is destroyed.
    TFrmMz_BuyItem &open(const QString &ktsn = QStringLiteral("KB1"), const QString &room = {});
    // The text of the most recent prompt.
    QString last() const { return m_desk->ws.prompter.last(); }

    std::unique_ptr<LineDesk> m_desk;
    std::unique_ptr<TFrmMz_BuyItem> m_window;
};

TFrmMz_BuyItem &TestOrderCommands::open(const QString &ktsn, const QString &room)
{
    m_window = showOrderWindow(*m_desk->ws.ctx, ktsn, room);
    return *m_window;
}

void TestOrderCommands::billCancelClosesTheWindow()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addLine(d.handB1);
    d.addProvisionalBill(QStringLiteral("KB1"));
    // The bill is locked first so the test can see the cancel release the lock.
    QVERIFY(lockBill(d.db(), QStringLiteral("KB1")));
    TFrmMz_BuyItem &w = open();
    w.command(QStringLiteral("btnBillCancel"))->click();
    // After a whole-bill cancel the window hides; the line gets the default reason, hand YB2
    // status "7", and the bill's checkout rows are removed.
    QVERIFY(!w.isVisible());
    QCOMPARE(d.line(l.BuyItemLsh).isCancel, QStringLiteral("y"));
    QCOMPARE(d.line(l.BuyItemLsh).KeyAuditMemo, QStringLiteral("没说明原因"));
    QCOMPARE(d.handColumn(QStringLiteral("YB2"), QStringLiteral("Status")), QStringLiteral("7"));
    QCOMPARE(d.checkoutRows(QStringLiteral("KB1")), 0);
    QVERIFY(!isBillLocked(d.db(), QStringLiteral("KB1")));
}

void TestOrderCommands::billCancelRefused()
{
    LineDesk &d = *m_desk;
    // A second hand with status "8" makes the whole bill refuse to cancel; the window stays and
    // YB1 keeps status "3".
    d.db().exec(QStringLiteral("UPDATE CY_OpenDisk SET Status = '8' WHERE YKSN = 'YB2'"));
    TFrmMz_BuyItem &w = open();
    w.command(QStringLiteral("btnBillCancel"))->click();
    QCOMPARE(last(), QStringLiteral("该单被印单或空牌或已结帐,不能整单取消!"));
    QVERIFY(w.isVisible());
    QCOMPARE(d.handColumn(QStringLiteral("YB1"), QStringLiteral("Status")), QStringLiteral("3"));
}

void TestOrderCommands::billCancelAbandoned()
{
    LineDesk &d = *m_desk;
    // Cancels need a supervisor, who leaves the authorisation: nothing happens.
    d.setGlobalSetting(QStringLiteral("isAllCancelAudit"), QStringLiteral("n"));
    d.setGlobalSetting(QStringLiteral("isAllCancel"), QStringLiteral("y"));
    d.db().exec(QStringLiteral("UPDATE Sys_Account SET isNorAudit = 'n'"));
    d.ws.loginAs(QStringLiteral("002"));
    TFrmMz_BuyItem &w = open();
    // The registered handler rejects the authorisation dialog, so both hands stay uncancelled.
    whenModal<QDialog>([](QDialog *dialog) { dialog->reject(); });
    w.command(QStringLiteral("btnBillCancel"))->click();
    QVERIFY(w.isVisible());
    QCOMPARE(d.handColumn(QStringLiteral("YB1"), QStringLiteral("isCancel")), QStringLiteral("n"));
    QCOMPARE(d.handColumn(QStringLiteral("YB2"), QStringLiteral("isCancel")), QStringLiteral("n"));
}

void TestOrderCommands::handCancelGoesOnWithTheNextHand()
{
    LineDesk &d = *m_desk;
    // A line on the second hand, so that after cancelling the first the grid shows exactly one
    // line.
    d.addLine(d.handB2);
    TFrmMz_BuyItem &w = open(QStringLiteral("KB1"), QStringLiteral("B01"));
    QCOMPARE(w.CurYKSN, QStringLiteral("YB1"));
    // Cancelling one hand writes its memo, drops it from the tree and moves the window on to YB2.
    w.command(QStringLiteral("btnHandCancel"))->click();
    QVERIFY(w.isVisible());
    QCOMPARE(d.handColumn(QStringLiteral("YB1"), QStringLiteral("Memo")), QStringLiteral("单牌取消"));
    QCOMPARE(w.Tv->topLevelItemCount(), 1);
    QCOMPARE(w.CurYKSN, QStringLiteral("YB2"));
    QCOMPARE(w.lines().size(), 1);
    // The last hand: the window closes.
    w.command(QStringLiteral("btnHandCancel"))->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(d.handColumn(QStringLiteral("YB2"), QStringLiteral("isCancel")), QStringLiteral("y"));
}

void TestOrderCommands::giveWithHome()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addLine(d.handB1, 2);
    TFrmMz_BuyItem &w = open(QStringLiteral("KB1"), QStringLiteral("B01"));
    // Home gives the selected line away: the whole quantity 2 is given and the operator recorded.
    QTest::keyClick(w.EdtItemCode, Qt::Key_Home);
    const orders::OrderLine given = d.line(l.BuyItemLsh);
    QCOMPARE(given.isGive, QStringLiteral("y"));
    QCOMPARE(given.GiveNumber, 2.0);
    QCOMPARE(given.KeyAuditOperator, d.ws.ctx->session.employeName());
    QCOMPARE(w.lines().first().isGive, QStringLiteral("y"));
    // A second Home on the same line is refused.
    QTest::keyClick(w.EdtItemCode, Qt::Key_Home);
    QCOMPARE(last(), QStringLiteral("所选项目已赠送!"));
}

void TestOrderCommands::quantityEdit()
{
    LineDesk &d = *m_desk;
    // Employee 002 gets the quantity-change right and becomes the operator.
    d.db().exec(QStringLiteral("UPDATE Sys_Account SET XdhChangeItemNumber = 'y'"));
    d.ws.loginAs(QStringLiteral("002"));
    const orders::OrderLine l = d.addLine(d.handB1, 1);
    TFrmMz_BuyItem &w = open(QStringLiteral("KB1"), QStringLiteral("B01"));
    w.selectLine(l.BuyItemLsh);
    w.EdtChangeNumber->setText(QStringLiteral("3"));
    // Return writes quantity 3 and resets the field to "1" for the next edit.
    QTest::keyClick(w.EdtChangeNumber, Qt::Key_Return);
    QCOMPARE(d.line(l.BuyItemLsh).Number, 3.0);
    QCOMPARE(w.EdtChangeNumber->text(), QStringLiteral("1"));
    // An operator key starts the edit over.
    w.EdtChangeNumber->setText(QStringLiteral("5"));
    // An operator key resets the field instead of typing into it.
    QTest::keyClick(w.EdtChangeNumber, '-');
    QCOMPARE(w.EdtChangeNumber->text(), QStringLiteral("1"));
    // An empty edit is refused.
    w.EdtChangeNumber->clear();
    // An empty field on Return gives a warning and stores nothing.
    QTest::keyClick(w.EdtChangeNumber, Qt::Key_Return);
    QCOMPARE(m_desk->ws.prompter.shown.last().title, QStringLiteral("警告"));
    QCOMPARE(last(), QStringLiteral("输入不合法,必须输入合法的实数!"));
    // A timed item keeps its quantity.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET DishTypeFlag = 'TIM' WHERE BuyItemLsh = ?"), {l.BuyItemLsh});
    w.LoadLines();
    w.selectLine(l.BuyItemLsh);
    w.EdtChangeNumber->setText(QStringLiteral("2"));
    QTest::keyClick(w.EdtChangeNumber, Qt::Key_Return);
    QCOMPARE(last(), QStringLiteral("所选项目是计时计价项目,不能改数量!"));
    QCOMPARE(d.line(l.BuyItemLsh).Number, 3.0);
}

// Each row pairs a command with its refusal on a settled line; most share one text, while kind,
// transfer and give have their own.
void TestOrderCommands::settledLineRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("salesman") << "btnChoieSaler" << "所选项目已结帐,不能操作!";
    QTest::newRow("technician") << "btnChangeWaiter" << "所选项目已结帐,不能操作!";
    QTest::newRow("tip") << "btnFeeMoney" << "所选项目已结帐,不能操作!";
    QTest::newRow("kind") << "btnChangeShift" << "所选项目已结帐,不能换技师!";
    QTest::newRow("item") << "btnChangeItem" << "所选项目已结帐,不能操作!";
    QTest::newRow("transfer") << "btnTransferItem" << "所选项目已结帐,不能转单!";
    QTest::newRow("give") << "btnGiveItem" << "所选项目已结帐,不能赠送!";
}

void TestOrderCommands::settledLineRefused()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addService(d.handB1, QStringLiteral("101"));
    // The line is marked settled, together with isSaleTc, before the window loads it.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y', isSaleTc = 'y' WHERE BuyItemLsh = ?"), {l.BuyItemLsh});
    TFrmMz_BuyItem &w = open(QStringLiteral("KB1"), QStringLiteral("B01"));
    w.command(button)->click();
    QCOMPARE(last(), message);
    QVERIFY(w.isVisible());
}

void TestOrderCommands::tipThroughTheKeypad()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addService(d.handB1, QStringLiteral("101"));
    TFrmMz_BuyItem &w = open(QStringLiteral("KB1"), QStringLiteral("B01"));
    // The keypad is answered with 20 and confirmed; the tip is then stored and shown in the grid.
    whenModal<TFrmPub_NumberKeyboard>([](TFrmPub_NumberKeyboard *pad) {
        pad->EdtInputNumber->setText(QStringLiteral("20"));
        pad->btnOkClick();
    });
    w.command(QStringLiteral("btnFeeMoney"))->click();
    QCOMPARE(d.line(l.BuyItemLsh).FeeMoney, Money::fromYuan(20));
    QCOMPARE(w.lines().first().FeeMoney, Money::fromYuan(20));
}

void TestOrderCommands::transferThroughItsDialog()
{
    LineDesk &d = *m_desk;
    const orders::OrderLine l = d.addLine(d.handB1, 3);
    TFrmMz_BuyItem &w = open(QStringLiteral("KB1"), QStringLiteral("B01"));
    QString memo;
    // The transfer dialog's memo arrives filled with the current place and card, captured here.
    whenModal<TFrmMz_TransferItem>([&memo](TFrmMz_TransferItem *dialog) {
        memo = dialog->EdtMemo->toPlainText();
        // Without a target first: the dialog stays.
        dialog->EdtTransferNumber->setText(QStringLiteral("1"));
        // OK with no target prompts for one and keeps the dialog open; the target B02 and Return
        // then move one of the three.
        dialog->btnOkClick();
        dialog->EdtRoomDetailSN->setText(QStringLiteral("B02"));
        QTest::keyClick(dialog->EdtTransferNumber, Qt::Key_Return);
    });
    // F10 is the shortcut that opens the transfer dialog.
    QTest::keyClick(w.EdtItemCode, Qt::Key_F10);
    QCOMPARE(memo, QStringLiteral("当前位置:B01房 卡单号CYB1"));
    QVERIFY(m_desk->ws.prompter.texts().contains(QStringLiteral("请输入目标位置!")));
    // Two remain on the line and hand YB2 now holds one line.
    QCOMPARE(d.line(l.BuyItemLsh).Number, 2.0);
    QCOMPARE(w.lines().first().Number, 2.0);
    QCOMPARE(handLines(d.db(), QStringLiteral("KB1"), QStringLiteral("YB2")).size(), 1);
}

void TestOrderCommands::joinAndSplitNotYetAvailable()
{
    LineDesk &d = *m_desk;
    // Adds module 706 to employee 002's rights, read from Sys_Account.
    d.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) "
                               "SELECT ?, OpLsh, 706 FROM Sys_Account WHERE EmployeSN = '002'"),
                {NewGuidKey()});
    TFrmMz_BuyItem &w = open();
    // The checkout area's dialogs open over the window; left at once.
    QStringList opened;
    const auto leaveNextDialog = [&] {
        // The zero timer runs inside the modal loop of the dialog the next command opens,
        // recording its object name and leaving it.
        QTimer::singleShot(0, this, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened << d->objectName();
                d->reject();
            }
        });
    };
    leaveNextDialog();
    // F6 opens the unsettled-bills dialog and the split button opens the hand-split dialog, in
    // that order.
    QTest::keyClick(w.EdtItemCode, Qt::Key_F6);
    leaveNextDialog();
    w.command(QStringLiteral("btnSpiltBill"))->click();
    QCOMPARE(opened, (QStringList{QStringLiteral("FrmMz_NoCheckOutBill"), QStringLiteral("FrmMz_HandSpiltBill")}));
    // A bill of one hand is never split.
    d.db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isCancel = 'y' WHERE YKSN = 'YB2'"));
    TFrmMz_BuyItem &one = open();
    one.command(QStringLiteral("btnSpiltBill"))->click();
    QCOMPARE(last(), QStringLiteral("单牌消费,不能拆单!"));
}

void TestOrderCommands::pickerChangesThePlace()
{
    LineDesk &d = *m_desk;
    d.addService(d.handB1, QStringLiteral("101"));
    // The picker is reached through the console window registry, as other windows open it.
    const ConsoleWindows *windows = d.ws.ctx->services().find<ConsoleWindows>();
    QVERIFY(windows && windows->has(QStringLiteral("TFrmMz_HandChoice")));
    ConsoleTarget target;
    target.KTSN = QStringLiteral("KB1");
    target.YKSN = QStringLiteral("YB1");
    target.RoomDetailSN = QStringLiteral("B01");
    target.RoomDetailName = QStringLiteral("B01房");
    target.mode = QStringLiteral("ChangeHand");
    QStringList listed;
    // Prompter answers are used in order: the first confirmation gets no, the second yes.
    d.ws.prompter.answers = {false, true};
    whenModal<TFrmMz_HandChoice>([&listed](TFrmMz_HandChoice *picker) {
        QVERIFY(picker->RoomGrid->isVisible());
        QVERIFY(!picker->OpenRoomGrid->isVisible());
        // Choose the area of the places B0x.
        for (int i = 0; i < picker->tv->topLevelItemCount(); ++i)
            if (picker->tv->topLevelItem(i)->text(0) == QStringLiteral("包厢区"))
                picker->tv->setCurrentItem(picker->tv->topLevelItem(i));
        // Only the places of the chosen area are listed, B03 and B04.
        for (const PickerPlace &p : picker->places())
            listed << p.RoomDetailSN;
        picker->btnDownTypeClick();
        // No at the question keeps the picker open; Yes moves the hand.
        picker->btnOkClick();
        QVERIFY(picker->isVisible());
        QTest::keyClick(picker->RoomGrid, Qt::Key_Return);
    });
    // The registry returns "y" once the hand has moved; it now sits in B04, whose used beds count
    // is 2.
    QCOMPARE(*windows->open(QStringLiteral("TFrmMz_HandChoice"), *d.ws.ctx, nullptr, target), QStringLiteral("y"));
    QCOMPARE(listed, (QStringList{QStringLiteral("B03"), QStringLiteral("B04")}));
    QCOMPARE(d.ws.prompter.shown.last().text, QStringLiteral("位置:B01房 --> B04房,确认换位置继续吗?"));
    QCOMPARE(d.handColumn(QStringLiteral("YB1"), QStringLiteral("RoomDetailSN")), QStringLiteral("B04"));
    QCOMPARE(d.usedBeds(QStringLiteral("B04")), 2);
}

void TestOrderCommands::pickerGivesAHandBack()
{
    LineDesk &d = *m_desk;
    TFrmMz_HandChoice picker(*d.ws.ctx);
    // TransferItem mode starts from hand YB1 in B01 and looks for another open hand.
    picker.ChoiceMode = QStringLiteral("TransferItem");
    picker.HandYKSN = QStringLiteral("YB1");
    picker.HandRoomDetailSN = QStringLiteral("B01");
    picker.show();
    // A typed place without an open hand: nothing to choose.
    picker.EdtRoomCode->setText(QStringLiteral("B04"));
    // B04 has no open hand: a prompt, result "n" and the picker stays.
    picker.btnOkClick();
    QCOMPARE(last(), QStringLiteral("没有供选择的记录!"));
    QCOMPARE(picker.ChoiceResult, QStringLiteral("n"));
    QVERIFY(picker.isVisible());
    picker.EdtRoomCode->setText(QStringLiteral("B02"));
    // Return on B02 picks its open hand and fills the hand fields from it.
    QTest::keyClick(picker.EdtRoomCode, Qt::Key_Return);
    QCOMPARE(picker.ChoiceResult, QStringLiteral("y"));
    QCOMPARE(picker.HandYKSN, QStringLiteral("YB2"));
    QCOMPARE(picker.HandDishCardSN, QStringLiteral("CYB2"));
    QCOMPARE(picker.HandRoomDetailName, QStringLiteral("B02房"));
    QCOMPARE(picker.HandDiningRoomSN, QStringLiteral("BX"));
}

void TestOrderCommands::lookAtThem()
{
    // A missing or non-positive value skips the test, so normal runs never wait.
    const int seconds = qEnvironmentVariableIntValue("LUMBA_LOOK_SECONDS");
    if (seconds <= 0)
        QSKIP("LUMBA_LOOK_SECONDS is not set");
    LineDesk &d = *m_desk;
    d.addLine(d.handB1, 3);
    d.addService(d.handB1, QStringLiteral("101"));
    const QString which = qEnvironmentVariable("LUMBA_LOOK_WINDOW", QStringLiteral("picker"));
    // Read as width x height; size.value returns an empty string for a missing part, giving 0.
    const QStringList size = qEnvironmentVariable("LUMBA_LOOK_SIZE", QStringLiteral("1024x768")).split(QLatin1Char('x'));
    if (which == QLatin1String("window")) {
        TFrmMz_BuyItem &w = open(QStringLiteral("KB1"), QStringLiteral("B01"));
        w.setGeometry(0, 0, size.value(0).toInt(), size.value(1).toInt());
        QTest::qWait(seconds * 1000);
        return;
    }
    if (which == QLatin1String("transfer")) {
        TFrmMz_TransferItem dialog(*d.ws.ctx);
        // The dialog takes the desk's first line, or else the first line of hand YB1.
        dialog.BuyItemSet = d.lines().isEmpty() ? handLines(d.db(), QStringLiteral("KB1"), QStringLiteral("YB1")).first()
                                                : d.lines().first();
        dialog.CurYKSN = QStringLiteral("YB1");
        dialog.CurRoomDetailName = QStringLiteral("B01房");
        dialog.CurDishCardSn = QStringLiteral("CYB1");
        dialog.show();
        QTest::qWait(seconds * 1000);
        return;
    }
    TFrmMz_HandChoice picker(*d.ws.ctx);
    // "hands" shows the picker in TransferItem mode; any other value, including the default, in
    // ChangeHand mode.
    picker.ChoiceMode = which == QLatin1String("hands") ? QStringLiteral("TransferItem") : QStringLiteral("ChangeHand");
    picker.HandYKSN = QStringLiteral("YB1");
    picker.HandRoomDetailSN = QStringLiteral("B01");
    picker.HandRoomDetailName = QStringLiteral("B01房");
    picker.show();
    QTest::qWait(seconds * 1000);
}

QTEST_MAIN(TestOrderCommands)
#include "tst_ordercommands.moc"
