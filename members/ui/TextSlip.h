#pragma once

#include <QString>
#include <QStringList>

namespace lumba {
class AppContext;
}

namespace lumba::members {

// Prints the small vouchers of the money dialogs as text lines straight on
// the default printer (or into the PDF folder of the settings): black bold
// text, the first line at size 13 and the others at 12, line k's top at
// 2k line heights, the height of "字" measured before printing. Returns
// the PDF file's path when printed to the PDF folder, else empty.
QString printTextSlip(AppContext &ctx, const QString &defaultPrinter, const QString &jobTitle, const QStringList &lines);

} // namespace lumba::members
