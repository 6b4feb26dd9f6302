/*
 * Starts the desk program, or, with --init-store, creates a store without showing any window. The
 * normal path builds an AppContext with the program modules and hands runStartup three dialogs as
 * hooks: connection settings, first run and shift login. The main window opens only when startup
 * returns Ready. The scripted path connects, checks that the database holds no store yet,
 * validates the options and the password, checks the store number against the head office and
 * creates the store. Exit code 0 means success or a start that was not Ready; 1 means a
 * connection, database or check failure; 2 means unusable input or a store number already taken.
 */
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ErrorLog.h"
#include "core/ui/MessageBoxPrompter.h"
#include "modules/ProgramModules.h"
#include "core/Environment.h"
#include "core/FirstRun.h"
#include "apps/LumbaNet/LumbaMainWindow.h"
#include "core/Prompter.h"
#include "core/ui/Pub_FirstRun.h"
#include "core/ui/Pub_UntDBconfig.h"
#include "core/ui/ReportingApplication.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/Startup.h"
#include "core/ui/UntBanCiLogo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTextStream>

#include <cstdio>

using namespace lumba;

namespace {

// Scripted installs: creates the store without any window. The password is
// read from LUMBA_ADMIN_PASSWORD or, when that is unset, from standard input.
int initStore(const QCommandLineParser &args)
{
    ScriptedPrompter prompter;
    ServerClock clock;
    AppContext ctx(prompter, clock);
    ctx.modules = ModuleRegistry(programModules());
    // Schemas are set before connecting. The empty third argument gives connect no dialog to retry
    // with, so a failed connection ends the command with code 1.
    ctx.PubDM.setSchemas(ctx.modules.storeSchemas(), ctx.modules.headOfficeSchemas());
    if (!ctx.PubDM.connect(ctx.ini(), programDir(), {})) {
        std::fprintf(stderr, "cannot open the store database: %s\n", qPrintable(ctx.PubDM.lastError()));
        return 1;
    }
    // A database that already holds a store is not an error: the command exits 0 and changes
    // nothing, so it can be repeated.
    if (!storeNeedsSetup(ctx.db())) {
        std::fprintf(stderr, "the database already holds a store; nothing changed\n");
        return 0;
    }
    StoreSetup s;
    s.hotelId = args.value(QStringLiteral("hotel-id"));
    s.storeName = args.value(QStringLiteral("store-name"));
    s.adminEmployeSN = args.value(QStringLiteral("admin-sn"));
    s.adminName = args.value(QStringLiteral("admin-name"));
    // An empty LUMBA_ADMIN_PASSWORD counts as unset, and then only the first line of standard
    // input is taken.
    s.adminPassword = qEnvironmentVariable("LUMBA_ADMIN_PASSWORD");
    if (s.adminPassword.isEmpty()) {
        QTextStream in(stdin);
        s.adminPassword = in.readLine();
    }
    // Validation runs before any head-office query. A non-empty message means the options are
    // unusable, and the command exits 2.
    const QString problem = validateStoreSetup(s);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toUtf8().constData());
        return 2;
    }
    const StoreNumberCheck number = checkNewStoreNumber(ctx.PubDM, ctx.modules.headOfficeStoreColumns(), s.hotelId);
    if (number.result != StoreNumberCheck::Free) {
        std::fprintf(stderr, "%s\n", number.message.toUtf8().constData());
        // A store number that is already taken is the operator's input, so it exits 2. Any other
        // result that is not Free exits 1.
        return number.result == StoreNumberCheck::Taken ? 2 : 1;
    }
    try {
        createStore(ctx.db(), s, ctx.modules.modules());
    } catch (const DbError &e) {
        std::fprintf(stderr, "store setup failed: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The scripted install opens no window and must run without a display.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--init-store") == 0 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    ReportingApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumba"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumba"));
    // On a computer without a printer a print offers Qt's dialog (to a PDF file).
    offerPrintDialogWhenNoPrinter();

    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({QStringLiteral("init-store"), QStringLiteral("Create the store on a new database and exit.")});
    // hotel-id defaults to "01". The other options have no default and reach validateStoreSetup
    // empty when omitted.
    args.addOption({QStringLiteral("hotel-id"), QStringLiteral("Store code."), QStringLiteral("id"), QStringLiteral("01")});
    args.addOption({QStringLiteral("store-name"), QStringLiteral("Store name."), QStringLiteral("name")});
    args.addOption({QStringLiteral("admin-sn"), QStringLiteral("Administrator's employee number."), QStringLiteral("sn")});
    args.addOption({QStringLiteral("admin-name"), QStringLiteral("Administrator's name."), QStringLiteral("name")});
    // process() handles --help, and on an unknown option it ends the program before anything is
    // opened.
    args.process(app);
    if (args.isSet(QStringLiteral("init-store")))
        return initStore(args);

    MessageBoxPrompter prompter;
    ServerClock clock;
    AppContext ctx(prompter, clock);
    ctx.modules = ModuleRegistry(programModules());

    StartupHooks hooks;
    // The ini is reread on each call and the last connection error is shown. The hook returns true
    // only when the dialog is accepted.
    hooks.connectionDialog = [&ctx] {
        const IniFile ini = ctx.ini();
        TFrmPub_UntDBconfig dlg(ini);
        dlg.setConnectionError(ctx.PubDM.lastError());
        return dlg.exec() == QDialog::Accepted;
    };
    // This hook is used when the database needs a store. The dialog tests each proposed store
    // number against the head office with the same check that --init-store uses.
    hooks.firstRun = [](AppContext &c) {
        TFrmPub_FirstRun dlg(c.db(), c.prompter, c.modules.modules());
        dlg.setStoreNumberTest([&c](const QString &number) {
            return checkNewStoreNumber(c.PubDM, c.modules.headOfficeStoreColumns(), number);
        });
        return dlg.exec() == QDialog::Accepted;
    };
    // The prompter is parented to the login dialog only while that dialog runs, so its messages
    // appear over it, and it is detached before the dialog is destroyed.
    hooks.login = [&prompter](AppContext &c) {
        TFrmBanCiLogo dlg(c);
        prompter.setParent(&dlg);
        const bool ok = dlg.ShowModal() == QDialog::Accepted;
        prompter.setParent(nullptr);
        return ok;
    };

    StartupResult result;
    // A DbError anywhere in startup is logged and shown as a failure to read the system settings,
    // and the program exits 1.
    try {
        result = runStartup(ctx, hooks);
    } catch (const DbError &e) {
        logDbError(QStringLiteral("start-up"), e);
        prompter.error(QStringLiteral("读取系统设置失败!"));
        return 1;
    }
    // Any result other than Ready ends the program with 0 and no message.
    if (result != StartupResult::Ready)
        return 0;

    TFrmLumbaQianTaiNet mainWindow(ctx);
    // From here on the prompter's messages are parented to the main window, which lives until
    // app.exec() returns.
    prompter.setParent(&mainWindow);
    // Without a window manager (kiosk sessions) maximising alone does not fill the screen.
    if (const QScreen *screen = mainWindow.screen())
        mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    return app.exec();
}
