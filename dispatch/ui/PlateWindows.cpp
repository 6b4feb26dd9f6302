#include "dispatch/ui/PlateWindows.h"
#include "core/Module.h"
#include "dispatch/ui/UntHR_WaierBreakHistory.h"
#include "dispatch/ui/UntHR_WaiterBreak.h"
#include "dispatch/ui/UntHR_WaiterBzBdDetail.h"
#include "dispatch/ui/UntHR_WaiterOverTimeDetail.h"
#include "dispatch/ui/UntMz_BanCiGuaPai.h"
#include "dispatch/ui/UntMz_BanCiLuoPai.h"
#include "dispatch/ui/UntMz_ChangeBanCiShift.h"
#include "dispatch/ui/UntMz_ChangeWaiterBanCiShift.h"
#include "dispatch/ui/UntMz_HandPaiZhong.h"
#include "dispatch/ui/UntMz_HandStopPai.h"
#include "dispatch/ui/UntMz_WaiterDiaoPai.h"
#include "dispatch/ui/UntMz_WaiterFanQuanPai.h"
#include "dispatch/ui/UntMz_WaiterQuanPai.h"
#include "dispatch/ui/UntMz_WaiterTiaoPai.h"
#include "dispatch/ui/UntMz_WaterGroupBanCi.h"

namespace lumba::dispatch {

namespace {

template <typename Window>
void add(WindowRegistry &windows, const char *name)
{
    windows.add(QString::fromLatin1(name), [](AppContext &ctx, QWidget *parent) -> QWidget * { return new Window(ctx, parent); });
}

} // namespace

void registerPlateWindows(WindowRegistry &w)
{
    add<TFrmMz_WaterGroupBanCi>(w, "TFrmMz_WaterGroupBanCi");
    add<TFrmMz_BanCiGuaPai>(w, "TFrmMz_BanCiGuaPai");
    add<TFrmMz_BanCiLuoPai>(w, "TFrmMz_BanCiLuoPai");
    add<TFrmMz_WaiterDiaoPai>(w, "TFrmMz_WaiterDiaoPai");
    add<TFrmMz_WaiterTiaoPai>(w, "TFrmMz_WaiterTiaoPai");
    add<TFrmMz_HandPaiZhong>(w, "TFrmMz_HandPaiZhong");
    add<TFrmMz_HandStopPai>(w, "TFrmMz_HandStopPai");
    add<TFrmMz_WaiterQuanPai>(w, "TFrmMz_WaiterQuanPai");
    add<TFrmMz_WaiterFanQuanPai>(w, "TFrmMz_WaiterFanQuanPai");
    add<TFrmMz_ChangeBanCiShift>(w, "TFrmMz_ChangeBanCiShift");
    add<TFrmMz_ChangeWaiterBanCiShift>(w, "TFrmMz_ChangeWaiterBanCiShift");
    add<TFrmHR_WaiterBzBdDetail>(w, "TFrmHR_WaiterBzBdDetail");
    add<TFrmHR_WaiterOverTimeDetail>(w, "TFrmHR_WaiterOverTimeDetail");
    add<TFrmHR_WaiterBreak>(w, "TFrmHR_WaiterBreak");
    add<TFrmHR_WaierBreakHistory>(w, "TFrmHR_WaierBreakHistory");
}

} // namespace lumba::dispatch
