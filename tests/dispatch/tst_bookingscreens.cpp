// The booking dialog and the bookings screen driven as the desk uses them:
// saving through the dialog, the checks it shows, card lookup, the list's
// tabs, filter, rights, cancel with its question and reason, the scheduler
// buttons; and both windows fit 1024 x 768 (pictures are written to
// LUMBA_SCREENSHOT_DIR, else the test folder).
#include "core/ui/RowTableModel.h"
#include "core/ui/TouchStyle.h"
#include "core/ui/dialogs/UntPub_CancelReason.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "dispatch/TechnicianBooking.h"
#include "dispatch/ui/BookingScheduler.h"
#include "dispatch/ui/UntMz_WaiterDaoPai.h"
#include "dispatch/ui/UntMz_WaiterDaoPaiDetail.h"
#include "tests/dispatch/ScreenFit.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/hr/ScreenDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// Each test builds its own Desk: a workstation logged in on a test database that holds the sample
// bookings and cards, so that nothing carries over from one test to the next.
struct Desk
{
    // Login "001" is the default; listNeedsRight uses "002" and expects every list action to be
    // refused for lack of rights. The sample bookings are dated on the workstation clock's today,
    // which the tests compare as 2024-03-05.
    explicit Desk(const QString &login = QStringLiteral("001"))
    {
        ws.loginAs(login);
        sample = addSampleDispatch(ws.db(), ws.clock.today());
        addSampleCards(ws.db());
    }
    int rows(const QString &where = QStringLiteral("1 = 1"))
    {
        // The condition is pasted after WHERE as raw SQL, so it must be a valid expression; the
        // default "1 = 1" counts every booking row.
        return ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Cs_ClientOrderLog WHERE ") + where).toInt();
    }
    // Members are built in declaration order, and ws is built from t, so t must stay declared
    // before ws.
    TestDb t;
    Workstation ws{t};
    // Keys of the sample rows, such as outsideBooking, which tests pass to the dialog or update
    // directly.
    SampleDispatch sample;
};

template <typename W>
W *openWindow(Desk &d, const char *windowClass)
{
    // The window is built through the registry's factory for the class name, with no parent; the
    // static_cast relies on the name matching W.
    auto *w = static_cast<W *>(d.ws.ctx->windows().find(QString::fromLatin1(windowClass))(*d.ws.ctx, nullptr));
    // With delete-on-close off, a dialog closed by OK or Escape stays alive, so the test can still
    // read result() and must delete the window itself.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

// The booking dialog, shown and active, for a new booking unless a key is given.
TFrmMz_WaiterDaoPaiDetail *showDialog(Desk &d, qint64 key = 0)
{
    auto *dlg = openWindow<TFrmMz_WaiterDaoPaiDetail>(d, "TFrmMz_WaiterDaoPaiDetail");
    // Zero means a new booking. For a key, the mode and key are set before show(), and
    // dialogEditKeepsTheTechnician finds the stored booking's fields filled once showDialog
    // returns.
    if (key != 0) {
        dlg->OrderMode = QStringLiteral("mod");
        dlg->OrderKey = key;
    }
    dlg->show();
    // Key clicks and focus checks need the dialog to be the active window; a failure only warns,
    // and the checks that follow then fail instead.
    if (!QTest::qWaitForWindowActive(dlg))
        qWarning("the booking dialog did not become active");
    return dlg;
}

// Gives the cancel-reason dialog that opens next this reason, or closes
// it without one when the reason is empty.
void answerReason(const QString &reason)
{
    // The lambda captures the reason by value because it runs later, when the modal dialog opens,
    // after answerReason has returned.
    whenModal<TFrmPub_CancelReason>([reason](TFrmPub_CancelReason *r) {
        if (reason.isEmpty()) {
            r->btnCloseClick();
            return;
        }
        r->EdtReason->setText(reason);
        r->EdtReasonEnter();
    });
}

// No caption is cut, the window fits the screen, grids need no sideways
// scroll bar; a picture is written for the eye.
void checkFits(QWidget *form, const QString &picture, QSize screen)
{
    // With LUMBA_SCREENSHOT_DIR unset, pictures go to the current directory.
    const QString dir = qEnvironmentVariableIsSet("LUMBA_SCREENSHOT_DIR") ? qEnvironmentVariable("LUMBA_SCREENSHOT_DIR")
                                                                         : QDir::currentPath();
    // The picture is saved before the size checks, so a window that fails them still leaves an
    // image behind to look at.
    QVERIFY(form->grab().save(QDir(dir).filePath(picture + QStringLiteral(".png"))));
    // The failure message gives the real size, for example "1030 x 700".
    QVERIFY2(form->width() <= screen.width() && form->height() <= screen.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(form->width()).arg(form->height())));
    verifyCaptionsFit(form);
}

} // namespace

