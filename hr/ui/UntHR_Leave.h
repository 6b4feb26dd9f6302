#pragma once

#include "hr/LeaveBills.h"
#include "hr/ui/HrBillList.h"

namespace lumba::hr {

// The leave list ("请假管理"): the bills applied for this month, or what the
// query panel's leave page selects; the editor adds, changes and approves.
class TFrmHR_Leave : public HrBillList<LeaveBill>
{
    Q_OBJECT
public:
    explicit TFrmHR_Leave(AppContext &ctx, QWidget *parent = nullptr);

    // Opens the editor modally: "add" for a new bill, "mod" on the current one.
    void ShowDetailFrom(const QString &mode);
    void btnAddClick() override;
    void btnDelClick() override;

protected:
    void editCurrent() override { ShowDetailFrom(QStringLiteral("mod")); }
};

} // namespace lumba::hr
