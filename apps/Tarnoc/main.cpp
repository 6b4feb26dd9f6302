#include "apps/Tarnoc/KioskModules.h"
#include "core/DataModules.h"
#include "core/ProcessMemory.h"
#include "core/ui/FontWarmUp.h"
#include "core/ui/MessageBoxPrompter.h"
#include "core/ui/Pub_UntDBconfig.h"
#include "core/ui/ReportingApplication.h"
#include "core/ui/reports/ReportDocument.h"
#include "terminal/KioskStart.h"
#include "terminal/ui/UntTarnoc.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <cstdio>

Q_LOGGING_CATEGORY(lcKiosk, "lumba.kiosk", QtWarningMsg)

using namespace lumba;

int main(int argc, char *argv[])
{
    MessageBoxPrompter prompter;
    KioskClock clock;
    AppContext ctx(prompter, clock);
    ctx.modules = ModuleRegistry(kioskModules());
    // The database opens on a thread of its own while the application
    // object, the main window and its layout are made; the window is shown
    // once the start has succeeded. Begun first: on a server the connection
    // takes longer than all of those.
    beginKioskStart(ctx);
    // The font configuration is read, and the Chinese face of the bar's
    // captions found, meanwhile too; the window's layout is the first to
    // need them.
    FontWarmUp fonts(QStringLiteral("技师自助退出系统"));

    // Qt's Chinese texts and the touch sizes come with the application.
    ReportingApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnoc"));
    QApplication::setApplicationDisplayName(QStringLiteral("技师自助"));
    // On a computer without a printer a print offers Qt's dialog (to a PDF file).
    offerPrintDialogWhenNoPrinter();

    TFrmTarnoc mainWindow(ctx);
    fonts.wait();
    mainWindow.setCaptionFamily(fonts.sampleFamily());
    mainWindow.layOutForScreen();
    const KioskStartResult started = startKiosk(ctx, [&ctx] {
        const IniFile ini = ctx.ini();
        TFrmPub_UntDBconfig dlg(ini);
        dlg.setConnectionError(ctx.PubDM.lastError());
        return dlg.exec() == QDialog::Accepted;
    });
    if (started != KioskStartResult::Ready)
        return started == KioskStartResult::Failed ? 1 : 0;

    prompter.setParent(&mainWindow);
    mainWindow.showOnWholeScreen();
    qCInfo(lcKiosk) << "main window shown";
    // The start-up benchmark ends the program once the window is on screen
    // and reads what the start cost.
    if (qEnvironmentVariableIsSet("LUMBA_QUIT_WHEN_SHOWN")) {
        QTimer::singleShot(0, &app, [&ctx] {
            std::printf("statements %lld\npeak-kib %lld\n", static_cast<long long>(ctx.db().statementCount()),
                        static_cast<long long>(peakResidentKiB()));
            std::fflush(stdout);
            // exit, not quit: the kiosk window refuses to close without authorisation.
            QCoreApplication::exit(0);
        });
    }
    return app.exec();
}
