// The administration screens fit a 1024 x 768 screen: docked beside the
// system menu under the main window's tool bars, no screen needs a sideways
// scroll bar and no button or choice shows a cut caption. A picture of
// each is written for the eye (LUMBA_SCREENSHOT_DIR, else the test folder).
#include "core/ui/admin/UntSys_ClearData.h"
#include "core/ui/admin/UntSys_DataBase.h"
#include "core/ui/admin/UntSys_LocalConfig.h"
#include "core/ui/admin/UntSys_Popedom.h"
#include "core/ui/admin/UntSys_System.h"
#include "core/ui/admin/UntSys_WaiterOrderRule.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/TouchStyle.h"
#include "tests/fixtures/SampleStore.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QMessageBox>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QToolButton>
#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <functional>

using namespace lumba;
using namespace lumba::test;

namespace {

// What the docking panel of the system menu leaves of a 1024 x 768 screen.
constexpr int kPanelWidth = 1024 - 170;
// Every screen in fitsAt1024 is resized to exactly 854 x 618 from these two values.
constexpr int kPanelHeight = 768 - 150;

} // namespace

class TestScreensFit : public QObject
{
    Q_OBJECT
private slots:
    // The touch style is applied once to the application before any test, so every metric and size
    // checked below comes from it.
    void initTestCase() { applyTouchStyle(*qApp); }
    void init() { LUMBA_REQUIRE_DB(); }
    void touchTargets();
    void fitsAt1024_data();
    void fitsAt1024();
};