class TestBookingScreens : public QObject
{
    Q_OBJECT
private slots:
    // The touch style is applied once for the whole run, so every size measured in fits is taken
    // under it.
    void initTestCase() { applyTouchStyle(*qApp); }
    void init() { LUMBA_REQUIRE_DB(); }
    void dialogSavesSeveralTechnicians();
    void dialogRefusals_data();
    void dialogRefusals();
    void dialogEditKeepsTheTechnician();
    void dialogShowsOpenBookings();
    void dialogCardLookup();
    void dialogKeysChooseKind();
    void listTabsAndFilter();
    void listNeedsRight();
    void listCancelWithReason();
    void listCancelRefusedAndAbandoned();
    void listEditRefused();
    void listScheduler();
    void fits_data();
    void fits();
};

void TestBookingScreens::dialogSavesSeveralTechnicians()
{
    Desk d;
    auto *dlg = showDialog(d);
    // A new booking opens from 11:00 to 13:00 on 2024-03-05, as the outside kind.
    QVERIFY(!dlg->editing());
    QCOMPARE(dlg->EdtStartDateTime->dateTime(), QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
    QCOMPARE(dlg->EdtEndDateTime->dateTime(), QDateTime(QDate(2024, 3, 5), QTime(13, 0)));
    QVERIFY(dlg->rbOutside->isChecked());
    const int before = d.rows();
    dlg->EdtEmployeSN->setText(QStringLiteral("101"));
    // After the plus button the entry ends with "+", so appending "102" gives "101+102", the code
    // list found in the saved rows.
    dlg->btnPlusClick();
    dlg->EdtEmployeSN->setText(dlg->EdtEmployeSN->text() + QStringLiteral("102"));
    dlg->EdtStartDateTime->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 5)));
    dlg->EdtClientName->setText(QStringLiteral("钱先生"));
    dlg->EdtPhone->setText(QStringLiteral("13500000000"));
    dlg->rbCalled->setChecked(true);
    // Saving writes one row per technician, here two, each holding the whole list "101+102" and
    // the count 2; the called kind is stored as ShiftTypeID 'CZ' and the operator as the logged-in
    // user's name.
    dlg->btnOkClick();
    QVERIFY(d.ws.prompter.texts().isEmpty());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(d.rows(), before + 2);
    QCOMPARE(d.rows(QStringLiteral("MulWaiterCode = '101+102' AND MulPersonNumber = 2 AND ShiftTypeID = 'CZ' "
                                   "AND ClientName = '钱先生' AND Operator = '管理员'")),
             2);
    // One notice per technician; the start time 09:05 is spoken as "9点5".
    const QList<InformNotice> notices = unspokenNotices(d.ws.db());
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.first().VoiceInfo, QStringLiteral("101在9点5被预约"));
    delete dlg;
}

void TestBookingScreens::dialogRefusals_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    // A lone "+" counts as no code at all, like the empty entry; for "101+777" only the unknown
    // code is named.
    QTest::newRow("plus only") << "+" << "请输入技师工号!";
    QTest::newRow("empty") << "" << "请输入技师工号!";
    QTest::newRow("unknown") << "101+777" << "777员工不存在!";
}

