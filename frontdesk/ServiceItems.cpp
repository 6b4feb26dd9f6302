/*
 * Maintains the service-item catalogue in CY_DishDetail and the tables that refer to an item by
 * code. A static RowTable maps each ServiceItemRow member to its column, and ServiceItems uses it
 * to read a category, build a new row and save. save does not call check, so callers run check
 * first. save then derives columns from the commission mode and the name, and writes the row and
 * its bind rows in one transaction. When the code or the name changed, it carries the change into
 * referring tables through carryRename and carryRenameIntoBinds. A refused bind row or a missing
 * item leaves the transaction uncommitted.
 */
#include "frontdesk/ServiceItems.h"
#include "core/Db.h"
#include "core/PinyinCode.h"
#include "frontdesk/CatalogueSql.h"
#include "frontdesk/ItemPicker.h"
#include "frontdesk/RowTable.h"

namespace lumba::frontdesk {

namespace {

// Built once, on first use. A ServiceItemRow member without an entry here is not mapped to a
// column by this table.
const RowTable<ServiceItemRow> &itemTable()
{
    using R = ServiceItemRow;
    static const RowTable<R> t(QStringLiteral("CY_DishDetail"),
                               {{QStringLiteral("DishSN"), &R::DishSN},
                                {QStringLiteral("DishName"), &R::DishName},
                                {QStringLiteral("DishTypeSN"), &R::DishTypeSN},
                                {QStringLiteral("DishTypeName"), &R::DishTypeName},
                                {QStringLiteral("UnitID"), &R::UnitID},
                                {QStringLiteral("Price"), &R::Price},
                                {QStringLiteral("ChengBen"), &R::ChengBen},
                                {QStringLiteral("JzPrice"), &R::JzPrice},
                                {QStringLiteral("isTime"), &R::isTime},
                                {QStringLiteral("TimeMuch"), &R::TimeMuch},
                                {QStringLiteral("ShiftNumber"), &R::ShiftNumber},
                                {QStringLiteral("AddClockMinute"), &R::AddClockMinute},
                                {QStringLiteral("isShiftRule"), &R::isShiftRule},
                                {QStringLiteral("WaiterGroupID"), &R::WaiterGroupID},
                                {QStringLiteral("isPercent"), &R::isPercent},
                                {QStringLiteral("isNeedWaiter"), &R::isNeedWaiter},
                                {QStringLiteral("Percentage"), &R::Percentage},
                                {QStringLiteral("CwLpPercentage"), &R::CwLpPercentage},
                                {QStringLiteral("DzPercentage"), &R::DzPercentage},
                                {QStringLiteral("KzPercentage"), &R::KzPercentage},
                                {QStringLiteral("JzPercentage"), &R::JzPercentage},
                                {QStringLiteral("CwLpJzPercentage"), &R::CwLpJzPercentage},
                                {QStringLiteral("DzJzPercentage"), &R::DzJzPercentage},
                                {QStringLiteral("KzJzPercentage"), &R::KzJzPercentage},
                                {QStringLiteral("IsGive"), &R::IsGive},
                                {QStringLiteral("IsAgio"), &R::IsAgio},
                                {QStringLiteral("AgioRate"), &R::AgioRate},
                                {QStringLiteral("LowerAgioRate"), &R::LowerAgioRate},
                                {QStringLiteral("isSaleTc"), &R::isSaleTc},
                                {QStringLiteral("SaleTcMoney"), &R::SaleTcMoney},
                                {QStringLiteral("isChoiceSaler"), &R::isChoiceSaler},
                                {QStringLiteral("isCanCleft"), &R::isCanCleft},
                                {QStringLiteral("IsMarketPrice"), &R::IsMarketPrice},
                                {QStringLiteral("isServerMoney"), &R::isServerMoney},
                                {QStringLiteral("isGifts"), &R::isGifts},
                                {QStringLiteral("isStop"), &R::isStop},
                                {QStringLiteral("isJiFen"), &R::isJiFen},
                                {QStringLiteral("isSelfTeacher"), &R::isSelfTeacher},
                                {QStringLiteral("ReportTypeID"), &R::ReportTypeID},
                                {QStringLiteral("ReportTypeName"), &R::ReportTypeName},
                                {QStringLiteral("isBindItem"), &R::isBindItem},
                                {QStringLiteral("pinyinma"), &R::pinyinma},
                                {QStringLiteral("HotelID"), &R::HotelID},
                                {QStringLiteral("MokuanID"), &R::MokuanID},
                                {QStringLiteral("isPriceByUnit"), &R::isPriceByUnit}});
    return t;
}

} // namespace

const QList<PercentMode> &serviceItemPercentModes()
{
    // The codes here are the same ones needsTechnician tests; only XM and XS require a technician.
    static const QList<PercentMode> modes = {
        {QStringLiteral("n"), QStringLiteral("不计业绩")},
        {QStringLiteral("XM"), QStringLiteral("需要技师，按项目提成")},
        {QStringLiteral("XS"), QStringLiteral("需要技师，按销售额提成")},
        {QStringLiteral("NM"), QStringLiteral("不需要技师，按项目提成")},
        {QStringLiteral("NS"), QStringLiteral("不需要技师，按销售额提成")},
    };
    return modes;
}

bool needsTechnician(const QString &isPercent)
{
    // The comparison ignores case and surrounding spaces, so " xm" needs a technician. "n", "NM",
    // "NS" and any unknown code do not.
    const QString m = isPercent.trimmed().toUpper();
    return m == QLatin1String("XM") || m == QLatin1String("XS");
}

QString itemSearchCode(const QString &name, const QString &pinyinmaMode)
{
    // Only the exact trimmed value "0" selects whole syllables. Any other value, including an
    // empty setting, gives initials.
    const int flags = pinyinmaMode.trimmed() == QLatin1String("0") ? PinyinWholeSyllables : PinyinMarkUnknown;
    return GetPinyinCode(name, flags, 255).toLower();
}

ServiceItems::ServiceItems(Db &db, QString hotelId, QString pinyinmaMode)
    : m_db(db), m_hotelId(std::move(hotelId)), m_pinyinmaMode(std::move(pinyinmaMode))
{
}

QList<ServiceItemRow> ServiceItems::itemsOf(const QString &dishTypeSN)
{
    // Rows come back sorted by DishSN within the one category.
    return itemTable().select(m_db, QStringLiteral("WHERE DishTypeSN = ? ORDER BY DishSN"), {nonNull(dishTypeSN)});
}

ServiceItemRow ServiceItems::newItem() const
{
    // Only HotelID is taken from the settings. Every other field keeps the struct's defaults, such
    // as AgioRate 1 and isPercent "n".
    ServiceItemRow r;
    r.HotelID = m_hotelId;
    return r;
}

// The first failing test decides. Missing fields use the title "保存", and rate problems use "提示".
// For example, AgioRate 0.8 with LowerAgioRate 0.9 passes the limit of 1 and is refused by the
// second rate test.
Refusal ServiceItems::check(const ServiceItemRow &row)
{
    const QString save = QStringLiteral("保存");
    const QString hint = QStringLiteral("提示");
    if (row.DishSN.trimmed().isEmpty())
        return {QStringLiteral("请输入项目编号!"), save};
    if (row.DishName.trimmed().isEmpty())
        return {QStringLiteral("请输入项目名称!"), save};
    if (row.UnitID.trimmed().isEmpty())
        return {QStringLiteral("请选择单位!"), save};
    const Money one = Money::fromYuan(1);
    if (row.LowerAgioRate > one || row.AgioRate > one)
        return {QStringLiteral("折扣率或最低折扣率不能大于1!"), hint};
    if (row.LowerAgioRate > row.AgioRate)
        return {QStringLiteral("最低折扣率不能大于折扣率!"), hint};
    // A technician item needs a default queue. Items whose mode needs no technician may leave it
    // blank.
    if (needsTechnician(row.isPercent) && row.WaiterGroupID.trimmed().isEmpty())
        return {QStringLiteral("请选择缺省排钟队列!"), save};
    return {};
}

CatalogueSaveResult ServiceItems::save(ServiceItemRow &row, bool inserting, const QString &oldCode,
                                       const QString &oldName, QList<ItemBindRow> &binds)
{
    // The code and name are trimmed before any comparison or write, so the rename test below
    // compares trimmed values with oldCode and oldName.
    row.DishSN = row.DishSN.trimmed();
    row.DishName = row.DishName.trimmed();
    // Without a technician, the timing fields are cleared, so no clock data is stored for items
    // that need none.
    if (needsTechnician(row.isPercent)) {
        row.isNeedWaiter = true;
    } else {
        row.isTime = false;
        row.TimeMuch = 0;
        row.ShiftNumber = Money();
        row.AddClockMinute = 0;
        row.isNeedWaiter = false;
    }
    // The search code is recomputed from the trimmed name on every save, so it follows any rename.
    row.pinyinma = itemSearchCode(row.DishName, m_pinyinmaMode);
    // The category name is copied from CY_DishType before the transaction begins.
    row.DishTypeName =
        m_db.scalar(QStringLiteral("SELECT DishTypeName FROM CY_DishType WHERE DishTypeSN = ?"), {row.DishTypeSN})
            .toString();

    CatalogueSaveResult result;
    Db::Transaction tx(m_db);
    // An update is matched on oldCode. If no row matches, the throw leaves the transaction
    // uncommitted, and nothing from this save is kept.
    if (inserting)
        itemTable().insert(m_db, row);
    else if (itemTable().update(m_db, row, QStringLiteral("DishSN"), oldCode) == 0)
        throw DbError(QStringLiteral("CY_DishDetail: the item %1 no longer exists").arg(oldCode));
    // Either change counts on its own. Example: oldCode "A01" saved as "A02" carries the rename. A
    // new item with both old values empty never does.
    const bool renamed = (!oldCode.isEmpty() && oldCode != row.DishSN) || (!oldName.isEmpty() && oldName != row.DishName);
    if (renamed)
        carryRename(oldCode, row);
    // A non-negative index names the refused bind row. The early return skips the commit, so saved
    // stays false and the item write is not kept.
    result.refusedBind = postBindRows(m_db, binds, row.DishSN);
    if (result.refusedBind >= 0)
        return result;
    tx.commit();
    result.saved = true;
    // The bind rows are reloaded only after commit. On refusal, the caller's edited list is left
    // as it was passed.
    binds = loadBindRows(m_db, row.DishSN, orders::ItemKind::Service);
    return result;
}

// Runs inside save's transaction. Every statement is limited to kind 'NOR', so a set or good that
// shares the old code is not touched.
void ServiceItems::carryRename(const QString &oldCode, const ServiceItemRow &row)
{
    const QString &code = row.DishSN;
    const QString &name = row.DishName;
    m_db.exec(QStringLiteral("UPDATE CY_TaoCaiDetail SET ItemID = ?, ItemName = ? "
                             "WHERE ItemID = ? AND ItemTypeFlg = 'NOR'"),
              {code, name, oldCode});
    // CY_DishDatum gets only the new code, because its statement updates no name column.
    m_db.exec(QStringLiteral("UPDATE CY_DishDatum SET ItemID = ? WHERE ItemID = ? AND ItemTypeFlag = 'NOR'"),
              {code, oldCode});
    // Push items also take the item's current unit.
    m_db.exec(QStringLiteral("UPDATE CY_PushItem SET ItemCode = ?, ItemName = ?, UnitID = ? "
                             "WHERE ItemCode = ? AND ItemTypeFlg = 'NOR'"),
              {code, name, row.UnitID, oldCode});
    m_db.exec(QStringLiteral("UPDATE TPQ_BindItem SET BindItemID = ?, BindItemName = ? "
                             "WHERE BindItemID = ? AND BindItemTypeFlag = 'NOR'"),
              {code, name, oldCode});
    // CY_ConsumeRule is updated through execWhereTableExists.
    execWhereTableExists(m_db, QStringLiteral("CY_ConsumeRule"),
                         QStringLiteral("UPDATE CY_ConsumeRule SET ItemCode = ?, ItemName = ? "
                                        "WHERE ItemCode = ? AND ItemTypeFlag = 'NOR'"),
                         {code, name, oldCode});
    carryRenameIntoBinds(m_db, orders::ItemKind::Service, oldCode, code, name);
}

// kind filters both the owner and the bound side, so a rename of one kind never changes rows of
// another kind with the same code.
void carryRenameIntoBinds(Db &db, const QString &kind, const QString &oldCode, const QString &newCode,
                          const QString &newName)
{
    // Moves the bind rows owned by the old code. Only the code changes here.
    db.exec(QStringLiteral("UPDATE CY_ItemBindDetail SET ItemCode = ? WHERE ItemCode = ? AND ItemTypeFlag = ?"),
            {newCode, oldCode, kind});
    // Bind rows and places that bind the item take both its new code and its new name.
    db.exec(QStringLiteral("UPDATE CY_ItemBindDetail SET BindItemID = ?, BindItemName = ? "
                           "WHERE BindItemID = ? AND BindItemTypeFlag = ?"),
            {newCode, newName, oldCode, kind});
    db.exec(QStringLiteral("UPDATE SN_RoomDetail SET BindItemID = ?, BindItemName = ? "
                           "WHERE BindItemID = ? AND BindItemTypeFlag = ?"),
            {newCode, newName, oldCode, kind});
}

} // namespace lumba::frontdesk
