/*
 * Maintains sets (CY_TaoCai) and their parts (CY_TaoCaiDetail) through two static RowTables.
 * SetItems lists sets and parts, builds new rows, and checks a set before saving. save writes the
 * set, carries a renamed code into push items and existing parts, and then inserts or updates each
 * given part, all in one transaction. A part whose RowID is 0 has not been stored yet. remove
 * deletes a set with its parts and push items together, while removePart deletes one part at once,
 * outside any transaction.
 */
#include "frontdesk/SetItems.h"
#include "core/Db.h"
#include "frontdesk/RowTable.h"

namespace lumba::frontdesk {

namespace {

// Built once, on first use. The trailing pair links isTransfer with "n", the same value the rename
// statements in save write.
const RowTable<SetRow> &setTable()
{
    using R = SetRow;
    static const RowTable<R> t(QStringLiteral("CY_TaoCai"),
                               {{QStringLiteral("TaoCaiID"), &R::TaoCaiID},
                                {QStringLiteral("TaoCaiName"), &R::TaoCaiName},
                                {QStringLiteral("Price"), &R::Price},
                                {QStringLiteral("UnitID"), &R::UnitID},
                                {QStringLiteral("isGive"), &R::isGive},
                                {QStringLiteral("IsMarketPrice"), &R::IsMarketPrice},
                                {QStringLiteral("isServerMoney"), &R::isServerMoney},
                                {QStringLiteral("isGifts"), &R::isGifts},
                                {QStringLiteral("isStop"), &R::isStop},
                                {QStringLiteral("ReportTypeID"), &R::ReportTypeID},
                                {QStringLiteral("ReportTypeName"), &R::ReportTypeName},
                                {QStringLiteral("isJiFen"), &R::isJiFen},
                                {QStringLiteral("isSaleTc"), &R::isSaleTc},
                                {QStringLiteral("SaleTcMoney"), &R::SaleTcMoney},
                                {QStringLiteral("isChoiceSaler"), &R::isChoiceSaler},
                                {QStringLiteral("AgioRate"), &R::AgioRate},
                                {QStringLiteral("IsAgio"), &R::IsAgio},
                                {QStringLiteral("LowerAgioRate"), &R::LowerAgioRate},
                                {QStringLiteral("Chengben"), &R::Chengben},
                                {QStringLiteral("isWithOut"), &R::isWithOut},
                                {QStringLiteral("WithOutNumber"), &R::WithOutNumber},
                                {QStringLiteral("isShowImg"), &R::isShowImg},
                                {QStringLiteral("isZdControl"), &R::isZdControl},
                                {QStringLiteral("isChoicePlace"), &R::isChoicePlace},
                                {QStringLiteral("isPhone"), &R::isPhone},
                                {QStringLiteral("isPriceByUnit"), &R::isPriceByUnit},
                                {QStringLiteral("isJoinLowerXF"), &R::isJoinLowerXF},
                                {QStringLiteral("isShowOnCMP"), &R::isShowOnCMP},
                                {QStringLiteral("Memo"), &R::Memo},
                                {QStringLiteral("Pinyinma"), &R::Pinyinma},
                                {QStringLiteral("HotKey"), &R::HotKey},
                                {QStringLiteral("QxkAgioCode"), &R::QxkAgioCode},
                                {QStringLiteral("QxkAgioName"), &R::QxkAgioName},
                                {QStringLiteral("MokuanID"), &R::MokuanID},
                                {QStringLiteral("HotelID"), &R::HotelID}},
                               {{QStringLiteral("isTransfer"), QStringLiteral("n")}});
    return t;
}

// The RowID entry carries a third argument of false, unlike every other column. save inserts a
// part whose RowID is 0 and updates any other part by RowID.
const RowTable<SetPartRow> &partTable()
{
    using R = SetPartRow;
    static const RowTable<R> t(QStringLiteral("CY_TaoCaiDetail"),
                               {{QStringLiteral("RowID"), &R::RowID, false},
                                {QStringLiteral("TaoCaiID"), &R::TaoCaiID},
                                {QStringLiteral("TaoCaiTypeID"), &R::TaoCaiTypeID},
                                {QStringLiteral("ItemID"), &R::ItemID},
                                {QStringLiteral("ItemName"), &R::ItemName},
                                {QStringLiteral("ItemTypeFlg"), &R::ItemTypeFlg},
                                {QStringLiteral("UnitID"), &R::UnitID},
                                {QStringLiteral("Number"), &R::Number},
                                {QStringLiteral("isPercent"), &R::isPercent},
                                {QStringLiteral("XsePercent"), &R::XsePercent},
                                {QStringLiteral("Percentage"), &R::Percentage},
                                {QStringLiteral("DzPercentage"), &R::DzPercentage},
                                {QStringLiteral("KzPercentage"), &R::KzPercentage},
                                {QStringLiteral("CnLpPercentage"), &R::CnLpPercentage},
                                {QStringLiteral("CwLpPercentage"), &R::CwLpPercentage}},
                               {{QStringLiteral("isTransfer"), QStringLiteral("n")}});
    return t;
}

} // namespace

// The code is trimmed and compared without case, so "xs " gives "需技师,按销售额提成". An unknown code is
// returned as it was passed, untrimmed.
QString setPartPercentCaption(const QString &isPercent)
{
    static const QList<PercentMode> captions = {
        {QStringLiteral("n"), QStringLiteral("不计业绩")},
        {QStringLiteral("XM"), QStringLiteral("需技师,按项目提成")},
        {QStringLiteral("XS"), QStringLiteral("需技师,按销售额提成")},
        {QStringLiteral("NM"), QStringLiteral("不需技师,按项目提成")},
        {QStringLiteral("NS"), QStringLiteral("不需技师,按销售额提成")},
    };
    for (const PercentMode &m : captions)
        if (m.code.compare(isPercent.trimmed(), Qt::CaseInsensitive) == 0)
            return m.caption;
    return isPercent;
}

SetItems::SetItems(Db &db, QString hotelId) : m_db(db), m_hotelId(std::move(hotelId)) {}

QList<SetRow> SetItems::sets()
{
    // Every set is returned, sorted by TaoCaiID, with no filter on HotelID.
    return setTable().select(m_db, QStringLiteral("ORDER BY TaoCaiID"));
}

SetRow SetItems::newSet() const
{
    SetRow r;
    r.HotelID = m_hotelId;
    return r;
}

QList<SetPartRow> SetItems::partsOf(const QString &taoCaiId)
{
    return partTable().select(m_db, QStringLiteral("WHERE TaoCaiID = ? ORDER BY RowID"), {taoCaiId});
}

// The returned values are unit names, listed in UnitID order.
QStringList SetItems::unitNames()
{
    QStringList out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT UnitName FROM Sys_Unit ORDER BY UnitID")))
        out << r.value(0).toString();
    return out;
}

SetPartRow SetItems::newPart(const QString &taoCaiId, const QString &itemId, const QString &itemName,
                             const QString &itemKind, const QString &unitId)
{
    SetPartRow p;
    p.TaoCaiID = taoCaiId;
    p.ItemID = itemId;
    p.ItemName = itemName;
    p.ItemTypeFlg = itemKind;
    p.UnitID = unitId;
    // Only a service item (NOR) takes its commission mode from CY_DishDetail, and a blank or
    // missing mode becomes "n". Parts of other kinds keep the struct's default isPercent.
    if (itemKind == QLatin1String("NOR")) {
        const QString mode =
            m_db.scalar(QStringLiteral("SELECT isPercent FROM CY_DishDetail WHERE DishSN = ?"), {itemId}).toString().trimmed();
        p.isPercent = mode.isEmpty() ? QStringLiteral("n") : mode;
    }
    return p;
}

// Unlike the service-item check, the rate tests come before the blank-field tests, and every
// refusal uses the title "提示". A set with a blank code and a rate of 1.2 is refused for the rate.
Refusal SetItems::check(const SetRow &set)
{
    const QString title = QStringLiteral("提示");
    const Money one = Money::fromYuan(1);
    if (set.LowerAgioRate > one || set.AgioRate > one)
        return {QStringLiteral("折扣率或最低折扣率不能大于1!"), title};
    if (set.LowerAgioRate > set.AgioRate)
        return {QStringLiteral("最低折扣率不能大于折扣率!"), title};
    if (set.TaoCaiID.trimmed().isEmpty())
        return {QStringLiteral("请输入套餐项目编码!"), title};
    if (set.TaoCaiName.trimmed().isEmpty())
        return {QStringLiteral("请输入套餐项目名称!"), title};
    if (set.UnitID.trimmed().isEmpty())
        return {QStringLiteral("请选择单位!"), title};
    return {};
}

void SetItems::save(SetRow &set, bool inserting, const QString &oldCode, const QString &oldName, QList<SetPartRow> &parts)
{
    set.TaoCaiID = set.TaoCaiID.trimmed();
    set.TaoCaiName = set.TaoCaiName.trimmed();
    Db::Transaction tx(m_db);
    if (inserting)
        setTable().insert(m_db, set);
    else if (setTable().update(m_db, set, QStringLiteral("TaoCaiID"), oldCode.isEmpty() ? set.TaoCaiID : oldCode) == 0)
        throw DbError(QStringLiteral("CY_TaoCai: the set %1 no longer exists").arg(oldCode));
    // The carry runs whenever both old values are given, even if neither changed; the statements
    // then rewrite the same values. Moving the existing parts to the new code here happens before
    // the loop below writes the given parts.
    if (!oldCode.isEmpty() && !oldName.isEmpty()) {
        m_db.exec(QStringLiteral("UPDATE CY_PushItem SET ItemCode = ?, ItemName = ?, UnitID = ?, isTransfer = 'n' "
                                 "WHERE ItemCode = ? AND ItemTypeFlg = 'SET'"),
                  {set.TaoCaiID, set.TaoCaiName, nonNull(set.UnitID), oldCode});
        m_db.exec(QStringLiteral("UPDATE CY_TaoCaiDetail SET TaoCaiID = ?, isTransfer = 'n' WHERE TaoCaiID = ?"),
                  {set.TaoCaiID, oldCode});
    }
    // Each part takes the set's current code, so new parts follow a renamed set. Parts dropped
    // from the list are not deleted here; removePart does that.
    for (SetPartRow &p : parts) {
        p.TaoCaiID = set.TaoCaiID;
        if (p.RowID == 0)
            partTable().insert(m_db, p);
        else
            partTable().update(m_db, p, QStringLiteral("RowID"), p.RowID);
    }
    tx.commit();
    // The parts are reloaded after commit, so inserted parts come back with their stored RowID.
    parts = partsOf(set.TaoCaiID);
}

void SetItems::remove(const QString &taoCaiId)
{
    // The parts and push items are deleted before the set, all in one transaction, so a failure
    // leaves the set whole.
    Db::Transaction tx(m_db);
    m_db.exec(QStringLiteral("DELETE FROM CY_TaoCaiDetail WHERE TaoCaiID = ?"), {taoCaiId});
    m_db.exec(QStringLiteral("DELETE FROM CY_PushItem WHERE ItemCode = ? AND ItemTypeFlg = 'SET'"), {taoCaiId});
    m_db.exec(QStringLiteral("DELETE FROM CY_TaoCai WHERE TaoCaiID = ?"), {taoCaiId});
    tx.commit();
}

void SetItems::removePart(int rowId)
{
    // The delete is written at once by RowID, outside save's transaction, and is not undone if a
    // later save fails.
    m_db.exec(QStringLiteral("DELETE FROM CY_TaoCaiDetail WHERE RowID = ?"), {rowId});
}

} // namespace lumba::frontdesk