// The message shows, the focus goes back to the entry and nothing is written.
void TestBookingScreens::dialogRefusals()
{
    QFETCH(QString, entry);
    QFETCH(QString, message);
    Desk d;
    auto *dlg = showDialog(d);
    const int before = d.rows();
    dlg->EdtEmployeSN->setText(entry);
    dlg->EdtPhone->setFocus();
    // PageDown in the phone edit starts the save, which shows the refusal.
    QTest::keyClick(dlg->EdtPhone, Qt::Key_PageDown);
    QCOMPARE(d.ws.prompter.texts(), QStringList{message});
    QVERIFY(dlg->isVisible());
    QCOMPARE(QApplication::focusWidget(), dlg->EdtEmployeSN);
    QCOMPARE(d.rows(), before);
    // A refused save writes no notice either.
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_InformInfo")).toInt(), 0);
    delete dlg;
}

// An edited booking keeps its technician in the disabled entry; a second
// code added with "+" and the pad is refused.
void TestBookingScreens::dialogEditKeepsTheTechnician()
{
    Desk d;
    auto *dlg = showDialog(d, d.sample.outsideBooking);
    QVERIFY(dlg->editing());
    QCOMPARE(dlg->EdtEmployeSN->text(), QStringLiteral("104"));
    // In edit mode the entry is disabled; the plus button and the pad can still change it.
    QVERIFY(!dlg->EdtEmployeSN->isEnabled());
    QCOMPARE(dlg->EdtClientName->text(), QStringLiteral("周先生"));
    QCOMPARE(dlg->EdtStartDateTime->dateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
    dlg->btnPlusClick();
    // The pad is modal and blocks, so its answer is set up before the label click that opens it.
    whenModal<TFrmPub_NumberKeyboard>([](TFrmPub_NumberKeyboard *pad) {
        pad->EdtInputNumber->setText(QStringLiteral("105"));
        pad->btnOkClick();
    });
    dlg->lblEmployeSNClick();
    QCOMPARE(dlg->EdtEmployeSN->text(), QStringLiteral("104+105"));
    dlg->btnOkClick();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("修改预约只能指定一个技师")});
    // The refused save adds no row for 105, so only the sample's own booking of 105 is counted.
    QCOMPARE(d.rows(QStringLiteral("WaiterAreaCode = '105'")), 1);

    d.ws.prompter.clear();
    dlg->btnBackClick();
    // The back button empties the entry, even while it is disabled.
    QCOMPARE(dlg->EdtEmployeSN->text(), QString());
    dlg->EdtEmployeSN->setText(QStringLiteral("104"));
    dlg->EdtStartDateTime->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(15, 0)));
    dlg->btnOkClick();
    QVERIFY(d.ws.prompter.texts().isEmpty());
    const Reservation r = *readReservation(d.ws.db(), d.sample.outsideBooking);
    QCOMPARE(r.OrderTime, QStringLiteral("15:00"));
    // The lock time lies thirty minutes before the new order time: 15:00 gives 14:30.
    QCOMPARE(r.LockSvrTime, QStringLiteral("14:30"));
    delete dlg;
}

void TestBookingScreens::dialogShowsOpenBookings()
{
    Desk d;
    auto *dlg = showDialog(d);
    dlg->EdtEmployeSN->setText(QStringLiteral("105+104+"));
    // Return in the entry lists the open bookings of the listed codes; the trailing "+" adds no
    // third code.
    QTest::keyClick(dlg->EdtEmployeSN, Qt::Key_Return);
    QAbstractItemModel *m = dlg->qryOrdered->model();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("预抵时间"));
    // Row 0 is 104's booking at 14:00; row 1 is 105's, made for 吴女士.
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("104"));
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("2024-03-05 14:00"));
    QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("吴女士"));
    QCOMPARE(QApplication::focusWidget(), dlg->EdtStartDateTime);
    dlg->EdtEmployeSN->setText(QStringLiteral("+"));
    // F2 checks the entry as a save does and shows the missing-code message for a lone "+".
    QTest::keyClick(dlg->EdtEmployeSN, Qt::Key_F2);
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请输入技师工号!")});
    delete dlg;
}

