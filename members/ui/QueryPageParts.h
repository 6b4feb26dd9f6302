#pragma once

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>

namespace lumba::members {

// The pieces the members' query dialogs build their pages from: captions
// right-aligned before their fields, a row of radio buttons, a date box.

inline QLabel *queryLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A row of radio buttons in the grid's row, ids numbering them from 0,
// `checked` chosen; a caption, when given, before them.
inline QButtonGroup *queryRadios(QWidget *parent, const QString &name, const QStringList &captions, int checked,
                                 QGridLayout *grid, int row, const QString &caption)
{
    auto *group = new QButtonGroup(parent);
    group->setObjectName(name);
    auto *box = new QWidget(parent);
    auto *lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions.at(i), box);
        b->setMinimumHeight(32);
        group->addButton(b, i);
        lay->addWidget(b);
    }
    lay->addStretch(1);
    group->button(checked)->setChecked(true);
    if (!caption.isEmpty())
        grid->addWidget(queryLabel(caption, parent), row, 0);
    grid->addWidget(box, row, 1, 1, 3);
    return group;
}

inline QDateEdit *queryDateBox(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setMinimumHeight(32);
    return d;
}

} // namespace lumba::members
