#pragma once

#include <QString>

namespace lumba {

// The computer name as the workstation key: host name upper-cased (a-z
// only), at most 15 characters, "QUILBETSOFT" when none can be had.
// LUMBA_COMPUTERNAME overrides it, so that one PC can act as two workstations.
QString GetCurPosName();
QString GetMachineName();

// The folder of the program file, also before the application object
// exists; tests and scripts may point it elsewhere.
QString programDir();
void setProgramDir(const QString &dir);

QString iniPath();
// ReadIniString: the key's value in Quilbet.ini of the program folder, empty when absent.
QString ReadIniString(const QString &section, const QString &key);
// False for a file name that the file system would not take as typed: an
// empty one, one with a NUL, which the system would cut short there, or one
// that does not come back unchanged from the file-name encoding (a lone
// surrogate, say): each would write a file of another name, which later
// steps could then neither rename nor remove by the name they were given.
bool isUsableFileName(const QString &path);

// The program folder followed by "/SkinEngine/" and the file name.
QString SkinFilePath(const QString &fileName);

} // namespace lumba