// Enter in the card face edit looks the card up on the head office; the
// card is written with the booking; an unknown card changes nothing.
void TestBookingScreens::dialogCardLookup()
{
    Desk d;
    auto *dlg = showDialog(d);
    dlg->EdtCardFaceID->setText(QStringLiteral("NOCARD"));
    QTest::keyClick(dlg->EdtCardFaceID, Qt::Key_Return);
    // An unknown card leaves the name empty and shows no message.
    QCOMPARE(dlg->EdtClientName->text(), QString());
    QVERIFY(d.ws.prompter.texts().isEmpty());
    dlg->EdtCardFaceID->setText(QStringLiteral("IC0001"));
    QTest::keyClick(dlg->EdtCardFaceID, Qt::Key_Return);
    QCOMPARE(dlg->EdtClientName->text(), QStringLiteral("张三"));
    // The looked-up face ID replaces the text typed into the card edit.
    QCOMPARE(dlg->EdtCardFaceID->text(), QStringLiteral("F0001"));
    dlg->EdtEmployeSN->setText(QStringLiteral("103"));
    dlg->btnOkClick();
    // The saved row carries the card code, its face ID and the card group 'IdCard'.
    QCOMPARE(d.rows(QStringLiteral("WaiterAreaCode = '103' AND CardCode = 'IC0001' AND CardFaceID = 'F0001' "
                                   "AND CardGroupID = 'IdCard' AND ClientName = '张三'")),
             1);
    delete dlg;
}

// F3 and F4 choose the outside booking, F5 the called one.
void TestBookingScreens::dialogKeysChooseKind()
{
    Desk d;
    auto *dlg = showDialog(d);
    QTest::keyClick(dlg->EdtEmployeSN, Qt::Key_F5);
    QVERIFY(dlg->rbCalled->isChecked());
    QTest::keyClick(dlg->EdtEmployeSN, Qt::Key_F4);
    QVERIFY(dlg->rbOutside->isChecked());
    QTest::keyClick(dlg->EdtEmployeSN, Qt::Key_F5);
    // F5 first makes the called kind current, so that F3 is seen switching back to the outside
    // kind.
    QTest::keyClick(dlg->EdtEmployeSN, Qt::Key_F3);
    QVERIFY(dlg->rbOutside->isChecked());
    QTest::keyClick(dlg->EdtEmployeSN, Qt::Key_Escape);
    // Escape closes the dialog as rejected.
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    delete dlg;
}

void TestBookingScreens::listTabsAndFilter()
{
    Desk d;
    auto *w = openWindow<TFrmMz_WaiterDaoPai>(d, "TFrmMz_WaiterDaoPai");
    w->show();
    QCOMPARE(w->pgc->currentIndex(), int(TFrmMz_WaiterDaoPai::BookTab));
    // On the booking tab only Add is enabled.
    QVERIFY(!w->btnDel->isEnabled());
    QVERIFY(!w->BtnSave->isEnabled());
    QVERIFY(w->btnAdd->isEnabled());
    QVERIFY(!w->JsBox.box->isVisible());
    QVERIFY(!w->JsBox.chkFrom->isChecked());
    // The search box starts hidden, with the from-date unticked and set to today.
    QCOMPARE(w->JsBox.EdtFrom->date(), QDate(2024, 3, 5));

    w->pgc->setCurrentIndex(TFrmMz_WaiterDaoPai::JsTab);
    QVERIFY(w->btnDel->isEnabled());
    auto *m = w->model(TFrmMz_WaiterDaoPai::JsTab);
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->columnCount(), 12);
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("预约"));
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("104"));
    // Column 0 holds the status text, column 1 the technician's code and column 7 the kind of
    // booking.
    QCOMPARE(m->index(0, 7).data().toString(), QStringLiteral("场外预约"));
    QCOMPARE(m->index(1, 7).data().toString(), QStringLiteral("Call钟预约"));
    w->EdtWaiterCode->setText(QStringLiteral("105"));
    QCOMPARE(m->rowCount(), 1);
    // "10" keeps both 104 and 105, while "01" matches neither.
    w->EdtWaiterCode->setText(QStringLiteral("10"));
    QCOMPARE(m->rowCount(), 2);
    w->EdtWaiterCode->setText(QStringLiteral("01"));
    QCOMPARE(m->rowCount(), 0);
    w->EdtWaiterCode->clear();

    w->pgc->setCurrentIndex(TFrmMz_WaiterDaoPai::CdTab);
    QCOMPARE(w->model(TFrmMz_WaiterDaoPai::CdTab)->rowCount(), 1);
    QCOMPARE(w->model(TFrmMz_WaiterDaoPai::CdTab)->headerData(1, Qt::Horizontal).toString(), QStringLiteral("位置编号"));

    // The search of the technician tab: cancelled bookings by arrival date.
    d.ws.db().exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '2' WHERE OpLsh = ?"), {d.sample.outsideBooking});
    w->pgc->setCurrentIndex(TFrmMz_WaiterDaoPai::JsTab);
    // Switching back to the technician tab rereads the list, and the booking cancelled directly in
    // the database is gone from the open list.
    QCOMPARE(m->rowCount(), 1);
    w->btnFindClick();
    QVERIFY(w->JsBox.box->isVisible());
    w->JsBox.cbStatus->setCurrentText(QStringLiteral("取消"));
    // Running the search hides the box and lists by the chosen status.
    w->searchClick(TFrmMz_WaiterDaoPai::JsTab);
    QVERIFY(!w->JsBox.box->isVisible());
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("取消"));
    delete w;
}

