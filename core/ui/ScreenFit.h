#pragma once

class QWidget;

namespace lumba {

// Keeps a window inside the free area of its screen (the screen less the
// desktop's panels): shrunk to fit it, title bar and frame included, and
// moved so that no edge lies outside. A child widget, a maximised,
// full-screen or borderless window is left alone. The window manager's frame is taken as
// it is once the window has been shown, else as a usual title bar and
// border.
void fitIntoScreen(QWidget *window);

// Puts a small window in the bottom right corner of its screen's free area,
// frame included, where it covers no other program's controls.
void placeInScreenCorner(QWidget *window);

// Puts a small window in the top right corner of its screen's free area,
// frame included: over the title and operator line of a maximised main
// window, where it has no buttons.
void placeInScreenTopRight(QWidget *window);

} // namespace lumba
