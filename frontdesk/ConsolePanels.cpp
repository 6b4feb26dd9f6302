/*
 * Builds the console's read-only panels straight from the database: technician status and
 * end-of-service text lines, due reservations, and the member-card history tabs. Each tab query
 * binds the card code and a half-open day range, runs through readRows, and maps columns by
 * position into the header's row structs, so each select list's order must match its struct's
 * field order. Technician status reads the queue rows first. It falls back to the roster when
 * there are none, and calls the caller's repair when a busy plate has no running line.
 */
#include "frontdesk/ConsolePanels.h"
#include "core/RecordValues.h"

#include "core/CodeText.h"
#include "core/Db.h"
#include "core/Money.h"
#include "dispatch/ReservationList.h"
#include "dispatch/Reservations.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::frontdesk {

namespace {

using values::text;

// Reads SvrStatus as an int; a null or non-numeric value gives 0, which every caller then handles
// like status 0.
int status(const QSqlRecord &r)
{
    return r.value(QStringLiteral("SvrStatus")).toInt();
}

// True when value equals any member of the braced list; an empty list gives false.
bool oneOf(int value, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

QString ymd(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A day range over a text column that may carry a time after the date:
// from the first day's start to before the day after the last.
QString dayRange(const char *column)
{
    // Both %1 markers take the column name, and the two ? are bound in order to the lower and the
    // upper bound, compared as text.
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(QLatin1String(column));
}

// The card's code, then the day range's bounds.
QVariantList cardAndDays(const QString &cardCode, const QDate &from, const QDate &to)
{
    // The order matches the placeholders, since every caller puts the card condition before the
    // day range. The upper bound is the day after to, so a stored value that starts with the
    // to-day followed by a time still compares below it.
    return {cardCode, ymd(from), ymd(to.addDays(1))};
}

// Produces lines only for statuses 0, 4, 118, 55, 66 and 77. position changes only on a queue in
// status 0, 4 or 118 and otherwise carries over from an earlier queue, so a status 55 queue shows
// the last position seen, or none. Example: a first queue with status 0, SvrOrder 3 and group A,
// then a status 55 queue of group B, give the idle heading, a blank, " *:A->3", a blank and the
// memo, then a blank and " *:B->3".
QStringList queueStatusLines(const QString &code, const QList<QSqlRecord> &queues)
{
    QStringList out;
    QString position;
    for (int i = 0; i < queues.size(); ++i) {
        const QSqlRecord &q = queues.at(i);
        const int s = status(q);
        if (oneOf(s, {0, 4, 118}))
            position = text(q, "SvrOrder");
        const QString group = QStringLiteral(" *:") + text(q, "WaiterGroupName") + QStringLiteral("->") + position;
        // Only the first queue gets a heading; statuses 4 and 118 share one heading.
        if (i == 0) {
            QString head;
            if (s == 0)
                head = QStringLiteral(" 空闲!");
            else if (s == 4 || s == 118)
                head = QStringLiteral(" 被预约!");
            else if (s == 55)
                head = QStringLiteral(" 被锁定!");
            if (!head.isEmpty()) {
                out << code + head << QString() << group << QString() << QStringLiteral(" *:") + text(q, "WaiterMemo");
                continue;
            }
            // Statuses 66 and 77 show both memos and no group line; any other first status adds
            // nothing.
            if (s == 66 || s == 77) {
                out << code + (s == 66 ? QStringLiteral(" 被停牌!") : QStringLiteral(" 被圈牌!")) << QString()
                    << QStringLiteral(" *:") + text(q, "WaiterMemo") << QString()
                    << QStringLiteral(" *:") + text(q, "Memo");
            }
            continue;
        }
        // Later queues add just a blank and their group line, and only in these four statuses.
        if (oneOf(s, {0, 4, 118, 55}))
            out << QString() << group;
    }
    return out;
}

} // namespace

// Each qualifying line gives three entries: technician code with place, start---end, and a 24-dash
// separator. Only lines with Status 1 that are timed, uncancelled, unsettled, flagged for the pop
// alert and of dish type NOR are listed.
QStringList endOfServiceLines(Db &db)
{
    QStringList out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT WaiterCode, RoomDetailName, SvrStartTime, SvrEndTime FROM CY_BuyDish "
                                                     "WHERE Status = '1' AND isTime = 'y' AND isCancel = 'n' AND isCheckout = 'n' "
                                                     "AND isShiftRule = 'y' AND isNeedWaiter = 'y' AND isPopAlertFlg = 'y' "
                                                     "AND DishTypeFlag = 'NOR' ORDER BY SvrEndTime, WaiterCode"))) {
        out << QStringLiteral("工号:") + text(r, "WaiterCode") + QStringLiteral("  位置:") + text(r, "RoomDetailName")
            << QStringLiteral("时间:") + text(r, "SvrStartTime") + QStringLiteral("---") + text(r, "SvrEndTime")
            << QString(24, u'-');
    }
    return out;
}

