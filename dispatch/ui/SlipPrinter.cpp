/*
 * Supplies the dispatch area's DispatchSlipPrinter: it reads the slip line by its BuyItemLsh and
 * prints it with PrintDispatchSlip.
 */
#include "dispatch/ui/SlipPrinter.h"

#include "core/DataModules.h"
#include "dispatch/DispatchSlip.h"
#include "dispatch/ui/DispatchPrinting.h"

namespace lumba::dispatch {

namespace {

class Printer final : public DispatchSlipPrinter
{
public:
    bool printDispatchSlip(AppContext &ctx, const QString &machineName, const QString &buyItemLsh) override
    {
        const auto line = readSlipLine(ctx.db(), buyItemLsh);
        // The slip is printed only when the line was found; a missing line gives false without
        // printing.
        return line && PrintDispatchSlip(ctx, machineName, *line);
    }
};

} // namespace

std::shared_ptr<DispatchSlipPrinter> dispatchSlipPrinter()
{
    return std::make_shared<Printer>();
}

} // namespace lumba::dispatch
