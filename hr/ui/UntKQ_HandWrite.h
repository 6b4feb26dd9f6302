/*
 * Declares the hand-punch list as the shared attendance bill list over HandWriteBill rows, edited
 * with TFrmKQ_HandWriteDetail.
 */
#pragma once

#include "hr/ui/AttendanceBillList.h"
#include "hr/ui/UntKQ_HandWriteDetail.h"

namespace lumba::hr {

// The hand-punch list ("手工签卡").
class TFrmKQ_HandWrite : public AttendanceBillList<HandWriteBill, TFrmKQ_HandWriteDetail>
{
    Q_OBJECT
public:
    explicit TFrmKQ_HandWrite(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::hr
