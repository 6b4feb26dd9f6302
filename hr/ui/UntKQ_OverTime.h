/*
 * Declares the overtime list as AttendanceBillList specialised for OverTimeBill, with
 * TFrmKQ_OverTimeDetail as its editor.
 */
#pragma once

#include "hr/ui/AttendanceBillList.h"
#include "hr/ui/UntKQ_OverTimeDetail.h"

namespace lumba::hr {

// The overtime list ("员工加班").
class TFrmKQ_OverTime : public AttendanceBillList<OverTimeBill, TFrmKQ_OverTimeDetail>
{
    Q_OBJECT
public:
    explicit TFrmKQ_OverTime(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::hr
