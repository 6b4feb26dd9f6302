#pragma once

#include "core/ui/BillWindows.h"

namespace lumba::hr {

// Opens a leave bill ("EmpBreak") or an award or penalty ("EmpJC") by its
// key in its editor for approval, as the hub of waiting documents asks.
class HrStaffBillOpener final : public StaffBillAuditOpener
{
public:
    bool opens(const QString &kind) const override;
    void openForAudit(AppContext &ctx, QWidget *parent, const QString &kind, const QString &key) override;
};

} // namespace lumba::hr