void TestBookingScreens::listNeedsRight()
{
    Desk d(QStringLiteral("002"));
    auto *w = openWindow<TFrmMz_WaiterDaoPai>(d, "TFrmMz_WaiterDaoPai");
    w->show();
    w->pgc->setCurrentIndex(TFrmMz_WaiterDaoPai::JsTab);
    w->DbJsGrid->selectRow(0);
    const int before = d.rows(QStringLiteral("Status = '2'"));
    // Pointers to members let one loop try Add, Save and Delete in turn; the prompter is cleared
    // before each, so exactly one message is expected.
    for (auto action : {&TFrmMz_WaiterDaoPai::btnAddClick, &TFrmMz_WaiterDaoPai::BtnSaveClick, &TFrmMz_WaiterDaoPai::btnDelClick}) {
        d.ws.prompter.clear();
        (w->*action)();
        QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("没有权限,请与系统管理员联系!")});
        QCOMPARE(d.ws.prompter.shown.first().icon, Prompter::Icon::Warning);
    }
    // None of the refused actions cancels a booking.
    QCOMPARE(d.rows(QStringLiteral("Status = '2'")), before);
    delete w;
}

// The question ("否" by default), the reason, then the booking is
// cancelled, the technician's reserved plates freed and the log written.
void TestBookingScreens::listCancelWithReason()
{
    Desk d;
    // 104's plate is put in the reserved state tied to his outside booking, so the cancel can be
    // seen freeing it back to status 0.
    d.ws.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 4, SvrShift = '场外倒牌' WHERE WaiterCode = '104'"));
    auto *w = openWindow<TFrmMz_WaiterDaoPai>(d, "TFrmMz_WaiterDaoPai");
    w->show();
    w->pgc->setCurrentIndex(TFrmMz_WaiterDaoPai::JsTab);
    w->DbJsGrid->selectRow(0);
    QCOMPARE(w->currentBooking()->WaiterAreaCode, QStringLiteral("104"));
    // The prompter answers yes to the question, and the reason dialog's answer is queued before
    // the delete that opens it.
    d.ws.prompter.answers = {true};
    answerReason(QStringLiteral("客人改期"));
    w->btnDelClick();
    QCOMPARE(d.ws.prompter.shown.size(), 1);
    QCOMPARE(d.ws.prompter.shown.first().text, QStringLiteral("确认要取消该预约吗?"));
    QCOMPARE(d.ws.prompter.shown.first().title, QStringLiteral("警告"));
    // The question defaults to no.
    QVERIFY(d.ws.prompter.shown.first().defaultNo);
    QCOMPARE(d.rows(QStringLiteral("Status = '2'")), 1);
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE WaiterCode = '104' AND SvrStatus = 0")).toInt(),
             1);
    // The cancel is logged under OpTypeID 'YY' with the reason typed.
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT OpReason FROM Sys_OperateLog WHERE OpTypeID = 'YY'")).toString(),
             QStringLiteral("客人改期"));
    // One of the two technician bookings is left in the list.
    QCOMPARE(w->model(TFrmMz_WaiterDaoPai::JsTab)->rowCount(), 1);
    delete w;
}

