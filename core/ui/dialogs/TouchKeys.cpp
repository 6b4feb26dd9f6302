/*
 * Builds the touch-screen widgets the keypads share: keys that never take focus from the field
 * they type into, and the large entry field with the input method turned off.
 */
#include "core/ui/dialogs/TouchKeys.h"

#include <QLineEdit>
#include <QPushButton>

namespace lumba {

void setTouchKey(QPushButton *button)
{
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setCheckable(false);
}

QPushButton *makeTouchKey(const QString &caption, const QString &objectName, QWidget *parent, int minWidth,
                          int minHeight)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setMinimumSize(minWidth, minHeight);
    QFont f = b->font();
    // Key captions are four points larger than the button's inherited font, and the keypad field
    // below is eight points larger.
    f.setPointSize(f.pointSize() + 4);
    b->setFont(f);
    setTouchKey(b);
    return b;
}

QLineEdit *makeKeypadField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("EdtInputNumber"));
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->setMinimumHeight(44);
    QFont f = field->font();
    f.setPointSize(f.pointSize() + 8);
    field->setFont(f);
    return field;
}

} // namespace lumba
