/*
 * Answers, for a window class looked up in the registry, the caption to show, whether the operator
 * may open it, and the widget to show.
 */
#include "core/ui/WindowOpening.h"
#include "core/DataModules.h"
#include "core/Rights.h"
#include "core/ui/NotYetAvailable.h"

namespace lumba {

QString windowCaption(const WindowRegistry &windows, const QString &windowClass)
{
    const WindowDescriptor *d = windows.descriptor(windowClass);
    return d && !d->caption.isEmpty() ? d->caption : windowClass;
}

bool holdsWindowRight(AppContext &ctx, const WindowRegistry &windows, const QString &windowClass)
{
    const WindowDescriptor *d = windows.descriptor(windowClass);
    if (!d || d->rights.isEmpty())
        return true;
    // Rights are tried in listed order, and the first one held ends the search.
    for (int right : d->rights)
        if (HasRight(ctx.db(), ctx.session, right))
            return true;
    return false;
}

QWidget *makeWindowOrPage(AppContext &ctx, const WindowRegistry &windows, const QString &windowClass,
                          QWidget *parent)
{
    // An unregistered class, or one whose factory is empty, gets the placeholder page.
    if (const WindowRegistry::Factory factory = windows.find(windowClass))
        return factory(ctx, parent);
    return notYetAvailablePage(windowCaption(windows, windowClass), parent);
}

} // namespace lumba
