#pragma once

class QApplication;

namespace lumba {

// The programs run on touch screens: tabs, list and spin arrows, scroll
// bars, radio and check indicators are made at least 32 pixels, so that a
// finger hits them. Set on the application at start-up; window skins are
// set on their windows and keep these sizes.
inline constexpr int kTouchTarget = 32;
void applyTouchStyle(QApplication &app);
// The style sheet itself.
const char *touchStyleSheet();

} // namespace lumba
