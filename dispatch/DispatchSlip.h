#pragma once

#include "core/reports/ReportData.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {
class Db;
}

// The dispatch slip ("派工单") that sends a technician to his guest, and
// the guide slip ("领位单") that goes with it on request. Both are report
// templates in ReportFile/Mz; this part works out what they say and on
// which printer they come out, the screens print them.
namespace lumba::dispatch {

// What the slips print of an order line (CY_BuyDish).
struct SlipLine
{
    QString ShowOrder;
    QString WaiterCode;
    QString RoomDetailSN;
    QString NowShift;
    QString OldShift;
    QString DishName;
};

// The line of that key as it stands in the database; none when it is gone.
std::optional<SlipLine> readSlipLine(Db &db, const QString &buyItemLsh);

// The kind a slip shows: for a kept plate (留牌, 留牌加钟) whether it is
// inside or outside (OldShift), otherwise NowShift.
QString slipShiftText(const SlipLine &line);

// This computer's slip settings (its SN_LocalConfig row).
struct SlipSettings
{
    bool printGuideSlip = false; // isPrintWaiterPFD "y"
    QString guidePrinter;        // WaiterPFDPrintName
};

// One print job of a slip.
struct SlipJob
{
    QString jobTitle;    // "印派工单" or "印领位单"
    QString printerName; // empty: the default printer
    ReportData data;     // the template and its one head row
};

// The printer of the technician's rest room at this computer
// (SN_WaiterRoomPrn of his HR_Employe.WaiterRoomID and the machine name,
// the room still in SN_WaiterRoom), trimmed; empty, meaning the default
// printer, when there is no such row or the printer is not installed.
QString dispatchSlipPrinter(Db &db, const QString &machineName, const QString &waiterCode,
                            const QStringList &installedPrinters);
// The guide printer when it is installed, else empty (the default printer).
QString guideSlipPrinter(const QString &configuredName, const QStringList &installedPrinters);

// The jobs that printing the dispatch slip of a line runs: the dispatch
// slip, then the guide slip when this computer asks for it. The head row
// holds ShowOrder, WaiterCode, RoomDetailSN, ShiftText, DishName,
// OperatorName, SlipDate ("yyyy-MM-dd") and SlipTime ("HH:mm").
QList<SlipJob> dispatchSlipJobs(Db &db, const QString &machineName, const SlipLine &line,
                                const QString &operatorName, const QDateTime &now, const SlipSettings &settings,
                                const QStringList &installedPrinters);

} // namespace lumba::dispatch
