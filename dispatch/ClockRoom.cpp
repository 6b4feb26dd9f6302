#include "dispatch/ClockRoom.h"
#include "core/RecordValues.h"
#include "core/BusinessDate.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Prompter.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/Reservations.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/ServiceLineRules.h"

#include <QDate>
#include <QSqlRecord>
#include <QTime>

namespace lumba::dispatch {

namespace {

using values::kDateFormat;
using values::kTimeFormat;

QString todayText(const QDateTime &now)
{
    return now.date().toString(kDateFormat);
}

QString nowText(const QDateTime &now)
{
    return now.time().toString(kTimeFormat);
}

// Two ASCII digits at i of the text, or -1.
int twoDigits(const QString &text, int i)
{
    const QChar a = text.at(i);
    const QChar b = text.at(i + 1);
    if (a < QLatin1Char('0') || a > QLatin1Char('9') || b < QLatin1Char('0') || b > QLatin1Char('9'))
        return -1;
    return (a.unicode() - '0') * 10 + (b.unicode() - '0');
}

// Minutes of a time "HH:mm" (00:00 to 23:59); none for any other text.
// Read by hand: the lists read three times of every line on each refresh.
std::optional<int> minutesOf(const QString &hhmm)
{
    if (hhmm.size() != 5 || hhmm.at(2) != QLatin1Char(':'))
        return std::nullopt;
    const int h = twoDigits(hhmm, 0);
    const int m = twoDigits(hhmm, 3);
    if (h < 0 || h > 23 || m < 0 || m > 59)
        return std::nullopt;
    return h * 60 + m;
}

// The date of "yyyy-MM-dd"; invalid for any other text.
QDate dateOf(const QString &text)
{
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    const int hi = twoDigits(text, 0);
    const int lo = twoDigits(text, 2);
    const int month = twoDigits(text, 5);
    const int day = twoDigits(text, 8);
    if (hi < 0 || lo < 0 || month < 0 || day < 0)
        return {};
    return QDate(hi * 100 + lo, month, day);
}

int nowMinutes(const QDateTime &now)
{
    return now.time().hour() * 60 + now.time().minute();
}

// The times the computed columns need: dispatch, start and end, all three
// times of five characters, the date of ten, and a technician.
struct LineTimes
{
    int dispatched = 0, start = 0, end = 0;
    QDate date;
};

std::optional<LineTimes> lineTimes(const ClockRoomLine &line)
{
    if (line.WaiterCode.isEmpty() || line.BuyDishDate.size() != 10)
        return std::nullopt;
    const auto pz = minutesOf(line.WaiterPzTime);
    const auto s = minutesOf(line.SvrStartTime);
    const auto e = minutesOf(line.SvrEndTime);
    const QDate d = dateOf(line.BuyDishDate);
    if (!pz || !s || !e || !d.isValid())
        return std::nullopt;
    return LineTimes{*pz, *s, *e, d};
}

int waitingOf(const ClockRoomLine &line, const LineTimes &t, int nowMinutes)
{
    const bool started = line.WaiterQiZhongFlag.compare(linetext::n, Qt::CaseInsensitive) != 0
                         && !(line.SvrStartTime == linetext::kClockZero && line.SvrEndTime == linetext::kClockZero);
    const int reference = started ? t.start : nowMinutes;
    if (reference == t.dispatched)
        return 0;
    return reference - t.dispatched + (reference < t.dispatched ? 1440 : 0);
}

int remainingOf(const ClockRoomLine &line, const LineTimes &t, const ListMoment &now)
{
    const int total = int(line.TimeMuch * line.Number); // whole minutes, the fraction cut off
    const int n = now.minutes;
    if (t.end > t.start && t.date == now.today) {
        if (n < t.start)
            return total;
        if (n <= t.end)
            return total - (n - t.start);
        return 0;
    }
    if (t.end < t.start) {
        if (t.date == now.today)
            return n >= t.start ? total - (n - t.start) : total;
        if (t.date < now.today && n <= t.end)
            return t.end - n;
    }
    return 0;
}

const QString kLineColumns = QStringLiteral(
    "BuyItemLsh, WaiterCode, WaiterName, RoomDetailName, WaiterPzTime, SvrStartTime, SvrEndTime, NowShift, DishName, "
    "AdminName, Operator, WaiterGroupID, WaiterQiZhongFlag, BuyDishDate, isTime, TimeMuch, Number");

// The running rotation lines that need a technician.
const QString kRunningLines = QStringLiteral(
    "isNeedWaiter = 'y' AND Status = '1' AND isCancel = 'n' AND isShiftRule = 'y'");

// A row of kLineColumns, read by position (the lists read every running
// line on each refresh).
ClockRoomLine lineFromRecord(const QSqlRecord &r)
{
    int c = 0;
    auto text = [&] { return r.value(c++).toString(); };
    ClockRoomLine l;
    l.BuyItemLsh = text();
    l.WaiterCode = text();
    l.WaiterName = text();
    l.RoomDetailName = text();
    l.WaiterPzTime = text();
    l.SvrStartTime = text();
    l.SvrEndTime = text();
    l.NowShift = text();
    l.DishName = text();
    l.AdminName = text();
    l.Operator = text();
    l.WaiterGroupID = text();
    l.WaiterQiZhongFlag = text();
    l.BuyDishDate = text();
    l.isTime = text();
    l.TimeMuch = r.value(c++).toInt();
    l.Number = r.value(c++).toDouble();
    return l;
}

bool isY(const QString &flag)
{
    return flag.compare(linetext::y, Qt::CaseInsensitive) == 0;
}

} // namespace

ServiceEnd serviceEnd(const QString &buyDishDate, const QString &start, const QString &end, const QDateTime &now)
{
    const QString today = todayText(now);
    const QString time = nowText(now);
    const bool pastMidnight = start > end;
    if (buyDishDate == today) {
        if (!pastMidnight)
            return end > time ? ServiceEnd::Ahead : ServiceEnd::Passed;
        // Runs past midnight and midnight has not come yet.
        return end < time && QStringLiteral("24:00") > time ? ServiceEnd::Ahead : ServiceEnd::Neither;
    }
    if (buyDishDate < today) {
        if (pastMidnight)
            return end > time ? ServiceEnd::Ahead : ServiceEnd::Passed;
        return ServiceEnd::Passed;
    }
    return ServiceEnd::Neither;
}

LineColour lineColour(const ClockRoomLine &line)
{
    if (!line.hasTechnician())
        return LineColour::NoTechnician;
    if (line.WaiterQiZhongFlag.compare(linetext::n, Qt::CaseInsensitive) == 0)
        return LineColour::NotStarted;
    return LineColour::Default;
}

ListMoment::ListMoment(const QDateTime &now) : today(now.date()), minutes(nowMinutes(now)) {}

LineMinutes lineMinutes(const ClockRoomLine &line, const ListMoment &now)
{
    const auto t = lineTimes(line);
    if (!t)
        return {};
    return {remainingOf(line, *t, now), waitingOf(line, *t, now.minutes)};
}

std::optional<int> waitingMinutes(const ClockRoomLine &line, const QDateTime &now)
{
    return lineMinutes(line, ListMoment(now)).waiting;
}

std::optional<int> remainingMinutes(const ClockRoomLine &line, const QDateTime &now)
{
    return lineMinutes(line, ListMoment(now)).remaining;
}

QList<ClockRoomLine> loadBeforeAlert(Db &db, const QDateTime &now, bool hideUntimedDispatched)
{
    QString sql = QStringLiteral("SELECT %1 FROM CY_BuyDish WHERE %2 AND COALESCE(isPopAlertFlg, 'n') <> 'y'")
                      .arg(kLineColumns, kRunningLines);
    if (hideUntimedDispatched)
        sql += QStringLiteral(" AND (isTime = 'y' OR COALESCE(WaiterCode, '') = '')");
    sql += QStringLiteral(" ORDER BY COALESCE(WaiterQiZhongFlag, ''), COALESCE(SvrEndTime, ''), ShowOrder");
    QList<ClockRoomLine> lines;
    const ListMoment moment(now);
    for (const QSqlRecord &r : db.rows(sql)) {
        ClockRoomLine l = lineFromRecord(r);
        const LineMinutes m = lineMinutes(l, moment);
        l.OverTimeMuch = m.remaining;
        l.WaiterOverTimeMuch = m.waiting;
        lines << l;
    }
    return lines;
}

AlertLists loadAlertLists(Db &db, const QDateTime &now)
{
    const QString sql = QStringLiteral("SELECT %1 FROM CY_BuyDish WHERE %2 AND isPopAlertFlg = 'y' "
                                       "AND WaiterQiZhongFlag = 'y' AND isTime = 'y' "
                                       "ORDER BY COALESCE(SvrEndTime, ''), ShowOrder")
                            .arg(kLineColumns, kRunningLines);
    AlertLists lists;
    for (const QSqlRecord &r : db.rows(sql)) {
        const ClockRoomLine l = lineFromRecord(r);
        switch (serviceEnd(l.BuyDishDate, l.SvrStartTime, l.SvrEndTime, now)) {
        case ServiceEnd::Ahead:
            lists.alerted << l;
            break;
        case ServiceEnd::Passed:
            lists.timeUp << l;
            break;
        case ServiceEnd::Neither:
            break;
        }
    }
    return lists;
}

QList<IdlePlate> loadIdlePlates(Db &db, const QString &waiterGroupId, const QString &blankBoardBefore)
{
    QString sql = QStringLiteral("SELECT SvrOrder, WaiterCode, Sex, SvrShift, WaiterMemo FROM SN_WaiterGroupOrder "
                                 "WHERE WaiterGroupID = ? AND SvrStatus IN (?, ?, ?)");
    QVariantList params{waiterGroupId, WaiterSvrStatus::Idle, WaiterSvrStatus::Reserved, WaiterSvrStatus::CallReserved};
    if (!blankBoardBefore.isEmpty()) {
        sql += QStringLiteral(" AND (SvrDate IS NULL OR SvrDate = '' OR SvrDate < ?)");
        params << blankBoardBefore;
    }
    sql += QStringLiteral(" ORDER BY SvrOrder, WaiterCode");
    QList<IdlePlate> plates;
    for (const QSqlRecord &r : db.rows(sql, params)) {
        IdlePlate p;
        p.SvrOrder = r.value(QStringLiteral("SvrOrder")).toInt();
        p.WaiterCode = r.value(QStringLiteral("WaiterCode")).toString();
        p.Sex = r.value(QStringLiteral("Sex")).toString();
        p.SvrShift = r.value(QStringLiteral("SvrShift")).toString();
        p.WaiterMemo = r.value(QStringLiteral("WaiterMemo")).toString();
        plates << p;
    }
    return plates;
}

QList<DueBooking> loadDueBookings(Db &db, const QDateTime &now)
{
    QVariantList params{BookingKind::Technician, ClientOrderStatus::Booked, ClientOrderStatus::Locked};
    params << dueParams(now);
    QList<DueBooking> rows;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT OpLsh, WaiterAreaCode, Phone, OrderTime, Operator FROM Cs_ClientOrderLog "
                                "WHERE OrderTypeID = ? AND Status IN (?, ?) AND %1 ORDER BY OpLsh")
                     .arg(dueCondition()),
                 params)) {
        DueBooking b;
        b.OpLsh = r.value(QStringLiteral("OpLsh")).toLongLong();
        b.WaiterAreaCode = r.value(QStringLiteral("WaiterAreaCode")).toString();
        b.Phone = r.value(QStringLiteral("Phone")).toString();
        b.OrderTime = r.value(QStringLiteral("OrderTime")).toString();
        b.Operator = r.value(QStringLiteral("Operator")).toString();
        rows << b;
    }
    return rows;
}

