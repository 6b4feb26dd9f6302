#include "announcer/ui/UntSelvarn.h"
#include "announcer/AnnouncementCycle.h"
#include "announcer/AnnouncerStart.h"
#include "announcer/ui/UntSN_ZFConfig.h"
#include "core/Dataset.h"
#include "core/ui/ScreenFit.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace lumba::announcer {

QIcon selvarnIcon()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x7a, 0x4d));
    p.setPen(Qt::NoPen);
    p.drawEllipse(2, 2, 60, 60);
    p.setBrush(Qt::white);
    QPainterPath speaker;
    speaker.moveTo(14, 26);
    speaker.lineTo(22, 26);
    speaker.lineTo(32, 16);
    speaker.lineTo(32, 48);
    speaker.lineTo(22, 38);
    speaker.lineTo(14, 38);
    speaker.closeSubpath();
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(26, 22, 16, 20), -50 * 16, 100 * 16);
    p.drawArc(QRectF(24, 14, 28, 36), -50 * 16, 100 * 16);
    p.end();
    return QIcon(pm);
}

TFrmSelvarn::TFrmSelvarn(Db &db, RowDataset &localConfig, AnnouncerVoice &voice, const QString &voiceFolder,
                         const Clock &clock, Prompter &prompter, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_db(db), m_localConfig(localConfig), m_voice(voice),
      m_voiceFolder(voiceFolder), m_clock(clock), m_prompter(prompter)
{
    setObjectName(QStringLiteral("FrmSelvarn"));
    setWindowTitle(QStringLiteral("上钟提醒"));
    setWindowIcon(selvarnIcon());
    setStyleSheet(QStringLiteral("#FrmSelvarn { background: #eef3f0; border: 1px solid #1f7a4d; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    lblCaption = new QLabel(QStringLiteral("语音提醒技师上钟"), this);
    QFont f = lblCaption->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lblCaption->setFont(f);
    lblCaption->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblCaption);
    lblSoundProblem = new QLabel(this);
    lblSoundProblem->setObjectName(QStringLiteral("lblSoundProblem"));
    lblSoundProblem->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblSoundProblem->hide();
    layout->addWidget(lblSoundProblem);
    auto *buttons = new QHBoxLayout;
    btnConfig = new QPushButton(QStringLiteral("语音参数配置"), this);
    btnExit = new QPushButton(QStringLiteral("窗体最小化"), this);
    btnStop = new QPushButton(QStringLiteral("停止服务  "), this);
    for (QPushButton *b : {btnConfig, btnExit, btnStop}) {
        b->setMinimumSize(120, 40);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(btnConfig, &QPushButton::clicked, this, &TFrmSelvarn::btnConfigClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmSelvarn::btnExitClick);
    connect(btnStop, &QPushButton::clicked, this, &TFrmSelvarn::btnStopClick);

    ServerPopMenu = new QMenu(this);
    btnLocalConfig = ServerPopMenu->addAction(QStringLiteral("上钟提醒"));
    connect(btnLocalConfig, &QAction::triggered, this, &TFrmSelvarn::btnLocalConfigClick);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ServerPopMenu->popup(mapToGlobal(pos)); });

    WaiterOnDutyTimer = new QTimer(this);
    connect(WaiterOnDutyTimer, &QTimer::timeout, this, &TFrmSelvarn::WaiterOnDutyTimerTimer);
}

TFrmSelvarn::~TFrmSelvarn()
{
    // The icon leaves the tray with the program.
    if (trayIcon)
        trayIcon->hide();
}

void TFrmSelvarn::FormCreate(bool trayAvailable)
{
    if (trayAvailable) {
        trayIcon = new QSystemTrayIcon(selvarnIcon(), this);
        trayIcon->setToolTip(QStringLiteral("上钟提醒"));
        connect(trayIcon, &QSystemTrayIcon::activated, this, &TFrmSelvarn::trayActivated);
        trayIcon->show();
    }
    WaiterOnDutyTimer->setInterval(waiterOnDutyIntervalMs(m_localConfig.value(QStringLiteral("RefurbishInfoOnLedTime"))));
    WaiterOnDutyTimer->start();
    m_restRoom = m_localConfig.value(QStringLiteral("WaiterRoomID")).toString();
    m_startedRefresh = m_localConfig.value(QStringLiteral("RefurbishInfoOnLedTime")).toString();
    RowDataset *row = &m_localConfig;
    m_cycle = std::make_unique<AnnouncementCycle>(m_db, [row] { return settingsFromRow(*row); }, m_voice, m_restRoom,
                                                  m_voiceFolder, m_clock);
    if (!trayAvailable) {
        // Without a tray the announcer is a small ordinary window with its
        // taskbar entry; minimised it comes back from the taskbar. It is
        // kept low, its caption in the title bar and its buttons in one
        // row, and stands in the top right corner of the free area: over a
        // maximised main program that is its title and operator line,
        // where there is no button to cover.
        m_withoutTray = true;
        setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        setStyleSheet(QString());
        setWindowTitle(lblCaption->text());
        lblCaption->hide();
        if (auto *l = qobject_cast<QVBoxLayout *>(layout())) {
            l->setContentsMargins(4, 4, 4, 4);
            l->setSpacing(4);
        }
        for (QPushButton *b : {btnConfig, btnExit, btnStop})
            b->setMinimumSize(0, 32);
        showSoundProblem();
        adjustSize();
        fitTitle();
        placeInScreenTopRight(this);
        show();
        // Placed again once the window manager has framed it, by the frame
        // it really drew.
        QTimer::singleShot(200, this, [this] { placeInScreenTopRight(this); });
        return;
    }
    showSoundProblem();
}

void TFrmSelvarn::fitTitle()
{
    // The title bar shows the caption and, after it, the program's name, in
    // a bold font beside the frame's icon and buttons. Three buttons in a
    // row are narrower than that, and a window manager shortens a title
    // that does not fit. The window takes the width of its whole title, but
    // never more than the corner it stands in over a maximised main program
    // at 1024 pixels (right of that program's last tool button) allows.
    constexpr int kFrameIconAndButtons = 110;
    constexpr int kWidestCorner = 290;
    QFont bold = font();
    bold.setBold(true);
    const QString title = windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    const int wanted = QFontMetrics(bold).horizontalAdvance(title) + kFrameIconAndButtons;
    setMinimumWidth(std::min(kWidestCorner, std::max(minimumSizeHint().width(), wanted)));
}

void TFrmSelvarn::showSoundProblem()
{
    const QString problem = m_voice.soundProblem();
    if (problem == lblSoundProblem->text() && lblSoundProblem->isVisible() == !problem.isEmpty())
        return;
    lblSoundProblem->setText(problem);
    lblSoundProblem->setVisible(!problem.isEmpty());
    if (trayIcon)
        trayIcon->setToolTip(problem.isEmpty() ? QStringLiteral("上钟提醒") : QStringLiteral("上钟提醒: ") + problem);
    adjustSize();
    if (m_withoutTray && isVisible())
        placeInScreenTopRight(this);
}

void TFrmSelvarn::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A left click (on its release); every other click does nothing.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    m_lastMenuPos = QCursor::pos() + QPoint(60, 0);
    ServerPopMenu->popup(m_lastMenuPos);
}

void TFrmSelvarn::btnLocalConfigClick()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TFrmSelvarn::btnConfigClick()
{
    if (m_configOpener) {
        m_configOpener();
        return;
    }
    TFrmSN_ZFConfig dlg(m_db, m_localConfig, m_prompter, this);
    dlg.setRunningValues(m_restRoom, m_startedRefresh);
    dlg.exec();
}

void TFrmSelvarn::btnExitClick()
{
    // Hidden, it comes back from the tray icon; without a tray it stays on
    // the taskbar.
    if (m_withoutTray)
        showMinimized();
    else
        hide();
}

void TFrmSelvarn::closeEvent(QCloseEvent *event)
{
    if (!m_withoutTray) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    showMinimized();
}

void TFrmSelvarn::btnStopClick()
{
    WaiterOnDutyTimer->stop();
    if (trayIcon)
        trayIcon->hide();
    emit stopRequested();
}

void TFrmSelvarn::WaiterOnDutyTimerTimer()
{
    if (m_cycle)
        m_cycle->WaiterOnDutyTimerTimer();
    showSoundProblem();
}

} // namespace lumba::announcer

#include "moc_UntSelvarn.cpp"
