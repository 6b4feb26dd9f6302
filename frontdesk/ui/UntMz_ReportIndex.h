#pragma once

#include "frontdesk/ui/MenuIndex.h"

namespace lumba::frontdesk {

// 报表: the report menu. Its entries (named as their actions) dock the
// takings, performance, chart, member and other reports into the main
// panel or show them modally, each behind its right.
class TFrmMz_ReportIndex : public TFrmMenuIndex
{
    Q_OBJECT
public:
    explicit TFrmMz_ReportIndex(AppContext &ctx, QWidget *parent = nullptr);

    static const QList<MenuEntry> &entries();
    // The windows its entries open that no area of the program builds yet.
    static void offerWindows(WindowRegistry &windows);
};

} // namespace lumba::frontdesk
