/*
 * Turns a shift-card swipe into a hang or a drop of a technician's plates. It writes the
 * KQ_WaiterGpLpLog card log and the queue tables SN_WaiterGroupOrder and SN_WaiterGroupBanCi.
 * swipe reads isWaiterSkGlp on each call and sends "y" to the last-order path and "t" to the
 * first-come path, both through swipeUnder. swipeUnder finds the card's employee and applies the
 * re-hang gap after this desk's last drop. Then, in one PlateTransaction, it drops when an open
 * card log row exists and hangs otherwise. Memo collects the window's lines, while m_lastOrder and
 * m_hungCode are set in swipeUnder and read by the helpers it calls.
 */
#include "dispatch/CardSwipePlates.h"
#include "core/RecordValues.h"
#include "core/BusinessDate.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/HangPlacement.h"
#include "dispatch/PlateRows.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/WaiterPlate.h"

namespace lumba::dispatch {

namespace {

using values::kDateFormat;
using values::kTimeFormat;

// Callers pass held plates only: locked and the two reserved statuses have their own text, and any
// other held status reads as serving.
QString heldText(int status)
{
    if (status == WaiterSvrStatus::Locked)
        return QStringLiteral("  状态:被锁定,不能下班");
    if (status == WaiterSvrStatus::Reserved || status == WaiterSvrStatus::CallReserved)
        return QStringLiteral("  状态:被预约,不能下班");
    return QStringLiteral("  状态:正在上钟,不能下班");
}

} // namespace

// The memo of a swipe: the code line (a blank line, the code indented by
// two blanks), the header lines of a notice (a blank line, the title and
// the code) and the message lines, each after a blank line.
class CardSwipeDesk::Memo
{
public:
    // For example, result("007", "  x") appends four lines: "", "  007", "", "  x".
    void result(const QString &code, const QString &message)
    {
        lines << QString() << QStringLiteral("  ") + code << QString() << message;
    }
    // Appends five lines: a blank, the title, the code line, a blank and the status.
    void notice(const QString &code, const QString &status)
    {
        lines << QString() << QStringLiteral("      刷 卡 提 示") << QStringLiteral("  工号:") + code << QString() << status;
    }
    void line(const QString &message) { lines << QString() << message; }
    void clear() { lines.clear(); }

    QStringList lines;
};

struct CardSwipeDesk::Swiper
{
    QString code;
    QString name;
};

// Ordered by code and then OpLsh, so a technician with several open rows appears once per row.
QList<CardHangRow> openCardHangs(Db &db)
{
    QList<CardHangRow> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT OpLsh, WaiterCode, WaiterName, StartDate, StartTime, PosName, "
                                                      "Operator FROM KQ_WaiterGpLpLog WHERE Status = 'n' "
                                                      "ORDER BY WaiterCode, OpLsh")))
        out.append({r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toString(), r.value(5).toString(), r.value(6).toString()});
    return out;
}

std::optional<CardHangRow> openCardHangOf(Db &db, const QString &waiterCode)
{
    // The highest OpLsh wins when a technician has more than one open row; no open row gives
    // nullopt.
    const auto r = db.row(QStringLiteral("SELECT OpLsh, WaiterCode, WaiterName, StartDate, StartTime, PosName, Operator "
                                         "FROM KQ_WaiterGpLpLog WHERE WaiterCode = ? AND Status = 'n' "
                                         "ORDER BY OpLsh DESC LIMIT 1"),
                          {waiterCode});
    if (!r)
        return std::nullopt;
    return CardHangRow{r->value(0).toLongLong(), r->value(1).toString(), r->value(2).toString(), r->value(3).toString(),
                       r->value(4).toString(),   r->value(5).toString(), r->value(6).toString()};
}

// Any mode other than Y and T reads as card mode off.
bool cardSwipesHangAndDrop(Db &db)
{
    const CardHangMode mode = DispatchSettings::read(db).isWaiterSkGlp();
    return mode == CardHangMode::Y || mode == CardHangMode::T;
}

CardSwipeDesk::CardSwipeDesk(Db &db, const Clock &clock, QString machineName)
    : m_db(db), m_clock(clock), m_machineName(std::move(machineName))
{
}

CardSwipeDesk::Result CardSwipeDesk::swipe(const QString &cardText)
{
    // Blank text returns the default Result with handled false, and the memo stays empty.
    if (cardText.trimmed().isEmpty())
        return {};
    CardHangMode mode = CardHangMode::Other;
    // A failed settings read is logged and reported as a failed swipe, with handled and failed
    // both true.
    try {
        mode = DispatchSettings::read(m_db).isWaiterSkGlp();
    } catch (const DbError &e) {
        logDbError(QStringLiteral("card swipe"), e);
        return failedSwipe(cardText.trimmed());
    }
    // Both modes go through swipeUnder and differ only in its lastOrder flag.
    if (mode == CardHangMode::Y)
        return SwipeHangDropLastOrder(cardText);
    if (mode == CardHangMode::T)
        return SwipeHangDropFirstCome(cardText);
    return {};
}

