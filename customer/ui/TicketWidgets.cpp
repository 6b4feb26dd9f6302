/*
 * Builders for the ticket windows' widgets: text, money, date, combo and radio-choice boxes, each
 * with its object name and a 32-pixel minimum height. Money boxes are read through moneyOf and
 * filled through moneyText with two decimals. typeLookupEdit joins a code edit to a
 * TypedLookupList of ticket types, and chosenType reads the type chosen in it.
 */
#include "customer/ui/TicketWidgets.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "customer/TicketTypes.h"

#include <QGridLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace lumba::customer {

QLineEdit *ticketBox(QWidget *parent, const char *objectName, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setMinimumHeight(32);
    // A read-only box also takes no focus, so tabbing passes over it.
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QComboBox *listBox(QWidget *parent, const char *objectName)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(objectName));
    c->setMinimumHeight(32);
    return c;
}

QDateEdit *dateBox(QWidget *parent, const char *objectName)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(objectName));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setMinimumHeight(32);
    return d;
}

// Button ids are caption indices, laid out row by row. Example: 5 captions in 2 columns go to
// cells (0,0), (0,1), (1,0), (1,1), (2,0). The stretch after the last column keeps them at the
// left. The container goes out through box, and the caller places it.
QButtonGroup *choiceButtons(QWidget *parent, const char *objectName, const QStringList &captions, int columns, QWidget **box)
{
    auto *group = new QButtonGroup(parent);
    group->setObjectName(QString::fromLatin1(objectName));
    *box = new QWidget(parent);
    auto *grid = new QGridLayout(*box);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions.at(i), *box);
        b->setMinimumHeight(32);
        group->addButton(b, i);
        grid->addWidget(b, i / columns, i % columns);
    }
    grid->setColumnStretch(columns, 1);
    return group;
}

QLineEdit *moneyBox(QWidget *parent, const char *objectName)
{
    QLineEdit *e = ticketBox(parent, objectName);
    // Accepts an optional minus, up to 12 integer digits and up to two decimals: "-12.5" passes,
    // "1.234" does not.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,12}(\\.[0-9]{0,2})?")), e));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

Money moneyOf(const QLineEdit *box)
{
    Money m;
    // Text that does not parse, such as "" or "-", reads as a default Money.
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

// The list is owned by form and handed out through list before the edit is built. It finds types
// by name or id, shows one column under caption, and the edit returns the name.
TCodeEdMlt *typeLookupEdit(TFrmPub_UntLogoForm *form, QWidget *parent, TypedLookupList<TicketType> **list,
                           std::function<QList<TicketType>()> loader, const QString &caption)
{
    *list = new TypedLookupList<TicketType>(
        std::move(loader),
        {{QStringLiteral("CheckTypeName"), [](const TicketType &t) { return t.CheckTypeName; }},
         {QStringLiteral("CheckTypeID"), [](const TicketType &t) { return t.CheckTypeID; }}},
        {{caption, [](const TicketType &t) -> Cell { return t.CheckTypeName; }}}, form);
    auto *edit = new TCodeEdMlt(parent);
    edit->setObjectName(QStringLiteral("EdtType"));
    edit->setMinimumHeight(32);
    edit->setCodeQuery(*list);
    edit->setReturnFieldName(QStringLiteral("CheckTypeName"));
    edit->setPrompter(&form->prompter());
    return edit;
}

TCodeEdMlt *ticketTypeEdit(TFrmPub_UntLogoForm *form, QWidget *parent, TypedLookupList<TicketType> **list, TicketFamily family)
{
    // The loader lists the family's types anew each time the list calls it.
    return typeLookupEdit(
        form, parent, list, [form, family] { return TicketTypes(form->db(), form->context().clock, family).list(); },
        familyCodes(family).word + QStringLiteral("类型"));
}

const TicketType *chosenType(TCodeEdMlt *edit, TypedLookupList<TicketType> *list)
{
    // Text still being typed is committed first. The result is null for a blank edit, no current
    // entry or an empty code; otherwise it points at the list's current entry, not at a copy.
    edit->commitText();
    if (edit->text().trimmed().isEmpty() || !list->hasCurrent() || edit->CodeText().isEmpty())
        return nullptr;
    return &list->current();
}

} // namespace lumba::customer
