/*
 * Runs a picture slide show of the advert folder beside the program, docked in the kiosk's panel.
 * On the first show, FormShow reads the pace from the system table, builds a SlideShow over the
 * folder's files, preloads a picture and starts the first transition. After that, the viewer's
 * start signal preloads the next picture and its stop signal restarts the single-shot Timer, whose
 * timeout shows the next picture. A picture that cannot be read halts the cycle until the screen
 * is touched. The picture choice and the transition style both draw on m_random, which the caller
 * may supply.
 */
#include "terminal/ui/UntCs_CropAD.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/Prompter.h"
#include "core/ui/dialogs/PicShow.h"
#include "terminal/AdvertShow.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace lumba::terminal {

namespace {

// A picture read for the screen: never larger than the screen, so that a
// photograph of many megapixels does not stay in memory at full size.
QPixmap readForScreen(const QString &path, const QSize &screen)
{
    // size() reads only the header, so the scaled size is set before any pixels are decoded.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // A 4000x3000 photo on a 1920x1080 screen is read at 1440x1080. A picture smaller than the
    // screen keeps its size, since only shrinking is asked for.
    if (full.isValid() && (full.width() > screen.width() || full.height() > screen.height()))
        reader.setScaledSize(full.scaled(screen, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    // A file that fails to decode gives a null pixmap, which LoadRandomPicture treats as
    // unreadable.
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

} // namespace

TFrmCs_CropAD::TFrmCs_CropAD(AppContext &ctx, QWidget *parent, SlideShow::Random random)
    : TFrmPub_UntLogoForm(ctx, parent), m_random(std::move(random)), m_slides(std::make_unique<SlideShow>(QStringList()))
{
    // The default draw returns a value from 0 to bound - 1.
    if (!m_random)
        m_random = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
    setObjectName(QStringLiteral("FrmCs_CropAD"));
    // Docked in the kiosk's panel: Esc and Enter are not this page's.
    setEscapeCloses(false);
    setEnterMovesFocus(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    picShow = new PicShow(this);
    layout->addWidget(picShow);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &TFrmCs_CropAD::ShowNextPicture);
    connect(picShow, &PicShow::transitionStarted, this, &TFrmCs_CropAD::PicShowStart);
    connect(picShow, &PicShow::transitionStopped, this, &TFrmCs_CropAD::PicShowStop);
    connect(picShow, &PicShow::clicked, this, &TFrmCs_CropAD::PicShowClick);
    m_folder = advertFolder();
}

TFrmCs_CropAD::~TFrmCs_CropAD() = default;

QString TFrmCs_CropAD::advertFolder()
{
    return programDir() + QStringLiteral("/公司广告");
}

void TFrmCs_CropAD::showEvent(QShowEvent *event)
{
    TFrmPub_UntLogoForm::showEvent(event);
    // FormShow runs on the first show only; any later show after a hide does nothing more here.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
    // Docked into a window that is already active: that is its activation.
    if (window()->isActiveWindow())
        QTimer::singleShot(0, this, &TFrmCs_CropAD::FormActivate);
}

void TFrmCs_CropAD::FormShow()
{
    // Without the data module, every setting reads as 0. A pace interval of 0 keeps
    // UpdateTimerState from ever starting the timer.
    const RowDataset *sys = context().CY_Dm ? &context().CY_Dm->qrySys_system : nullptr;
    auto setting = [sys](const char *column) { return sys ? sys->value(QString::fromLatin1(column)).toInt() : 0; };
    const SlidePace pace = slidePace(setting("NextTime"), setting("stepTime"), setting("delayTime"));
    Timer->setInterval(pace.intervalMs);
    const QStringList files = advertPictureFiles(m_folder);
    // PictureFolder is set only when the folder has files; with none, the slide show is empty and
    // the folder is never read.
    if (!files.isEmpty()) {
        PictureFolder = m_folder;
        if (!PictureFolder.endsWith(QLatin1Char('/')))
            PictureFolder += QLatin1Char('/');
    }
    m_slides = std::make_unique<SlideShow>(files, m_random);
    picShow->clear();
    picShow->setStep(pace.step);
    picShow->setDelay(pace.delayMs);
    // This preloads a picture, and ShowNextPicture then reveals it at once.
    LoadRandomPicture();
    ShowNextPicture();
    // FormActivate uses this flag to move on to a fresh picture once, on the first activation.
    FirstActivation = true;
}

void TFrmCs_CropAD::LoadRandomPicture()
{
    CurPicture.clear();
    m_nextReady = false;
    if (m_slides->isEmpty())
        return;
    CurPicture = m_slides->chooseNext();
    // Without a screen, pictures are bounded by 1920x1080.
    const QSize screen = this->screen() ? this->screen()->size() : QSize(1920, 1080);
    const QPixmap picture = readForScreen(PictureFolder + CurPicture, screen);
    if (picture.isNull()) {
        // The show stops here until the next touch.
        m_waitForTouch = true;
        // With the timer stopped and m_waitForTouch set, both ShowNextPicture and UpdateTimerState
        // hold off until PicShowClick clears the flag.
        Timer->stop();
        logError(QStringLiteral("advert"), QStringLiteral("picture cannot be read: %1").arg(CurPicture));
        context().prompter.message(QStringLiteral("广告图片\"%1\"无法显示!").arg(CurPicture), Prompter::Icon::Warning,
                                   QStringLiteral("提示"));
        return;
    }
    picShow->setNext(picture);
    // m_nextReady tells ShowNextPicture that the viewer holds a picture not yet shown.
    m_nextReady = true;
}

void TFrmCs_CropAD::ShowNextPicture()
{
    Timer->stop();
    if (m_slides->isEmpty())
        return;
    // A running transition is cut short so that the new one starts at once.
    if (picShow->isBusy())
        picShow->stopTransition();
    // After a picture that could not be read, another one is drawn, once
    // someone has touched the screen.
    if (!m_nextReady) {
        if (m_waitForTouch)
            return;
        LoadRandomPicture();
        if (!m_nextReady)
            return;
    }
    // Styles are kept 1-based in m_lastStyle: a draw of 0 stores 1 and asks the viewer for style
    // 0.
    m_lastStyle = m_random(PicShow::styleCount) + 1;
    ShownPicture = m_slides->startTransition();
    // Cleared before startTransition, so that only the preload PicShowStart makes for the
    // following picture sets it again.
    m_nextReady = false;
    picShow->startTransition(PicShow::Style(m_lastStyle - 1));
}

void TFrmCs_CropAD::UpdateTimerState()
{
    // m_starting counts a transition as running while its start signal is handled, because the
    // viewer may not report busy yet.
    const bool running = m_starting || picShow->isBusy();
    // The timer runs only between transitions, so its interval counts from the end of one reveal
    // to the start of the next.
    const bool run = !running && !m_slides->isEmpty() && !m_waitForTouch && Timer->interval() > 0;
    if (run)
        Timer->start();
    else
        Timer->stop();
}

void TFrmCs_CropAD::PicShowStart()
{
    // The viewer says a transition starts before it runs.
    m_starting = true;
    UpdateTimerState();
    m_starting = false;
    // The next picture is ready while this one is being revealed.
    LoadRandomPicture();
}

void TFrmCs_CropAD::PicShowStop()
{
    // When a transition ends, this starts the timer for the next picture.
    UpdateTimerState();
}

void TFrmCs_CropAD::PicShowClick()
{
    // A touch clears the halt and moves on to the next picture at once.
    m_waitForTouch = false;
    picShow->setEnabled(false);
    ShowNextPicture();
    picShow->setEnabled(true);
}

void TFrmCs_CropAD::FormActivate()
{
    // Both showEvent and changeEvent can queue this call; the flag lets only the first one act
    // after FormShow.
    if (!FirstActivation)
        return;
    FirstActivation = false;
    update();
    ShowNextPicture();
}

void TFrmCs_CropAD::changeEvent(QEvent *event)
{
    TFrmPub_UntLogoForm::changeEvent(event);
    // The zero-delay timer runs FormActivate after this activation event is finished.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FirstActivation)
        QTimer::singleShot(0, this, &TFrmCs_CropAD::FormActivate);
}

} // namespace lumba::terminal

#include "moc_UntCs_CropAD.cpp"
