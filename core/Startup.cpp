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

    if (hooks.login) {
        qCInfo(lcStartup) << "showing the login dialog";
        if (!hooks.login(ctx))
            return StartupResult::LoginCancelled;
    }
    qCInfo(lcStartup) << "start-up complete";
    return StartupResult::Ready;
}

} // namespace lumba
