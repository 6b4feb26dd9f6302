/*
 * A right-aligned line edit for money: a validator limits what can be typed, and value() parses
 * the text as Money.
 */
#include "core/ui/dialogs/MoneyEdit.h"

#include <QRegularExpressionValidator>

namespace lumba {

TMoneyEdit::TMoneyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Allows an optional minus sign, at most 12 integer digits and at most two decimals. "-12.5"
    // passes, while "1.234" is refused while typing.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d{0,12}(\\.\\d{0,2})?$")), this));
}

void TMoneyEdit::setValue(Money value)
{
    setText(value.toString(2));
}

bool TMoneyEdit::value(Money *out) const
{
    const QString t = text().trimmed();
    // An empty field counts as zero. Anything else, such as a lone "-", is left for Money::parse
    // to accept or reject.
    if (t.isEmpty()) {
        *out = Money();
        return true;
    }
    return Money::parse(t, out);
}

} // namespace lumba

#include "moc_MoneyEdit.cpp"
