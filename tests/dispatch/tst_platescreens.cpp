// The roster editor, the plate, shift, holiday and overtime dialogs and the
// holiday windows fit a 1024 x 768 screen in every mode: no caption of a
// button, label, group or check box is cut, no grid needs a sideways
// scroll bar, and the grids that have rows show them. A picture of each is
// written for the eye (LUMBA_SCREENSHOT_DIR, else the test folder).
#include "core/ui/TouchStyle.h"
#include "dispatch/LeavePlates.h"
#include "dispatch/ui/UntHR_WaierBreakHistory.h"
#include "dispatch/ui/UntHR_WaiterBreak.h"
#include "dispatch/ui/UntHR_WaiterBzBdDetail.h"
#include "dispatch/ui/UntHR_WaiterOverTimeDetail.h"
#include "dispatch/ui/UntMz_HandPaiZhong.h"
#include "dispatch/ui/UntMz_HandStopPai.h"
#include "dispatch/ui/UntMz_WaiterDiaoPai.h"
#include "dispatch/ui/UntMz_WaiterTiaoPai.h"
#include "dispatch/ui/UntMz_WaterGroupBanCi.h"
#include "tests/dispatch/ScreenFit.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// What the docking panel of the assist menu leaves of a 1024 x 768 screen.
constexpr int kPanelWidth = 1024 - 170;
// Docked rows are held to 1024 - 170 = 854 by 768 - 150 = 618 pixels; every other row is held to
// the full 1024 x 768.
constexpr int kPanelHeight = 768 - 150;

// Sets the in-fields of a window before it shows.
using Prepare = std::function<void(QWidget *)>;

// Builds a Prepare that casts the widget to Window and writes mode into its OpType; the cast is
// static and not checked, so Window has to be the class that the row's window name builds, as in
// each row that uses it below.
template <typename Window>
Prepare opType(const char *mode)
{
    return [mode](QWidget *w) { static_cast<Window *>(w)->OpType = QString::fromLatin1(mode); };
}

} // namespace

class TestPlateScreens : public QObject
{
    Q_OBJECT
private slots:
    // The touch style is put on the application once, before any window of any row is built, so
    // every size measured below is the styled one.
    void initTestCase() { applyTouchStyle(*qApp); }
    void init() { LUMBA_REQUIRE_DB(); }
    void fitsAt1024_data();
    void fitsAt1024();
};

// Each row names a window by the class name the registry knows, a Prepare to run on it, and
// whether it is measured as a docked panel; rows that share a class differ only in the OpType
// their Prepare writes.
void TestPlateScreens::fitsAt1024_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<bool>("docked");

    // Used for windows that need no in-field set.
    const Prepare none = [](QWidget *) {};
    // Only this row and the holiday list are docked, so only they get the panel size and the
    // smaller bound.
    QTest::newRow("roster editor") << "TFrmMz_WaterGroupBanCi" << none << true;
    QTest::newRow("hang") << "TFrmMz_BanCiGuaPai" << none << false;
    QTest::newRow("drop") << "TFrmMz_BanCiLuoPai" << none << false;
    QTest::newRow("swap") << "TFrmMz_WaiterDiaoPai" << none << false;
    QTest::newRow("jump") << "TFrmMz_WaiterTiaoPai" << none << false;
    QTest::newRow("head") << "TFrmMz_HandPaiZhong" << opType<TFrmMz_HandPaiZhong>("Head") << false;
    QTest::newRow("tail") << "TFrmMz_HandPaiZhong" << opType<TFrmMz_HandPaiZhong>("End") << false;
    QTest::newRow("stop") << "TFrmMz_HandStopPai" << opType<TFrmMz_HandStopPai>("StopHand") << false;
    QTest::newRow("cancel stop") << "TFrmMz_HandStopPai" << opType<TFrmMz_HandStopPai>("CancelHand") << false;
    QTest::newRow("circle") << "TFrmMz_WaiterQuanPai" << none << false;
    QTest::newRow("cancel circle") << "TFrmMz_WaiterFanQuanPai" << none << false;
    QTest::newRow("shift exchange") << "TFrmMz_ChangeBanCiShift" << none << false;
    QTest::newRow("shift move") << "TFrmMz_ChangeWaiterBanCiShift" << none << false;
    QTest::newRow("holiday start") << "TFrmHR_WaiterBzBdDetail" << opType<TFrmHR_WaiterBzBdDetail>("BaoZhou") << false;
    QTest::newRow("report back") << "TFrmHR_WaiterBzBdDetail" << opType<TFrmHR_WaiterBzBdDetail>("BaoDao") << false;
    QTest::newRow("overtime hang") << "TFrmHR_WaiterOverTimeDetail" << opType<TFrmHR_WaiterOverTimeDetail>("JBBD")
                                   << false;
    QTest::newRow("overtime drop") << "TFrmHR_WaiterOverTimeDetail" << opType<TFrmHR_WaiterOverTimeDetail>("JBBZ")
                                   << false;
    QTest::newRow("holiday list") << "TFrmHR_WaiterBreak" << none << true;
    // The history is opened for 101, one of the two technicians fitsAt1024 gives a holiday, so its
    // grid has rows to show.
    QTest::newRow("holiday history")
        << "TFrmHR_WaierBreakHistory"
        << Prepare([](QWidget *w) { static_cast<TFrmHR_WaierBreakHistory *>(w)->EmployeSN = QStringLiteral("101"); })
        << false;
}

