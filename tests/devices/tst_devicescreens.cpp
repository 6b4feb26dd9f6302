/*
 * Drives the camera dialog TFrmPub_VideoCap, fed a fixed image through StillPictureSource, and
 * checks what it writes into the photo folder, what PhotoFile holds and which prompts the
 * workstation's prompter records. init builds a new TestDb and Workstation for each test and
 * points m_folder at the Photo subfolder of the database directory. cleanup releases them in
 * reverse order. The camera helper keeps the dialog alive after it closes, so a test can still
 * read result() and PhotoFile. The last test runs CheckoutPoleDisplay over RecordingPort and
 * compares, row by row, the bytes sent, the reset count and the prompts.
 */
#include "core/ui/devices/PhotoSource.h"
#include "core/devices/PoleDisplay.h"
#include "core/ui/devices/Pub_VideoCap.h"
#include "tests/fixtures/SampleStore.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;

namespace {

// A solid 320 by 240 image. stillSavedAsJpeg and stillPictureFromIni check this size when they
// read the picture back.
QImage testPicture()
{
    QImage img(320, 240, QImage::Format_RGB32);
    img.fill(QColor(40, 120, 200));
    return img;
}

// A PoleDisplayPort that never touches hardware. open ignores the port and baud and returns the
// opens flag, reset only counts, and send appends every call to one buffer, so a test compares the
// whole stream at once.
class RecordingPort : public PoleDisplayPort
{
public:
    bool open(int, int) override { return opens; }
    bool reset() override { ++resets; return true; }
    bool send(const QByteArray &bytes) override { sent += bytes; return true; }
    // Set to false to make open report failure.
    bool opens = true;
    QByteArray sent;
    int resets = 0;
};

} // namespace

