#pragma once

#include "customer/ui/CoachingListWindow.h"
#include "customer/ui/UntCs_XsSelfTeacherDetail.h"

namespace lumba::customer {

// 购买私教: the open coaching sales (or those the search finds), from which
// sales are made, drafts edited or deleted, and the list printed.
class TFrmCs_XsSelfTeacher : public CoachingListWindow<CoachingSale, TFrmCs_XsSelfTeacherDetail>
{
    Q_OBJECT
public:
    explicit TFrmCs_XsSelfTeacher(AppContext &ctx, QWidget *parent = nullptr);

    const QList<CoachingSale> &sales() const { return rows(); }

protected:
    bool isFinal(const CoachingSale &row) const override { return row.isSold(); }
    bool removeStored(const QString &opLsh) override;
    QList<CoachingSale> openRows() override;
    QList<CoachingSale> searchRows(const CoachingSearch &search) override;
};

} // namespace lumba::customer
