// The order window's command table: which handler each command button
// (and so each command key) runs. Commands registered nowhere say that the
// function is not yet available.
#include "frontdesk/ui/UntMz_BuyItem.h"

namespace lumba::frontdesk {

void TFrmMz_BuyItem::installCommands()
{
    onCommand(QStringLiteral("btnCheckOut"), [this] { btnCheckOutClick(); });
    onCommand(QStringLiteral("btnClose"), [this] { btnCloseClick(); });
    installClockCommands();
    installLineCommands();
    installSetCommands();
}

} // namespace lumba::frontdesk
