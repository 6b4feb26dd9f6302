#pragma once

// A manager's workstation on a fresh sample store, logged in as the
// administrator, that shows report windows as the report menu docks them
// and sends printing to PDF files.
#include "core/Environment.h"
#include "core/GridExport.h"
#include "core/IniFile.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

namespace lumba::test {

struct ReportsDesk
{
    ReportsDesk() : ws(testDb) { ws.loginAs(QStringLiteral("001")); }

    TestDb testDb;
    Workstation ws;

    Db &db() { return ws.db(); }
    AppContext &ctx() { return *ws.ctx; }

    // The window, shown and kept when it closes.
    template <typename W>
    std::unique_ptr<W> shown()
    {
        auto w = std::make_unique<W>(ctx());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // An export that writes the grid it is given as a text file (tab-
    // separated) of that name in the test's folder; fileText() reads it.
    std::function<void(const QAbstractItemModel &)> exportAsText(const QString &name)
    {
        const QString path = QDir(testDb.dir()).filePath(name);
        return [path](const QAbstractItemModel &grid) { exportModel(grid, path, ExportFormat::Text); };
    }
    QString fileText(const QString &name) const
    {
        QFile f(QDir(testDb.dir()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Printing goes to PDF files in the test's folder.
    void printToFiles()
    {
        IniFile(iniPath()).write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"),
                                 QDir(testDb.dir()).filePath(QStringLiteral("prints")));
    }
};

} // namespace lumba::test