CardSwipeDesk::Result CardSwipeDesk::SwipeHangDropFirstCome(const QString &cardText)
{
    return swipeUnder(cardText, false);
}

CardSwipeDesk::Result CardSwipeDesk::SwipeHangDropLastOrder(const QString &cardText)
{
    return swipeUnder(cardText, true);
}

// The memo is the whole outcome; hung and dropped stay false.
CardSwipeDesk::Result CardSwipeDesk::failedSwipe(const QString &card)
{
    Memo memo;
    memo.result(card, QStringLiteral("  数据库操作失败,本次刷卡无效,请重新刷卡"));
    Result result;
    result.handled = true;
    result.failed = true;
    result.memo = memo.lines;
    return result;
}

CardSwipeDesk::Result CardSwipeDesk::swipeUnder(const QString &cardText, bool lastOrder)
{
    Result result;
    const QString card = cardText.trimmed();
    if (card.isEmpty())
        return result;
    Memo memo;
    QString dropped; // the technician whose drop this swipe recorded
    // Cleared so that result.hung reflects only a hang that writeHangRow records during this
    // swipe.
    m_hungCode.clear();
    try {
        // Set before any lookup, so every memo returned from here on counts as handled, including
        // refusals.
        result.handled = true;
        // Stored for drop, hangLastOrder and hangShiftIntoQueue, which choose their rule by it
        // rather than by a parameter.
        m_lastOrder = lastOrder;

        // Among employees bound to the card, the lowest EmployeSN is taken.
        const auto employee = m_db.row(QStringLiteral("SELECT EmployeSN, EmployeName, isOnline FROM HR_Employe "
                                                      "WHERE ShiftCardCode = ? ORDER BY EmployeSN LIMIT 1"),
                                       {card});
        if (!employee) {
            memo.result(card, QStringLiteral("  卡没有绑定技师"));
            result.memo = memo.lines;
            return result;
        }
        const Swiper who{employee->value(0).toString(), employee->value(1).toString()};
        if (employee->value(2).toString() == QLatin1String("n")) {
            memo.result(who.code, QStringLiteral("  该技师已离职"));
            result.memo = memo.lines;
            return result;
        }
        // Only the last-order rule records the swiper; hangShiftIntoQueue passes him as the
        // placement's present technician.
        if (m_lastOrder)
            SwipeWaiterCode = who.code;
        // The gap runs from this desk's last drop, 3 minutes under "y" and 1 minute under "t". For
        // example, a drop at 10:00 and the same technician swiping at 10:02 is refused under "y"
        // and allowed under "t". The gap is checked before it is known whether the swipe would
        // hang or drop.
        const int rehangGap = m_lastOrder ? 3 : 1;
        if (LastDropWaiterCode.compare(who.code, Qt::CaseInsensitive) == 0 && !LastDropWaiterCode.isEmpty()
            && MinutesSince(m_clock, LastDropDate, LastDropTime) < rehangGap) {
            memo.result(who.code, m_lastOrder ? QStringLiteral("  3分钟后才能刷卡挂牌") : QStringLiteral("  1分钟后才能刷卡挂牌"));
            result.memo = memo.lines;
            return result;
        }

        // Everything up to commit is one transaction; a DbError skips commit, and the catch
        // reports a failed swipe.
        PlateTransaction tx(m_db);
        // The open card hang as it stands now, whoever took it.
        const auto open = m_db.row(QStringLiteral("SELECT OpLsh, StartDate, StartTime FROM KQ_WaiterGpLpLog "
                                                  "WHERE WaiterCode = ? AND Status = 'n' ORDER BY OpLsh DESC LIMIT 1"),
                                   {who.code});
        // An open card log row means the swipe drops; without one it hangs under the current rule.
        if (open) {
            if (drop(who, open->value(0).toLongLong(), open->value(1).toString(), open->value(2).toString(), memo))
                dropped = who.code;
        } else if (m_lastOrder) {
            hangLastOrder(who, memo);
        } else {
            hangFirstCome(who, memo);
        }
        tx.commit();
    } catch (const DbError &e) {
        logDbError(QStringLiteral("card swipe"), e);
        return failedSwipe(card);
    }
    // Drop and hang exclude each other in one swipe, so waiterCode names whichever happened, or is
    // empty when neither did.
    result.dropped = !dropped.isEmpty();
    result.hung = !m_hungCode.isEmpty();
    result.waiterCode = result.dropped ? dropped : m_hungCode;
    // The drop memory changes only after a committed drop, so a failed or refused swipe starts no
    // re-hang gap.
    if (!dropped.isEmpty()) {
        const QDateTime now = m_clock.now();
        LastDropWaiterCode = dropped;
        LastDropDate = now.toString(kDateFormat);
        LastDropTime = now.toString(kTimeFormat);
    }
    result.memo = memo.lines;
    return result;
}

