#pragma once

#include "core/Db.h"
#include "dispatch/DispatchSettings.h"
#include "orders/OrderLine.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <type_traits>

namespace lumba {
class Clock;
} // namespace lumba

namespace lumba::dispatch {

struct WaiterPlate;

// The service a plate shows while its technician serves a line.
struct PlateService
{
    QString OldShift;      // detail kind of the line (场内留牌, 点钟 of 点钟加钟, ...)
    QString NowShift;      // kind of the line (WaiterShiftKind)
    QString WaiterCode;    // the technician
    QString WaiterGroupID; // the serving queue
    QString SvrTime;       // "HH:mm-HH:mm"
    QString RoomID;        // room of the service; the front desk passes it empty
    QString RoomDetailSN;  // bed or position, shown as the plate's hand
    QString ItemName;      // the line's DishName, shown as the plate's memo
    // The plate's SvrStatus as the dispatcher's checks saw it. A dispatch
    // places the technician only while his plate in the serving queue still
    // holds it; empty: whatever it holds.
    std::optional<int> expectedStatus;
};

// The service whose technician goes back to the queue.
struct PlateReturn
{
    QString OldShift;
    QString NowShift;
    QString WaiterCode;
    QString WaiterGroupID; // the serving queue
};

// The stop columns written on the line a clock-off ends.
struct ServiceStop
{
    QString SvrEndTime;    // actual end "HH:mm"
    QString WaiterBanCiID; // calendar date of the stop
    QString Memo = QStringLiteral("落钟");
};

// Why ReleaseWaiterAfterItem is called.
enum class ReleaseMode {
    ItemEndTime, // the service ended
    ItemCancel,  // the line was cancelled
};

// Why CancelHandItems is called.
enum class HandCancelMode {
    CancelHand, // the hand or one bill was cancelled: the cancel rules
    ClearHand,  // checkout frees technicians still serving: the end rules
};

// Why SetWaiterOnService is called.
enum class ServiceMoment {
    ClockStarted, // the service clock started now
    DataChanged,  // time, item or added time of a running service changed
};

// The rotation-queue engine: it moves a technician's plates when he is
// placed on a service, when his service ends, is cancelled or is taken
// over, and keeps the queues in step with the order lines and bookings.
// The desk program and the technicians' kiosk call the same routines on
// the same rows.
//
// Each public routine is one transaction: on the caller's when one is open
// (as a savepoint), else its own. On PostgreSQL it first locks the plates
// of the queues it will move, in one fixed order, so that two workstations
// moving one queue wait for each other instead of interleaving; SQLite
// takes its write lock when the transaction begins. A routine that fails
// leaves every queue as it was and passes the database error (DbError) on.
//
// The dispatch settings are read afresh at every call, and "today" and
// "now" come from the clock given.
class RotationQueue
{
public:
    RotationQueue(Db &db, const Clock &clock);

    // A technician has just been written onto a rotation line (dispatch).
    // His plate in the serving queue takes the status of the kind and shows
    // the service; a 留牌 or Call钟 dispatch makes his earliest open booking
    // of that kind effective; under order by dispatch time (p) a plate that
    // is not exempt goes to the tail. His other queues follow. No plate in
    // the serving queue: nothing happens anywhere. False, with nothing
    // written, when the service names the plate's expected status and the
    // plate holds another one: another workstation sent him meanwhile.
    bool QueueWaiterOnAssign(const QString &businessDate, const PlateService &service);

    // Locks, on PostgreSQL, every plate of the queues in which one of the
    // technicians stands and of the given queues, in the engine's one order.
    // A command that dispatches calls it first in its transaction, before it
    // reads the plates it checks and before it touches hands or lines, so
    // that the engine's own locks later are already held.
    void lockForDispatch(const QStringList &waiterCodes, const QStringList &queues);

    // The clock of a service started, or its data changed. The plate shows
    // the service (an idle plate takes the status of the kind); under order
    // by start time (y) a clock start sends a plate that is not exempt to
    // the tail. His other queues follow. No plate in the serving queue:
    // nothing happens anywhere.
    void SetWaiterOnService(ServiceMoment moment, const PlateService &service);

