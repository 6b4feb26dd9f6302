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

    QComboBox *PerCbxShift = nullptr;

    void btnOKClick() override;
    void btnPerOKClick() override;

protected:
    void firstShow() override;
};

} // namespace lumba::dispatch
