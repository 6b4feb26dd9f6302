#pragma once

#include "dispatch/ui/CirclePlateDialog.h"

namespace lumba::dispatch {

// "技师圈牌取消": frees circled plates: a whole shift or listed technicians.
class TFrmMz_WaiterFanQuanPai : public CirclePlateDialog
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterFanQuanPai(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::dispatch
