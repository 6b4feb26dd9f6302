#pragma once

#include "dispatch/DispatchSettings.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

namespace lumba {
class Clock;
class Db;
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
    // the serving queue: nothing happens anywhere.
    void QueueWaiterOnAssign(const QString &businessDate, const PlateService &service);

    // The clock of a service started, or its data changed. The plate shows
    // the service (an idle plate takes the status of the kind); under order
    // by start time (y) a clock start sends a plate that is not exempt to
    // the tail. His other queues follow. No plate in the serving queue:
    // nothing happens anywhere.
    void SetWaiterOnService(ServiceMoment moment, const PlateService &service);

    // SQL statements run by this engine so far (transaction control not
    // counted); the benchmarks read it.
    quint64 statementCount() const { return m_statements; }

private:
    enum class Placement { Dispatch, ClockStarted, DataChanged };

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

    template <typename Work>
    void atomically(const QString &waiterGroupId, const QString &waiterCode, Work work);
    void lockPlates(const QString &waiterGroupId, const QString &waiterCode, bool otherQueuesMove);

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

    Db &m_db;
    const Clock &m_clock;
    quint64 m_statements = 0;
};

} // namespace lumba::dispatch
