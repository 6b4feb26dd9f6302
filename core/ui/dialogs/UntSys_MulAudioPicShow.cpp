/*
 * Runs the lock screen: a frameless full-screen dialog with the hotel name in a header above an
 * advertising slide show. The first show fills in the header, the picture list and the timings.
 * After that, Timer starts each transition, PicShow's start signal loads the next picture, and its
 * stop signal rearms Timer. A tap on the picture or the header, or the window becoming active,
 * runs runUnlockDialog and stores its result in UnlockResult. LoginTimer, once a second, accepts
 * the dialog when that result is "y"; until then close requests, reject and every key press are
 * swallowed.
 */
#include "core/ui/dialogs/UntSys_MulAudioPicShow.h"
#include "core/DataModules.h"
#include "core/ui/dialogs/PicShow.h"
#include "core/ui/dialogs/UntSys_CardAuditLogin.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// Category for warnings about advertising pictures that cannot be read.
Q_LOGGING_CATEGORY(lcLock, "lumba.lockscreen")

namespace lumba {

// Runs the card dialog with ScreenSet, so whoever unlocks becomes the operator; an abandoned
// dialog returns "n".
static QString openUnlockDialogModal(TFrmSys_MulAudioPicShow &lock, AppContext &ctx)
{
    TFrmSys_CardAuditLogin dlg(ctx, &lock);
    dlg.AuditCode = QStringLiteral("ScreenSet");
    dlg.ShowModal();
    return dlg.AuditResult;
}

TFrmSys_MulAudioPicShow::TFrmSys_MulAudioPicShow(AppContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_ctx(ctx), m_slides(std::make_unique<SlideShow>(QStringList()))
{
    setObjectName(QStringLiteral("FrmSys_MulAudioPicShow"));
    setWindowTitle(QStringLiteral("锁屏"));
    setModal(true);
    setWindowState(Qt::WindowFullScreen);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *head = new QWidget(this);
    head->setObjectName(QStringLiteral("HeadPanel"));
    head->setFixedHeight(51);
    auto *headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    headLayout->setSpacing(0);
    auto *leftPanel = new QWidget(head);
    auto *rightPanel = new QWidget(head);
    for (QWidget *w : {leftPanel, rightPanel}) {
        w->setFixedWidth(40);
        w->setStyleSheet(QStringLiteral("background: white;"));
    }
    lHeadTitle = new QLabel(head);
    lHeadTitle->setObjectName(QStringLiteral("lHeadTitle"));
    lHeadTitle->setAlignment(Qt::AlignCenter);
    lHeadTitle->setTextFormat(Qt::RichText);
    lHeadTitle->setStyleSheet(QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                             "stop:0 #fff8e8, stop:1 #f3d9a4); color: #7a1f12; }"));
    // A press on the header is routed through eventFilter to open the unlock dialog.
    lHeadTitle->installEventFilter(this);
    headLayout->addWidget(leftPanel);
    headLayout->addWidget(lHeadTitle, 1);
    headLayout->addWidget(rightPanel);
    layout->addWidget(head);

    picShow = new PicShow(this);
    layout->addWidget(picShow, 1);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    LoginTimer = new QTimer(this);
    LoginTimer->setObjectName(QStringLiteral("LoginTimer"));
    LoginTimer->setInterval(1000);
    // LoginTimer runs from construction onward and checks UnlockResult every second.
    LoginTimer->start();

    connect(Timer, &QTimer::timeout, this, &TFrmSys_MulAudioPicShow::ShowNext);
    connect(LoginTimer, &QTimer::timeout, this, &TFrmSys_MulAudioPicShow::LoginTimerTimer);
    // Timer is paused during a transition, and the following picture is loaded as the transition
    // starts, so it is ready for the next one.
    connect(picShow, &PicShow::transitionStarted, this, [this] {
        Timer->stop();
        ChooseNext();
    });
    connect(picShow, &PicShow::transitionStopped, this, [this] {
        // Timer is rearmed only when pictures remain and the interval is positive.
        if (!m_slides->isEmpty() && Timer->interval() > 0)
            Timer->start();
    });
    connect(picShow, &PicShow::clicked, this, &TFrmSys_MulAudioPicShow::OpenUnlockDialog);

    // The default driver runs the modal card dialog with this lock screen as its parent.
    runUnlockDialog = [this](TFrmSys_MulAudioPicShow &lock) { return openUnlockDialogModal(lock, m_ctx); };
}

TFrmSys_MulAudioPicShow::~TFrmSys_MulAudioPicShow() = default;

void TFrmSys_MulAudioPicShow::setUpShow()
{
    // Rows whose MokuanID is not SN sort first (key 0 before 1), then by the lowest MokuanID; with
    // no rows the name is empty.
    const QString hotel = m_ctx.db()
                              .scalar(QStringLiteral("SELECT HotelName FROM sys_system ORDER BY "
                                                     "CASE WHEN MokuanID = 'SN' THEN 1 ELSE 0 END, MokuanID LIMIT 1"))
                              .toString();
    lHeadTitle->setText(QStringLiteral("<div style='font-size:17pt; font-weight:bold;'>★%1★</div>"
                                       "<div style='font-size:11pt; color:#a0522d;'>★★★欢迎光临 欢迎惠顾★★★</div>")
                            .arg(hotel.toHtmlEscaped()));

    const QString folder = SlideShow::advertFolder();
    const QStringList files = SlideShow::pictureFiles(folder);
    // When the folder has no pictures, PicFolder keeps its earlier value.
    if (!files.isEmpty())
        PicFolder = QDir(folder).absolutePath() + QLatin1Char('/');
    m_slides = std::make_unique<SlideShow>(files);

    // Without CY_Dm the interval is 0, and step and delay are both 10.
    const RowDataset *sys = m_ctx.CY_Dm ? &m_ctx.CY_Dm->qrySys_system : nullptr;
    const int nextTime = sys ? sys->value(QStringLiteral("NextTime")).toInt() : 0;
    // No interval: the slide show stops after the first picture.
    Timer->setInterval(qMax(0, nextTime) * 1000);
    picShow->clear();
    picShow->setStep(sys ? sys->value(QStringLiteral("stepTime")).toInt() : 10);
    picShow->setDelay(sys ? sys->value(QStringLiteral("delayTime")).toInt() : 10);
    // The first picture is loaded here, and FirstActivate lets the first activation start the
    // first transition.
    ChooseNext();
    FirstActivate = true;
}

void TFrmSys_MulAudioPicShow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The whole screen, also where no window manager maximises windows.
    if (const QScreen *s = screen())
        setGeometry(s->geometry());
    setUpShow();
}

