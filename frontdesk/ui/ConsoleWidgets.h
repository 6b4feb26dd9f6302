#pragma once

#include "core/ui/Pickers.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/HandOpening.h"

#include <QLabel>
#include <QString>
#include <optional>

class QPushButton;

namespace lumba {
class AppContext;
class TFrmPub_UntLogoForm;
} // namespace lumba

namespace lumba::frontdesk {

// A caption that opens something when tapped (the console's dialogs open
// the number pad from their field captions).
class TTouchLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TTouchLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
};

// Sets the window's business date and shift. False when the window
// cannot go on: a database failure (after its message), or a day start
// that does not tell the business day, after which the program stops as
// its settings warning said.
bool takeBusinessDate(TFrmPub_UntLogoForm &form);

// Who opens, when and where: the window's business date and shift, the
// logged-in operator, this computer (or the one given) and now.
OpeningContext openingContextOf(TFrmPub_UntLogoForm &form, const QString &curPosName = {});

// Right 4 of the order window, read afresh; false after `refusal` (a
// warning) when the operator lacks it.
bool mayOrder(TFrmPub_UntLogoForm &form, const QString &refusal);

// Takes the lock of a bill for a window about to open on it (one
// conditional update: of two workstations only one gets it); the lock is
// let go when `lock` ends. False, after its message, when the bill is held
// elsewhere or the update failed.
bool holdBill(TFrmPub_UntLogoForm &form, const QString &ktsn, std::optional<BillLockScope> &lock);

// Shows the order window on a bill just opened, over `parent`, with the
// bill held while it (and a checkout opened from it) is open.
void openOrderWindow(TFrmPub_UntLogoForm &form, QWidget *parent, const QString &ktsn, const QString &yksn = {},
                     const QString &roomDetailSN = {}, const QString &roomDetailName = {});

// Prepares an opening window the first time it shows; when that fails
// (no business day, a database failure) the window closes right after.
void prepareOrClose(TFrmPub_UntLogoForm &form, bool prepared);

// The key of a key press on the window or one of its own controls while
// it is visible; 0 for any other event.
int ownKeyPress(const TFrmPub_UntLogoForm &form, QObject *watched, QEvent *event);

// The lists of other areas an opening chooses from: the client list in the
// mode given, the employee list (the name of the one who brought the
// guest) and the items a hand may be bound to. Nothing when the list is
// not part of this installation (the operator is told) or nothing usable
// was chosen.
std::optional<ClientChoice> chooseClient(TFrmPub_UntLogoForm &form, const QString &mode);
std::optional<QString> chooseDelivererName(TFrmPub_UntLogoForm &form);
std::optional<ItemChoice> chooseHandBindItem(TFrmPub_UntLogoForm &form);

// Shows the number pad over the parent; its text, or "n" when abandoned.
QString askKeypadText(AppContext &ctx, QWidget *parent);

// A command button of the console's screens: large enough for a finger,
// never the default button and never keeping the focus.
QPushButton *makeCommandButton(const QString &caption, const char *objectName, QWidget *parent, int minWidth = 96,
                               int minHeight = 44);

} // namespace lumba::frontdesk
