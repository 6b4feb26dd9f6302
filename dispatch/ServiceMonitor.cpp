/*
 * Watches technicians' timed service lines in CY_BuyDish and the service-start notices in
 * SN_WaiterShiftControl. measureServiceMinutes must run before searchMonitor, because the monitor
 * lists filter on the RealTimeMuch and DelayTimeMuch it writes. Both searches select the same
 * columns and map them into ServiceLineRow through lineFrom. The report builders turn those rows
 * into a head record and one detail record per row for the print templates.
 */
#include "dispatch/ServiceMonitor.h"
#include "dispatch/ReportRecords.h"
#include "dispatch/DispatchSettings.h"
#include "core/BusinessDate.h"
#include "core/Clock.h"
#include "core/Db.h"

#include <QSqlField>

namespace lumba::dispatch {

namespace {

// Shared by both searches. lineFrom reads these columns by name, so their order here does not
// matter.
const QString kMonitorLineColumns = QStringLiteral(
    "BuyItemLsh, ShowOrder, WaiterCode, RoomDetailName, WaiterPzTime, SvrStartTime, SvrEndTime, NowShift, DishName, "
    "AdminName, BuyDishDate, BusinessDate, CheckoutDate, KTSN, WaiterPayMoney, FeeMoney, isCheckOut");

// Maps one row by column name. Minutes is filled only when the query selected it, so the service
// lines view keeps the default 0.
ServiceLineRow lineFrom(const QSqlRecord &r)
{
    auto t = [&r](const char *c) { return r.value(QLatin1String(c)).toString(); };
    ServiceLineRow row;
    row.BuyItemLsh = t("BuyItemLsh");
    row.ShowOrder = r.value(QStringLiteral("ShowOrder")).toLongLong();
    row.WaiterCode = t("WaiterCode");
    row.RoomDetailName = t("RoomDetailName");
    row.WaiterPzTime = t("WaiterPzTime");
    row.SvrStartTime = t("SvrStartTime");
    row.SvrEndTime = t("SvrEndTime");
    row.NowShift = t("NowShift");
    row.DishName = t("DishName");
    row.AdminName = t("AdminName");
    row.BuyDishDate = t("BuyDishDate");
    row.BusinessDate = t("BusinessDate");
    row.CheckoutDate = t("CheckoutDate");
    row.KTSN = t("KTSN");
    row.WaiterPayMoney = Money::fromVariant(r.value(QStringLiteral("WaiterPayMoney")));
    row.FeeMoney = Money::fromVariant(r.value(QStringLiteral("FeeMoney")));
    row.isCheckOut = t("isCheckOut");
    // Only the monitor queries alias their measured expression as Minutes.
    if (r.indexOf(QStringLiteral("Minutes")) >= 0)
        row.Minutes = r.value(QStringLiteral("Minutes")).toDouble();
    return row;
}

// Lines of one monitor list: the common conditions, the list's own
// condition on `minutes` and the threshold.
QList<ServiceLineRow> monitorRows(Db &db, const ServiceSearch &search, const QString &ended, const QString &minutes,
                                  int threshold)
{
    // %2 appears twice: once as the selected Minutes and once in the threshold test, so the listed
    // value is exactly what was compared. %3 adds the list's own status condition.
    QString sql = QStringLiteral("SELECT %1, %2 AS Minutes FROM CY_BuyDish WHERE isNeedWaiter = 'y' AND isCancel = 'n' "
                                 "AND isTime = 'y' %3 AND BusinessDate >= ? AND BusinessDate <= ? AND %2 >= ?")
                      .arg(kMonitorLineColumns, minutes, ended);
    // Bound in the order of the placeholders. The optional technician condition comes last in the
    // text, so its value is appended last.
    QVariantList params{search.fromDate, search.toDate, threshold};
    if (!search.waiterCode.isEmpty()) {
        sql += QStringLiteral(" AND WaiterCode = ?");
        params << search.waiterCode;
    }
    // Sorting by code first groups each technician's lines together, in the order they were made.
    sql += QStringLiteral(" ORDER BY WaiterCode, ShowOrder");
    QList<ServiceLineRow> out;
    for (const QSqlRecord &r : db.rows(sql, params))
        out << lineFrom(r);
    return out;
}

QSqlRecord headRecord(const QString &title, const QString &minutesCaption, const ServiceSearch &search)
{
    QSqlRecord head;
    head.append(textField(QStringLiteral("Title"), title));
    head.append(textField(QStringLiteral("MinutesCaption"), minutesCaption));
    head.append(textField(QStringLiteral("FromDate"), search.fromDate));
    head.append(textField(QStringLiteral("ToDate"), search.toDate));
    return head;
}

// Text fields first, then the three numbers. Money values go in as their text form.
QSqlRecord detailRecord(const ServiceLineRow &row)
{
    QSqlRecord rec;
    const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("WaiterCode"), row.WaiterCode},     {QStringLiteral("RoomDetailName"), row.RoomDetailName},
        {QStringLiteral("WaiterPzTime"), row.WaiterPzTime}, {QStringLiteral("SvrStartTime"), row.SvrStartTime},
        {QStringLiteral("SvrEndTime"), row.SvrEndTime},     {QStringLiteral("NowShift"), row.NowShift},
        {QStringLiteral("DishName"), row.DishName},         {QStringLiteral("AdminName"), row.AdminName},
        {QStringLiteral("BuyDishDate"), row.BuyDishDate},   {QStringLiteral("BusinessDate"), row.BusinessDate},
        {QStringLiteral("CheckoutDate"), row.CheckoutDate}, {QStringLiteral("KTSN"), row.KTSN},
        {QStringLiteral("Remark"), row.remark()},
    };
    for (const auto &[name, value] : texts)
        rec.append(textField(name, value));
    rec.append(numberField(QStringLiteral("Minutes"), row.Minutes));
    rec.append(numberField(QStringLiteral("WaiterPayMoney"), row.WaiterPayMoney.toString()));
    rec.append(numberField(QStringLiteral("FeeMoney"), row.FeeMoney.toString()));
    return rec;
}

} // namespace

