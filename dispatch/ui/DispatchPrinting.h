#pragma once

#include "dispatch/DispatchSlip.h"
#include "core/reports/ReportData.h"

#include <QString>

class QWidget;

namespace lumba {

class AppContext;

namespace dispatch {

// Renders the data through its template in the report folder and prints it
// as one job with the title: into the print-to-PDF folder when the settings
// name one, else on the named printer when it is installed, else on the
// default printer. With a dialog parent the operator may choose the printer
// first (not when printing goes to files). True when pages were printed.
bool printReportJob(AppContext &ctx, const ReportData &data, const QString &printerName, const QString &jobTitle,
                    QWidget *dialogParent = nullptr);

// Prints the dispatch slip of a line on the printer of the technician's
// rest room at this computer, then the guide slip when this computer asks
// for it (PrintGuideSlip). machineName is this computer's upper-case name.
// No messages; false when a slip could not be printed. DbError passes on.
bool PrintDispatchSlip(AppContext &ctx, const QString &machineName, const SlipLine &line);

} // namespace dispatch
} // namespace lumba
