#pragma once

#include "hr/StaffChanges.h"
#include "hr/ui/HrBillList.h"
#include "hr/ui/UntHR_DimissionDetail.h"

namespace lumba::hr {

// The dismissal list ("员工离职管理", frame "离职管理"): this month's
// dismissals, or what the query panel's dismissal page selects. 新增 starts
// a dismissal in the tree's department and opens the editor on it.
class TFrmHR_Dimission : public HrStaffList<Dimission, TFrmHR_DimissionDetail>
{
    Q_OBJECT
public:
    explicit TFrmHR_Dimission(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::hr