// The code is trimmed before any query. The first queue row in group order decides the output.
// Busy statuses 1, 3, 6, 88 and 99 describe the running line and any due technician booking.
// Statuses 0, 4, 118, 55, 66 and 77 go to queueStatusLines, and any other status gives an empty
// list.
QStringList waiterStatusLines(Db &db, const QString &waiterCode, const QDateTime &now, const std::function<void()> &repair)
{
    const QString code = waiterCode.trimmed();
    const QList<QSqlRecord> queues = db.rows(QStringLiteral("SELECT o.WaiterGroupID, o.SvrStatus, o.SvrOrder, o.WaiterMemo, o.Memo, "
                                                            "g.WaiterGroupName FROM SN_WaiterGroupOrder o "
                                                            "JOIN SN_WaiterGroup g ON g.WaiterGroupID = o.WaiterGroupID "
                                                            "WHERE o.WaiterCode = ? ORDER BY g.GroupOrder, o.WaiterGroupID"),
                                             {code});
    QStringList out;
    // With no queue row, the first roster row by group decides: none gives the single not-found
    // line, status 2 and status 5 each have their own text, and any other status gets a third.
    if (queues.isEmpty()) {
        const auto roster = db.row(QStringLiteral("SELECT b.SvrStatus, b.WaiterMemo, c.BanCiName FROM SN_WaiterGroupBanCi b "
                                                  "LEFT JOIN Sys_BanCi c ON c.BanCiID = b.WaiterBanCiID "
                                                  "WHERE b.WaiterCode = ? ORDER BY b.WaiterGroupID LIMIT 1"),
                                   {code});
        if (!roster)
            return {QStringLiteral(" 该技师不存在")};
        const int s = status(*roster);
        out << (s == 2 ? QStringLiteral(" 该技师请假") : s == 5 ? QStringLiteral(" 该技师休假") : QStringLiteral(" 该技师未挂牌"))
            << QString() << QStringLiteral(" 班次:") + text(*roster, "BanCiName") << QString()
            << QStringLiteral(" 备注:") + text(*roster, "WaiterMemo");
        return out;
    }
    const QSqlRecord &first = queues.first();
    const int s = status(first);
    if (oneOf(s, {1, 3, 6, 88, 99})) {
        // Takes the earliest line by date, time and key among the technician's uncancelled lines
        // with Status 1 or 3 that need a technician.
        const auto line = db.row(QStringLiteral("SELECT DishName, NowShift, SvrStartTime, SvrEndTime, RoomDetailName FROM CY_BuyDish "
                                                "WHERE WaiterCode = ? AND isShiftRule = 'y' AND isNeedWaiter = 'y' AND isCancel = 'n' "
                                                "AND Status IN ('1', '3') AND isReBuyItem IN ('0', '2', '3', '4') "
                                                "ORDER BY BuyDishDate, BuyDishTime, BuyItemLsh LIMIT 1"),
                                 {code});
        if (!line) {
            // The plate says busy but no line runs: the queue is mended.
            if (repair)
                repair();
            // The output is empty either way, even when repair is null.
            return {};
        }
        out << code + QStringLiteral(" 在上钟:") << QString() << QStringLiteral(" 项目:") + text(*line, "DishName") << QString()
            << QStringLiteral(" 类型:") + text(*line, "NowShift") << QString()
            << QStringLiteral(" 时间:") + text(*line, "SvrStartTime") + QStringLiteral("-") + text(*line, "SvrEndTime")
            << QString() << QStringLiteral(" 位置:") + text(*line, "RoomDetailName") << QString()
            << QStringLiteral(" 备注:") + text(first, "WaiterMemo");
        // code binds WaiterAreaCode, which comes before dueCondition's placeholders, so it must be
        // first in params.
        QVariantList params = {code};
        params += dispatch::dueParams(now);
        // Only the earliest due technician booking (OrderTypeID JS, Status 0 or 3) is shown.
        const auto booking = db.row(QStringLiteral("SELECT OrderTime, Phone, ClientName, ShiftTypeID FROM Cs_ClientOrderLog "
                                                   "WHERE OrderTypeID = 'JS' AND WaiterAreaCode = ? AND Status IN ('0', '3') AND ")
                                        + dispatch::dueCondition()
                                        + QStringLiteral(" ORDER BY LockSvrDate, LockSvrTime, OpLsh LIMIT 1"),
                                    params);
        if (booking) {
            out << QString() << QString() << code + QStringLiteral(" 被预约:") << QString()
                << QStringLiteral(" 时间:") + text(*booking, "OrderTime");
            // Phone and client name are added only when not blank; the type line always follows.
            if (!text(*booking, "Phone").trimmed().isEmpty())
                out << QString() << QStringLiteral(" 电话:") + text(*booking, "Phone");
            if (!text(*booking, "ClientName").trimmed().isEmpty())
                out << QString() << QStringLiteral(" 客名:") + text(*booking, "ClientName");
            out << QString() << QStringLiteral(" 类型:") + text(*booking, "ShiftTypeID");
        }
        return out;
    }
    if (oneOf(s, {0, 4, 118, 55, 66, 77}))
        return queueStatusLines(code, queues);
    return {};
}

