// The lock screen: its slide show, the unlock that makes the unlocking
// person the operator, and no way out while locked.
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/Ids.h"
#include "core/PasswordHash.h"
#include "core/ui/dialogs/PicShow.h"
#include "tests/fixtures/SampleStore.h"
#include "core/ui/dialogs/SlideShow.h"
#include "core/ui/dialogs/UntSys_CardAuditLogin.h"
#include "core/ui/dialogs/UntSys_MulAudioPicShow.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::test;

// Tests of the lock screen TFrmSys_MulAudioPicShow and of SlideShow, which picks its pictures. The
// first two slots touch only SlideShow and files. For every slot, init builds a fresh store, a
// workstation logged in as "002", and a second account "501" that can unlock.
class TestLockScreen : public QObject
{
    Q_OBJECT
private slots:
    void picturesNeverRepeatInARow_data();
    void picturesNeverRepeatInARow();
    void pictureFilesOfTheFolder();

    void init();
    void cleanup();
    void headingAndTimings();
    void noIntervalStopsAfterTheFirstPicture();
    void slideShowChangesPictures();
    void closeRefusedWhileLocked();
    void unlockMakesTheUnlockerTheOperator();
    void abandonedUnlockStaysLocked();
    void withoutPicturesStillUnlocks();

private:
    // Writes count coloured JPEGs into the 公司广告 folder under the program directory, where the lock
    // screen finds its pictures.
    void addPictures(int count);
    // Drives the real unlock dialog as a person would, without a modal loop.
    QString unlockWith(TFrmSys_MulAudioPicShow &lock, const QString &number, const QString &password, bool abandon = false);

    // Recreated by init for each slot and released by cleanup, which frees the workstation before
    // the store it was built on.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
};

void TestLockScreen::picturesNeverRepeatInARow_data()
{
    QTest::addColumn<int>("count");
    // stubbornRandom swaps in a generator that always returns 0. This shows the no-repeat rule
    // still holds when the random source keeps giving the same index.
    QTest::addColumn<bool>("stubbornRandom");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << false;
    QTest::newRow("two") << 2 << false;
    QTest::newRow("five") << 5 << false;
    QTest::newRow("two, random always 0") << 2 << true;
}

void TestLockScreen::picturesNeverRepeatInARow()
{
    QFETCH(int, count);
    QFETCH(bool, stubbornRandom);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("ad%1.jpg").arg(i);
    // A fixed seed makes the 400 draws the same on every run.
    QRandomGenerator gen(1234);
    SlideShow::Random random = [&gen](int bound) { return int(gen.bounded(bound)); };
    if (stubbornRandom)
        random = [](int) { return 0; };
    SlideShow show(names, random);
    QString shown;
    QSet<QString> seen;
    // The first choice happens when the screen is shown. After that, each transition takes the
    // chosen picture and then chooses the next one; the loop keeps that same order.
    show.chooseNext(); // at show
    for (int i = 0; i < 400; ++i) {
        const QString now = show.startTransition();
        show.chooseNext(); // a transition starts: the following picture is chosen
        // With no pictures, every transition yields an empty name.
        if (count == 0) {
            QVERIFY(now.isEmpty());
            continue;
        }
        // With one picture a repeat cannot be avoided, so it must be that picture each time; from
        // two pictures on, none may follow itself.
        if (count >= 2)
            QVERIFY2(now != shown, qPrintable(QStringLiteral("%1 twice in a row").arg(now)));
        else
            QCOMPARE(now, names.first());
        shown = now;
        seen.insert(now);
    }
    // Over 400 seeded draws every picture should turn up at least once. This check is skipped for
    // the always-0 generator.
    if (count >= 2 && !stubbornRandom)
        QCOMPARE(seen.size(), count);
}

// Upper- and lower-case extensions both count and the folder named sub.jpg is left out. The names
// come back sorted, and a missing folder gives an empty list.
void TestLockScreen::pictureFilesOfTheFolder()
{
    QTemporaryDir dir;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    QVERIFY(img.save(dir.filePath(QStringLiteral("b.PNG")), "PNG"));
    QVERIFY(img.save(dir.filePath(QStringLiteral("a.jpg")), "JPG"));
    QFile txt(dir.filePath(QStringLiteral("notes.txt")));
    // Opening for writing creates an empty notes.txt, which must be left out of the list.
    QVERIFY(txt.open(QIODevice::WriteOnly));
    QDir(dir.path()).mkdir(QStringLiteral("sub.jpg"));
    QCOMPARE(SlideShow::pictureFiles(dir.path()), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.PNG")}));
    QVERIFY(SlideShow::pictureFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

void TestLockScreen::init()
{
    LUMBA_REQUIRE_DB();
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    m_ws->loginAs(QStringLiteral("002"));
    // The second account gives the tests an unlocker other than the logged-in operator: number
    // 501, card K501, and password 5501 stored through PasswordHash.
    m_ws->db().exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, AuditKaHao, Password, isStop, HotelID) "
                                   "VALUES (?, '501', '值班经理', 'K501', ?, 'n', '01')"),
                    {NewGuidKey(), PasswordHash::make(QStringLiteral("5501"), 1000)});
}