    // A technician line is clocked off. Only a line still running (Status
    // '1') is ended: it gets Status '2' and the stop columns, and its
    // technician is released by the end rules, taking the add-clock chain
    // into account (an extended line whose extension still runs keeps him
    // serving; the latest extension ends its running parent too). False when
    // the line was no longer running: another workstation ended it, and
    // nothing was released here.
    bool EndServiceItem(const QString &businessDate, const QString &buyItemLsh, const ServiceStop &stop);

    // Releases the technician of a line by the end rules (ItemEndTime) or by
    // the cancel rules (ItemCancel: started or unstarted; a cancelled
    // extension hands the plate back to a parent that still runs). The line
    // itself is not written.
    void ReleaseWaiterAfterItem(const QString &businessDate, ReleaseMode mode, const QString &buyItemLsh);

    // Ends every rotation line of a bill (of one hand when yksn is given)
    // that still runs or waits (Status '1' or '3'), returning its technician
    // by the cancel rules (CancelHand) or the end rules (ClearHand). A line
    // another workstation ended meanwhile is passed over.
    void CancelHandItems(const QString &businessDate, HandCancelMode mode, const QString &ktsn, const QString &yksn = {});

    // Returns a technician whose service ended by the return rule of its
    // kind: 点钟 DianZhongShift, Call钟 CallZhongShift, inside and outside
    // 留牌 LiuPaiShift and CwLiuPaiShift, everything else the tail. A rule
    // setting that is none of the three leaves his plate idle where it is.
    void ReturnWaiterByShiftRule(const QString &businessDate, const PlateReturn &service);
    // A technician replaced on a line (rebound): 跳牌 and the requested kinds
    // go back to their placement position; the rotation kinds by
    // isToFirstOrLast (started) or isNoShiftComeback (not started).
    void ApplyBounceBackRule(const QString &businessDate, bool started, const PlateReturn &service);
    // A cancelled line: requested kinds stay where they are; the rotation
    // kinds (跳牌 included) by isItemCancelShift or isItemCancelNoShift.
    void ReturnWaiterOnStartedCancel(const QString &businessDate, const PlateReturn &service);
    void ReturnWaiterOnUnstartedCancel(const QString &businessDate, const PlateReturn &service);

    // Queue upkeep. Removes dropped plates that are free again and reserves
    // the idle plates of technicians whose booking is due (4 场内/场外倒牌,
    // 118 Call钟预约), locking those bookings; due place bookings are locked.
    void ApplyDueReservations();
    // Idles every busy plate whose technician has no running rotation line
    // ordered on or after the date.
    void RepairWaiterQueueStatus(const QString &sinceDate);
    // Stamps SvrDate of the plates of technicians who served a counting
    // service on the business date; the others are blank board (白板).
    void UpdateWaiterLastServeDate(const QString &businessDate);
    // Ends the started technician lines whose planned end has passed and
    // returns their technicians, unless isAuotChangJsStatus is "n". Lines of
    // a hand cleared as abnormal ("QP") are left alone. Returns the number
    // of lines ended.
    int AutoEndExpiredServices();

    // SQL statements run by this engine so far (transaction control not
    // counted); the benchmarks read it.
    quint64 statementCount() const { return m_statements; }

private:
    enum class Placement { Dispatch, ClockStarted, DataChanged };
    // Why a plate returns; recorded for the reader, no rule depends on it.
    enum class ReturnReason { EndTime, FanTan, ShiftItemCancel, NoShiftItemCancel };

    // Optional column values of one plate update.
    struct PlateChange
    {
        std::optional<int> SvrStatus, SvrOrder, MvSvrOrder, OldSvrOrder;
        std::optional<QString> SvrShift, OldSvrShift, SvrTime, SvrRoomID, SvrHandID, Memo;
    };

    // Options of the renumbering pass.
    struct Renumbering
    {
        bool writeOldSvrOrder = false; // idle plates remember their old number
        bool placeAtHead = false;      // leave a place behind the leading requested-kind plates
    };

