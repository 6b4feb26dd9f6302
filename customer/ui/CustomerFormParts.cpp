/*
 * Shared building blocks for the customer screens. The pickers look up their service in the
 * context's registry, and when it is missing they tell the user and return an empty result.
 * Voucher printing runs only when the settings name a print target. The widget factories give
 * fields and buttons fixed object names, sizes and focus rules. entryDialog and CoachingSearchBox
 * combine these into a save/exit dialog frame and a date, card, item and coach search group.
 */
#include "customer/ui/CustomerFormParts.h"

#include "core/DataModules.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowServices.h"
#include "core/ui/reports/ReportDocument.h"
#include "members/ui/CardDialogDevices.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::customer {

QString pickEmployee(AppContext &ctx, QWidget *parent, Prompter &prompter, QString *code)
{
    // If no EmployeePicker is registered, the user is told the employee area is not available, and
    // the result is an empty name with *code left untouched.
    EmployeePicker *picker = ctx.services().find<EmployeePicker>();
    if (!picker) {
        tellAreaNotYetAvailable(prompter, QStringLiteral("员工档案"));
        return {};
    }
    const EmployeeChoice c = picker->pickEmployee(ctx, parent);
    // code is an optional out-parameter. A null pointer skips it, and only the name is returned.
    if (code)
        *code = c.EmployeSN;
    return c.EmployeName;
}

std::optional<ClientChoice> pickCustomer(AppContext &ctx, QWidget *parent, Prompter &prompter, const QString &mode)
{
    ClientPicker *picker = ctx.services().find<ClientPicker>();
    if (!picker) {
        tellNotYetAvailable(prompter, QStringLiteral("客户选择"));
        return std::nullopt;
    }
    const ClientChoice c = picker->pickClient(ctx, parent, mode);
    // A choice that lacks either its kind or its code counts as no pick, so callers get nullopt
    // for a cancelled pick and for an incomplete one.
    if (c.ClientKind.isEmpty() || c.ClientCode.isEmpty())
        return std::nullopt;
    return c;
}

bool voucherPrinterPresent(AppContext &ctx)
{
    return printTargetAvailable(ctx.ini());
}

QString printVoucher(AppContext &ctx, const QString &jobTitle, const QStringList &lines)
{
    // Without a print target nothing is printed and the result is empty. Otherwise the slip goes
    // to the default printer, and the result of printTextSlip is returned.
    if (!voucherPrinterPresent(ctx))
        return {};
    return members::printTextSlip(ctx, GetDefaultPrinter(), jobTitle, lines);
}

void firstRowCurrentAfterLoad(QTableView *grid)
{
    // The grid's model must already be set when this is called. The connection is to that model
    // object, so a model set later is not watched. After each reset row 0 becomes current, and an
    // empty model leaves the current index alone.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [grid] {
        if (grid->model()->rowCount() > 0)
            grid->setCurrentIndex(grid->model()->index(0, 0));
    });
}

QLineEdit *formField(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumHeight(32);
    e->setReadOnly(readOnly);
    // Read-only fields also drop out of the tab order and cannot take focus by clicking.
    if (readOnly)
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QPushButton *formButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(90, 36);
    // With autoDefault off, pressing Enter in a field of a dialog does not press this button.
    b->setAutoDefault(false);
    return b;
}

QPushButton *captionButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    b->setMinimumHeight(32);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #1a5fb4; text-decoration: underline; text-align: right; }"));
    return b;
}

QLabel *captionStrip(QWidget *dialog, const QString &text)
{
    auto *title = new QLabel(text, dialog);
    title->setObjectName(QStringLiteral("TitleBar"));
    title->setMinimumHeight(30);
    title->setStyleSheet(QStringLiteral("background: #1a5fb4; color: white; font-weight: bold; padding-left: 8px;"));
    return title;
}

bool runHeadOfficeLookup(AppContext &ctx, Prompter &prompter, const std::function<void()> &lookUp)
{
    // The && short-circuits, so lookUp runs only after the head office opens. The network message
    // is passed to runScreenAction, and a failure at either step gives false.
    return ctx.PubDM.openHeadOffice(&prompter)
           && runScreenAction(prompter, QStringLiteral("网络问题,不能连接总店数据库!"), lookUp);
}

void tellCardMissing(Prompter &prompter, QLineEdit *cardField, const QString &text)
{
    prompter.information(text);
    // Focus goes back to the card field with its text selected, so the next entry replaces the
    // rejected one.
    cardField->setFocus();
    cardField->selectAll();
}

SaveExitBar addSaveExitBar(QWidget *dialog, QVBoxLayout *layout)
{
    auto *bar = new QHBoxLayout;
    // The two buttons are named SpeedButton4 and BtnExit. The stretch added after them keeps them
    // at the left of the bar.
    const SaveExitBar buttons{formButton(dialog, "SpeedButton4", QStringLiteral("保存")),
                              formButton(dialog, "BtnExit", QStringLiteral("退出"))};
    bar->addWidget(buttons.save);
    bar->addWidget(buttons.exit);
    bar->addStretch(1);
    layout->addLayout(bar);
    return buttons;
}

EntryDialogParts entryDialog(QWidget *dialog, const QString &title, const QSize &size)
{
    // A window without the window manager's frame has no edge against the
    // list behind it, cannot be moved, and is placed by the program alone:
    // the dialog keeps the frame the other pop-ups have.
    dialog->setWindowTitle(title);
    dialog->resize(size);
    EntryDialogParts parts;
    parts.layout = new QVBoxLayout(dialog);
    // The save/exit bar is added to the layout first, so it sits at the top and whatever the
    // caller adds to parts.layout appears below it.
    parts.bar = addSaveExitBar(dialog, parts.layout);
    return parts;
}

CoachingSearchBox::CoachingSearchBox(const QString &fromCaption, const QString &toCaption, QWidget *parent)
    : QGroupBox(QStringLiteral("查询"), parent)
{
    setObjectName(QStringLiteral("GBoxFind"));
    auto *grid = new QGridLayout(this);
    auto date = [this](const char *name) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setMinimumHeight(32);
        return d;
    };
    dtpStart = date("dtpStart");
    dtpEnd = date("dtpEnd");
    EdtFindCardFaceID = formField(this, "EdtFindCardFaceID");
    EdtFindItemName = formField(this, "EdtFindItemName");
    EdtFindTeacherName = formField(this, "EdtFindTeacherName");
    grid->addWidget(new QLabel(fromCaption, this), 0, 0, Qt::AlignRight);
    grid->addWidget(dtpStart, 0, 1);
    grid->addWidget(new QLabel(toCaption, this), 0, 2, Qt::AlignRight);
    grid->addWidget(dtpEnd, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("卡面编号"), this), 1, 0, Qt::AlignRight);
    grid->addWidget(EdtFindCardFaceID, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("私教项目"), this), 1, 2, Qt::AlignRight);
    grid->addWidget(EdtFindItemName, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("教练"), this), 1, 4, Qt::AlignRight);
    grid->addWidget(EdtFindTeacherName, 1, 5);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // OK and Close fill row 0 at columns 4 and 5, right of the end date, and column 6 takes all
    // spare width.
    int column = 4;
    for (QPushButton *b : {btnOK, btnClose}) {
        b->setMinimumSize(70, 32);
        b->setAutoDefault(false);
        grid->addWidget(b, 0, column++);
    }
    grid->setColumnStretch(6, 1);
}

} // namespace lumba::customer

#include "moc_CustomerFormParts.cpp"
