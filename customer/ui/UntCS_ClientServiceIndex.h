#pragma once

#include "frontdesk/ui/MenuIndex.h"

#include <QList>

namespace lumba {
class WindowRegistry;
}

namespace lumba::customer {

// One entry of the customer-service menu: its control name, the window it
// docks, and whether the head office must be reachable first. Caption and
// right come from the window's descriptor; an entry whose window no area
// builds yet names them here, and the menu offers the window under them.
struct ServiceMenuEntry
{
    QString name;
    QString windowClass;
    bool headOffice = false;
    QString caption; // only while no area builds the window
    int right = 0;   // the same; 0: every operator
};

struct ServiceMenuGroup
{
    QString title;
    QList<ServiceMenuEntry> entries;
};
const QList<ServiceMenuGroup> &serviceMenuGroups();

// Offers the menu's windows that no area builds yet under their captions
// and rights (the "not yet available" page answers them).
void offerServiceMenuWindows(WindowRegistry &windows);

// 客服: the index page of customer service. The groups "客服中心" and
// "检测健身" dock their windows beside the bar, one at a time; "Esc 关闭"
// closes the page. An entry that reads the head office makes sure it is
// reachable before the right is checked.
class TFrmCS_ClientServiceIndex : public frontdesk::TFrmMenuIndex
{
    Q_OBJECT
public:
    explicit TFrmCS_ClientServiceIndex(AppContext &ctx, QWidget *parent = nullptr);

    void btnTouShuExecute() { openEntry(QStringLiteral("btnTouShu")); }
    void btnMpCardExecute() { openEntry(QStringLiteral("btnMpCard")); }
    void btnMemberBreakExecute() { openEntry(QStringLiteral("btnMemberBreak")); }
    void btnComePhoneExecute() { openEntry(QStringLiteral("btnComePhone")); }
    void btnClientInfoCenterExecute() { openEntry(QStringLiteral("btnClientInfoCenter")); }
    void btnMemberTiCheExecute() { openEntry(QStringLiteral("btnMemberTiChe")); }
    void btnMemberJsPlanExecute() { openEntry(QStringLiteral("btnMemberJsPlan")); }
    void btnJcConfigExecute() { openEntry(QStringLiteral("btnJcConfig")); }
    void btnExitMouseDown() { close(); }

protected:
    bool mayOpen(const frontdesk::MenuEntry &entry) override;

private:
    void openEntry(const QString &name);
};

} // namespace lumba::customer
