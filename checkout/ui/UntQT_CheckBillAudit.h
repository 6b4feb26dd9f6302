#pragma once

#include "checkout/SettledBillLists.h"
#include "core/ui/Pub_BaseWindows.h"

#include <functional>
#include <optional>

namespace lumba::checkout {

class CheckBillAuditView;

// "帐单核查表": the back office's list of the calendar day's settled bills,
// with filter and export.
class TFrmQT_CheckBillAudit : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmQT_CheckBillAudit(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmQT_CheckBillAudit() override;

    CheckBillAuditView *view = nullptr;
    SettledBillQuery DefaultStatement;

    // "导出", "单据查询", "退出".
    void btnAddClick();
    void btnDelClick();
    void BtnExitClick();

    // The filter dialog; tests put their own answer in.
    std::function<std::optional<SettledBillQuery>()> askFilter;

protected:
    void firstShow() override;
};

} // namespace lumba::checkout
