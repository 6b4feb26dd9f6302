// The add-time and time-change dialogs driven by their keys: the start an
// add-clock line takes, the due-booking notice, PgDn and Esc, refusals
// that keep the dialog open, the fields shown per kind of line, the typed
// service offered to other areas, and that both fit the desk's screen.
#include "tests/dispatch/ChoiceFixture.h"
#include "tests/dispatch/ScreenFit.h"

#include "core/Module.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/ServiceClock.h"
#include "dispatch/ui/ServiceLineDialogs.h"
#include "dispatch/ui/UntMz_AddTime.h"
#include "dispatch/ui/UntMz_ChangeTime.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;
using orders::OrderLine;

// Each slot makes its own ChoiceDesk. Several tests set the desk's clock before building an
// AddClockCase, because the case reads the current time when it is built.
class TestClockDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every slot, so each test checks the database requirement on its own.
    void init() { LUMBA_REQUIRE_DB(); }
    void addTimeConfirm();
    void addTimeBadStartStaysOpen();
    void addTimeEscape();
    void addTimeBookingNotice();
    void changeStartOfTechnicianLine();
    void changeEndOfTimedItem();
    void changeTimeRefusalAndEscape();
    void offeredAsService();
    void dialogsFit_data();
    void dialogsFit();
};

namespace {

// The 'y' flag, used both as a line's started flag and as an accepted AddTimeResult.
const QString y = QStringLiteral("y");

// A started foot line of the technician on bed A01, and its add-clock line
// prepared as the order window prepares it.
struct AddClockCase
{
    // The parent gets the waiter, LunZhong, the started flag and a 09:00 to 10:00 service, and is
    // then stored. The request copies the parent's place fields and the desk clock's now.
    // AddClock's draft returns the new line without storing it, as the tests confirm with written.
    explicit AddClockCase(ChoiceDesk &d, const QString &waiter = QStringLiteral("101"))
    {
        parent = d.footLine();
        parent.WaiterCode = waiter;
        // '技师' plus the code, for example '技师101', which the add-time dialog shows read-only.
        parent.WaiterName = QStringLiteral("技师") + waiter;
        parent.NowShift = ShiftKind::LunZhong;
        parent.WaiterQiZhongFlag = y;
        parent.SvrStartTime = QStringLiteral("09:00");
        parent.SvrEndTime = QStringLiteral("10:00");
        orders::updateOrderLine(d.db(), parent);
        AddClockRequest r;
        r.selected = parent;
        r.at.KTSN = parent.KTSN;
        r.at.YKSN = parent.YKSN;
        r.at.RoomDetailSN = parent.RoomDetailSN;
        r.at.RoomDetailName = parent.RoomDetailName;
        r.at.OperatorName = QStringLiteral("收银员");
        // Read from the desk clock at construction, so a clock.set must come before the case is
        // built to affect this value.
        r.at.now = d.ws.clock.now();
        line = AddClock(d.db(), d.ws.clock).draft(r).line;
    }
    OrderLine parent;
    OrderLine line;
};

// Waits for activation, not just exposure, because the tests check which field holds focus and
// type into it.
void showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A line counts as written once reading it back by BuyItemLsh finds a row.
bool written(ChoiceDesk &d, const OrderLine &l)
{
    return orders::readOrderLine(d.db(), l.BuyItemLsh).has_value();
}

} // namespace

