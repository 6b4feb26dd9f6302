#pragma once

#include "customer/ui/CoachingListWindow.h"
#include "customer/ui/UntCs_XfSelfTeacherDetail.h"

namespace lumba::customer {

// 消费私教: the coaching uses not yet saved (or those the search finds),
// from which lessons are used and the list printed.
class TFrmCs_XfSelfTeacher : public CoachingListWindow<CoachingUse, TFrmCs_XfSelfTeacherDetail>
{
    Q_OBJECT
public:
    explicit TFrmCs_XfSelfTeacher(AppContext &ctx, QWidget *parent = nullptr);

    void LoadOpenUses() { loadOpenRows(); }
    const QList<CoachingUse> &uses() const { return rows(); }

protected:
    bool isFinal(const CoachingUse &row) const override { return row.isAudited(); }
    bool removeStored(const QString &opLsh) override;
    QList<CoachingUse> openRows() override;
    QList<CoachingUse> searchRows(const CoachingSearch &search) override;
};

} // namespace lumba::customer
