#pragma once

#include "hr/StaffChanges.h"
#include "hr/ui/HrBillList.h"
#include "hr/ui/UntHR_DepartmentMoveDetail.h"

namespace lumba::hr {

// The department move list ("员工调动管理"): this month's moves, or what the
// query panel's move page selects. 新增 starts a move of the tree's
// department and opens the editor on it.
class TFrmHR_DepartmentMove : public HrStaffList<DepartmentMove, TFrmHR_DepartmentMoveDetail>
{
    Q_OBJECT
public:
    explicit TFrmHR_DepartmentMove(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::hr
