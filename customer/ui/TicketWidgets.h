#pragma once

#include "core/Money.h"
#include "core/ui/LookupList.h"
#include "customer/TicketRows.h"

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace lumba {
class TCodeEdMlt;
class TFrmPub_UntLogoForm;
} // namespace lumba

namespace lumba::customer {

// The small pieces the ticket windows build their forms from.

// A text box; a read-only one takes no focus.
QLineEdit *ticketBox(QWidget *parent, const char *objectName, bool readOnly = false);
// A box for an amount in yuan with at most two decimals (and a sign).
QLineEdit *moneyBox(QWidget *parent, const char *objectName);
// The amount of such a box: 0 while it is empty or holds no number.
Money moneyOf(const QLineEdit *box);
QString moneyText(Money m);
// A hint beside or below a field, in red, wrapped.
QLabel *hintLabel(const QString &text);
// A caption right-aligned before its field, in the form's grid.
QLabel *formLabel(QGridLayout *grid, const QString &text, int row, int column);

// The code-lookup field over the ticket types ("套票类型"), showing the
// chosen type's name; its list reads the types afresh when it opens.
TCodeEdMlt *ticketTypeEdit(TFrmPub_UntLogoForm *form, QWidget *parent, TypedLookupList<TicketType> **list);

} // namespace lumba::customer