void TestLockScreen::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

void TestLockScreen::addPictures(int count)
{
    QDir(programDir()).mkpath(QStringLiteral("公司广告"));
    for (int i = 0; i < count; ++i) {
        QImage img(64, 40, QImage::Format_RGB32);
        // The hue steps by 60 degrees, so neighbouring pictures differ in colour.
        img.fill(QColor::fromHsv(i * 60 % 360, 200, 220));
        QVERIFY(img.save(programDir() + QStringLiteral("/公司广告/ad%1.jpg").arg(i), "JPG"));
    }
}

// Builds the card dialog as a child of the lock screen with AuditCode "ScreenSet" and presses its
// buttons directly, so no modal loop runs. It returns AuditResult, which the runUnlockDialog hooks
// below hand back as the unlock answer.
QString TestLockScreen::unlockWith(TFrmSys_MulAudioPicShow &lock, const QString &number, const QString &password,
                                   bool abandon)
{
    TFrmSys_CardAuditLogin dlg(*m_ws->ctx, &lock);
    dlg.AuditCode = QStringLiteral("ScreenSet");
    dlg.show();
    if (abandon) {
        dlg.BtnExitClick();
    } else {
        dlg.EdtCardNo->setText(number);
        dlg.EdtPassWord->setText(password);
        dlg.btnOkClick();
    }
    return dlg.AuditResult;
}

// NextTime is given in seconds and becomes the slide timer's interval in milliseconds, 7 → 7000.
// Right after show the slide timer is idle, while the one-second login timer already runs.
void TestLockScreen::headingAndTimings()
{
    auto &sys = m_ws->ctx->CY_Dm->qrySys_system;
    sys.setValue(QStringLiteral("NextTime"), 7);
    TFrmSys_MulAudioPicShow lock(*m_ws->ctx);
    // Replacing runUnlockDialog means a tap never opens a real dialog; answering "n" keeps the
    // screen locked.
    lock.runUnlockDialog = [](TFrmSys_MulAudioPicShow &) { return QStringLiteral("n"); };
    lock.show();
    QVERIFY(lock.lHeadTitle->text().contains(QStringLiteral("★沐足养生会所★")));
    QVERIFY(lock.lHeadTitle->text().contains(QStringLiteral("★★★欢迎光临 欢迎惠顾★★★")));
    QCOMPARE(lock.Timer->interval(), 7000);
    QVERIFY(!lock.Timer->isActive());
    QVERIFY(lock.LoginTimer->isActive());
    QCOMPARE(lock.LoginTimer->interval(), 1000);
    QVERIFY(lock.FirstActivate);
    QVERIFY(lock.windowFlags() & Qt::FramelessWindowHint);
}

// With NextTime 0, the first picture is shown and no timer is started for a next change.
void TestLockScreen::noIntervalStopsAfterTheFirstPicture()
{
    addPictures(2);
    m_ws->ctx->CY_Dm->qrySys_system.setValue(QStringLiteral("NextTime"), 0);
    TFrmSys_MulAudioPicShow lock(*m_ws->ctx);
    lock.runUnlockDialog = [](TFrmSys_MulAudioPicShow &) { return QStringLiteral("n"); };
    lock.show();
    lock.ShowNext();
    QTRY_VERIFY(!lock.picShow->isBusy());
    QVERIFY(!lock.Timer->isActive());
}

void TestLockScreen::slideShowChangesPictures()
{
    addPictures(3);
    auto &sys = m_ws->ctx->CY_Dm->qrySys_system;
    sys.setValue(QStringLiteral("NextTime"), 5);
    // These values make each transition short, 10 ms as checked below, so the twelve rounds finish
    // quickly.
    sys.setValue(QStringLiteral("stepTime"), 50);
    sys.setValue(QStringLiteral("delayTime"), 5);
    TFrmSys_MulAudioPicShow lock(*m_ws->ctx);
    lock.runUnlockDialog = [](TFrmSys_MulAudioPicShow &) { return QStringLiteral("n"); };
    lock.show();
    QCOMPARE(lock.slideShow().pictures().size(), 3);
    QVERIFY(lock.PicFolder.endsWith(QStringLiteral("公司广告/")));
    QCOMPARE(lock.picShow->transitionMs(), 10);
    // Every picture brought on, whoever started the transition (a tap or
    // the activation may start one as well).
    QStringList shown;
    // Each time a transition starts, the slot records slideShow().previous(). Transitions started
    // by a tap or by activation are caught too, which is why at least 12 are expected rather than
    // exactly 12.
    connect(lock.picShow, &PicShow::transitionStarted, this, [&] { shown << lock.slideShow().previous(); });
    for (int i = 0; i < 12; ++i) {
        lock.ShowNext();
        QVERIFY(!lock.picShow->shown().isNull());
        // Each round waits for the transition to end before checking that the slide timer was
        // restarted with the NextTime interval.
        QTRY_VERIFY(!lock.picShow->isBusy());
        QVERIFY(lock.Timer->isActive()); // the next change waits NextTime seconds
        QCOMPARE(lock.Timer->interval(), 5000);
    }
    QVERIFY(shown.size() >= 12);
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY2(shown[i] != shown[i - 1], qPrintable(QStringLiteral("%1 twice in a row").arg(shown[i])));
}

