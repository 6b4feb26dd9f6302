#pragma once

#include "core/IniFile.h"

#include <QString>

namespace lumba {

// The serial device behind a Windows-style port number ("com1" is 1).
// Section "SerialPorts" of Quilbet.ini may name it (com1=/dev/ttyUSB0);
// otherwise com1 to com4 are /dev/ttyS0 to /dev/ttyS3.
QString serialDeviceForCom(const IniFile &ini, int comNumber);

} // namespace lumba
