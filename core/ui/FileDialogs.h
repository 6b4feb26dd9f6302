#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

namespace lumba {

// The program's file dialogs: Qt's own (its texts in Chinese), telling
// files apart by their names only. A dialog that looks into a file to tell
// its kind opens and closes it, and closing any handle of the database
// file drops every record lock this program holds on it (such locks belong
// to the process, not to the handle): the kiosk or the announcer sharing
// the database could then take the file over under the desk, and what the
// desk writes from then on would be lost to them. The program's folder,
// where the database lives, is where the dialogs start.

// Makes a dialog one of those. A dialog lists its folder as soon as it is
// made, so this is for one that has listed no folder holding a database
// yet; SafeFileDialog below is made so.
void readNoFileContents(QFileDialog &dialog);

// A dialog of the program: it lists the root folder, which holds no
// database, until startAt gives it its folder.
class SafeFileDialog : public QFileDialog
{
public:
    SafeFileDialog(QWidget *parent, const QString &caption, const QString &filter);
    // A folder, or a file name (with or without its folder) to propose; the
    // program's folder when empty.
    void startAt(const QString &dir);
    // The file or folder chosen; empty when the operator cancels.
    QString chosen();
};

// A file to open, a file to save (dir may carry a proposed file name) and
// a folder (listed with or without its files); empty when the operator
// cancels.
QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
QString chooseFolder(QWidget *parent, const QString &caption, const QString &dir, bool showFiles = false);

} // namespace lumba
