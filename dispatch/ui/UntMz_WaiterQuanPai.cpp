/*
 * Builds the circle-plate dialog, giving the base class its object name and caption and false as
 * its last argument.
 */
#include "dispatch/ui/UntMz_WaiterQuanPai.h"

namespace lumba::dispatch {

TFrmMz_WaiterQuanPai::TFrmMz_WaiterQuanPai(AppContext &ctx, QWidget *parent)
    : CirclePlateDialog(ctx, parent, QStringLiteral("FrmMz_WaiterQuanPai"), QStringLiteral("技师圈牌"), false)
{
}

} // namespace lumba::dispatch

#include "moc_UntMz_WaiterQuanPai.cpp"
