/*
 * Drives the kiosk's advert page, which shows the pictures of one folder in turn, each brought in
 * by a transition of a randomly chosen style. A KioskStore sets the store up as a kiosk, writes
 * the advert pace (NextTime, stepTime, delayTime) into sys_system and generates pictures into its
 * folder. Each page gets a seeded random source, so its picture and style choices come out the
 * same on every run. Every test calls setFolder before show(), then drives the page by touches,
 * its Timer and FormActivate, and checks the picture shown, the transitions started and the
 * prompts raised.
 */
#include "core/DataModules.h"
#include "core/ProgramRules.h"
#include "core/ui/dialogs/PicShow.h"
#include "terminal/AdvertShow.h"
#include "terminal/ui/UntCs_CropAD.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;
using namespace lumba::terminal;

namespace {

// The kiosk on the sample store with the advert pace of the settings: a
// transition of one frame of 1 ms unless a test asks for another.
struct KioskStore
{
    // The folder lies under the test database's directory and is created only by addPictures;
    // missingFolder depends on that for a path that does not exist.
    explicit KioskStore(int nextTime = 0, int stepTime = 100, int delayTime = 1)
    {
        setProgramRules(*ws.ctx, {LocalConfigProgram::RestRoom, BusinessDateVariant::Kiosk});
        setPace(nextTime, stepTime, delayTime);
        folder = testDb.dir() + QStringLiteral("/公司广告");
    }
    void setPace(int nextTime, int stepTime, int delayTime)
    {
        db().exec(QStringLiteral("UPDATE sys_system SET NextTime = ?, stepTime = ?, delayTime = ?"),
                  {nextTime, stepTime, delayTime});
        // Reloading the context's sys_system query makes the page read the new pace and not the
        // values cached before.
        ws.ctx->CY_Dm->qrySys_system.reload();
    }
    AppContext &ctx() { return *ws.ctx; }
    Db &db() { return ws.db(); }
    // Pictures in the advert folder, each of its own colour.
    void addPictures(const QStringList &names)
    {
        QDir().mkpath(folder);
        int hue = 0;
        for (const QString &name : names) {
            // The format comes from the extension, lower-cased, so a.JPG is saved as jpg.
            const QByteArray format = name.section(QLatin1Char('.'), -1).toLower().toLatin1();
            if (format == "gif") {
                // Qt reads GIF but does not write it; the page lists none anyway.
                QFile gif(QDir(folder).filePath(name));
                QVERIFY(gif.open(QIODevice::WriteOnly));
                gif.write("GIF89a");
                continue;
            }
            QImage image(64, 48, QImage::Format_RGB32);
            // The hue moves 70 degrees per picture and wraps at 360 (70, 140, 210, …), so
            // neighbouring pictures differ in colour.
            image.fill(QColor::fromHsv((hue += 70) % 360, 200, 220));
            QVERIFY2(image.save(QDir(folder).filePath(name), format.constData()), qPrintable(name));
        }
    }
    // Declared before ws, which is built from it; members are initialised in declaration order.
    TestDb testDb;
    Workstation ws{testDb};
    QString folder;
};

SlideShow::Random seeded(quint32 seed)
{
    // The generator is shared, so every copy of the returned function draws from one sequence;
    // bounded(bound) gives 0 to bound-1.
    auto gen = std::make_shared<QRandomGenerator>(seed);
    return [gen](int bound) { return int(gen->bounded(bound)); };
}

// Touches the page `times` times and gives the picture each touch brought.
QStringList touchThrough(TFrmCs_CropAD &page, int times, QList<int> *styles = nullptr)
{
    QStringList shown;
    for (int i = 0; i < times; ++i) {
        // A click on the picture area brings the next picture, so ShownPicture read right after is
        // the picture this touch chose.
        QTest::mouseClick(page.picShow, Qt::LeftButton);
        shown << page.ShownPicture;
        if (styles)
            *styles << page.lastStyle();
    }
    return shown;
}

} // namespace

class TestKioskAdvert : public QObject
{
    Q_OBJECT
private slots:
    void onePictureRepeatsWithNewStyles();
    void twoPicturesAlternate();
    void threeNeverRepeatBackToBack();
    void pace_data();
    void pace();
    void timerRunsBetweenTransitions();
    void firstActivationTransitionsOnceMore();
    void onlyPicturesThePageCanShow();
    void unreadablePictureWaitsForATouch();
    void missingFolder();
    void longRunKeepsItsObjects();
    void lookAtThePage();
};

void TestKioskAdvert::onePictureRepeatsWithNewStyles()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    k.addPictures({QStringLiteral("a.jpg")});
    TFrmCs_CropAD page(k.ctx(), nullptr, seeded(7));
    page.setFolder(k.folder);
    page.show();
    QCOMPARE(page.ShownPicture, QStringLiteral("a.jpg"));
    QList<int> styles;
    QCOMPARE(touchThrough(page, 8, &styles), QStringList(8, QStringLiteral("a.jpg")));
    // Eight touches of the one picture must use more than one style, each within 1 to styleCount.
    QVERIFY(QSet<int>(styles.begin(), styles.end()).size() > 1);
    for (int s : styles)
        QVERIFY(s >= 1 && s <= PicShow::styleCount);
}

