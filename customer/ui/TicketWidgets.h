#pragma once

#include "core/Money.h"
#include "core/ui/LookupList.h"
#include "customer/TicketRows.h"

#include <QString>
#include <functional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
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
// A drop-down list of the dialogs, touch high.
QComboBox *listBox(QWidget *parent, const char *objectName);
// A date box with its calendar, showing "yyyy-MM-dd".
QDateEdit *dateBox(QWidget *parent, const char *objectName);
// Radio buttons in rows of `columns`, their ids numbering them from 0,
// none chosen: once one is chosen the choice can be changed, not undone.
QButtonGroup *choiceButtons(QWidget *parent, const char *objectName, const QStringList &captions, int columns, QWidget **box);
// A box for an amount in yuan with at most two decimals (and a sign).
QLineEdit *moneyBox(QWidget *parent, const char *objectName);
// The amount of such a box: 0 while it is empty or holds no number.
Money moneyOf(const QLineEdit *box);
QString moneyText(Money m);
// A hint beside or below a field, in red, wrapped.
QLabel *hintLabel(const QString &text);
// A caption right-aligned before its field, in the form's grid.
QLabel *formLabel(QGridLayout *grid, const QString &text, int row, int column);

// The code-lookup field over the ticket types ("套票类型"), or the coupon
// types ("套券类型"), showing the chosen type's name; its list reads the
// types afresh when it opens.
TCodeEdMlt *ticketTypeEdit(TFrmPub_UntLogoForm *form, QWidget *parent, TypedLookupList<TicketType> **list,
                           TicketFamily family = TicketFamily::Ticket);
// The same over the types given by the loader, under the column caption.
TCodeEdMlt *typeLookupEdit(TFrmPub_UntLogoForm *form, QWidget *parent, TypedLookupList<TicketType> **list,
                           std::function<QList<TicketType>()> loader, const QString &caption);
// The type chosen in such a field: filled when the field holds text and
// its list has a current row.
const TicketType *chosenType(TCodeEdMlt *edit, TypedLookupList<TicketType> *list);

} // namespace lumba::customer