int refreshPeriodMs(int seconds)
{
    return (seconds <= 0 ? 60 : seconds) * 1000;
}

QString stripCommandCharacters(const QString &typed)
{
    QString kept;
    for (const QChar c : typed) {
        const bool asciiLetter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!asciiLetter && c != u'*' && c != u'+' && c != u'-' && c != u'/')
            kept += c;
    }
    return kept;
}

// ---- actions ----

QList<char> clockRoomKeys()
{
    using namespace ClockRoomKey;
    return {Start,   ChangeStart, End,     AddClock,     ChooseTechnician, PrintSlip, ChangeKind,
            Forced,  Cancel,      ChangeItem, Monitor,   ServiceLines,     Transfer,  QuickOrder};
}

QString clockRoomCaption(char key)
{
    switch (key) {
    case ClockRoomKey::Start: return QStringLiteral("[E] 起钟");
    case ClockRoomKey::ChangeStart: return QStringLiteral("[F] 改起钟");
    case ClockRoomKey::End: return QStringLiteral("[G] 落钟");
    case ClockRoomKey::AddClock: return QStringLiteral("[H] 加钟");
    case ClockRoomKey::ChooseTechnician: return QStringLiteral("[I] 选换技师");
    case ClockRoomKey::PrintSlip: return QStringLiteral("[L] 印出工单");
    case ClockRoomKey::ChangeKind: return QStringLiteral("[K] 换上钟类型");
    case ClockRoomKey::Forced: return QStringLiteral("[M] 异常处理");
    case ClockRoomKey::Cancel: return QStringLiteral("[O] 单项取消");
    case ClockRoomKey::ChangeItem: return QStringLiteral("[P] 换服务项目");
    case ClockRoomKey::Monitor: return QStringLiteral("[S] 技师上钟监控");
    case ClockRoomKey::ServiceLines: return QStringLiteral("[T] 技师业绩分析");
    case ClockRoomKey::Transfer: return QStringLiteral("[Z] 单项转牌");
    case ClockRoomKey::QuickOrder: return QStringLiteral("[+] 下单派工");
    default: return {};
    }
}

