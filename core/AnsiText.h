#pragma once

#include <QByteArray>
#include <QString>

namespace lumba {

// Text for a file that a Chinese Windows program reads in its ANSI code
// page (a bank's import, say): code page 936 (GBK), and GB 18030, which
// extends GBK, for the few characters GBK lacks, so nothing becomes "?".
// The same bytes whatever the locale of this machine; no byte-order mark.
QByteArray toAnsiText(const QString &text);

} // namespace lumba