// At 09:50, before the parent's 10:00 end, the proposed start is 10:00, the end of the parent's
// service, not the clock time.
void TestClockDialogs::addTimeConfirm()
{
    ChoiceDesk d;
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 50)));
    AddClockCase c(d);
    TFrmMz_AddTime w(*d.ws.ctx);
    w.AddTimeLine = &c.line;
    showActive(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("技师加钟"));
    // The start follows the technician's service at this place.
    QCOMPARE(w.EdtStartTime->text(), QStringLiteral("10:00"));
    QCOMPARE(w.EdtWaiterName->text(), QStringLiteral("技师101"));
    QVERIFY(w.EdtWaiterName->isReadOnly());
    QVERIFY(w.EdtPrice->isReadOnly());
    // The price 49.00, the 30 minutes and the unit '钟' come from the drafted line; name and price
    // cannot be edited.
    QCOMPARE(w.EdtPrice->text(), QStringLiteral("49.00"));
    QCOMPARE(w.EdtTimeMuch->text(), QStringLiteral("30"));
    QCOMPARE(w.EdtUnitID->text(), QStringLiteral("钟"));
    QVERIFY(w.MemoHint->toPlainText().contains(QStringLiteral("3、系统时间采用24小时制")));
    QVERIFY(!w.LabelWaiterOrder->isVisible());
    QVERIFY(w.EdtNumber->hasFocus());
    QVERIFY(!written(d, c.line));

    // The duration shown is the whole service: the unit's minutes times the quantity.
    w.EdtNumber->selectAll();
    QTest::keyClicks(w.EdtNumber, QStringLiteral("1.5"));
    // 1.5 units of 30 minutes show 45; 2 units show 60.
    QCOMPARE(w.EdtTimeMuch->text(), QStringLiteral("45"));
    w.EdtNumber->selectAll();
    QTest::keyClicks(w.EdtNumber, QStringLiteral("2"));
    QCOMPARE(w.EdtTimeMuch->text(), QStringLiteral("60"));
    // PageDown from the number field accepts: AddTimeResult becomes 'y' and the dialog hides.
    QTest::keyClick(w.EdtNumber, Qt::Key_PageDown);
    QCOMPARE(w.AddTimeResult, y);
    QVERIFY(!w.isVisible());
    // The dialog settles the line; the add clock writes it with the plate and
    // the parent's link in its own transaction. The line keeps the unit's
    // minutes: the service's end follows the quantity.
    QCOMPARE(c.line.Number, 2.0);
    QCOMPARE(c.line.TimeMuch, 30);
    QCOMPARE(c.line.SvrStartTime, QStringLiteral("10:00"));
    QCOMPARE(c.line.WaiterPzTime, QStringLiteral("10:00"));
    // 10:00 + 2 × 30 minutes gives 11:00.
    QCOMPARE(c.line.SvrEndTime, QStringLiteral("11:00"));
    QCOMPARE(c.line.Status, QStringLiteral("1"));
    QVERIFY(!written(d, c.line));
}

// A start hour of 24 is refused on OK. The prompter gives the reason, the dialog stays open,
// nothing is stored, and focus moves to the start field for correction.
void TestClockDialogs::addTimeBadStartStaysOpen()
{
    ChoiceDesk d;
    AddClockCase c(d);
    TFrmMz_AddTime w(*d.ws.ctx);
    w.AddTimeLine = &c.line;
    showActive(w);
    w.EdtStartTime->setText(QStringLiteral("24:10"));
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("开始时间设置格式不正确!"));
    QVERIFY(w.isVisible());
    QVERIFY(!written(d, c.line));
    QVERIFY(w.EdtStartTime->hasFocus());
    // Mended, it goes through.
    w.EdtStartTime->setText(QStringLiteral("10:15"));
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    QCOMPARE(w.AddTimeResult, y);
    // With the default quantity of one unit, 10:15 + 30 minutes ends at 10:45.
    QCOMPARE(c.line.SvrEndTime, QStringLiteral("10:45"));
}

void TestClockDialogs::addTimeEscape()
{
    ChoiceDesk d;
    AddClockCase c(d);
    TFrmMz_AddTime w(*d.ws.ctx);
    w.AddTimeLine = &c.line;
    showActive(w);
    // Escape in the number field cancels: AddTimeResult is 'n', the dialog hides and nothing is
    // stored.
    QTest::keyClick(w.EdtNumber, Qt::Key_Escape);
    QCOMPARE(w.AddTimeResult, QStringLiteral("n"));
    QVERIFY(!w.isVisible());
    QVERIFY(!written(d, c.line));
}

void TestClockDialogs::addTimeBookingNotice()
{
    ChoiceDesk d;
    // 105's called booking at 11:00 is due by the afternoon.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(13, 0)));
    AddClockCase c(d, QStringLiteral("105"));
    TFrmMz_AddTime w(*d.ws.ctx);
    w.AddTimeLine = &c.line;
    showActive(w);
    // Waiter 105's booking shows as a visible notice that names the waiter.
    QVERIFY(w.LabelWaiterOrder->isVisible());
    QCOMPARE(w.LabelWaiterOrder->text(), QStringLiteral("☆105被预约☆"));
    // The notice does not stop the add.
    QTest::keyClick(&w, Qt::Key_PageDown);
    QCOMPARE(w.AddTimeResult, y);
    QCOMPARE(c.line.Status, QStringLiteral("1"));
}