int clockRoomRight(char key)
{
    switch (key) {
    case ClockRoomKey::Forced: return 703;
    case ClockRoomKey::QuickOrder: return 4;
    case ClockRoomKey::Cancel:
    case ClockRoomKey::Monitor:
    case ClockRoomKey::ServiceLines:
    case ClockRoomKey::Transfer: return 0;
    default: return 701;
    }
}

QString noRightMessage(char key)
{
    if (key == ClockRoomKey::ChooseTechnician || key == ClockRoomKey::ChangeItem)
        return QStringLiteral("没有权限,请与系统管理员联系!");
    return QStringLiteral("没有权限!请与系统管理员联系!");
}

bool worksOnLine(char key)
{
    return key != ClockRoomKey::Forced && key != ClockRoomKey::Monitor && key != ClockRoomKey::ServiceLines
           && key != ClockRoomKey::QuickOrder;
}

namespace {

// E, F, I and P refuse on the alerted and the time-up list.
QString otherListRefusal(char key, ClockRoomList list)
{
    const bool alerted = list == ClockRoomList::Alerted;
    switch (key) {
    case ClockRoomKey::Start: return alerted ? QStringLiteral("已到钟提醒过,不能起钟!") : QStringLiteral("已到钟,不能起钟!");
    case ClockRoomKey::ChangeStart:
        return alerted ? QStringLiteral("已到钟提醒过,不能改起钟!") : QStringLiteral("已到钟,不能改起钟!");
    case ClockRoomKey::ChooseTechnician:
        return alerted ? QStringLiteral("已到钟提醒过,不能换技师!") : QStringLiteral("已到钟,不能换技师!");
    case ClockRoomKey::ChangeItem: return alerted ? QStringLiteral("已提醒,不能换项目!") : QStringLiteral("已到钟,不能换项目!");
    default: return {};
    }
}

bool beforeAlertOnly(char key)
{
    return key == ClockRoomKey::Start || key == ClockRoomKey::ChangeStart || key == ClockRoomKey::ChooseTechnician
           || key == ClockRoomKey::ChangeItem;
}

bool hasTechnician(const orders::OrderLine &l)
{
    return !l.WaiterCode.trimmed().isEmpty();
}

bool started(const orders::OrderLine &l)
{
    return isY(l.WaiterQiZhongFlag);
}

bool settled(const orders::OrderLine &l)
{
    return isY(l.isCheckOut);
}

// The action's own refusals on the line, in their order.
QString lineRefusal(char key, const orders::OrderLine &l)
{
    const bool needsWaiter = isY(l.isNeedWaiter);
    const bool timed = isY(l.isTime);
    switch (key) {
    case ClockRoomKey::Start:
        if (!needsWaiter)
            return QStringLiteral("所选项目不需要技师,不能操作!");
        if (started(l))
            return QStringLiteral("所选项目已起钟,不能操作!");
        if (!hasTechnician(l))
            return QStringLiteral("所选项目还没指定技师,不能起钟!");
        if (!timed)
            return QStringLiteral("所选项目不需计时,不能操作!");
        return {};
    case ClockRoomKey::ChangeStart:
        if (!needsWaiter)
            return QStringLiteral("所选项目不需要技师,不能操作!");
        if (!hasTechnician(l))
            return QStringLiteral("所选项目还没指定技师,不能操作!");
        if (l.Status == orders::LineStatus::Ended)
            return QStringLiteral("所选项目落钟,不能操作!");
        if (!timed)
            return QStringLiteral("所选项目不需计时,不能操作!");
        return {};
    case ClockRoomKey::End:
        if (!hasTechnician(l))
            return QStringLiteral("所选项目还没指定技师,不能操作!");
        if (!started(l))
            return QStringLiteral("所选项目还没起钟,不能操作!");
        return {};
    case ClockRoomKey::AddClock:
        if (!started(l))
            return QStringLiteral("所选项目没起钟,请先起钟");
        if (!needsWaiter)
            return QStringLiteral("所选项目不需要技师,不能加钟");
        if (settled(l))
            return QStringLiteral("所选项目已结帐,不能加钟");
        if (ShiftKind::isAddClockForm(l.NowShift))
            return QStringLiteral("所选项目已是技师加钟上钟,请选原始项目加钟");
        return {};
    case ClockRoomKey::ChangeItem:
        return settled(l) ? QStringLiteral("所选项目已经结帐,不能操作!") : QString();
    case ClockRoomKey::PrintSlip:
    case ClockRoomKey::ChangeKind:
        return hasTechnician(l) ? QString() : QStringLiteral("所选项目还没指定技师,不能操作!");
    case ClockRoomKey::Transfer:
        return settled(l) ? QStringLiteral("所选项目已经结帐,不能转牌!") : QString();
    default:
        return {};
    }
}

} // namespace

