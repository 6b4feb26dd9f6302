/*
 * Turns queue plates into what the rotation board and the technician status view show. Each
 * WaiterPlate becomes a BoardPlate: a "status#code" key whose first part picks a colour from the
 * legend, plus a caption made of lines joined by carriage returns. PlateBoard holds the loaded
 * list and paints one page of 56 buttons at a time, with PageNo recording the last page that
 * actually painted a plate. showWaiterInfo reads every plate of one technician, the first by group
 * order deciding the state, and builds the status memo's lines from the plate, the running service
 * line or the roster.
 */
#include "dispatch/RotationBoard.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "dispatch/PlateRows.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/WaiterPlate.h"

#include <QSqlRecord>

namespace lumba::dispatch {

namespace {

// A bare carriage return, with no line feed, separates caption lines.
const QChar kLineBreak = QChar(13);

QString lines(const QStringList &parts)
{
    return parts.join(kLineBreak);
}

bool isReservedShift(const QString &s)
{
    // Reserved plates, whose caption shows the reserved time next to the shift.
    return s == QStringLiteral("场内倒牌") || s == QStringLiteral("场外倒牌") || s == QStringLiteral("Call钟预约");
}

bool isServing(int status)
{
    // Statuses for which showWaiterInfo looks for a running service line.
    return status == 1 || status == 3 || status == 6 || status == 88 || status == 99;
}

bool isFreeOrReserved(int status)
{
    // Free or reserved: the only statuses whose queue position is shown.
    return status == 0 || status == 4 || status == 118;
}

} // namespace

const QList<PlateLegendEntry> &plateLegend()
{
    // Built once on first use. A key that appears in several entries takes the first entry that
    // lists it; the 跳牌 entry lists no key and is never matched.
    static const QList<PlateLegendEntry> legend = {
        {QStringLiteral("btnNull"), QStringLiteral("空闲"), kFreePlateColour, {"0", "2", "5"}},
        {QStringLiteral("btnDaoPai"), QStringLiteral("预约"), 0x03A3E7, {"4", "118"}},
        {QStringLiteral("btnLunZhong"), QStringLiteral("轮钟"), 0xB5B8DF, {"1", "88"}},
        {QStringLiteral("btnDianZhong"), QStringLiteral("点钟"), 0x4DE831, {"3"}},
        {QStringLiteral("btnCallZhong"), QStringLiteral("Call钟"), 0xDFFDF4, {"6"}},
        {QStringLiteral("btnJiaZhong"), QStringLiteral("加钟"), 0x9AF8B6, {"AddTime"}},
        // A plate serving by 跳牌 has status 1 and shows 轮钟: no key takes this one.
        {QStringLiteral("btnTiaoPai"), QStringLiteral("跳牌"), 0xECF4CE, {}},
        {QStringLiteral("btnLiuPai"), QStringLiteral("留牌"), 0xE9C461, {"99"}},
        {QStringLiteral("btnQuanPaiFlag"), QStringLiteral("圈牌"), 0xFFC4C4, {"77"}},
        {QStringLiteral("btnStopStatus"), QStringLiteral("停牌"), 0xFF0000, {"66"}},
        {QStringLiteral("btnLock"), QStringLiteral("锁定"), 0xFF8080, {"55"}},
    };
    return legend;
}

PlateRgb plateColourOfKey(const QString &key)
{
    // Linear scan in legend order; for example key "3" reaches the 点钟 entry and gets 0x4DE831.
    for (const PlateLegendEntry &e : plateLegend())
        if (e.keys.contains(key))
            return e.colour;
    return kOtherPlateColour;
}

bool isAddClockShift(const QString &svrShift)
{
    static const QStringList kinds = {QStringLiteral("轮钟加钟"), QStringLiteral("跳牌加钟"), QStringLiteral("留牌加钟"),
                                      QStringLiteral("点钟加钟"), QStringLiteral("Call钟加钟")};
    return kinds.contains(svrShift);
}

QString plateStatusKey(const WaiterPlate &p)
{
    // An added clock overrides the numeric status, so such a plate takes the 加钟 colour whatever
    // its SvrStatus is.
    if (isAddClockShift(p.SvrShift))
        return QStringLiteral("AddTime#") + p.WaiterCode;
    return QString::number(p.SvrStatus) + QLatin1Char('#') + p.WaiterCode;
}

QString plateCaption(const WaiterPlate &p, int n)
{
    const QString position = QStringLiteral("<%1>").arg(n);
    const QString codeAndSex = p.WaiterCode + QLatin1Char(' ') + p.Sex;
    // Free and reserved plates lead with their "<n>" position; 圈牌 and 停牌 plates drop it and show
    // their memo; every other plate leads with "code/shift".
    if (p.SvrShift == QStringLiteral("空闲"))
        return lines({position, codeAndSex, p.WaiterMemo});
    if (isReservedShift(p.SvrShift))
        return lines({position, codeAndSex, p.SvrTime + QLatin1Char(' ') + p.SvrShift, p.WaiterMemo});
    if (p.SvrShift == QStringLiteral("圈牌") || p.SvrShift == QStringLiteral("停牌"))
        return lines({codeAndSex, p.SvrShift, p.SvrTime, p.Memo, p.WaiterMemo});
    // A locked plate (55) shows its room and any other plate its hand ID.
    const QString where = p.SvrStatus == 55 ? p.SvrRoomID : p.SvrHandID;
    return lines({p.WaiterCode + QLatin1Char('/') + p.SvrShift, p.Memo, p.SvrTime, where});
}

BoardPlate boardPlate(const WaiterPlate &plate, int n)
{
    return {plateStatusKey(plate), plateCaption(plate, n)};
}

QList<BoardPlate> loadBoardPlates(Db &db, const QString &waiterGroupId, bool blankOnly, const QString &businessDate)
{
    QList<WaiterPlate> plates;
    if (!blankOnly) {
        plates = readQueue(db, waiterGroupId);
    } else {
        // SvrDate is compared as text with the business date, so both must be in the same
        // fixed-width format.
        for (const QSqlRecord &r :
             db.rows(QStringLiteral("SELECT * FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? "
                                    "AND (SvrDate < ? OR SvrDate = '' OR SvrDate IS NULL) ORDER BY SvrOrder, WaiterCode"),
                     {waiterGroupId, businessDate}))
            plates << WaiterPlate::fromRecord(r);
    }
    QList<BoardPlate> out;
    out.reserve(plates.size());
    for (const WaiterPlate &p : plates)
        out << boardPlate(p, int(out.size()) + 1);
    return out;
}

void PlateBoard::clearButtons()
{
    // Every button returns to the default: free colour, no hint and no caption.
    buttons.fill(PlateButton{});
}

void PlateBoard::SetPlateButton(int n, const QString &key, const QString &caption)
{
    // Positions outside 1 to 56 are ignored.
    if (n < 1 || n > kPlatesPerPage)
        return;
    PlateButton &b = buttons[std::size_t(n - 1)];
    // For key "3#007" the colour comes from "3" and the hint is "007".
    b.colour = plateColourOfKey(key.section(QLatin1Char('#'), 0, 0));
    b.hint = key.section(QLatin1Char('#'), 1);
    b.caption = caption;
}

bool PlateBoard::PaintBoardPage(int page)
{
    if (page <= 0)
        return false;
    // The board is cleared before the range check, so a page above 3 leaves every button empty and
    // returns false.
    clearButtons();
    if (page > kBoardPages)
        return false;
    // With 70 plates, page 2 gives first 56 and last 70, so buttons 1 to 14 show plates 57 to 70;
    // page 3 gives first 112 and paints nothing.
    const int first = (page - 1) * kPlatesPerPage;
    const int last = qMin(PlateCount(), first + kPlatesPerPage);
    for (int i = first; i < last; ++i)
        SetPlateButton(i - first + 1, Plates.at(i).StatusKey, Plates.at(i).PlateCaption);
    // When nothing was painted PageNo keeps its old value, although the buttons are already
    // cleared.
    if (last <= first)
        return false;
    PageNo = page;
    return true;
}

bool PlateBoard::pageDown()
{
    // While PageNo is 0, pageWithinList holds for any count, so with at least 56 plates a down
    // arrow paints page 1.
    if (pageWithinList() && PlateCount() >= kPlatesPerPage)
        return PaintBoardPage(PageNo + 1);
    return false;
}

bool PlateBoard::pageUp()
{
    if (pageWithinList())
        return PaintBoardPage(PageNo - 1);
    return false;
}

void PlateBoard::repaint()
{
    // A board that has never painted a plate starts again from page 1.
    PaintBoardPage(PageNo > 0 ? PageNo : 1);
}

int statusRefreshIntervalMs(int shuaXinRate)
{
    // Negative rates fall back to 30 seconds; 0 yields 0, which means no timer.
    if (shuaXinRate < 0)
        return 30000;
    return shuaXinRate * 1000;
}

WaiterInfo showWaiterInfo(Db &db, const Clock &clock, const QString &waiterCode, const QString &businessDate)
{
    WaiterInfo info;
    const QString code = waiterCode.trimmed();
    // A blank code gives an empty memo without querying anything.
    if (code.isEmpty())
        return info;

    struct Plate
    {
        WaiterPlate plate;
        QString groupName;
    };
    QList<Plate> plates;
    // Ordering by GroupOrder makes the first row the technician's leading queue, whose plate
    // decides the state reported below.
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT a.*, b.WaiterGroupName FROM SN_WaiterGroupOrder a "
                                "JOIN SN_WaiterGroup b ON a.WaiterGroupID = b.WaiterGroupID "
                                "WHERE a.WaiterCode = ? ORDER BY b.GroupOrder, a.WaiterGroupID"),
                 {code}))
        plates.append({WaiterPlate::fromRecord(r), r.value(QStringLiteral("WaiterGroupName")).toString()});

    // No plate in any queue: the roster's first row tells why, and if there is no roster row
    // either, HR_Employe tells whether the code exists at all.
    if (plates.isEmpty()) {
        const QList<RosterRow> roster = rosterRowsOf(db, code);
        if (roster.isEmpty()) {
            // Known but neither hung nor rostered: he is not on the board.
            const bool known =
                db.row(QStringLiteral("SELECT EmployeSN FROM HR_Employe WHERE EmployeSN = ?"), {code}).has_value();
            info.lines << code + (known ? QStringLiteral("技师未挂牌!") : QStringLiteral("技师不存在!"));
            return info;
        }
        const RosterRow &first = roster.first();
        // Roster status 2 reads as leave and 5 as day off; any other status reads as not hung.
        if (first.SvrStatus == 2)
            info.lines << code + QStringLiteral("技师请假!");
        else if (first.SvrStatus == 5)
            info.lines << code + QStringLiteral("技师休假!");
        else
            info.lines << code + QStringLiteral("技师未挂牌!");
        info.lines << QStringLiteral(" 班次:") + first.BanCiName << QStringLiteral(" 备注:") + first.WaiterMemo;
        return info;
    }

    const WaiterPlate &first = plates.first().plate;
    if (isServing(first.SvrStatus)) {
        const auto line = db.row(QStringLiteral("SELECT DishName, NowShift, SvrStartTime, SvrEndTime, RoomDetailName "
                                                "FROM CY_BuyDish WHERE WaiterCode = ? AND isNeedWaiter = 'y' AND isCancel = 'n' "
                                                "AND Status IN ('1', '3') AND isReBuyItem IN ('0', '2', '3', '4') "
                                                "ORDER BY ShowOrder"),
                                 {code});
        // A serving plate without a running service line triggers a queue repair, and the memo is
        // left empty.
        if (!line) {
            try {
                RotationQueue(db, clock).RepairWaiterQueueStatus(businessDate);
            } catch (const DbError &e) {
                logDbError(QStringLiteral("queue repair"), e);
            }
            // Set even when the repair threw and was only logged.
            info.repaired = true;
            return info;
        }
        auto t = [&](const char *c) { return line->value(QLatin1String(c)).toString(); };
        info.lines << code + QStringLiteral(" 在上钟:") << QStringLiteral(" 项目:") + t("DishName")
                   << QStringLiteral(" 类型:") + t("NowShift")
                   << QStringLiteral(" 时间:") + t("SvrStartTime") + QLatin1Char('-') + t("SvrEndTime")
                   << QStringLiteral(" 位置:") + t("RoomDetailName") << QStringLiteral(" 备注:") + first.WaiterMemo;

        const QDateTime now = clock.now();
        // The same due test as dueCondition, inlined; Qt::ISODate gives the same "yyyy-MM-dd" text
        // as dueParams. The earliest lock moment comes first.
        const auto booking = db.row(
            QStringLiteral("SELECT OrderTime, Phone, ClientName, ShiftTypeID FROM Cs_ClientOrderLog "
                           "WHERE Status IN ('0', '3') AND OrderTypeID = 'JS' AND WaiterAreaCode = ? "
                           "AND (LockSvrDate < ? OR (LockSvrDate = ? AND LockSvrTime <= ?)) "
                           "ORDER BY LockSvrDate, LockSvrTime, OpLsh"),
            {code, now.date().toString(Qt::ISODate), now.date().toString(Qt::ISODate), now.toString(QStringLiteral("HH:mm"))});
        if (booking) {
            auto b = [&](const char *c) { return booking->value(QLatin1String(c)).toString(); };
            info.lines << code + QStringLiteral(" 被预约:") << QStringLiteral(" 时间:") + b("OrderTime");
            if (!b("Phone").isEmpty())
                info.lines << QStringLiteral(" 电话:") + b("Phone");
            if (!b("ClientName").isEmpty())
                info.lines << QStringLiteral(" 客名:") + b("ClientName");
            info.lines << QStringLiteral(" 类型:") + b("ShiftTypeID");
        }
        return info;
    }

    // Only free and reserved plates get a number, so a locked plate shows an empty position after
    // "->".
    auto position = [](const WaiterPlate &p) { return isFreeOrReserved(p.SvrStatus) ? QString::number(p.SvrOrder) : QString(); };
    auto queueLine = [&](const Plate &p) {
        return QStringLiteral(" *:") + p.groupName + QStringLiteral("->") + position(p.plate);
    };
    switch (first.SvrStatus) {
    case 0:
        info.lines << code + QStringLiteral(" 空闲!");
        break;
    case 4:
    case 118:
        info.lines << code + QStringLiteral(" 被预约!");
        break;
    case 55:
        info.lines << code + QStringLiteral(" 被锁定!");
        break;
    case 66:
        info.lines << code + QStringLiteral(" 被停牌!");
        break;
    case 77:
        info.lines << code + QStringLiteral(" 被圈牌!");
        break;
    default:
        // Covers leave (2), day off (5) and any status not listed above; the memo stays empty.
        return info; // on leave, day off or a state no line describes
    }
    // Stopped and circled plates show their memo instead of a queue position.
    if (first.SvrStatus == 66 || first.SvrStatus == 77)
        info.lines << QStringLiteral(" *:") + first.WaiterMemo << QStringLiteral(" *:") + first.Memo;
    else
        info.lines << queueLine(plates.first()) << QStringLiteral(" *:") + first.WaiterMemo;
    // The remaining queues are listed only where the plate is free, reserved or locked.
    for (qsizetype i = 1; i < plates.size(); ++i) {
        const int s = plates.at(i).plate.SvrStatus;
        if (isFreeOrReserved(s) || s == 55)
            info.lines << queueLine(plates.at(i));
    }
    return info;
}

} // namespace lumba::dispatch
