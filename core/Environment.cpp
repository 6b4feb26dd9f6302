#include "core/Environment.h"
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace lumba {

namespace {
QString &programDirOverride()
{
    static QString dir;
    return dir;
}
} // namespace

QString GetCurPosName()
{
    QString name = qEnvironmentVariable("LUMBA_COMPUTERNAME");
    if (name.isEmpty())
        name = QSysInfo::machineHostName();
    // Only the host part of a fully qualified name, as the OS names the PC.
    name = name.section(QLatin1Char('.'), 0, 0);
    if (name.isEmpty())
        return QStringLiteral("QUILBETSOFT");
    QString out;
    for (QChar c : name.left(15))
        out.append(c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c);
    return out;
}

QString GetMachineName()
{
    return GetCurPosName();
}

QString programDir()
{
    if (!programDirOverride().isEmpty())
        return programDirOverride();
    const QString env = qEnvironmentVariable("LUMBA_PROGRAM_DIR");
    if (!env.isEmpty())
        return env;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (a program that starts its
    // database connection first): the folder of the running executable,
    // as the application object would answer.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

void setProgramDir(const QString &dir)
{
    programDirOverride() = dir;
}

QString iniPath()
{
    return QDir(programDir()).filePath(QStringLiteral("Quilbet.ini"));
}

QString ReadIniString(const QString &section, const QString &key)
{
    return IniFile(iniPath()).read(section, key, QString());
}

bool isUsableFileName(const QString &path)
{
    return !path.trimmed().isEmpty() && !path.contains(QChar(0))
           && QFile::decodeName(QFile::encodeName(path)) == path;
}

QString SkinFilePath(const QString &fileName)
{
    return programDir() + QStringLiteral("/SkinEngine/") + fileName;
}

} // namespace lumba
