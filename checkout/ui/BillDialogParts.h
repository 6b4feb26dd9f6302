#pragma once

#include <QPushButton>
#include <QString>

namespace lumba::checkout {

// A touch-sized button of the bill dialogs that leaves the focus where it
// is (the keys of the dialog act on the field or grid that has it).
inline QPushButton *billButton(const QString &caption, const QString &name, QWidget *parent, int minWidth = 96)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumSize(minWidth, 40);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace lumba::checkout
