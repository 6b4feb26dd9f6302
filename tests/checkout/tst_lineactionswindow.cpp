// The line actions in the checkout window, driven offscreen: the bar above
// the line grid, the count-card box's buttons and the giving actions call
// them on the grid's current line, and the grid and amounts show the bill
// as it stands afterwards.
#include "checkout/ui/UntMz_CheckOut.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

// Drives the checkout window's line actions offscreen against a test database and checks the grid
// and amount fields after each one. Each test opens a bill through open(), makes a line current
// with select() and then presses a button or triggers an action. Actions that open the number pad
// get their answer queued beforehand by padAnswers(). rowOf() and cell() read the result back
// through the session's line list and the grid model's header captions, so the test needs no fixed
// column positions.
class TestLineActionsWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // Built on the test database, so cleanup() releases the window first, then this, then the
    // database.
    std::unique_ptr<CheckoutDesk> m_desk;
    // Owned here rather than by Qt: open() turns off delete-on-close, so closing the window cannot
    // free it under the pointer.
    std::unique_ptr<TFrmMz_CheckOut> m_window;

    CheckoutDesk &desk() { return *m_desk; }
    Db &db() { return m_desk->db(); }

    TFrmMz_CheckOut &open(const QString &ktsn)
    {
        // Each call replaces any window opened before in the same test.
        m_window = std::make_unique<TFrmMz_CheckOut>(*desk().ws.ctx);
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->KTSN = ktsn;
        m_window->show();
        // Lets the show and its first layout run, so the fields and grid hold the loaded bill
        // before the test reads them.
        QCoreApplication::processEvents();
        return *m_window;
    }
    // The pad is modal, so the click that opens it does not return until it is answered. The zero
    // timer fires inside the pad's own event loop, fills in the amount and presses OK, so the
    // click then comes back with the action done.
    void padAnswers(const QString &amount)
    {
        QTimer::singleShot(0, this, [amount] {
            auto *pad = qobject_cast<TFrmPub_NumberKeyboard *>(QApplication::activeModalWidget());
            // A failed check here leaves only the lambda, not the test, and the pad stays open.
            QVERIFY(pad);
            pad->EdtInputNumber->setText(amount);
            pad->btnOkClick();
        });
    }
    // The grid's row of a line and the text of one of its columns.
    int rowOf(TFrmMz_CheckOut &w, const QString &lsh)
    {
        // Session lines and grid rows share their order, so a line's index is also its grid row.
        for (int i = 0; i < w.session()->qryBuyItem.size(); ++i)
            if (w.session()->qryBuyItem[i].BuyItemLsh == lsh)
                return i;
        // Not found gives -1; cell() then reads an invalid index and gets an empty string.
        return -1;
    }
    QString cell(TFrmMz_CheckOut &w, const QString &lsh, const QString &caption)
    {
        QAbstractItemModel *m = w.ItemGrid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == caption)
                return m->index(rowOf(w, lsh), c).data().toString();
        // A caption that is not in the header gives "?", so a renamed column fails the comparison
        // visibly.
        return QStringLiteral("?");
    }
    void select(TFrmMz_CheckOut &w, const QString &lsh)
    {
        w.ItemGrid->setCurrentIndex(w.ItemGrid->model()->index(rowOf(w, lsh), 0));
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
        // Giving then asks for neither supervisor nor reason, which is why the giving tests can
        // expect the prompter to have shown nothing.
        db().exec(QStringLiteral("UPDATE SN_config SET isGiveAudit = 'n', isGiveReason = 'n'"));
    }
    void cleanup()
    {
        m_window.reset();
        m_desk.reset();
        m_testDb.reset();
    }

    // The buttons stand above the line grid and in the count-card box,
    // touch-sized, each caption whole; the giving actions wait for the menu.
    void controls()
    {
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        // The smallest window size checked; the captions must still fit at this size.
        w.resize(1024, 768);
        QCoreApplication::processEvents();
        const QList<QPair<QPushButton *, QString>> buttons{
            {w.btnItemAgio, QStringLiteral("F4 单项折扣")},
            {w.btnWaiterFee, QStringLiteral("F5 改技师小费")},
            {w.btnChangePrice, QStringLiteral("F6 改项目单价")},
            {w.btnJiCiCard, QStringLiteral("指定项目抵消数量")},
            {w.btnCancelJiCi, QStringLiteral("重新刷卡")}};
        for (const auto &[b, caption] : buttons) {
            QVERIFY(b);
            QCOMPARE(b->text(), caption);
            // 32 pixels is the floor taken as touch-sized.
            QVERIFY(b->minimumHeight() >= 32);
            // The minimum width must hold the whole caption in the button's own font, so no
            // caption gets cut off.
            QVERIFY(b->minimumWidth() >= b->fontMetrics().horizontalAdvance(caption));
        }
        for (QPushButton *b : {w.btnItemAgio, w.btnWaiterFee, w.btnChangePrice})
            QCOMPARE(b->parentWidget(), w.lineButtonBar);
        QVERIFY(w.lineButtonBar->mapTo(&w, QPoint(0, 0)).y() < w.ItemGrid->mapTo(&w, QPoint(0, 0)).y());
        QVERIFY(w.gbJiCiCard->isAncestorOf(w.btnJiCiCard));
        QVERIFY(w.gbJiCiCard->isAncestorOf(w.btnCancelJiCi));
        QCOMPARE(w.btnGiveItem->text(), QStringLiteral("单项赠送"));
        QCOMPARE(w.btnCancelGive->text(), QStringLiteral("单项赠送取消"));
        // Screenshots are saved only when this variable names a directory.
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            w.grab().save(QDir(dir).filePath(QStringLiteral("lineactions_1024.png")));
    }

    // F4 on the current line through the number pad: the grid shows the
    // rate and the amount due follows; giving it and taking it back through
    // the menu's actions shows the gift and then the line paid again.
    void rateGiveAndTakeBack()
    {
        // With the deposit at zero, the amount due is the whole bill, 156.00.
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET DepositaMoney = 0 WHERE KTSN = ?"), {desk().bills.threeHands});
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        const QString lsh = QStringLiteral("L0101");
        QCOMPARE(w.edit(QStringLiteral("EdtRealMoney"))->text(), QStringLiteral("156.00"));
        select(w, lsh);
        padAnswers(QStringLiteral("0.9"));
        w.btnItemAgio->click();
        QCOMPARE(cell(w, lsh, QStringLiteral("折扣率")), QStringLiteral("0.90"));
        // 156.00 − 146.20 = 9.80 off, which is 10% of line L0101's 98.00.
        QCOMPARE(w.edit(QStringLiteral("EdtRealMoney"))->text(), QStringLiteral("146.20"));
        // The rate change keeps the same line current.
        QCOMPARE(w.ItemGrid->currentIndex().row(), rowOf(w, lsh));

        w.btnGiveItem->trigger();
        QCOMPARE(cell(w, lsh, QStringLiteral("赠送")), QStringLiteral("1"));
        // The given line drops out of the bill entirely: 156.00 − 98.00 = 58.00, whatever its rate
        // was.
        QCOMPARE(w.edit(QStringLiteral("EdtRealMoney"))->text(), QStringLiteral("58.00"));
        w.btnCancelGive->trigger();
        QCOMPARE(cell(w, lsh, QStringLiteral("赠送")), QStringLiteral("0"));
        // Back to the full bill, so taking the gift back also leaves the line at its original
        // amount.
        QCOMPARE(w.edit(QStringLiteral("EdtRealMoney"))->text(), QStringLiteral("156.00"));
        QVERIFY(desk().ws.prompter.shown.isEmpty());
        // After these actions the focus goes back to the received-amount field.
        QCOMPARE(w.focusWidget(), w.edit(QStringLiteral("EdtAcceptMoney")));
    }

    // The count card on the panel pays the massage; "重新刷卡" gives it back.
    void countCardButtons()
    {
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET DepositaMoney = 0 WHERE KTSN = ?"), {desk().bills.threeHands});
        // Ties item 101 to card JC0001, so the card can pay for that item.
        db().exec(QStringLiteral("INSERT INTO HY_JiCiCardItem (CardCode, ItemCode, ItemName, ItemTypeFlg, HotelID, CalTimes) "
                                 "VALUES ('JC0001', '101', '足疗60分钟', 'NOR', '01', 1)"));
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        CheckoutSession &s = *w.session();
        s.DbJiCiCardNo = QStringLiteral("JC0001");
        s.EdtCardGroupID = QStringLiteral("JiCiCard");
        s.DbJiCiCardCanTimes = 10;
        // The box only appears once the session's card fields are set and the window shows the
        // state again.
        w.showState();
        QVERIFY(w.gbJiCiCard->isVisible());
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            // Gives the box time to paint before the grab.
            QTest::qWait(200);
            w.grab().save(QDir(dir).filePath(QStringLiteral("lineactions_countcard.png")));
        }
        select(w, QStringLiteral("L0101"));
        padAnswers(QStringLiteral("1"));
        w.btnJiCiCard->click();
        QCOMPARE(w.edit(QStringLiteral("DbJiCiCardNowTimes"))->text(), QStringLiteral("1"));
        // The line's 98.00 goes on the card with one count, and 156.00 − 98.00 leaves 58.00 due.
        QCOMPARE(w.edit(QStringLiteral("DbJiCiItemMoney"))->text(), QStringLiteral("98.00"));
        QCOMPARE(w.edit(QStringLiteral("EdtRealMoney"))->text(), QStringLiteral("58.00"));
        w.btnCancelJiCi->click();
        QCOMPARE(w.edit(QStringLiteral("DbJiCiItemMoney"))->text(), QStringLiteral("0.00"));
        QCOMPARE(w.edit(QStringLiteral("EdtRealMoney"))->text(), QStringLiteral("156.00"));
        // Putting the card back clears the card fields too, so the box hides.
        QVERIFY(!w.gbJiCiCard->isVisible());
        QVERIFY(desk().ws.prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestLineActionsWindow)
#include "tst_lineactionswindow.moc"
