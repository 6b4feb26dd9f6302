#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QToolButton;
class QWidget;

namespace lumba {

// The groups of a menu bar, each a header button over its entries. A click
// on a header folds its group shut or opens it again. While the whole bar
// fits its room every group may stand open; where it does not (a 768-line
// screen), opening a group folds the others, so that every header and the
// open group's entries stay in sight without scrolling.
class FoldingBar : public QObject
{
    Q_OBJECT
public:
    // `room` is the widget whose height the bar has (the viewport of a
    // scroll area around it, or the bar's own panel); `bar` holds the
    // headers and entries in one vertical layout.
    FoldingBar(QWidget *bar, QWidget *room, QObject *parent = nullptr);

    // A group's header: its title beside the arrow that shows whether the
    // group stands open, named "group_" and the title.
    static QToolButton *makeHeader(const QString &title, QWidget *parent);

    // Adds a group; its header's clicks fold and open it from now on.
    void addGroup(QAbstractButton *header, const QList<QWidget *> &entries);

    bool isOpen(int group) const;
    void setOpen(int group, bool open);
    int groupCount() const { return int(m_groups.size()); }

    // Measures the room on another widget from now on (a scroll area put
    // around the bar after it was made).
    void setRoom(QWidget *room);

    // Folds groups until the bar fits its room, keeping the group opened
    // last; with room enough, opens every group again.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Group
    {
        QAbstractButton *header;
        QList<QWidget *> entries;
        bool open = true;
    };
    int heightWith(const QList<bool> &open) const;
    void show(int group, bool open);

    QWidget *m_bar;
    QWidget *m_room;
    QList<Group> m_groups;
    int m_current = 0;
};

} // namespace lumba