void TestBookingScreens::listCancelRefusedAndAbandoned()
{
    Desk d;
    auto *w = openWindow<TFrmMz_WaiterDaoPai>(d, "TFrmMz_WaiterDaoPai");
    w->show();
    w->pgc->setCurrentIndex(TFrmMz_WaiterDaoPai::JsTab);
    w->DbJsGrid->selectRow(0);
    // No to the question: nothing happens.
    w->btnDelClick();
    QCOMPARE(d.rows(QStringLiteral("Status = '2'")), 0);
    // The reason dialog closed without a reason: nothing either.
    d.ws.prompter.clear();
    d.ws.prompter.answers = {true};
    answerReason(QString());
    w->btnDelClick();
    QCOMPARE(d.rows(QStringLiteral("Status = '2'")), 0);
    // The abandoned reason writes no log row.
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog")).toInt(), 0);
    // Made effective at another desk after the list was read: refused at
    // the moment of the cancel.
    d.ws.db().exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '1' WHERE OpLsh = ?"), {d.sample.outsideBooking});
    d.ws.prompter.clear();
    d.ws.prompter.answers = {true};
    answerReason(QStringLiteral("重复预约"));
    w->btnDelClick();
    QCOMPARE(d.ws.prompter.texts(), (QStringList{QStringLiteral("确认要取消该预约吗?"), QStringLiteral("预订已生效,不能取消!")}));
    QCOMPARE(d.rows(QStringLiteral("Status = '2'")), 0);
    QCOMPARE(d.ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog")).toInt(), 0);
    // The list now shows it no more; the other booking shown as effective
    // after a search is refused before any question.
    w->btnFindClick();
    w->JsBox.cbStatus->setCurrentText(QStringLiteral("生效"));
    w->searchClick(TFrmMz_WaiterDaoPai::JsTab);
    w->DbJsGrid->selectRow(0);
    d.ws.prompter.clear();
    w->btnDelClick();
    // Once the list shows the booking as effective, the refusal comes without the question.
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("预订已生效,不能取消!")});
    delete w;
}

void TestBookingScreens::listEditRefused()
{
    Desk d;
    d.ws.db().exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '2' WHERE OpLsh = ?"), {d.sample.outsideBooking});
    auto *w = openWindow<TFrmMz_WaiterDaoPai>(d, "TFrmMz_WaiterDaoPai");
    w->show();
    w->pgc->setCurrentIndex(TFrmMz_WaiterDaoPai::JsTab);
    w->btnFindClick();
    w->JsBox.cbStatus->setCurrentText(QStringLiteral("取消"));
    w->searchClick(TFrmMz_WaiterDaoPai::JsTab);
    // Only the cancelled booking is listed after the search, so row 0 is that booking.
    w->DbJsGrid->selectRow(0);
    w->BtnSaveClick();
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("预订已被取消,不能编辑!")});
    QCOMPARE(d.ws.prompter.shown.first().icon, Prompter::Icon::Warning);
    delete w;
}

