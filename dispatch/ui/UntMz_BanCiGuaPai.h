#pragma once

#include "dispatch/ui/ShiftAndListDialog.h"

namespace lumba::dispatch {

// "技师挂牌": hangs a whole shift of one queue ("班次挂牌", PgDn) or listed
// technicians at the tail of one queue ("个体挂牌", Enter).
class TFrmMz_BanCiGuaPai : public ShiftAndListDialog
{
    Q_OBJECT
public:
    explicit TFrmMz_BanCiGuaPai(AppContext &ctx, QWidget *parent = nullptr);

    QComboBox *CbxBanCi = nullptr;
    QComboBox *CbxShift = nullptr;
    QComboBox *PerCbxShift = nullptr;
    QLineEdit *EdtWaiterCode = nullptr;

    void btnOKClick() override;
    void btnPerOKClick() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_shown = false;
};

} // namespace lumba::dispatch
