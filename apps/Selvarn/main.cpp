#include "announcer/AnnouncerStart.h"
#include "announcer/VoiceOutput.h"
#include "announcer/ui/SystemVoice.h"
#include "announcer/ui/UntSelvarn.h"
#include "announcer/ui/UntSelvarnDBconfig.h"
#include "core/Clock.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/IniFile.h"
#include "core/ui/MessageBoxPrompter.h"
#include "core/ui/ReportingApplication.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSelvarn, "lumba.announcer", QtWarningMsg)

using namespace lumba;
using namespace lumba::announcer;

int main(int argc, char *argv[])
{
    // One announcer per PC, tried before anything else: a second start
    // ends at once, silently.
    const std::unique_ptr<QLockFile> instance = takeSingleInstanceLock();
    if (!instance) {
        // The running one is asked to bring its window forward.
        QCoreApplication asker(argc, argv);
        QLocalSocket socket;
        socket.connectToServer(singleInstanceSocketPath());
        if (socket.waitForConnected(2000)) {
            socket.write("show\n");
            socket.waitForBytesWritten(2000);
            socket.disconnectFromServer();
        }
        return 0;
    }

    // Qt's Chinese texts come with the application.
    ReportingApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvarn"));
    QApplication::setApplicationDisplayName(QStringLiteral("上钟提醒"));
    QApplication::setWindowIcon(selvarnIcon());
    // Hiding the last window leaves the announcer running in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    MessageBoxPrompter prompter;
    TPubDM PubDM;
    const IniFile ini(iniPath());
    if (!PubDM.connect(ini, programDir(), [&ini] {
            TFrmPub_UntDBconfig dlg(ini);
            return dlg.exec() == QDialog::Accepted;
        })) {
        qCInfo(lcSelvarn) << "connection cancelled";
        return 0;
    }

    std::unique_ptr<TSN_Dm> SN_Dm;
    try {
        SN_Dm = std::make_unique<TSN_Dm>(PubDM.ADOConn(), GetCurPosName());
    } catch (const DbError &e) {
        logDbError(QStringLiteral("announcer start-up"), e);
        prompter.error(QStringLiteral("读取本机设置失败,上钟提醒不能启动!"));
        return 1;
    }

    // The calls are stamped with the database server's time; the announcer
    // keeps the same time.
    ServerClock clock;
    clock.syncWith(PubDM.ADOConn());
    SystemVoice voice;
    TFrmSelvarn mainWindow(PubDM.ADOConn(), SN_Dm->qrySys_LocalConfig, voice, noticeVoiceFolder(programDir()), clock,
                           prompter);
    QObject::connect(&mainWindow, &TFrmSelvarn::stopRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    mainWindow.FormCreate();
    // A second start on this PC brings this window forward.
    QLocalServer::removeServer(singleInstanceSocketPath()); // left by a killed announcer
    QLocalServer bringForward;
    bringForward.setSocketOptions(QLocalServer::WorldAccessOption);
    QObject::connect(&bringForward, &QLocalServer::newConnection, &mainWindow, [&] {
        while (QLocalSocket *asker = bringForward.nextPendingConnection()) {
            QObject::connect(asker, &QLocalSocket::disconnected, asker, &QObject::deleteLater);
            mainWindow.btnLocalConfigClick();
            qCInfo(lcSelvarn) << "brought forward by a second start";
        }
    });
    if (!bringForward.listen(singleInstanceSocketPath()))
        logError(QStringLiteral("announcer start-up"),
                 QStringLiteral("a second start cannot reach this announcer: ") + bringForward.errorString());
    qCInfo(lcSelvarn) << "announcing for rest room" << mainWindow.restRoom();
    return app.exec();
}
