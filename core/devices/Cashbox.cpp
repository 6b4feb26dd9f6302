#include "core/devices/Cashbox.h"

#include "core/ErrorLog.h"
#include "core/Prompter.h"

#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace lumba {

bool startDetachedProgram(const QString &program)
{
    QProcess process;
    // The program itself, no arguments: the settings' text never reaches a
    // shell or a command line of its own.
    process.setProgram(program);
    process.setArguments({});
    const QFileInfo info(program);
    if (info.isAbsolute())
        process.setWorkingDirectory(info.absolutePath());
#ifdef Q_OS_WIN
    // The drawer's program opens the drawer and ends; nothing of it is shown.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_HIDE;
    });
#endif
    return process.startDetached();
}

bool OpenCashbox(const QString &arg, const CashboxSettings &settings, Prompter &prompter, const ProgramStarter &start)
{
    if (settings.isCashbox.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) != 0) {
        if (arg.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) != 0)
            return true;
        prompter.information(QStringLiteral("先将本机参数设置中的支持钱箱操作设置为是!"));
        return false;
    }
    const QString program = settings.CashboxProgram.trimmed();
    if (program.isEmpty()) {
        prompter.information(QStringLiteral("先在本机参数设置中,指定钱箱驱动程序!"));
        return false;
    }
    if (!start || !start(program)) {
        logError(QStringLiteral("OpenCashbox"), QStringLiteral("the cash drawer program could not be started: ") + program);
        prompter.information(QStringLiteral("您没有安装钱箱或您的打印机不支持钱箱!"));
        return false;
    }
    return true;
}

} // namespace lumba