    // Runs the work in one transaction (a savepoint inside the caller's) with
    // the settings as they stand now.
    template <typename Work>
    auto transaction(Work work)
    {
        Db::Transaction tx(m_db);
        const DispatchSettings settings = readSettings();
        if constexpr (std::is_void_v<decltype(work(settings))>) {
            work(settings);
            tx.commit();
        } else {
            auto result = work(settings);
            tx.commit();
            return result;
        }
    }
    void lockRows(const QString &condition, const QVariantList &params);
    void lockPlates(const QString &waiterGroupId, const QString &waiterCode, bool otherQueuesMove);
    // Locks every plate of every queue in which one of the technicians
    // stands, and of the given queues (PostgreSQL; see the class comment).
    void lockQueuesOf(const QStringList &waiterCodes, const QStringList &queues);
    // The same for the technicians and queues of these lines.
    void lockQueuesOf(const QList<orders::OrderLine> &lines);

    // Statements of the engine, counted.
    QSqlQuery exec(const QString &sql, const QVariantList &params = {});
    int execAffected(const QString &sql, const QVariantList &params = {});
    std::optional<QSqlRecord> row(const QString &sql, const QVariantList &params = {});
    DispatchSettings readSettings();
    std::optional<WaiterPlate> plate(const QString &waiterGroupId, const QString &waiterCode);
    void writePlate(const QString &waiterGroupId, const QString &waiterCode, const PlateChange &change);
    QStringList otherQueues(const QString &waiterCode, const QString &servingQueue);

    // Renumbers the plates of a queue except the technician's (the pass of
    // the queue model); returns the number his plate takes: the tail, or
    // with placeAtHead the place behind the leading requested-kind plates.
    int renumber(const QString &waiterGroupId, const QString &waiterCode, Renumbering how);

    static PlateChange serviceFields(const PlateService &service);
    // Requested kinds whose return rule is 原牌 keep their place when placed.
    static bool keepsPlace(const DispatchSettings &s, const PlateService &service);

    void consumeReservation(const PlateService &service);
    bool placeOnService(const DispatchSettings &s, Placement mode, const PlateService &service);
    void ApplyServiceToOtherQueues(const DispatchSettings &s, Placement mode, const PlateService &service);
    void ReorderOtherQueueOnAssign(const DispatchSettings &s, const PlateService &service);
    void ReorderOtherQueueOnStart(const DispatchSettings &s, Placement mode, const PlateService &service);

    // Returning (the plate moves and the rule choosers).
    void returnByShiftRule(const DispatchSettings &s, const PlateReturn &r);
    // The move of one plate by a rule; no rule leaves it idle in place.
    void movePlate(const DispatchSettings &s, PlateReturnRule rule, const PlateReturn &r);
    void applyRule(const DispatchSettings &s, ReturnReason reason, PlateReturnRule rule, const PlateReturn &r);
    void returnOnCancel(const DispatchSettings &s, bool started, const PlateReturn &r);
    void ReturnPlateToHead(const PlateReturn &r);
    void ReturnPlateToTail(const DispatchSettings &s, const PlateReturn &r);
    void ReturnPlateToOriginal(const DispatchSettings &s, const PlateReturn &r);
    void idleInPlace(const PlateReturn &r);
    // His plate, if he has one in the queue, idle at the given number.
    void idleAt(const PlateReturn &r, int svrOrder);
    void ApplyReturnToOtherQueues(const DispatchSettings &s, ReturnReason reason, PlateReturnRule rule,
                                  const PlateReturn &r);
    // The order-line side.
    void releaseAfterItem(const DispatchSettings &s, ReleaseMode mode, const orders::OrderLine &line);
    void endService(const DispatchSettings &s, const orders::OrderLine &line);
    std::optional<orders::OrderLine> line(const QString &buyItemLsh);
    QList<orders::OrderLine> lines(const QString &sql, const QVariantList &params);
    static PlateReturn returnOf(const orders::OrderLine &line);
    static PlateChange idleFields(const QString &endedKind);

    Db &m_db;
    const Clock &m_clock;
    quint64 m_statements = 0;
};

} // namespace lumba::dispatch
