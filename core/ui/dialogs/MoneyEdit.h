#pragma once

#include "core/Money.h"

#include <QLineEdit>

namespace lumba {

// An editor for an amount of money with two decimals, right-aligned; it
// accepts only what reads as an amount.
class TMoneyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TMoneyEdit(QWidget *parent = nullptr);

    void setValue(Money value);
    // The amount typed; false when the text is not an amount (an empty
    // field is 0).
    bool value(Money *out) const;
};

} // namespace lumba