ClockRoomVerdict checkClockRoomAction(char key, const ClockRoomSelection &sel, const std::optional<orders::OrderLine> &line)
{
    if (!worksOnLine(key))
        return ClockRoomVerdict::go();

    // Which list the action works on.
    if (key == ClockRoomKey::Cancel) {
        if (sel.list != ClockRoomList::BeforeAlert)
            return ClockRoomVerdict::refuse(QStringLiteral("只有提醒前的项目才能取消!"));
        if (sel.rowCount == 0)
            return ClockRoomVerdict::nothing();
    } else if (beforeAlertOnly(key)) {
        if (sel.list != ClockRoomList::BeforeAlert) {
            if (sel.rowCount == 0)
                return ClockRoomVerdict::nothing();
            return ClockRoomVerdict::refuse(otherListRefusal(key, sel.list));
        }
        if (sel.beforeAlertCount == 0)
            return ClockRoomVerdict::refuse(QStringLiteral("提醒前表格记录为空,不能操作!"));
    } else if (sel.rowCount == 0) {
        return ClockRoomVerdict::nothing();
    }

    const bool stillSelected = sel.currentKey == sel.selectedKey && !sel.currentKey.isEmpty();
    if (!line)
        return ClockRoomVerdict::refuse(kTableRefreshed);

    // Cancel: a settled line before the refresh check.
    if (key == ClockRoomKey::Cancel && settled(*line))
        return ClockRoomVerdict::refuse(QStringLiteral("所选项目已经结帐,钟房不能取消!"));

    // Add clock wants the selected line even in a list of one row, after
    // its own refusals.
    if (key == ClockRoomKey::AddClock) {
        if (const QString r = lineRefusal(key, *line); !r.isEmpty())
            return ClockRoomVerdict::refuse(r);
        return stillSelected ? ClockRoomVerdict::go() : ClockRoomVerdict::refuse(kTableRefreshed);
    }

    if (!stillSelected && sel.rowCount != 1)
        return ClockRoomVerdict::refuse(kTableRefreshed);
    if (const QString r = lineRefusal(key, *line); !r.isEmpty())
        return ClockRoomVerdict::refuse(r);
    return ClockRoomVerdict::go();
}