// Every way out is tried in turn: close(), Escape, Alt+F4, reject() and a login-timer tick. The
// screen must stay visible and locked after each one.
void TestLockScreen::closeRefusedWhileLocked()
{
    TFrmSys_MulAudioPicShow lock(*m_ws->ctx);
    lock.runUnlockDialog = [](TFrmSys_MulAudioPicShow &) { return QStringLiteral("n"); };
    lock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lock));
    QVERIFY(!lock.close());
    QVERIFY(lock.isVisible());
    QTest::keyClick(&lock, Qt::Key_Escape);
    QVERIFY(lock.isVisible());
    QTest::keyClick(&lock, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(lock.isVisible());
    lock.reject();
    QVERIFY(lock.isVisible());
    lock.LoginTimerTimer();
    QVERIFY(lock.isVisible());
    QVERIFY(lock.isLocked());
}

void TestLockScreen::unlockMakesTheUnlockerTheOperator()
{
    TFrmSys_MulAudioPicShow lock(*m_ws->ctx);
    int dialogs = 0;
    // Card K501 with an empty password unlocks, and the counter proves that one tap opens exactly
    // one dialog.
    lock.runUnlockDialog = [this, &dialogs](TFrmSys_MulAudioPicShow &l) {
        ++dialogs;
        return unlockWith(l, QStringLiteral("K501"), QString());
    };
    lock.show();
    QCOMPARE(m_ws->ctx->session.employeSN(), QStringLiteral("002"));
    // A tap on the heading opens the unlock dialog.
    QTest::mouseClick(lock.lHeadTitle, Qt::LeftButton);
    QCOMPARE(dialogs, 1);
    QCOMPARE(lock.UnlockResult, QStringLiteral("y"));
    QCOMPARE(m_ws->ctx->session.employeSN(), QStringLiteral("501"));
    QCOMPARE(m_ws->ctx->session.employeName(), QStringLiteral("值班经理"));
    QCOMPARE(m_ws->ctx->session.hotelName(), QStringLiteral("沐足养生会所"));
    // The next tick of the one-second timer closes the screen.
    QVERIFY(lock.isVisible());
    // The close comes on a later login-timer tick, so the test waits up to three seconds instead
    // of checking at once; the dialog then ends Accepted.
    QTRY_VERIFY_WITH_TIMEOUT(!lock.isVisible(), 3000);
    QCOMPARE(lock.result(), int(QDialog::Accepted));
}

// Three attempts are made on the same screen. Abandoning and a wrong password both leave it locked
// with the operator unchanged; only number 501 with password 5501 unlocks, after which a timer
// tick hides it.
void TestLockScreen::abandonedUnlockStaysLocked()
{
    TFrmSys_MulAudioPicShow lock(*m_ws->ctx);
    lock.runUnlockDialog = [this](TFrmSys_MulAudioPicShow &l) { return unlockWith(l, {}, {}, true); };
    lock.show();
    lock.OpenUnlockDialog();
    QCOMPARE(lock.UnlockResult, QStringLiteral("n"));
    QCOMPARE(m_ws->ctx->session.employeSN(), QStringLiteral("002"));
    lock.LoginTimerTimer();
    QVERIFY(lock.isVisible());
    QVERIFY(!lock.close());
    // A wrong password does not unlock either.
    lock.runUnlockDialog = [this](TFrmSys_MulAudioPicShow &l) { return unlockWith(l, QStringLiteral("501"), QStringLiteral("x")); };
    lock.OpenUnlockDialog();
    QVERIFY(lock.isLocked());
    // The refusal is shown through the prompter, and the test reads the last message back.
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("密码不正确或该卡没有该操作权限!"));
    // Number and password do.
    lock.runUnlockDialog = [this](TFrmSys_MulAudioPicShow &l) { return unlockWith(l, QStringLiteral("501"), QStringLiteral("5501")); };
    lock.OpenUnlockDialog();
    QVERIFY(!lock.isLocked());
    lock.LoginTimerTimer();
    QVERIFY(!lock.isVisible());
}

// With no picture folder the slide show stays empty, and ShowNext shows nothing and starts no
// timer. Unlocking and the timer tick still close the screen.
void TestLockScreen::withoutPicturesStillUnlocks()
{
    TFrmSys_MulAudioPicShow lock(*m_ws->ctx);
    lock.runUnlockDialog = [this](TFrmSys_MulAudioPicShow &l) { return unlockWith(l, QStringLiteral("K501"), QString()); };
    lock.show();
    QVERIFY(lock.slideShow().isEmpty());
    QVERIFY(lock.PicFolder.isEmpty());
    lock.ShowNext();
    QVERIFY(!lock.Timer->isActive());
    QVERIFY(lock.picShow->shown().isNull());
    lock.OpenUnlockDialog();
    lock.LoginTimerTimer();
    QVERIFY(!lock.isVisible());
}

QTEST_MAIN(TestLockScreen)
#include "tst_lockscreen.moc"
