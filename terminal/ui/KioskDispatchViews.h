#pragma once

class QLineEdit;
class QWidget;

namespace lumba {

class AppContext;
class TFrmCs_WaiterStatus;
class TFrmMz_WaiterGrade;

namespace terminal {

// Touching the box opens core's numeric keypad; what it gives replaces the
// box's text ("n", the keypad closed without a value, changes nothing).
void openKeypadOnTouch(AppContext &ctx, QLineEdit *box);

// Dispatch's status board as the kiosk shows it: the clock set from the
// database host's time service before the business date, the focus moved
// only under the card rules "y" and "t", and "上钟监控" opening the
// service-time monitor by technician code, its code box on the keypad.
TFrmCs_WaiterStatus *makeKioskStatusBoard(AppContext &ctx, QWidget *parent);

// Dispatch's results view as the kiosk shows it: by shift card, its code
// box on the keypad.
TFrmMz_WaiterGrade *makeKioskResults(AppContext &ctx, QWidget *parent);

} // namespace terminal
} // namespace lumba
