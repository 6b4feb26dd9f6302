#pragma once

#include "customer/ui/TicketTypeWindow.h"

namespace lumba::customer {

// The 套券类别 window (the members menu's "* 套券类别").
class TFrmTP_TaoQuanType : public TicketTypeWindow
{
    Q_OBJECT
public:
    explicit TFrmTP_TaoQuanType(AppContext &ctx, QWidget *parent = nullptr) : TicketTypeWindow(ctx, parent, TicketFamily::Coupon)
    {
        setObjectName(QStringLiteral("TFrmTP_TaoQuanType"));
    }
};

} // namespace lumba::customer
