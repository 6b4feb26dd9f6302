/*
 * Backs the editors of the small code lists: each list has a column map built once, a reader in
 * display order, a factory that draws a fresh code, a name check, a save and a delete. A caller is
 * expected to take a new or a read row, run the matching check, and save only when the check
 * returns empty text. Saves of item categories, bar categories and place types first copy the name
 * into the rows that repeat it and then store the list row, inside one transaction, so a failed
 * store also undoes the copy. Deletes of the two categories remove their card-type discounts in
 * the same transaction; the in-use checks are separate calls made before a delete.
 */
#include "frontdesk/CatalogueBaseData.h"
#include "core/BillNo.h"
#include "core/Db.h"
#include "frontdesk/RowTable.h"

#include <QRegularExpression>

namespace lumba::frontdesk {

namespace {

// Fixed column and value handed to every table below except place types, setting the replication
// marker isTransfer to 'n' on their saves.
const QPair<QString, QVariant> kNotTransferred{QStringLiteral("isTransfer"), QStringLiteral("n")};

const RowTable<DishTypeRow> &dishTypeTable()
{
    using R = DishTypeRow;
    // Built on the first call and shared afterwards; each pair ties a CY_DishType column to the
    // row member it reads and writes, so the names must match the table exactly.
    static const RowTable<R> t(QStringLiteral("CY_DishType"),
                               {{QStringLiteral("DishTypeSN"), &R::DishTypeSN},
                                {QStringLiteral("DishTypeName"), &R::DishTypeName},
                                {QStringLiteral("ShowOrder"), &R::ShowOrder},
                                {QStringLiteral("isStop"), &R::isStop},
                                {QStringLiteral("IsSystem"), &R::IsSystem},
                                {QStringLiteral("MokuanID"), &R::MokuanID}},
                               {kNotTransferred});
    return t;
}

const RowTable<GoodsTypeRow> &goodsTypeTable()
{
    using R = GoodsTypeRow;
    // TypeFlag defaults to 'YJL' in the row, which is what goodsTypes() filters on, so a newly
    // saved bar category appears in its list.
    static const RowTable<R> t(QStringLiteral("CK_GoodsType"),
                               {{QStringLiteral("GoodsTypeID"), &R::GoodsTypeID},
                                {QStringLiteral("GoodsTypeName"), &R::GoodsTypeName},
                                {QStringLiteral("ShowOrder"), &R::ShowOrder},
                                {QStringLiteral("isStop"), &R::isStop},
                                {QStringLiteral("isSystem"), &R::isSystem},
                                {QStringLiteral("TypeFlag"), &R::TypeFlag}},
                               {kNotTransferred});
    return t;
}

// Place types are the one list whose save leaves the replication marker alone.
const RowTable<DiningRoomRow> &diningRoomTable()
{
    using R = DiningRoomRow;
    // No kNotTransferred pair here, unlike every other table in this file.
    static const RowTable<R> t(QStringLiteral("CY_DiningRoom"),
                               {{QStringLiteral("DiningRoomSN"), &R::DiningRoomSN},
                                {QStringLiteral("DiningRoomName"), &R::DiningRoomName},
                                {QStringLiteral("MokuanID"), &R::MokuanID},
                                {QStringLiteral("ShowOrder"), &R::ShowOrder}});
    return t;
}

const RowTable<CanReasonRow> &canReasonTable()
{
    using R = CanReasonRow;
    static const RowTable<R> t(QStringLiteral("Sys_CanReason"),
                               {{QStringLiteral("ReasonID"), &R::ReasonID},
                                {QStringLiteral("cancelReason"), &R::cancelReason},
                                {QStringLiteral("MokuanID"), &R::MokuanID}},
                               {kNotTransferred});
    return t;
}

const RowTable<GiveReasonRow> &giveReasonTable()
{
    using R = GiveReasonRow;
    static const RowTable<R> t(QStringLiteral("Sys_GiveReason"),
                               {{QStringLiteral("GiveReasonID"), &R::GiveReasonID},
                                {QStringLiteral("GiveReasonName"), &R::GiveReasonName},
                                {QStringLiteral("MokuanID"), &R::MokuanID}},
                               {kNotTransferred});
    return t;
}

const RowTable<UnitRow> &unitTable()
{
    using R = UnitRow;
    // Units carry only a code and a name, with no module column.
    static const RowTable<R> t(QStringLiteral("Sys_Unit"),
                               {{QStringLiteral("UnitID"), &R::UnitID}, {QStringLiteral("UnitName"), &R::UnitName}},
                               {kNotTransferred});
    return t;
}

// Stores a row of a code list: inserted, or updated by its code. A row
// without a code is refused like a failed post.
template <class Row>
void storeRow(Db &db, const RowTable<Row> &table, const QString &keyColumn, const QString &key, const Row &row,
              bool inserting)
{
    // The key is checked trimmed, so a code of spaces only counts as missing; the refusal comes
    // before any write, so this call stores nothing.
    if (key.trimmed().isEmpty())
        throw DbError(QStringLiteral("%1: a row without a code is not stored").arg(table.table()));
    // An update that touched no row means the code was deleted or changed meanwhile; it becomes a
    // DbError so an enclosing transaction is not committed.
    if (inserting)
        table.insert(db, row);
    else if (table.update(db, row, keyColumn, key) == 0)
        throw DbError(QStringLiteral("%1: the row %2 no longer exists").arg(table.table(), key));
}

QString checkName(const QString &name, const char *message)
{
    // A blank or whitespace-only name gives the message, decoded from UTF-8 because the literals
    // hold Chinese text; a usable name gives empty text, meaning no refusal.
    return name.trimmed().isEmpty() ? QString::fromUtf8(message) : QString();
}

const RowTable<ShiftRow> &shiftTable()
{
    using R = ShiftRow;
    // Cashier and technician shifts share Sys_BanCi and this map; they differ only in MokuanID,
    // which the two readers filter on.
    static const RowTable<R> t(QStringLiteral("Sys_BanCi"),
                               {{QStringLiteral("BanCiID"), &R::BanCiID},
                                {QStringLiteral("BanCiName"), &R::BanCiName},
                                {QStringLiteral("StartTime"), &R::StartTime},
                                {QStringLiteral("EndTime"), &R::EndTime},
                                {QStringLiteral("MokuanID"), &R::MokuanID},
                                {QStringLiteral("HotelID"), &R::HotelID},
                                {QStringLiteral("ShowOrder"), &R::ShowOrder}},
                               {kNotTransferred});
    return t;
}

} // namespace

const QList<PlaceCategory> &placeCategories()
{
    // The order here is the order the place-type editor offers; the codes are the same MokuanID
    // values that mapImageIndex in ConsoleMap recognises.
    static const QList<PlaceCategory> list = {
        {QStringLiteral("MR"), QStringLiteral("美容")}, {QStringLiteral("MF"), QStringLiteral("美发")},
        {QStringLiteral("CD"), QStringLiteral("场地")},  {QStringLiteral("SP"), QStringLiteral("手牌")},
        {QStringLiteral("MZ"), QStringLiteral("沐足")},
    };
    return list;
}

QString placeCategoryName(const QString &code)
{
    // Matching ignores case and surrounding spaces, so ' mr' finds the MR entry; an unknown code
    // is returned exactly as passed, spaces included.
    for (const PlaceCategory &c : placeCategories())
        if (c.code.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return c.name;
    return code;
}

std::optional<QString> normalizeTimeOfDay(const QString &text)
{
    // One or two digits per part and an optional seconds part; anything else, such as '8.30' or
    // '8:30 pm', fails.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    // Seconds are only range-checked and then dropped: '8:5:30' gives '08:05'.
    const int sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // '24:00' and '8:60' are rejected; no lower bound is needed because the pattern allows digits
    // only.
    if (h > 23 || min > 59 || sec > 59)
        return std::nullopt;
    return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(min, 2, 10, QLatin1Char('0'));
}

std::optional<QString> nextBarCategoryCode(Db &db)
{
    int last = 0;
    // Only eight-character codes starting with four zeros count toward the counter; shorter or
    // other codes never affect it.
    const auto rows = db.rows(QStringLiteral("SELECT GoodsTypeID FROM CK_GoodsType "
                                             "WHERE GoodsTypeID LIKE '0000%' AND LENGTH(GoodsTypeID) = 8"));
    for (const QSqlRecord &r : rows) {
        bool ok = false;
        // The last four characters are the counter, and tails that are not numbers fail toInt and
        // are skipped. With 00000007 and 00000012 stored, last ends at 12 and the next code is
        // built from 13.
        const int n = r.value(0).toString().right(4).toInt(&ok);
        if (ok && n > last)
            last = n;
    }
    // At 9999 there is no four-digit successor, so no code is offered.
    if (last >= 9999)
        return std::nullopt;
    // An empty family leaves last at 0, so the first code is built from counter 1.
    return QStringLiteral("0000") + BillCounterText(last + 1);
}

CatalogueBaseData::CatalogueBaseData(Db &db, const Clock &clock, QString operatorHotelId)
    : m_db(db), m_clock(clock), m_hotelId(std::move(operatorHotelId))
{
}

QString CatalogueBaseData::billNo(const QString &code)
{
    // Draws the next number from GetBillNo for the given code, using this object's database and
    // clock; every list passes the same 'only' argument.
    return GetBillNo(m_db, m_clock, code, QStringLiteral("only"));
}

QList<DishTypeRow> CatalogueBaseData::dishTypes()
{
    return dishTypeTable().select(m_db, QStringLiteral("ORDER BY ShowOrder, DishTypeSN"));
}

QList<GoodsTypeRow> CatalogueBaseData::goodsTypes()
{
    // Only bar-family categories: TypeFlag 'YJL' and codes longer than four characters, which
    // leaves out four-character codes.
    return goodsTypeTable().select(
        m_db, QStringLiteral("WHERE TypeFlag = 'YJL' AND LENGTH(GoodsTypeID) > 4 ORDER BY ShowOrder, GoodsTypeID"));
}

QList<DiningRoomRow> CatalogueBaseData::diningRooms()
{
    return diningRoomTable().select(m_db, QStringLiteral("ORDER BY ShowOrder, DiningRoomSN"));
}

QList<CanReasonRow> CatalogueBaseData::canReasons()
{
    return canReasonTable().select(m_db, QStringLiteral("ORDER BY ReasonID"));
}

QList<GiveReasonRow> CatalogueBaseData::giveReasons()
{
    return giveReasonTable().select(m_db, QStringLiteral("ORDER BY GiveReasonID"));
}

QList<UnitRow> CatalogueBaseData::units()
{
    return unitTable().select(m_db, QStringLiteral("ORDER BY UnitID"));
}

QList<ShiftRow> CatalogueBaseData::cashierShifts()
{
    // Cashier shifts are the Sys_BanCi rows of module 'SN'; technicianShifts() reads the 'JS' rows
    // of the same table.
    return shiftTable().select(m_db, QStringLiteral("WHERE MokuanID = 'SN' ORDER BY ShowOrder, BanCiID"));
}

DishTypeRow CatalogueBaseData::newDishType()
{
    DishTypeRow r;
    // Only the code is set; the name is empty and the other fields keep the struct defaults until
    // the editor fills them.
    r.DishTypeSN = billNo(m_hotelId);
    return r;
}

std::optional<GoodsTypeRow> CatalogueBaseData::newGoodsType()
{
    // Unlike the other lists, bar categories take the next counter of their own code family rather
    // than a bill number; empty when the family is full.
    const std::optional<QString> code = nextBarCategoryCode(m_db);
    if (!code)
        return std::nullopt;
    GoodsTypeRow r;
    r.GoodsTypeID = *code;
    return r;
}

DiningRoomRow CatalogueBaseData::newDiningRoom()
{
    DiningRoomRow r;
    r.DiningRoomSN = billNo(m_hotelId);
    return r;
}

CanReasonRow CatalogueBaseData::newCanReason()
{
    CanReasonRow r;
    r.ReasonID = billNo(m_hotelId);
    return r;
}

GiveReasonRow CatalogueBaseData::newGiveReason()
{
    GiveReasonRow r;
    r.GiveReasonID = billNo(m_hotelId);
    return r;
}

UnitRow CatalogueBaseData::newUnit()
{
    UnitRow r;
    r.UnitID = billNo(m_hotelId);
    return r;
}

ShiftRow CatalogueBaseData::newCashierShift()
{
    ShiftRow r;
    // Cashier shifts draw from the 'SYS' series rather than the operator's store, yet record the
    // operator's store in HotelID; MokuanID 'SN' makes the row appear in cashierShifts().
    r.BanCiID = billNo(QStringLiteral("SYS"));
    r.HotelID = m_hotelId;
    r.MokuanID = QStringLiteral("SN");
    return r;
}

QString CatalogueBaseData::checkDishType(const DishTypeRow &row)
{
    return checkName(row.DishTypeName, "请输入类别名称!");
}

QString CatalogueBaseData::checkGoodsType(const GoodsTypeRow &row)
{
    return checkName(row.GoodsTypeName, "请输入类别名称!");
}

QString CatalogueBaseData::checkDiningRoom(const DiningRoomRow &row)
{
    return checkName(row.DiningRoomName, "请输入房床类型名称!");
}

QString CatalogueBaseData::checkCanReason(const CanReasonRow &row)
{
    return checkName(row.cancelReason, "请输入取消原因!");
}

QString CatalogueBaseData::checkGiveReason(const GiveReasonRow &row)
{
    return checkName(row.GiveReasonName, "请输入赠送原因!");
}

QString CatalogueBaseData::checkUnit(const UnitRow &row)
{
    return checkName(row.UnitName, "请输入单位名称!");
}

QString CatalogueBaseData::checkCashierShift(ShiftRow &row)
{
    // The checks run name, start, end in turn, and the first failure is returned; the row's times
    // are rewritten only once all three pass, so a refused row keeps its typed text.
    if (row.BanCiName.trimmed().isEmpty())
        return QStringLiteral("请输入收银班次名称!");
    const std::optional<QString> start = normalizeTimeOfDay(row.StartTime);
    if (!start)
        return QStringLiteral("开始时间输入不正确!");
    const std::optional<QString> end = normalizeTimeOfDay(row.EndTime);
    if (!end)
        return QStringLiteral("结束时间输入不正确!");
    // The zero-padded form lets shift times compare correctly as text; for example, '8:30' becomes
    // '08:30'.
    row.StartTime = *start;
    row.EndTime = *end;
    return {};
}

void CatalogueBaseData::saveDishType(DishTypeRow &row, bool inserting)
{
    // The code is trimmed first, so the name carry and the store both use the key that storeRow
    // accepts.
    row.DishTypeSN = row.DishTypeSN.trimmed();
    Db::Transaction tx(m_db);
    // The name is copied into the items of this category before the category row is stored; if the
    // store throws, tx is not committed and the copy goes with it.
    m_db.exec(QStringLiteral("UPDATE CY_DishDetail SET DishTypeName = ? WHERE DishTypeSN = ?"),
              {row.DishTypeName, row.DishTypeSN});
    storeRow(m_db, dishTypeTable(), QStringLiteral("DishTypeSN"), row.DishTypeSN, row, inserting);
    tx.commit();
}

void CatalogueBaseData::saveGoodsType(GoodsTypeRow &row, bool inserting)
{
    Db::Transaction tx(m_db);
    // Same order as for item categories: the goods of the type take the new name, then the type
    // row is stored.
    m_db.exec(QStringLiteral("UPDATE CK_Goods SET GoodsTypeName = ? WHERE GoodsTypeID = ?"),
              {row.GoodsTypeName, row.GoodsTypeID});
    storeRow(m_db, goodsTypeTable(), QStringLiteral("GoodsTypeID"), row.GoodsTypeID, row, inserting);
    tx.commit();
}

void CatalogueBaseData::saveDiningRoom(DiningRoomRow &row, bool inserting)
{
    Db::Transaction tx(m_db);
    // Places of this type take over the new name in the same transaction as the type row.
    m_db.exec(QStringLiteral("UPDATE SN_RoomDetail SET DiningRoomName = ? WHERE DiningRoomSN = ?"),
              {row.DiningRoomName, row.DiningRoomSN});
    storeRow(m_db, diningRoomTable(), QStringLiteral("DiningRoomSN"), row.DiningRoomSN, row, inserting);
    tx.commit();
}

void CatalogueBaseData::saveCanReason(CanReasonRow &row, bool inserting)
{
    // A single statement, so no transaction is opened; this save carries the reason text nowhere
    // else.
    storeRow(m_db, canReasonTable(), QStringLiteral("ReasonID"), row.ReasonID, row, inserting);
}

void CatalogueBaseData::saveGiveReason(GiveReasonRow &row, bool inserting)
{
    storeRow(m_db, giveReasonTable(), QStringLiteral("GiveReasonID"), row.GiveReasonID, row, inserting);
}

void CatalogueBaseData::saveUnit(UnitRow &row, bool inserting)
{
    storeRow(m_db, unitTable(), QStringLiteral("UnitID"), row.UnitID, row, inserting);
}

void CatalogueBaseData::saveCashierShift(ShiftRow &row, bool inserting)
{
    storeRow(m_db, shiftTable(), QStringLiteral("BanCiID"), row.BanCiID, row, inserting);
}

QList<ShiftRow> CatalogueBaseData::technicianShifts()
{
    return shiftTable().select(m_db, QStringLiteral("WHERE MokuanID = 'JS' ORDER BY ShowOrder, BanCiID"));
}

ShiftRow CatalogueBaseData::newTechnicianShift()
{
    ShiftRow r;
    // Technician shifts draw from the 'BC' series and belong to module 'JS', which
    // technicianShifts() filters on.
    r.BanCiID = billNo(QStringLiteral("BC"));
    r.HotelID = m_hotelId;
    r.MokuanID = QStringLiteral("JS");
    return r;
}

QString CatalogueBaseData::checkTechnicianShift(const ShiftRow &row)
{
    // Only the name is checked; technician shift times are neither validated nor padded.
    return checkName(row.BanCiName, "请输入技师班次名称!");
}

void CatalogueBaseData::saveTechnicianShift(ShiftRow &row, bool inserting)
{
    storeRow(m_db, shiftTable(), QStringLiteral("BanCiID"), row.BanCiID, row, inserting);
}

QString CatalogueBaseData::dishTypeInUse(const QString &code)
{
    // Any item still in the category blocks the delete; empty text means none is left.
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_DishDetail WHERE DishTypeSN = ?"), {code}).toInt() > 0
               ? QStringLiteral("先删除完该类型下的菜,才能删除该类型!")
               : QString();
}

QString CatalogueBaseData::goodsTypeInUse(const QString &code)
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_Goods WHERE GoodsTypeID = ?"), {code}).toInt() > 0
               ? QStringLiteral("先删除完该类型下的商品,才能删除该类型!")
               : QString();
}

QString CatalogueBaseData::diningRoomInUse(const QString &code)
{
    // Any place still of this type blocks the delete.
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_RoomDetail WHERE DiningRoomSN = ?"), {code}).toInt() > 0
               ? QStringLiteral("先删除完该类别下的房床,才能删除该类别!")
               : QString();
}

void CatalogueBaseData::deleteDishType(const QString &code)
{
    Db::Transaction tx(m_db);
    // The category's card-type discount rows go first, keyed by ItemTypeFalg 'NOR' for item
    // categories, so no discount is left pointing at a removed category.
    m_db.exec(QStringLiteral("DELETE FROM HY_CardTypeAgio WHERE ItemTypeID = ? AND ItemTypeFalg = 'NOR'"), {code});
    m_db.exec(QStringLiteral("DELETE FROM CY_DishType WHERE DishTypeSN = ?"), {code});
    tx.commit();
}

void CatalogueBaseData::deleteGoodsType(const QString &code)
{
    Db::Transaction tx(m_db);
    // 'WAT' marks the discounts of bar goods categories, the kind of order line bar goods are sold
    // as.
    m_db.exec(QStringLiteral("DELETE FROM HY_CardTypeAgio WHERE ItemTypeID = ? AND ItemTypeFalg = 'WAT'"), {code});
    m_db.exec(QStringLiteral("DELETE FROM CK_GoodsType WHERE GoodsTypeID = ?"), {code});
    tx.commit();
}

void CatalogueBaseData::deleteDiningRoom(const QString &code)
{
    // The in-use check is not repeated here; the caller runs diningRoomInUse first.
    m_db.exec(QStringLiteral("DELETE FROM CY_DiningRoom WHERE DiningRoomSN = ?"), {code});
}

void CatalogueBaseData::deleteCanReason(const QString &code)
{
    m_db.exec(QStringLiteral("DELETE FROM Sys_CanReason WHERE ReasonID = ?"), {code});
}

void CatalogueBaseData::deleteGiveReason(const QString &code)
{
    m_db.exec(QStringLiteral("DELETE FROM Sys_GiveReason WHERE GiveReasonID = ?"), {code});
}

void CatalogueBaseData::deleteUnit(const QString &code)
{
    m_db.exec(QStringLiteral("DELETE FROM Sys_Unit WHERE UnitID = ?"), {code});
}

void CatalogueBaseData::deleteShift(const QString &banCiId)
{
    // Removes a cashier or a technician shift alike, since both live in Sys_BanCi.
    m_db.exec(QStringLiteral("DELETE FROM Sys_BanCi WHERE BanCiID = ?"), {banCiId});
}

} // namespace lumba::frontdesk
