#include "frontdesk/ui/ConsoleWidgets.h"

#include "core/ui/NotYetAvailable.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "frontdesk/ui/ConsoleWindows.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

namespace lumba::frontdesk {

TTouchLabel::TTouchLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QLabel { color: #1864ab; text-decoration: underline; }"));
}

void TTouchLabel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(e);
}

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
    c.curPosName = curPosName.isEmpty() ? ctx.curPosName : curPosName;
    c.now = ctx.clock.now();
    return c;
}

bool mayOrder(TFrmPub_UntLogoForm &form, const QString &refusal)
{
    bool may = false;
    if (!runScreenAction(form.prompter(), QStringLiteral("操作失败!"), [&] { may = form.HasRight(4); }))
        return false;
    if (!may)
        form.prompter().warning(refusal);
    return may;
}

void openOrderWindow(TFrmPub_UntLogoForm &form, QWidget *parent, const QString &ktsn, const QString &yksn,
                     const QString &roomDetailSN, const QString &roomDetailName)
{
    ConsoleTarget target;
    target.KTSN = ktsn;
    target.YKSN = yksn;
    target.RoomDetailSN = roomDetailSN;
    target.RoomDetailName = roomDetailName;
    const ConsoleWindows *windows = form.context().services().find<ConsoleWindows>();
    if (!windows || !windows->open(QStringLiteral("TFrmMz_BuyItem"), form.context(), parent, target))
        tellNotYetAvailable(form.prompter(), QStringLiteral("下单"));
}

QString askKeypadText(AppContext &ctx, QWidget *parent)
{
    TFrmPub_NumberKeyboard pad(ctx, parent);
    pad.ShowModal();
    return pad.InputText.isEmpty() ? QStringLiteral("n") : pad.InputText;
}

QPushButton *makeCommandButton(const QString &caption, const char *objectName, QWidget *parent, int minWidth,
                               int minHeight)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(minWidth, minHeight);
    return b;
}

} // namespace lumba::frontdesk
