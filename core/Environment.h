#pragma once

#include <QString>

namespace lumba {

// The computer name as the workstation key: host name upper-cased (a-z
// only), at most 15 characters, "QUILBETSOFT" when none can be had.
// LUMBA_COMPUTERNAME overrides it, so that one PC can act as two workstations.
QString GetCurPosName();
QString GetMachineName();

// The folder of the program file; tests and scripts may point it elsewhere.
QString programDir();
void setProgramDir(const QString &dir);

QString iniPath();
// ReadIniString: the key's value in Quilbet.ini of the program folder, empty when absent.
QString ReadIniString(const QString &section, const QString &key);
// False for a file name that the file system would not take as typed: an
// empty one, or one with a NUL, which the system would cut short there and
// so write a file of another name.
bool isUsableFileName(const QString &path);

// The program folder followed by "/SkinEngine/" and the file name.
QString SkinFilePath(const QString &fileName);

} // namespace lumba
