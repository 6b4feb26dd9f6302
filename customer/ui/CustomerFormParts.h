#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <type_traits>

#include "core/ui/Pickers.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QSize;
class QVBoxLayout;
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

// Runs a lookup on the head office: false when it cannot be reached or the
// database fails ("网络问题,不能连接总店数据库!"), either said.
bool runHeadOfficeLookup(AppContext &ctx, Prompter &prompter, const std::function<void()> &lookUp);
// Says that no card has the number typed and selects it for another try.
void tellCardMissing(Prompter &prompter, QLineEdit *cardField, const QString &text);

// Looks the number in `cardField` up on the head office (`lookUp` takes
// the number, gives an optional and throws DbError): none when the head
// office fails, or when nothing has the number (`missingText` is said).
template <typename LookUp>
auto lookUpOnHeadOffice(AppContext &ctx, Prompter &prompter, QLineEdit *cardField, LookUp &&lookUp,
                        const QString &missingText = QStringLiteral("会员卡不存在!"))
    -> std::invoke_result_t<LookUp, const QString &>
{
    std::invoke_result_t<LookUp, const QString &> found;
    if (runHeadOfficeLookup(ctx, prompter, [&] { found = lookUp(cardField->text()); }) && !found)
        tellCardMissing(prompter, cardField, missingText);
    return found;
}

// Whether this computer prints vouchers: it has a default printer, or the
// ini sends printing to PDF files.
bool voucherPrinterPresent(AppContext &ctx);
// Prints a voucher's lines (line k at 2k, the first larger) on the default
// printer; nothing without one. Returns the PDF file when printing goes to
// files, else empty.
QString printVoucher(AppContext &ctx, const QString &jobTitle, const QStringList &lines);

// A text field of a customer-service dialog: touch height, and a read-only
// one out of the focus chain.
// After every load of the grid's model its first row is current, so that
// the list's commands act on a row without a click.
void firstRowCurrentAfterLoad(QTableView *grid);

QLineEdit *formField(QWidget *parent, const char *name, bool readOnly = false);
// A button of a dialog's bar: touch size, never the default button.
QPushButton *formButton(QWidget *parent, const char *name, const QString &caption);
// A field's caption that opens a picker or a keypad when touched: drawn
// as an underlined label, out of the focus chain.
QPushButton *captionButton(QWidget *parent, const char *name, const QString &caption);
// A caption strip across the top of a dialog.
QLabel *captionStrip(QWidget *dialog, const QString &text);

// The bar of "保存" (SpeedButton4) and "退出" (BtnExit) at the top of an
// entry dialog, added to its layout.
struct SaveExitBar
{
    QPushButton *save = nullptr;
    QPushButton *exit = nullptr;
};
SaveExitBar addSaveExitBar(QWidget *dialog, QVBoxLayout *layout);

// An entry dialog framed by the window manager as every other pop-up:
// `title` on its title bar, `size`, and the "保存" and "退出" bar at the
// top. The fields go below in `layout`.
struct EntryDialogParts
{
    QVBoxLayout *layout = nullptr;
    SaveExitBar bar;
};
EntryDialogParts entryDialog(QWidget *dialog, const QString &title, const QSize &size);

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
