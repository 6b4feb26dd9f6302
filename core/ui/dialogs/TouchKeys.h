#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace lumba {

// A key for touch screens: it never takes the focus from the field it
// types into, never stays pressed and is never the dialog's default
// button, so Enter in the field is not turned into a click.
QPushButton *makeTouchKey(const QString &caption, const QString &objectName, QWidget *parent,
                          int minWidth = 64, int minHeight = 52);

// The same rule for a button made elsewhere (a .ui form).
void setTouchKey(QPushButton *button);

// The large entry field of the keypads, "EdtInputNumber", with the input
// method off so that the keys type plain characters.
QLineEdit *makeKeypadField(QWidget *parent);

} // namespace lumba