namespace {

// The rows of one statement, each read by the positions of its select list.
template <class Row>
QList<Row> readRows(Db &db, const QString &sql, const QVariantList &params, Row (*read)(const QSqlQuery &))
{
    QList<Row> out;
    // Row must be given explicitly at each call, because a captureless lambda converts to the
    // function pointer only once Row is known.
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out << read(q);
    return out;
}

// Reads a column by position as text, which is why each select list's order is the contract with
// its row struct.
QString at(const QSqlQuery &q, int i)
{
    return q.value(i).toString();
}

// Money conversion of a positional column, used for the price and value columns.
Money moneyAt(const QSqlQuery &q, int i)
{
    return Money::fromVariant(q.value(i));
}

double numberAt(const QSqlQuery &q, int i)
{
    return q.value(i).toDouble();
}

} // namespace

// Only the due parameters are bound, so dueCondition's markers must be the statement's only
// placeholders; rows come in OpLsh order.
QList<DueReservation> dueReservations(Db &db, const QDateTime &now)
{
    return readRows<DueReservation>(
        db,
        QStringLiteral("SELECT OrderTypeID, WaiterAreaCode, Phone, OrderTime FROM Cs_ClientOrderLog "
                       "WHERE Status IN ('0', '3') AND ")
            + dispatch::dueCondition() + QStringLiteral(" ORDER BY OpLsh"),
        dispatch::dueParams(now), [](const QSqlQuery &q) { return DueReservation{at(q, 0), at(q, 1), at(q, 2), at(q, 3)}; });
}

