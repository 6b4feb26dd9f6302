#pragma once

#include "hr/AwardBills.h"
#include "hr/ui/HrBillList.h"

namespace lumba::hr {

// The award and penalty list ("奖惩管理"): the bills approved this month
// (jcDate), or what the query panel's award page selects.
class TFrmHR_AwardPunish : public HrBillList<AwardBill>
{
    Q_OBJECT
public:
    explicit TFrmHR_AwardPunish(AppContext &ctx, QWidget *parent = nullptr);

    void ShowDetailFrom(const QString &mode);
    void btnAddClick() override;
    void btnDelClick() override;

protected:
    void editCurrent() override { ShowDetailFrom(QStringLiteral("mod")); }
};

} // namespace lumba::hr
