#include "terminal/ServiceCardSwipe.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "dispatch/ClockRoom.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/RotationQueue.h"
#include "orders/OrderLine.h"
#include "orders/OrderLineDefaults.h"

#include <QSqlQuery>
#include <QTime>
#include <QSqlRecord>

namespace lumba::terminal {

namespace {

const QString kDate = QStringLiteral("yyyy-MM-dd");
const QString kTime = QStringLiteral("HH:mm");

// The open timed rotation lines of a technician, as the window lists them.
const QString kOpenLines = QStringLiteral("isNeedWaiter = 'y' AND isShiftRule = 'y' AND Status = '1' AND isCancel = 'n' "
                                          "AND isTime = 'y'");

const QString kListColumns = QStringLiteral(
    "BuyItemLsh, WaiterCode, RoomDetailName, WaiterPzTime, SvrStartTime, SvrEndTime, NowShift, DishName, DishCardSn, "
    "AdminName, Operator, Memo, WaiterQiZhongFlag, BuyDishDate, ShowOrder, TimeMuch, Number");

const QString kDbFailed = QStringLiteral("  数据库操作失败,本次刷卡无效,请重新刷卡");
const QString kLost = QStringLiteral("  该钟已被其他工作站改动,本次刷卡无效");

dispatch::ClockRoomLine clockLineOf(const QString &waiterCode, const QString &pz, const QString &start,
                                    const QString &end, const QString &flag, const QString &date, int timeMuch,
                                    double number)
{
    dispatch::ClockRoomLine l;
    l.WaiterCode = waiterCode;
    l.WaiterPzTime = pz;
    l.SvrStartTime = start;
    l.SvrEndTime = end;
    l.WaiterQiZhongFlag = flag;
    l.BuyDishDate = date;
    l.TimeMuch = timeMuch;
    l.Number = number;
    return l;
}

// The open lines a swipe that ends a service ends with it: every open
// timed rotation line of the technician.
const QString kLinesEndedTogether = QStringLiteral("isNeedWaiter = 'y' AND isShiftRule = 'y' AND isTime = 'y' "
                                                   "AND isCancel = 'n' AND (Status = '1' OR Status = '3') "
                                                   "AND WaiterCode = ?");

bool validClockText(const QString &t)
{
    return t.size() == 5 && QTime::fromString(t, kTime).isValid();
}

} // namespace

bool beginsLater(const QString &qiZhongFlag, const QString &buyDishDate, const QString &buyDishTime,
                 const QString &svrStartTime, const QDateTime &now)
{
    if (qiZhongFlag.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0 || !validClockText(svrStartTime))
        return false;
    const QDate date = QDate::fromString(buyDishDate, kDate);
    if (!date.isValid())
        return false;
    const QDate today = now.date();
    const QString nowText = now.toString(kTime);
    // Written late in the evening with a start early in the morning (more
    // than half a day before the time it was written, so not a start put
    // back a little by hand): the start is on the day after the line's date.
    const bool startsNextDay = validClockText(buyDishTime)
                               && QTime::fromString(svrStartTime, kTime).secsTo(QTime::fromString(buyDishTime, kTime))
                                      > 12 * 3600;
    if (date > today)
        return true;
    if (date == today)
        return startsNextDay ? nowText >= buyDishTime : svrStartTime > nowText;
    return date.addDays(1) == today && startsNextDay && svrStartTime > nowText;
}

QStringList serviceSwipeMemo(const QStringList &caseLines)
{
    QStringList memo{QString(), QString(), QStringLiteral("      刷 卡 提 示")};
    for (const QString &line : caseLines)
        memo << QString() << line;
    return memo;
}

QList<OpenServiceRow> loadOpenServices(Db &db, const QDateTime &now)
{
    QList<OpenServiceRow> out;
    // The rows are read by position straight off the query, and "now" is
    // worked out once: the window refreshes every few seconds.
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM CY_BuyDish WHERE %2 AND WaiterCode <> '' "
                                         "ORDER BY WaiterCode ASC, ShowOrder DESC")
                              .arg(kListColumns, kOpenLines));
    const dispatch::ListMoment moment(now);
    while (q.next()) {
        OpenServiceRow &s = out.emplaceBack();
        s.BuyItemLsh = q.value(0).toString();
        s.WaiterCode = q.value(1).toString();
        s.RoomDetailName = q.value(2).toString();
        s.WaiterPzTime = q.value(3).toString();
        s.SvrStartTime = q.value(4).toString();
        s.SvrEndTime = q.value(5).toString();
        s.NowShift = q.value(6).toString();
        s.DishName = q.value(7).toString();
        s.DishCardSn = q.value(8).toString();
        s.AdminName = q.value(9).toString();
        s.Operator = q.value(10).toString();
        s.Memo = q.value(11).toString();
        s.WaiterQiZhongFlag = q.value(12).toString();
        s.BuyDishDate = q.value(13).toString();
        s.ShowOrder = q.value(14).toLongLong();
        const auto line = clockLineOf(s.WaiterCode, s.WaiterPzTime, s.SvrStartTime, s.SvrEndTime, s.WaiterQiZhongFlag,
                                      s.BuyDishDate, q.value(15).toInt(), q.value(16).toDouble());
        const dispatch::LineMinutes minutes = dispatch::lineMinutes(line, moment);
        s.OverTimeMuch = minutes.remaining;
        s.WaiterOverTimeMuch = minutes.waiting;
    }
    q.finish();
    return out;
}