void TestPlateScreens::fitsAt1024()
{
    QFETCH(QString, window);
    QFETCH(Prepare, prepare);
    QFETCH(bool, docked);

    // Each row gets its own database, logged in as 001, with the sample dispatch for the
    // workstation clock's today.
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    addSampleDispatch(ws.db(), ws.clock.today());
    // Two holidays of one technician, so that the list and the history have rows.
    LeavePlates leave(ws.db(), ws.clock);
    // The holiday runs from three to four days after today, written as yyyy-MM-dd, so it lies
    // ahead of the clock.
    BreakEntry later = leave.newHolidayEntry();
    later.StartDate = ws.clock.today().addDays(3).toString(QStringLiteral("yyyy-MM-dd"));
    later.EndDate = ws.clock.today().addDays(4).toString(QStringLiteral("yyyy-MM-dd"));
    // The callback answers yes to every question startHoliday puts; the same entry serves for 101
    // and 102, and done() must hold for both.
    QVERIFY(leave.startHoliday(QStringLiteral("101"), later, QStringLiteral("管理员"), [](const QString &) { return true; })
                .done());
    QVERIFY(leave.startHoliday(QStringLiteral("102"), later, QStringLiteral("管理员"), [](const QString &) { return true; })
                .done());

    // The window is built by class name from the workstation's window registry with no parent, so
    // it is a top-level window.
    QWidget *form = ws.ctx->windows().find(window)(*ws.ctx, nullptr);
    QVERIFY(form);
    // With delete-on-close off, the form stays alive until the delete at the end even if it is
    // closed while shown.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    // Prepare runs before show, so the OpType or EmployeSN it writes is in place when the window
    // shows.
    prepare(form);
    if (docked) {
        // A docked window is shown frameless at the panel size; other windows keep their own size,
        // and that size is what gets measured.
        form->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        form->resize(kPanelWidth, kPanelHeight);
    }
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Pending events are run once more so layout has settled before the grab and the measurements.
    QCoreApplication::processEvents();

    // The data tag with spaces made underscores names the picture; the holiday list row, for
    // example, writes TFrmHR_WaiterBreak_holiday_list.png.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString dir = qEnvironmentVariableIsSet("LUMBA_SCREENSHOT_DIR") ? qEnvironmentVariable("LUMBA_SCREENSHOT_DIR")
                                                                         : t.dir();
    QVERIFY(form->grab().save(QDir(dir).filePath(window + QLatin1Char('_') + tag + QStringLiteral(".png"))));

    // The bound is the panel size for docked rows and 1024 x 768 otherwise; on failure the message
    // gives the actual size, such as 1100 x 700.
    QVERIFY2(form->width() <= (docked ? kPanelWidth : 1024) && form->height() <= (docked ? kPanelHeight : 768),
             qPrintable(QStringLiteral("%1 x %2").arg(form->width()).arg(form->height())));
    QVERIFY(!form->windowTitle().isEmpty());
    verifyCaptionsFit(form);
    // A failing check inside verifyCaptionsFit returns only from that helper, so the failure flag
    // is read here to stop the row before the grid checks.
    if (QTest::currentTestFailed())
        return;
    // Only visible grids are checked; each must have a model with at least one row and one column.
    for (QTableView *grid : form->findChildren<QTableView *>()) {
        if (grid->isVisible())
            QVERIFY2(grid->model() && grid->model()->rowCount() > 0 && grid->model()->columnCount() > 0,
                     qPrintable(QStringLiteral("empty grid ") + grid->objectName()));
    }
    // The form is deleted by hand, since delete-on-close was turned off.
    delete form;
}

QTEST_MAIN(TestPlateScreens)
#include "tst_platescreens.moc"
