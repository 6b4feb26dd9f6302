/*
 * Builds the customer-service index page from one static table of menu groups and entries. The
 * table gives the base menu page its group titles with entry counts and a flat list of entries in
 * the same group order, and gives the window registry those entries that carry a caption. Before
 * the base page checks an entry's right, entries flagged for the head office must get it opened,
 * so that failure is reported first. The per-button Execute methods just click the matching menu
 * button.
 */
#include "customer/ui/UntCS_ClientServiceIndex.h"

#include "core/DataModules.h"
#include "core/Module.h"
#include "core/Prompter.h"
#include "core/ui/WindowOpening.h"

#include <QPushButton>

namespace lumba::customer {

namespace {

// Linear search by control name, first match wins; nullptr when the name is not in the table, and
// then mayOpen skips the head-office step.
const ServiceMenuEntry *serviceEntry(const QString &name)
{
    // The returned address points into the function-local static table, so it stays valid after
    // the call.
    for (const ServiceMenuGroup &g : serviceMenuGroups())
        for (const ServiceMenuEntry &e : g.entries)
            if (e.name == name)
                return &e;
    return nullptr;
}

// Counts are taken in the same group order that serviceEntries flattens, so the two line up: 5
// entries of 客服中心, then 3 of 检测健身.
QList<frontdesk::MenuGroup> serviceGroups()
{
    QList<frontdesk::MenuGroup> out;
    for (const ServiceMenuGroup &g : serviceMenuGroups())
        out.append({g.title, int(g.entries.size())});
    return out;
}

QList<frontdesk::MenuEntry> serviceEntries()
{
    QList<frontdesk::MenuEntry> out;
    for (const ServiceMenuGroup &g : serviceMenuGroups())
        for (const ServiceMenuEntry &e : g.entries)
            out.append({e.name, e.windowClass, false});
    return out;
}

} // namespace

const QList<ServiceMenuGroup> &serviceMenuGroups()
{
    // Built once on first call. Entries without a caption (btnMpCard, btnJcConfig) keep right 0
    // and are never offered by offerServiceMenuWindows.
    static const QList<ServiceMenuGroup> groups{
        {QStringLiteral("客服中心"),
         {
             {QStringLiteral("btnTouShu"), QStringLiteral("TFrmCs_PlaintVisiterLog"), false, QStringLiteral("投诉回访"), 133},
             {QStringLiteral("btnMpCard"), QStringLiteral("TFrmHY_CallingCard"), false},
             {QStringLiteral("btnMemberBreak"), QStringLiteral("TFrmCs_MemberLeave"), true, QStringLiteral("会员请假"), 133},
             {QStringLiteral("btnComePhone"), QStringLiteral("TFrmCs_ComePhoneTx"), false, QStringLiteral("来电提醒")},
             {QStringLiteral("btnClientInfoCenter"), QStringLiteral("TFrmCs_ClientInfoCenter"), true,
              QStringLiteral("客户综合分析")},
         }},
        {QStringLiteral("检测健身"),
         {
             {QStringLiteral("btnMemberTiChe"), QStringLiteral("TFrmCs_MemberTiJian"), false, QStringLiteral("体检管理"), 56},
             {QStringLiteral("btnMemberJsPlan"), QStringLiteral("TFrmCs_JianShenPlan"), false, QStringLiteral("健身计划"), 56},
             {QStringLiteral("btnJcConfig"), QStringLiteral("TFrmCs_JsTcConfig"), false},
         }},
    };
    return groups;
}

// Only entries with a non-empty caption are offered; a right of 0 becomes an empty rights list.
void offerServiceMenuWindows(WindowRegistry &windows)
{
    for (const ServiceMenuGroup &g : serviceMenuGroups())
        for (const ServiceMenuEntry &e : g.entries)
            if (!e.caption.isEmpty())
                windows.offer(e.windowClass, e.caption, e.right ? QList<int>{e.right} : QList<int>{});
}

// The last argument is the text shown when the operator lacks the right.
TFrmCS_ClientServiceIndex::TFrmCS_ClientServiceIndex(AppContext &ctx, QWidget *parent)
    : frontdesk::TFrmMenuIndex(ctx, parent, serviceGroups(), serviceEntries(), QStringLiteral("没有权限,请与系统管理员联系!"))
{
    setObjectName(QStringLiteral("TFrmCS_ClientServiceIndex"));
    setWindowTitle(QStringLiteral("客服"));
    // entry() can return null when no such button exists, so the bold style is applied only to a
    // found button.
    if (QPushButton *comePhone = entry(QStringLiteral("btnComePhone")))
        comePhone->setStyleSheet(comePhone->styleSheet() + QStringLiteral(" font-weight: bold;"));
}

void TFrmCS_ClientServiceIndex::openEntry(const QString &name)
{
    // Clicking the button sends the entry down the same path as a mouse click, including mayOpen;
    // an unknown name does nothing.
    if (QPushButton *b = entry(name))
        b->click();
}

bool TFrmCS_ClientServiceIndex::mayOpen(const frontdesk::MenuEntry &entry)
{
    // Unknown names have no table entry and go straight to the base right check.
    const ServiceMenuEntry *e = serviceEntry(entry.name);
    // The head office before the right: its failure is said first.
    if (e && e->headOffice && !context().PubDM.openHeadOffice(&prompter()))
        return false;
    return frontdesk::TFrmMenuIndex::mayOpen(entry);
}

} // namespace lumba::customer

#include "moc_UntCS_ClientServiceIndex.cpp"
