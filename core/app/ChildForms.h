#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace lumba {

class AppContext;

// The windows that the main window opens, by class name. A factory creates
// the window with the given parent; the main window then embeds it as its
// child (or shows it modally), and frees it.
class ChildFormRegistry
{
public:
    using Factory = std::function<QWidget *(AppContext &ctx, QWidget *parent)>;

    void add(const QString &windowClass, Factory factory) { m_factories.insert(windowClass, std::move(factory)); }
    bool contains(const QString &windowClass) const { return m_factories.contains(windowClass); }
    Factory find(const QString &windowClass) const { return m_factories.value(windowClass); }

private:
    QHash<QString, Factory> m_factories;
};

// Every window of the program that the main window's buttons open. An area
// whose windows are not in the program yet is left out; its button opens a
// page saying that the area is not available.
ChildFormRegistry programWindows();

} // namespace lumba