void TestKioskAdvert::twoPicturesAlternate()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    k.addPictures({QStringLiteral("a.jpg"), QStringLiteral("b.bmp")});
    TFrmCs_CropAD page(k.ctx(), nullptr, seeded(11));
    page.setFolder(k.folder);
    page.show();
    QString previous = page.ShownPicture;
    // With two pictures, every touch must switch to the other one.
    for (const QString &shown : touchThrough(page, 10)) {
        QVERIFY(shown != previous);
        previous = shown;
    }
}

void TestKioskAdvert::threeNeverRepeatBackToBack()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    k.addPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpeg"), QStringLiteral("c.bmp")});
    TFrmCs_CropAD page(k.ctx(), nullptr, seeded(3));
    page.setFolder(k.folder);
    page.show();
    QString previous = page.ShownPicture;
    QSet<QString> seen{previous};
    for (const QString &shown : touchThrough(page, 20)) {
        QVERIFY(shown != previous);
        previous = shown;
        seen << shown;
    }
    // Twenty touches without a back-to-back repeat must reach all three pictures.
    QCOMPARE(seen.size(), 3);
}

void TestKioskAdvert::pace_data()
{
    QTest::addColumn<int>("nextTime");
    QTest::addColumn<int>("stepTime");
    QTest::addColumn<int>("delayTime");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("delay");
    // NextTime is in seconds (5 gives 5000 ms), and 0 or less gives no timer. Step is held to
    // 1..100: 0 becomes 1 and 250 becomes 100. A delay of 0 becomes 1 ms.
    QTest::newRow("settings as they are") << 5 << 10 << 20 << 5000 << 10 << 20;
    QTest::newRow("no timer") << 0 << 10 << 20 << 0 << 10 << 20;
    QTest::newRow("negative time") << -3 << 10 << 20 << 0 << 10 << 20;
    QTest::newRow("step 0 would never end") << 5 << 0 << 20 << 5000 << 1 << 20;
    QTest::newRow("step above 100") << 5 << 250 << 20 << 5000 << 100 << 20;
    QTest::newRow("delay 0") << 5 << 10 << 0 << 5000 << 10 << 1;
}

void TestKioskAdvert::pace()
{
    QFETCH(int, nextTime);
    QFETCH(int, stepTime);
    QFETCH(int, delayTime);
    const SlidePace p = slidePace(nextTime, stepTime, delayTime);
    QTEST(p.intervalMs, "interval");
    QTEST(p.step, "step");
    QTEST(p.delayMs, "delay");
}

void TestKioskAdvert::timerRunsBetweenTransitions()
{
    LUMBA_REQUIRE_DB();
    // NextTime 0: after a transition no timer runs; the show waits for a touch.
    {
        KioskStore k(0);
        k.addPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        TFrmCs_CropAD page(k.ctx(), nullptr, seeded(1));
        page.setFolder(k.folder);
        page.show();
        // With NextTime 0 the timer stays off once the first transition ends.
        QTRY_VERIFY(!page.picShow->isBusy());
        QTest::qWait(20);
        QVERIFY(!page.Timer->isActive());
    }
    // NextTime 2: the timer runs exactly while no transition runs.
    KioskStore k(2, 10, 20);
    k.addPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    TFrmCs_CropAD page(k.ctx(), nullptr, seeded(1));
    page.setFolder(k.folder);
    page.show();
    // NextTime 2 gives a 2000 ms interval.
    QCOMPARE(page.Timer->interval(), 2000);
    // The timer is stopped while the first transition runs and starts only after it ends.
    QVERIFY(page.picShow->isBusy());
    QVERIFY(!page.Timer->isActive());
    QTRY_VERIFY(!page.picShow->isBusy());
    QVERIFY(page.Timer->isActive());
    // The timer's turn starts the next transition.
    const QString before = page.ShownPicture;
    int transitions = 0;
    connect(page.picShow, &PicShow::transitionStarted, &page, [&transitions] { ++transitions; });
    // Restarting the timer at 1 ms lets its turn come at once instead of after 2 s.
    page.Timer->start(1);
    QTRY_COMPARE(transitions, 1);
    QVERIFY(page.ShownPicture != before);
}

void TestKioskAdvert::firstActivationTransitionsOnceMore()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    k.addPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    TFrmCs_CropAD page(k.ctx(), nullptr, seeded(5));
    page.setFolder(k.folder);
    int transitions = 0;
    connect(page.picShow, &PicShow::transitionStarted, &page, [&transitions] { ++transitions; });
    page.show();
    // show() starts one transition. The first FormActivate adds one more and clears
    // FirstActivation; a later activation adds none.
    QCOMPARE(transitions, 1);
    QVERIFY(page.FirstActivation);
    page.FormActivate();
    QCOMPARE(transitions, 2);
    QVERIFY(!page.FirstActivation);
    page.FormActivate();
    QCOMPARE(transitions, 2);
}