QString ServiceLineRow::remark() const
{
    // Only the exact value "n" gives the remark; "y", empty or any other value gives an empty
    // text.
    return isCheckOut == QLatin1String("n") ? QStringLiteral("未结帐") : QString();
}

const QList<ServiceLineRow> &MonitorLists::list(MonitorList which) const
{
    switch (which) {
    case MonitorList::EarlyEnd: return earlyEnd;
    case MonitorList::LateEnd: return lateEnd;
    // LateStart leaves the switch and shares the fallback return with any value the switch does
    // not name.
    case MonitorList::LateStart: break;
    }
    return lateStart;
}

void measureServiceMinutes(Db &db, const Clock &clock)
{
    // Both passes commit together; a failure in either leaves no measured minutes written.
    Db::Transaction tx(db);
    // RealTimeMuch 0 marks a line as not yet measured. A line whose measured served time is itself
    // 0 therefore matches again on later runs.
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT BuyItemLsh, WaiterPzTime, SvrStartTime, SvrEndTime FROM CY_BuyDish "
                                "WHERE isNeedWaiter = 'y' AND isCancel = 'n' AND isTime = 'y' AND Status = '2' "
                                "AND RealTimeMuch = 0 ORDER BY ShowOrder"))) {
        const QString called = r.value(1).toString().trimmed();
        const QString start = r.value(2).toString().trimmed();
        const QString end = r.value(3).toString().trimmed();
        double served = 0;
        double delay = 0;
        // All three times are needed. Otherwise both values stay 0, which still marks the line
        // measured only if served is non-zero.
        if (!called.isEmpty() && !start.isEmpty() && !end.isEmpty()) {
            served = MinutesBetween(start, end);
            delay = MinutesBetween(called, start);
        }
        // RealTimeMuch = 0 is checked again in the update, so a line that another run measured
        // after this select is not overwritten.
        db.exec(QStringLiteral("UPDATE CY_BuyDish SET RealTimeMuch = ?, DelayTimeMuch = ? "
                               "WHERE BuyItemLsh = ? AND RealTimeMuch = 0"),
                {served, delay, r.value(0)});
    }

    // Formatted as "HH:mm" like the stored times; it stands in as the end of the delay for a
    // notice whose service has not started.
    const QString now = clock.now().toString(QStringLiteral("HH:mm"));
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT ShowOrder, WaiterPzTime, BuyDishTime, SvrStartTime, Status "
                                "FROM SN_WaiterShiftControl WHERE OldShift = 'NO' ORDER BY ShowOrder"))) {
        const QString called = r.value(1).toString().trimmed();
        const QString ordered = r.value(2).toString().trimmed();
        const QString start = r.value(3).toString().trimmed();
        const QString status = r.value(4).toString();
        double delay = 0;
        // A notice called at "00:00" or with no order time keeps delay 0. A started notice
        // measures call to start, an unstarted one call to now.
        if (!called.isEmpty() && called != QLatin1String("00:00") && !ordered.isEmpty())
            delay = MinutesBetween(called, start.isEmpty() ? now : start);
        // Only notices in Status "y" or "c" become "YES". That drops them from later runs, while
        // the rest stay "NO" and have their delay recomputed each time.
        const bool taken = status == QLatin1String("y") || status == QLatin1String("c");
        db.exec(QStringLiteral("UPDATE SN_WaiterShiftControl SET DelayTimeMuch = ?, OldShift = ? WHERE ShowOrder = ?"),
                {delay, taken ? QStringLiteral("YES") : QStringLiteral("NO"), r.value(0)});
    }
    tx.commit();
}

