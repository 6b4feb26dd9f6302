#pragma once

#include "customer/ui/TicketTypeWindow.h"

namespace lumba::customer {

// The 套票类别 window (the members menu's "* 套票类别").
class TFrmTP_TaoPiaoType : public TicketTypeWindow
{
    Q_OBJECT
public:
    explicit TFrmTP_TaoPiaoType(AppContext &ctx, QWidget *parent = nullptr) : TicketTypeWindow(ctx, parent, TicketFamily::Ticket)
    {
        setObjectName(QStringLiteral("TFrmTP_TaoPiaoType"));
    }
};

} // namespace lumba::customer