// TimeKind 'StartTime' opens on the parent's start. The field shows 09:00 and the duration spin
// shows its 60 minutes, while the date field and its label stay hidden.
void TestClockDialogs::changeStartOfTechnicianLine()
{
    ChoiceDesk d;
    AddClockCase c(d);
    OrderLine line = c.parent;
    TFrmMz_ChangeTime w(*d.ws.ctx);
    w.BuyItemSet = &line;
    w.TimeKind = QStringLiteral("StartTime");
    showActive(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("更改时间"));
    QCOMPARE(w.TimeLabel->text(), QStringLiteral("开始时间"));
    QCOMPARE(w.EdtStartEndTime->text(), QStringLiteral("09:00"));
    QVERIFY(w.EdtStartEndTime->hasFocus());
    QVERIFY(w.dbTimeMuch->isVisible());
    QCOMPARE(w.dbTimeMuch->value(), 60);
    QVERIFY(!w.EdtDate->isVisible());
    QVERIFY(!w.LabelDate->isVisible());
    // The button captions carry their keys: PgDn to accept and Esc to cancel.
    QCOMPARE(w.btnOK->text(), QStringLiteral("PgDn 确定"));
    QCOMPARE(w.btnClose->text(), QStringLiteral("Esc 取消"));

    w.EdtStartEndTime->selectAll();
    QTest::keyClicks(w.EdtStartEndTime, QStringLiteral("2330"));
    // Four typed digits come out in the field as 23:30.
    QCOMPARE(w.EdtStartEndTime->text(), QStringLiteral("23:30"));
    QTest::keyClick(w.EdtStartEndTime, Qt::Key_Return);
    QVERIFY(w.changed());
    QVERIFY(!w.isVisible());
    const OrderLine s = *orders::readOrderLine(d.db(), line.BuyItemLsh);
    QCOMPARE(s.SvrStartTime, QStringLiteral("23:30"));
    // The end keeps the 60-minute duration and wraps past midnight: 23:30 + 60 minutes gives
    // 00:30. The started flag stays 'y', and the caller's line receives the new end as well.
    QCOMPARE(s.SvrEndTime, QStringLiteral("00:30"));
    QCOMPARE(s.WaiterQiZhongFlag, y);
    QCOMPARE(line.SvrEndTime, QStringLiteral("00:30"));
}

// A timed line with no waiter and no shift rule, status '77' and a 21:00 start is stored before
// the dialog opens on its end time.
void TestClockDialogs::changeEndOfTimedItem()
{
    ChoiceDesk d;
    OrderLine line = d.footLine();
    line.DishTypeFlag = orders::LineKind::Timed;
    line.isNeedWaiter = line.isShiftRule = QStringLiteral("n");
    line.Status = QStringLiteral("77");
    line.SvrStartTime = QStringLiteral("21:00");
    orders::updateOrderLine(d.db(), line);
    TFrmMz_ChangeTime w(*d.ws.ctx);
    w.BuyItemSet = &line;
    w.TimeKind = QStringLiteral("EndTime");
    showActive(w);
    QCOMPARE(w.TimeLabel->text(), QStringLiteral("结束时间"));
    QCOMPARE(w.LabelDate->text(), QStringLiteral("结束日期"));
    // For an end time the date field appears with today's date and the duration spin is hidden;
    // with no end set yet, the time field shows 00:00.
    QVERIFY(w.EdtDate->isVisible());
    QCOMPARE(w.EdtDate->date(), d.ws.clock.today());
    QVERIFY(!w.dbTimeMuch->isVisible());
    QCOMPARE(w.EdtStartEndTime->text(), QStringLiteral("00:00")); // no end yet
    w.EdtDate->setDate(QDate(2024, 3, 6));
    w.EdtStartEndTime->setText(QStringLiteral("01:05"));
    // PgDn from the date field accepts. The stored row then holds status '88', the chosen date in
    // ParentBuyItemSN, the end 01:05 and the memo '落钟'.
    QTest::keyClick(w.EdtDate, Qt::Key_PageDown);
    QVERIFY(w.changed());
    const OrderLine s = *orders::readOrderLine(d.db(), line.BuyItemLsh);
    QCOMPARE(s.Status, QStringLiteral("88"));
    QCOMPARE(s.ParentBuyItemSN, QStringLiteral("2024-03-06"));
    QCOMPARE(s.SvrEndTime, QStringLiteral("01:05"));
    QCOMPARE(s.Memo, QStringLiteral("落钟"));
}

