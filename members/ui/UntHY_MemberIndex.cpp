/*
 * Holds the member menu as one static table of three groups. Each entry carries a name, a window
 * class, head-office and modal flags, a no-right message, and optionally a caption and right
 * number. Two helpers flatten the table, in the same order, into group titles with entry counts
 * and one flat entry list for frontdesk::TFrmMenuIndex. offerMemberMenuWindows registers the
 * captioned entries with a WindowRegistry. The index window moves its left panel into a scroll
 * area that folding uses as its room. mayOpen checks the head office and then the window right,
 * and DockWindow builds the chosen window docked.
 */
#include "members/ui/UntHY_MemberIndex.h"
#include "core/ui/FoldingBar.h"

#include "core/DataModules.h"
#include "core/Module.h"
#include "core/Prompter.h"
#include "core/ui/WindowOpening.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace lumba::members {

namespace {

// Linear search over every group; returns the first entry with that name, or nullptr. The pointer
// stays valid because it points into the function-static table.
const MemberMenuEntry *findEntry(const QString &name)
{
    for (const MemberMenuGroup &g : memberMenuGroups())
        for (const MemberMenuEntry &e : g.entries)
            if (e.name == name)
                return &e;
    return nullptr;
}

// The counts line up with menuEntries, which walks the groups in the same order, so entry n of
// group g can be located in the flat list.
QList<frontdesk::MenuGroup> menuGroups()
{
    QList<frontdesk::MenuGroup> out;
    for (const MemberMenuGroup &g : memberMenuGroups())
        out.append({g.title, int(g.entries.size())});
    return out;
}

QList<frontdesk::MenuEntry> menuEntries()
{
    QList<frontdesk::MenuEntry> out;
    for (const MemberMenuGroup &g : memberMenuGroups())
        for (const MemberMenuEntry &e : g.entries)
            out.append({e.name, e.windowClass, e.modal});
    return out;
}

} // namespace

const QList<MemberMenuGroup> &memberMenuGroups()
{
    // The ticket group uses the second message, which differs only in punctuation.
    static const QString noRight = QStringLiteral("没有权限,请与系统管理员联系!");
    static const QString noTicketRight = QStringLiteral("没有权限!请与系统管理员联系!");
    // A function-local static, built once on first call and shared by every caller.
    static const QList<MemberMenuGroup> groups{
        {QStringLiteral("预发卡"),
         {
             {QStringLiteral("btnYuFaKa"), QStringLiteral("TFrmHY_TiQianYuFaKa"), true, true, noRight},
             {QStringLiteral("ActDKFK"), QStringLiteral("TFrmHY_QianTaiDkFk"), true, true, noRight},
         }},
        {QStringLiteral("卡类管理"),
         {
             {QStringLiteral("RzGroup1Items1"), QStringLiteral("TFrmHY_Member"), true, false, noRight},
             {QStringLiteral("RzGroup1Items2"), QStringLiteral("TFrmHY_AttachCard"), true, false, noRight},
             {QStringLiteral("RzGroup1Items3"), QStringLiteral("TFrmHY_JFAgioCard"), true, false, noRight},
             {QStringLiteral("RzGroup1Items4"), QStringLiteral("TFrmHY_JiCiCard"), true, false, noRight},
             {QStringLiteral("RzGroup1Items5"), QStringLiteral("TFrmHY_ShiDuanCard"), true, false, noRight},
             {QStringLiteral("RzGroup1Items6"), QStringLiteral("TFrmHY_AddMoney"), true, false, noRight,
              QStringLiteral("卡类充值"), 802},
             {QStringLiteral("RzGroup1Items7"), QStringLiteral("TFrmHY_CardAssistant"), true, false, noRight,
              QStringLiteral("挂失积分"), 806},
             {QStringLiteral("RzGroup1Items8"), QStringLiteral("TFrmHY_Guazhang"), true, false, noRight},
             {QStringLiteral("RzGroup1Items9"), QStringLiteral("TFrmHY_Other"), false, false, noRight},
         }},
        {QStringLiteral("套票券销售"),
         {
             {QStringLiteral("RzGroup2Items0"), QStringLiteral("TFrmTP_TaoPiaoType"), false, false, noTicketRight},
             {QStringLiteral("RzGroup2Items1"), QStringLiteral("TFrmTP_TaoPiao"), false, false, noTicketRight},
             {QStringLiteral("RzGroup2Items2"), QStringLiteral("TFrmTP_TaoQuanType"), false, false, noTicketRight},
             {QStringLiteral("RzGroup2Items3"), QStringLiteral("TFrmTP_TaoQuan"), false, false, noTicketRight},
             {QStringLiteral("RzGroup2Items4"), QStringLiteral("TFrmTP_TaoPiaoChaXun"), false, false, noTicketRight},
         }},
    };
    return groups;
}

// Only entries with a caption are offered, which in this table are the two that carry a right
// number.
void offerMemberMenuWindows(WindowRegistry &windows)
{
    for (const MemberMenuGroup &g : memberMenuGroups())
        for (const MemberMenuEntry &e : g.entries)
            if (!e.caption.isEmpty())
                windows.offer(e.windowClass, e.caption, {e.right});
}

TFrmHY_MemberIndex::TFrmHY_MemberIndex(AppContext &ctx, QWidget *parent)
    : frontdesk::TFrmMenuIndex(ctx, parent, menuGroups(), menuEntries(), QStringLiteral("没有权限,请与系统管理员联系!"))
{
    setObjectName(QStringLiteral("TFrmHY_MemberIndex"));
    setWindowTitle(QStringLiteral("会员"));
    // Twenty entries are taller than a docked page on a 768-line screen:
    // the groups fold to fit, and the bar scrolls only where even one open
    // group does not.
    auto *row = static_cast<QHBoxLayout *>(WindowsPanel->layout());
    // LeftPanel is taken out of the row and the scroll area is inserted at index 0, so the bar
    // stays leftmost. This relies on WindowsPanel's layout being a QHBoxLayout.
    row->removeWidget(LeftPanel);
    auto *scroll = new QScrollArea(WindowsPanel);
    scroll->setObjectName(QStringLiteral("LeftScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(LeftPanel);
    // Horizontal scrolling is off, so the scroll area must be at least as wide as the panel needs
    // or the panel would be clipped.
    scroll->setMinimumWidth(qMax(LeftPanel->minimumWidth(), LeftPanel->minimumSizeHint().width()));
    // Folding measures against the viewport, so groups fold to the visible height before any
    // vertical scrolling is needed.
    folding()->setRoom(scroll->viewport());
    row->insertWidget(0, scroll);
}

bool TFrmHY_MemberIndex::mayOpen(const frontdesk::MenuEntry &entry)
{
    // A name missing from the table yields nullptr, so it skips the head-office check and falls
    // back to the default message.
    const MemberMenuEntry *e = findEntry(entry.name);
    // The head office before the right: a card entry refuses with the
    // network message first.
    if (e && e->headOffice && !context().PubDM.openHeadOffice(&prompter()))
        return false;
    if (holdsWindowRight(context(), context().windows(), entry.windowClass))
        return true;
    prompter().warning(e ? e->noRightText : QStringLiteral("没有权限,请与系统管理员联系!"));
    return false;
}

void TFrmHY_MemberIndex::DockWindow(const QString &windowClass)
{
    // windowClass is captured by value, so the factory stays valid whenever OpenDockedForm calls
    // it.
    OpenDockedForm([this, windowClass](QWidget *parent) {
        return makeWindowOrPage(context(), context().windows(), windowClass, parent);
    });
}

} // namespace lumba::members

#include "moc_UntHY_MemberIndex.cpp"
