// The place and coach booking windows as the desk meets them: opened from
// dispatch's booking list to add and to change, the new booking on show,
// the code entry's buttons and keys, the open bookings found, the guest's
// card, the refusals; and both windows fit 1024 x 768 and 1366 x 768
// (pictures are written to LUMBA_SCREENSHOT_DIR, else the test folder).
#include "core/ui/RowTableModel.h"
#include "core/ui/TouchStyle.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "customer/ui/MemberCardReadButtons.h"
#include "customer/ui/UntCs_RoomOrderDetail.h"
#include "customer/ui/UntCs_TeacherOrderDetail.h"
#include "dispatch/Reservations.h"
#include "dispatch/ui/UntMz_WaiterDaoPai.h"
#include "tests/dispatch/ScreenFit.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/hr/ScreenDriver.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// The administrator on the sample store with its dispatch rows and cards,
// places 011 and 012 and coach 201; the clock at 2024-03-05 10:00.
struct Desk
{
    Desk()
    {
        ws.loginAs(QStringLiteral("001"));
        sample = addSampleDispatch(ws.db(), ws.clock.today());
        addSampleCards(ws.db());
        const QString place = QStringLiteral("INSERT INTO SN_RoomDetail (RoomDetailSN, RoomDetailName) VALUES (?, ?)");
        ws.db().exec(place, {"011", "011包厢"});
        ws.db().exec(place, {"012", "012包厢"});
        ws.db().exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, isWaiter) VALUES ('201', '刘教练', 'n')"));
    }
    int rows(const QString &where)
    {
        return ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Cs_ClientOrderLog WHERE ") + where).toInt();
    }
    template <typename W>
    W *open(const char *windowClass)
    {
        auto *w = static_cast<W *>(ws.ctx->windows().find(QString::fromLatin1(windowClass))(*ws.ctx, nullptr));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    // A booking window shown and active.
    template <typename W>
    W *show(const char *windowClass)
    {
        W *w = open<W>(windowClass);
        w->show();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the booking window did not become active");
        return w;
    }
    TestDb t;
    Workstation ws{t};
    SampleDispatch sample;
};

} // namespace

class TestBookingWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { applyTouchStyle(*qApp); }
    void init() { LUMBA_REQUIRE_DB(); }

    // The list's "预约位置" and "预约教练" open the windows (no "not yet
    // available" message); its "编辑" on the coach tab changes a booking.
    void bookingListOpensBothWindows()
    {
        Desk d;
        auto *list = d.open<TFrmMz_WaiterDaoPai>("TFrmMz_WaiterDaoPai");
        list->show();

        whenModal<TFrmCs_RoomOrderDetail>([](TFrmCs_RoomOrderDetail *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("位置预约中心"));
            QVERIFY(!w->editing());
            w->EdtWaiterCode->setText(QStringLiteral("011+012"));
            w->EdtClientName->setText(QStringLiteral("王先生"));
            w->btnOkClick();
        });
        list->btnAddAreaClick();
        QCOMPARE(d.ws.prompter.texts(), QStringList());
        QCOMPARE(d.rows(QStringLiteral("OrderTypeID = 'CD' AND MulWaiterCode = '011+012' AND ClientName = '王先生'")), 2);
        list->pgc->setCurrentIndex(TFrmMz_WaiterDaoPai::CdTab);
        QCOMPARE(list->model(TFrmMz_WaiterDaoPai::CdTab)->rowCount(), 3);

        whenModal<TFrmCs_TeacherOrderDetail>([](TFrmCs_TeacherOrderDetail *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("私教预约中心"));
            QCOMPARE(w->LabelWaiterCode->text(), QStringLiteral("私教工号"));
            w->EdtWaiterCode->setText(QStringLiteral("201"));
            w->EdtClientName->setText(QStringLiteral("赵女士"));
            w->btnOkClick();
        });
        list->btnAddTeacherClick();
        QCOMPARE(d.rows(QStringLiteral("OrderTypeID = 'JL' AND WaiterAreaCode = '201' AND WaiterAreaName = '刘教练'")), 1);

        list->pgc->setCurrentIndex(TFrmMz_WaiterDaoPai::JlTab);
        QCOMPARE(list->model(TFrmMz_WaiterDaoPai::JlTab)->rowCount(), 1);
        list->DbJlGrid->selectRow(0);
        whenModal<TFrmCs_TeacherOrderDetail>([](TFrmCs_TeacherOrderDetail *w) {
            QVERIFY(w->editing());
            QCOMPARE(w->EdtWaiterCode->text(), QStringLiteral("201"));
            QVERIFY(!w->EdtWaiterCode->isEnabled());
            QCOMPARE(w->EdtClientName->text(), QStringLiteral("赵女士"));
            w->EdtClientName->setText(QStringLiteral("赵小姐"));
            w->btnOkClick();
        });
        list->BtnSaveClick();
        QCOMPARE(d.ws.prompter.texts(), QStringList());
        QCOMPARE(d.rows(QStringLiteral("OrderTypeID = 'JL' AND ClientName = '赵小姐'")), 1);
        QCOMPARE(list->model(TFrmMz_WaiterDaoPai::JlTab)->rowCount(), 1);
        delete list;
    }

    // A new booking on show, the entry's buttons and keypad, F2 and Enter
    // in the entry, PgDn refused with the focus back on the entry, Esc.
    void entryAndKeys()
    {
        Desk d;
        auto *w = d.show<TFrmCs_RoomOrderDetail>("TFrmCs_RoomOrderDetail");
        QCOMPARE(w->EdtStartDateTime->dateTime(), QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
        QCOMPARE(w->EdtEndDateTime->dateTime(), QDateTime(QDate(2024, 3, 5), QTime(13, 0)));
        QCOMPARE(w->focusWidget(), w->EdtWaiterCode);

        whenModal<TFrmPub_NumberKeyboard>([](TFrmPub_NumberKeyboard *pad) {
            pad->EdtInputNumber->setText(QStringLiteral("011"));
            pad->btnOkClick();
        });
        w->LabelWaiterCode->click();
        w->btnAdd->click();
        QCOMPARE(w->EdtWaiterCode->text(), QStringLiteral("011+"));
        w->RzButton1->click();
        QCOMPARE(w->EdtWaiterCode->text(), QString());

        // Nothing to find, nothing to save.
        QTest::keyClick(w->EdtWaiterCode, Qt::Key_F2);
        QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请输入位置编号!")});
        d.ws.prompter.clear();
        w->EdtWaiterCode->setText(QStringLiteral("+"));
        w->EdtPhone->setFocus();
        QTest::keyClick(w->EdtPhone, Qt::Key_PageDown);
        QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请输入位置编号!")});
        QCOMPARE(w->focusWidget(), w->EdtWaiterCode);
        QVERIFY(w->isVisible());

        // "+" alone finds every open place booking: the sample's A01.
        QTest::keyClick(w->EdtWaiterCode, Qt::Key_Return);
        auto *found = w->dbgFind->model();
        QCOMPARE(found->rowCount(), 1);
        QCOMPARE(found->index(0, 0).data().toString(), QStringLiteral("A01"));
        QCOMPARE(w->focusWidget(), w->EdtStartDateTime);
        QTest::keyClick(w->EdtStartDateTime, Qt::Key_Return);
        QCOMPARE(w->focusWidget(), w->EdtEndDateTime);
        QTest::keyClick(w->EdtEndDateTime, Qt::Key_Return);
        QCOMPARE(w->focusWidget(), w->EdtDutyName);

        d.ws.prompter.clear();
        QTest::keyClick(w->EdtDutyName, Qt::Key_Escape);
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QVERIFY(!w->isVisible());
        QCOMPARE(d.rows(QStringLiteral("OrderTypeID = 'CD'")), 1);
        delete w;
    }

    // Enter in the guest's name or the face field fills the card whose
    // CardCode was typed; a face number alone, or a client of another kind
    // from the picker, changes nothing.
    void guestCard()
    {
        Desk d;
        auto *w = d.show<TFrmCs_TeacherOrderDetail>("TFrmCs_TeacherOrderDetail");
        QTest::keyClick(w->EdtClientName, Qt::Key_Return);
        QCOMPARE(w->focusWidget(), w->EdtCardFaceID);
        w->EdtCardFaceID->setText(QStringLiteral("F0001"));
        QTest::keyClick(w->EdtCardFaceID, Qt::Key_Return);
        QCOMPARE(w->EdtClientName->text(), QString());
        w->EdtCardFaceID->setText(QStringLiteral("IC0001"));
        QTest::keyClick(w->EdtCardFaceID, Qt::Key_Return);
        QCOMPARE(w->EdtCardFaceID->text(), QStringLiteral("F0001"));
        QCOMPARE(w->EdtClientName->text(), QStringLiteral("张三"));
        w->LoadMemberCard(QStringLiteral("GZ0001"));
        QCOMPARE(w->EdtClientName->text(), QStringLiteral("张三"));
        QCOMPARE(w->readButtons->btnVisualCard->objectName(), QStringLiteral("btnReadIcCard"));

        w->EdtWaiterCode->setText(QStringLiteral("201"));
        w->btnOkClick();
        QCOMPARE(d.ws.prompter.texts(), QStringList());
        QCOMPARE(d.rows(QStringLiteral("OrderTypeID = 'JL' AND CardCode = 'IC0001' AND CardFaceID = 'F0001' "
                                       "AND CardGroupID = 'IdCard' AND ClientName = '张三'")),
                 1);
        delete w;
    }

    void fits_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("screen");
        for (const QSize s : {QSize(1024, 768), QSize(1366, 768)}) {
            const QByteArray size = QByteArray::number(s.width());
            QTest::newRow("places " + size) << "TFrmCs_RoomOrderDetail" << s;
            QTest::newRow("coaches " + size) << "TFrmCs_TeacherOrderDetail" << s;
        }
    }
    // No caption is cut, the window fits the screen, the grid needs no
    // sideways scroll bar; a picture is written for the eye.
    void fits()
    {
        QFETCH(QString, window);
        QFETCH(QSize, screen);
        Desk d;
        auto *w = d.show<TFrmCs_RoomOrderDetail>(window.toLatin1().constData());
        w->EdtWaiterCode->setText(QStringLiteral("+"));
        w->btnFindClick();
        w->EdtClientName->setText(QStringLiteral("欧阳先生"));
        w->EdtDutyName->setText(QStringLiteral("王经理"));
        w->EdtMemo->setText(QStringLiteral("需要安静的包厢"));
        QCoreApplication::processEvents();
        const QString dir = qEnvironmentVariableIsSet("LUMBA_SCREENSHOT_DIR") ? qEnvironmentVariable("LUMBA_SCREENSHOT_DIR")
                                                                             : QDir::currentPath();
        QVERIFY(w->grab().save(
            QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))
                               + QStringLiteral(".png"))));
        QVERIFY2(w->frameGeometry().width() <= screen.width() && w->frameGeometry().height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
        verifyCaptionsFit(w);
        delete w;
    }
};

QTEST_MAIN(TestBookingWindows)
#include "tst_bookingwindows.moc"
