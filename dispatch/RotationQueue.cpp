#include "dispatch/RotationQueue.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "dispatch/Reservations.h"
#include "dispatch/WaiterPlate.h"

namespace lumba::dispatch {

namespace {

// The renumbering pass as one set of rows: the plates taking part (all but
// leave, day off and the technician's own), each with its step, the amount
// by which the running number grows when the row is handled: 0 for a
// stopped plate, which keeps its number; 1 for any other; 2 for the second
// plate after a stopped one, where one number is skipped so that the
// stopped plate's number stays free. A row's new number is the running sum
// of the steps up to it. "head" is the first row whose last service was not
// of a requested kind, when the technician goes to the head (else none).
QString passRows(const QString &headCondition)
{
    return QStringLiteral(
               "WITH ranked AS ("
               " SELECT WaiterCode AS code, COALESCE(SvrStatus, 0) AS st, COALESCE(OldSvrShift, '') AS lastKind,"
               "  ROW_NUMBER() OVER (ORDER BY COALESCE(SvrOrder, 0), WaiterCode) AS rn,"
               "  LAG(COALESCE(SvrStatus, 0), 1) OVER (ORDER BY COALESCE(SvrOrder, 0), WaiterCode) AS prev1,"
               "  LAG(COALESCE(SvrStatus, 0), 2) OVER (ORDER BY COALESCE(SvrOrder, 0), WaiterCode) AS prev2"
               " FROM SN_WaiterGroupOrder"
               " WHERE WaiterGroupID = ? AND COALESCE(SvrStatus, 0) NOT IN (2, 5) AND WaiterCode <> ?"
               "), steps AS ("
               " SELECT code, st, rn, lastKind,"
               "  CASE WHEN st = 66 THEN 0 ELSE 1 END"
               "  + CASE WHEN st <> 66 AND prev1 <> 66 AND prev2 = 66 THEN 1 ELSE 0 END AS step"
               " FROM ranked"
               "), head AS ("
               " SELECT MIN(rn) AS rn FROM steps WHERE %1"
               ")")
        .arg(headCondition);
}

const char *kBusy = "(1, 3, 6, 88, 99)";

} // namespace

RotationQueue::RotationQueue(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

void RotationQueue::lockRows(const QString &condition, const QVariantList &params)
{
    // SQLite holds the database's write lock from the start of the
    // transaction. PostgreSQL locks the plates a routine may move, always in
    // the same order, so that two workstations wait for each other rather
    // than interleave or deadlock.
    if (!m_db.isPostgres())
        return;
    exec(QStringLiteral("SELECT WaiterGroupID, WaiterCode FROM SN_WaiterGroupOrder WHERE %1 "
                        "ORDER BY WaiterGroupID, WaiterCode FOR UPDATE")
             .arg(condition),
         params);
}

void RotationQueue::lockPlates(const QString &waiterGroupId, const QString &waiterCode, bool otherQueuesMove)
{
    // The serving queue and the technician's own plates, or every plate of
    // his queues when they are renumbered too.
    const QString others = otherQueuesMove ? QStringLiteral("WaiterGroupID IN (SELECT WaiterGroupID FROM SN_WaiterGroupOrder "
                                                            "WHERE WaiterCode = ?)")
                                           : QStringLiteral("WaiterCode = ?");
    lockRows(QStringLiteral("WaiterGroupID = ? OR ") + others, {waiterGroupId, waiterCode});
}

void RotationQueue::lockQueuesOf(const QStringList &waiterCodes, const QStringList &queues)
{
    if (!m_db.isPostgres() || (waiterCodes.isEmpty() && queues.isEmpty()))
        return;
    auto marks = [](qsizetype count) {
        QStringList m;
        for (qsizetype i = 0; i < count; ++i)
            m << QStringLiteral("?");
        return m.isEmpty() ? QStringLiteral("NULL") : m.join(QStringLiteral(", "));
    };
    QVariantList params;
    for (const QString &c : waiterCodes)
        params << c;
    for (const QString &q : queues)
        params << q;
    lockRows(QStringLiteral("WaiterGroupID IN (SELECT WaiterGroupID FROM SN_WaiterGroupOrder WHERE WaiterCode IN (%1)) "
                            "OR WaiterGroupID IN (%2)")
                 .arg(marks(waiterCodes.size()), marks(queues.size())),
             params);
}

QSqlQuery RotationQueue::exec(const QString &sql, const QVariantList &params)
{
    ++m_statements;
    return m_db.exec(sql, params);
}

int RotationQueue::execAffected(const QString &sql, const QVariantList &params)
{
    ++m_statements;
    return m_db.execAffected(sql, params);
}

std::optional<QSqlRecord> RotationQueue::row(const QString &sql, const QVariantList &params)
{
    ++m_statements;
    return m_db.row(sql, params);
}

DispatchSettings RotationQueue::readSettings()
{
    return DispatchSettings(row(QStringLiteral("SELECT * FROM SN_config ORDER BY RowID LIMIT 1")).value_or(QSqlRecord()));
}

std::optional<WaiterPlate> RotationQueue::plate(const QString &waiterGroupId, const QString &waiterCode)
{
    const auto r = row(QStringLiteral("SELECT * FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                       {waiterGroupId, waiterCode});
    if (!r)
        return std::nullopt;
    return WaiterPlate::fromRecord(*r);
}

void RotationQueue::writePlate(const QString &waiterGroupId, const QString &waiterCode, const PlateChange &c)
{
    QStringList sets;
    QVariantList params;
    auto set = [&](const char *column, const auto &value) {
        if (value) {
            sets << QLatin1String(column) + QStringLiteral(" = ?");
            params << QVariant(*value);
        }
    };
    set("SvrStatus", c.SvrStatus);
    set("SvrShift", c.SvrShift);
    set("OldSvrShift", c.OldSvrShift);
    set("SvrTime", c.SvrTime);
    set("SvrRoomID", c.SvrRoomID);
    set("SvrHandID", c.SvrHandID);
    set("Memo", c.Memo);
    set("SvrOrder", c.SvrOrder);
    set("MvSvrOrder", c.MvSvrOrder);
    set("OldSvrOrder", c.OldSvrOrder);
    if (sets.isEmpty())
        return;
    params << waiterGroupId << waiterCode;
    exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET %1 WHERE WaiterGroupID = ? AND WaiterCode = ?")
             .arg(sets.join(QStringLiteral(", "))),
         params);
}

QStringList RotationQueue::otherQueues(const QString &waiterCode, const QString &servingQueue)
{
    QSqlQuery q = exec(QStringLiteral("SELECT WaiterGroupID FROM SN_WaiterGroupOrder WHERE WaiterCode = ? AND WaiterGroupID <> ? "
                                      "ORDER BY WaiterGroupID"),
                       {waiterCode, servingQueue});
    QStringList queues;
    while (q.next())
        queues << q.value(0).toString();
    return queues;
}

int RotationQueue::renumber(const QString &waiterGroupId, const QString &waiterCode, Renumbering how)
{
    QString headCondition = QStringLiteral("1 = 0");
    QVariantList passParams{waiterGroupId, waiterCode};
    if (how.placeAtHead) {
        headCondition = QStringLiteral("lastKind NOT IN (?, ?, ?, ?, ?, ?)");
        passParams << ShiftKind::DianZhong << ShiftKind::DianZhongJz << ShiftKind::CallZhong << ShiftKind::CallZhongJz
                   << ShiftKind::LiuPai << ShiftKind::LiuPaiJz;
    }
    const QString rows = passRows(headCondition);

    // His number: one after the rows handled before the head (all of them
    // when he goes to the tail). Taken before the plates move, from the
    // order they stand in now.
    const int place = row(rows + QStringLiteral(" SELECT COALESCE(SUM(CASE WHEN steps.rn < COALESCE(head.rn, 2147483647) "
                                                "THEN steps.step ELSE 0 END), 0) + 1 FROM head LEFT JOIN steps ON 1 = 1"),
                          passParams)
                          ->value(0)
                          .toInt();

    // A serving plate carries its move in MvSvrOrder, so that SvrOrder -
    // MvSvrOrder stays where it was placed; any other plate starts afresh.
    const QString oldOrder = how.writeOldSvrOrder
                                 ? QStringLiteral("OldSvrOrder = CASE WHEN COALESCE(SvrStatus, 0) IN %1 THEN OldSvrOrder "
                                                  "ELSE SvrOrder END, ")
                                       .arg(QLatin1String(kBusy))
                                 : QString();
    // Plates whose columns would not change are left alone.
    const QString unchangedOld = how.writeOldSvrOrder
                                     ? QStringLiteral(" OR (COALESCE(SvrStatus, 0) NOT IN %1 AND COALESCE(OldSvrOrder, 0) "
                                                      "<> COALESCE(SvrOrder, 0))")
                                           .arg(QLatin1String(kBusy))
                                     : QString();
    QVariantList params = passParams;
    params << waiterGroupId;
    exec(rows
             + QStringLiteral(", numbered AS ("
                              " SELECT steps.code AS code, steps.st AS st,"
                              "  SUM(steps.step) OVER (ORDER BY steps.rn ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)"
                              "  + CASE WHEN steps.rn >= COALESCE(head.rn, 2147483647) THEN 1 ELSE 0 END AS num"
                              " FROM steps CROSS JOIN head"
                              ") UPDATE SN_WaiterGroupOrder SET"
                              " MvSvrOrder = CASE WHEN COALESCE(SvrStatus, 0) IN %1"
                              "  THEN COALESCE(MvSvrOrder, 0) + numbered.num - COALESCE(SvrOrder, 0) ELSE 0 END,"
                              " %2SvrOrder = numbered.num"
                              " FROM numbered"
                              " WHERE SN_WaiterGroupOrder.WaiterGroupID = ? AND SN_WaiterGroupOrder.WaiterCode = numbered.code"
                              " AND numbered.st <> 66 AND (COALESCE(SvrOrder, 0) <> numbered.num"
                              "  OR (COALESCE(SvrStatus, 0) NOT IN %1 AND COALESCE(MvSvrOrder, 0) <> 0)%3)")
                   .arg(QLatin1String(kBusy), oldOrder, unchangedOld),
         params);
    return place;
}

RotationQueue::PlateChange RotationQueue::serviceFields(const PlateService &service)
{
    PlateChange c;
    c.SvrShift = service.NowShift;
    c.OldSvrShift = service.OldShift;
    c.SvrTime = service.SvrTime;
    c.SvrRoomID = service.RoomID;
    c.SvrHandID = service.RoomDetailSN;
    c.Memo = service.ItemName;
    return c;
}

bool RotationQueue::keepsPlace(const DispatchSettings &s, const PlateService &service)
{
    using namespace ShiftKind;
    const QString &now = service.NowShift;
    const QString &old = service.OldShift;
    const auto original = PlateReturnRule::YuanPai;
    return ((now == DianZhong || now == DianZhongJz) && s.DianZhongShift() == original)
           || ((now == CallZhong || now == CallZhongJz) && s.CallZhongShift() == original)
           || ((old == InsideLiuPai || old == InsideLiuPaiJz) && s.LiuPaiShift() == original)
           || ((old == OutsideLiuPai || old == OutsideLiuPaiJz) && s.CwLiuPaiShift() == original);
}

void RotationQueue::consumeReservation(const PlateService &service)
{
    // One booking per dispatch: the open one of this technician and kind
    // whose lock moment comes first.
    const bool keptPlate = service.NowShift == ShiftKind::LiuPai;
    const QString kinds = keptPlate ? QStringLiteral("?, ?") : QStringLiteral("?");
    QVariantList params{ClientOrderStatus::Effective, BookingKind::Technician, service.WaiterCode,
                        m_clock.today().toString(QStringLiteral("yyyy-MM-dd"))};
    if (keptPlate)
        params << BookingKind::Outside << BookingKind::Inside;
    else
        params << BookingKind::Called;
    params << ClientOrderStatus::Booked << ClientOrderStatus::Locked << ClientOrderStatus::Booked << ClientOrderStatus::Locked;
    execAffected(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = ? WHERE OpLsh = ("
                                " SELECT OpLsh FROM Cs_ClientOrderLog WHERE OrderTypeID = ? AND WaiterAreaCode = ?"
                                " AND OrderDate <= ? AND ShiftTypeID IN (%1) AND Status IN (?, ?)"
                                " ORDER BY LockSvrDate, LockSvrTime, OpLsh LIMIT 1)"
                                " AND Status IN (?, ?)")
                     .arg(kinds),
                 params);
}

bool RotationQueue::QueueWaiterOnAssign(const QString &businessDate, const PlateService &service)
{
    Q_UNUSED(businessDate) // marks the call as a dispatch; no rule reads it
    return transaction([&](const DispatchSettings &s) {
        lockPlates(service.WaiterGroupID, service.WaiterCode, s.OtherWaiterGroupOrder() == OtherQueueRule::SameAsHere);
        if (service.expectedStatus) {
            const auto current = plate(service.WaiterGroupID, service.WaiterCode);
            if (current && current->SvrStatus != *service.expectedStatus)
                return false;
        }
        if (!placeOnService(s, Placement::Dispatch, service))
            return true;
        ApplyServiceToOtherQueues(s, Placement::Dispatch, service);
        return true;
    });
}

void RotationQueue::lockForDispatch(const QStringList &waiterCodes, const QStringList &queues)
{
    QStringList codes, groups;
    for (const QString &c : waiterCodes)
        if (!c.isEmpty() && !codes.contains(c))
            codes << c;
    for (const QString &q : queues)
        if (!q.isEmpty() && !groups.contains(q))
            groups << q;
    lockQueuesOf(codes, groups);
}

void RotationQueue::SetWaiterOnService(ServiceMoment moment, const PlateService &service)
{
    const Placement mode = moment == ServiceMoment::ClockStarted ? Placement::ClockStarted : Placement::DataChanged;
    transaction([&](const DispatchSettings &s) {
        lockPlates(service.WaiterGroupID, service.WaiterCode, s.OtherWaiterGroupOrder() == OtherQueueRule::SameAsHere);
        if (!placeOnService(s, mode, service))
            return;
        ApplyServiceToOtherQueues(s, mode, service);
    });
}

// The serving queue's part of a dispatch or of a service change; false when
// the technician has no plate there.
bool RotationQueue::placeOnService(const DispatchSettings &s, Placement mode, const PlateService &service)
{
    const auto current = plate(service.WaiterGroupID, service.WaiterCode);
    if (!current)
        return false;
    PlateChange c = serviceFields(service);
    if (mode == Placement::Dispatch) {
        // A dispatch sets the kind's status whatever the plate held (a
        // reserved plate becomes serving).
        c.SvrStatus = ShiftKind::statusOf(service.NowShift);
        if (service.NowShift == ShiftKind::LiuPai || service.NowShift == ShiftKind::CallZhong)
            consumeReservation(service);
        if (!keepsPlace(s, service) && s.isWaiterEndTimeOrder() == OrderMoment::AtDispatch) {
            const int n = renumber(service.WaiterGroupID, service.WaiterCode, {});
            c.MvSvrOrder = n - current->SvrOrder;
            c.SvrOrder = n;
            c.SvrStatus = WaiterSvrStatus::ServingInTurn;
        }
    } else {
        // A running service keeps its status; only an idle plate takes the kind's.
        if (current->SvrStatus == WaiterSvrStatus::Idle)
            c.SvrStatus = ShiftKind::statusOf(service.NowShift);
        if (!keepsPlace(s, service) && mode == Placement::ClockStarted
            && s.isWaiterEndTimeOrder() == OrderMoment::AtStart) {
            const int n = renumber(service.WaiterGroupID, service.WaiterCode, {.writeOldSvrOrder = true});
            c.OldSvrOrder = current->SvrOrder;
            c.MvSvrOrder = n - current->SvrOrder;
            c.SvrOrder = n;
            c.SvrStatus = WaiterSvrStatus::ServingInTurn;
        }
    }
    writePlate(service.WaiterGroupID, service.WaiterCode, c);
    return true;
}

void RotationQueue::ApplyServiceToOtherQueues(const DispatchSettings &s, Placement mode, const PlateService &service)
{
    const bool followHere = s.OtherWaiterGroupOrder() == OtherQueueRule::SameAsHere;
    const OrderMoment order = s.isWaiterEndTimeOrder();
    if (followHere && order == OrderMoment::AtDispatch && mode == Placement::Dispatch) {
        for (const QString &queue : otherQueues(service.WaiterCode, service.WaiterGroupID)) {
            PlateService there = service;
            there.WaiterGroupID = queue;
            ReorderOtherQueueOnAssign(s, there);
        }
        return;
    }
    if (followHere && order == OrderMoment::AtStart && mode == Placement::ClockStarted) {
        for (const QString &queue : otherQueues(service.WaiterCode, service.WaiterGroupID)) {
            PlateService there = service;
            there.WaiterGroupID = queue;
            ReorderOtherQueueOnStart(s, mode, there);
        }
        return;
    }
    // In place: every plate of his elsewhere shows the service, whatever it held.
    exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ?, SvrShift = ?, SvrTime = ?, SvrRoomID = ?, "
                        "SvrHandID = ?, Memo = ? WHERE WaiterCode = ? AND WaiterGroupID <> ?"),
         {ShiftKind::plainStatusOf(service.NowShift), service.NowShift, service.SvrTime, service.RoomID,
          service.RoomDetailSN, service.ItemName, service.WaiterCode, service.WaiterGroupID});
}

void RotationQueue::ReorderOtherQueueOnAssign(const DispatchSettings &s, const PlateService &service)
{
    // The booking was consumed once by the serving queue; the other queues
    // consume none.
    const auto current = plate(service.WaiterGroupID, service.WaiterCode);
    if (!current)
        return;
    PlateChange c = serviceFields(service);
    c.SvrStatus = ShiftKind::statusOf(service.NowShift);
    if (!keepsPlace(s, service) && s.isWaiterEndTimeOrder() == OrderMoment::AtDispatch) {
        const int n = renumber(service.WaiterGroupID, service.WaiterCode, {.writeOldSvrOrder = true});
        c.OldSvrOrder = current->SvrOrder;
        c.MvSvrOrder = n - current->SvrOrder;
        c.SvrOrder = n;
        c.SvrStatus = WaiterSvrStatus::ServingInTurn;
    }
    writePlate(service.WaiterGroupID, service.WaiterCode, c);
}

void RotationQueue::ReorderOtherQueueOnStart(const DispatchSettings &s, Placement mode, const PlateService &service)
{
    placeOnService(s, mode, service);
}

} // namespace lumba::dispatch
