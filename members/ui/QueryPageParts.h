#pragma once

#include "core/ui/Pub_BaseWindows.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::members {

// The pieces the members' query dialogs build their pages from: captions
// right-aligned before their fields, a row of radio buttons, a date box.

// The box a query dialog's page is built in: the dialog's own first page
// for the first, a new tab holding a group box for the others.
inline QWidget *queryPageBox(TFrmPub_UntQryWin *dialog, bool first, const QString &caption)
{
    if (first) {
        dialog->pgc->setTabText(0, caption);
        return dialog->queryBox;
    }
    auto *tab = new QWidget(dialog->pgc);
    dialog->pgc->addTab(tab, caption);
    auto *inner = new QVBoxLayout(tab);
    auto *box = new QGroupBox(tab);
    inner->addWidget(box);
    return box;
}

// The tab a page built in `box` stands on.
inline QWidget *queryPageTab(TFrmPub_UntQryWin *dialog, QWidget *box)
{
    return box == dialog->queryBox ? dialog->tbFirst : box->parentWidget();
}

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