// ---- cancel ----

CancelRules CancelRules::read(Db &db, const OperatorSession &session)
{
    CancelRules r;
    if (const auto sn = db.row(QStringLiteral("SELECT isItemCancel, isItemCancelAudit FROM SN_config"))) {
        r.isItemCancel = isY(sn->value(QStringLiteral("isItemCancel")).toString());
        r.isItemCancelAudit = isY(sn->value(QStringLiteral("isItemCancelAudit")).toString());
    }
    r.GCancelItemMinute =
        db.scalar(QStringLiteral("SELECT GCancelItemMinute FROM sys_system WHERE MokuanID = ?"), {QStringLiteral("SN")}, 0)
            .toInt();
    const QString own = session.text(QStringLiteral("isNorAudit"));
    r.operatorMayCancel = isY(own) || own.compare(QLatin1String("s"), Qt::CaseInsensitive) == 0;
    return r;
}

bool isFreeCancel(const orders::OrderLine &line, const CancelRules &rules, double minutesSinceStart)
{
    if (!isY(line.isTime))
        return false;
    const bool needsWaiter = isY(line.isNeedWaiter);
    const bool timedKind = line.DishTypeFlag.compare(orders::LineKind::Timed, Qt::CaseInsensitive) == 0;
    if (((started(line) && needsWaiter) || timedKind) && minutesSinceStart < rules.GCancelItemMinute)
        return true;
    return needsWaiter && !started(line);
}

