#pragma once

#include "frontdesk/ui/MenuIndex.h"

#include <QList>

namespace lumba {
class WindowRegistry;
}

namespace lumba::members {

// One entry of the members menu: its control name, the window it opens,
// whether the head office must be reachable first and whether the window
// is shown modally rather than docked, and what an operator without the
// right is told. The caption and the right come from the window's
// descriptor; an entry whose window no area builds yet names them here,
// and the members module offers the window under them.
struct MemberMenuEntry
{
    QString name;
    QString windowClass;
    bool headOffice = false;
    bool modal = false;
    QString noRightText;
    QString caption; // only while no area builds the window
    int right = 0;
};

struct MemberMenuGroup
{
    QString title;
    QList<MemberMenuEntry> entries;
};
const QList<MemberMenuGroup> &memberMenuGroups();

// Offers the menu's windows that no area builds yet under their captions
// and rights (the "not yet available" page answers them).
void offerMemberMenuWindows(WindowRegistry &windows);

// The index page of the members area: the groups of entries on the left,
// the chosen working window docked beside them, one at a time; the
// pre-issue entries open their windows modally. An entry that works on
// cards first makes sure the head office is reachable, then checks the
// operator's right.
class TFrmHY_MemberIndex : public frontdesk::TFrmMenuIndex
{
    Q_OBJECT
public:
    explicit TFrmHY_MemberIndex(AppContext &ctx, QWidget *parent = nullptr);

    // Closes and frees the docked window, then docks a new one of the class.
    void DockWindow(const QString &windowClass);

protected:
    bool mayOpen(const frontdesk::MenuEntry &entry) override;
};

} // namespace lumba::members