namespace MemberTabs {

// Runs on the Db passed in as the head-office connection; ties on CreateDate are ordered by
// CardOpLsh.
QList<CardValueLogRow> cardValueLog(Db &headOffice, const QString &cardCode, const QDate &from, const QDate &to)
{
    const QVariantList params = cardAndDays(cardCode, from, to);
    return readRows<CardValueLogRow>(
        headOffice,
        QStringLiteral("SELECT OpTypeFlag, OldCardValue, OldJiFenValue, CardValue, JiFenValue, NowCardValue, "
                       "NowJiFenValue, CreateDate, Operator FROM HY_CardValueOpLog WHERE CardCode = ? AND ")
            + dayRange("CreateDate") + QStringLiteral(" ORDER BY CreateDate, CardOpLsh"),
        params, [](const QSqlQuery &q) {
            // Positions 1 and 3 become Money and the other amounts plain numbers, matching the
            // struct's field types.
            return CardValueLogRow{at(q, 0),        moneyAt(q, 1),  numberAt(q, 2), moneyAt(q, 3), numberAt(q, 4),
                                   numberAt(q, 5), numberAt(q, 6), at(q, 7),       at(q, 8)};
        });
}

// Lists only settled, uncancelled visits keyed by MemberCode and filtered on RealDate; ties go by
// OpenTime, then YKSN.
QList<VisitRow> visits(Db &db, const QString &cardCode, const QDate &from, const QDate &to)
{
    const QVariantList params = cardAndDays(cardCode, from, to);
    return readRows<VisitRow>(db,
                              QStringLiteral("SELECT KTSN, YKSN, RoomDetailSN, RoomDetailName, RealDate, OpenTime FROM CY_OpenDisk "
                                             "WHERE MemberCode = ? AND isCheckout = 'y' AND isCancel = 'n' AND ")
                                  + dayRange("RealDate") + QStringLiteral(" ORDER BY RealDate, OpenTime, YKSN"),
                              params, [](const QSqlQuery &q) {
                                  return VisitRow{at(q, 0), at(q, 1), at(q, 2), at(q, 3), at(q, 4), at(q, 5)};
                              });
}

QList<VisitLineRow> visitLines(Db &db, const QString &ktsn, const QString &roomDetailSN)
{
    // An empty ktsn is bound as a fixed literal key instead; only settled, uncancelled lines are
    // returned, in ShowOrder.
    return readRows<VisitLineRow>(
        db,
        QStringLiteral("SELECT isGive, DishSN, DishName, UnitID, Number, AgioRate, Price, WaiterCode, Operator "
                       "FROM CY_BuyDish WHERE KTSN = ? AND RoomDetailSN = ? AND isCheckout = 'y' AND isCancel = 'n' "
                       "ORDER BY ShowOrder"),
        {ktsn.isEmpty() ? QStringLiteral("123456789987654321") : ktsn, roomDetailSN}, [](const QSqlQuery &q) {
            return VisitLineRow{at(q, 0),       at(q, 1),      at(q, 2), at(q, 3), numberAt(q, 4),
                                numberAt(q, 5), moneyAt(q, 6), at(q, 7), at(q, 8)};
        });
}

// Returns audited rows only, with Price and GiveMoney read as Money.
QList<PointsRedemptionRow> pointsRedemptions(Db &db, const QString &cardCode, const QDate &from, const QDate &to)
{
    const QVariantList params = cardAndDays(cardCode, from, to);
    return readRows<PointsRedemptionRow>(
        db,
        QStringLiteral("SELECT OperateMode, ItemCode, ItemName, Number, Price, GiveMoney, JiFen, Operator, CreateDate "
                       "FROM Cs_JiFenProductLog WHERE CardCode = ? AND isAudit = 'y' AND ")
            + dayRange("CreateDate") + QStringLiteral(" ORDER BY CreateDate, OpLsh"),
        params, [](const QSqlQuery &q) {
            return PointsRedemptionRow{at(q, 0),      at(q, 1),       at(q, 2), numberAt(q, 3), moneyAt(q, 4),
                                       moneyAt(q, 5), numberAt(q, 6), at(q, 7), at(q, 8)};
        });
}

namespace {
// Resolves the table name through the head-office object and ends with "AND ", so each caller must
// append exactly one condition.
QString complaintColumns(const members::HeadOfficeDb &headOffice)
{
    return QStringLiteral("SELECT CpTypeID, isAudit, Title, CreateDate, Operator FROM %1 WHERE CardCode = ? AND ")
        .arg(headOffice.table(QStringLiteral("Cs_ClientPlaintVisiter")));
}

ComplaintRow complaintAt(const QSqlQuery &q)
{
    return ComplaintRow{at(q, 0), at(q, 1), at(q, 2), at(q, 3), at(q, 4)};
}
} // namespace

// Unhandled means isAudit 'n'; no day range applies.
QList<ComplaintRow> openComplaints(const members::HeadOfficeDb &headOffice, const QString &cardCode)
{
    return readRows<ComplaintRow>(headOffice.db,
                                  complaintColumns(headOffice)
                                      + QStringLiteral("isAudit = 'n' ORDER BY CreateDate DESC, OpLsh DESC"),
                                  {cardCode}, complaintAt);
}

// Returns every complaint in the range, handled or not.
QList<ComplaintRow> complaints(const members::HeadOfficeDb &headOffice, const QString &cardCode, const QDate &from,
                               const QDate &to)
{
    const QVariantList params = cardAndDays(cardCode, from, to);
    return readRows<ComplaintRow>(headOffice.db,
                                  complaintColumns(headOffice) + dayRange("CreateDate")
                                      + QStringLiteral(" ORDER BY CreateDate DESC, OpLsh DESC"),
                                  params, complaintAt);
}

namespace {
// Ends with a space so the WHERE clause can be appended directly.
const QString kReservationColumns = QStringLiteral("SELECT Status, WaiterAreaCode, WaiterAreaName, StartDateTime, ShiftTypeID, "
                                                   "DutyName, Operator, CreateDate, Memo FROM Cs_ClientOrderLog ");

ReservationRow reservationAt(const QSqlQuery &q)
{
    return ReservationRow{at(q, 0), at(q, 1), at(q, 2), at(q, 3), at(q, 4), at(q, 5), at(q, 6), at(q, 7), at(q, 8)};
}
} // namespace

// Status 0 or 3 only, on any date.
QList<ReservationRow> openReservations(Db &db, const QString &cardCode)
{
    return readRows<ReservationRow>(
        db, kReservationColumns + QStringLiteral("WHERE CardCode = ? AND Status IN ('0', '3') ORDER BY OrderDate, OrderTime, OpLsh"),
        {cardCode}, reservationAt);
}

// Filters on OrderDate, the booked day, not on CreateDate; any status is included.
QList<ReservationRow> reservations(Db &db, const QString &cardCode, const QDate &from, const QDate &to)
{
    const QVariantList params = cardAndDays(cardCode, from, to);
    return readRows<ReservationRow>(db,
                                    kReservationColumns + QStringLiteral("WHERE CardCode = ? AND ") + dayRange("OrderDate")
                                        + QStringLiteral(" ORDER BY OrderDate, OrderTime, OpLsh"),
                                    params, reservationAt);
}

// Only HireStatus 'y', with no date filter.
QList<LockerHireRow> lockerHires(Db &db, const QString &cardCode)
{
    return readRows<LockerHireRow>(
        db,
        QStringLiteral("SELECT HireStatus, CabinetCode, HireMoney, YaJinMoney, StartDate, EndDate, DutyCode, CreateDate, "
                       "Operator, Memo FROM Cs_CabinetHireLog WHERE CardCode = ? AND HireStatus = 'y' "
                       "ORDER BY StartDate, OpLsh"),
        {cardCode}, [](const QSqlQuery &q) {
            return LockerHireRow{at(q, 0), at(q, 1), moneyAt(q, 2), moneyAt(q, 3), at(q, 4),
                                 at(q, 5), at(q, 6), at(q, 7),      at(q, 8),      at(q, 9)};
        });
}

} // namespace MemberTabs

QString cardOperationText(const QString &opTypeFlag)
{
    return codeText(opTypeFlag, {{"XF", "消费"}, {"CZ", "充值"}, {"JF", "积分"}});
}

// Delegates to the dispatch module's booking texts, so both screens share one mapping.
QString reservationStatusText(const QString &status)
{
    return dispatch::bookingStatusText(status);
}

QString reservationKindText(const QString &shiftTypeId)
{
    return dispatch::bookingShiftText(shiftTypeId);
}

QString lockerHireText(const QString &hireStatus)
{
    return codeText(hireStatus, {{"y", "租用"}, {"n", "到期"}, {"c", "草稿"}});
}

QString handledText(const QString &isAudit)
{
    return codeText(isAudit, {{"y", "是"}, {"n", "否"}});
}

} // namespace lumba::frontdesk
