/*
 * Drives the choice of a technician for one order line. open() refreshes the rotation engine and
 * loads the queues and the candidates: live plates from SN_WaiterGroupOrder for a rotation line
 * entered now, roster rows from SN_WaiterGroupBanCi otherwise. The operator may switch queue,
 * click a row or type a code. accept() rereads the chosen plate, checks its state with
 * plateStateRefusal and applies the choice. applyChoice describes the before and after lines in a
 * TechnicianClaim for commitTechnicianClaim, which does the plate and line writes in one
 * transaction. A past entry skips all plate work and only records an ended service on m_line.
 */
#include "dispatch/TechnicianChoice.h"
#include "core/RecordValues.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Prompter.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/WaiterCommission.h"
#include "orders/OrderLineDefaults.h"

namespace lumba::dispatch {

using orders::OrderLine;

namespace {

using namespace linetext;

// Written to the change log when no reason is given, and offered as the default when the host asks
// for one.
const QString kDefaultReason = QStringLiteral("客人要求换技师");

using values::hhmm;

// Column positions must match PLATE_SELECT and ROSTER_SELECT, which select the same eight columns
// in the same order so that either table can be read here.
TechnicianCandidate candidateFrom(const QSqlRecord &r)
{
    TechnicianCandidate c;
    c.WaiterGroupID = r.value(0).toString();
    c.WaiterCode = r.value(1).toString();
    c.WaiterName = r.value(2).toString();
    c.Sex = r.value(3).toString();
    c.SvrStatus = r.value(4).toInt();
    c.SvrShift = r.value(5).toString();
    c.WaiterMemo = r.value(6).toString();
    c.SvrDate = r.value(7).toString();
    return c;
}

#define PLATE_SELECT                                                                                                   \
    "SELECT WaiterGroupID, WaiterCode, waiterName, Sex, SvrStatus, SvrShift, WaiterMemo, SvrDate FROM SN_WaiterGroupOrder"
#define ROSTER_SELECT                                                                                                  \
    "SELECT WaiterGroupID, WaiterCode, WaiterName, Sex, SvrStatus, SvrShift, WaiterMemo, SvrDate FROM SN_WaiterGroupBanCi"
const char *kPlateSelect = PLATE_SELECT;
const char *kRosterSelect = ROSTER_SELECT;
// Plates that can take a guest: idle, reserved and Call钟-reserved.
const char *kFreePlatesOfGroup = PLATE_SELECT " WHERE WaiterGroupID = ? AND SvrStatus IN (0, 4, 118)";
// The roster filter has no status condition, so every technician of the queue's roster is offered
// whatever his state.
const char *kRosterOfGroup = ROSTER_SELECT " WHERE WaiterGroupID = ?";

// 留牌 of a plate reserved outside the house is an outside kept plate.
QString keptPlateKind(const TechnicianCandidate &c)
{
    // The comparison is exact: any other SvrShift, including empty, counts as an inside kept
    // plate.
    return c.SvrShift == ShiftKind::OutsideReserved ? ShiftKind::OutsideLiuPai : ShiftKind::InsideLiuPai;
}

} // namespace

// For a set part, setId is the DishSN of the line whose BuyItemLsh equals ParentBuyItemSN; an
// empty ParentBuyItemSN leaves setId unset. CalcWaiterCommission reads the line's code and shift
// kinds, so they must already hold the new values.
Money lineCommission(Db &db, const OrderLine &line)
{
    CommissionItem item;
    item.itemId = line.DishSN;
    if (line.isItemOfSet == y) {
        item.kind = CommissionItemKind::SetPart;
        // The set whose part this is: the set line's item.
        if (!line.ParentBuyItemSN.isEmpty())
            item.setId = db.scalar(QStringLiteral("SELECT DishSN FROM CY_BuyDish WHERE BuyItemLsh = ?"),
                                   {line.ParentBuyItemSN})
                             .toString();
    }
    return CalcWaiterCommission(db, item, line.WaiterCode, line.OldShift, line.NowShift);
}

TechnicianChoice::TechnicianChoice(const OperatorDesk &desk, Prompter &prompter, TechnicianChoiceHost &host)
    : m_desk(desk)
    , m_prompter(prompter)
    , m_host(host)
{
}

// Entry i pairs with kindCaption(i), F1 to F5; 留牌 is shown at index 3 as 场外预约.
const QStringList &TechnicianChoice::kinds()
{
    static const QStringList all = {ShiftKind::LunZhong, ShiftKind::DianZhong, ShiftKind::TiaoPai, ShiftKind::LiuPai,
                                    ShiftKind::CallZhong};
    return all;
}

QString TechnicianChoice::kindCaption(int index)
{
    static const QStringList captions = {QStringLiteral("      [F1]轮钟"), QStringLiteral("      [F2]点钟"),
                                         QStringLiteral("      [F3]跳牌"), QStringLiteral("      [F4]场外预约"),
                                         QStringLiteral("      [F5]Call钟")};
    // value() gives an empty caption for any index outside 0 to 4.
    return captions.value(index);
}

// Resets all per-line state first, so an earlier claim or result cannot leak into this line.
void TechnicianChoice::open(const OrderLine &line, bool pastEntry)
{
    m_line = line;
    m_pastEntry = pastEntry;
    m_choiceResult.clear();
    m_claim.reset();
    m_shiftKind = ShiftKind::LunZhong;
    m_businessDate = line.CheckoutDate;
    m_itemKind = line.isItemOfSet == y ? QStringLiteral("TC") : QStringLiteral("DX");
    m_supervisor.clear();

    // Expired services are ended and due reservations applied before the candidates are read, so
    // the list shows the plates as they now stand. A DbError from AutoEndExpiredServices
    // propagates; only the reservation step is allowed to fail.
    RotationQueue engine(m_desk.db, m_desk.clock);
    engine.AutoEndExpiredServices();
    try {
        engine.ApplyDueReservations();
    } catch (const DbError &) {
        // Bookings are applied again at the next refresh.
    }

    m_waiterGroupId = line.WaiterGroupID;
    m_queues.clear();
    for (const QSqlRecord &r : m_desk.db.rows(
             QStringLiteral("SELECT WaiterGroupID, WaiterGroupName FROM SN_WaiterGroup ORDER BY GroupOrder, WaiterGroupID")))
        m_queues.append({r.value(0).toString(), r.value(1).toString()});
    // A line without a queue falls back to the first queue in GroupOrder; with no queues at all,
    // the id stays empty.
    if (m_waiterGroupId.isEmpty() && !m_queues.isEmpty())
        m_waiterGroupId = m_queues.first().WaiterGroupID;
    m_waiterGroupName.clear();
    // The name stays empty when the id is not among the loaded queues.
    for (const QueueEntry &q : m_queues)
        if (q.WaiterGroupID == m_waiterGroupId)
            m_waiterGroupName = q.WaiterGroupName;

    loadCandidates();

    // m_kindsOffered turns false when the line already carries a kind outside the five offered,
    // for example an add-clock kind; m_shiftKind keeps that kind.
    m_kindsOffered = true;
    if (!line.NowShift.isEmpty()) {
        m_shiftKind = line.NowShift;
        m_kindsOffered = kinds().contains(line.NowShift);
    }
}

// Live plates are used only for a line under the rotation rule that is entered now; a past entry
// or a line outside the rule picks from the roster.
bool TechnicianChoice::liveQueue() const
{
    return m_line.isShiftRule == y && !m_pastEntry;
}

void TechnicianChoice::loadCandidates()
{
    QString sql = QLatin1String(liveQueue() ? kFreePlatesOfGroup : kRosterOfGroup);
    QVariantList params{m_waiterGroupId};
    const WaiterChoiceRule rule = DispatchSettings::read(m_desk.db).isChoiceWaiterRule();
    if (rule == WaiterChoiceRule::ByItemBinding) {
        // Only technicians bound to the item; without an item, nobody.
        sql += QStringLiteral(" AND WaiterCode IN (SELECT WaiterCode FROM SN_WaiterItem WHERE ItemID = ?)");
        params << m_line.DishSN;
    }
    sql += QStringLiteral(" ORDER BY SvrOrder, WaiterCode");
    m_candidates.clear();
    for (const QSqlRecord &r : m_desk.db.rows(sql, params))
        m_candidates.append(candidateFrom(r));
    // The selection goes back to the first candidate, or to -1 when there is none.
    m_current = m_candidates.isEmpty() ? -1 : 0;
}

void TechnicianChoice::chooseQueue(const QString &waiterGroupId)
{
    m_waiterGroupId = waiterGroupId;
    m_waiterGroupName.clear();
    for (const QueueEntry &q : m_queues)
        if (q.WaiterGroupID == waiterGroupId)
            m_waiterGroupName = q.WaiterGroupName;
    // A DbError here leaves an empty list with no selection instead of propagating, so the queue
    // can still be switched again.
    try {
        loadCandidates();
    } catch (const DbError &) {
        m_candidates.clear();
        m_current = -1;
    }
}

// Reads the live free plates whatever liveQueue() says, and returns false without touching the
// list when no queue is chosen. SvrDate is compared as text with the business date, which is taken
// from the line's CheckoutDate.
bool TechnicianChoice::showBlankBoard()
{
    if (m_waiterGroupId.isEmpty())
        return false;
    m_candidates.clear();
    // Blank board: no counting service on this business day. An empty date
    // counts, a missing one does not.
    for (const QSqlRecord &r : m_desk.db.rows(QLatin1String(kFreePlatesOfGroup)
                                                   + QStringLiteral(" AND (SvrDate < ? OR SvrDate = '') ORDER BY SvrOrder, WaiterCode"),
                                               {m_waiterGroupId, m_businessDate}))
        m_candidates.append(candidateFrom(r));
    m_current = m_candidates.isEmpty() ? -1 : 0;
    return true;
}

void TechnicianChoice::setCurrentRow(int row)
{
    // A row out of range is ignored and the current row is kept.
    if (row >= 0 && row < m_candidates.size())
        m_current = row;
}

// Returns true only when the clicked plate forces a different kind: Reserved forces 留牌 and
// CallReserved forces Call钟. The caller can then show the new kind. Other states never change the
// kind.
bool TechnicianChoice::rowClicked(int row)
{
    setCurrentRow(row);
    if (row < 0 || row >= m_candidates.size())
        return false;
    const int status = m_candidates.at(row).SvrStatus;
    QString kind;
    if (status == WaiterSvrStatus::Reserved)
        kind = ShiftKind::LiuPai;
    else if (status == WaiterSvrStatus::CallReserved)
        kind = ShiftKind::CallZhong;
    if (kind.isEmpty() || kind == m_shiftKind)
        return false;
    m_shiftKind = kind;
    return true;
}

// A typed code takes precedence over the selected row and is matched case-insensitively. Every
// failure is prompted and gives -1; on success the match also becomes the current row.
int TechnicianChoice::pickCandidate(const QString &typedNumber)
{
    const QString code = typedNumber.trimmed();
    if (!code.isEmpty()) {
        for (int i = 0; i < m_candidates.size(); ++i)
            if (m_candidates.at(i).WaiterCode.compare(code, Qt::CaseInsensitive) == 0) {
                m_current = i;
                return i;
            }
        // The live list shows only the plates that can take a service. A
        // technician who stands in this queue but is busy, on leave or
        // locked is told so, as his plate's state would refuse him.
        if (liveQueue()) {
            const QVariant status = m_desk.db.scalar(QStringLiteral("SELECT SvrStatus FROM SN_WaiterGroupOrder "
                                                                    "WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                                                     {m_waiterGroupId, code});
            // A code with no plate row in the queue gives an invalid value and ends at the general
            // not-in-queue message; a dispatchable plate that is missing from the list ends there
            // as well.
            if (status.isValid() && !status.isNull() && !WaiterSvrStatus::isDispatchable(status.toInt())) {
                m_prompter.information(plateStateRefusal(status.toInt(), true, m_shiftKind));
                return -1;
            }
        }
        m_prompter.information(QStringLiteral("该技师未在当前队列中,请重输!"));
        return -1;
    }
    if (m_candidates.isEmpty() || m_current < 0) {
        m_prompter.information(QStringLiteral("请选择一个技师!"));
        return -1;
    }
    return m_current;
}

// Reads one row from the same table as the list, so the state checked is the state at this moment;
// nullopt when the technician has left the queue.
std::optional<TechnicianCandidate> TechnicianChoice::current(const TechnicianCandidate &c)
{
    const QString sql = QLatin1String(liveQueue() ? kPlateSelect : kRosterSelect)
                        + QStringLiteral(" WHERE WaiterGroupID = ? AND WaiterCode = ?");
    const auto r = m_desk.db.row(sql, {c.WaiterGroupID, c.WaiterCode});
    if (!r)
        return std::nullopt;
    return candidateFrom(*r);
}

// The rotation checks run only for rotation lines, while the kind checks run for every line. Leave
// and busy states are tested before the general non-dispatchable case so that each gets its own
// message. For example, a Reserved plate is refused for 轮钟 but allowed for 留牌, and an Idle plate
// is refused for 留牌.
QString plateStateRefusal(int s, bool rotation, const QString &shiftKind)
{
    if (rotation) {
        if (s == WaiterSvrStatus::Leave || s == WaiterSvrStatus::DayOff)
            return QStringLiteral("该技师已请/休假,不能上钟!");
        if (s == WaiterSvrStatus::ServingInTurn || s == WaiterSvrStatus::Requested || s == WaiterSvrStatus::Called
            || s == WaiterSvrStatus::Busy)
            return QStringLiteral("该技师正在给客人服务,不能上钟!");
        if (s == WaiterSvrStatus::Locked)
            return QStringLiteral("该技师被锁定,不能上钟!");
        if (!WaiterSvrStatus::isDispatchable(s))
            return QStringLiteral("该技师不处于空闲状态,不能上钟!");
    }
    if (s == WaiterSvrStatus::Idle && shiftKind == ShiftKind::LiuPai)
        return QStringLiteral("该技师处于轮钟状态,不能留牌上钟!");
    if ((s == WaiterSvrStatus::Reserved && shiftKind != ShiftKind::LiuPai)
        || (s == WaiterSvrStatus::CallReserved && shiftKind != ShiftKind::CallZhong))
        return QStringLiteral("技师被预约,不能上钟!");
    return {};
}

const QString kLineChangedMeanwhile = QStringLiteral("该服务项目已被其他工作站修改,请刷新后重新操作!");

namespace {

const QString kNotInQueue = QStringLiteral("该技师未在当前队列中,请重输!");

// The columns the choice decides on: another workstation that changed one
// of them meanwhile makes the choice void.
const QStringList kChoiceGuard = {QStringLiteral("Status"), QStringLiteral("WaiterCode"),
                                  QStringLiteral("WaiterQiZhongFlag"), QStringLiteral("NowShift"),
                                  QStringLiteral("isCheckOut"), QStringLiteral("isCancel")};

void appendChangeLog(Db &db, const Clock &clock, const TechnicianClaim &claim)
{
    const OrderLine &before = claim.before;
    const OrderLine &after = claim.after;
    db.exec(QStringLiteral("INSERT INTO SN_ChangeWaiterLog (KTSN, OldShift, NowShift, WaiterCode, WaiterName, NowWaiterCode, "
                           "NowWaiterName, AdminCode, AdminName, ItemID, ItemName, CreateDate, StartTime, ChangeTime, "
                           "HandBrandName, DishCardSn, ReasonStr, Operator, ChangeOperator) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {after.KTSN, before.NowShift, after.NowShift, before.WaiterCode, before.WaiterName, after.WaiterCode,
             after.WaiterName, claim.adminCode, claim.adminName, after.DishSN, after.DishName, after.BuyDishDate,
             after.SvrStartTime, hhmm(clock.now().time()), after.RoomDetailName, after.DishCardSn,
             claim.reason.isEmpty() ? kDefaultReason : claim.reason, after.Operator, claim.changeOperator});
}

} // namespace

// True only when updateChangedColumns reports more than zero. A zero makes commitTechnicianClaim
// return kLineChangedMeanwhile without calling commit().
bool writeChoiceColumns(Db &db, const OrderLine &before, const OrderLine &after)
{
    return orders::updateChangedColumns(db, before, after, kChoiceGuard) > 0;
}

// before is ignored and success is always reported, so a failed insert can end the claim only by
// throwing.
bool insertChosenLine(Db &db, const OrderLine &, const OrderLine &after)
{
    orders::insertOrderLine(db, after);
    return true;
}

// Returns an empty string after commit, or a refusal text without commit. Plates are locked first,
// then the state is rechecked, the plate is placed, the log is written and the old technician is
// bounced back; the line is written last.
QString commitTechnicianClaim(Db &db, const Clock &clock, const TechnicianClaim &claim, const ClaimLineWrite &write)
{
    const OrderLine &before = claim.before;
    const OrderLine &line = claim.after;
    Db::Transaction tx(db);
    RotationQueue engine(db, clock);
    // Plates first, in the engine's order: the queues of the new technician
    // and of the one he replaces; the line comes last.
    if (claim.placesPlate || claim.rebound)
        engine.lockForDispatch({line.WaiterCode, claim.rebound ? before.WaiterCode : QString()},
                               {line.WaiterGroupID, claim.rebound ? before.WaiterGroupID : QString()});
    // His plate as it stands now: another workstation may have sent him.
    const auto now = db.row(QStringLiteral("SELECT SvrStatus FROM %1 WHERE WaiterGroupID = ? AND WaiterCode = ?")
                                .arg(claim.fromRoster ? QStringLiteral("SN_WaiterGroupBanCi")
                                                      : QStringLiteral("SN_WaiterGroupOrder")),
                            {line.WaiterGroupID, line.WaiterCode});
    if (!now)
        return kNotInQueue;
    const int status = now->value(0).toInt();
    if (QString refusal = plateStateRefusal(status, claim.rotation, claim.shiftKind); !refusal.isEmpty())
        return refusal;

    if (claim.placesPlate) {
        PlateService service;
        service.OldShift = line.OldShift;
        service.NowShift = claim.shiftKind;
        service.WaiterCode = line.WaiterCode;
        service.WaiterGroupID = line.WaiterGroupID;
        service.SvrTime = line.serviceTime();
        service.RoomID = line.RoomID;
        service.RoomDetailSN = line.RoomDetailSN;
        service.ItemName = line.DishName;
        // The state just checked is handed to the engine as the one expected. A false result is
        // reported with the serving refusal text.
        service.expectedStatus = status;
        if (!engine.QueueWaiterOnAssign(line.CheckoutDate, service))
            return plateStateRefusal(WaiterSvrStatus::ServingInTurn, true, claim.shiftKind);
        // Only when the start of the clock is the order moment and the new service already counts
        // as started.
        if (claim.startedAfterChange)
            engine.SetWaiterOnService(ServiceMoment::ClockStarted, service);
    }
    if (claim.writeLog)
        appendChangeLog(db, clock, claim);
    if (claim.rebound) {
        PlateReturn back;
        back.OldShift = before.OldShift;
        back.NowShift = before.NowShift;
        back.WaiterCode = before.WaiterCode;
        back.WaiterGroupID = before.WaiterGroupID;
        // The flag tells the bounce-back rule whether the replaced technician's service had
        // started.
        engine.ApplyBounceBackRule(line.CheckoutDate, before.WaiterQiZhongFlag == y, back);
    }
    // Written last, so a refusal here also leaves the plate changes made above uncommitted with
    // the line.
    if (!write(db, before, line))
        return kLineChangedMeanwhile;
    tx.commit();
    return {};
}

bool TechnicianChoice::statusAllows(const TechnicianCandidate &c, bool rotation)
{
    // Checks against the kind chosen in the dialog; on refusal it shows the message and returns
    // false.
    const QString message = plateStateRefusal(c.SvrStatus, rotation, m_shiftKind);
    if (message.isEmpty())
        return true;
    m_prompter.information(message);
    return false;
}

bool TechnicianChoice::accept(const QString &typedNumber)
{
    // A past entry skips the supervisor check, the fresh read and the same-technician check, and
    // writes nothing to the database.
    if (m_pastEntry) {
        const int row = pickCandidate(typedNumber);
        if (row < 0)
            return false;
        m_supervisor = m_supervisor.orOperator(m_desk.session);
        recordEndedService(m_candidates.at(row));
        return accepted();
    }
    // Anything but an explicit 'n' counts as rotation, while liveQueue() requires an explicit 'y'.
    const bool rotation = m_line.isShiftRule != n;
    if (!m_supervisor.allows(m_desk.db, m_prompter, m_shiftKind))
        return false;
    const int row = pickCandidate(typedNumber);
    if (row < 0)
        return false;
    // The plate may have changed since the list was read (another
    // workstation): the checks take its state as it stands now.
    const std::optional<TechnicianCandidate> fresh = current(m_candidates.at(row));
    if (!fresh) {
        m_prompter.information(kNotInQueue);
        return false;
    }
    const TechnicianCandidate c = *fresh;
    // The list row is replaced by the fresh read so that the view shows the current state even
    // when the check fails.
    m_candidates[row] = c;
    if (!statusAllows(c, rotation))
        return false;
    if (!m_line.WaiterCode.isEmpty() && m_line.WaiterCode.compare(c.WaiterCode, Qt::CaseInsensitive) == 0) {
        m_prompter.information(QStringLiteral("换技师操作不能选原来的技师!"));
        return false;
    }
    // The claim is written with orOperator applied. On failure or exception the earlier supervisor
    // value is restored, so a retry starts from what the operator had chosen.
    const KindSupervisor chosen = m_supervisor;
    m_supervisor = m_supervisor.orOperator(m_desk.session);
    bool done = false;
    try {
        done = applyChoice(c, rotation);
    } catch (...) {
        // Nothing was written: the operator may choose again.
        m_supervisor = chosen;
        throw;
    }
    if (!done)
        m_supervisor = chosen;
    return accepted();
}

// For 留牌, OldShift comes from the plate's SvrShift. KeyAuditOperator and WaiterBanCiID are
// cleared. Commission is recalculated only for "XM" pay lines, after the new code and kinds are
// set, because lineCommission reads them.
void TechnicianChoice::writeChoice(OrderLine &line, const TechnicianCandidate &c)
{
    line.NowShift = m_shiftKind;
    if (m_shiftKind == ShiftKind::LiuPai)
        line.OldShift = keptPlateKind(c);
    line.WaiterCode = c.WaiterCode;
    line.WaiterName = c.WaiterName;
    line.KeyAuditOperator.clear();
    line.AdminCode = m_supervisor.code();
    line.AdminName = m_supervisor.name();
    line.WaiterBanCiID.clear();
    line.WaiterGroupID = c.WaiterGroupID;
    if (line.isWaiterPay == QLatin1String("XM"))
        line.WaiterPayMoney = lineCommission(m_desk.db, line);
}

// An untimed line counts as started. A timed line gets zero times when auto-write is off. With
// auto-write on, dispatch at 14:05 starts it at 14:05 and takes the end from TimeMuch and Number.
void TechnicianChoice::setServiceTimes(OrderLine &line) const
{
    const QTime now = m_desk.clock.now().time();
    line.WaiterPzTime = hhmm(now);
    if (line.isTime != y) {
        // An untimed service counts as started at dispatch.
        line.WaiterQiZhongFlag = y;
    } else if (!DispatchSettings::read(m_desk.db).isAutoWriteShiftTime()) {
        line.SvrStartTime = line.SvrEndTime = kClockZero;
    } else {
        line.SvrStartTime = hhmm(now);
        line.SvrEndTime = orders::lineEndTime(now, line.TimeMuch, line.Number);
        line.WaiterQiZhongFlag = y;
    }
}

bool TechnicianChoice::applyChoice(const TechnicianCandidate &c, bool rotation)
{
    const OrderLine before = m_line;
    // A change means the line already had a technician; a first choice has none.
    const bool change = !before.WaiterCode.isEmpty();
    const DispatchSettings settings = DispatchSettings::read(m_desk.db);
    OrderLine line = m_line;

    bool writeLog = change;
    // A first choice always gets new times; a change gets them only when the setting asks for it.
    if (!change || settings.isChangeWaiterTime()) {
        setServiceTimes(line);
        // Outside the rotation new times stand for the change; no log row.
        if (!rotation && change)
            writeLog = false;
    }
    writeChoice(line, c);
    line.isZFPrint = line.isZFAudio = line.isZFInform = n;

    // On an add-clock line changed in rotation, isTeaItem takes the previous technician's code
    // unless it already holds the new code.
    const bool addClock = ShiftKind::isAddClock(before.NowShift);
    if (rotation && change && addClock && line.isTeaItem != line.WaiterCode)
        line.isTeaItem = before.WaiterCode;

    TechnicianClaim claim;
    claim.before = before;
    claim.after = line;
    claim.shiftKind = m_shiftKind;
    claim.rotation = rotation;
    claim.fromRoster = !liveQueue();
    // A plate is placed only for a rotation line under the rotation rule.
    claim.placesPlate = rotation && line.isShiftRule == y;
    claim.startedAfterChange = claim.placesPlate && change
                               && settings.isWaiterEndTimeOrder() == OrderMoment::AtStart && line.WaiterQiZhongFlag == y;
    claim.writeLog = writeLog;
    // The replaced technician goes back to the queue on any rotation change, except on an
    // add-clock line whose isTeaItem was 'n'.
    claim.rebound = rotation && change && (!addClock || before.isTeaItem != n);
    claim.adminCode = m_supervisor.code();
    claim.adminName = m_supervisor.name();
    claim.changeOperator = m_desk.session.employeName();
    // The reason is asked before anything is written.
    if (writeLog)
        claim.reason = m_host.changeReason(kDefaultReason);

    // For a line not yet stored nothing is written here; only m_claim and m_line keep the choice.
    if (!m_newLine) {
        const QString refusal = commitTechnicianClaim(m_desk.db, m_desk.clock, claim, writeChoiceColumns);
        if (!refusal.isEmpty()) {
            m_prompter.information(refusal);
            return false;
        }
    }
    // The dialog state changes only after a successful commit, so a refusal leaves the line as it
    // was.
    m_claim = claim;
    m_line = line;
    m_waiterGroupId = c.WaiterGroupID;
    m_choiceResult = y;

    // The dispatch slip is printed only for a change in rotation, and only when this position's
    // local config says 'y'.
    if (rotation && change
        && m_desk.db
                   .scalar(QStringLiteral("SELECT isPrtCGDAfterChangeWaiter FROM SN_LocalConfig WHERE CurPosName = ?"),
                           {m_desk.curPosName})
                   .toString()
               == y)
        m_host.printDispatchSlip(m_line);
    return true;
}

// Records a past service as ended: zero times for a timed line, outside the rotation rule, and
// flagged as printed, announced and informed.
void TechnicianChoice::recordEndedService(const TechnicianCandidate &c)
{
    OrderLine line = m_line;
    if (line.isTime == y)
        line.SvrStartTime = line.SvrEndTime = kClockZero;
    line.Status = orders::LineStatus::Ended;
    line.isShiftRule = n;
    writeChoice(line, c);
    // A service that has ended is not called any more.
    line.isZFPrint = line.isZFAudio = line.isZFInform = y;
    m_line = line;
    m_waiterGroupId = c.WaiterGroupID;
    m_choiceResult = y;
}

} // namespace lumba::dispatch