MonitorLists searchMonitor(Db &db, const ServiceSearch &search)
{
    const DispatchSettings s = DispatchSettings::read(db);
    const QString ended = QStringLiteral("AND Status = '2'");
    // Ordered length in minutes, computed in SQL. For example, TimeMuch 45 with Number 2 is 90.
    const QString ordered = QStringLiteral("TimeMuch * Number");
    MonitorLists lists;
    // Early end is ordered minus served. For example, ordered 90 with RealTimeMuch 80 gives 10,
    // listed when TouZhongTimeMuch is at most 10.
    lists.earlyEnd = monitorRows(db, search, ended, QStringLiteral("(%1 - RealTimeMuch)").arg(ordered),
                                 s.TouZhongTimeMuch());
    // Late end is served minus ordered. For example, RealTimeMuch 100 against ordered 90 gives 10,
    // compared with PaoZhongTimeMuch.
    lists.lateEnd = monitorRows(db, search, ended, QStringLiteral("(RealTimeMuch - %1)").arg(ordered),
                                s.PaoZhongTimeMuch());
    // Late start has no Status condition: it takes every line whose clock was started and compares
    // DelayTimeMuch with its own threshold.
    lists.lateStart = monitorRows(db, search, QStringLiteral("AND WaiterQiZhongFlag = 'y'"),
                                  QStringLiteral("DelayTimeMuch"), s.DelayTimeMuch());
    return lists;
}

QList<ServiceLineRow> searchServiceLines(Db &db, const ServiceSearch &search)
{
    QString sql = QStringLiteral("SELECT %1 FROM CY_BuyDish WHERE isCancel = 'n' AND isNeedWaiter = 'y' "
                                 "AND BusinessDate >= ? AND BusinessDate <= ? AND COALESCE(WaiterCode, '') = ?")
                      .arg(kMonitorLineColumns);
    // Without settledOnly, settled and unsettled lines are both listed.
    if (search.settledOnly)
        sql += QStringLiteral(" AND isCheckOut = 'y'");
    sql += QStringLiteral(" ORDER BY ShowOrder");
    QList<ServiceLineRow> out;
    // A null text would bind as NULL and match nothing; no code means "".
    const QString code = search.waiterCode.isEmpty() ? QStringLiteral("") : search.waiterCode;
    // COALESCE makes lines with a NULL WaiterCode match the empty code, so they appear when no
    // technician is given.
    for (const QSqlRecord &r : db.rows(sql, {search.fromDate, search.toDate, code}))
        out << lineFrom(r);
    return out;
}

std::optional<QString> waiterOfShiftCard(Db &db, const QString &cardCode)
{
    // An empty box is no card: it must not find whoever has no card.
    if (cardCode.trimmed().isEmpty())
        return std::nullopt;
    // When several employees share one card code, the ordering makes the lowest EmployeSN the
    // answer every time.
    const std::optional<QSqlRecord> r = db.row(
        QStringLiteral("SELECT EmployeSN FROM HR_Employe WHERE ShiftCardCode = ? ORDER BY EmployeSN LIMIT 1"), {cardCode});
    if (!r)
        return std::nullopt;
    return r->value(0).toString();
}

QString monitorTitle(MonitorList which)
{
    switch (which) {
    case MonitorList::EarlyEnd: return QStringLiteral("技师提前回牌偷钟监控表");
    case MonitorList::LateEnd: return QStringLiteral("技师延迟回牌跑钟监控表");
    case MonitorList::LateStart: break;
    }
    // LateStart, and any value the switch does not name, falls through to this title.
    return QStringLiteral("技师起钟延时监控表");
}

QString monitorMinutesCaption(MonitorList which)
{
    switch (which) {
    case MonitorList::EarlyEnd: return QStringLiteral("偷钟(分钟)");
    case MonitorList::LateEnd: return QStringLiteral("跑钟(分钟)");
    case MonitorList::LateStart: break;
    }
    // Same fallback as monitorTitle, so title and caption always agree for LateStart.
    return QStringLiteral("延时(分钟)");
}

ReportData monitorReport(MonitorList which, const QList<ServiceLineRow> &rows, const ServiceSearch &search)
{
    ReportData data;
    data.templateName = QStringLiteral("Mz/WaiterTouZhongPaoZhong");
    data.head = {headRecord(monitorTitle(which), monitorMinutesCaption(which), search)};
    for (const ServiceLineRow &r : rows)
        data.detail << detailRecord(r);
    return data;
}

ReportData serviceLinesReport(const QList<ServiceLineRow> &rows, const ServiceSearch &search)
{
    ReportData data;
    data.templateName = QStringLiteral("Mz/WaiterGrade");
    // This view has no measured minutes, so its minutes caption is empty.
    data.head = {headRecord(QStringLiteral("技师业绩明细表"), QString(), search)};
    for (const ServiceLineRow &r : rows)
        data.detail << detailRecord(r);
    return data;
}

} // namespace lumba::dispatch
