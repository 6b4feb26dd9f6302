#pragma once

#include "customer/ui/UntCs_RoomOrderDetail.h"

namespace lumba::customer {

// "私教预约中心": the place window for coaches, employees who are not
// technicians, booked by their job numbers.
class TFrmCs_TeacherOrderDetail : public TFrmCs_RoomOrderDetail
{
    Q_OBJECT
public:
    explicit TFrmCs_TeacherOrderDetail(AppContext &ctx, QWidget *parent = nullptr)
        : TFrmCs_RoomOrderDetail(ctx, parent, coachBookingKind())
    {
        setObjectName(QStringLiteral("FrmCs_TeacherOrderDetail"));
    }
};

} // namespace lumba::customer
