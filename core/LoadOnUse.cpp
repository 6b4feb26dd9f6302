#include "core/LoadOnUse.h"
#include "core/ErrorLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <memory>

namespace lumba {

QFunctionPointer loadOnUse(const char *module, const char *function)
{
    // One library object per module for the whole run: a module is never
    // unloaded, since the objects it made may outlive any one caller.
    static QHash<QByteArray, std::shared_ptr<QLibrary>> loaded;
    std::shared_ptr<QLibrary> &lib = loaded[QByteArray(module)];
    if (!lib) {
        // Beside the executable, wherever the program's data folder is.
        const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        lib = std::make_shared<QLibrary>(QDir(dir).filePath(QString::fromLatin1(module)));
        if (!lib->load())
            logError(QStringLiteral("modules"), QStringLiteral("%1 does not load: %2").arg(QString::fromLatin1(module), lib->errorString()));
    }
    if (!lib->isLoaded())
        return nullptr;
    const QFunctionPointer f = lib->resolve(function);
    if (!f)
        logError(QStringLiteral("modules"),
                 QStringLiteral("%1 has no %2").arg(QString::fromLatin1(module), QString::fromLatin1(function)));
    return f;
}

} // namespace lumba
