/*
 * Keeps the window and service registries that modules fill at start-up. ModuleRegistry's
 * constructor visits the modules in list order and sets the window registry's area to each
 * module's name before that module registers, so every descriptor records the area that made it. A
 * later module adding the same window class replaces the earlier one. The schema lists and the
 * column lists are concatenated in module order.
 */
#include "core/Module.h"

#include <algorithm>

namespace lumba {

void WindowRegistry::add(const QString &windowClass, const QString &caption, QList<int> rights, Factory factory)
{
    // insert overwrites any descriptor of the same class, offered or built, with all five fields.
    m_windows.insert(windowClass, WindowDescriptor{windowClass, caption, std::move(rights), std::move(factory), m_area});
}

void WindowRegistry::offer(const QString &windowClass, const QString &caption, QList<int> rights)
{
    auto it = m_windows.find(windowClass);
    if (it == m_windows.end()) {
        m_windows.insert(windowClass, WindowDescriptor{windowClass, caption, std::move(rights), {}, m_area});
    } else if (it->caption.isEmpty()) {
        it->caption = caption;
        it->rights = std::move(rights);
    }
}

void WindowRegistry::add(const QString &windowClass, Factory factory)
{
    auto it = m_windows.find(windowClass);
    if (it == m_windows.end())
        m_windows.insert(windowClass, WindowDescriptor{windowClass, {}, {}, std::move(factory), m_area});
    else
        it->factory = std::move(factory);
}

WindowRegistry::Factory WindowRegistry::find(const QString &windowClass) const
{
    const auto it = m_windows.constFind(windowClass);
    return it == m_windows.cend() ? Factory() : it->factory;
}

const WindowDescriptor *WindowRegistry::descriptor(const QString &windowClass) const
{
    const auto it = m_windows.constFind(windowClass);
    // The pointer points into the hash and holds only until the registry is next changed.
    return it == m_windows.cend() ? nullptr : &*it;
}

QList<const WindowDescriptor *> WindowRegistry::descriptors() const
{
    QList<const WindowDescriptor *> out;
    for (const WindowDescriptor &d : m_windows)
        out << &d;
    // Sorted because the hash gives no stable order.
    std::sort(out.begin(), out.end(),
              [](const WindowDescriptor *a, const WindowDescriptor *b) { return a->windowClass < b->windowClass; });
    return out;
}

ModuleRegistry::ModuleRegistry(QList<const Module *> modules) : m_modules(std::move(modules))
{
    for (const Module *m : std::as_const(m_modules)) {
        m_windows.setArea(m->name());
        m->registerWindows(m_windows);
        m->registerServices(m_services);
    }
    // Cleared so that windows added after construction carry no area.
    m_windows.setArea({});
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

QList<StoreNumberColumn> ModuleRegistry::headOfficeStoreColumns() const
{
    QList<StoreNumberColumn> out;
    for (const Module *m : m_modules)
        out += m->headOfficeStoreColumns();
    return out;
}

} // namespace lumba
