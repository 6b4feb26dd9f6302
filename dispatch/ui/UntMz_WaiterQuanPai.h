#pragma once

#include "dispatch/ui/CirclePlateDialog.h"

namespace lumba::dispatch {

// "技师圈牌": circles free plates (hung but absent): a whole shift or listed technicians.
class TFrmMz_WaiterQuanPai : public CirclePlateDialog
{
    Q_OBJECT
public:
    explicit TFrmMz_WaiterQuanPai(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::dispatch
