/*
 * Builds new order lines of each kind: service, timed, goods, set and set parts, added clocks and
 * bound items. It also loads the catalogue rows they are built from. Each builder starts from
 * baseLine (keys, place, dates, operator), then copies the catalogue item's columns and sets the
 * kind, Status and kind-specific fields. Clock fields are HH:mm texts filled by applyOrderClock or
 * boundItemClock, and end times come from lineEndTime, which wraps past midnight. Special prices
 * are looked up in CY_PushItem by item, kind, weekday and time window, then applied by
 * applySpecialPrice.
 */
#include "orders/OrderLineDefaults.h"
#include "core/RecordValues.h"
#include "core/Db.h"
#include "core/Ids.h"

#include <QSqlRecord>
#include <cmath>

namespace lumba::orders {

namespace {

using values::y;
using values::n;
// Clock text a line holds while it waits to start, as applyOrderClock and boundItemClock use it.
const QString kClockZero = QStringLiteral("00:00");

using values::hhmm;

// Catalogue flags read empty when a column is NULL or blank, and flagOr turns that into the
// fallback. E.g. isCpPrint "" becomes "n", while any other text, such as "y", passes through
// unchanged.
QString flagOr(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// What every new line carries: its key, the hand, this computer, the
// dates and the operator; every flag "n", every amount 0.
OrderLine baseLine(const OrderPlace &at)
{
    // NewGuidKey is drawn on each call, so every line built gets its own BuyItemLsh.
    OrderLine l;
    l.BuyItemLsh = NewGuidKey();
    l.KTSN = at.KTSN;
    l.YKSN = at.YKSN;
    l.DiningRoomSN = at.DiningRoomSN;
    l.RoomDetailSN = at.RoomDetailSN;
    l.RoomDetailName = at.RoomDetailName;
    l.RoomID = at.RoomDetailName;
    l.DishCardSn = at.DishCardSn;
    l.CurPosName = at.CurPosName;
    l.HotelID = at.HotelID;
    l.MokuanID = QStringLiteral("SN");
    l.isTransfer = l.isBackup = l.isItemOfSet = n;
    l.isTePrice = l.isMulPrice = l.IsMarketPrice = l.isMulDemo = n;
    l.isCpPrint = l.isDlPrint = l.isCpOutBill = l.isDlOutBill = l.isCpPrintEd = l.isDlPrintEd = n;
    l.isAgio = l.isJoinLowerXF = l.isJiFen = l.isGifts = l.isServerMoney = n;
    l.isCanGive = l.isGive = l.isCancel = l.isCheckOut = n;
    l.isReBuyItem = at.handStatus;
    l.isWithOut = QStringLiteral("2");
    l.isHideBill = l.isInphase = l.isCpbAudit = l.isShowOnCMP = n;
    l.isToGo = l.isEpiboly = l.isAddMemo = l.IsSnack = l.isTeaItem = l.isBindItem = l.isCanCleft = n;
    l.BuyDishDate = at.now.date().toString(QStringLiteral("yyyy-MM-dd"));
    l.BuyDishTime = hhmm(at.now.time());
    l.BusinessDate = l.CheckoutDate = at.BusinessDate;
    l.RiceMarketName = at.ShiftName;
    l.Operator = at.OperatorName;
    l.isSaleTc = n;
    l.isNeedWaiter = l.isShiftRule = n;
    l.isWaiterPay = n;
    l.isPopAlertFlg = l.isNeedRoom = n;
    l.isZFAudio = l.isZFInform = l.isZFPrint = n;
    l.isTime = l.WaiterQiZhongFlag = n;
    l.AgioRate = 1;
    return l;
}

// Discount columns of an item: its rate when it may be discounted, else none.
void setDiscount(OrderLine &l, const QString &isAgio, double agioRate)
{
    // Only exactly "y" enables the discount; "n", empty or any other value gives isAgio "n" and
    // rate 1. E.g. ("y", 0.8) keeps 0.8, while ("", 0.8) gives 1.
    if (isAgio == y) {
        l.isAgio = y;
        l.AgioRate = agioRate;
    } else {
        l.isAgio = n;
        l.AgioRate = 1;
    }
}

// Discount, points and giving as the catalogue row of a line's item
// (service item, bar good or set) has them.
template <typename Item>
void copySaleTerms(OrderLine &l, const Item &item, double number, bool give)
{
    // Works on ServiceItem, BarGood and SetItem alike, as long as each has these members. The
    // catalogue's isGive becomes isCanGive, while the give argument decides isGive. Giving 2 units
    // sets GiveNumber 2 and the give memo; otherwise GiveNumber is 0 and Memo empty.
    setDiscount(l, item.isAgio, item.AgioRate);
    l.LowerAgioRate = item.LowerAgioRate;
    l.isJoinLowerXF = flagOr(item.isJoinLowerXF, n);
    l.QxkAgioCode = item.QxkAgioCode;
    l.isJiFen = flagOr(item.isJiFen, n);
    l.isGifts = flagOr(item.isGifts, n);
    l.isServerMoney = flagOr(item.isServerMoney, n);
    l.isCanGive = flagOr(item.isGive, n);
    l.isGive = give ? y : n;
    l.GiveNumber = give ? number : 0;
    l.Memo = give ? QStringLiteral("赠送") : QString();
}

// Which service item a NOR line is.
void copyItem(OrderLine &l, const ServiceItem &item)
{
    // The kind is always NOR here; boundItemLine overrides it for TIM items after calling this.
    l.DishTypeFlag = LineKind::Service;
    l.DishSN = item.DishSN;
    l.DishName = item.DishName;
    l.DishTypeSN = item.DishTypeSN;
    l.DishTypeName = item.DishTypeName;
    l.ReportTypeID = item.ReportTypeID;
}

// The service columns a NOR line and a service part both copy.
void copyService(OrderLine &l, const ServiceItem &item)
{
    copyItem(l, item);
    // OldPrice keeps the catalogue price, so a later special price or unit price changes only
    // Price.
    l.OldPrice = item.Price;
    l.Price = item.Price;
    l.ChengBen = item.ChengBen;
    l.QxkAgioCode = item.QxkAgioCode;
    l.isCpPrint = flagOr(item.isCpPrint, n);
    l.isDlPrint = flagOr(item.isDlPrint, n);
    l.ProducePartID = item.ProducePartID;
    l.DlProducePartID = item.DlProducePartID;
    l.isCanCleft = flagOr(item.isCanCleft, n);
    l.isNeedWaiter = flagOr(item.isNeedWaiter, n);
    l.isShiftRule = flagOr(item.isShiftRule, n);
    l.WaiterGroupID = item.WaiterGroupID;
    l.isWaiterPay = flagOr(item.isPercent, n);
    l.ShiftClockNumber = item.ShiftNumber;
    l.isTime = flagOr(item.isTime, n);
    l.TimeMuch = item.TimeMuch;
}

QString timedMemo(const QString &priceMode)
{
    // Maps the price modes s, m and t to their memo texts; any other mode gives an empty memo.
    if (priceMode == QLatin1String("s"))
        return QStringLiteral("每小时价格相同");
    if (priceMode == QLatin1String("m"))
        return QStringLiteral("每小时价格不同");
    if (priceMode == QLatin1String("t"))
        return QStringLiteral("每个时段的价格不同");
    return {};
}

} // namespace

// The line is Running from the start, and the clock is set only for timed items. Because baseLine
// leaves WaiterCode empty, applyOrderClock first sets all three times to "00:00", then starts the
// line now when isNeedWaiter is "n".
OrderLine serviceLine(const OrderPlace &at, const ServiceItem &item, double number, bool give)
{
    OrderLine l = baseLine(at);
    copyService(l, item);
    l.Status = LineStatus::Running;
    l.UnitID = item.UnitID;
    l.Number = number;
    l.IsMarketPrice = flagOr(item.IsMarketPrice, n);
    copySaleTerms(l, item, number, give);
    l.KeyAuditOperator = at.DialogPersonName;
    l.isShowOnCMP = flagOr(item.isShowOnCMP, n);
    l.isSaleTc = flagOr(item.isSaleTc, n);
    l.SaleTcMoney = item.SaleTcMoney;
    l.WaiterPayMoney = item.Percentage;
    if (l.isTime == y)
        applyOrderClock(l, at.now.time());
    return l;
}

// A TIM line keeps the catalogue price as OldPrice and holds its price mode in isMulPrice.
// copyService is not called, so print and technician columns keep baseLine's values except those
// set below.
OrderLine timedLine(const OrderPlace &at, const ServiceItem &item, double number, bool give)
{
    OrderLine l = baseLine(at);
    l.DishTypeFlag = LineKind::Timed;
    l.Status = LineStatus::Running;
    l.DishSN = item.DishSN;
    l.DishName = item.DishName;
    l.DishTypeSN = QStringLiteral("TIM");
    l.DishTypeName = QStringLiteral("计时计价类");
    l.ReportTypeID = item.ReportTypeID;
    l.UnitID = item.UnitID;
    l.Number = number;
    l.OldPrice = item.Price;
    // Priced per hour band or per time slot at checkout.
    const bool pricedLater = item.isPriceByUnit == QLatin1String("m") || item.isPriceByUnit == QLatin1String("t");
    // Modes m and t leave Price as an empty Money, to be priced at checkout; any other mode keeps
    // the catalogue price.
    l.Price = pricedLater ? Money() : item.Price;
    l.isMulPrice = item.isPriceByUnit;
    l.DishMemo = timedMemo(item.isPriceByUnit);
    copySaleTerms(l, item, number, give);
    l.KeyAuditOperator = at.DialogPersonName;
    l.isShowOnCMP = flagOr(item.isShowOnCMP, n);
    l.isWaiterPay = flagOr(item.isPercent, n);
    l.WaiterPayMoney = item.Percentage;
    l.ProducePartID = l.DlProducePartID = n;
    l.isTime = y;
    // Only the start is set; no end time is computed for a timed line here.
    l.SvrStartTime = hhmm(at.now.time());
    return l;
}

// Goods lines are Plain, take the warehouse from the place and get no clock.
OrderLine goodsLine(const OrderPlace &at, const BarGood &good, double number, bool give)
{
    OrderLine l = baseLine(at);
    l.DishTypeFlag = LineKind::Goods;
    l.Status = LineStatus::Plain;
    l.DishSN = good.GoodsID;
    l.DishName = good.GoodsName;
    l.DishTypeSN = good.GoodsTypeID;
    l.DishTypeName = good.GoodsTypeName;
    l.ReportTypeID = good.ReportTypeID;
    l.UnitID = good.UnitID;
    l.Number = number;
    l.OldPrice = good.Price;
    l.Price = good.Price;
    l.ChengBen = good.ChengBen;
    l.isCpPrint = flagOr(good.isCpPrint, n);
    l.isDlPrint = flagOr(good.isDlPrint, n);
    l.ProducePartID = good.ProducePartID;
    l.DlProducePartID = good.DlProducePartID;
    copySaleTerms(l, good, number, give);
    l.isShowOnCMP = flagOr(good.isShowOnCMP, n);
    l.isCanCleft = flagOr(good.isCanCleft, n);
    l.WarehouseID = at.WarehouseID;
    l.isSaleTc = flagOr(good.isSaleTc, n);
    l.SaleTcMoney = good.SaleTcMoney;
    l.isWaiterPay = flagOr(good.isPercent, n);
    l.WaiterPayMoney = good.Percentage;
    return l;
}

// A set line always prints to both production parts under the part ID "SET" and always shows. Its
// parts are built separately by setPartLine, with this line as their parent.
OrderLine setLine(const OrderPlace &at, const SetItem &set, double number, bool give)
{
    OrderLine l = baseLine(at);
    l.DishTypeFlag = LineKind::Set;
    l.Status = LineStatus::Plain;
    l.DishSN = set.TaoCaiID;
    l.DishName = set.TaoCaiName;
    l.DishTypeSN = QStringLiteral("SET");
    l.DishTypeName = QStringLiteral("套餐类");
    l.ReportTypeID = set.ReportTypeID;
    l.UnitID = set.UnitID;
    l.Number = number;
    l.OldPrice = set.Price;
    l.Price = set.Price;
    l.ChengBen = set.ChengBen;
    l.IsMarketPrice = flagOr(set.IsMarketPrice, n);
    l.isCpPrint = l.isDlPrint = y;
    l.ProducePartID = l.DlProducePartID = QStringLiteral("SET");
    copySaleTerms(l, set, number, give);
    l.KeyAuditOperator = at.DialogPersonName;
    l.isShowOnCMP = y;
    l.isSaleTc = flagOr(set.isSaleTc, n);
    l.SaleTcMoney = set.SaleTcMoney;
    l.WaiterPzTime = hhmm(at.now.time());
    return l;
}

namespace {

// What a part takes from its set line and its place in the set.
void asPartOf(OrderLine &l, const OrderLine &set, const SetPartDef &part)
{
    // Replaces the item's sale terms with fixed part terms: discountable at rate 1, no points or
    // gifts, may be given, no sale commission and not market priced.
    l.ParentBuyItemSN = set.BuyItemLsh;
    l.isItemOfSet = y;
    l.isBackup = n;
    l.UnitID = part.UnitID;
    l.Number = part.Number; // not multiplied by the set's quantity
    l.WaiterPayMoney = part.Percentage;
    l.isAgio = y;
    l.AgioRate = 1;
    l.LowerAgioRate = 0;
    l.isJoinLowerXF = l.isJiFen = l.isGifts = l.isServerMoney = n;
    l.isCanGive = y;
    l.isGive = set.isGive;
    // The part is given exactly when the set line is; with set isGive "y" and a part Number of 2,
    // GiveNumber is 2.
    l.GiveNumber = set.isGive == y ? part.Number : 0;
    // Clears the Memo and KeyAuditOperator a builder may have set, so a part carries neither.
    l.Memo.clear();
    l.KeyAuditOperator.clear();
    l.isShowOnCMP = y;
    l.isSaleTc = n;
    l.SaleTcMoney = Money();
    l.IsMarketPrice = n;
}

} // namespace

OrderLine setPartLine(const OrderPlace &at, const OrderLine &set, const SetPartDef &part, const ServiceItem &item,
                      const std::optional<UnitPrice> &unitPrice)
{
    // Order matters: copyService sets the item's columns, then asPartOf replaces its sale terms.
    // Status follows the item's isNeedWaiter, so a part needing no technician is Plain.
    OrderLine l = baseLine(at);
    copyService(l, item);
    asPartOf(l, set, part);
    l.Status = l.isNeedWaiter == y ? LineStatus::Running : LineStatus::Plain;
    l.NowShift = QStringLiteral("轮钟");
    l.WaiterPzTime = hhmm(at.now.time());
    // The unit price replaces Price and cost only when the caller supplies one and the item is
    // flagged "y" for pricing by unit; OldPrice keeps the catalogue price.
    if (unitPrice && item.isPriceByUnit == y) {
        l.Price = unitPrice->Price;
        l.ChengBen = unitPrice->ChengBen;
    }
    // A timed part starts like a service line: no technician is chosen for
    // a part, so it waits at "00:00" unless it needs none.
    if (l.isTime == y)
        applyOrderClock(l, at.now.time());
    return l;
}

OrderLine setPartLine(const OrderPlace &at, const OrderLine &set, const SetPartDef &part, const BarGood &good)
{
    // Starts from a whole goods line built without giving, so asPartOf sets giving from the set
    // line. A fresh key replaces the one goodsLine drew, and RoomID is cleared.
    OrderLine l = goodsLine(at, good, part.Number, false);
    asPartOf(l, set, part);
    l.BuyItemLsh = NewGuidKey();
    l.Status = LineStatus::Plain;
    l.RoomID.clear();
    l.OldPrice = good.Price;
    l.Price = good.Price;
    l.isWaiterPay = flagOr(good.isPercent, n);
    l.WaiterPzTime = hhmm(at.now.time());
    return l;
}

// Answers the added clock's NowShift and OldShift from the parent's. Four parent NowShift names
// each map to a fixed pair. For one further name the pair depends on the parent's OldShift, and
// when that is neither of its two expected values both texts come back empty. Any other NowShift
// gives an empty NowShift and keeps the parent's NowShift as OldShift.
std::pair<QString, QString> addClockShifts(const QString &parentNowShift, const QString &parentOldShift)
{
    if (parentNowShift == QStringLiteral("轮钟"))
        return {QStringLiteral("轮钟加钟"), QStringLiteral("轮钟")};
    if (parentNowShift == QStringLiteral("跳牌"))
        return {QStringLiteral("跳牌加钟"), QStringLiteral("跳牌")};
    if (parentNowShift == QStringLiteral("点钟"))
        return {QStringLiteral("点钟加钟"), QStringLiteral("点钟")};
    if (parentNowShift == QStringLiteral("Call钟"))
        return {QStringLiteral("Call钟加钟"), QStringLiteral("Call钟")};
    if (parentNowShift == QStringLiteral("留牌")) {
        if (parentOldShift == QStringLiteral("场内留牌"))
            return {QStringLiteral("留牌加钟"), QStringLiteral("场内留牌加钟")};
        if (parentOldShift == QStringLiteral("场外留牌"))
            return {QStringLiteral("留牌加钟"), QStringLiteral("场外留牌加钟")};
        return {};
    }
    return {QString(), parentNowShift};
}

OrderLine addClockLine(const OrderPlace &at, const OrderLine &parent, const ServiceItem &item, bool addClockDiscount)
{
    // An added clock copies the item's identity and terms but is priced at JzPrice. It takes
    // technician, group, discount code and commission flag from the parent line, so it follows the
    // same technician.
    OrderLine l = baseLine(at);
    copyItem(l, item);
    l.Status = LineStatus::Running;
    l.isCanGive = flagOr(item.isGive, n);
    l.isJiFen = flagOr(item.isJiFen, n);
    l.isGifts = flagOr(item.isGifts, n);
    l.LowerAgioRate = item.LowerAgioRate;
    l.isServerMoney = flagOr(item.isServerMoney, n);
    l.OldPrice = item.JzPrice;
    l.Price = item.JzPrice;
    l.ChengBen = item.ChengBen;
    l.isSaleTc = flagOr(item.isSaleTc, n);
    l.SaleTcMoney = item.SaleTcMoney;
    l.isJoinLowerXF = flagOr(item.isJoinLowerXF, n);
    l.isShowOnCMP = flagOr(item.isShowOnCMP, n);

    l.ParentBuyItemSN = parent.BuyItemLsh;
    l.isTime = parent.isTime;
    l.isShiftRule = parent.isShiftRule;
    l.isNeedWaiter = parent.isNeedWaiter;
    l.WaiterCode = parent.WaiterCode;
    l.WaiterName = parent.WaiterName;
    l.WaiterBanCiID = parent.WaiterBanCiID;
    l.WaiterGroupID = parent.WaiterGroupID;
    l.QxkAgioCode = parent.QxkAgioCode;
    l.isWaiterPay = parent.isWaiterPay;
    std::tie(l.NowShift, l.OldShift) = addClockShifts(parent.NowShift, parent.OldShift);
    // The commission of an item paid by kind ("XM") is the caller's to compute.
    l.WaiterPayMoney = item.isPercent == QLatin1String("XM") ? Money() : item.Percentage;

    l.AdminCode = at.OperatorCode;
    l.AdminName = at.OperatorName;
    l.WaiterQiZhongFlag = y;
    // For a timed parent, the added clock runs for AddClockMinute and starts where the parent
    // ends; e.g. a parent ending "15:10" gives an added line starting "15:10". An untimed parent
    // leaves TimeMuch 0 and the times empty.
    if (parent.isTime == y) {
        l.TimeMuch = item.AddClockMinute;
        l.WaiterPzTime = l.SvrStartTime = parent.SvrEndTime;
    }
    // Always one clock, whatever the parent's quantity; the discount flag comes from
    // addClockDiscount, with rate 1.
    l.Number = 1;
    l.UnitID = QStringLiteral("钟");
    l.ShiftClockNumber = 1;
    l.isAgio = addClockDiscount ? y : n;
    l.AgioRate = 1;
    l.IsMarketPrice = y;
    l.isNeedRoom = y;
    l.isZFAudio = l.isZFInform = l.isZFPrint = y;
    l.isMulPrice = n;
    l.ProducePartID = l.DlProducePartID = n;
    return l;
}

// Builds the line without price adjustments or clock; AddBindItem follows it with boundItemPrice
// and boundItemClock. Unlike the other builders, it sets isReBuyItem to "0" instead of the hand
// status.
OrderLine boundItemLine(const OrderPlace &at, const ServiceItem &item)
{
    OrderLine l = baseLine(at);
    copyItem(l, item);
    // Catalogue items whose type is TIM become TIM lines; all others become NOR lines.
    l.DishTypeFlag = item.DishTypeSN == QLatin1String("TIM") ? LineKind::Timed : LineKind::Service;
    l.Status = LineStatus::Running;
    l.isBindItem = y;
    l.isJiFen = flagOr(item.isJiFen, n);
    l.isGifts = flagOr(item.isGifts, n);
    l.isServerMoney = flagOr(item.isServerMoney, n);
    l.isCanCleft = flagOr(item.isCanCleft, n);
    l.LowerAgioRate = item.LowerAgioRate;
    l.ChengBen = item.ChengBen;
    l.UnitID = item.UnitID;
    l.isTime = flagOr(item.isTime, n);
    l.QxkAgioCode = item.QxkAgioCode;
    l.isNeedWaiter = flagOr(item.isNeedWaiter, n);
    l.WaiterGroupID = item.WaiterGroupID;
    l.isSaleTc = flagOr(item.isSaleTc, n);
    l.isJoinLowerXF = flagOr(item.isJoinLowerXF, n);
    l.isShowOnCMP = flagOr(item.isShowOnCMP, n);
    l.isCanGive = flagOr(item.isGive, n);
    l.isWaiterPay = flagOr(item.isPercent, n);
    l.WaiterPayMoney = item.Percentage;
    l.isMulPrice = item.isPriceByUnit;
    l.Number = 1;
    l.OldPrice = l.Price = item.Price;
    setDiscount(l, item.isAgio, item.AgioRate);
    l.isReBuyItem = QStringLiteral("0");
    return l;
}

// Modes m and t empty the Price for later pricing, and mode s keeps the catalogue price and
// ignores any special. Every other mode takes special when one is given. The memo follows the
// mode, as in timedLine.
void boundItemPrice(OrderLine &line, const QString &priceMode, const std::optional<SpecialPrice> &special)
{
    line.DishMemo = timedMemo(priceMode);
    if (priceMode == QLatin1String("m") || priceMode == QLatin1String("t"))
        line.Price = Money();
    else if (priceMode != QLatin1String("s") && special)
        applySpecialPrice(line, *special);
}

// Changes nothing for items that are not timed, and a timed item waits at "00:00". One needing a
// technician also zeroes start and end and takes TimeMuch. A TIM-type item with no technician
// starts now with the start flag set. Others keep start and end empty.
void boundItemClock(OrderLine &line, const ServiceItem &item, const QTime &now)
{
    if (item.isTime != y)
        return;
    line.WaiterPzTime = kClockZero;
    if (item.isNeedWaiter == y) {
        line.SvrStartTime = line.SvrEndTime = kClockZero;
        line.TimeMuch = item.TimeMuch;
    } else if (item.DishTypeSN == QLatin1String("TIM")) {
        line.WaiterQiZhongFlag = y;
        line.SvrStartTime = hhmm(now);
    }
}

// The time argument must be HH:mm so the text comparisons with StartTime and EndTime order
// correctly. The three OR branches match specialWindowContains: a plain window, and the two halves
// of one that wraps past midnight. E.g. window 22:00-02:00 matches 23:15 by the second branch and
// 01:30 by the third. The placeholders take itemCode, kind, then time four times.
std::optional<SpecialPrice> findSpecialPrice(Db &db, const QString &itemCode, const QString &kind, const QString &time,
                                             const QDate &day)
{
    // The weekday column is one of Xq1 ... Xq7, chosen by number. When
    // windows overlap, the first by key wins, so the price is the same on
    // every database engine.
    const auto row = db.row(QStringLiteral("SELECT UnitID, Price, JzPrice FROM CY_PushItem WHERE ItemCode = ? AND ItemTypeFlg = ? "
                                           "AND isUse = 'y' AND ((StartTime <= ? AND EndTime > ? AND StartTime < EndTime) "
                                           "OR (StartTime <= ? AND StartTime > EndTime) OR (EndTime > ? AND StartTime > EndTime)) "
                                           "AND Xq%1 = 'y' ORDER BY TePriceLsh LIMIT 1")
                                .arg(weekdayFlagNumber(day)),
                            {itemCode, kind, time, time, time, time});
    if (!row)
        return std::nullopt;
    // Columns are read by position in SELECT order: UnitID, Price, then JzPrice.
    return SpecialPrice{row->value(0).toString(), Money::fromVariant(row->value(1)), Money::fromVariant(row->value(2))};
}

// A special price replaces unit and Price and turns discounting off. OldPrice is left as it was,
// so the catalogue price remains on the line.
void applySpecialPrice(OrderLine &line, const SpecialPrice &special)
{
    line.UnitID = special.UnitID;
    line.Price = special.Price;
    line.isTePrice = y;
    line.isAgio = n;
    line.AgioRate = 1;
}

void applyOrderClock(OrderLine &line, const QTime &now)
{
    // With no technician, the three times start at "00:00"; with one who is not dispatched, only
    // the dispatch time is cleared. An item needing no technician then starts now; at 14:10 with
    // TimeMuch 60 and Number 1, it runs 14:10 to 15:10. Only exactly "n" starts the clock, so an
    // empty isNeedWaiter does not.
    if (line.WaiterCode.isEmpty())
        line.WaiterPzTime = line.SvrStartTime = line.SvrEndTime = kClockZero;
    else if (line.isNeedWaiter != y)
        line.WaiterPzTime.clear(); // a commission employee is not dispatched: no dispatch time
    if (line.isNeedWaiter == n) {
        line.SvrStartTime = hhmm(now);
        line.SvrEndTime = lineEndTime(now, line.TimeMuch, line.Number);
    }
}

long long serviceMinutes(int timeMuch, double number)
{
    // The nearest minute, a half to the even one. The small margin keeps a
    // product such as 45 x 1.5 on its exact half.
    const double exact = timeMuch * number;
    // E.g. 45 x 0.5 = 22.5 rounds to 22, and 45 x 1.5 = 67.5 rounds to 68. Rounding to six
    // decimals first removes float noise before the even rounding. nearbyint rounds in the current
    // rounding mode, which is ties-to-even by default.
    return static_cast<long long>(std::nearbyint(std::round(exact * 1e6) / 1e6));
}

QString lineEndTime(const QTime &start, int timeMuch, double number)
{
    const long long minutes = serviceMinutes(timeMuch, number);
    // Adds the minutes to the start in minutes of the day and folds the sum into 0 to 1439, a
    // negative one too. E.g. 23:30 plus 68 minutes is 1478, giving 38, "00:38".
    const long long total = ((start.hour() * 60LL + start.minute() + minutes) % 1440 + 1440) % 1440;
    return QStringLiteral("%1:%2").arg(total / 60, 2, 10, QLatin1Char('0')).arg(total % 60, 2, 10, QLatin1Char('0'));
}

// Windows are HH:mm texts, compared as text. Start before end is a half-open window. Start after
// end wraps midnight, so 22:00 to 02:00 holds 23:00 and 01:00 but not 03:00. Equal start and end
// hold no time.
bool specialWindowContains(const QString &startTime, const QString &endTime, const QString &time)
{
    if (startTime < endTime)
        return startTime <= time && time < endTime;
    if (startTime > endTime)
        return time >= startTime || time < endTime;
    return false;
}

int weekdayFlagNumber(const QDate &day)
{
    // Sunday gives 1, Monday 2 and Saturday 7, selecting the columns Xq1 to Xq7 in
    // findSpecialPrice.
    return day.dayOfWeek() % 7 + 1; // Qt: Monday 1 ... Sunday 7
}

namespace {

using values::text;

Money money(const QSqlRecord &r, const char *column)
{
    return Money::fromVariant(r.value(QLatin1String(column)));
}

// A NULL column gives the fallback, so a NULL AgioRate reads as 1, not 0.
double number(const QSqlRecord &r, const char *column, double fallback = 0)
{
    const QVariant v = r.value(QLatin1String(column));
    return v.isNull() ? fallback : v.toDouble();
}

// Fills a BarGood from a row of kGoodsColumns. The cost comes from the GoodsChengBen alias of
// CK_Goods' ChengBen; the price and sale terms come from CK_WaterPrice.
BarGood barGood(const QSqlRecord &r)
{
    BarGood g;
    g.GoodsID = text(r, "GoodsID");
    g.GoodsName = text(r, "GoodsName");
    g.GoodsTypeID = text(r, "GoodsTypeID");
    g.GoodsTypeName = text(r, "GoodsTypeName");
    g.UnitID = text(r, "UnitID");
    g.isCanCleft = text(r, "isCanCleft");
    g.ChengBen = money(r, "GoodsChengBen");
    g.Price = money(r, "Price");
    g.isAgio = text(r, "IsAgio");
    g.AgioRate = number(r, "AgioRate", 1);
    g.LowerAgioRate = number(r, "LowerAgioRate");
    g.isGive = text(r, "isGive");
    g.IsMarketPrice = text(r, "IsMarketPrice");
    g.isJiFen = text(r, "isJiFen");
    g.isPercent = text(r, "isPercent");
    g.Percentage = money(r, "Percentage");
    g.isSaleTc = text(r, "isSaleTc");
    g.SaleTcMoney = money(r, "SaleTcMoney");
    g.isChoiceSaler = text(r, "isChoiceSaler");
    g.isServerMoney = text(r, "isServerMoney");
    g.isGifts = text(r, "isGifts");
    g.ReportTypeID = text(r, "ReportTypeID");
    g.isBindItem = text(r, "isBindItem");
    g.isCpPrint = text(r, "isCpPrint");
    g.isDlPrint = text(r, "isDlPrint");
    g.ProducePartID = text(r, "ProducePartID");
    g.DlProducePartID = text(r, "DlProducePartID");
    g.isShowOnCMP = text(r, "isShowOnCMP");
    g.isJoinLowerXF = text(r, "isJoinLowerXF");
    g.QxkAgioCode = text(r, "QxkAgioCode");
    return g;
}

// Ends in a space so callers can append a JOIN or WHERE directly.
const QString kGoodsColumns = QStringLiteral(
    "SELECT A.GoodsID, A.isCanCleft, A.GoodsName, A.GoodsTypeID, A.GoodsTypeName, A.ChengBen AS GoodsChengBen, A.UnitID, C.* "
    "FROM CK_Goods A JOIN CK_WaterPrice C ON C.GoodsID = A.GoodsID ");

} // namespace

std::optional<ServiceItem> loadServiceItem(Db &db, const QString &dishSn, bool activeOnly)
{
    // With activeOnly, only items whose isStop is 'n' are found; a missing or excluded item gives
    // nullopt.
    const auto r = db.row(QStringLiteral("SELECT * FROM CY_DishDetail WHERE DishSN = ?") + (activeOnly ? QStringLiteral(" AND isStop = 'n'") : QString()),
                          {dishSn});
    if (!r)
        return std::nullopt;
    ServiceItem i;
    i.DishSN = text(*r, "DishSN");
    i.DishName = text(*r, "DishName");
    i.DishTypeSN = text(*r, "DishTypeSN");
    i.DishTypeName = text(*r, "DishTypeName");
    i.ReportTypeID = text(*r, "ReportTypeID");
    i.UnitID = text(*r, "UnitID");
    i.Price = money(*r, "Price");
    i.JzPrice = money(*r, "JzPrice");
    i.ChengBen = money(*r, "ChengBen");
    i.isTime = text(*r, "isTime");
    i.TimeMuch = r->value(QStringLiteral("TimeMuch")).toInt();
    i.AddClockMinute = r->value(QStringLiteral("AddClockMinute")).toInt();
    i.ShiftNumber = number(*r, "ShiftNumber");
    i.isNeedWaiter = text(*r, "isNeedWaiter");
    i.isShiftRule = text(*r, "isShiftRule");
    i.WaiterGroupID = text(*r, "WaiterGroupID");
    i.isPercent = text(*r, "isPercent");
    i.Percentage = money(*r, "Percentage");
    i.isGive = text(*r, "IsGive");
    i.isAgio = text(*r, "IsAgio");
    i.AgioRate = number(*r, "AgioRate", 1);
    i.LowerAgioRate = number(*r, "LowerAgioRate");
    i.isJoinLowerXF = text(*r, "isJoinLowerXF");
    i.QxkAgioCode = text(*r, "QxkAgioCode");
    i.isJiFen = text(*r, "isJiFen");
    i.isGifts = text(*r, "isGifts");
    i.isServerMoney = text(*r, "isServerMoney");
    i.IsMarketPrice = text(*r, "IsMarketPrice");
    i.isShowOnCMP = text(*r, "isShowOnCMP");
    i.isCanCleft = text(*r, "isCanCleft");
    i.isCpPrint = text(*r, "isCpPrint");
    i.isDlPrint = text(*r, "isDlPrint");
    i.ProducePartID = text(*r, "ProducePartID");
    i.DlProducePartID = text(*r, "DlProducePartID");
    i.isSaleTc = text(*r, "isSaleTc");
    i.SaleTcMoney = money(*r, "SaleTcMoney");
    i.isChoiceSaler = text(*r, "isChoiceSaler");
    i.isPriceByUnit = text(*r, "isPriceByUnit");
    i.isBindItem = text(*r, "isBindItem");
    i.isStop = text(*r, "isStop");
    i.IsNeedRoom = text(*r, "IsNeedRoom");
    return i;
}

std::optional<BarGood> loadBarGood(Db &db, const QString &goodsId, const QString &warehouseId)
{
    // A bar good is found only if it is marked isWater 'y', is not stopped and has a stock row for
    // the given warehouse; otherwise the result is nullopt.
    const auto r = db.row(kGoodsColumns
                              + QStringLiteral("JOIN CK_GoodsStockByWarehouse B ON B.GoodsID = A.GoodsID "
                                               "WHERE A.GoodsID = ? AND A.isWater = 'y' AND A.isStop = 'n' AND B.WarehouseID = ?"),
                          {goodsId, warehouseId});
    if (!r)
        return std::nullopt;
    return barGood(*r);
}

std::optional<BarGood> loadSetPartGood(Db &db, const QString &goodsId)
{
    // Unlike loadBarGood, this applies no warehouse, isWater or isStop condition, so any good with
    // a CK_WaterPrice row loads as a set part.
    const auto r = db.row(kGoodsColumns + QStringLiteral("WHERE A.GoodsID = ?"), {goodsId});
    if (!r)
        return std::nullopt;
    return barGood(*r);
}

} // namespace lumba::orders
