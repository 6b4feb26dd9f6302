#pragma once

#include <QIcon>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QTimer;

namespace lumba {
class Clock;
class Db;
class Prompter;
class RowDataset;
} // namespace lumba

namespace lumba::announcer {

class AnnouncementCycle;
class AnnouncerVoice;

// The program's icon: a loudspeaker, drawn here.
QIcon selvarnIcon();

// The announcer's main window: small, borderless and hidden, with its
// tray icon, the tray menu and the poll timer. Where the desktop offers no
// tray the window shows instead, as an ordinary small window with a
// taskbar entry in the corner of the screen, so that the announcer can
// still be set up, minimised, brought back and stopped.
class TFrmSelvarn : public QWidget
{
    Q_OBJECT
public:
    TFrmSelvarn(Db &db, RowDataset &localConfig, AnnouncerVoice &voice, const QString &voiceFolder,
                const Clock &clock, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmSelvarn() override;

    // Tray icon (or the window), the timer's interval from the settings
    // row, the rest room copied from it; both stay until the next start.
    void FormCreate(bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable());

    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    void btnLocalConfigClick();
    void btnConfigClick();
    void btnExitClick();
    void btnStopClick();
    void WaiterOnDutyTimerTimer();

    QLabel *lblCaption = nullptr;
    // Why no sound can be heard on this PC; hidden while it can.
    QLabel *lblSoundProblem = nullptr;
    void showSoundProblem();
    // Without a tray: wide enough for the caption in the title bar.
    void fitTitle();
    QPushButton *btnConfig = nullptr;
    QPushButton *btnExit = nullptr;
    QPushButton *btnStop = nullptr;
    QMenu *ServerPopMenu = nullptr;
    QAction *btnLocalConfig = nullptr;
    QTimer *WaiterOnDutyTimer = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;

    const QString &restRoom() const { return m_restRoom; }
    AnnouncementCycle *cycle() const { return m_cycle.get(); }
    // Where the tray menu last popped up.
    QPoint lastMenuPos() const { return m_lastMenuPos; }
    // Tests record instead of opening the modal settings.
    void setConfigOpener(std::function<void()> opener) { m_configOpener = std::move(opener); }

signals:
    void stopRequested();

protected:
    // Without a tray the window is the announcer's only trace on the
    // desktop: closing it (the frame's close button, Alt+F4) minimises
    // it to the taskbar, as 窗体最小化 does, instead of hiding a program
    // that goes on running where nothing shows it.
    void closeEvent(QCloseEvent *event) override;

private:
    Db &m_db;
    RowDataset &m_localConfig;
    AnnouncerVoice &m_voice;
    QString m_voiceFolder;
    const Clock &m_clock;
    Prompter &m_prompter;
    QString m_restRoom;
    QString m_startedRefresh; // the poll interval the timer took at the start
    std::unique_ptr<AnnouncementCycle> m_cycle;
    QPoint m_lastMenuPos;
    std::function<void()> m_configOpener;
    bool m_withoutTray = false;
};

} // namespace lumba::announcer
