#pragma once

#include "core/ui/Pub_BaseWindows.h"

#include <QHash>
#include <QList>
#include <functional>

class QToolButton;

namespace lumba::members {

// One entry of the members menu: its control name, the window it opens,
// whether the head office must be reachable first and whether the window
// is shown modally rather than docked. The caption and the right come
// from the window's descriptor; an entry whose window no area registers
// yet keeps them here (and its opener shows the "not yet available" page).
struct MemberMenuEntry
{
    QString name;
    QString windowClass;
    bool headOffice = false;
    bool modal = false;
    QString caption; // only while the window is not registered
    int right = 0;   // likewise
    QString noRightText;
};

struct MemberMenuGroup
{
    QString title;
    QList<MemberMenuEntry> entries;
};
const QList<MemberMenuGroup> &memberMenuGroups();

// The index page of the members area: the groups of entries on the left,
// the chosen working window docked beside them, one at a time; the
// pre-issue entries open their windows modally. An entry checks the head
// office first (where it works on cards), then the operator's right.
class TFrmHY_MemberIndex : public TFrmPub_MdiMain
{
    Q_OBJECT
public:
    explicit TFrmHY_MemberIndex(AppContext &ctx, QWidget *parent = nullptr);

    // How a modal window is run (tests replace it so that nothing blocks).
    std::function<int(TFrmPub_UntLogoForm *)> runModal = [](TFrmPub_UntLogoForm *f) { return f->ShowModal(); };

    QPushButton *entry(const QString &name) const { return m_buttons.value(name); }
    QToolButton *group(const QString &title) const { return m_groups.value(title); }
    QString entryCaption(const MemberMenuEntry &e) const;

    void open(const MemberMenuEntry &e);
    // Closes and frees the docked window, then docks a new one of the class.
    void DockWindow(const QString &windowClass);
    void btnExitMouseDown();

private:
    void addGroup(const MemberMenuGroup &g);
    bool mayOpen(const MemberMenuEntry &e);

    QHash<QString, QPushButton *> m_buttons;
    QHash<QString, QToolButton *> m_groups;
};

} // namespace lumba::members