void TestKioskAdvert::onlyPicturesThePageCanShow()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    k.addPictures({QStringLiteral("a.JPG"), QStringLiteral("b.jpeg"), QStringLiteral("c.Bmp"), QStringLiteral("d.ico"),
                   QStringLiteral("e.gif"), QStringLiteral("f.png")});
    for (const char *name : {"g.emf", "h.WMF", "i.txt"}) {
        QFile f(QDir(k.folder).filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Only jpg, jpeg, bmp and ico count, in any letter case; gif, png, emf, wmf and txt are left
    // out.
    QCOMPARE(advertPictureFiles(k.folder),
             (QStringList{"a.JPG", "b.jpeg", "c.Bmp", "d.ico"}));
    TFrmCs_CropAD page(k.ctx(), nullptr, seeded(2));
    page.setFolder(k.folder);
    page.show();
    QCOMPARE(page.pictures().size(), 4);
    for (const QString &shown : touchThrough(page, 12))
        QVERIFY2(!shown.endsWith(QLatin1String("gif")) && !shown.endsWith(QLatin1String("png")), qPrintable(shown));
    // Every listed picture could be shown, so nothing was prompted.
    QCOMPARE(k.ws.prompter.texts(), QStringList());
}

void TestKioskAdvert::unreadablePictureWaitsForATouch()
{
    LUMBA_REQUIRE_DB();
    KioskStore k(1);
    QDir().mkpath(k.folder);
    QFile bad(QDir(k.folder).filePath(QStringLiteral("坏图.jpg")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    TFrmCs_CropAD page(k.ctx(), nullptr, seeded(4));
    page.setFolder(k.folder);
    page.show();
    // The unreadable file raises one prompt naming it; after that neither the timer nor a
    // transition runs.
    QCOMPARE(k.ws.prompter.texts(), QStringList{QStringLiteral("广告图片\"坏图.jpg\"无法显示!")});
    QTest::qWait(30);
    QVERIFY(!page.Timer->isActive());
    QVERIFY(!page.picShow->isBusy());
    // A touch tries again.
    QTest::mouseClick(page.picShow, Qt::LeftButton);
    // A touch tries the picture again and prompts again, which makes two prompts; the timer still
    // stays off.
    QCOMPARE(k.ws.prompter.texts().size(), 2);
    QVERIFY(!page.Timer->isActive());
}

void TestKioskAdvert::missingFolder()
{
    LUMBA_REQUIRE_DB();
    KioskStore k(1);
    TFrmCs_CropAD page(k.ctx(), nullptr, seeded(4));
    // A subfolder that was never created.
    page.setFolder(k.folder + QStringLiteral("/无"));
    int transitions = 0;
    connect(page.picShow, &PicShow::transitionStarted, &page, [&transitions] { ++transitions; });
    page.show();
    QVERIFY(page.pictures().isEmpty());
    QTest::mouseClick(page.picShow, Qt::LeftButton);
    page.FormActivate();
    // With no pictures, neither a touch nor an activation starts a transition, nothing is shown
    // and nothing is prompted.
    QCOMPARE(transitions, 0);
    QVERIFY(!page.Timer->isActive());
    QVERIFY(page.picShow->shown().isNull());
    QCOMPARE(k.ws.prompter.texts(), QStringList());
}

void TestKioskAdvert::longRunKeepsItsObjects()
{
    LUMBA_REQUIRE_DB();
    KioskStore k(1, 50, 1);
    k.addPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    TFrmCs_CropAD page(k.ctx(), nullptr, seeded(8));
    page.setFolder(k.folder);
    page.show();
    // Children and timers are counted before the run; after 300 touches the counts must be the
    // same, so neither interrupted nor finished transitions leave objects behind.
    const qsizetype objects = page.findChildren<QObject *>().size();
    const qsizetype timers = page.findChildren<QTimer *>().size();
    // Touches in the middle of transitions, and transitions run to their end.
    for (int i = 0; i < 300; ++i) {
        QTest::mouseClick(page.picShow, Qt::LeftButton);
        // Every 50th touch waits for the transition to end, so both cut-short and finished
        // transitions occur.
        if (i % 50 == 0)
            QTRY_VERIFY(!page.picShow->isBusy());
    }
    QTRY_VERIFY(!page.picShow->isBusy());
    QCOMPARE(page.findChildren<QObject *>().size(), objects);
    QCOMPARE(page.findChildren<QTimer *>().size(), timers);
    // With NextTime 1 the timer is running again after the last transition.
    QVERIFY(page.Timer->isActive());
}

void TestKioskAdvert::lookAtThePage()
{
    LUMBA_REQUIRE_DB();
    KioskStore k(3, 5, 20);
    k.addPictures({QStringLiteral("春季.jpg"), QStringLiteral("会员日.jpg")});
    TFrmCs_CropAD page(k.ctx(), nullptr, seeded(9));
    page.setFolder(k.folder);
    // A fixed 768×768 size, so the captured look is the same on every run.
    page.resize(768, 768);
    page.show();
    QTRY_VERIFY(!page.picShow->isBusy());
    lookAtScreen(&page, QStringLiteral("advert"));
}

QTEST_MAIN(TestKioskAdvert)
#include "tst_kioskadvert.moc"
