#pragma once

#include "frontdesk/ui/MenuIndex.h"

namespace lumba::frontdesk {

// 项目: the item setup menu. Its entries dock the catalogue and stock
// set-up screens into the main panel (the ingredients are shown modally),
// each behind its right; the groups fold open and shut.
class TFrmQT_ProductIndex : public TFrmMenuIndex
{
    Q_OBJECT
public:
    explicit TFrmQT_ProductIndex(AppContext &ctx, QWidget *parent = nullptr);

    using Entry = MenuEntry;
    static const QList<Entry> &entries();
};

} // namespace lumba::frontdesk