// Each widget is polished or shown before it is measured, so the style's metrics and layout have
// been applied to it.
void TestScreensFit::touchTargets()
{
    QRadioButton radio(QStringLiteral("是"));
    radio.ensurePolished();
    QVERIFY(radio.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &radio) >= kTouchTarget);
    QVERIFY(radio.sizeHint().height() >= kTouchTarget);
    QTabBar tabs;
    tabs.addTab(QStringLiteral("设置一"));
    tabs.ensurePolished();
    QVERIFY(tabs.tabRect(0).height() >= kTouchTarget);
    QScrollBar bar(Qt::Vertical);
    bar.ensurePolished();
    QVERIFY(bar.sizeHint().width() >= kTouchTarget);

    // The buttons of a message box.
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("要删除该记录吗?"),
                    QMessageBox::Yes | QMessageBox::No);
    // The box's buttons only get their real geometry once the box is shown and its pending layout
    // events are processed.
    box.show();
    QCoreApplication::processEvents();
    for (QAbstractButton *b : box.buttons())
        QVERIFY2(b->height() >= kTouchTarget && b->width() >= kTouchTarget, qPrintable(b->text()));

    // Both arrows of a spin box are whole keys, and the value stays readable.
    QSpinBox spin;
    spin.setRange(0, 9999);
    spin.show();
    QCoreApplication::processEvents();
    // The option is filled in by hand because QAbstractSpinBox::initStyleOption is protected.
    // Asking for all sub-controls with arrows and a frame gives the same layout the style uses to
    // draw the spin box.
    QStyleOptionSpinBox so;
    so.initFrom(&spin);
    so.rect = spin.rect();
    so.subControls = QStyle::SC_All;
    so.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    so.frame = true;
    for (QStyle::SubControl sc : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        const QRect r = spin.style()->subControlRect(QStyle::CC_SpinBox, &so, sc, &spin);
        QVERIFY2(r.width() >= kTouchTarget && r.height() >= kTouchTarget, qPrintable(QString::number(sc)));
    }
    // The edit field must fit "9999", the widest value the 0 to 9999 range allows.
    QVERIFY(spin.style()->subControlRect(QStyle::CC_SpinBox, &so, QStyle::SC_SpinBoxEditField, &spin).width()
            >= spin.fontMetrics().horizontalAdvance(QStringLiteral("9999")));

    // The rows of a drop-down list, chosen from or typed into.
    for (bool editable : {false, true}) {
        QComboBox combo;
        combo.setEditable(editable);
        combo.addItems({QStringLiteral("正式工"), QStringLiteral("临时工")});
        combo.show();
        // Row heights are only known once the popup's view has laid out its rows.
        combo.showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView *rows = combo.view();
        QVERIFY2(rows->visualRect(rows->model()->index(0, 0)).height() >= kTouchTarget, editable ? "typed" : "chosen");
        // Closed before the combo box is destroyed at the end of each pass.
        combo.hidePopup();
    }

    // The code-lookup field's button shows an arrow, not a letter.
    TCodeEdMlt code;
    QCOMPARE(code.dropDownButton()->arrowType(), Qt::DownArrow);
    QCOMPARE(code.dropDownButton()->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

// Each name must be a key of the make table in fitsAt1024; a missing key would call an empty
// std::function, which throws std::bad_function_call.
void TestScreensFit::fitsAt1024_data()
{
    QTest::addColumn<QString>("screen");
    for (const char *s : {"TFrmSys_Popedom", "TFrmSys_System", "TFrmSys_LocalConfig", "TFrmSys_WaiterOrderRule",
                          "TFrmSys_ClearData", "TFrmSys_DataBase"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

void TestScreensFit::fitsAt1024()
{
    QFETCH(QString, screen);
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    // Each factory captures ws by reference and is called only for this row's screen, so just one
    // screen is built per run.
    const QHash<QString, std::function<QWidget *()>> make = {
        {QStringLiteral("TFrmSys_Popedom"), [&] { return new TFrmSys_Popedom(*ws.ctx); }},
        {QStringLiteral("TFrmSys_System"), [&] { return new TFrmSys_System(*ws.ctx); }},
        {QStringLiteral("TFrmSys_LocalConfig"), [&] { return new TFrmSys_LocalConfig(*ws.ctx); }},
        {QStringLiteral("TFrmSys_WaiterOrderRule"), [&] { return new TFrmSys_WaiterOrderRule(*ws.ctx); }},
        {QStringLiteral("TFrmSys_ClearData"), [&] { return new TFrmSys_ClearData(*ws.ctx); }},
        {QStringLiteral("TFrmSys_DataBase"), [&] { return new TFrmSys_DataBase(*ws.ctx); }},
    };
    QWidget *form = make.value(screen)();
    // Turned off so that the explicit delete at the end is the only thing that frees the form.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    // A frameless top-level window makes the widget's size equal the panel size, with no window
    // decoration added.
    form->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    form->resize(kPanelWidth, kPanelHeight);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Lets the pending layout and paint events run before the screenshot and the measurements.
    QCoreApplication::processEvents();

    const QString dir = qEnvironmentVariableIsSet("LUMBA_SCREENSHOT_DIR") ? qEnvironmentVariable("LUMBA_SCREENSHOT_DIR")
                                                                         : t.dir();
    // A failed save fails the test, so a directory that cannot be written shows up here.
    QVERIFY(form->grab().save(QDir(dir).filePath(screen + QStringLiteral(".png"))));

    // resize() cannot go below the minimum size, so a layout that needs more room than the panel
    // shows up as a different size here.
    QCOMPARE(form->size(), QSize(kPanelWidth, kPanelHeight)); // nothing makes it wider
    for (QScrollArea *area : form->findChildren<QScrollArea *>()) {
        // Hidden areas, such as those on tabs not shown, are skipped because their scroll bars are
        // never visible.
        if (!area->isVisible())
            continue;
        QVERIFY2(!area->horizontalScrollBar()->isVisible(),
                 qPrintable(screen + QStringLiteral(": sideways scroll bar in ") + area->objectName()));
    }
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || b->text().isEmpty() || b->inherits("QTabBar"))
            continue;
        // A button narrower than its minimum size hint draws its caption clipped.
        QVERIFY2(b->width() >= b->minimumSizeHint().width(),
                 qPrintable(screen + QStringLiteral(": caption cut: ") + b->text()));
    }
    delete form;
}

QTEST_MAIN(TestScreensFit)
#include "tst_screensfit.moc"
