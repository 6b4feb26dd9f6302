#include "dispatch/ui/AreaModule.h"
#include "dispatch/DispatchSchema.h"
#include "dispatch/ui/PlateWindows.h"
#include "dispatch/ui/UntMz_WaiterGrade.h"
#include "dispatch/ui/UntMz_WaiterRoomException.h"
#include "dispatch/ui/UntMz_WaiterTouZhongPaoZhong.h"

namespace lumba::dispatch {

namespace {

class DispatchModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("dispatch"); }
    QList<SchemaModule> storeSchemas() const override { return {dispatchSchema()}; }
    void registerWindows(WindowRegistry &r) const override
    {
        // The clock room's forced status, service-time monitor and service lines.
        r.add(QStringLiteral("TFrmMz_WaiterRoomException"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_WaiterRoomException(ctx, parent); });
        r.add(QStringLiteral("TFrmMz_WaiterTouZhongPaoZhong"), [](AppContext &ctx, QWidget *parent) -> QWidget * {
            return new TFrmMz_WaiterTouZhongPaoZhong(ctx, parent);
        });
        r.add(QStringLiteral("TFrmMz_WaiterGrade"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmMz_WaiterGrade(ctx, parent); });
        // Rosters, plate and shift moves, holidays and overtime.
        registerPlateWindows(r);
    }
};

} // namespace

Module &areaModule()
{
    static DispatchModule module;
    return module;
}

} // namespace lumba::dispatch