bool CardSwipeDesk::drop(const Swiper &who, qint64 openRow, const QString &startDate, const QString &startTime, Memo &memo)
{
    // A hang must be at least 5 minutes old under "y" and 1 minute under "t". For example, a hang
    // started at 09:58 cannot be dropped at 10:01 under "y".
    const int gap = m_lastOrder ? 5 : 1;
    if (MinutesSince(m_clock, startDate, startTime) < gap) {
        memo.result(who.code, m_lastOrder ? QStringLiteral("  从刷卡挂牌到现在少于5分钟")
                                          : QStringLiteral("  从刷卡挂牌到现在少于1分钟"));
        memo.line(QStringLiteral("  不能刷卡落牌"));
        return false;
    }
    const QList<WaiterPlate> plates = platesOfWaiter(m_db, who.code);
    // The drop is refused only when he has plates and every one of them is held; with no plates,
    // the card log row can still be closed.
    bool mayDrop = plates.isEmpty();
    for (const WaiterPlate &p : plates) {
        if (!isHeldPlate(p.SvrStatus)) {
            mayDrop = true;
            continue;
        }
        // Under last order each held plate adds a notice, and those notices stay in the memo above
        // the success line even when the drop goes ahead.
        if (!m_lastOrder)
            memo.clear(); // the first-come mode shows the last notice only
        memo.notice(who.code, heldText(p.SvrStatus));
    }
    if (!mayDrop)
        return false;

    // One timestamp serves every write of this drop, so the plates and the closed log row agree.
    const QDateTime now = m_clock.now();
    for (const WaiterPlate &p : plates) {
        // Last order circles only plates that are not held and clears their service fields. First
        // come flags held plates and deletes the rest.
        if (m_lastOrder) {
            if (!isHeldPlate(p.SvrStatus))
                m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ?, SvrShift = ?, Memo = '', SvrHandID = '', "
                                         "SvrRoomID = '', SvrTime = ? WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                          {WaiterSvrStatus::Circled, ShiftKind::Circled, now.toString(kTimeFormat), p.WaiterGroupID, p.WaiterCode});
        } else if (isHeldPlate(p.SvrStatus)) {
            // He still serves or is booked here: the plate stays, marked, and
            // leaves the queue when the service has returned it.
            m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET isLuoPai = 'y' WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                      {p.WaiterGroupID, p.WaiterCode});
        } else {
            m_db.exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                      {p.WaiterGroupID, p.WaiterCode});
        }
    }
    // First come also passes each of his roster rows to dropRosterRow; last order leaves the
    // roster as it is.
    if (!m_lastOrder)
        for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT * FROM SN_WaiterGroupBanCi WHERE WaiterCode = ? "
                                                            "ORDER BY WaiterGroupID, WaiterBanCiID"),
                                             {who.code}))
            dropRosterRow(m_db, RosterRow::fromRecord(r));
    // Closing the row with Status 'y' makes his next swipe a hang.
    m_db.exec(QStringLiteral("UPDATE KQ_WaiterGpLpLog SET Status = 'y', EndDate = ?, EndTime = ? WHERE OpLsh = ?"),
              {now.toString(kDateFormat), now.toString(kTimeFormat), openRow});
    memo.result(who.code, QStringLiteral("  刷卡落牌成功"));
    return true;
}

void CardSwipeDesk::hangFirstCome(const Swiper &who, Memo &memo)
{
    // Any plate already in a queue counts as hung, and no card log row is written.
    if (!platesOfWaiter(m_db, who.code).isEmpty()) {
        memo.notice(who.code, QStringLiteral("  状态:已挂牌"));
        return;
    }
    const QList<RosterRow> rows = rosterRowsOf(m_db, who.code);
    if (rows.isEmpty()) {
        memo.notice(who.code, QStringLiteral("  状态:没有分组分班,不能挂牌"));
        return;
    }
    // Only the first roster row's status is checked for leave or a day off.
    const int first = rows.first().SvrStatus;
    if (first == WaiterSvrStatus::Leave || first == WaiterSvrStatus::DayOff) {
        memo.notice(who.code, leaveRefusal);
        return;
    }
    // The log row is written before placement, inside the same transaction.
    writeHangRow(who);
    HangPlacement tail;
    tail.order = HangOrder::Back;
    // Each roster row has its dropped flag cleared and is placed at the back of its own group, so
    // a technician in two groups joins both queues.
    for (const RosterRow &row : rows) {
        m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET isLuoPai = 'n' WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                  {row.WaiterGroupID, row.WaiterCode});
        placeRoster(m_db, row.WaiterGroupID, {row}, tail);
    }
    memo.result(who.code, QStringLiteral("  刷卡挂牌成功"));
}

