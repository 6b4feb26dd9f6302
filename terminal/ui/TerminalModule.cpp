/*
 * Registers the kiosk's windows with the window registry by class name, each with a factory that
 * builds it for a context and a parent. The two dispatch views are built through the kiosk
 * wrappers, so they get the keypad and the status board's options. Two classes are added without a
 * caption, and offer then pairs them with captions. areaModule returns one shared module object.
 */
#include "terminal/ui/TerminalModule.h"
#include "dispatch/ui/UntCs_WaiterStatus.h"
#include "dispatch/ui/UntMz_WaiterGrade.h"
#include "terminal/ui/KioskDispatchViews.h"
#include "terminal/ui/UntCs_CropAD.h"
#include "terminal/ui/UntCs_ItemDetail.h"
#include "terminal/ui/UntCs_WaiterLife.h"
#include "terminal/ui/UntCs_WaiterModPwd.h"
#include "terminal/ui/UntKQ_WaiterGpLpLog.h"
#include "terminal/ui/UntMz_ShuKaShiftControl.h"

namespace lumba::terminal {

namespace {

class TerminalModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("terminal"); }
    void registerWindows(WindowRegistry &r) const override
    {
        // The windows of the kiosk's buttons, under the buttons' captions;
        // none needs a right (the technician identifies by card).
        r.add(QStringLiteral("TFrmMz_ShuKaShiftControl"), QStringLiteral("上下钟刷卡"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_ShuKaShiftControl(ctx, parent); });
        // Each call of this form gives a class name, its caption, an empty set of rights and the
        // factory lambda.
        r.add(QStringLiteral("TFrmKQ_WaiterGpLpLog"), QStringLiteral("刷卡挂落牌"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmKQ_WaiterGpLpLog(ctx, parent); });
        r.add(QStringLiteral("TFrmCs_WaiterModPwd"), QStringLiteral("技师改密码"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmCs_WaiterModPwd(ctx, parent); });
        r.add(QStringLiteral("TFrmCs_ItemDetail"), QStringLiteral("营业项目"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmCs_ItemDetail(ctx, parent); });
        // These two are added with a factory only; the offer calls at the end name the same
        // classes with captions.
        r.add(QStringLiteral("TFrmCs_WaiterLife"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmCs_WaiterLife(ctx, parent); });
        r.add(QStringLiteral("TFrmCs_CropAD"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmCs_CropAD(ctx, parent); });
        // Dispatch's own views, with the kiosk's options.
        r.add(QStringLiteral("TFrmMz_WaiterGrade"), QStringLiteral("技师业绩"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return makeKioskResults(ctx, parent); });
        // The board's hooks keep ctx by reference, so the context passed to this factory must
        // outlive the board.
        r.add(QStringLiteral("TFrmCs_WaiterStatus"), QStringLiteral("技师状态"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return makeKioskStatusBoard(ctx, parent); });
        // Offered by the kiosk's buttons, built by no area yet.
        r.offer(QStringLiteral("TFrmCs_WaiterLife"), QStringLiteral("技师剪彩"));
        r.offer(QStringLiteral("TFrmCs_CropAD"), QStringLiteral("公司广告"));
    }
};

} // namespace

Module &areaModule()
{
    // This is a function-local static: built on the first call, initialised once even across
    // threads, and the same object on every call.
    static TerminalModule module;
    return module;
}

} // namespace lumba::terminal
