#include "customer/ui/TicketWidgets.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "customer/TicketTypes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace lumba::customer {

QLineEdit *ticketBox(QWidget *parent, const char *objectName, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setMinimumHeight(32);
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QLineEdit *moneyBox(QWidget *parent, const char *objectName)
{
    QLineEdit *e = ticketBox(parent, objectName);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,12}(\\.[0-9]{0,2})?")), e));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

Money moneyOf(const QLineEdit *box)
{
    Money m;
    return Money::parse(box->text(), &m) ? m : Money();
}

QString moneyText(Money m)
{
    return m.toString(2);
}

QLabel *hintLabel(const QString &text)
{
    auto *l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #a00000;"));
    return l;
}

QLabel *formLabel(QGridLayout *grid, const QString &text, int row, int column)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(l, row, column);
    return l;
}

TCodeEdMlt *ticketTypeEdit(TFrmPub_UntLogoForm *form, QWidget *parent, TypedLookupList<TicketType> **list)
{
    *list = new TypedLookupList<TicketType>(
        [form] { return TicketTypes(form->db(), form->context().clock, TicketFamily::Ticket).list(); },
        {{QStringLiteral("CheckTypeName"), [](const TicketType &t) { return t.CheckTypeName; }},
         {QStringLiteral("CheckTypeID"), [](const TicketType &t) { return t.CheckTypeID; }}},
        {{QStringLiteral("套票类型"), [](const TicketType &t) -> Cell { return t.CheckTypeName; }}}, form);
    auto *edit = new TCodeEdMlt(parent);
    edit->setObjectName(QStringLiteral("EdtType"));
    edit->setMinimumHeight(32);
    edit->setCodeQuery(*list);
    edit->setReturnFieldName(QStringLiteral("CheckTypeName"));
    edit->setPrompter(&form->prompter());
    return edit;
}

} // namespace lumba::customer
