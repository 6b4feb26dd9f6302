/*
 * Helper functions shared by the console's windows, each taking the logo form that carries the
 * context, prompter and database. They gate work on the business date and on the order right, and
 * lock a bill before its order window opens. They also build the opening context, read keypad
 * input, make focus-less command buttons and filter key presses to one form's window. Client,
 * employee and item choices come from pickers found in the service registry; when a picker is
 * absent, the user is told the feature is not yet available and no choice is returned.
 */
#include "frontdesk/ui/ConsoleWidgets.h"

#include "core/ui/NotYetAvailable.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "frontdesk/ui/ConsoleWindows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QMouseEvent>
#include <QPushButton>

namespace lumba::frontdesk {

// A label styled as a link that emits clicked on a left mouse press.
TTouchLabel::TTouchLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QLabel { color: #1864ab; text-decoration: underline; }"));
}

void TTouchLabel::mousePressEvent(QMouseEvent *e)
{
    // clicked is emitted before the base handling, and only for the left button.
    if (e->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(e);
}

// If the date check throws, the error is shown and false is returned without quitting. If it runs
// but reports no date, the application exits with code 1.
bool takeBusinessDate(TFrmPub_UntLogoForm &form)
{
    bool dateOk = false;
    if (!runScreenAction(form.prompter(), QStringLiteral("操作失败!"), [&] { dateOk = form.GetBusinessDate(); }))
        return false;
    if (!dateOk)
        qApp->exit(1);
    return dateOk;
}

OpeningContext openingContextOf(TFrmPub_UntLogoForm &form, const QString &curPosName)
{
    AppContext &ctx = form.context();
    OpeningContext c;
    c.buziDate = form.BuziDate;
    c.banCiName = form.BanCiName;
    c.operatorName = ctx.session.employeName();
    c.hotelId = ctx.session.hotelId();
    // An empty position name falls back to the context's current position.
    c.curPosName = curPosName.isEmpty() ? ctx.curPosName : curPosName;
    c.now = ctx.clock.now();
    return c;
}

bool mayOrder(TFrmPub_UntLogoForm &form, const QString &refusal)
{
    bool may = false;
    // Right 4 gates ordering. If the check fails, the error is shown but no refusal warning
    // appears.
    if (!runScreenAction(form.prompter(), QStringLiteral("操作失败!"), [&] { may = form.HasRight(4); }))
        return false;
    if (!may)
        form.prompter().warning(refusal);
    return may;
}

bool holdBill(TFrmPub_UntLogoForm &form, const QString &ktsn, std::optional<BillLockScope> &lock)
{
    // The lock is built in the caller's optional, so it lasts as long as the caller keeps it; when
    // false is returned it may be empty or hold an unheld lock.
    if (!runScreenAction(form.prompter(), QStringLiteral("操作失败!"), [&] { lock.emplace(form.db(), ktsn); }))
        return false;
    if (!lock->held()) {
        form.prompter().warning(billLockedMessage());
        return false;
    }
    return true;
}

void openOrderWindow(TFrmPub_UntLogoForm &form, QWidget *parent, const QString &ktsn, const QString &yksn,
                     const QString &roomDetailSN, const QString &roomDetailName)
{
    // Held as the console holds a bill whose order window it opens, so that
    // a workstation that stops with the order or checkout window open
    // leaves the bill locked.
    std::optional<BillLockScope> lock;
    if (!holdBill(form, ktsn, lock))
        return;
    ConsoleTarget target;
    target.KTSN = ktsn;
    target.YKSN = yksn;
    target.RoomDetailSN = roomDetailSN;
    target.RoomDetailName = roomDetailName;
    // A missing ConsoleWindows service and a failed open both give the same not-yet-available
    // message for ordering.
    const ConsoleWindows *windows = form.context().services().find<ConsoleWindows>();
    if (!windows || !windows->open(QStringLiteral("TFrmMz_BuyItem"), form.context(), parent, target))
        tellNotYetAvailable(form.prompter(), QStringLiteral("下单"));
}

QString askKeypadText(AppContext &ctx, QWidget *parent)
{
    TFrmPub_NumberKeyboard pad(ctx, parent);
    pad.ShowModal();
    // An empty entry becomes "n", the same value chooseDelivererName treats as no choice.
    return pad.InputText.isEmpty() ? QStringLiteral("n") : pad.InputText;
}

QPushButton *makeCommandButton(const QString &caption, const char *objectName, QWidget *parent, int minWidth,
                               int minHeight)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    // Neither default nor auto-default, so Enter in the window never clicks this button.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(minWidth, minHeight);
    return b;
}

void prepareOrClose(TFrmPub_UntLogoForm &form, bool prepared)
{
    // Closed from the event loop, which exec() has started by then.
    if (!prepared)
        QTimer::singleShot(0, &form, [&form] { form.reject(); });
}

int ownKeyPress(const TFrmPub_UntLogoForm &form, QObject *watched, QEvent *event)
{
    // Returns 0 unless this is a key press on a widget inside this form's window while the form is
    // visible; otherwise it returns the Qt key code.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != &form || !form.isVisible())
        return 0;
    return static_cast<QKeyEvent *>(event)->key();
}

std::optional<ClientChoice> chooseClient(TFrmPub_UntLogoForm &form, const QString &mode)
{
    ClientPicker *picker = form.context().services().find<ClientPicker>();
    if (!picker) {
        tellNotYetAvailable(form.prompter(), QStringLiteral("客户选择"));
        return std::nullopt;
    }
    return picker->pickClient(form.context(), &form, mode);
}

std::optional<QString> chooseDelivererName(TFrmPub_UntLogoForm &form)
{
    EmployeePicker *picker = form.context().services().find<EmployeePicker>();
    if (!picker) {
        tellAreaNotYetAvailable(form.prompter(), QStringLiteral("员工档案"));
        return std::nullopt;
    }
    const EmployeeChoice c = picker->pickEmployee(form.context(), &form);
    // An empty name or "n" from the picker means no employee was chosen.
    if (c.EmployeName.isEmpty() || c.EmployeName == QLatin1String("n"))
        return std::nullopt;
    return c.EmployeName;
}

std::optional<ItemChoice> chooseHandBindItem(TFrmPub_UntLogoForm &form)
{
    ItemPicker *picker = form.context().services().find<ItemPicker>();
    if (!picker) {
        tellNotYetAvailable(form.prompter(), QStringLiteral("项目选择"));
        return std::nullopt;
    }
    const ItemChoice c = picker->pickItem(form.context(), &form, QStringLiteral("HandBindItem"));
    // A choice needs both an item ID and a kind; either one empty counts as cancelled.
    if (c.ItemID.isEmpty() || c.ItemKind.isEmpty())
        return std::nullopt;
    return c;
}

} // namespace lumba::frontdesk

#include "moc_ConsoleWidgets.cpp"
