#pragma once

#include "core/Module.h"

class QWidget;

namespace lumba::dispatch {

// Registers a window class under its name, caption and rights: the factory
// makes it on the given parent.
template <typename Window>
void registerWindow(WindowRegistry &windows, const char *name, const char *caption, QList<int> rights)
{
    windows.add(QString::fromLatin1(name), QString::fromUtf8(caption), std::move(rights),
                [](AppContext &ctx, QWidget *parent) -> QWidget * { return new Window(ctx, parent); });
}

// Registers the roster editor, the plate, shift, holiday and overtime
// dialogs and the holiday list by their window class names.
void registerPlateWindows(WindowRegistry &windows);

} // namespace lumba::dispatch
