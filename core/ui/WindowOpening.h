#pragma once

#include "core/Module.h"

namespace lumba {

// What every opener of a registered window does, from the window's
// descriptor: the caption it is offered under, its right check and the
// window itself (or the "not yet available" page when no area of this
// program builds it).

// The descriptor's caption; the class name for a window nobody named.
QString windowCaption(const WindowRegistry &windows, const QString &windowClass);

// Whether the logged-in operator holds one of the window's rights (a window
// without rights is open to every operator). Database errors reach the
// caller.
bool holdsWindowRight(AppContext &ctx, const WindowRegistry &windows, const QString &windowClass);

// The window made by its factory on the parent, or the "not yet available"
// page under its caption.
QWidget *makeWindowOrPage(AppContext &ctx, const WindowRegistry &windows, const QString &windowClass,
                          QWidget *parent);

} // namespace lumba
