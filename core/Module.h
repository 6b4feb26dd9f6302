#pragma once

#include "core/Schema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

class QWidget;

namespace lumba {

class AppContext;
class Db;
struct StoreSetup;

// The windows that buttons and menus open, by class name. A factory creates
// the window with the given parent; the caller embeds it or shows it
// modally, and frees it.
class WindowRegistry
{
public:
    using Factory = std::function<QWidget *(AppContext &ctx, QWidget *parent)>;

    void add(const QString &windowClass, Factory factory) { m_factories.insert(windowClass, std::move(factory)); }
    bool contains(const QString &windowClass) const { return m_factories.contains(windowClass); }
    Factory find(const QString &windowClass) const { return m_factories.value(windowClass); }

private:
    QHash<QString, Factory> m_factories;
};

// What one area offers the others (pickers, rule screens, look-ups), found
// by the service's interface type. A service nobody registered is null and
// the asking screen says that the function is not available.
class ServiceRegistry
{
public:
    template <typename T>
    void provide(std::shared_ptr<T> service)
    {
        m_services[std::type_index(typeid(T))] = std::move(service);
    }
    template <typename T>
    T *find() const
    {
        const auto it = m_services.find(std::type_index(typeid(T)));
        return it == m_services.end() ? nullptr : static_cast<T *>(it->second.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_services;
};

// One area of the system as the programs see it: its tables, the windows
// its buttons and menus open, the services it offers other areas, and the
// data it keeps for a running program. Each area folder defines one.
class Module
{
public:
    virtual ~Module() = default;
    virtual QString name() const = 0;
    // Schema scripts on the store database and on the head-office database.
    virtual QList<SchemaModule> storeSchemas() const { return {}; }
    virtual QList<SchemaModule> headOfficeSchemas() const { return {}; }
    virtual void registerWindows(WindowRegistry &) const {}
    virtual void registerServices(ServiceRegistry &) const {}
    // Creates the area's data modules for one running program, after the
    // connection is open and the settings rows are read.
    virtual void attach(AppContext &) const {}
    // Rows of this area that a new store starts with, written by the first
    // run inside its transaction, after the store and its administrator.
    virtual void createStoreRows(Db &, const StoreSetup &) const {}
};

// The modules one program is built from, with the windows and services they
// registered. The programs and the test workstation fill it from the same
// list.
class ModuleRegistry
{
public:
    ModuleRegistry() = default;
    explicit ModuleRegistry(QList<const Module *> modules);

    const QList<const Module *> &modules() const { return m_modules; }
    QList<SchemaModule> storeSchemas() const;
    QList<SchemaModule> headOfficeSchemas() const;

    WindowRegistry &windows() { return m_windows; }
    const WindowRegistry &windows() const { return m_windows; }
    ServiceRegistry &services() { return m_services; }
    const ServiceRegistry &services() const { return m_services; }

private:
    QList<const Module *> m_modules;
    WindowRegistry m_windows;
    ServiceRegistry m_services;
};

} // namespace lumba
