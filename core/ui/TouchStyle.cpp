#include "core/ui/TouchStyle.h"

#include <QApplication>

namespace lumba {

const char *touchStyleSheet()
{
    return "QRadioButton::indicator, QCheckBox::indicator { width: 32px; height: 32px; }\n"
           "QRadioButton, QCheckBox { min-height: 34px; spacing: 6px; }\n"
           "QTabBar::tab { min-height: 32px; min-width: 64px; padding: 0 10px; }\n"
           // The drop-down list is a plain list whose rows are finger high.
           "QComboBox { min-height: 32px; combobox-popup: 0; }\n"
           "QComboBox::drop-down { width: 32px; }\n"
           "QComboBox QAbstractItemView::item { min-height: 32px; }\n"
           // The two arrows side by side, each a full 32 x 32 key.
           "QAbstractSpinBox { min-height: 32px; padding-right: 64px; }\n"
           "QAbstractSpinBox::up-button { subcontrol-origin: border; subcontrol-position: center right;"
           " width: 32px; height: 32px; }\n"
           "QAbstractSpinBox::down-button { subcontrol-origin: border; subcontrol-position: center right;"
           " position: relative; right: 32px; width: 32px; height: 32px; }\n"
           // A date with a calendar has one drop-down key instead of the arrows.
           "QDateTimeEdit[calendarPopup=\"true\"] { padding-right: 0px; }\n"
           "QDateTimeEdit::drop-down { width: 32px; }\n"
           "QMessageBox QPushButton, QDialogButtonBox QPushButton { min-height: 32px; min-width: 80px; }\n"
           "QScrollBar:vertical { width: 32px; }\n"
           "QScrollBar:horizontal { height: 32px; }\n"
           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 32px; }\n"
           "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 32px; }\n"
           "QToolBar QToolButton { min-height: 40px; min-width: 48px; }\n";
}

void applyTouchStyle(QApplication &app)
{
    app.setStyleSheet(QString::fromLatin1(touchStyleSheet()) + app.styleSheet());
}

} // namespace lumba
