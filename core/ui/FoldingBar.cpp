/*
 * Keeps a list of groups, each a header button with its entry widgets, and shows or hides the
 * entries as groups fold and open. A header click toggles its group; opening a group also makes it
 * the current one and calls fit(). fit() also runs on each resize or show of the room widget,
 * through the event filter. It estimates the bar's height with every group open, then either opens
 * them all or folds all but the current one.
 */
#include "core/ui/FoldingBar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLayout>
#include <QToolButton>
#include <QWidget>

namespace lumba {

FoldingBar::FoldingBar(QWidget *bar, QWidget *room, QObject *parent) : QObject(parent), m_bar(bar), m_room(room)
{
    // The event filter is what ties fit() to the room's size. setRoom moves the filter so that
    // only one widget is watched at a time.
    m_room->installEventFilter(this);
}

QToolButton *FoldingBar::makeHeader(const QString &title, QWidget *parent)
{
    auto *header = new QToolButton(parent);
    header->setObjectName(QStringLiteral("group_") + title);
    header->setText(title);
    header->setArrowType(Qt::DownArrow);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return header;
}

void FoldingBar::addGroup(QAbstractButton *header, const QList<QWidget *> &entries)
{
    const int index = int(m_groups.size());
    m_groups.append({header, entries, true});
    // The index is captured when the group is added, so it stays right only while m_groups is
    // appended to and never reordered.
    connect(header, &QAbstractButton::clicked, this, [this, index] {
        const bool open = !m_groups[index].open;
        if (open)
            m_current = index;
        setOpen(index, open);
        if (open)
            fit();
    });
}

void FoldingBar::setRoom(QWidget *room)
{
    m_room->removeEventFilter(this);
    m_room = room;
    m_room->installEventFilter(this);
}

bool FoldingBar::isOpen(int group) const
{
    // For an index out of range, value() gives a default Group, whose open is true.
    return m_groups.value(group).open;
}

void FoldingBar::setOpen(int group, bool open)
{
    if (group < 0 || group >= m_groups.size())
        return;
    show(group, open);
}

void FoldingBar::show(int group, bool open)
{
    Group &g = m_groups[group];
    g.open = open;
    if (auto *tool = qobject_cast<QToolButton *>(g.header))
        tool->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    for (QWidget *w : g.entries)
        w->setVisible(open);
}

// The bar's height with the given groups open: what its layout asks for
// now, less the entries shown now, plus those of the groups asked about.
int FoldingBar::heightWith(const QList<bool> &open) const
{
    QLayout *layout = m_bar->layout();
    const int spacing = layout ? qMax(0, layout->spacing()) : 0;
    int height = layout ? layout->sizeHint().height() : m_bar->sizeHint().height();
    for (int i = 0; i < m_groups.size(); ++i) {
        for (QWidget *w : m_groups[i].entries) {
            // Each entry counts as the larger of its size hint and minimum height, plus one layout
            // spacing. For example, an entry 24 high with spacing 6 counts 30.
            const int h = qMax(w->sizeHint().height(), w->minimumHeight()) + spacing;
            // Entries shown now are taken off and the entries the open list asks for are added
            // back. This way the layout's hint, which covers only visible widgets, is corrected
            // both ways.
            if (m_groups[i].open && !w->isHidden())
                height -= h;
            if (open[i])
                height += h;
        }
    }
    return height;
}

void FoldingBar::fit()
{
    // A room with no height yet gives no measure, so nothing is folded or opened.
    if (m_groups.isEmpty() || m_room->height() <= 0)
        return;
    const int room = m_room->height();
    QList<bool> all(m_groups.size(), true);
    if (heightWith(all) <= room) {
        for (int i = 0; i < m_groups.size(); ++i)
            if (!m_groups[i].open)
                show(i, true);
        return;
    }
    // Too tall with every group open: keep the current group, fold the rest.
    QList<bool> wanted(m_groups.size(), false);
    // qBound keeps m_current in range. For example, with 3 groups and m_current 0, only group 0
    // stays open.
    wanted[qBound(0, m_current, int(m_groups.size()) - 1)] = true;
    for (int i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].open != wanted[i])
            show(i, wanted[i]);
}

bool FoldingBar::eventFilter(QObject *watched, QEvent *event)
{
    // The event is always passed on and never consumed.
    if (watched == m_room && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fit();
    return QObject::eventFilter(watched, event);
}

} // namespace lumba
