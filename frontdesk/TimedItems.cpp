/*
 * Maintains timed items, which are CY_DishDetail rows of type 'TIM', together with their pricing:
 * one rule row in Qp_ItemLastTime, hour bands in Qp_ItemPriceOfHour and time-of-day bands in
 * Qp_ItemPriceOfTime, all keyed by DishSN. setupOf gathers an item's rule and bands for editing.
 * check validates them and rewrites band times as "HH:mm". save then writes the item and replaces
 * every pricing row in one transaction. pricingRules and pricingRulesOfBill read the same rows on
 * a Db they are given. The second one loads the rules for all open timed lines of a bill and keys
 * them by trimmed, upper-cased code.
 */
#include "frontdesk/TimedItems.h"
#include "core/BillNo.h"
#include "core/Db.h"
#include "frontdesk/ClockText.h"
#include "frontdesk/RowTable.h"

namespace lumba::frontdesk {

namespace {

const RowTable<TimedItemRow> &itemTable()
{
    using R = TimedItemRow;
    // The five columns flagged false are the same ones insertItem sets again in its follow-up
    // update when a new item is inserted.
    static const RowTable<R> table(
        QStringLiteral("CY_DishDetail"),
        {{QStringLiteral("DishSN"), &R::DishSN},
         {QStringLiteral("DishName"), &R::DishName},
         {QStringLiteral("isPriceByUnit"), &R::isPriceByUnit},
         {QStringLiteral("Price"), &R::Price},
         {QStringLiteral("isServerMoney"), &R::isServerMoney},
         {QStringLiteral("isGifts"), &R::isGifts},
         {QStringLiteral("isStop"), &R::isStop},
         {QStringLiteral("isJiFen"), &R::isJiFen},
         {QStringLiteral("IsAgio"), &R::IsAgio},
         {QStringLiteral("AgioRate"), &R::AgioRate},
         {QStringLiteral("LowerAgioRate"), &R::LowerAgioRate},
         {QStringLiteral("ReportTypeID"), &R::ReportTypeID},
         {QStringLiteral("ReportTypeName"), &R::ReportTypeName},
         {QStringLiteral("HotelID"), &R::HotelID, false},
         {QStringLiteral("MokuanID"), &R::MokuanID, false},
         {QStringLiteral("DishTypeSN"), &R::DishTypeSN, false},
         {QStringLiteral("DishTypeName"), &R::DishTypeName, false},
         {QStringLiteral("UnitID"), &R::UnitID, false}},
        {{QStringLiteral("isTransfer"), QStringLiteral("n")}});
    return table;
}

const RowTable<TimedRule> &ruleTable()
{
    using R = TimedRule;
    // The rule row has no key of its own besides DishSN; save deletes it and inserts it again
    // rather than updating it.
    static const RowTable<R> table(QStringLiteral("Qp_ItemLastTime"),
                                   {{QStringLiteral("DishSN"), &R::DishSN},
                                    {QStringLiteral("isLowerHourByTime"), &R::isLowerHourByTime},
                                    {QStringLiteral("LowerHourByTime"), &R::LowerHourByTime},
                                    {QStringLiteral("isHighHourByTime"), &R::isHighHourByTime},
                                    {QStringLiteral("HighHourByTime"), &R::HighHourByTime},
                                    {QStringLiteral("GiveMinuteFlg"), &R::GiveMinuteFlg},
                                    {QStringLiteral("GiveMinute"), &R::GiveMinute},
                                    {QStringLiteral("isCalMinuteMode"), &R::isCalMinuteMode},
                                    {QStringLiteral("CalMinuteFlg_1"), &R::CalMinuteFlg_1},
                                    {QStringLiteral("CalMinute_10"), &R::CalMinute_10},
                                    {QStringLiteral("CalMinuteFlg_2"), &R::CalMinuteFlg_2},
                                    {QStringLiteral("CalMinute_20"), &R::CalMinute_20},
                                    {QStringLiteral("CalMinute_21"), &R::CalMinute_21},
                                    {QStringLiteral("CalMinuteFlg_3"), &R::CalMinuteFlg_3},
                                    {QStringLiteral("CalMinute_30"), &R::CalMinute_30}});
    return table;
}

const RowTable<HourBand> &hourTable()
{
    using R = HourBand;
    // Bands are keyed by ItemTimeID, which newHourBand and newTimeBand draw from the "RF" series.
    static const RowTable<R> table(QStringLiteral("Qp_ItemPriceOfHour"),
                                   {{QStringLiteral("ItemTimeID"), &R::ItemTimeID},
                                    {QStringLiteral("DishSN"), &R::DishSN},
                                    {QStringLiteral("StartHour"), &R::StartHour},
                                    {QStringLiteral("EndHour"), &R::EndHour},
                                    {QStringLiteral("Price"), &R::Price}});
    return table;
}

const RowTable<TimeBand> &timeTable()
{
    using R = TimeBand;
    static const RowTable<R> table(QStringLiteral("Qp_ItemPriceOfTime"),
                                   {{QStringLiteral("ItemTimeID"), &R::ItemTimeID},
                                    {QStringLiteral("DishSN"), &R::DishSN},
                                    {QStringLiteral("StartTime"), &R::StartTime},
                                    {QStringLiteral("EndTime"), &R::EndTime},
                                    {QStringLiteral("Price"), &R::Price}});
    return table;
}

// The columns a new timed item gets besides those the window edits: set
// once, never by an edit.
void insertItem(Db &db, const TimedItemRow &r)
{
    // The row is inserted first, so the follow-up UPDATE finds it by DishSN and fills the fixed
    // defaults and the classification columns.
    itemTable().insert(db, r);
    db.exec(QStringLiteral(
                "UPDATE CY_DishDetail SET ChengBen = 0, JzPrice = 0, TimeMuch = 0, isTime = 'y', IsGive = 'y', "
                "isWithOut = 'n', isPercent = 'n', Percentage = 0, DzPercentage = 0, KzPercentage = 0, JzPercentage = 0, "
                "DzJzPercentage = 0, KzJzPercentage = 0, isSaleTc = 'n', SaleTcMoney = 0, pinyinma = '', memo = '', "
                "isCpPrint = 'n', isDlPrint = 'n', DlProducePartID = ?, ProducePartID = ?, IsNeedRoom = 'y', "
                "isNeedWaiter = 'n', IsMarketPrice = 'n', isPhone = 'n', isZdControl = 'n', HotelID = ?, MokuanID = ?, "
                "DishTypeSN = ?, DishTypeName = ?, UnitID = ? WHERE DishSN = ?"),
            {r.DishTypeName, r.DishTypeName, nonNull(r.HotelID), r.MokuanID, r.DishTypeSN, r.DishTypeName, r.UnitID,
             r.DishSN});
}

} // namespace

const QList<TimedPriceMode> &timedPriceModes()
{
    // The codes are the values isPriceByUnit holds. check requires hour bands only for "m". The
    // list is built once and kept in display order.
    static const QList<TimedPriceMode> modes = {
        {QStringLiteral("s"), QStringLiteral("按小时计费，但每个小时的单价是固定的")},
        {QStringLiteral("m"), QStringLiteral("按小时计费，但每个小时的单价是不固定的")},
        {QStringLiteral("t"), QStringLiteral("按时间段计费，但每个时间段的单价是不固定的")},
    };
    return modes;
}

const QList<TimedPriceMode> &timedRemainderModes()
{
    // Built once and kept in the display order of its codes "0" to "3".
    static const QList<TimedPriceMode> modes = {
        {QStringLiteral("0"), QStringLiteral("按实际时间计算（精确到分钟）")},
        {QStringLiteral("1"), QStringLiteral("不足1小时部分增送给客人")},
        {QStringLiteral("2"), QStringLiteral("不足1小时部分计作1小时")},
        {QStringLiteral("3"), QStringLiteral("按以下选项计算余时部分")},
    };
    return modes;
}

TimedItems::TimedItems(Db &db, const Clock &clock, QString hotelId)
    : m_db(db), m_clock(clock), m_hotelId(std::move(hotelId))
{
}

QList<TimedItemRow> TimedItems::items()
{
    return itemTable().select(m_db, QStringLiteral("WHERE DishTypeSN = 'TIM' ORDER BY DishSN"));
}

TimedItemSetup TimedItems::setupOf(const TimedItemRow &item)
{
    TimedItemSetup s;
    s.item = item;
    const QList<TimedRule> rules = ruleTable().select(m_db, QStringLiteral("WHERE DishSN = ?"), {item.DishSN});
    // An item with no rule row gets a default rule. Its DishSN is set to the item's code so that
    // save can insert it.
    s.rule = rules.isEmpty() ? TimedRule() : rules.first();
    s.rule.DishSN = item.DishSN;
    // Bands are ordered by their start and then by ID, so bands with the same start keep a fixed
    // order.
    s.hourBands = hourTable().select(m_db, QStringLiteral("WHERE DishSN = ? ORDER BY StartHour, ItemTimeID"), {item.DishSN});
    s.timeBands = timeTable().select(m_db, QStringLiteral("WHERE DishSN = ? ORDER BY StartTime, ItemTimeID"), {item.DishSN});
    return s;
}

TimedItemSetup TimedItems::newItem() const
{
    TimedItemSetup s;
    // Only the store is set; the rule and both band lists stay at their defaults.
    s.item.HotelID = m_hotelId;
    return s;
}

HourBand TimedItems::newHourBand(const QString &dishSn)
{
    HourBand b;
    // Hour and time bands both draw from the "RF" series, so their IDs never repeat across the two
    // tables.
    b.ItemTimeID = GetBillNo(m_db, m_clock, QStringLiteral("RF"));
    b.DishSN = dishSn;
    return b;
}

TimeBand TimedItems::newTimeBand(const QString &dishSn)
{
    TimeBand b;
    b.ItemTimeID = GetBillNo(m_db, m_clock, QStringLiteral("RF"));
    b.DishSN = dishSn;
    return b;
}

Refusal TimedItems::check(TimedItemSetup &s)
{
    const QString title = QStringLiteral("提示");
    // The first failing check is returned, and codes or names made only of blanks are refused.
    if (s.item.DishSN.trimmed().isEmpty())
        return {QStringLiteral("必须输入项目编码!"), title};
    if (s.item.DishName.trimmed().isEmpty())
        return {QStringLiteral("必须输入项目名称!"), title};
    // Compared only when both limits are ticked. For example, 3 above 2 is refused, but 3 passes
    // when the upper limit is unticked.
    if (s.rule.isLowerHourByTime && s.rule.isHighHourByTime && s.rule.LowerHourByTime > s.rule.HighHourByTime)
        return {QStringLiteral("最低时长大于最高时长,不符逻辑!"), title};
    // Mode "m" needs at least one hour band. Modes "s" and "t" are saved even with none.
    if (s.item.isPriceByUnit == QLatin1String("m") && s.hourBands.isEmpty())
        return {QStringLiteral("请输入每个小时段的单价!"), title};
    // The discount rates answer to the same rules as those of the service items.
    const Money one = Money::fromYuan(1);
    if (s.item.AgioRate > one || s.item.LowerAgioRate > one)
        return {QStringLiteral("折扣率或最低折扣率不能大于1!"), title};
    // For example, AgioRate 0.9 with LowerAgioRate 0.95 passes the first test and is refused here.
    if (s.item.LowerAgioRate > s.item.AgioRate)
        return {QStringLiteral("最低折扣率不能大于折扣率!"), title};
    // Band times are compared as texts: only "HH:mm" is stored.
    for (TimeBand &b : s.timeBands) {
        const QString from = clockText(b.StartTime);
        const QString to = clockText(b.EndTime);
        // Bands checked before the failing one are already rewritten, so a refused setup can be
        // partly normalised.
        if (from.isEmpty() || to.isEmpty())
            return {clockTextRefusal(), title};
        b.StartTime = from;
        b.EndTime = to;
    }
    return {};
}

void TimedItems::save(TimedItemSetup &s, bool inserting, const QString &oldCode)
{
    s.item.DishSN = s.item.DishSN.trimmed();
    s.item.DishName = s.item.DishName.trimmed();
    const QString code = s.item.DishSN;
    // An edit uses oldCode to find the stored rows. For example, renaming A01 to A02 updates the
    // item found by A01, deletes A01's pricing rows and inserts them all again under A02.
    const QString from = inserting ? code : oldCode;
    Db::Transaction tx(m_db);
    if (inserting)
        insertItem(m_db, s.item);
    else if (itemTable().update(m_db, s.item, QStringLiteral("DishSN"), from) == 0)
        throw DbError(QStringLiteral("CY_DishDetail: the timed item %1 no longer exists").arg(from));
    // The pricing rows follow the code now typed.
    m_db.exec(QStringLiteral("DELETE FROM Qp_ItemLastTime WHERE DishSN = ?"), {from});
    m_db.exec(QStringLiteral("DELETE FROM Qp_ItemPriceOfHour WHERE DishSN = ?"), {from});
    m_db.exec(QStringLiteral("DELETE FROM Qp_ItemPriceOfTime WHERE DishSN = ?"), {from});
    s.rule.DishSN = code;
    // The rule is always inserted, even a default one, so every saved item has exactly one rule
    // row under its code.
    ruleTable().insert(m_db, s.rule);
    for (HourBand &b : s.hourBands) {
        b.DishSN = code;
        hourTable().insert(m_db, b);
    }
    for (TimeBand &b : s.timeBands) {
        b.DishSN = code;
        timeTable().insert(m_db, b);
    }
    tx.commit();
}

void TimedItems::remove(const QString &dishSn)
{
    Db::Transaction tx(m_db);
    // Pricing rows are deleted before the item, all in one transaction; the item delete is limited
    // to type 'TIM'.
    m_db.exec(QStringLiteral("DELETE FROM Qp_ItemPriceOfHour WHERE DishSN = ?"), {dishSn});
    m_db.exec(QStringLiteral("DELETE FROM Qp_ItemPriceOfTime WHERE DishSN = ?"), {dishSn});
    m_db.exec(QStringLiteral("DELETE FROM Qp_ItemLastTime WHERE DishSN = ?"), {dishSn});
    m_db.exec(QStringLiteral("DELETE FROM CY_DishDetail WHERE DishSN = ? AND DishTypeSN = 'TIM'"), {dishSn});
    tx.commit();
}

void TimedItems::removeHourBand(const QString &itemTimeId)
{
    // Deletes at once, outside any transaction, unlike the band replacement in save.
    m_db.exec(QStringLiteral("DELETE FROM Qp_ItemPriceOfHour WHERE ItemTimeID = ?"), {itemTimeId});
}

void TimedItems::removeTimeBand(const QString &itemTimeId)
{
    m_db.exec(QStringLiteral("DELETE FROM Qp_ItemPriceOfTime WHERE ItemTimeID = ?"), {itemTimeId});
}

std::optional<TimedPriceRules> TimedItems::pricingRules(Db &db, const QString &dishSn)
{
    const QList<TimedRule> rules = ruleTable().select(db, QStringLiteral("WHERE DishSN = ?"), {dishSn});
    // With no rule row the result is empty, even when the item exists. A missing item row leaves
    // priceMode and hourPrice at their defaults.
    if (rules.isEmpty())
        return std::nullopt;
    TimedPriceRules r;
    r.rule = rules.first();
    const auto item = db.row(QStringLiteral("SELECT isPriceByUnit, Price FROM CY_DishDetail WHERE DishSN = ?"), {dishSn});
    if (item) {
        r.priceMode = item->value(0).toString().trimmed();
        r.hourPrice = Money::fromVariant(item->value(1));
    }
    r.hourBands = hourTable().select(db, QStringLiteral("WHERE DishSN = ? ORDER BY StartHour, ItemTimeID"), {dishSn});
    r.timeBands = timeTable().select(db, QStringLiteral("WHERE DishSN = ? ORDER BY StartTime, ItemTimeID"), {dishSn});
    return r;
}

QHash<QString, TimedPriceRules> TimedItems::pricingRulesOfBill(Db &db, const QString &ktsn)
{
    // The subquery picks the codes of the bill's timed lines that are neither cancelled nor
    // settled. The three reads below all reuse it.
    const QString items = QStringLiteral(
        "WHERE DishSN IN (SELECT DishSN FROM CY_BuyDish WHERE KTSN = ? AND DishTypeFlag = 'TIM' "
        "AND COALESCE(isCancel, 'n') <> 'y' AND COALESCE(isCheckOut, 'n') <> 'y') ");
    QHash<QString, TimedPriceRules> out;
    for (const TimedRule &r : ruleTable().select(db, items + QStringLiteral("ORDER BY DishSN"), {ktsn})) {
        TimedPriceRules rules;
        // Unlike pricingRules, this reader loads no price mode or hour price from the item row.
        rules.priceMode.clear();
        rules.rule = r;
        // Keys are trimmed and upper-cased, so a caller must normalise a line's code the same way
        // before looking it up.
        out.insert(r.DishSN.trimmed().toUpper(), rules);
    }
    // When no rule row exists, both band queries are skipped.
    if (out.isEmpty())
        return out;
    for (const HourBand &b : hourTable().select(db, items + QStringLiteral("ORDER BY StartHour, ItemTimeID"), {ktsn})) {
        const auto it = out.find(b.DishSN.trimmed().toUpper());
        // A band whose code has no rule row is dropped.
        if (it != out.end())
            it->hourBands.append(b);
    }
    for (const TimeBand &b : timeTable().select(db, items + QStringLiteral("ORDER BY StartTime, ItemTimeID"), {ktsn})) {
        const auto it = out.find(b.DishSN.trimmed().toUpper());
        if (it != out.end())
            it->timeBands.append(b);
    }
    return out;
}

} // namespace lumba::frontdesk