class tst_DeviceScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
    QString m_folder;

    // Passing a null QImage gives a source for which hasDevice() is false, as noDeviceTakesNoStill
    // relies on.
    std::unique_ptr<TFrmPub_VideoCap> camera(QImage picture = testPicture())
    {
        auto dlg = std::make_unique<TFrmPub_VideoCap>(*m_ws->ctx, std::make_unique<StillPictureSource>(picture),
                                                      m_folder);
        // With delete-on-close switched off, closing the dialog by OK, Escape or Close does not
        // delete a widget the returned unique_ptr still owns.
        dlg->setAttribute(Qt::WA_DeleteOnClose, false);
        dlg->show();
        return dlg;
    }
    // File names only, sorted by name, so the comparisons below do not depend on directory order.
    QStringList files() const { return QDir(m_folder).entryList(QDir::Files, QDir::Name); }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_db = std::make_unique<TestDb>();
        m_ws = std::make_unique<Workstation>(*m_db);
        m_folder = QDir(m_db->dir()).filePath(QStringLiteral("Photo"));
    }
    // The workstation was built from the database, so it is released first.
    void cleanup()
    {
        m_ws.reset();
        m_db.reset();
    }

    // Pressing OK before any capture must show the prompt with its title and leave the dialog
    // open. The "+" key adds a second prompt instead of accepting.
    void confirmBeforeStill()
    {
        auto dlg = camera();
        QCOMPARE(dlg->PhotoFile, QStringLiteral("n"));
        dlg->btnOK->click();
        QCOMPARE(m_ws->prompter.texts(), QStringList{QStringLiteral("请先点击[0] 拍像!")});
        QCOMPARE(m_ws->prompter.shown.last().title, QStringLiteral("提示"));
        QVERIFY(dlg->isVisible());
        // The "+" key does the same.
        QTest::keyClick(dlg.get(), Qt::Key_Plus, Qt::NoModifier);
        QCOMPARE(m_ws->prompter.shown.size(), 2);
        QVERIFY(dlg->isVisible());
    }

    // Key 0 captures. The name comes from the workstation clock down to the millisecond plus a
    // ".Jpg" suffix, and QImageReader's format check confirms the content is JPEG whatever the
    // suffix's case.
    void stillSavedAsJpeg()
    {
        auto dlg = camera();
        QVERIFY(dlg->hasDevice());
        QTest::keyClick(dlg.get(), Qt::Key_0, Qt::NoModifier);
        const QString expected = QDir(m_folder).filePath(QStringLiteral("20240305100000000.Jpg"));
        QCOMPARE(dlg->PhotoFile, expected);
        QImageReader reader(expected);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(320, 240));
        QVERIFY(!dlg->EndCapImage->pixmap().isNull());
        // Only the JPEG file: no intermediate picture is left behind.
        QCOMPARE(files(), QStringList{QStringLiteral("20240305100000000.Jpg")});

        // Accepting after a capture keeps PhotoFile and raises no prompt.
        dlg->btnOK->click();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->PhotoFile, expected);
        QVERIFY(m_ws->prompter.shown.isEmpty());
    }

    // Each capture changes PhotoFile, but earlier files stay on disk, so three captures leave
    // three files.
    void secondStillReplacesTheFirst()
    {
        auto dlg = camera();
        dlg->btnCapture->click();
        const QString first = dlg->PhotoFile;
        // Advancing the clock by 1500 ms moves the trailing digits of the name from 00000 to
        // 01500.
        m_ws->clock.advanceMs(1500);
        dlg->btnCapture->click();
        QCOMPARE(dlg->PhotoFile, QDir(m_folder).filePath(QStringLiteral("20240305100001500.Jpg")));
        // And one in the same millisecond gets the next free name.
        dlg->btnCapture->click();
        QCOMPARE(dlg->PhotoFile, QDir(m_folder).filePath(QStringLiteral("20240305100001501.Jpg")));
        QCOMPARE(files().size(), 3);
        QVERIFY(files().contains(QFileInfo(first).fileName()));
    }

    // Escape after a capture rejects and resets PhotoFile to "n", yet the captured file stays in
    // the folder. A second dialog closed without capturing also yields "n".
    void abandonAfterStill()
    {
        auto dlg = camera();
        dlg->btnCapture->click();
        QVERIFY(dlg->PhotoFile != QLatin1String("n"));
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(dlg->PhotoFile, QStringLiteral("n"));
        QCOMPARE(files().size(), 1);

        auto dlg2 = camera();
        dlg2->btnClose->click();
        QCOMPARE(dlg2->PhotoFile, QStringLiteral("n"));
        QVERIFY(!dlg2->isVisible());
    }

    // Without a device, capture does nothing, no file appears, and OK still asks for a capture
    // first.
    void noDeviceTakesNoStill()
    {
        auto dlg = camera(QImage());
        QVERIFY(!dlg->hasDevice());
        dlg->btnCapture->click();
        QCOMPARE(dlg->PhotoFile, QStringLiteral("n"));
        QVERIFY(files().isEmpty());
        dlg->btnOK->click();
        QCOMPARE(m_ws->prompter.last(), QStringLiteral("请先点击[0] 拍像!"));
    }

    // Creating a file at the folder's path keeps the folder from being made, so the capture ends
    // with PhotoFile "n" and no preview pixmap.
    void failedConversionReturnsN()
    {
        // The photo folder cannot be made: a file stands in its place.
        QFile blocker(m_folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto dlg = camera();
        dlg->btnCapture->click();
        QCOMPARE(dlg->PhotoFile, QStringLiteral("n"));
        QVERIFY(dlg->EndCapImage->pixmap().isNull());
    }

    // createPhotoSource reads Report/CameraStillPicture and resolves the relative name against the
    // directory it is given, here the database directory where the picture was saved.
    void stillPictureFromIni()
    {
        const QString pic = QDir(m_db->dir()).filePath(QStringLiteral("still.png"));
        QVERIFY(testPicture().save(pic));
        m_ws->ctx->ini().write(QStringLiteral("Report"), QStringLiteral("CameraStillPicture"), QStringLiteral("still.png"));
        auto source = createPhotoSource(m_ws->ctx->ini(), m_db->dir());
        QVERIFY(source->start());
        QCOMPARE(source->grab().size(), QSize(320, 240));
    }

    // With LUMBA_TEST_SHOT naming a PNG file and a real display, the camera
    // dialog after a still is photographed, to look at it as its user would.
    void screenshotOfCamera()
    {
        const QString shot = qEnvironmentVariable("LUMBA_TEST_SHOT");
        // Skips unless a target file is named and the platform is X11 (xcb), since the grab below
        // needs a root window.
        if (shot.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("LUMBA_TEST_SHOT and a display are needed");
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(230, 200, 170));
        auto dlg = camera(picture);
        dlg->move(0, 0);
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->btnCapture->click();
        // Gives the dialog time to repaint the captured still before the screen is grabbed.
        QTest::qWait(500);
        // The external import command writes the whole root window into the named file and must
        // exit with 0.
        QCOMPARE(QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}), 0);
    }

    // "off" sends nothing. "on" sends the lamp command then the amount. When the port does not
    // open, the same bytes are still expected, because RecordingPort accepts send regardless, and
    // the open failure adds one prompt.
    void checkoutPoleDisplay_data()
    {
        QTest::addColumn<QString>("isClientShow");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("off") << "n" << true << QByteArray() << QStringList{};
        QTest::newRow("on") << "y" << true << QByteArray::fromHex("1b73321b51413132382e35300d") << QStringList{};
        QTest::newRow("port does not open") << "y" << false << QByteArray::fromHex("1b73321b51413132382e35300d")
                                            << QStringList{QStringLiteral("初始化固显串口失败!")};
    }
    void checkoutPoleDisplay()
    {
        QFETCH(QString, isClientShow);
        QFETCH(bool, opens);
        QFETCH(QByteArray, sent);
        QFETCH(QStringList, messages);
        // The local configuration row is set and posted before the display is built on it.
        RowDataset &local = m_ws->ctx->Mz_Dm->qrySys_LocalConfig;
        local.setValue(QStringLiteral("isClientShow"), isClientShow);
        local.setValue(QStringLiteral("ClientShowType"), QStringLiteral("DIYPOSPDLED8"));
        local.post();
        auto port = std::make_unique<RecordingPort>();
        port->opens = opens;
        // Raw pointer kept to inspect the port after ownership moves into display, which lives to
        // the end of this test.
        RecordingPort *p = port.get();
        CheckoutPoleDisplay display(local, m_ws->prompter, std::move(port));
        QCOMPARE(display.open(), opens);
        display.showAmountDue(QStringLiteral("128.50"));
        display.close();
        QCOMPARE(p->sent, sent);
        // Reset is expected once when the display is switched on, whether or not the port opened.
        QCOMPARE(p->resets, isClientShow == QLatin1String("y") ? 1 : 0);
        QCOMPARE(m_ws->prompter.texts(), messages);
    }
};

QTEST_MAIN(tst_DeviceScreens)
#include "tst_devicescreens.moc"
