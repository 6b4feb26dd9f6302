/*
 * Works out the print jobs for the dispatch and guide slips of an order line. readSlipLine loads
 * the line's fields from CY_BuyDish. slipRecord turns them into one head row of string fields,
 * shared by both templates. dispatchSlipJobs pairs that row with each slip's template and printer.
 * Printer names pass through installedOrDefault, so a name that is not among the installed
 * printers becomes empty, meaning the default printer.
 */
#include "dispatch/DispatchSlip.h"
#include "dispatch/QueueKinds.h"
#include "core/Db.h"

#include <QSqlField>

namespace lumba::dispatch {

namespace {

QSqlRecord slipRecord(const SlipLine &line, const QString &operatorName, const QDateTime &now)
{
    QSqlRecord rec;
    // The order of this list sets the column order of the head row. Every field is typed QString,
    // including the date and time formatted from now.
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("ShowOrder"), line.ShowOrder},
        {QStringLiteral("WaiterCode"), line.WaiterCode},
        {QStringLiteral("RoomDetailSN"), line.RoomDetailSN},
        {QStringLiteral("ShiftText"), slipShiftText(line)},
        {QStringLiteral("DishName"), line.DishName},
        {QStringLiteral("OperatorName"), operatorName},
        {QStringLiteral("SlipDate"), now.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("SlipTime"), now.toString(QStringLiteral("HH:mm"))},
    };
    for (const auto &[name, value] : fields) {
        QSqlField f(name, QMetaType(QMetaType::QString));
        f.setValue(value);
        rec.append(f);
    }
    return rec;
}

SlipJob slipJob(const QString &title, const QString &templateName, const QString &printer, const QSqlRecord &head)
{
    SlipJob job;
    job.jobTitle = title;
    job.printerName = printer;
    job.data.templateName = templateName;
    // Each job gets the same head record as its only head row.
    job.data.head = {head};
    return job;
}

QString installedOrDefault(const QString &name, const QStringList &installed)
{
    const QString trimmed = name.trimmed();
    // After trimming, the match is exact and case-sensitive. For example, " Prn1 " becomes "Prn1"
    // only if "Prn1" is installed; an empty or unknown name gives empty.
    return !trimmed.isEmpty() && installed.contains(trimmed) ? trimmed : QString();
}

} // namespace

std::optional<SlipLine> readSlipLine(Db &db, const QString &buyItemLsh)
{
    const std::optional<QSqlRecord> r =
        db.row(QStringLiteral("SELECT ShowOrder, WaiterCode, RoomDetailSN, NowShift, OldShift, DishName "
                              "FROM CY_BuyDish WHERE BuyItemLsh = ?"),
               {buyItemLsh});
    // No row for the key gives nullopt, and callers treat the line as gone.
    if (!r)
        return std::nullopt;
    // The values are taken by position, following the SELECT column order: ShowOrder, WaiterCode,
    // RoomDetailSN, NowShift, OldShift, DishName.
    return SlipLine{r->value(0).toString(), r->value(1).toString(), r->value(2).toString(),
                    r->value(3).toString(), r->value(4).toString(), r->value(5).toString()};
}

QString slipShiftText(const SlipLine &line)
{
    // A kept plate (LiuPai or LiuPaiJz) prints OldShift instead of its current kind.
    if (line.NowShift == ShiftKind::LiuPai || line.NowShift == ShiftKind::LiuPaiJz)
        return line.OldShift;
    return line.NowShift;
}

QString dispatchSlipPrinter(Db &db, const QString &machineName, const QString &waiterCode,
                            const QStringList &installedPrinters)
{
    // The machine name is upper-cased before it is compared with CurMachine. The join to
    // SN_WaiterRoom drops rooms no longer listed, and the lowest RowID wins when several printers
    // match.
    const QVariant name = db.scalar(
        QStringLiteral("SELECT P.PrnName FROM SN_WaiterRoomPrn P, HR_Employe E, SN_WaiterRoom R "
                       "WHERE E.EmployeSN = ? AND P.WaiterRoomID = E.WaiterRoomID AND P.CurMachine = ? "
                       "AND R.WaiterRoomID = P.WaiterRoomID ORDER BY P.RowID LIMIT 1"),
        {waiterCode, machineName.toUpper()});
    // With no matching row the scalar is null, which becomes empty text and so the default
    // printer.
    return installedOrDefault(name.toString(), installedPrinters);
}

QString guideSlipPrinter(const QString &configuredName, const QStringList &installedPrinters)
{
    return installedOrDefault(configuredName, installedPrinters);
}

QList<SlipJob> dispatchSlipJobs(Db &db, const QString &machineName, const SlipLine &line,
                                const QString &operatorName, const QDateTime &now, const SlipSettings &settings,
                                const QStringList &installedPrinters)
{
    const QSqlRecord head = slipRecord(line, operatorName, now);
    QList<SlipJob> jobs;
    jobs << slipJob(QStringLiteral("印派工单"), QStringLiteral("Mz/DispatchSlip"),
                    dispatchSlipPrinter(db, machineName, line.WaiterCode, installedPrinters), head);
    // The dispatch slip job always comes first; the guide slip job is appended only when this
    // computer asks for it.
    if (settings.printGuideSlip)
        jobs << slipJob(QStringLiteral("印领位单"), QStringLiteral("Mz/GuideSlip"),
                        guideSlipPrinter(settings.guidePrinter, installedPrinters), head);
    return jobs;
}

} // namespace lumba::dispatch
