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
        r.add(QStringLiteral("TFrmCs_WaiterModPwd"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmCs_WaiterModPwd(ctx, parent); });
        r.add(QStringLiteral("TFrmMz_ShuKaShiftControl"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_ShuKaShiftControl(ctx, parent); });
        r.add(QStringLiteral("TFrmKQ_WaiterGpLpLog"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmKQ_WaiterGpLpLog(ctx, parent); });
        r.add(QStringLiteral("TFrmCs_ItemDetail"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmCs_ItemDetail(ctx, parent); });
        r.add(QStringLiteral("TFrmCs_WaiterLife"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmCs_WaiterLife(ctx, parent); });
        r.add(QStringLiteral("TFrmCs_CropAD"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmCs_CropAD(ctx, parent); });
        // Dispatch's own views, with the kiosk's options.
        r.add(QStringLiteral("TFrmCs_WaiterStatus"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return makeKioskStatusBoard(ctx, parent); });
        r.add(QStringLiteral("TFrmMz_WaiterGrade"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return makeKioskResults(ctx, parent); });
    }
};

} // namespace

Module &areaModule()
{
    static TerminalModule module;
    return module;
}

} // namespace lumba::terminal
