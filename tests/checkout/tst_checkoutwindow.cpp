// The checkout window on the sample store's bills, driven offscreen, and
// its openers on the console and the order window.
#include "checkout/ui/UntCY_CheckByCard.h"
#include "checkout/ui/UntMz_CheckOut.h"
#include "checkout/ui/UntMz_HandSpiltBill.h"
#include "core/DataModules.h"
#include "core/HeldRow.h"
#include "core/ui/CardNumberEdit.h"
#include "core/ui/BillWindows.h"
#include "core/ui/dialogs/UntPub_ChoiceBanCi.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "core/ui/dialogs/UntSys_ChoiceKeyOperator.h"
#include "core/ui/CodeEdMlt.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/ui/UntMz_BuyItem.h"
#include "frontdesk/ui/UntMz_MulOpenHand.h"
#include "frontdesk/ui/UntMz_OpenHand.h"
#include "frontdesk/ui/UntMz_Proscenim.h"
#include "tests/checkout/CheckoutFixture.h"
#include "tests/fixtures/ScreenLook.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

class TestCheckoutWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<CheckoutDesk> m_desk;
    std::unique_ptr<TFrmMz_CheckOut> m_window;

    CheckoutDesk &desk() { return *m_desk; }
    Db &db() { return m_desk->db(); }

    TFrmMz_CheckOut &open(const QString &ktsn)
    {
        m_window = std::make_unique<TFrmMz_CheckOut>(*desk().ws.ctx);
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->KTSN = ktsn;
        m_window->show();
        QCoreApplication::processEvents();
        return *m_window;
    }
    QString text(const QString &edit) { return m_window->edit(edit)->text(); }
    void type(const QString &edit, const QString &value)
    {
        QLineEdit *e = m_window->edit(edit);
        e->setFocus();
        e->setText(value);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Runs `act` on the modal window of type T as soon as it is up (a
    // window closing lets the next one open only after its own loop ends).
    template <typename T, typename F>
    void whenModalIs(F act, int tries = 200)
    {
        QTimer::singleShot(tries == 200 ? 0 : 10, this, [this, act, tries] {
            if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
                act(w);
                return;
            }
            if (tries > 0)
                whenModalIs<T>(act, tries - 1);
            else
                QFAIL("the expected window did not open");
        });
    }
    // Runs once the next modal window is up: checks, then leaves it.
    template <typename F>
    void whenModal(F check)
    {
        QTimer::singleShot(0, this, [this, check] {
            auto *w = qobject_cast<TFrmMz_CheckOut *>(QApplication::activeModalWidget());
            QVERIFY(w);
            check(*w);
            w->btnExit->click();
        });
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
    }
    void cleanup()
    {
        m_window.reset();
        m_desk.reset();
        m_testDb.reset();
    }

    // A cashier pays the three-hand bill partly with the stored-value card
    // (" PgDn  凭卡打折", the card swiped and its password typed), partly with
    // a goods ticket for the foot massage and the rest in cash. With
    // LUMBA_SCREENSHOT_DIR set, a picture of the window at each step.
    void payByCardTicketAndCash()
    {
        // No deposits: the guest pays the whole bill now.
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET DepositaMoney = 0 WHERE KTSN = ?"), {desk().bills.threeHands});
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        auto look = [&](const QString &name) {
            if (!dir.isEmpty()) {
                QTest::qWait(200);
                w.grab().save(QDir(dir).filePath(QStringLiteral("walk_%1.png").arg(name)));
            }
        };
        auto padAnswers = [this](const QString &amount) {
            QTimer::singleShot(0, this, [amount] {
                auto *pad = qobject_cast<TFrmPub_NumberKeyboard *>(QApplication::activeModalWidget());
                QVERIFY(pad);
                pad->EdtInputNumber->setText(amount);
                pad->btnOkClick();
            });
        };
        // The card, swiped on the stripe reader's keyboard line, then its password.
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TFrmCY_CheckByCard *>(QApplication::activeModalWidget());
            QVERIFY(d);
            if (!dir.isEmpty())
                d->grab().save(QDir(dir).filePath(QStringLiteral("walk_0_card.png")));
            QTest::keyClicks(d->EdtIdCardCode, QStringLiteral("IC0001"));
            QTest::keyClick(d->EdtIdCardCode, Qt::Key_Return);
            QTest::keyClick(d->EdtIdCardPwd, Qt::Key_Return); // no password on this card
            if (d->isVisible())
                d->reject(); // never left waiting: the checks below say what went wrong
        });
        w.btnPkAgio->click();
        QCOMPARE(w.GCheckBox->title(), QStringLiteral("充值卡(IC0001)"));
        // 98 + 38 + 2 x 10: the card's type grants no rate on these.
        QCOMPARE(w.session()->EdtRealMoney, Money::fromYuan(156));
        look(QStringLiteral("1_card"));

        // The goods ticket covers the foot massage (98) for its 60.
        QLineEdit *code = w.edit(QStringLiteral("EdtTaoPiaoCode"));
        w.btnTaoPiaoBar->setChecked(true);
        code->setFocus();
        code->setText(desk().bills.goodsTickets[0]);
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(w.DBGridEh2->model()->rowCount(), 1);
        QCOMPARE(text(QStringLiteral("EdtTaoPiaoValue")), QStringLiteral("60.00"));
        // 156 less the ticket's 60 and its 38 off the massage.
        const Money afterTicket = w.session()->EdtRealMoney;
        QCOMPARE(afterTicket, Money::fromYuan(58));
        look(QStringLiteral("2_ticket"));

        // 50 from the card, the rest in cash: nothing to give back.
        const int card = w.session()->slotOf(QStringLiteral("IdCard"));
        QVERIFY(card > 0);
        padAnswers(QStringLiteral("50"));
        w.payButtons[card]->click();
        QCOMPARE(w.payButtons[card]->text(), QStringLiteral("充值卡 50.00"));
        const Money rest = afterTicket - Money::fromYuan(50);
        padAnswers(rest.toString(2));
        w.payButtons[0]->click();
        QCOMPARE(text(QStringLiteral("EdtAcceptMoney")), afterTicket.toString(2));
        QCOMPARE(text(QStringLiteral("EdtReturnMoney")), QStringLiteral("0.00"));
        // A cash note of 100 over the rest: the change is the difference.
        padAnswers(QStringLiteral("100"));
        w.payButtons[0]->click();
        QCOMPARE(text(QStringLiteral("EdtAcceptMoney")), (Money::fromYuan(150)).toString(2));
        QCOMPARE(text(QStringLiteral("EdtReturnMoney")), QStringLiteral("92.00"));
        look(QStringLiteral("3_paid"));
        QVERIFY(desk().ws.prompter.shown.isEmpty());
    }

    // The coupon grid names the kind, holds each row's two offset buttons
    // and takes a typed discount; the ticket grid shows its five columns.
    void couponAndTicketGrids()
    {
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        auto captions = [](QTableView *grid) {
            QStringList c;
            for (int i = 0; i < grid->model()->columnCount(); ++i)
                c << grid->model()->headerData(i, Qt::Horizontal).toString();
            return c;
        };
        QCOMPARE(captions(w.TaoQuanGrid), (QStringList{QStringLiteral("类型"), QStringLiteral("类别名称"),
                                                      QStringLiteral("张数"), QStringLiteral("结算金额"),
                                                      QStringLiteral("折扣金额"), QStringLiteral("手工指定抵消操作"),
                                                      QStringLiteral("电脑自动抵消操作")}));
        QCOMPARE(captions(w.DBGridEh2), (QStringList{QStringLiteral("套票编号"), QStringLiteral("类型"),
                                                    QStringLiteral("类别名称"), QStringLiteral("结算金额"),
                                                    QStringLiteral("折扣金额")}));
        QAbstractItemModel *coupons = w.TaoQuanGrid->model();
        QCOMPARE(coupons->index(0, 0).data().toString(), QStringLiteral("現金套券"));
        QCOMPARE(coupons->index(0, 1).data().toString(), QStringLiteral("五十元代金券"));
        QVERIFY(!(coupons->flags(coupons->index(0, 2)) & Qt::ItemIsEditable));
        QVERIFY(coupons->flags(coupons->index(0, 4)) & Qt::ItemIsEditable);

        // The row's manual offset button: two cash coupons of 40 worth 50.
        auto *manual = qobject_cast<QPushButton *>(w.TaoQuanGrid->indexWidget(coupons->index(0, 5)));
        QVERIFY(manual);
        QVERIFY(w.TaoQuanGrid->indexWidget(coupons->index(0, 6)));
        QTimer::singleShot(0, this, [] {
            auto *pad = qobject_cast<TFrmPub_NumberKeyboard *>(QApplication::activeModalWidget());
            QVERIFY(pad);
            pad->EdtInputNumber->setText(QStringLiteral("2"));
            pad->btnOkClick();
        });
        manual->click();
        const QString ktsn = desk().bills.threeHands;
        auto stored = [&](const QString &column) {
            return Money::fromVariant(db().scalar(
                QStringLiteral("SELECT %1 FROM CY_CheckOutTpTq WHERE KTSN = ? AND IsSystem = 'Q1'").arg(column), {ktsn}));
        };
        QCOMPARE(stored(QStringLiteral("SumCheckValue")), Money::fromYuan(80));
        QCOMPARE(stored(QStringLiteral("SumAgioValue")), Money::fromYuan(20));
        QCOMPARE(text(QStringLiteral("EdtTaoQuanValue")), QStringLiteral("80.00"));

        // "折扣金额" typed over: bad text refused, nothing written; an amount written.
        QVERIFY(coupons->setData(coupons->index(0, 4), QStringLiteral("5a")));
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("输入不合法!"));
        QCOMPARE(stored(QStringLiteral("SumAgioValue")), Money::fromYuan(20));
        QVERIFY(coupons->setData(coupons->index(0, 4), QStringLiteral("-1")));
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("金额折扣不能小于0!"));
        QVERIFY(coupons->setData(coupons->index(0, 4), QStringLiteral("12.5")));
        QCOMPARE(stored(QStringLiteral("SumAgioValue")), Money::fromRaw(125000));
        QCoreApplication::processEvents();
        QCOMPARE(w.TaoQuanGrid->model()->index(0, 4).data().toString(), QStringLiteral("12.50"));
        QVERIFY(w.TaoQuanGrid->indexWidget(w.TaoQuanGrid->model()->index(0, 5)));
    }

    // With the ticket and the coupon groups opened, the window still fits
    // a 768-line screen with its title bar: the settle and exit buttons
    // stay in sight.
    void ticketGroupsFitTheScreen()
    {
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        const int closed = w.minimumSizeHint().height();
        for (QPushButton *header : {w.btnTaoPiaoBar, w.btnTaoQuanBar}) {
            header->setChecked(true);
            QCoreApplication::processEvents();
            QVERIFY2(w.minimumSizeHint().height() <= closed,
                     qPrintable(QStringLiteral("%1 > %2").arg(w.minimumSizeHint().height()).arg(closed)));
        }
        // Opening the coupons closed the tickets.
        QVERIFY(w.gbTaoQuan->isVisible());
        QVERIFY(!w.gbTaoPiao->isVisible() && !w.btnTaoPiaoBar->isChecked());
    }

    void opensTheBillOfThreeHands()
    {
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        QVERIFY(w.session());
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.TitlePanel->text(), QStringLiteral(" %1 %2 第1次结帐").arg(w.BuziDate, w.BanCiName));
        QCOMPARE(w.GCheckBox->title(), QStringLiteral("充值卡:IC0001"));
        QCOMPARE(w.pgcBill->currentWidget(), w.tbItemDetail);
        QCOMPARE(w.pgcBill->tabText(0), QStringLiteral("菜单"));
        QCOMPARE(w.pgcBill->tabText(1), QStringLiteral("帐单预览"));
        QCOMPARE(w.ItemGrid->model()->rowCount(), 3);
        QCOMPARE(text(QStringLiteral("EdtItemCheckMoney")), QStringLiteral("70.00"));
        QCOMPARE(text(QStringLiteral("EdtCashAgioRate")), QStringLiteral("1.00"));
        // One button per payment type, seven to a row, named by the type.
        QCOMPARE(w.payButtons.size(), w.session()->PaySlots.size());
        QCOMPARE(w.payButtons[0]->objectName(), QStringLiteral("XianJin"));
        QCOMPARE(w.payButtons[0]->text(), QStringLiteral("现金"));
        QCOMPARE(w.btnGcheck->id(w.payButtons[6]), 6);
        QVERIFY(w.payButtons[7]->y() > w.payButtons[6]->y());
        QCOMPARE(w.payButtons[7]->x(), w.payButtons[0]->x());
        QVERIFY(w.findChild<QPushButton *>(desk().bills.dollars));
        // The coupon group open, the ticket group closed.
        QVERIFY(w.gbTaoQuan->isVisible());
        QVERIFY(!w.gbTaoPiao->isVisible());
        QVERIFY(w.btnTaoPiaoBar->isVisible());
        QCOMPARE(w.TaoQuanGrid->model()->rowCount(), 3);
        // The cashier may not type a discount amount.
        QVERIFY(!w.edit(QStringLiteral("EdtCashAgioMoney"))->isEnabled());
        QVERIFY(w.btnPrintBill->isEnabled());
        QVERIFY(!w.gbJiCiCard->isVisible());
        QVERIFY(desk().ws.prompter.shown.isEmpty());
        // A press on a payment button asks the amount on the number pad and
        // records it: the button shows it, released, and the received amount follows.
        QTimer::singleShot(0, this, [] {
            auto *pad = qobject_cast<TFrmPub_NumberKeyboard *>(QApplication::activeModalWidget());
            QVERIFY(pad);
            pad->EdtInputNumber->setText(QStringLiteral("50"));
            pad->btnOkClick();
        });
        w.payButtons[0]->click();
        QCOMPARE(w.payButtons[0]->text(), QStringLiteral("现金 50.00"));
        QVERIFY(!w.payButtons[0]->isChecked());
        QCOMPARE(w.edit(QStringLiteral("EdtAcceptMoney"))->text(), QStringLiteral("50.00"));
        QVERIFY(desk().ws.prompter.shown.isEmpty());
    }

    void discountAmountForAnOperatorWhoMayTypeIt()
    {
        db().exec(QStringLiteral("UPDATE Sys_Account SET isInputCaseMoney = 'y' WHERE EmployeSN = '002'"));
        desk().ws.loginAs(QStringLiteral("002"));
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        QVERIFY(w.edit(QStringLiteral("EdtCashAgioMoney"))->isEnabled());
    }

    void billRateTypedLandsOnTheLines()
    {
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        type(QStringLiteral("EdtCashAgioRate"), QStringLiteral("0.8"));
        QCOMPARE(desk().lineRate(QStringLiteral("L0101")), 0.8);
        QCOMPARE(desk().lineRate(QStringLiteral("L0103")), 0.8);
        QCOMPARE(text(QStringLiteral("EdtCashAgioRate")), QStringLiteral("0.80"));
        QVERIFY(w.edit(QStringLiteral("EdtAcceptMoney"))->hasFocus() || !w.isActiveWindow());
        QCOMPARE(w.ItemGrid->model()->index(0, 7).data().toString(), QStringLiteral("0.80"));
        // Refused: the message, the rate and the lines stay.
        type(QStringLiteral("EdtCashAgioRate"), QStringLiteral("1.01"));
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("折扣率不能小于0或大于1!"));
        QCOMPARE(text(QStringLiteral("EdtCashAgioRate")), QStringLiteral("0.80"));
        QCOMPARE(desk().lineRate(QStringLiteral("L0101")), 0.8);
        // An empty amount edit takes 0.
        type(QStringLiteral("EdtInvoice"), QString());
        QCOMPARE(text(QStringLiteral("EdtInvoice")), QStringLiteral("0.00"));
    }

    // The totals shown are the bill's: 98 + 38 + 2 x 10 with deposits of
    // 70; a bill rate lands on the lines and the totals follow.
    void totalsShownFollowTheBillRate()
    {
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        QCOMPARE(text(QStringLiteral("dbItemMoney")), QStringLiteral("156.00"));
        QCOMPARE(text(QStringLiteral("EdtSumMoney")), QStringLiteral("156.00"));
        QCOMPARE(text(QStringLiteral("EdtJionAgioMoney")), QStringLiteral("156.00"));
        QCOMPARE(text(QStringLiteral("dbItemGiftsMoney")), QStringLiteral("156.00"));
        QCOMPARE(text(QStringLiteral("dbItemGiveMoney")), QStringLiteral("0.00"));
        QCOMPARE(text(QStringLiteral("EdtRealMoney")), QStringLiteral("86.00"));
        QCOMPARE(w.CbxLtMoney->currentIndex(), w.session()->CbxLtMoney);
        type(QStringLiteral("EdtCashAgioRate"), QStringLiteral("0.8"));
        QCOMPARE(text(QStringLiteral("dbItemGiveMoney")), QStringLiteral("31.20"));
        QCOMPARE(text(QStringLiteral("dbAgioZsMoney")), QStringLiteral("31.20"));
        QCOMPARE(text(QStringLiteral("EdtSumMoney")), QStringLiteral("156.00"));
        QCOMPARE(text(QStringLiteral("EdtRealMoney")), QStringLiteral("54.80"));
        // A service fee typed: the total and the amount due follow.
        type(QStringLiteral("dbServerMoney"), QStringLiteral("10"));
        QCOMPARE(text(QStringLiteral("EdtSumMoney")), QStringLiteral("166.00"));
        QCOMPARE(text(QStringLiteral("EdtRealMoney")), QStringLiteral("64.80"));
        QVERIFY(desk().ws.prompter.shown.isEmpty());
    }

    // A timed line the pricing cannot price: its message, the window
    // closes (no leaving question) and the bill is let go.
    void timedLineThatCannotBePricedClosesTheWindow()
    {
        const QString bill = desk().bills.threeHands;
        const QString message = QStringLiteral("计时计价项目中已删除了该项目!");
        desk().addUnpricedTimedLine(bill, QStringLiteral("L0104"));
        QVERIFY(frontdesk::lockBill(db(), bill));
        TFrmMz_CheckOut &first = open(bill);
        QVERIFY(!first.isVisible());
        QCOMPARE(desk().ws.prompter.texts(), QStringList{message});
        QVERIFY(!frontdesk::isBillLocked(db(), bill));

        // Priced when the window opens; a timed line without rules comes meanwhile.
        db().exec(QStringLiteral("DELETE FROM CY_BuyDish WHERE BuyItemLsh = 'L0104'"));
        desk().ws.prompter.clear();
        QVERIFY(frontdesk::lockBill(db(), bill));
        TFrmMz_CheckOut &w = open(bill);
        QVERIFY(w.isVisible());
        desk().addUnpricedTimedLine(bill, QStringLiteral("L0105"));
        type(QStringLiteral("EdtCashAgioRate"), QStringLiteral("0.9"));
        QCOMPARE(desk().ws.prompter.texts(), QStringList{message});
        QVERIFY(!w.isVisible());
        QCOMPARE(text(QStringLiteral("EdtRealMoney")), QStringLiteral("86.00"));
        QVERIFY(!frontdesk::isBillLocked(db(), bill));
    }

    // The coupons' "清零" prices the lines again: a timed line that
    // cannot be priced closes the window there too, with its message.
    void pricingFaultAfterClearingCoupons()
    {
        const QString bill = desk().bills.threeHands;
        QVERIFY(frontdesk::lockBill(db(), bill));
        TFrmMz_CheckOut &w = open(bill);
        QVERIFY(w.isVisible());
        desk().addUnpricedTimedLine(bill, QStringLiteral("L0105"));
        w.btnClearTq->click();
        QCOMPARE(desk().ws.prompter.texts(), QStringList{QStringLiteral("计时计价项目中已删除了该项目!")});
        QVERIFY(!w.isVisible());
        QVERIFY(!frontdesk::isBillLocked(db(), bill));
    }

    void storedValueAndGiftCardNote()
    {
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        const QLabel *note = w.findChild<QLabel *>(QStringLiteral("lblCardNote"));
        QVERIFY(note);
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("充值卡与赠送充值卡\n不能同时使用"));
    }

    void clearAndChangeAsTipButtons()
    {
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        w.session()->EdtRealMoney = Money::fromYuan(100);
        type(QStringLiteral("EdtAcceptMoney"), QStringLiteral("112.5"));
        QCOMPARE(text(QStringLiteral("EdtReturnMoney")), QStringLiteral("12.50"));
        QCOMPARE(w.payButtons[0]->text(), QStringLiteral("现金 112.50"));
        w.btnSubToFee->click();
        QCOMPARE(text(QStringLiteral("EdtFeeMoney")), QStringLiteral("12.50"));
        QCOMPARE(text(QStringLiteral("EdtReturnMoney")), QStringLiteral("0.00"));
        QCOMPARE(text(QStringLiteral("EdtAcceptMoney")), QStringLiteral("100.00"));
        w.btnClear->click();
        QCOMPARE(w.payButtons[0]->text(), QStringLiteral("现金"));
        QCOMPARE(text(QStringLiteral("EdtAcceptMoney")), QStringLiteral("0.00"));
        w.btnSubToFee->click();
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("找零金额不大于0,不能操作!"));
    }

    void escLeavesAndLetsTheBillGo()
    {
        QVERIFY(frontdesk::lockBill(db(), desk().bills.threeHands));
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        QTest::keyClick(w.edit(QStringLiteral("EdtAcceptMoney")), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(!frontdesk::isBillLocked(db(), desk().bills.threeHands));
    }

    void resettlementIsLeftOnlyBySettlingOnceChanged()
    {
        TFrmMz_CheckOut &w = open(desk().bills.settledBill);
        QCOMPARE(w.TitlePanel->text(), QStringLiteral(" %1 %2 第2次结帐").arg(w.BuziDate, w.BanCiName));
        QVERIFY(!w.btnPrintBill->isEnabled());
        QPushButton *card = w.findChild<QPushButton *>(QStringLiteral("IdCard"));
        QCOMPARE(card->text(), QStringLiteral("充值卡 50.00"));
        QVERIFY(card->styleSheet().contains(QStringLiteral("blue")));
        QVERIFY(w.gbTaoPiao->isVisible() || w.btnTaoPiaoBar->isChecked());
        QCOMPARE(w.DBGridEh2->model()->rowCount(), 1);
        desk().ws.prompter.answers = {false};
        w.btnExit->click();
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("放弃本次重结帐吗?"));
        QVERIFY(w.isVisible());
        type(QStringLiteral("EdtCashAgioRate"), QStringLiteral("0.85"));
        QTest::keyClick(w.edit(QStringLiteral("EdtAcceptMoney")), Qt::Key_Escape);
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("请点击印单结帐或不印单结帐!"));
        QVERIFY(w.isVisible());
    }

    void headOfficeDownForEarlierPaymentsClosesTheWindow()
    {
        // The head office is a database of its own that cannot be reached.
        db().exec(QStringLiteral("UPDATE CY_CheckOutDetail SET CheckTypeID = 'GuaZhang', VipType = 'GuaZhang', VipID = 'GZ0001' "
                                 "WHERE CheckTypeID = 'IdCard'"));
        CheckoutDesk down(*m_testDb, false, QStringLiteral("DOWNPC"));
        down.headOfficeUp = false;
        bool stays = true;
        down.open(desk().bills.settledBill, &stays);
        QVERIFY(!stays);
        QCOMPARE(down.ws.prompter.last(), QStringLiteral("网络问题,不能连接总店数据库!"));
    }

    // The pole display that does not open: said once, and the window works on.
    void poleDisplayThatFailsToOpen()
    {
        RowDataset &local = desk().ws.ctx->Mz_Dm->qrySys_LocalConfig;
        local.setValue(QStringLiteral("isClientShow"), QStringLiteral("y"));
        local.setValue(QStringLiteral("ClientShowType"), QStringLiteral("DIYPOSPDLED8"));
        local.setValue(QStringLiteral("ClientShowCom"), QStringLiteral("com4"));
        desk().ws.ctx->ini().write(QStringLiteral("SerialPorts"), QStringLiteral("com4"),
                                   m_testDb->dir() + QStringLiteral("/no-such-port"));
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        QCOMPARE(desk().ws.prompter.texts(), QStringList{QStringLiteral("初始化固显串口失败!")});
        QVERIFY(w.isVisible());
        QVERIFY(w.session() && !w.session()->isLoading);
        type(QStringLiteral("EdtCashAgioRate"), QStringLiteral("0.9"));
        QCOMPARE(desk().lineRate(QStringLiteral("L0102")), 0.9);
    }

    // ---- the openers ----

    void consoleOpensTheWindowAndLetsTheBillGo()
    {
        const QString bill = desk().bills.threeHands;
        auto *console = new frontdesk::TFrmMz_Proscenim(*desk().ws.ctx);
        std::unique_ptr<frontdesk::TFrmMz_Proscenim> keep(console);
        console->setAttribute(Qt::WA_DeleteOnClose, false);
        console->resize(1024, 700);
        console->show();
        CheckoutDesk other(*m_testDb, false, QStringLiteral("OTHERPC"));
        bool checked = false;
        whenModal([&](TFrmMz_CheckOut &w) {
            QCOMPARE(w.KTSN, bill);
            QVERIFY(frontdesk::isBillLocked(other.db(), bill));
            QVERIFY(!frontdesk::lockBill(other.db(), bill)); // the second workstation is refused
            checked = true;
        });
        console->OpenCheckOut(bill);
        QVERIFY(checked);
        QVERIFY(!frontdesk::isBillLocked(db(), bill));
        QVERIFY(frontdesk::lockBill(other.db(), bill));
        // Held by the other workstation: refused before any window opens.
        desk().ws.prompter.clear();
        console->OpenCheckOut(bill);
        QCOMPARE(desk().ws.prompter.last(), frontdesk::billLockedMessage());
        frontdesk::unlockBill(other.db(), bill);

        db().exec(QStringLiteral("DELETE FROM Sys_popedom WHERE ModuleID = 5 AND OpLsh = "
                                 "(SELECT OpLsh FROM Sys_Account WHERE EmployeSN = '002')"));
        console->OpenCheckOut(bill);
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("没有权限,请与系统管理员联系!"));
        QVERIFY(!frontdesk::isBillLocked(db(), bill));
    }

    void orderWindowOpensTheWindowAndClosesItself()
    {
        const QString bill = desk().bills.threeHands;
        QVERIFY(frontdesk::lockBill(db(), bill));
        auto order = std::make_unique<frontdesk::TFrmMz_BuyItem>(*desk().ws.ctx);
        order->setAttribute(Qt::WA_DeleteOnClose, false);
        order->OpenKTSN = bill;
        order->resize(1024, 768);
        order->show();
        QCoreApplication::processEvents();
        bool checked = false;
        whenModal([&](TFrmMz_CheckOut &w) {
            QCOMPARE(w.KTSN, bill);
            QVERIFY(!order->isVisible());
            checked = true;
        });
        order->btnCheckOut->click();
        QVERIFY(checked);
        QVERIFY(!order->isVisible());
        QVERIFY(!frontdesk::isBillLocked(db(), bill));

        db().exec(QStringLiteral("DELETE FROM Sys_popedom WHERE ModuleID = 5"));
        auto again = std::make_unique<frontdesk::TFrmMz_BuyItem>(*desk().ws.ctx);
        again->setAttribute(Qt::WA_DeleteOnClose, false);
        again->OpenKTSN = bill;
        again->show();
        again->btnCheckOut->click();
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("没有结帐权限,请与系统管理员联系!"));
        QVERIFY(again->isVisible());
    }

    // Every way into the checkout holds the bill while the window is open:
    // a second workstation reads isLock "y" and is refused; after this
    // workstation's connection is dropped as a killed program's is (nothing
    // it had not committed stays) the bill is still held; after a normal
    // close it is free. Each way twice, the windows closed and reopened.
    void everyWayIntoTheCheckoutHoldsTheBill_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("console") << "console";
        QTest::newRow("console, order window") << "order";
        QTest::newRow("opening, order window") << "opening";
        QTest::newRow("group opening, order window") << "group";
        QTest::newRow("opener service straight") << "straight";
    }
    void everyWayIntoTheCheckoutHoldsTheBill()
    {
        QFETCH(QString, way);
        // Two free places for the openings.
        db().exec(QStringLiteral("INSERT INTO SN_RoomDetail (RoomDetailSN, RoomDetailName, DiningRoomSN, DiningRoomName, "
                                 "BedNumber, CardSN) VALUES ('A03', 'A03房', 'R01', '足疗房', 2, 'n'), "
                                 "('A04', 'A04房', 'R01', '足疗房', 2, 'n')"));
        auto console = std::make_unique<frontdesk::TFrmMz_Proscenim>(*desk().ws.ctx);
        console->setAttribute(Qt::WA_DeleteOnClose, false);
        console->resize(1024, 700);
        console->show();
        QCoreApplication::processEvents();
        CheckoutDesk other(*m_testDb, false, QStringLiteral("OTHERPC"));
        const QStringList places{QStringLiteral("A03"), QStringLiteral("A04")};
        for (int pass = 0; pass < 2; ++pass) {
            QString bill;
            bool held = false;
            bool keptAfterKill = false;
            auto atCheckout = [&](TFrmMz_CheckOut *w) {
                bill = w->KTSN;
                held = frontdesk::isBillLocked(other.db(), bill) && !frontdesk::lockBill(other.db(), bill);
                // The connection goes as a killed program's does; the window
                // has not closed.
                db().close();
                keptAfterKill = frontdesk::isBillLocked(other.db(), bill);
                w->btnExit->click();
            };
            auto checkoutFromOrder = [&](frontdesk::TFrmMz_BuyItem *order) {
                whenModalIs<TFrmMz_CheckOut>(atCheckout);
                order->btnCheckOut->click();
            };
            if (way == QLatin1String("console")) {
                whenModalIs<TFrmMz_CheckOut>(atCheckout);
                console->OpenCheckOut(desk().bills.threeHands);
            } else if (way == QLatin1String("order")) {
                whenModalIs<frontdesk::TFrmMz_BuyItem>(checkoutFromOrder);
                console->OpenOrder(desk().bills.threeHands, QStringLiteral("A01"));
            } else if (way == QLatin1String("opening")) {
                whenModalIs<frontdesk::TFrmMz_OpenHand>([&](frontdesk::TFrmMz_OpenHand *open) {
                    whenModalIs<frontdesk::TFrmMz_BuyItem>(checkoutFromOrder);
                    open->btnDish->click();
                });
                console->OpenHand(QStringLiteral("0"), places.at(pass));
            } else if (way == QLatin1String("group")) {
                whenModalIs<frontdesk::TFrmMz_MulOpenHand>([&](frontdesk::TFrmMz_MulOpenHand *group) {
                    for (int r = 0; r < group->places().size(); ++r)
                        if (group->places().at(r).RoomDetailSN == places.at(pass)) {
                            group->PlaceGrid->setCurrentIndex(group->PlaceGrid->model()->index(r, 0));
                            group->btnChoiced->click();
                        }
                    whenModalIs<frontdesk::TFrmMz_BuyItem>(checkoutFromOrder);
                    group->btnOpenDesk->click();
                });
                console->btnTdOpenRoomClick();
            } else {
                whenModalIs<TFrmMz_CheckOut>(atCheckout);
                CheckoutOpener *opener = desk().ws.ctx->services().find<CheckoutOpener>();
                QVERIFY(opener);
                opener->openCheckout(*desk().ws.ctx, console.get(), desk().bills.threeHands);
            }
            QVERIFY2(!bill.isEmpty(), qPrintable(desk().ws.prompter.texts().join(QLatin1Char('|'))));
            QVERIFY2(held, qPrintable(bill));
            QVERIFY2(keptAfterKill, qPrintable(bill));
            QVERIFY(!frontdesk::isBillLocked(other.db(), bill));
            QVERIFY(!QApplication::activeModalWidget());
        }
        QCOMPARE(desk().ws.prompter.texts(), QStringList());
    }

    // A day start that tells no business day: the settings warning, and
    // the window does not open the bill. Last: the program is told to end.
    void malformedDayStart()
    {
        desk().ws.ctx->Mz_Dm->qrySys_system.setValue(QStringLiteral("DayStartTime"), QStringLiteral("8点"));
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        QVERIFY(!w.isVisible());
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("系统管理的系统设置\"营业日开始时间\"不正确!"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOutTpTq WHERE KTSN = ?"), {desk().bills.threeHands})
                     .toInt(),
                 0);
        // The program was told to end, and every modal window after this
        // would close at once: the application's loop runs and ends, which
        // takes the order back for the tests that follow.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // "不印单结帐" settles the bill and closes the window; a refusal leaves
    // it open with both settle buttons working; a bill another workstation
    // changed meanwhile is read again.
    void settleButtons()
    {
        const QString bill = desk().bills.threeHands;
        {
            TFrmMz_CheckOut &w = open(bill);
            type(QStringLiteral("EdtAcceptMoney"), QStringLiteral("1"));
            w.btnNoPrintCheckBill->click();
            QCOMPARE(desk().ws.prompter.last(), QStringLiteral("实收金额应大于或等于应收金额"));
            QVERIFY(w.isVisible());
            QVERIFY(w.btnPrintCheckBill->isEnabled());
            QVERIFY(w.btnNoPrintCheckBill->isEnabled());

            // Another workstation adds a line: the window reads the bill again.
            const int shown = int(w.session()->qryBuyItem.size());
            auto line = orders::orderLinesFromRecords(
                            db().rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE KTSN = ? ORDER BY BuyItemLsh LIMIT 1"), {bill}))
                            .first();
            line.BuyItemLsh = QStringLiteral("LNEW");
            orders::insertOrderLine(db(), line);
            type(QStringLiteral("EdtAcceptMoney"), text(QStringLiteral("EdtRealMoney")));
            w.btnNoPrintCheckBill->click();
            QCOMPARE(desk().ws.prompter.last(), QStringLiteral("账单已被修改,请重新读取!"));
            QVERIFY(w.isVisible());
            QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE KTSN = ? AND isCancel = 'n' AND isItemOfSet = 'n'"), {bill}).toInt(), shown + 1);
            QCOMPARE(int(w.session()->qryBuyItem.size()), shown + 1);

            type(QStringLiteral("EdtAcceptMoney"), text(QStringLiteral("EdtRealMoney")));
            w.btnNoPrintCheckBill->click();
            QVERIFY(!w.isVisible());
            QCOMPARE(w.commit()->state(), CommitState::Settled);
        }
        const auto h = readCheckoutHeader(db(), bill);
        QVERIFY(h);
        QCOMPARE(h->isCheckOut, QStringLiteral("y"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = ? AND Status = '4'"), {bill}).toInt(), 3);
        QVERIFY(!frontdesk::isBillLocked(db(), bill));
    }

    // Another workstation's unfinished operation holds the bill: "不印单结帐"
    // gives up after the bound, says why with a warning, and the window
    // stays with both settle buttons working; once the bill is free the
    // same button settles it.
    void heldBillSaysWhyAndTheWindowStays()
    {
        const QString bill = desk().bills.threeHands;
        TFrmMz_CheckOut &w = open(bill);
        type(QStringLiteral("EdtAcceptMoney"), text(QStringLiteral("EdtRealMoney")));
        auto other = m_testDb->connect();
        auto holding = std::make_unique<Db::Transaction>(*other);
        other->exec(QStringLiteral("UPDATE CY_OpenDisk SET isTransfer = 'n' WHERE KTSN = ?"), {bill});
        const qsizetype shownBefore = desk().ws.prompter.shown.size();
        w.btnNoPrintCheckBill->click();
        QCOMPARE(desk().ws.prompter.shown.size(), shownBefore + 1);
        QCOMPARE(desk().ws.prompter.last(), kHeldCardOrBill);
        QCOMPARE(desk().ws.prompter.shown.last().icon, Prompter::Icon::Warning);
        QVERIFY(w.isVisible());
        QVERIFY(w.btnPrintCheckBill->isEnabled());
        QVERIFY(w.btnNoPrintCheckBill->isEnabled());
        QCOMPARE(w.commit()->state(), CommitState::Idle);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE KTSN = ? AND isCheckOut = 'y'"), {bill}).toInt(), 0);
        holding.reset();
        w.btnNoPrintCheckBill->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.commit()->state(), CommitState::Settled);
    }

    // The window's keys: the typed "*", "-" and "+" wait for the bill to be
    // loaded, the function keys act at once; PgUp refuses the splits the
    // bill cannot have; F2 and F3 switch the pages.
    void keys()
    {
        const QString bill = desk().bills.threeHands;
        TFrmMz_CheckOut &w = open(bill);
        QLineEdit *accept = w.edit(QStringLiteral("EdtAcceptMoney"));
        w.session()->isLoading = true;
        for (const char *k : {"*", "-", "+"})
            QTest::keyClicks(accept, QString::fromLatin1(k));
        QVERIFY(w.isVisible());
        QVERIFY(!readCheckoutHeader(db(), bill));
        QCOMPARE(desk().ws.prompter.texts(), QStringList{});
        QTest::keyClick(accept, Qt::Key_F3);
        QCOMPARE(w.pgcBill->currentWidget(), w.tbPrint);
        QTest::keyClick(accept, Qt::Key_F2);
        QCOMPARE(w.pgcBill->currentWidget(), w.tbItemDetail);
        QCOMPARE(w.ItemGrid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
        QCOMPARE(w.ItemGrid->model()->index(1, 0).data().toString(), QStringLiteral(" 2"));
        w.session()->isLoading = false;
        // Three hands: the hand split opens its dialog (left with "退出").
        bool splitShown = false;
        QTimer::singleShot(0, this, [&] {
            if (auto *d = qobject_cast<TFrmMz_HandSpiltBill *>(QApplication::activeModalWidget())) {
                splitShown = true;
                d->btnCloseClick();
            }
        });
        QTest::keyClick(accept, Qt::Key_PageUp);
        QVERIFY(splitShown);
        QCOMPARE(desk().ws.prompter.texts(), QStringList{});
        // Nothing received: "-" is refused by the settlement and the window stays.
        accept->setText(QString());
        QTest::keyClicks(accept, QStringLiteral("-"));
        QVERIFY(w.isVisible());
        QVERIFY(!readCheckoutHeader(db(), bill));
        QCOMPARE(desk().ws.prompter.last(), QStringLiteral("实收金额应大于或等于应收金额"));
    }

    void splitRefusals_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<bool>("byHand");
        QTest::addColumn<QString>("message");
        QTest::newRow("hands of a settled bill") << "settled" << true << "重结帐操作,不能拆单!";
        QTest::newRow("lines of a settled bill") << "settled" << false << "重结帐操作,不能拆单!";
        QTest::newRow("hands of a one-hand bill") << "oneHand" << true << "单牌结帐,不能拆单!";
    }
    void splitRefusals()
    {
        QFETCH(QString, bill);
        QFETCH(bool, byHand);
        QFETCH(QString, message);
        TFrmMz_CheckOut &w = open(bill == QLatin1String("settled") ? desk().bills.settledBill : desk().bills.subCardBill);
        if (byHand)
            w.btnItemSpilt->click();
        else
            w.btnHandSpilt->trigger();
        QCOMPARE(desk().ws.prompter.last(), message);
        QCOMPARE(QApplication::focusWidget(), w.edit(QStringLiteral("EdtAcceptMoney")));
    }

    // "*" stores the bill as provisional and leaves; a computer that settles
    // only printed bills refuses before and settles after; the status
    // column says which lines are given and which take a rate.
    void provisionalBillThenSettle()
    {
        const QString bill = desk().bills.threeHands;
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET DepositaMoney = 0 WHERE KTSN = ?"), {bill});
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isGive = 'y', GiveNumber = Number WHERE KTSN = ? AND DishName = '洗浴'"),
                  {bill});
        db().exec(QStringLiteral("UPDATE SN_LocalConfig SET isCheckOfYingDan = 'y', ReportFormat = '75' WHERE CurPosName = ?"),
                  {desk().ws.ctx->curPosName});
        desk().ws.ctx->Mz_Dm->qrySys_LocalConfig.setValue(QStringLiteral("isCheckOfYingDan"), QStringLiteral("y"));
        desk().ws.ctx->Mz_Dm->qrySys_LocalConfig.setValue(QStringLiteral("ReportFormat"), QStringLiteral("75"));
        // The bill templates beside the program; bills printed as PDF files.
        const QDir printed(QDir(m_testDb->dir()).filePath(QStringLiteral("printed")));
        desk().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), printed.path());
        auto pdfCount = [&] { return printed.entryList({QStringLiteral("*.pdf")}, QDir::Files).size(); };
        QVERIFY(frontdesk::lockBill(db(), bill));
        {
            TFrmMz_CheckOut &w = open(bill);
            QStringList flags;
            for (int row = 0; row < w.ItemGrid->model()->rowCount(); ++row)
                flags << w.ItemGrid->model()->index(row, w.ItemGrid->model()->columnCount() - 1).data().toString();
            QVERIFY2(flags.contains(QStringLiteral("赠送")) && flags.contains(QStringLiteral("能折")), qPrintable(flags.join(',')));
            type(QStringLiteral("EdtAcceptMoney"), text(QStringLiteral("EdtRealMoney")));
            w.btnPrintCheckBill->click();
            QCOMPARE(desk().ws.prompter.last(), QStringLiteral("本机参数要求印单后，才能结帐!"));
            QVERIFY(w.isVisible());
            // Without a template nothing is printed, stored or left.
            QTest::keyClicks(w.edit(QStringLiteral("EdtAcceptMoney")), QStringLiteral("*"));
            QVERIFY(w.isVisible());
            QCOMPARE(pdfCount(), 0);
            QVERIFY(!readCheckoutHeader(db(), bill));
            QVERIFY(QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(m_testDb->dir()).filePath(QStringLiteral("ReportFile"))));
            QTest::keyClicks(w.edit(QStringLiteral("EdtAcceptMoney")), QStringLiteral("*"));
            QVERIFY(!w.isVisible());
            QCOMPARE(pdfCount(), 1);
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT YDPrintTimes FROM CY_CheckOut WHERE KTSN = ? AND isCheckOut = 'n'"), {bill})
                     .toDouble(),
                 1.0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = ? AND Status = '8'"), {bill}).toInt(), 3);
        QVERIFY(!frontdesk::isBillLocked(db(), bill));

        TFrmMz_CheckOut &w = open(bill);
        type(QStringLiteral("EdtAcceptMoney"), text(QStringLiteral("EdtRealMoney")));
        QTest::keyClicks(w.edit(QStringLiteral("EdtAcceptMoney")), QStringLiteral("+"));
        QVERIFY(!w.isVisible());
        const auto h = readCheckoutHeader(db(), bill);
        QVERIFY(h);
        QCOMPARE(h->isCheckOut, QStringLiteral("y"));
        QCOMPARE(h->YDPrintTimes, 1.0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = ? AND Status = '4'"), {bill}).toInt(), 3);
        // "+" settles without printing.
        QCOMPARE(pdfCount(), 1);
    }

    // "改  班  次": a supervisor holding the flag authorises (picked from the
    // list), then the shift and date chosen become the window's and the
    // title says so; abandoned at either step nothing changes.
    void shiftChange()
    {
        for (const auto &[id, name] : {std::pair{"S1", "早班"}, std::pair{"S2", "晚班"}})
            db().exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, StartTime, EndTime, MokuanID, ShowOrder) "
                                     "VALUES (?, ?, '08:00', '20:00', 'SN', 1)"),
                      {QString::fromLatin1(id), QString::fromUtf8(name)});
        db().exec(QStringLiteral("UPDATE SN_LocalConfig SET KeyOperatorAuditMode = '1' WHERE CurPosName = ?"),
                  {desk().ws.ctx->curPosName});
        TFrmMz_CheckOut &w = open(desk().bills.threeHands);
        const QString title = w.TitlePanel->text();
        auto answer = [this](bool authorise, bool choose) {
            whenModalIs<TFrmSys_ChoiceKeyOperator>([this, authorise, choose](TFrmSys_ChoiceKeyOperator *audit) {
                if (!authorise) {
                    audit->btnCloseClick();
                    return;
                }
                whenModalIs<TFrmPub_ChoiceBanCi>([choose](TFrmPub_ChoiceBanCi *dlg) {
                    if (!choose) {
                        dlg->btnCloseClick();
                        return;
                    }
                    dlg->EdtBuziDate->setDate(QDate(2024, 3, 6));
                    dlg->EdtBanCiName->setCodeText(QStringLiteral("晚班"));
                    dlg->btnOkClick();
                });
                audit->btnOkClick();
            });
        };
        answer(false, false);
        w.btnChangeBanCi->trigger();
        answer(true, false);
        w.btnChangeBanCi->trigger();
        QCOMPARE(w.TitlePanel->text(), title);
        QCOMPARE(w.session()->BanCiName, w.BanCiName);
        answer(true, true);
        w.btnChangeBanCi->trigger();
        QCOMPARE(w.session()->BuziDate, QStringLiteral("2024-03-06"));
        QCOMPARE(w.session()->BanCiName, QStringLiteral("晚班"));
        QCOMPARE(w.BanCiName, QStringLiteral("晚班"));
        QCOMPARE(w.TitlePanel->text(), QStringLiteral(" ★ 2024-03-06 晚班 收银员"));
        // What is settled afterwards carries them.
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET DepositaMoney = 0 WHERE KTSN = ?"), {desk().bills.threeHands});
        type(QStringLiteral("EdtAcceptMoney"), text(QStringLiteral("EdtRealMoney")));
        w.btnNoPrintCheckBill->click();
        const auto h = readCheckoutHeader(db(), desk().bills.threeHands);
        QVERIFY(h);
        QCOMPARE(h->CheckoutDate, QStringLiteral("2024-03-06"));
        QCOMPARE(h->RiceMarketName, QStringLiteral("晚班"));
    }

    // For a person to look at the window on a real screen: the console
    // opens it on the bill of three hands, a bill rate is typed and the
    // longest rounding mode chosen, and it stays LUMBA_LOOK_SECONDS seconds
    // (then a picture of the screen goes into LUMBA_SCREENSHOT_DIR when that
    // is set) before Esc leaves it; skipped otherwise.
    void lookAtIt()
    {
        const int seconds = qEnvironmentVariableIntValue("LUMBA_LOOK_SECONDS");
        if (seconds <= 0)
            QSKIP("LUMBA_LOOK_SECONDS is not set");
        const QString bill = desk().bills.threeHands;
        auto console = std::make_unique<frontdesk::TFrmMz_Proscenim>(*desk().ws.ctx);
        console->setAttribute(Qt::WA_DeleteOnClose, false);
        console->showMaximized();
        QTest::qWait(300);
        bool looked = false;
        QTimer::singleShot(0, this, [&] {
            auto *w = qobject_cast<TFrmMz_CheckOut *>(QApplication::activeModalWidget());
            QVERIFY(w);
            QLineEdit *rate = w->edit(QStringLiteral("EdtCashAgioRate"));
            rate->setFocus();
            rate->setText(QStringLiteral("0.9"));
            QTest::keyClick(rate, Qt::Key_Return);
            // The longest rounding mode, chosen as the cashier chooses it.
            w->CbxLtMoney->setCurrentIndex(1);
            emit w->CbxLtMoney->activated(1);
            QTest::qWait(seconds * 1000);
            const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
            if (!dir.isEmpty()) {
                const QSize size = w->screen()->size();
                w->screen()->grabWindow(0).save(
                    QDir(dir).filePath(QStringLiteral("checkout_%1x%2.png").arg(size.width()).arg(size.height())));
            }
            QTest::keyClick(w->edit(QStringLiteral("EdtAcceptMoney")), Qt::Key_Escape);
            looked = true;
        });
        console->OpenCheckOut(bill);
        QVERIFY(looked);
        QVERIFY(!frontdesk::isBillLocked(db(), bill));
    }
};

QTEST_MAIN(TestCheckoutWindow)
#include "tst_checkoutwindow.moc"
