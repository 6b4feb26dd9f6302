/*
 * Builds the text lines a profile window shows for one technician, beside a separate read of his
 * employee record. ShowWaiterInfo reads his plates by their queue's display order and lets the
 * first plate's status pick the view. No plate goes to withoutPlate and the roster, waiting or
 * held statuses go to groupLines, and serving statuses go to serviceLines, which reads his running
 * line and any due booking. Entries are separated by blank strings.
 */
#include "terminal/TechnicianProfile.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "dispatch/RotationQueue.h"

#include <QSqlQuery>

namespace lumba::terminal {

std::optional<ProfileEmployee> readProfileEmployee(Db &db, const QString &code)
{
    const auto r = db.row(QStringLiteral("SELECT EmployeSN, LifePicture, AviFile, JianLi FROM HR_Employe WHERE EmployeSN = ?"),
                          {code});
    // An unknown number gives an empty optional; AviFile comes back trimmed.
    if (!r)
        return std::nullopt;
    return ProfileEmployee{r->value(0).toString(), r->value(1).toByteArray(), r->value(2).toString().trimmed(),
                           r->value(3).toString()};
}

namespace {

// A plate of the technician with its queue's name.
struct ProfilePlate
{
    QString WaiterGroupName;
    int SvrStatus = 0;
    int SvrOrder = 0;
    QString WaiterMemo;
    QString Memo;
};

// The statuses that lead to the running-service view; only the first plate's status is tested
// against this and showsGroups.
bool isServing(int s)
{
    return s == 1 || s == 3 || s == 6 || s == 88 || s == 99;
}

bool showsGroups(int s)
{
    return s == 0 || s == 4 || s == 118 || s == 55 || s == 66 || s == 77;
}

// The text when he holds no plate: from his first roster row, or whether
// he is an employee at all.
QStringList withoutPlate(Db &db, const QString &code)
{
    // Only roster rows with a matching Sys_BanCi row count; a group with no SN_WaiterGroup row
    // sorts as order 0, then group and shift IDs break ties.
    const auto roster = db.row(QStringLiteral("SELECT A.SvrStatus, B.BanCiName FROM SN_WaiterGroupBanCi A "
                                              "JOIN Sys_BanCi B ON A.WaiterBanCiID = B.BanCiID "
                                              "LEFT JOIN SN_WaiterGroup G ON G.WaiterGroupID = A.WaiterGroupID "
                                              "WHERE A.WaiterCode = ? "
                                              "ORDER BY COALESCE(G.GroupOrder, 0), A.WaiterGroupID, A.WaiterBanCiID "
                                              "LIMIT 1"),
                              {code});
    if (!roster) {
        // No roster row at all: the one-line answer only tells whether the number belongs to an
        // employee.
        const bool employee =
            db.row(QStringLiteral("SELECT EmployeSN FROM HR_Employe WHERE EmployeSN = ?"), {code}).has_value();
        return {QStringLiteral(" ") + code + (employee ? QStringLiteral("技师休假!") : QStringLiteral("技师不存在!"))};
    }
    const int status = roster->value(0).toInt();
    // Status 2 and 5 pick their own heading; every other roster status gets the not-plated one.
    const QString head = status == 2   ? QStringLiteral("技师请假!")
                         : status == 5 ? QStringLiteral("技师休假!")
                                       : QStringLiteral("技师未挂牌!");
    // No plate, so no plate remark after "备注:".
    return {QStringLiteral(" ") + code + head, QString(), QStringLiteral("  班次:") + roster->value(1).toString(),
            QString(), QStringLiteral("  备注:")};
}

QStringList groupLines(const QString &code, const QList<ProfilePlate> &plates)
{
    QStringList lines;
    bool first = true;
    for (const ProfilePlate &p : plates) {
        const int s = p.SvrStatus;
        // His position where he waits in the queue (free or reserved);
        // elsewhere there is none to show.
        const QString position = (s == 0 || s == 4 || s == 118) ? QString::number(p.SvrOrder) : QString();
        const QString queueLine = QStringLiteral("  *:") + p.WaiterGroupName + QStringLiteral("->") + position;
        // Only the first plate writes a heading; later waiting plates add a blank and their queue
        // line, others nothing. Plates 0 in A at order 3, 1 in B, 4 in C at order 2 give the
        // heading, A->3 and his memo, then C->2.
        if (s == 0 || s == 4 || s == 118 || s == 55) {
            if (first) {
                const QString head = s == 0 ? QStringLiteral(" 空闲!") : s == 55 ? QStringLiteral(" 被锁定!")
                                                                                 : QStringLiteral(" 被预约!");
                lines << QStringLiteral(" ") + code + head << QString() << queueLine << QString()
                      << QStringLiteral("  *:") + p.WaiterMemo;
            } else {
                lines << QString() << queueLine;
            }
        } else if ((s == 66 || s == 77) && first) {
            lines << QStringLiteral(" ") + code + (s == 66 ? QStringLiteral(" 被停牌!") : QStringLiteral(" 被圈牌!"))
                  << QString() << QStringLiteral("  *:") + p.WaiterMemo << QString() << QStringLiteral("  *:") + p.Memo;
        }
        // This turns false after the first plate whatever its status, so after a first plate of 66
        // or 77 later waiting plates still add queue lines.
        first = false;
    }
    return lines;
}

QStringList serviceLines(Db &db, const Clock &clock, const QString &code, const ProfilePlate &firstPlate,
                         const std::function<QString()> &businessDate)
{
    // Status 1 rows sort before 3, so a status-1 row wins; ties fall to ShowOrder, then
    // BuyItemLsh.
    const auto line = db.row(QStringLiteral("SELECT DishName, NowShift, SvrStartTime, SvrEndTime, RoomDetailName, RoomID "
                                            "FROM CY_BuyDish WHERE WaiterCode = ? AND isNeedWaiter = 'y' "
                                            "AND isCancel = 'n' AND Status IN ('1', '3') "
                                            "AND isReBuyItem IN ('0', '2', '3', '4') "
                                            "ORDER BY Status, ShowOrder, BuyItemLsh LIMIT 1"),
                             {code});
    if (!line) {
        // The plate says busy while nothing runs: the queue is put right.
        try {
            // The date comes from the callback, or is empty when none was given; a DbError is only
            // logged and the empty result is still returned.
            dispatch::RotationQueue(db, clock).RepairWaiterQueueStatus(businessDate ? businessDate() : QString());
        } catch (const DbError &e) {
            logDbError(QStringLiteral("profile: queue repair"), e);
        }
        return {};
    }
    const auto text = [&](int i) { return line->value(i).toString(); };
    QStringList lines{QStringLiteral(" ") + code + QStringLiteral(" 在上钟:"),
                      QString(),
                      QStringLiteral("  项目:") + text(0),
                      QString(),
                      QStringLiteral("  类型:") + text(1),
                      QString(),
                      QStringLiteral("  时间:") + text(2) + QLatin1Char('-') + text(3),
                      QString(),
                      QStringLiteral("  锁牌:") + text(4),
                      QString(),
                      QStringLiteral("  位置:") + text(5),
                      QString(),
                      QStringLiteral("  备注:") + firstPlate.WaiterMemo};
    const QDateTime now = clock.now();
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    // Dates and times are compared as yyyy-MM-dd and HH:mm texts, whose text order is their time
    // order; the earliest booking whose lock moment is not after now is shown.
    const auto booking = db.row(QStringLiteral("SELECT OrderTime, Phone, ClientName, ShiftTypeID FROM Cs_ClientOrderLog "
                                               "WHERE Status IN ('0', '3') "
                                               "AND (LockSvrDate < ? OR (LockSvrDate = ? AND LockSvrTime <= ?)) "
                                               "AND OrderTypeID = 'JS' AND WaiterAreaCode = ? "
                                               "ORDER BY LockSvrDate, LockSvrTime, OpLsh LIMIT 1"),
                                {today, today, now.toString(QStringLiteral("HH:mm")), code});
    if (booking) {
        lines << QString() << QString() << QStringLiteral(" ") + code + QStringLiteral(" 被预约:") << QString()
              << QStringLiteral("  时间:") + booking->value(0).toString();
        // Phone and client name are shown only when not empty; the type line always follows.
        if (!booking->value(1).toString().isEmpty())
            lines << QString() << QStringLiteral("  电话:") + booking->value(1).toString();
        if (!booking->value(2).toString().isEmpty())
            lines << QString() << QStringLiteral("  客名:") + booking->value(2).toString();
        lines << QString() << QStringLiteral("  类型:") + booking->value(3).toString();
    }
    return lines;
}

} // namespace

QStringList ShowWaiterInfo(Db &db, const Clock &clock, const QString &code, const std::function<QString()> &businessDate)
{
    // His plates in a fixed order: by their queue's display order.
    QSqlQuery q = db.exec(QStringLiteral("SELECT B.WaiterGroupName, A.SvrStatus, A.SvrOrder, A.WaiterMemo, A.Memo "
                                         "FROM SN_WaiterGroupOrder A JOIN SN_WaiterGroup B "
                                         "ON A.WaiterGroupID = B.WaiterGroupID WHERE A.WaiterCode = ? "
                                         "ORDER BY B.GroupOrder, A.WaiterGroupID"),
                          {code});
    QList<ProfilePlate> plates;
    // Each plate is read by column position in the SELECT's order.
    while (q.next())
        plates.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                       q.value(4).toString()});
    if (plates.isEmpty())
        return withoutPlate(db, code);
    // Only the first plate's status chooses the view; the others matter only inside groupLines.
    const int first = plates.first().SvrStatus;
    if (showsGroups(first))
        return groupLines(code, plates);
    if (isServing(first))
        return serviceLines(db, clock, code, plates.first(), businessDate);
    // A first status in neither set, 2 for instance, yields an empty list.
    return {};
}

} // namespace lumba::terminal