void TFrmSys_MulAudioPicShow::ChooseNext()
{
    // A picture that cannot be read is left out and another one is tried.
    while (!m_slides->isEmpty()) {
        const QString name = m_slides->chooseNext();
        // An unreadable picture is dropped and the loop tries again; it ends at the first readable
        // picture or with an empty show.
        if (picShow->loadNext(PicFolder + name))
            return;
        qCWarning(lcLock) << "advertising picture cannot be read:" << PicFolder + name;
        m_slides->drop(name);
    }
}

void TFrmSys_MulAudioPicShow::ShowNext()
{
    Timer->stop();
    if (m_slides->isEmpty())
        return;
    // A transition still running is stopped before the next one starts.
    if (picShow->isBusy())
        picShow->stopTransition();
    // Each transition gets a style picked at random from PicShow's styleCount styles.
    const auto style = PicShow::Style(QRandomGenerator::global()->bounded(PicShow::styleCount));
    m_slides->startTransition();
    picShow->startTransition(style);
}

void TFrmSys_MulAudioPicShow::OpenUnlockDialog()
{
    // Taps while the unlock dialog is open, or after unlocking, do nothing.
    if (m_inDialog || !isLocked())
        return;
    m_inDialog = true;
    picShow->setEnabled(false);
    ShowNext();
    picShow->setEnabled(true);
    // Without a driver, the result is empty and the screen stays locked.
    UnlockResult = runUnlockDialog ? runUnlockDialog(*this) : QString();
    m_inDialog = false;
    // Returning from the dialog activates this window again; that is not
    // a reason to open the dialog once more. A tap does.
    m_skipActivation = true;
}

void TFrmSys_MulAudioPicShow::LoginTimerTimer()
{
    // Unlocking is acted on here, up to a second after UnlockResult turns "y", rather than from
    // inside OpenUnlockDialog.
    if (UnlockResult == QLatin1String("y")) {
        LoginTimer->stop();
        Timer->stop();
        accept();
    }
}

void TFrmSys_MulAudioPicShow::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Only activation that makes this window active counts, and never while the unlock dialog is
    // running.
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || m_inDialog)
        return;
    if (m_skipActivation) {
        m_skipActivation = false;
        return;
    }
    // Opened after the activation has been handled, not inside it.
    QTimer::singleShot(0, this, [this] {
        // The first activation starts the slide show before the unlock dialog opens.
        if (FirstActivate) {
            FirstActivate = false;
            update();
            ShowNext();
        }
        OpenUnlockDialog();
    });
}

bool TFrmSys_MulAudioPicShow::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the header opens the unlock dialog and is consumed.
    if (watched == lHeadTitle && event->type() == QEvent::MouseButtonPress) {
        OpenUnlockDialog();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmSys_MulAudioPicShow::closeEvent(QCloseEvent *e)
{
    // While locked, closing the window is refused.
    if (isLocked()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmSys_MulAudioPicShow::reject()
{
    // While locked, Esc or any other reject is ignored.
    if (isLocked())
        return;
    QDialog::reject();
}

void TFrmSys_MulAudioPicShow::keyPressEvent(QKeyEvent *e)
{
    // No key leaves a locked screen.
    if (isLocked()) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace lumba

#include "moc_UntSys_MulAudioPicShow.cpp"
