/*
 * Implements two edits made to a technician's order line after dispatch. ShiftKindChange changes
 * the kind of service and ServiceItemChange swaps the item. Each is used as open, which copies the
 * line and loads what the dialog needs, then accept, which builds a changed copy from the
 * catalogue item and the settings. Inside one transaction, accept takes the technician's plates in
 * the rotation queue, updates them, and writes only the changed columns, and only while the stored
 * line still matches the line as opened. If the line changed meanwhile, everything rolls back and
 * the prompter shows kLineChangedMeanwhile; on success the written copy becomes the dialog's line.
 */
#include "dispatch/ServiceChange.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/TechnicianChoice.h"
#include "orders/OrderLineDefaults.h"

#include <tuple>

namespace lumba::dispatch {

using orders::OrderLine;

namespace {

using namespace linetext;

// The five add-clock forms a line can carry.
bool isAddClockLine(const QString &nowShift)
{
    return ShiftKind::isAddClockForm(nowShift);
}

// Writes the columns the change set, while the line still is what the
// dialog was opened on: same item, kinds, technician, status and clock.
bool writeChangedLine(Db &db, const OrderLine &before, const OrderLine &after)
{
    static const QStringList guard = {QStringLiteral("Status"),     QStringLiteral("WaiterCode"),
                                      QStringLiteral("WaiterQiZhongFlag"), QStringLiteral("NowShift"),
                                      QStringLiteral("OldShift"),   QStringLiteral("DishSN"),
                                      QStringLiteral("isCheckOut"), QStringLiteral("isCancel")};
    // A count of zero means no row matched the opened values; both accept methods take that as a
    // concurrent change and roll back.
    return orders::updateChangedColumns(db, before, after, guard) > 0;
}

} // namespace

QString serviceEndTime(const QString &start, int minutes, double number)
{
    const QTime t = QTime::fromString(start.trimmed(), QStringLiteral("HH:mm"));
    // An unparsable start, such as an empty text, yields an empty end, and callers then keep the
    // end the line already had.
    if (!t.isValid())
        return {};
    return orders::lineEndTime(t, minutes, number);
}

// ---- change of kind ----

ShiftKindChange::ShiftKindChange(const OperatorDesk &desk, Prompter &prompter) : m_desk(desk), m_prompter(prompter) {}

// The order is the button order: kindCaption and buttonOf rely on index 0 being F1 and the last
// entry being 加钟.
const QStringList &ShiftKindChange::kinds()
{
    static const QStringList all = {ShiftKind::LunZhong, ShiftKind::DianZhong, ShiftKind::TiaoPai,
                                    ShiftKind::LiuPai,   ShiftKind::CallZhong, ShiftKind::JiaZhong};
    return all;
}

QString ShiftKindChange::kindCaption(int index)
{
    static const QStringList captions = {QStringLiteral("      [F1]  轮钟"), QStringLiteral("      [F2]  点钟"),
                                         QStringLiteral("      [F3]  跳牌"), QStringLiteral("      [F4]  留牌(场外预约)"),
                                         QStringLiteral("      [F5]  Call钟"), QStringLiteral("      [F6]  加钟")};
    // QStringList::value returns an empty caption for an index outside 0 to 5.
    return captions.value(index);
}

int ShiftKindChange::buttonOf(const QString &kind)
{
    // Any add-clock form selects the last button, 加钟; a kind not in the list gives -1 from
    // indexOf, so no button shows pressed.
    if (isAddClockLine(kind))
        return kinds().size() - 1;
    return kinds().indexOf(kind);
}

void ShiftKindChange::open(const OrderLine &line)
{
    m_line = line;
    // The supervisor is cleared so that an approval given for an earlier line does not carry over
    // to this one.
    m_shiftKind = line.NowShift.isEmpty() ? ShiftKind::LunZhong : line.NowShift;
    m_supervisor.clear();
}

// Returns the new NowShift and OldShift as a pair. For example, OutsideLiuPai becomes (LiuPaiJz,
// OutsideLiuPaiJz); any other detail kind, empty included, becomes a rotation add-clock with
// OldShift LunZhong.
std::pair<QString, QString> ShiftKindChange::addClockKinds(const QString &oldShift)
{
    if (oldShift == ShiftKind::DianZhong)
        return {ShiftKind::DianZhongJz, oldShift};
    if (oldShift == ShiftKind::CallZhong)
        return {ShiftKind::CallZhongJz, oldShift};
    if (oldShift == ShiftKind::InsideLiuPai)
        return {ShiftKind::LiuPaiJz, ShiftKind::InsideLiuPaiJz};
    if (oldShift == ShiftKind::OutsideLiuPai)
        return {ShiftKind::LiuPaiJz, ShiftKind::OutsideLiuPaiJz};
    if (oldShift == ShiftKind::TiaoPai)
        return {ShiftKind::TiaoPaiJz, oldShift};
    return {ShiftKind::LunZhongJz, ShiftKind::LunZhong};
}

bool ShiftKindChange::accept()
{
    Db &db = m_desk.db;
    const DispatchSettings settings = DispatchSettings::read(db);
    // The supervisor check runs before anything else is read or built, so a refusal changes
    // nothing.
    if (!m_supervisor.allows(m_desk.db, m_prompter, m_shiftKind))
        return false;
    // admin's code and name are stamped on the line, and after a successful write admin is kept as
    // the dialog's supervisor.
    const KindSupervisor admin = m_supervisor.orOperator(m_desk.session);

    const auto item = orders::loadServiceItem(db, m_line.DishSN, false);
    if (!item) {
        m_prompter.warning(QStringLiteral("后台删除了该项目,不能操作"));
        return false;
    }

    OrderLine line = m_line;
    const bool addClock = m_shiftKind == ShiftKind::JiaZhong;
    line.NowShift = m_shiftKind;
    // Choosing 留牌 on a line whose detail kind is not already inside or outside 留牌 sets the detail
    // kind to inside 留牌.
    if (m_shiftKind == ShiftKind::LiuPai && line.OldShift != ShiftKind::InsideLiuPai
        && line.OldShift != ShiftKind::OutsideLiuPai)
        line.OldShift = ShiftKind::InsideLiuPai;
    // For 加钟, both kinds come from the detail kind and the length becomes the item's add-clock
    // minutes. The end is recomputed only for a line whose technician has already started.
    if (addClock) {
        std::tie(line.NowShift, line.OldShift) = addClockKinds(line.OldShift);
        line.TimeMuch = item->AddClockMinute;
        if (line.WaiterQiZhongFlag == y) {
            // A start that is not a time keeps the end it had.
            const QString end = serviceEndTime(line.SvrStartTime, line.TimeMuch, line.Number);
            if (!end.isEmpty())
                line.SvrEndTime = end;
        }
    }
    // A line with a special price keeps that price; otherwise it takes the item's add-clock price
    // or its regular price.
    if (line.isTePrice != y)
        line.Price = addClock ? item->JzPrice : item->Price;
    // Only "XM" lines have their commission recomputed; other lines keep their WaiterPayMoney.
    if (line.isWaiterPay == QLatin1String("XM"))
        line.WaiterPayMoney = lineCommission(db, line);
    line.AdminCode = admin.code();
    line.AdminName = admin.name();

    // settle is true when the settings place the order moment at dispatch, or at start and the
    // line has started. The plate's SvrOrder is then pulled back by MvSvrOrder; for example, 12
    // and 5 become 7 and 0.
    const int status = ShiftKind::plainStatusOf(m_shiftKind);
    const OrderMoment moment = settings.isWaiterEndTimeOrder();
    const bool settle = moment == OrderMoment::AtDispatch
                        || (moment == OrderMoment::AtStart && line.WaiterQiZhongFlag == y);

    {
        Db::Transaction tx(db);
        // The technician's plates are taken for dispatch before any plate or line row is written
        // in this transaction.
        RotationQueue(db, m_desk.clock).lockForDispatch({line.WaiterCode}, {});
        // Every plate of the technician, in every queue, shows the new kind;
        // a plate that already went to the tail settles where it moved from.
        db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrShift = ?, SvrStatus = ?")
                    + (settle ? QStringLiteral(", SvrOrder = SvrOrder - MvSvrOrder, MvSvrOrder = 0") : QString())
                    + QStringLiteral(" WHERE WaiterCode = ?"),
                {m_shiftKind, status, line.WaiterCode});
        if (!writeChangedLine(db, m_line, line)) {
            tx.rollback();
            m_prompter.information(kLineChangedMeanwhile);
            return false;
        }
        tx.commit();
    }
    // The dialog now holds what was written, so a second accept is guarded against these values
    // and not against the stale ones.
    m_line = line;
    m_supervisor = admin;
    return true;
}