void CardSwipeDesk::hangLastOrder(const Swiper &who, Memo &memo)
{
    // With no plates he is placed from the roster; with plates, only their statuses may change.
    const QList<WaiterPlate> plates = platesOfWaiter(m_db, who.code);
    if (plates.isEmpty()) {
        const QList<RosterRow> rows = rosterRowsOf(m_db, who.code);
        if (rows.isEmpty()) {
            memo.notice(who.code, QStringLiteral("  状态:没有分组分班,不能挂牌"));
            return;
        }
        // Roster rows on leave or a day off are skipped; the rest each bring in their whole shift.
        QList<RosterRow> present;
        for (const RosterRow &row : rows)
            if (row.SvrStatus != WaiterSvrStatus::Leave && row.SvrStatus != WaiterSvrStatus::DayOff)
                present << row;
        // The hang-order setting is checked only when someone is present to place.
        if (!present.isEmpty() && DispatchSettings::read(m_db).isGuaPaiOrder() == HangOrder::None) {
            memo.notice(who.code, QStringLiteral("  状态:没有设置挂牌规则,不能挂牌"));
            return;
        }
        for (const RosterRow &row : present)
            hangShiftIntoQueue(row.WaiterBanCiID, row.WaiterGroupID);
    } else {
        // His first plate decides: when it is absent (circled, or left on
        // leave) and not locked by hand ("CardLock"), his absent plates come
        // back free; a plate that serves or is booked keeps its state.
        const WaiterPlate first = plates.first();
        if ((first.SvrStatus == WaiterSvrStatus::Circled || first.SvrStatus == WaiterSvrStatus::Leave
             || first.SvrStatus == WaiterSvrStatus::DayOff)
            && first.SvrHandID.trimmed() != QLatin1String("CardLock"))
            m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 0, SvrShift = ?, SvrTime = '', SvrHandID = '', "
                                     "SvrRoomID = '', Memo = '' WHERE WaiterCode = ? AND SvrStatus IN (2, 5, 77)"),
                      {ShiftKind::Idle, who.code});
    }
    // Both branches end here, so the log row and success line are written whenever no refusal
    // returned first.
    writeHangRow(who);
    memo.result(who.code, QStringLiteral("  刷卡挂牌成功"));
}

void CardSwipeDesk::hangShiftIntoQueue(const QString &waiterBanCiId, const QString &waiterGroupId)
{
    // The whole shift is placed, not just the swiper; circleAllBut and the present code below
    // decide who stays free.
    const QList<RosterRow> members = shiftRoster(m_db, waiterGroupId, waiterBanCiId, true);
    // Clears the dropped flag for the whole shift before placing it.
    m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET isLuoPai = 'n' WHERE WaiterGroupID = ? AND WaiterBanCiID = ?"),
              {waiterGroupId, waiterBanCiId});
    HangPlacement how;
    // The hang order is read again from the settings instead of being passed down from
    // hangLastOrder.
    how.order = DispatchSettings::read(m_db).isGuaPaiOrder();
    how.businessDate = businessDate;
    how.writeOldSvrOrder = false;
    how.circleAllBut = true;
    how.presentWaiterCode = SwipeWaiterCode;
    placeRoster(m_db, waiterGroupId, members, how);
}

void CardSwipeDesk::writeHangRow(const Swiper &who)
{
    const QDateTime now = m_clock.now();
    // Setting m_hungCode here is what makes result.hung true and names him in result.waiterCode.
    m_hungCode = who.code;
    // Status 'n' opens the row that his next swipe finds and closes. An empty operatorName writes
    // the technician's own name as Operator.
    m_db.exec(QStringLiteral("INSERT INTO KQ_WaiterGpLpLog (WaiterCode, WaiterName, StartDate, StartTime, PosName, EndDate, "
                             "EndTime, Status, Operator, isTransfer, Memo) VALUES (?, ?, ?, ?, ?, '', '', 'n', ?, 'n', '')"),
              {who.code, who.name, now.toString(kDateFormat), now.toString(kTimeFormat), m_machineName,
               operatorName.isEmpty() ? who.name : operatorName});
}

} // namespace lumba::dispatch
