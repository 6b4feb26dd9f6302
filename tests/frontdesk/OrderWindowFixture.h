#pragma once

// The order window as the console opens it, for the screen tests.
#include "frontdesk/ui/UntMz_BuyItem.h"

#include <memory>

namespace lumba::test {

// The order window on a bill, opened from the given place (empty: as after
// an opening), shown at 1024 x 768; the test owns it.
inline std::unique_ptr<frontdesk::TFrmMz_BuyItem> showOrderWindow(AppContext &ctx, const QString &ktsn, const QString &room)
{
    auto w = std::make_unique<frontdesk::TFrmMz_BuyItem>(ctx);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->OpenKTSN = ktsn;
    w->OpenRoomDetailSN = room;
    w->resize(1024, 768);
    w->show();
    return w;
}

} // namespace lumba::test
