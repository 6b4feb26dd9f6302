/*
 * Gives the shared circle-plate dialog its cancelling name and title, passing true as the base's
 * last argument.
 */
#include "dispatch/ui/UntMz_WaiterFanQuanPai.h"

namespace lumba::dispatch {

TFrmMz_WaiterFanQuanPai::TFrmMz_WaiterFanQuanPai(AppContext &ctx, QWidget *parent)
    : CirclePlateDialog(ctx, parent, QStringLiteral("FrmMz_WaiterFanQuanPai"), QStringLiteral("技师圈牌取消"), true)
{
}

} // namespace lumba::dispatch

#include "moc_UntMz_WaiterFanQuanPai.cpp"