void TestBookingScreens::listScheduler()
{
    Desk d;
    auto *w = openWindow<TFrmMz_WaiterDaoPai>(d, "TFrmMz_WaiterDaoPai");
    w->show();
    // Opening shows every open technician booking, a week by date.
    QCOMPARE(w->Scheduler->content().layout, SchedulerLayout::WeekByDate);
    QCOMPARE(w->Scheduler->content().resources.size(), 2);
    QCOMPARE(w->Scheduler->shownEvents().size(), 2);
    // The week starts on Monday 2024-03-04, the week of today, 2024-03-05.
    QCOMPARE(w->Scheduler->firstDay(), QDate(2024, 3, 4));

    w->btnFindClick();
    QVERIFY(w->BookBox->isVisible());
    w->btnBookWeek->click();
    // Without a code the week button only shows the message and keeps the layout.
    QCOMPARE(d.ws.prompter.texts(), QStringList{QStringLiteral("请输入工号或位置号!")});
    QCOMPARE(w->Scheduler->content().layout, SchedulerLayout::WeekByDate);

    w->EdtBookCode->setText(QStringLiteral("105"));
    w->btnBookWeek->click();
    // With a code the scheduler shows that resource one day at a time; 105 has one booking today
    // and none tomorrow.
    QCOMPARE(w->Scheduler->content().layout, SchedulerLayout::DayByResource);
    QCOMPARE(w->Scheduler->shownEvents().size(), 1);
    w->Scheduler->moveBy(1);
    QCOMPARE(w->Scheduler->shownEvents().size(), 0);
    w->Scheduler->btnToday->click();
    QCOMPARE(w->Scheduler->shownDay(), QDate(2024, 3, 5));

    w->rbKindCd->setChecked(true);
    w->btnBookByKind->click();
    // By kind with places chosen, only the place A01 is a resource.
    QCOMPARE(w->Scheduler->content().resources.size(), 1);
    QCOMPARE(w->Scheduler->content().resources.first().code, QStringLiteral("A01"));
    w->btnBookAll->click();
    // Show all lists every booking, here three, with no resource column.
    QCOMPARE(w->Scheduler->shownEvents().size(), 3);
    QVERIFY(w->Scheduler->content().resources.isEmpty());
    // The code filter holds for the scheduler too.
    w->EdtWaiterCode->setText(QStringLiteral("A"));
    QCOMPARE(w->Scheduler->shownEvents().size(), 1);
    w->btnBookClose->click();
    QVERIFY(!w->BookBox->isVisible());
    delete w;
}

void TestBookingScreens::fits_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QSize>("screen");
    // Each window is checked at two screen sizes; the row tag also names the picture.
    for (const QSize s : {QSize(1024, 768), QSize(1366, 768)}) {
        const QByteArray size = QByteArray::number(s.width());
        // The tab is -1 for the dialog; the lists are checked on tabs 0, 1 and 3.
        QTest::newRow("dialog " + size) << "TFrmMz_WaiterDaoPaiDetail" << -1 << s;
        QTest::newRow("list technicians " + size) << "TFrmMz_WaiterDaoPai" << 0 << s;
        QTest::newRow("list places " + size) << "TFrmMz_WaiterDaoPai" << 1 << s;
        QTest::newRow("list scheduler " + size) << "TFrmMz_WaiterDaoPai" << 3 << s;
    }
}

void TestBookingScreens::fits()
{
    QFETCH(QString, window);
    QFETCH(int, tab);
    QFETCH(QSize, screen);
    Desk d;
    // A booking of two with a card and a remark, so that the grids are full.
    BookingDraft draft;
    // A booking of two is saved with a thirty-minute lock, so that the grids and the open-bookings
    // list hold full rows.
    draft.row = newTechnicianBooking(d.ws.clock.now(), QStringLiteral("管理员"));
    draft.row.ClientName = QStringLiteral("欧阳先生");
    draft.row.Phone = QStringLiteral("13912345678");
    draft.row.CardFaceID = QStringLiteral("F0001");
    draft.row.DutyName = QStringLiteral("王经理");
    draft.row.Memo = QStringLiteral("需要安静的包厢");
    draft.entry = QStringLiteral("101+102");
    saveTechnicianBooking(d.ws.db(), d.ws.clock.now(), draft, QStringLiteral("管理员"), 30);

    QWidget *w = d.ws.ctx->windows().find(window)(*d.ws.ctx, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (tab >= 0)
        w->resize(screen.width(), screen.height() - 60);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (auto *list = qobject_cast<TFrmMz_WaiterDaoPai *>(w)) {
        list->pgc->setCurrentIndex(tab);
        // The list's search box is opened so that it is measured too.
        list->btnFindClick();
    } else {
        auto *dlg = static_cast<TFrmMz_WaiterDaoPaiDetail *>(w);
        dlg->EdtEmployeSN->setText(QStringLiteral("101+104+105"));
        // The query fills the dialog's open-bookings grid before it is measured.
        dlg->btnQueryClick();
    }
    // Pending layout work runs before the window is grabbed and measured.
    QCoreApplication::processEvents();
    // The picture is named after the window and the row tag with spaces turned into underscores,
    // for example "TFrmMz_WaiterDaoPai_list_places_1366".
    checkFits(w, window + QLatin1Char('_') + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')),
              screen);
    delete w;
}

QTEST_MAIN(TestBookingScreens)
#include "tst_bookingscreens.moc"
