/*
 * Builds Qt's non-native file dialogs with an icon provider that judges files by their names only.
 * Every file gets the generic file icon and a kind taken from its extension, and custom directory
 * icons are turned off. SafeFileDialog starts at the root path and moves to the wanted folder in
 * startAt. The choose functions set the mode and start folder, run the dialog modally, and return
 * the first selected path or an empty string.
 */
#include "core/ui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace lumba {

namespace {

// Icons and kinds from the names alone: a file with a kind not known by its
// extension is a plain file, never opened to find out.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(Folder);
        return QFileIconProvider::icon(File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        // MatchExtension consults the name only, and an unregistered extension yields the default
        // type, which is handled below. E.g. if ".qqq" is unregistered, "a.qqq" shows "qqq 文件",
        // and a name with no extension shows "文件".
        const QMimeType kind = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        if (!kind.isDefault())
            return kind.comment();
        return info.suffix().isEmpty() ? QStringLiteral("文件") : info.suffix() + QStringLiteral(" 文件");
    }
};

NameOnlyIconProvider &nameOnlyProvider()
{
    // One static provider is shared by every dialog, so it outlives each dialog that holds a
    // pointer to it.
    static NameOnlyIconProvider provider;
    return provider;
}

} // namespace

void readNoFileContents(QFileDialog &dialog)
{
    // The dialog is non-native so that its listing goes through the provider set below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&nameOnlyProvider());
}

SafeFileDialog::SafeFileDialog(QWidget *parent, const QString &caption, const QString &filter)
    : QFileDialog(parent, caption, QDir::rootPath(), filter)
{
    readNoFileContents(*this);
}

void SafeFileDialog::startAt(const QString &dir)
{
    // An empty dir means the current working directory.
    const QFileInfo info(dir.isEmpty() ? QDir::currentPath() : dir);
    // A folder is opened as it is. Anything else is treated as a file name: its folder is opened
    // and the name is proposed, even when no such file exists.
    if (dir.isEmpty() || info.isDir()) {
        setDirectory(info.absoluteFilePath());
        return;
    }
    setDirectory(info.absolutePath());
    selectFile(info.fileName());
}

QString SafeFileDialog::chosen()
{
    // The dialog runs modally; a cancel or an empty selection gives an empty string.
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    return selectedFiles().first();
}

QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    SafeFileDialog d(parent, caption, filter);
    d.setFileMode(QFileDialog::ExistingFile);
    d.startAt(dir);
    return d.chosen();
}

QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    SafeFileDialog d(parent, caption, filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.startAt(dir);
    return d.chosen();
}

QString chooseFolder(QWidget *parent, const QString &caption, const QString &dir, bool showFiles)
{
    SafeFileDialog d(parent, caption, QString());
    d.setFileMode(QFileDialog::Directory);
    // Files are listed alongside folders only when showFiles is true.
    d.setOption(QFileDialog::ShowDirsOnly, !showFiles);
    d.startAt(dir);
    return d.chosen();
}

} // namespace lumba
