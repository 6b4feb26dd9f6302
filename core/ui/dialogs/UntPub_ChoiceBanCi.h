#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/ShiftLookupList.h"

class QDateEdit;
class QPushButton;

namespace lumba {

class TCodeEdMlt;

// "重结帐：选择营业日或班次": the business date and cashier shift of a bill
// settled again. In and out: BuziDate ("yyyy-MM-dd") and BanCiName; out:
// Confirmed, "y" when confirmed, else empty (the two keep their input).
class TFrmPub_ChoiceBanCi : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmPub_ChoiceBanCi(AppContext &ctx, QWidget *parent = nullptr);

    QString Confirmed;

    QDateEdit *EdtBuziDate = nullptr;
    TCodeEdMlt *EdtBanCiName = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;
    TypedLookupList<SharedDialogData::Shift> *qryBanCi = nullptr;

    void btnOkClick();
    void btnCloseClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_shown = false;
};

} // namespace lumba
