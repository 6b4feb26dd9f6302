#pragma once

#include "checkout/SettledBillLists.h"
#include "core/dialogs/SupervisorAudit.h"
#include "core/ui/Pub_BaseWindows.h"

#include <functional>

class QPushButton;

namespace lumba::checkout {

class CheckBillAuditView;

// The front desk's list of the business day's settled bills, opened from
// the console: reprint, filter, settle a bill again, change its tip,
// invoice and gift-coupon amounts.
class TFrmMz_CheckBillAudit : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmMz_CheckBillAudit(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmMz_CheckBillAudit() override;

    CheckBillAuditView *view = nullptr;
    QPushButton *btnReCheckoutButton = nullptr;
    QPushButton *btnQuit = nullptr;
    // The statement the list returns to after an amount change.
    SettledBillQuery DefaultStatement;

    // "补印单据", "单据查询", "重结帐", "余额小费/发票/赠劵", "退出".
    void btnAddClick();
    void btnDelClick();
    void btnReCheckout();
    void BtnExitClick();
    void btnQuitClick();

    // What the buttons open; the program shows the real windows, tests
    // put their own in. The checkout gets the bill and the supervisor who
    // allowed it (empty when the operator needed none).
    std::function<AuditOutcome(const QString &code)> askSupervisor;
    std::function<void(const QString &ktsn, const QString &auditor)> openCheckout;
    std::function<void(const QString &cksn)> openFeeDialog;
    std::function<void(const QString &ktsn)> openBillPreview;
    std::function<std::optional<SettledBillQuery>()> askFilter;

protected:
    void firstShow() override;

private:
    void FormShow();
};

} // namespace lumba::checkout
