#include "core/Startup.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/FirstRun.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStartup, "lumba.startup", QtWarningMsg)

namespace lumba {

StartupResult runStartup(AppContext &ctx, const StartupHooks &hooks)
{
    ctx.PubDM.setSchemas(ctx.modules.storeSchemas(), ctx.modules.headOfficeSchemas());
    const auto dialog = [&]() -> bool {
        qCInfo(lcStartup) << "store database not reachable: showing the connection dialog";
        return hooks.connectionDialog ? hooks.connectionDialog() : false;
    };
    if (!ctx.PubDM.connect(ctx.ini(), programDir(), dialog)) {
        qCInfo(lcStartup) << "connection cancelled";
        return StartupResult::ConnectionCancelled;
    }
    qCInfo(lcStartup) << "store database open";
    if (auto *server = dynamic_cast<ServerClock *>(&ctx.clock))
        server->syncWith(ctx.db());

    if (storeNeedsSetup(ctx.db())) {
        qCInfo(lcStartup) << "new database: showing the first-run dialog";
        if (!hooks.firstRun || !hooks.firstRun(ctx) || storeNeedsSetup(ctx.db()))
            return StartupResult::SetupCancelled;
    }

    ctx.createDataModules();
    ctx.openSettings();
    ctx.openLocalConfig();
    ctx.attachModules();

    // Commits of this store that a workstation left unfinished (killed
    // between its prepares and its decision) hold card and bill rows until
    // the store's recovery finishes them: it runs now, before anyone logs
    // in, as the head office of a server of its own is opened (silently: a
    // head office out of reach does not stop the start, and is opened again
    // on demand).
    if (!ctx.PubDM.headOfficeShared()
        && paramsFromIni(ctx.ini(), QStringLiteral("ZongDian"), programDir()).driver == DbDriver::Postgres) {
        qCInfo(lcStartup) << "opening the head office: recovery of unfinished commits";
        ctx.PubDM.openHeadOffice(nullptr);
    }

    if (hooks.login) {
        qCInfo(lcStartup) << "showing the login dialog";
        if (!hooks.login(ctx))
            return StartupResult::LoginCancelled;
    }
    qCInfo(lcStartup) << "start-up complete";
    return StartupResult::Ready;
}

} // namespace lumba
