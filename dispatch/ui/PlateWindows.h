#pragma once

namespace lumba {
class WindowRegistry;
}

namespace lumba::dispatch {

// Registers the roster editor, the plate, shift, holiday and overtime
// dialogs and the holiday list by their window class names.
void registerPlateWindows(WindowRegistry &windows);

} // namespace lumba::dispatch
