#include "terminal/ui/TerminalModule.h"
#include "terminal/ui/UntCs_WaiterModPwd.h"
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
    }
};

} // namespace

Module &areaModule()
{
    static TerminalModule module;
    return module;
}

} // namespace lumba::terminal
