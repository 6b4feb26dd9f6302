// The windows that a cashier, a manager and the rest room meet, opened on a
// 1024 x 768 screen: each lies inside the screen's free area, title bar
// included, and is no wider or taller than it.
#include "announcer/AnnouncerStart.h"
#include "announcer/ui/UntSelvarn.h"
#include "checkout/ui/UntMz_CheckBillAudit.h"
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "stock/StockBillKinds.h"
#include "stock/ui/StockBillWindow.h"
#include "tests/announcer/RecordingVoice.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/TestDb.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;

class TestWindowsFit : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void windowsOpenInsideTheScreen();
    void announcerWithoutTrayInItsCorner();

private:
    // Under a real display (Xvfb with a window manager) and with
    // LUMBA_SCREENSHOT_DIR set, a picture of the whole screen.
    static void look(QWidget *w)
    {
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        if (dir.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        QTest::qWait(800);
        w->screen()->grabWindow(0).save(QDir(dir).filePath(w->objectName() + QStringLiteral("_screen.png")));
    }
    // Inside the free area with room for a title bar above the client area.
    static void inside(QWidget *w)
    {
        QCoreApplication::processEvents();
        const QRect free = w->screen()->availableGeometry();
        look(w);
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            return; // a real desktop has its own size and panels: looked at, not measured
        QCOMPARE(free.size(), QSize(1024, 768));
        // The window with its frame (as this platform draws it) inside the free area.
        const QRect g = w->frameGeometry();
        QVERIFY2(free.contains(g),
                 qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                .arg(w->windowTitle())
                                .arg(g.x())
                                .arg(g.y())
                                .arg(g.width())
                                .arg(g.height())));
    }
};

void TestWindowsFit::windowsOpenInsideTheScreen()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));

    stock::StockBillWindow count(*ws.ctx, *stock::StockBillKind::find(QStringLiteral("PD")));
    count.setAttribute(Qt::WA_DeleteOnClose, false);
    count.show();
    inside(&count);

    checkout::TFrmMz_CheckBillAudit audit(*ws.ctx);
    audit.setAttribute(Qt::WA_DeleteOnClose, false);
    audit.show();
    inside(&audit);

    TFrmRpt_PubReport preview(*ws.ctx);
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    preview.ReportKind = QStringLiteral("CheckBill");
    preview.BillID = QStringLiteral("KP0000000000");
    preview.show();
    inside(&preview);
    QVERIFY(preview.width() <= 1024);
}

void TestWindowsFit::announcerWithoutTrayInItsCorner()
{
    TestDb t;
    connectSampleStore(t);
    t.writeIni();
    const IniFile ini(QDir(t.dir()).filePath(QStringLiteral("Quilbet.ini")));
    announcer::TPubDM PubDM;
    QVERIFY(PubDM.connect(ini, t.dir(), {}));
    announcer::TSN_Dm SN_Dm(PubDM.ADOConn(), QStringLiteral("RESTPC1"));
    RecordingVoice voice;
    FixedClock clock;
    ScriptedPrompter prompter;
    announcer::TFrmSelvarn w(PubDM.ADOConn(), SN_Dm.qrySys_LocalConfig, voice, QString(), clock, prompter);
    w.FormCreate(false);
    inside(&w);
    // In the top right corner, over the title and operator line of a
    // maximised desk program, where it has no buttons: not at the bottom,
    // where its save and exit buttons are.
    const QRect free = w.screen()->availableGeometry();
    QVERIFY(w.geometry().left() > free.center().x());
    QVERIFY(w.geometry().bottom() < free.center().y());
    // Wide enough for its title, and still right of the main program's last
    // tool button ("系统", which ends at about 726 pixels).
    QVERIFY2(w.frameGeometry().left() > 726, qPrintable(QString::number(w.frameGeometry().left())));
}

// The tests run on an offscreen screen of 1024 x 768.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = QDir(dir.path()).filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1024, "height": 768,)"
            R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowsFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsfit.moc"
