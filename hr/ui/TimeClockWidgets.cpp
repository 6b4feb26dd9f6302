/*
 * Helpers shared by the terminal windows: a device built from this computer's ini settings and the
 * program folder, the column set for the terminal grid, and a connect step that reports its
 * outcome through the window's prompter.
 */
#include "hr/ui/TimeClockWidgets.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/Prompter.h"
#include "core/devices/TimeClock.h"
#include "core/ui/Pub_UntLogoForm.h"

namespace lumba::hr {

std::unique_ptr<TimeClockDevice> windowTimeClock(AppContext &ctx)
{
    return createTimeClock(ctx.ini(), programDir(), ctx.clock);
}

QList<RowColumn<TerminalRow>> terminalColumns()
{
    using T = const TerminalRow &;
    return {{QStringLiteral("机号"), [](T t) -> Cell { return t.MachineID; }},
            {QStringLiteral("机器名称"), [](T t) -> Cell { return t.MachineName; }},
            {QStringLiteral("连接方式"), [](T t) -> Cell { return t.LinkMode; }},
            {QStringLiteral("IP地址"), [](T t) -> Cell { return t.IPAddress; }},
            {QStringLiteral("端口"), [](T t) -> Cell { return t.ComNumber; }},
            {QStringLiteral("波特率"), [](T t) -> Cell { return t.LinkRate; }},
            {QStringLiteral("负责人"), [](T t) -> Cell { return t.Administrator; }}};
}

void connectTold(TFrmPub_UntLogoForm &window, TimeClockDevice &device, TerminalConnection &connection,
                 const TerminalRow *row, const QString &emptyText)
{
    // With no row there is nothing to connect to, so only emptyText is shown and the connection is
    // not touched.
    if (!row) {
        window.prompter().information(emptyText);
        return;
    }
    // Either way exactly one message is shown.
    window.prompter().information(connection.connect(device, *row) ? QStringLiteral("连接成功!")
                                                                    : QStringLiteral("连接失败!"));
}

} // namespace lumba::hr
