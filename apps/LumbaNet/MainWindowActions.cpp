/*
 * Describes the main window's buttons in one static table and answers the questions the window
 * asks about them. mainButtons builds the table on its first call; findMainButton and
 * offerMainWindows walk it, and offerMainWindows registers each button's window class with the
 * window registry. mayUseMainButton gates a click: for head-office actions the head-office
 * connection must be open before the window rights are checked. runFirstShowWork does the
 * first-show upkeep in a fixed order, and the remaining helpers read a caption or a setting from
 * the data modules.
 */
#include "apps/LumbaNet/MainWindowActions.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/IniFile.h"
#include "core/Module.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "core/ui/WindowOpening.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMain, "lumba.mainwindow")

namespace lumba {

const QList<MainButton> &mainButtons()
{
    using A = MainAction;
    // Captions of the two tool-bar buttons whose drop-down menus hold the entries that name them
    // as their menu; shared so that every such entry spells the menu identically.
    static const QString waiter = QStringLiteral("技师");
    static const QString fitness = QStringLiteral("健身业务");
    // Built once on the first call as a function-local static, so the pointers findMainButton
    // returns stay valid for the program's life. Every entry leaves offerRights empty, and only
    // btnClose has no window class.
    static const QList<MainButton> buttons = {
        {"btnClientServiceGL", "客服", {}, A::OpenChild, "TFrmCS_ClientServiceIndex", {}, 1},
        {"btnInComeGL", "收银", {}, A::OpenChild, "TFrmMz_Proscenim", {}, 1},
        {"btnShiftControl", "上钟控制", waiter, A::OpenChild, "TFrmMz_WaiterConsole", {}, 1},
        {"btnWaiterPaiZhong", "技师排钟", waiter, A::OpenChild, "TFrmMz_WaiterPaiZhong", {}, 1},
        {"btnZfHlp", "备用功能", waiter, A::OpenChild, "TFrmQT_WaiterIndex", {}, 1},
        {"btnMemberGL", "会员", {}, A::OpenChild, "TFrmHY_MemberIndex", {}, 1},
        {"btnItemGL", "项目", {}, A::OpenChild, "TFrmQT_ProductIndex", {}, 1},
        {"btnHrGzKq", "行政", {}, A::OpenChild, "TFrmQT_HrKqGzCnIndex", {}, 1},
        {"btnShiWuGL", "报表", {}, A::OpenChild, "TFrmMz_ReportIndex", {}, 1},
        {"btnGuanJiaGL", "系统", {}, A::OpenChild, "TFrmQT_SysTemIndex", {}, 1},
        {"btnWaiterOrder", "预约", {}, A::OpenChild, "TFrmMz_WaiterDaoPai", {}, 2},
        {"btnFindCard", "查卡", {}, A::HeadOfficeModal, "TFrmCs_FindCardInfo", {}, 2},
        {"btnWake", "提醒", {}, A::HeadOfficeModal, "TFrmCs_TodayAwoke", {}, 2},
        {"btnSkRc", "健身刷卡入场", fitness, A::Modal, "TFrmQT_MemberShuKaEnter", {}, 2},
        {"btnSkLc", "健身刷卡离场", fitness, A::Modal, "TFrmQT_MemberShuKaLeave", {}, 2},
        {"btnCabinetZT", "储物柜状态", fitness, A::OpenChild, "TFrmST_CabinetStatus", {}, 2},
        {"btnCabinetZY", "储物柜租用", fitness, A::OpenChild, "TFrmCs_CabinetHire", {}, 2},
        {"btnGmSJ", "私  教 购 买", fitness, A::OpenChild, "TFrmCs_XsSelfTeacher", {}, 2},
        {"btnSJXF", "私  教 消 费", fitness, A::OpenChild, "TFrmCs_XfSelfTeacher", {}, 2},
        {"btnWaiterStatus", "技师状态", {}, A::CloseAllThenModal, "TFrmCs_WaiterStatus", {}, 2},
        {"btnSkinCheck", "皮肤诊断", {}, A::OpenChild, "TFrmQT_SkinCheckIndex", {}, 2},
        {"btnJiFenDH", "积分兑换", {}, A::HeadOfficeOpen, "TFrmCs_JiFenProductLog", {}, 2},
        {"btnTeacher", "监控", {}, A::OpenChild, "TFrmQT_KeyOperateLog", {}, 2},
        {"btnLockScreen", "锁屏", {}, A::LockScreen, "TFrmSys_MulAudioPicShow", {}, 2},
        {"btnClose", "退出", {}, A::Exit, {}, {}, 2},
    };
    return buttons;
}

const MainButton *findMainButton(const QString &control)
{
    // Linear search by control name: if two entries share a name the first wins, and an unknown
    // name gives nullptr.
    for (const MainButton &b : mainButtons())
        if (b.control == control)
            return &b;
    return nullptr;
}

void offerMainWindows(WindowRegistry &windows)
{
    // Entries without a window class, here only btnClose, are skipped; the others are offered with
    // their caption and their offerRights, which are empty throughout the table.
    for (const MainButton &b : mainButtons())
        if (!b.windowClass.isEmpty())
            windows.offer(b.windowClass, b.caption, b.offerRights);
}

bool mayUseMainButton(AppContext &ctx, const WindowRegistry &windows, const MainButton &button)
{
    if (button.action == MainAction::HeadOfficeModal || button.action == MainAction::HeadOfficeOpen) {
        // An already open head-office connection is reused. Otherwise openHeadOffice gets the
        // prompter so that a failure can be shown, and a failure returns before any right is
        // checked.
        if (!ctx.PubDM.ZdAdoConn().isOpen() && !ctx.PubDM.openHeadOffice(&ctx.prompter))
            return false;
    }
    if (holdsWindowRight(ctx, windows, button.windowClass))
        return true;
    // Only a refused right reaches this message, because a failed head-office connection has
    // already returned.
    ShowNoRight(ctx.prompter);
    return false;
}

QString mainHotelCaption(AppContext &ctx)
{
    // Without the CY_Dm data module the name is empty, and the caption is just the two stars with
    // their spaces.
    const QString name = ctx.CY_Dm ? ctx.CY_Dm->qrySys_system.text(QStringLiteral("HotelName")) : QString();
    return QStringLiteral(" ★ ") + name + QStringLiteral(" ★ ");
}

void removeOrphanQueueRows(Db &db)
{
    // The two deletes run as separate statements, and no transaction is opened here. Group orders
    // go first, then shift rows.
    db.exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID NOT IN "
                           "(SELECT WaiterGroupID FROM SN_WaiterGroup)"));
    db.exec(QStringLiteral("DELETE FROM SN_WaiterGroupBanCi WHERE WaiterGroupID NOT IN "
                           "(SELECT WaiterGroupID FROM SN_WaiterGroup)"));
}