// ---- change of item ----

ServiceItemChange::ServiceItemChange(const OperatorDesk &desk, Prompter &prompter)
    : m_desk(desk)
    , m_prompter(prompter)
{
}

void ServiceItemChange::open(const OrderLine &line)
{
    m_line = line;
    m_items.clear();
    // Only items that need a technician and are not stopped are listed, ordered by type and then
    // number; accept's row indexes this list.
    for (const QSqlRecord &r : m_desk.db.rows(
             QStringLiteral("SELECT DishSN, DishName, DishTypeName, Price, TimeMuch FROM CY_DishDetail "
                            "WHERE isNeedWaiter = 'y' AND isStop = 'n' ORDER BY DishTypeSN, DishSN")))
        m_items.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                        Money::fromVariant(r.value(3)), r.value(4).toInt()});
}

// The time used for promotion lookups. With TeJiaFlag "y" it is the current time; otherwise it is
// the order's first open time cut to "HH:mm" (for example "18:30:05" gives "18:30"), or the
// current time when there is none.
QString ServiceItemChange::promotionTime()
{
    const QString now = m_desk.clock.now().toString(QStringLiteral("HH:mm"));
    if (DispatchSettings::read(m_desk.db).text("TeJiaFlag") == y)
        return now;
    const QString opened = m_desk.db
                               .scalar(QStringLiteral("SELECT OpenTime FROM CY_OpenDisk WHERE KTSN = ? ORDER BY COALESCE(RealDate, OpenDate), OpenTime"),
                                       {m_line.KTSN})
                               .toString()
                               .trimmed();
    return opened.isEmpty() ? now : opened.left(5);
}

