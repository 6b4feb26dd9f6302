#pragma once

#include "dispatch/ui/ShiftAndListDialog.h"

namespace lumba::dispatch {

// "技师落牌": drops a whole shift of one queue ("班次落牌", PgDn) or listed
// technicians out of every queue ("个体落牌", Enter).
class TFrmMz_BanCiLuoPai : public ShiftAndListDialog
{
    Q_OBJECT
public:
    explicit TFrmMz_BanCiLuoPai(AppContext &ctx, QWidget *parent = nullptr);

    QCheckBox *EdtCheckBox = nullptr;

    void btnOKClick() override;
    void btnPerOKClick() override;

protected:
    void firstShow() override;
};

} // namespace lumba::dispatch
