// The windows that a cashier, a manager and the rest room meet, opened on a
// 1024 x 768 screen: each lies inside the screen's free area, title bar
// included, and is no wider or taller than it; the pages docked in the
// main window fit its frame on a 1024 x 768 and a 1366 x 768 screen.
#include "announcer/AnnouncerStart.h"
#include "announcer/ui/UntSelvarn.h"
#include "apps/LumbaNet/LumbaMainWindow.h"
#include "checkout/ui/UntMz_CheckBillAudit.h"
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/ui/TouchStyle.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "members/ui/UntHY_MemberIndex.h"
#include "members/ui/UntHY_Other.h"
#include "stock/StockBillKinds.h"
#include "stock/ui/StockBillWindow.h"
#include "tests/announcer/RecordingVoice.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/TestDb.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;

class TestWindowsFit : public QObject
{
    Q_OBJECT
private slots:
    // The programs' look: finger-sized controls.
    void initTestCase() { applyTouchStyle(*qApp); }
    void init() { LUMBA_REQUIRE_DB(); }
    void windowsOpenInsideTheScreen();
    void announcerWithoutTrayInItsCorner();
    void memberBaseDataFitsTheFrame_data();
    void memberBaseDataFitsTheFrame();

private:
    // Under a real display (Xvfb with a window manager) and with
    // LUMBA_SCREENSHOT_DIR set, a picture of the whole screen.
    static void look(QWidget *w, const QString &name = {})
    {
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        if (dir.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        QTest::qWait(800);
        w->screen()->grabWindow(0).save(
            QDir(dir).filePath((name.isEmpty() ? w->objectName() : name) + QStringLiteral("_screen.png")));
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

void TestWindowsFit::memberBaseDataFitsTheFrame_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768);
    QTest::newRow("1366x768") << QRect(1024, 0, 1366, 768);
}

// The members' base data docked in a maximised main window: every page,
// with its bands shown where a rule has them, fits the frame below the
// two bars without a scroll bar, its grids whole and several rows high;
// the same after the window is closed and opened again.
void TestWindowsFit::memberBaseDataFitsTheFrame()
{
    QFETCH(QRect, screen);
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    TFrmLumbaQianTaiNet main(*ws.ctx, testModules().windows());
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        screen.moveTopLeft(QGuiApplication::primaryScreen()->geometry().topLeft());
    main.setGeometry(screen);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.buttonClick(QStringLiteral("btnMemberGL"));
    auto *menu = qobject_cast<members::TFrmHY_MemberIndex *>(main.currentChild());
    QVERIFY(menu);
    menu->group(QStringLiteral("卡类管理"))->click();
    auto *dock = main.findChild<QScrollArea *>(QStringLiteral("ChildDock"));
    QVERIFY(dock);
    for (int round = 0; round < 2; ++round) {
        menu->entry(QStringLiteral("RzGroup1Items9"))->click();
        QPointer<members::TFrmHY_Other> w = qobject_cast<members::TFrmHY_Other *>(menu->dockedForm());
        QVERIFY(w);
        // The pages in order, then backwards.
        const int count = w->pgc->count();
        QCOMPARE(count, 8);
        for (int i = 0; i < count; ++i) {
            const int page = round == 0 ? i : count - 1 - i;
            w->pgc->setCurrentIndex(page);
            // The rules that list bands: the points by amount bands, the
            // vouchers by bands (the tallest state of those pages).
            if (page == members::TFrmHY_Other::PointsPage)
                w->dbIsJiFenNorm->button(1)->click();
            if (page == members::TFrmHY_Other::GiftsPage)
                w->dbIsGiftsNorm->button(2)->click();
            QCoreApplication::processEvents();
            const QString where = QStringLiteral("%1 page %2").arg(QLatin1String(QTest::currentDataTag())).arg(page);
            QCOMPARE(main.size(), screen.size());
            QVERIFY2(!dock->verticalScrollBar()->isVisible(), qPrintable(where));
            QVERIFY2(!dock->horizontalScrollBar()->isVisible(), qPrintable(where));
            QCOMPARE(menu->size(), dock->viewport()->size());
            const QRect frame(dock->viewport()->mapTo(&main, QPoint(0, 0)), dock->viewport()->size());
            QVERIFY2(frame.contains(QRect(w->mapTo(&main, QPoint(0, 0)), w->size())), qPrintable(where));
            int grids = 0;
            for (QTableView *grid : w->pgc->currentWidget()->findChildren<QTableView *>()) {
                if (!grid->isVisible())
                    continue;
                ++grids;
                const QString which = where + QLatin1Char(' ') + grid->objectName();
                QVERIFY2(frame.contains(QRect(grid->mapTo(&main, QPoint(0, 0)), grid->size())), qPrintable(which));
                const int rows = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
                QVERIFY2(rows >= 3, qPrintable(QStringLiteral("%1: %2 rows").arg(which).arg(rows)));
            }
            QVERIFY2(grids > 0, qPrintable(where));
            look(&main, QStringLiteral("memberbase_%1_page%2").arg(QLatin1String(QTest::currentDataTag())).arg(page));
        }
        // 退出 closes the window; the menu stays to open it again.
        w->BtnExit->click();
        QTRY_VERIFY(!w);
        QVERIFY(!menu->dockedForm());
    }
}

// The tests run on an offscreen screen of 1024 x 768, with one of 1366 x 768
// to its right.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = QDir(dir.path()).filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1024, "height": 768,)"
            R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
            R"( {"name": "wide", "x": 1024, "y": 0, "width": 1366, "height": 768,)"
            R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowsFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsfit.moc"
