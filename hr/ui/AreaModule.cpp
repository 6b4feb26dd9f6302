#include "hr/ui/AreaModule.h"
#include "hr/HrSchema.h"
#include "hr/ui/HrPickers.h"

namespace lumba::hr {

namespace {

class HrModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("hr"); }
    QList<SchemaModule> storeSchemas() const override { return {hrSchema()}; }
    void registerServices(ServiceRegistry &r) const override
    {
        r.provide<EmployeePicker>(std::make_shared<HrEmployeePicker>());
        r.provide<DepartmentPicker>(std::make_shared<HrDepartmentPicker>());
    }
};

} // namespace

Module &areaModule()
{
    static HrModule module;
    return module;
}

} // namespace lumba::hr
