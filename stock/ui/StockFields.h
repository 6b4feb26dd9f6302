#pragma once

#include <QLatin1String>
#include <QLineEdit>

namespace lumba::stock {

// An edit box of the stock definition windows, 32 pixels high, with its
// control name.
inline QLineEdit *stockField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(32);
    return e;
}

} // namespace lumba::stock
