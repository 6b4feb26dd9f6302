#include "frontdesk/ui/AreaModule.h"
#include "frontdesk/FrontdeskSchema.h"

namespace lumba::frontdesk {

namespace {

class FrontdeskModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("frontdesk"); }
    QList<SchemaModule> storeSchemas() const override { return {frontdeskSchema()}; }
};

} // namespace

Module &areaModule()
{
    static FrontdeskModule module;
    return module;
}

} // namespace lumba::frontdesk