CancelRoute cancelRoute(const orders::OrderLine &line, const CancelRules &rules, double minutesSinceStart)
{
    if (isFreeCancel(line, rules, minutesSinceStart))
        return {rules.isItemCancelAudit, false};
    const bool supervisor = rules.isItemCancel && !rules.operatorMayCancel;
    return {rules.isItemCancelAudit, supervisor};
}

bool cancelClockRoomLine(Db &db, const Clock &clock, const QString &businessDate, const QString &buyItemLsh,
                         const QString &authoriser, const QString &reason, const QString &curPosName)
{
    Db::Transaction tx(db);
    const auto line = orders::readOrderLine(db, buyItemLsh);
    if (!line || isY(line->isCancel) || settled(*line))
        return false;
    if (isY(line->isNeedWaiter) || isY(line->isNeedRoom))
        RotationQueue(db, clock).ReleaseWaiterAfterItem(businessDate, ReleaseMode::ItemCancel, buyItemLsh);
    const QString now = clock.now().time().toString(kTimeFormat);
    const int written = db.execAffected(
        QStringLiteral("UPDATE CY_BuyDish SET Status = ?, SvrEndTime = ?, KeyAuditOperator = ?, KeyAuditMemo = ?, "
                       "isCancel = ?, Memo = ?, isReBuyItem = ?, BuyDishTime = ?, CurPosName = ? "
                       "WHERE BuyItemLsh = ? AND isCancel = ? AND COALESCE(isCheckOut, 'n') <> ?"),
        {orders::LineStatus::Ended, now, authoriser, reason, linetext::y, QStringLiteral("取消"), QStringLiteral("0"), now,
         curPosName, buyItemLsh, linetext::n, linetext::y});
    if (written != 1)
        return false; // another workstation got there first: the release rolls back too
    tx.commit();
    return true;
}

// ---- add clock ----

bool catalogueHasItem(Db &db, const QString &dishSN)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_DishDetail WHERE DishSN = ?"), {dishSN}, 0).toInt() > 0;
}

std::optional<QString> handOpenTime(Db &db, const QString &ktsn, const QString &roomDetailSN)
{
    const auto row = db.row(QStringLiteral("SELECT OpenTime FROM CY_OpenDisk WHERE KTSN = ? AND RoomDetailSN = ?"),
                            {ktsn, roomDetailSN});
    if (!row)
        return std::nullopt;
    return row->value(0).toString();
}

