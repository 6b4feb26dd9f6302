/*
 * Starts the kiosk program. It sets the kiosk's program rules, runs the shared start-up with kiosk
 * hooks, then refuses a database without an active operator. beginKioskStart and startKiosk both
 * apply the rules, so the rules hold whichever runs first. A DbError during start-up is logged and
 * returned as Failed, while a refusal or an unfinished start-up returns Ended.
 */
#include "terminal/KioskStart.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/ProgramRules.h"
#include "core/Prompter.h"
#include "core/Startup.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKioskStart, "lumba.kiosk", QtWarningMsg)

namespace lumba {

namespace {
void setKioskRules(AppContext &ctx)
{
    // Rules for the rest room program with the kiosk's business-date variant.
    setProgramRules(ctx, {LocalConfigProgram::RestRoom, BusinessDateVariant::Kiosk});
}
} // namespace

void beginKioskStart(AppContext &ctx)
{
    setKioskRules(ctx);
    ctx.PubDM.setSchemas(ctx.modules.storeSchemas(), ctx.modules.headOfficeSchemas());
    ctx.PubDM.startConnecting(ctx.ini(), programDir());
}

KioskStartResult startKiosk(AppContext &ctx, const std::function<bool()> &connectionDialog)
{
    setKioskRules(ctx);
    StartupHooks hooks;
    hooks.connectionDialog = connectionDialog;
    // A new store is set up at the desk, never on the kiosk.
    hooks.firstRun = [](AppContext &c) {
        qCInfo(lcKioskStart) << "new database: refused";
        c.prompter.warning(deskFirstRunFirstMessage());
        return false;
    };
    try {
        // Any result other than Ready ends the kiosk without a further message here.
        if (runStartup(ctx, hooks) != StartupResult::Ready)
            return KioskStartResult::Ended;
        // Checked only after start-up, because the query needs the opened database.
        if (!hasActiveOperator(ctx.db())) {
            qCInfo(lcKioskStart) << "no active operator: refused";
            ctx.prompter.warning(deskFirstRunFirstMessage());
            return KioskStartResult::Ended;
        }
    } catch (const DbError &e) {
        logDbError(QStringLiteral("kiosk start-up"), e);
        ctx.prompter.error(kioskSettingsFailedMessage());
        return KioskStartResult::Failed;
    }
    return KioskStartResult::Ready;
}

bool hasActiveOperator(Db &db)
{
    // Counts accounts with isStop 'n' whose HotelID matches an HR_Corp row; accounts without a
    // matching company do not count.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account a JOIN HR_Corp c ON c.HotelID = a.HotelID "
                                    "WHERE a.isStop = 'n'"))
               .toInt()
           > 0;
}

QString deskFirstRunFirstMessage()
{
    return QStringLiteral("这个数据库还没有操作员,无人能授权退出技师自助。\n"
                          "请先在收银台运行 LumbaNet 完成首次设置,再启动技师自助。");
}

QString kioskSettingsFailedMessage()
{
    return QStringLiteral("读取系统设置失败,技师自助不能启动!");
}

} // namespace lumba