// TimeKind is left unset here, and the refusal message names the start time.
void TestClockDialogs::changeTimeRefusalAndEscape()
{
    ChoiceDesk d;
    AddClockCase c(d);
    OrderLine line = c.parent;
    TFrmMz_ChangeTime w(*d.ws.ctx);
    w.BuyItemSet = &line;
    showActive(w);
    // 24:00 is refused: the prompter gives the reason, the dialog stays open and changed() is
    // false. Esc then closes it, still unchanged, and the stored start remains 09:00.
    w.EdtStartEndTime->setText(QStringLiteral("24:00"));
    QTest::keyClick(w.EdtStartEndTime, Qt::Key_PageDown);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("开始时间设置格式不正确!"));
    QVERIFY(w.isVisible());
    QVERIFY(!w.changed());
    QTest::keyClick(w.EdtStartEndTime, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.changed());
    QCOMPARE(orders::readOrderLine(d.db(), line.BuyItemLsh)->SvrStartTime, QStringLiteral("09:00"));
}

// Both dialogs are registered by name and are reachable through ServiceLineDialogs, whose calls
// block while the modal dialog runs.
void TestClockDialogs::offeredAsService()
{
    ChoiceDesk d;
    QVERIFY(d.ws.ctx->windows().contains(QStringLiteral("TFrmMz_AddTime")));
    QVERIFY(d.ws.ctx->windows().contains(QStringLiteral("TFrmMz_ChangeTime")));
    auto *dialogs = d.ws.ctx->services().find<ServiceLineDialogs>();
    QVERIFY(dialogs);
    AddClockCase c(d);
    // The modal dialogs answered by their keys once they show.
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            QTest::keyClick(w, Qt::Key_PageDown);
    });
    QCOMPARE(dialogs->addTime(*d.ws.ctx, nullptr, c.line), y);
    // 10:00 + one unit of 30 minutes gives 10:30. The service returns 'y' but, like the dialog,
    // leaves the line unstored.
    QCOMPARE(c.line.SvrEndTime, QStringLiteral("10:30"));
    QVERIFY(!written(d, c.line));

    OrderLine line = c.parent;
    QTimer::singleShot(0, [] {
        if (auto *w = qobject_cast<TFrmMz_ChangeTime *>(QApplication::activeModalWidget())) {
            w->EdtStartEndTime->setText(QStringLiteral("09:20"));
            QTest::keyClick(w, Qt::Key_PageDown);
        }
    });
    // Moving the start to 09:20 keeps the 60 minutes, so the end becomes 10:20 and changeTime
    // returns true.
    QVERIFY(dialogs->changeTime(*d.ws.ctx, nullptr, line, TimeKind::Start));
    QCOMPARE(line.SvrEndTime, QStringLiteral("10:20"));
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            QTest::keyClick(w, Qt::Key_Escape);
    });
    // Esc makes changeTime return false.
    QVERIFY(!dialogs->changeTime(*d.ws.ctx, nullptr, line, TimeKind::Start));
}

// Both screens are 768 pixels high, so only the width limit differs between the rows.
void TestClockDialogs::dialogsFit_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

void TestClockDialogs::dialogsFit()
{
    QFETCH(QSize, screen);
    ChoiceDesk d;
    // The 13:00 clock with waiter 105 makes the booking notice show, and the long item name widens
    // the content, so the size is checked with both.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(13, 0)));
    AddClockCase c(d, QStringLiteral("105"));
    c.line.DishName = QStringLiteral("泰式精油全身推拿加热石理疗");
    TFrmMz_AddTime add(*d.ws.ctx);
    add.AddTimeLine = &c.line;
    showActive(add);
    // 28 pixels of the screen height are left for the title bar.
    QVERIFY(add.width() <= screen.width() && add.height() <= screen.height() - 28);
    verifyCaptionsFit(&add);
    OrderLine line = c.parent;
    // The change dialog opens on a timed line with TimeKind unset.
    line.DishTypeFlag = orders::LineKind::Timed;
    TFrmMz_ChangeTime change(*d.ws.ctx);
    change.BuyItemSet = &line;
    showActive(change);
    QVERIFY(change.width() <= screen.width() && change.height() <= screen.height() - 28);
    verifyCaptionsFit(&change);
    // For a person to look at them on a real screen.
    if (const int seconds = qEnvironmentVariableIntValue("LUMBA_LOOK_SECONDS"); seconds > 0) {
        add.move(0, 0);
        change.move(add.width() + 10, 0);
        QTest::qWait(seconds * 1000);
    }
    const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
    // When the directory is set, both dialogs are rendered to PNG files there.
    if (!dir.isEmpty()) {
        add.grab().save(dir + QStringLiteral("/addtime.png"));
        change.grab().save(dir + QStringLiteral("/changetime.png"));
    }
}

// Creates the application object and runs every private slot, with dialogsFit run once per row of
// dialogsFit_data.
QTEST_MAIN(TestClockDialogs)
#include "tst_clockdialogs.moc"