bool ServiceItemChange::accept(int row)
{
    if (row < 0 || row >= m_items.size())
        return false;
    Db &db = m_desk.db;
    // The chosen item is read again; if it is gone, accept returns false without a message.
    const auto item = orders::loadServiceItem(db, m_items.at(row).DishSN, false);
    if (!item)
        return false;
    const DispatchSettings settings = DispatchSettings::read(db);
    const QString time = promotionTime();
    // The memo is built from the old room and item names before the copy is changed.
    const QString memo = m_line.RoomDetailName + QStringLiteral(" 的 ") + m_line.DishName + QStringLiteral(" 项目换成 ")
                         + item->DishName;

    OrderLine line = m_line;
    line.DishMemo = QStringLiteral("原项目:") + m_line.DishName;
    line.DishSN = item->DishSN;
    line.DishName = item->DishName;
    line.DishTypeSN = item->DishTypeSN;
    line.DishTypeName = item->DishTypeName;
    line.isCanGive = item->isGive;
    line.isServerMoney = item->isServerMoney;
    line.ReportTypeID = item->ReportTypeID;
    line.ProducePartID = item->ProducePartID;
    line.DlProducePartID = item->DlProducePartID;
    // The catalogue keeps the outsourcing flag only where it has the column.
    if (db.tableColumns(QStringLiteral("CY_DishDetail")).contains(QStringLiteral("isEpiboly"), Qt::CaseInsensitive))
        line.isEpiboly =
            db.scalar(QStringLiteral("SELECT isEpiboly FROM CY_DishDetail WHERE DishSN = ?"), {item->DishSN}).toString();
    line.LowerAgioRate = item->LowerAgioRate;

    // A line of an item that pays no sales commission loses its commission amount and its
    // salesperson.
    if (item->isSaleTc == y) {
        line.isSaleTc = y;
        line.SaleTcMoney = item->SaleTcMoney;
    } else {
        line.SaleTcMoney = Money();
        line.isSaleTc = n;
        line.SalerCode.clear();
        line.SalerName.clear();
    }
    // An item that cannot be discounted gets AgioRate 1, which means no discount.
    if (item->isAgio == y) {
        line.isAgio = y;
        line.AgioRate = item->AgioRate;
    } else {
        line.isAgio = n;
        line.AgioRate = 1;
    }

    // The add-clock test uses the line's current kind, because changing the item does not change
    // the kind.
    const bool addClock = isAddClockLine(line.NowShift);
    // Promotions count once the store keeps them.
    std::optional<orders::SpecialPrice> promotion;
    // A promotion is looked up only where the store has its table. When one is found, it sets the
    // unit and price (the add-clock price for add-clock lines) and turns discount off.
    if (db.tableExists(QStringLiteral("CY_PushItem")))
        promotion = orders::findSpecialPrice(db, item->DishSN, orders::LineKind::Service, time, m_desk.clock.today());
    if (promotion) {
        line.UnitID = promotion->UnitID;
        line.Price = addClock ? promotion->JzPrice : promotion->Price;
        line.isTePrice = y;
        line.isAgio = n;
        line.AgioRate = 1;
    } else {
        line.UnitID = item->UnitID;
        line.Price = addClock ? item->JzPrice : item->Price;
    }

    line.isJoinLowerXF = item->isJoinLowerXF;
    line.isShowOnCMP = item->isShowOnCMP;
    // The technician group comes from the item only when no technician is assigned yet.
    if (line.WaiterCode.isEmpty())
        line.WaiterGroupID = item->WaiterGroupID;
    line.QxkAgioCode = item->QxkAgioCode;
    line.ShiftClockNumber = item->ShiftNumber;
    line.isWaiterPay = item->isPercent;
    line.isTime = item->isTime;

    // An untimed item clears both times. A timed line that has not started, or whose times are
    // both zero or both empty, gets zero times; a started line gets a new end from its start,
    // length and quantity.
    line.TimeMuch = 0;
    if (item->isTime != y) {
        line.SvrStartTime.clear();
        line.SvrEndTime.clear();
    } else {
        line.TimeMuch = addClock ? item->AddClockMinute : item->TimeMuch;
        const bool waiting = line.WaiterQiZhongFlag == n
                             || (line.SvrStartTime == kClockZero && line.SvrEndTime == kClockZero)
                             || (line.SvrStartTime.isEmpty() && line.SvrEndTime.isEmpty());
        if (waiting) {
            line.SvrStartTime = line.SvrEndTime = kClockZero;
        } else {
            const QString end = serviceEndTime(line.SvrStartTime, line.TimeMuch, line.Number);
            if (!end.isEmpty())
                line.SvrEndTime = end;
        }
    }

    // Add-clock lines are overridden last: clock count 1, discount from the isJzCanAgio setting,
    // and rate 1, even after a promotion.
    if (addClock) {
        line.ShiftClockNumber = 1;
        line.isAgio = settings.text("isJzCanAgio") == y ? y : n;
        line.AgioRate = 1;
    }

    // "XM" items compute the commission from the line; every other item takes the item's fixed
    // Percentage.
    line.WaiterPayMoney = item->isPercent == QLatin1String("XM") ? lineCommission(db, line) : item->Percentage;
    line.isJiFen = item->isJiFen;

    {
        Db::Transaction tx(db);
        RotationQueue queue(db, m_desk.clock);
        // Both the technician's plates and the group's are taken, because the group may have just
        // been set from the item.
        queue.lockForDispatch({line.WaiterCode}, {line.WaiterGroupID});
        // The operation log is written inside the transaction, before the line itself is written.
        WriteOperateLog(m_desk.db, m_desk.stamp(), QStringLiteral("HF"), memo, QStringLiteral("换项目"));
        PlateService service;
        service.OldShift = line.OldShift;
        service.NowShift = line.NowShift;
        service.WaiterCode = line.WaiterCode;
        service.WaiterGroupID = line.WaiterGroupID;
        service.SvrTime = line.serviceTime();
        service.RoomID = line.RoomDetailSN;
        service.RoomDetailSN = line.RoomDetailSN;
        service.ItemName = line.DishName;
        // The plate is told of the new item name and service time as a data change, not as a
        // start.
        queue.SetWaiterOnService(ServiceMoment::DataChanged, service);
        if (!writeChangedLine(db, m_line, line)) {
            tx.rollback();
            m_prompter.information(kLineChangedMeanwhile);
            return false;
        }
        tx.commit();
    }
    m_line = line;
    return true;
}

} // namespace lumba::dispatch
