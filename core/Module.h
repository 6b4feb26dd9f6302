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

// A column of a head-office table that carries the number (HotelID) of the
// store that wrote or issued its rows.
struct StoreNumberColumn
{
    QString table;
    QString column;
};

// One window that buttons and menus open: its class name, the caption its
// menus offer it under, the rights that let an operator open it (any one of
// them; none: every operator may), how it is made and the area it belongs
// to. The factory creates the window with the given parent; the caller
// embeds it or shows it modally, and frees it. A window that a menu offers
// but no area of this program builds yet has no factory: its opener shows
// the caption on a "not yet available" page.
struct WindowDescriptor
{
    using Factory = std::function<QWidget *(AppContext &ctx, QWidget *parent)>;

    QString windowClass;
    QString caption;
    QList<int> rights;
    Factory factory;
    QString area;
};

// The windows of one program by class name. Each descriptor carries the
// area that registered it.
class WindowRegistry
{
public:
    using Factory = WindowDescriptor::Factory;

    // A window an area builds. It replaces a window that was only offered.
    void add(const QString &windowClass, const QString &caption, QList<int> rights, Factory factory);
    // A window a menu offers that no area builds yet: it never replaces a
    // built one, it only names one that came with no caption.
    void offer(const QString &windowClass, const QString &caption, QList<int> rights = {});
    // Another factory for a window, keeping its caption and rights (tests
    // put stand-ins there); a window not named yet gets a bare descriptor.
    void add(const QString &windowClass, Factory factory);
    // The area stamped on the descriptors added from now on.
    void setArea(const QString &area) { m_area = area; }

    // Whether the window is built in this program.
    bool contains(const QString &windowClass) const { return static_cast<bool>(find(windowClass)); }
    Factory find(const QString &windowClass) const;
    // The descriptor, built or only offered; null for a class nobody named.
    const WindowDescriptor *descriptor(const QString &windowClass) const;
    // Every descriptor, built or only offered, by class name.
    QList<const WindowDescriptor *> descriptors() const;

private:
    QHash<QString, WindowDescriptor> m_windows;
    QString m_area;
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
    // The head-office columns in which this area's rows name their store:
    // a new store's number must not be one that another store's rows carry.
    virtual QList<StoreNumberColumn> headOfficeStoreColumns() const { return {}; }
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
    QList<StoreNumberColumn> headOfficeStoreColumns() const;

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
