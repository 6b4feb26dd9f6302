#pragma once

#include "orders/OrderLine.h"

#include <QString>
#include <memory>

class QWidget;

namespace lumba {
class AppContext;
}

namespace lumba::dispatch {

// The dialogs on one technician line that the order window, the quick
// order, the set-item editor and the clock room open (the dispatch area
// provides them as a service). Each works on the caller's line.
class ServiceLineDialogs
{
public:
    virtual ~ServiceLineDialogs() = default;
    // The technician choice: "y" when a technician was put on the line (the
    // line then holds the choice and the caller posts it), "n" when left;
    // the line is then as it was. pastEntry: a service that has ended.
    virtual QString chooseTechnician(AppContext &ctx, QWidget *parent, orders::OrderLine &line, bool pastEntry) = 0;
    // The change of kind and of item: they write the line themselves and
    // leave the written line in `line`; true when it changed.
    virtual bool changeShiftKind(AppContext &ctx, QWidget *parent, orders::OrderLine &line) = 0;
    virtual bool changeServiceItem(AppContext &ctx, QWidget *parent, orders::OrderLine &line) = 0;
};

// The dispatch area's dialogs.
std::shared_ptr<ServiceLineDialogs> serviceLineDialogs();

} // namespace lumba::dispatch
