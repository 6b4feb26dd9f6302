#pragma once

#include <QString>

class QWidget;

namespace lumba {

// Loads the named skin (a style sheet in the SkinEngine folder) onto the
// window; an empty name, or a skin file that cannot be read, leaves the
// plain look. Returns whether a skin was applied.
bool applySkin(QWidget *window, const QString &styleName);

// Gives the window's text editors the operator's input method and turns
// it off for grids, lists, lookups, pickers and number fields. Only the
// exact classes count, as the operator's choice is meant for free text.
// An empty name leaves every control as designed.
void ApplyOperatorIme(QWidget *window, const QString &imeName);

// The name of the system's default printer, or empty (also without the
// print module).
QString GetDefaultPrinter();

} // namespace lumba
