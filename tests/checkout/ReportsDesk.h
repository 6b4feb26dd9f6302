#pragma once

// A manager's workstation on a fresh sample store, logged in as the
// administrator, that shows report windows as the report menu docks them
// and sends printing to PDF files.
#include "core/Environment.h"
#include "core/GridExport.h"
#include "core/IniFile.h"
#include "tests/fixtures/SampleStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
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
    // Answers the export dialog that the next action opens: a text file
    // (tab-separated) of the given name in the test's folder. Returns its
    // path.
    QString answerExportAsText(const QString &name)
    {
        const QString path = QDir(testDb.dir()).filePath(name);
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            dialog->selectNameFilter(exportFilter().split(QStringLiteral(";;")).first());
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll->start(10);
        return exportFileName(path, ExportFormat::Text);
    }
    static QString fileText(const QString &path)
    {
        QFile f(path);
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
