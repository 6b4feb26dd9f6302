#include "core/ui/TouchStyle.h"

#include <QApplication>

namespace lumba {

const char *touchStyleSheet()
{
    return "QRadioButton::indicator, QCheckBox::indicator { width: 32px; height: 32px; }\n"
           "QRadioButton, QCheckBox { min-height: 34px; spacing: 6px; }\n"
           "QTabBar::tab { min-height: 32px; min-width: 64px; padding: 0 10px; }\n"
           "QComboBox { min-height: 32px; }\n"
           "QComboBox::drop-down { width: 32px; }\n"
           "QAbstractSpinBox { min-height: 32px; }\n"
           "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { width: 32px; }\n"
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
