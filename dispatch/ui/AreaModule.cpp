#include "dispatch/ui/AreaModule.h"
#include "dispatch/DispatchSchema.h"

namespace lumba::dispatch {

namespace {

class DispatchModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("dispatch"); }
    QList<SchemaModule> storeSchemas() const override { return {dispatchSchema()}; }
};

} // namespace

Module &areaModule()
{
    static DispatchModule module;
    return module;
}

} // namespace lumba::dispatch