void applyClockRoomAddClock(orders::OrderLine &l, const orders::OrderLine &p, const orders::OrderPlace &at)
{
    using namespace linetext;
    l.KTSN = p.KTSN;
    l.YKSN = p.YKSN;
    // Place, item terms and technician of the extended line.
    l.RoomDetailSN = p.RoomDetailSN;
    l.RoomDetailName = p.RoomDetailName;
    l.DiningRoomSN = p.DiningRoomSN;
    l.DishCardSn = p.DishCardSn;
    l.DishSN = p.DishSN;
    l.DishName = p.DishName;
    l.DishTypeSN = p.DishTypeSN;
    l.DishTypeName = p.DishTypeName;
    l.ReportTypeID = p.ReportTypeID;
    l.HotelID = p.HotelID;
    l.isCanGive = p.isCanGive;
    l.ProducePartID = p.ProducePartID;
    l.DlProducePartID = p.DlProducePartID;
    l.isJiFen = p.isJiFen;
    l.isGifts = p.isGifts;
    l.isServerMoney = p.isServerMoney;
    l.isCanCleft = p.isCanCleft;
    l.LowerAgioRate = p.LowerAgioRate;
    l.ChengBen = p.ChengBen;
    l.IsMarketPrice = p.IsMarketPrice;
    l.isTime = p.isTime;
    l.isShiftRule = p.isShiftRule;
    l.isNeedWaiter = p.isNeedWaiter;
    l.WaiterCode = p.WaiterCode;
    l.WaiterName = p.WaiterName;
    l.WaiterGroupID = p.WaiterGroupID;
    l.QxkAgioCode = p.QxkAgioCode;
    l.isWaiterPay = p.isWaiterPay;
    l.isNeedRoom = p.isNeedRoom;
    l.RoomID = p.RoomID;
    l.isSaleTc = p.isSaleTc;
    l.SaleTcMoney = p.SaleTcMoney;
    l.isJoinLowerXF = p.isJoinLowerXF;
    l.isShowOnCMP = p.isShowOnCMP;

    // The console's own.
    l.RiceMarketName = at.ShiftName;
    l.DishTypeFlag = orders::LineKind::Service;
    l.MokuanID = QStringLiteral("SN");
    l.Status = orders::LineStatus::Running;
    l.UnitID = QStringLiteral("钟");
    l.isWithOut = QStringLiteral("2");
    l.isReBuyItem = QStringLiteral("0");
    l.Number = l.ShiftClockNumber = 1;
    l.GiveNumber = l.CpPrintNumber = l.DlPrintNumber = l.DlGiveNumber = l.JiCiNumber = 0;
    l.FeeMoney = l.AgioMoney = Money();
    for (QString *flag : {&l.isTransfer, &l.isGive, &l.isTeaItem, &l.isCpOutBill, &l.isDlOutBill, &l.isCpPrintEd,
                          &l.isDlPrintEd, &l.isToGo, &l.isEpiboly, &l.isCpPrint, &l.isDlPrint, &l.isBindItem,
                          &l.isAddMemo, &l.IsSnack, &l.isItemOfSet, &l.isCancel, &l.isMulPrice, &l.isCheckOut,
                          &l.isMulDemo, &l.isPopAlertFlg, &l.isHideBill, &l.isInphase, &l.isCpbAudit})
        *flag = n;
    if (l.isTePrice != y) // a promotion's price keeps its mark
        l.isTePrice = n;
    l.isZFAudio = l.isZFInform = l.isZFPrint = l.WaiterQiZhongFlag = y;
    for (QString *text : {&l.Memo, &l.WarehouseID, &l.DishMemo, &l.KeyAuditMemo, &l.KeyAuditOperator, &l.SalerCode,
                          &l.SalerName, &l.WaiterBanCiID, &l.VipType, &l.SvrEndTime})
        text->clear();
    l.CurPosName = at.CurPosName;
    l.Operator = at.OperatorName;
    l.AdminCode = at.OperatorCode;
    l.AdminName = at.OperatorName;
    l.BuyDishDate = at.now.date().toString(kDateFormat);
    l.BuyDishTime = at.now.time().toString(kTimeFormat);
    l.BusinessDate = l.CheckoutDate = at.BusinessDate;
    if (!isY(p.isTime)) {
        l.TimeMuch = 0;
        l.WaiterPzTime.clear();
        l.SvrStartTime.clear();
    }
}

} // namespace lumba::dispatch
