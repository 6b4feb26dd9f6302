#include "core/Module.h"

namespace lumba {

ModuleRegistry::ModuleRegistry(QList<const Module *> modules) : m_modules(std::move(modules))
{
    for (const Module *m : std::as_const(m_modules)) {
        m->registerWindows(m_windows);
        m->registerServices(m_services);
    }
}

QList<SchemaModule> ModuleRegistry::storeSchemas() const
{
    QList<SchemaModule> out;
    for (const Module *m : m_modules)
        out += m->storeSchemas();
    return out;
}

QList<SchemaModule> ModuleRegistry::headOfficeSchemas() const
{
    QList<SchemaModule> out;
    for (const Module *m : m_modules)
        out += m->headOfficeSchemas();
    return out;
}

} // namespace lumba
