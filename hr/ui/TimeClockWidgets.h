#pragma once

#include "core/ui/RowTableModel.h"
#include "hr/TimeClockTerminals.h"

#include <memory>

namespace lumba {
class AppContext;
class TFrmPub_UntLogoForm;
class TimeClockDevice;
} // namespace lumba

namespace lumba::hr {

// What the terminal windows share: each window holds a terminal device of
// its own (the one this computer's ini file names) and its connection.

std::unique_ptr<TimeClockDevice> windowTimeClock(AppContext &ctx);

// The grid columns of registered terminals.
QList<RowColumn<TerminalRow>> terminalColumns();
inline QString terminalKey(const TerminalRow &t)
{
    return QString::number(t.RowID);
}

// The connection of a window to the terminal of the row: `emptyText` when
// no terminal is registered (row null), else "连接成功!" or "连接失败!".
void connectTold(TFrmPub_UntLogoForm &window, TimeClockDevice &device, TerminalConnection &connection,
                 const TerminalRow *row, const QString &emptyText);

} // namespace lumba::hr