ServiceCardSwipe::ServiceCardSwipe(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

ServiceSwipeResult ServiceCardSwipe::swipe(const QString &cardText)
{
    ServiceSwipeResult result;
    const QString card = cardText.trimmed();
    if (card.isEmpty())
        return result;
    auto finish = [&result](ServiceSwipeOutcome outcome, const QStringList &lines) {
        result.outcome = outcome;
        result.memo = serviceSwipeMemo(lines);
        return result;
    };
    try {
        const auto employee = m_db.row(QStringLiteral("SELECT EmployeSN FROM HR_Employe WHERE ShiftCardCode = ? "
                                                      "ORDER BY EmployeSN LIMIT 1"),
                                       {card});
        if (!employee)
            return finish(ServiceSwipeOutcome::NoCard, {QStringLiteral("   ") + card, QStringLiteral("     卡没有绑定技师")});
        const QString code = employee->value(0).toString();
        result.waiterCode = code;

        Db::Transaction tx(m_db);
        dispatch::RotationQueue queue(m_db, m_clock);
        // Plates first, then the lines: the engine's one lock order.
        queue.lockForDispatch({code}, {});
        const auto lines = m_db.rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE %1 AND WaiterCode = ? "
                                                    "ORDER BY ShowOrder DESC%2")
                                         .arg(kOpenLines, m_db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                                     {code});
        if (lines.isEmpty()) {
            tx.rollback();
            // Sent to an item that is not timed: its service has no clock to
            // start or end here; the cashier ends it.
            const auto untimed = m_db.row(QStringLiteral("SELECT DishName, RoomDetailSN FROM CY_BuyDish WHERE isNeedWaiter = 'y' "
                                                         "AND Status = '1' AND isCancel = 'n' AND isTime = 'n' "
                                                         "AND WaiterCode = ? ORDER BY ShowOrder DESC LIMIT 1"),
                                          {code});
            if (untimed)
                return finish(ServiceSwipeOutcome::Untimed,
                              {QStringLiteral("  工号:") + code, QStringLiteral("  位置:") + untimed->value(1).toString(),
                               QStringLiteral("  项目:") + untimed->value(0).toString(),
                               QStringLiteral("  该项目不计时,不用刷卡上下钟"), QStringLiteral("  由收银台结束该项目")});
            return finish(ServiceSwipeOutcome::NoService, {QStringLiteral("  没有被派工")});
        }
        const orders::OrderLine line = orders::orderLineFromRecord(lines.first());
        // The technician has come: his waiting service-start notices are done.
        m_db.exec(QStringLiteral("UPDATE SN_WaiterShiftControl SET Status = 'y' WHERE WaiterCode = ? "
                                 "AND (Status = '1' OR Status = 'n')"),
                  {code});
        const QDateTime now = m_clock.now();
        const QString today = now.toString(kDate);
        const QString nowText = now.toString(kTime);

        if (line.WaiterQiZhongFlag.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0) {
            const QString end = orders::lineEndTime(now.time(), line.TimeMuch, line.Number);
            // Only a line still assigned to him and not started.
            const int started = m_db.execAffected(
                QStringLiteral("UPDATE CY_BuyDish SET WaiterQiZhongFlag = 'y', SvrStartTime = ?, SvrEndTime = ?, "
                               "BuyDishDate = ? WHERE BuyItemLsh = ? AND %1 AND WaiterQiZhongFlag = 'n' AND WaiterCode = ?")
                    .arg(kOpenLines),
                {nowText, end, today, line.BuyItemLsh, code});
            if (started == 0) {
                tx.rollback();
                return finish(ServiceSwipeOutcome::Lost, {QStringLiteral("  工号:") + code, kLost});
            }
            dispatch::PlateService service;
            service.OldShift = line.OldShift;
            service.NowShift = line.NowShift;
            service.WaiterCode = line.WaiterCode;
            service.WaiterGroupID = line.WaiterGroupID;
            service.SvrTime = nowText + QLatin1Char('-') + end;
            service.RoomID = line.RoomID;
            service.RoomDetailSN = line.RoomDetailSN;
            service.ItemName = line.DishName;
            queue.SetWaiterOnService(dispatch::ServiceMoment::ClockStarted, service);
            tx.commit();
            return finish(ServiceSwipeOutcome::Started,
                          {QStringLiteral("  工号:") + line.WaiterCode, QStringLiteral("  位置:") + line.RoomDetailSN,
                           QStringLiteral("  项目:") + line.DishName, QStringLiteral("  时间:") + line.WaiterPzTime,
                           QStringLiteral("  上钟成功,") + nowText + QStringLiteral(" 起钟,") + end + QStringLiteral(" 落钟")});
        }

        const auto left = dispatch::remainingMinutes(
            clockLineOf(line.WaiterCode, line.WaiterPzTime, line.SvrStartTime, line.SvrEndTime, line.WaiterQiZhongFlag,
                        line.BuyDishDate, line.TimeMuch, line.Number),
            now);
        // More minutes left than the rule allows: too early to end by card.
        if (dispatch::DispatchSettings::read(m_db).WaiterShuKaSzXzMinute() < left.value_or(0)) {
            tx.commit(); // the notices stay closed: he has swiped
            return finish(ServiceSwipeOutcome::TooEarly,
                          {QStringLiteral("  工号:") + code, QStringLiteral("  现在距落钟多于规定分钟数"),
                           QStringLiteral("  不能落钟")});
        }
        // One swipe ends every open line of his. A line whose clock is set to
        // begin later (an add clock that follows the service still running)
        // has not begun: it ends at its own start, with no minutes served,
        // never before it starts. It is ended first, so that the end of the
        // line it extends finds no running extension and releases him.
        for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT BuyItemLsh, WaiterQiZhongFlag, BuyDishDate, BuyDishTime, "
                                                            "SvrStartTime FROM CY_BuyDish WHERE %1 ORDER BY ShowOrder")
                                                 .arg(kLinesEndedTogether),
                                             {code})) {
            const QString key = r.value(0).toString();
            if (key == line.BuyItemLsh
                || !beginsLater(r.value(1).toString(), r.value(2).toString(), r.value(3).toString(), r.value(4).toString(), now))
                continue;
            m_db.exec(QStringLiteral("UPDATE CY_BuyDish SET Memo = '落钟', Status = '2', WaiterBanCiID = ?, "
                                     "SvrEndTime = SvrStartTime WHERE BuyItemLsh = ? AND %1")
                          .arg(kLinesEndedTogether),
                      {today, key, code});
        }
        const QString lineEnd =
            beginsLater(line.WaiterQiZhongFlag, line.BuyDishDate, line.BuyDishTime, line.SvrStartTime, now) ? line.SvrStartTime
                                                                                                           : nowText;
        // The engine ends the line only while it runs and releases him once.
        if (!queue.EndServiceItem(businessDate, line.BuyItemLsh, {lineEnd, today, QStringLiteral("落钟")})) {
            tx.rollback();
            return finish(ServiceSwipeOutcome::Lost, {QStringLiteral("  工号:") + code, kLost});
        }
        m_db.exec(QStringLiteral("UPDATE CY_BuyDish SET Memo = '落钟', Status = '2', WaiterBanCiID = ?, SvrEndTime = ? "
                                 "WHERE %1")
                      .arg(kLinesEndedTogether),
                  {today, nowText, code});
        tx.commit();
        return finish(ServiceSwipeOutcome::Ended, {QStringLiteral("  工号:") + code, QStringLiteral("  操作成功")});
    } catch (const DbError &e) {
        logDbError(QStringLiteral("service card swipe"), e);
        result.memo.clear();
        return finish(ServiceSwipeOutcome::Failed, {QStringLiteral("  ") + card, kDbFailed});
    }
}

} // namespace lumba::terminal
