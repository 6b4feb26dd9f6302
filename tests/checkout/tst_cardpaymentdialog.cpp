// The card dialog of the checkout on screen, and the card step of the
// checkout window that shows it.
#include "checkout/ui/UntCY_CheckByCard.h"
#include "checkout/ui/UntMz_CheckOut.h"
#include "core/ui/CardNumberEdit.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

// Drives the widget dialog TFrmCY_CheckByCard and the checkout window TFrmMz_CheckOut with real
// key and mouse events, against a fresh database and desk for each test.
class TestCardPaymentDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<CheckoutDesk> m_desk;

    CheckoutDesk &desk() { return *m_desk; }

    std::unique_ptr<TFrmCY_CheckByCard> dialog()
    {
        auto d = std::make_unique<TFrmCY_CheckByCard>(*desk().ws.ctx);
        d->CheckoutDate = QStringLiteral("2024-03-05");
        d->show();
        // Lets the show and the first focus take effect before the tests check hasFocus or
        // isVisible.
        QCoreApplication::processEvents();
        return d;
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
        m_desk.reset();
        m_testDb.reset();
    }

    void pagesAndEdits()
    {
        auto d = dialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("卡类打折结帐"));
        // The dialog has no close button, so it is left through Escape or its own buttons.
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        const QStringList tabs{QStringLiteral("F2 充值卡"), QStringLiteral("F3 优惠卡"), QStringLiteral("F4 积分卡"),
                               QStringLiteral("F5 挂帐客户"), QStringLiteral("F6 计次卡+时段卡"), QStringLiteral("照片签名")};
        QCOMPARE(d->Pgc->count(), tabs.size());
        for (int i = 0; i < tabs.size(); ++i)
            QCOMPARE(d->Pgc->tabText(i), tabs[i]);
        // The card, password, count and discount-number edits all hide what is typed and have no
        // context menu.
        for (QLineEdit *e : {static_cast<QLineEdit *>(d->EdtIdCardCode), static_cast<QLineEdit *>(d->EdtIdCardPwd),
                             static_cast<QLineEdit *>(d->EdtJiCiCardNo), static_cast<QLineEdit *>(d->EdtYhkNo)}) {
            QCOMPARE(e->echoMode(), QLineEdit::Password);
            QCOMPARE(e->contextMenuPolicy(), Qt::NoContextMenu);
        }
        QCOMPARE(d->CbxYHK->count(), 1);
        QVERIFY(d->EdtIdCardCode->hasFocus());
        QVERIFY(!d->EdtClientName->isVisible());
        // F5 opens the on-account page, which holds the client grid and the client name edit that
        // is hidden elsewhere.
        QTest::keyClick(d.get(), Qt::Key_F5);
        QCOMPARE(d->Pgc->currentWidget(), d->btnGuaZhang);
        QVERIFY(d->EdtClientName->isVisible());
        QCOMPARE(d->DbGridClient->model()->rowCount(), 1);
        QCOMPARE(d->DbGridClient->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("挂帐客户编号"));
        QTest::keyClick(d.get(), Qt::Key_F3);
        QVERIFY(!d->EdtClientName->isVisible());
        // Escape closes the dialog and leaves the choice empty.
        QTest::keyClick(d.get(), Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->choice().PayCardKind, QString());
    }

    // Every page fits a 1024 x 768 screen; with LUMBA_SCREENSHOT_DIR set a
    // picture of each page (a card shown) is written there.
    void looks()
    {
        auto d = dialog();
        QVERIFY(d->minimumSizeHint().width() <= 1024);
        QVERIFY(d->minimumSizeHint().height() <= 768);
        QTest::keyClicks(d->EdtIdCardCode, QStringLiteral("FC0001"));
        QTest::keyClick(d->EdtIdCardCode, Qt::Key_Return);
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        for (int i = 0; i < d->Pgc->count(); ++i) {
            d->Pgc->setCurrentIndex(i);
            // Page 4 is the count page, and a card is read there so the picture shows one.
            if (i == 4) {
                QTest::keyClicks(d->EdtJiCiCardNo, QStringLiteral("JC0001"));
                QTest::keyClick(d->EdtJiCiCardNo, Qt::Key_Return);
            }
            // With no directory set, the wait is zero and the loop only switches pages.
            QTest::qWait(dir.isEmpty() ? 0 : 300);
            if (!dir.isEmpty())
                d->grab().save(QStringLiteral("%1/cardpay_page%2.png").arg(dir).arg(i));
        }
        // The whole-screen grab is taken only on the xcb platform.
        if (!dir.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb")) {
            d->Pgc->setCurrentIndex(0);
            QTest::qWait(300);
            QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QStringLiteral("/cardpay_screen.png"));
        }
    }

    // A card swiped (typed at reader speed), its password, Enter: the dialog closes with the card.
    void cardAndPassword()
    {
        auto d = dialog();
        // keyClicks sends all its keys at once, well within the typing limit, so the number counts
        // as swiped.
        QTest::keyClicks(d->EdtIdCardCode, QStringLiteral("IC0001"));
        QTest::keyClick(d->EdtIdCardCode, Qt::Key_Return);
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("EdtIdCardClientName"))->text(), QStringLiteral("张三"));
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("EdtIdCardMoneyOrTimes"))->text(), QStringLiteral("1000.00"));
        QVERIFY(d->EdtIdCardPwd->hasFocus());
        // Enter with the password box left empty closes the dialog as accepted.
        QTest::keyClick(d->EdtIdCardPwd, Qt::Key_Return);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->choice().PayCardKind, QStringLiteral("IdCard"));
        QCOMPARE(d->choice().CardCode, QStringLiteral("IC0001"));
    }

    // The window's card step: the dialog, then the card on the window.
    void windowCardStep()
    {
        TFrmMz_CheckOut w(*desk().ws.ctx);
        w.KTSN = desk().bills.subCardBill;
        w.show();
        QCoreApplication::processEvents();
        QVERIFY(w.btnPkAgio);
        QCOMPARE(w.btnPkAgio->text(), QStringLiteral(" PgDn  凭卡打折"));
        // The timer is queued before the click, so it fires inside the dialog's modal loop and
        // drives whichever dialog is active. The click on btnClient ends that dialog, which lets
        // the click on btnPkAgio return.
        QTimer::singleShot(0, this, [] {
            auto *d = qobject_cast<TFrmCY_CheckByCard *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTest::keyClick(d, Qt::Key_F4);
            QTest::keyClicks(d->EdtJiFenCard, QStringLiteral("JF0001"));
            QTest::keyClick(d->EdtJiFenCard, Qt::Key_Return);
            d->btnClient->click();
        });
        w.btnPkAgio->click();
        // The card kind reaches the window's session, and the group box title shows the kind with
        // the card number.
        QCOMPARE(w.session()->VipCardKind, QStringLiteral("JiFenCard"));
        QCOMPARE(w.GCheckBox->title(), QStringLiteral("积分卡(JF0001)"));
    }
};

// A full QApplication is needed because real widgets are shown.
QTEST_MAIN(TestCardPaymentDialog)
#include "tst_cardpaymentdialog.moc"
