#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace lumba {
class AppContext;
}

namespace lumba::dispatch {

// Prints the dispatch slip of a technician line as it stands in the
// database, for the screens of other areas that offer the command (the
// dispatch area provides it as a service). False when the line is gone or
// a slip could not be printed; no messages. DbError passes on.
class DispatchSlipPrinter
{
public:
    virtual ~DispatchSlipPrinter() = default;
    virtual bool printDispatchSlip(AppContext &ctx, const QString &machineName, const QString &buyItemLsh) = 0;
};

std::shared_ptr<DispatchSlipPrinter> dispatchSlipPrinter();

} // namespace lumba::dispatch
