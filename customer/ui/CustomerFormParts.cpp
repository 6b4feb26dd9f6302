#include "customer/ui/CustomerFormParts.h"

#include "core/DataModules.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/Pickers.h"
#include "core/ui/WindowServices.h"
#include "core/ui/reports/ReportDocument.h"
#include "members/ui/CardDialogDevices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumba::customer {

QString pickEmployee(AppContext &ctx, QWidget *parent, Prompter &prompter, QString *code)
{
    EmployeePicker *picker = ctx.services().find<EmployeePicker>();
    if (!picker) {
        tellAreaNotYetAvailable(prompter, QStringLiteral("员工档案"));
        return {};
    }
    const EmployeeChoice c = picker->pickEmployee(ctx, parent);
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
    if (c.ClientKind.isEmpty() || c.ClientCode.isEmpty())
        return std::nullopt;
    return c;
}

bool voucherPrinterPresent(AppContext &ctx)
{
    return !GetDefaultPrinter().isEmpty() || !printToPdfFolder(ctx.ini()).isEmpty();
}

QString printVoucher(AppContext &ctx, const QString &jobTitle, const QStringList &lines)
{
    if (!voucherPrinterPresent(ctx))
        return {};
    return members::printTextSlip(ctx, GetDefaultPrinter(), jobTitle, lines);
}

QLineEdit *formField(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumHeight(32);
    e->setReadOnly(readOnly);
    if (readOnly)
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QPushButton *formButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(90, 36);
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

QLabel *borderlessTitle(QWidget *dialog, const QString &text)
{
    auto *title = new QLabel(text, dialog);
    title->setObjectName(QStringLiteral("TitleBar"));
    title->setMinimumHeight(30);
    title->setStyleSheet(QStringLiteral("background: #1a5fb4; color: white; font-weight: bold; padding-left: 8px;"));
    return title;
}

} // namespace lumba::customer
