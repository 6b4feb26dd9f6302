// A window that opens where it would reach above the screen, on a desktop
// whose window manager has not yet said how tall its title bar is (as an
// X11 window manager says only after the window is mapped): the window is
// moved down so that a title bar fits above it, not up by a frame the
// platform does not know of, which would hide the title bar above the
// screen's top edge.
#include "core/ui/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumba;

namespace {

// Kept inside the screen when shown, as the program's windows are.
class FittedDialog : public QDialog
{
protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        lumba::fitIntoScreen(this);
    }
};

} // namespace

class TestWindowsUnframed : public QObject
{
    Q_OBJECT
private slots:
    void titleBarRoomAboveTheWindow_data();
    void titleBarRoomAboveTheWindow();
    void cornerWindowInsideTheScreen();
};

void TestWindowsUnframed::titleBarRoomAboveTheWindow_data()
{
    QTest::addColumn<QPoint>("asked");
    QTest::addColumn<QSize>("size");
    // Where a dialog centred over the desk's main window is put (the title
    // bar's usual height taken off its top), and a window asked for at the corner.
    QTest::newRow("centred bill window") << QPoint(173, 14) << QSize(1000, 660);
    QTest::newRow("at the corner") << QPoint(0, 0) << QSize(400, 300);
    QTest::newRow("below the bottom") << QPoint(100, 700) << QSize(400, 300);
}

void TestWindowsUnframed::titleBarRoomAboveTheWindow()
{
    QFETCH(QPoint, asked);
    QFETCH(QSize, size);
    FittedDialog w;
    w.resize(size);
    w.move(asked);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect free = w.screen()->availableGeometry();
    QCOMPARE(free.size(), QSize(1024, 768));
    // The platform draws no frame here, so the client area is all there is.
    QCOMPARE(w.frameGeometry(), w.geometry());
    const QRect g = w.geometry();
    QVERIFY2(g.top() >= free.top() + 24,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
    QVERIFY(g.left() >= free.left());
    QVERIFY(g.right() <= free.right());
    QVERIFY(g.bottom() <= free.bottom());
    QCOMPARE(g.size(), size);
}

void TestWindowsUnframed::cornerWindowInsideTheScreen()
{
    QDialog w;
    w.resize(300, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    placeInScreenCorner(&w);
    const QRect free = w.screen()->availableGeometry();
    const QRect g = w.geometry();
    // In the bottom right corner, with room for the frame the window manager will draw.
    QVERIFY(g.right() < free.right() && g.right() > free.center().x());
    QVERIFY(g.bottom() < free.bottom() && g.bottom() > free.center().y());
    QVERIFY(g.top() >= free.top() + 24);
}

// An offscreen screen of 1024 x 768 whose windows have no frame.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = QDir(dir.path()).filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"windowFrameMargins": false, "screens": [{"name": "screen", "x": 0, "y": 0, "width": 1024, "height": 768,)"
            R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowsUnframed test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsunframed.moc"
