#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/ui/Pickers.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumba {
class AppContext;
class Prompter;
}

namespace lumba::customer {

// The employee picker's choice: the name (empty when none was chosen), and
// the employee number into `code` when asked.
QString pickEmployee(AppContext &ctx, QWidget *parent, Prompter &prompter, QString *code);

// The customer picker's choice in the mode (none when it is abandoned, or
// when no area offers the picker, which is then said).
std::optional<ClientChoice> pickCustomer(AppContext &ctx, QWidget *parent, Prompter &prompter, const QString &mode);

// Whether this computer prints vouchers: it has a default printer, or the
// ini sends printing to PDF files.
bool voucherPrinterPresent(AppContext &ctx);
// Prints a voucher's lines (line k at 2k, the first larger) on the default
// printer; nothing without one. Returns the PDF file when printing goes to
// files, else empty.
QString printVoucher(AppContext &ctx, const QString &jobTitle, const QStringList &lines);

// A text field of a customer-service dialog: touch height, and a read-only
// one out of the focus chain.
QLineEdit *formField(QWidget *parent, const char *name, bool readOnly = false);
// A button of a dialog's bar: touch size, never the default button.
QPushButton *formButton(QWidget *parent, const char *name, const QString &caption);
// A field's caption that opens a picker or a keypad when touched: drawn
// as an underlined label, out of the focus chain.
QPushButton *captionButton(QWidget *parent, const char *name, const QString &caption);
// The caption strip of a dialog without a border (its title bar text).
QLabel *borderlessTitle(QWidget *dialog, const QString &text);

// The search box of the coaching lists: two dates and the card, item and
// coach fields (exact matches), with "确定" and "关闭".
class CoachingSearchBox : public QGroupBox
{
    Q_OBJECT
public:
    CoachingSearchBox(const QString &fromCaption, const QString &toCaption, QWidget *parent);

    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QLineEdit *EdtFindCardFaceID = nullptr;
    QLineEdit *EdtFindItemName = nullptr;
    QLineEdit *EdtFindTeacherName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;
};

} // namespace lumba::customer