bool runFirstShowWork(AppContext &ctx, const std::function<void(AppContext &)> &rebuildCardBalances)
{
    // This runs first, so a DbError from the cleanup leaves the head office unopened and the
    // rebuild not run.
    removeOrphanQueueRows(ctx.db());
    // Passing nullptr opens the head office without prompting. The second isOpen check catches a
    // failed attempt, and without the connection the rebuild is never tried.
    if (!ctx.PubDM.ZdAdoConn().isOpen())
        ctx.PubDM.openHeadOffice(nullptr);
    if (!ctx.PubDM.ZdAdoConn().isOpen())
        return false;
    // A missing key reads as "n", and only a value equal to "y" goes on. Any other value leaves
    // the balances untouched and returns false.
    if (IniFile(iniPath()).read(QStringLiteral("Member"), QStringLiteral("isBalanceMemberJiFenValue"), QStringLiteral("n"))
        != QLatin1String("y"))
        return false;
    // An empty std::function means this program supplies no rebuild. Calling it would throw
    // std::bad_function_call, so the case is logged and reported as not run.
    if (!rebuildCardBalances) {
        qCWarning(lcMain) << "the ini asks for the card balance rebuild, but none is in this program";
        return false;
    }
    // A failure is only logged: the program starts with the balances it has.
    try {
        rebuildCardBalances(ctx);
    } catch (const DbError &e) {
        logDbError(QStringLiteral("card balance rebuild"), e);
    } catch (const std::exception &e) {
        logError(QStringLiteral("card balance rebuild"), QString::fromUtf8(e.what()));
    }
    // True whenever the rebuild was called, even when it threw and was only logged.
    return true;
}

bool showRemindersOnActivation(AppContext &ctx)
{
    // Without the Mz_Dm data module reminders stay off. The setting is trimmed, so "y " also turns
    // them on, but "Y" does not.
    return ctx.Mz_Dm
           && ctx.Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("isClientServiceHint")).trimmed() == QLatin1String("y");
}

} // namespace lumba
