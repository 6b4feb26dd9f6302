/*
 * Maps OrderLine to the columns of CY_BuyDish through four tables of member pointers, one per
 * value type. Every statement and conversion is built from these tables: insertion, full and
 * guarded updates, in-memory records for reports, and reading rows back. forEachColumn visits the
 * tables in one fixed order (text, double, Money, int), so column names, placeholders and bound
 * values line up, and orderLinesFromRecords can cache column positions by visit index. ShowOrder
 * sits outside the tables: insertion leaves it to the database, and each reader or record handles
 * it by name.
 */
#include "orders/OrderLine.h"
#include "core/Db.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>
#include <type_traits>

namespace lumba::orders {

namespace {

// Every column of CY_BuyDish but ShowOrder, with the member that holds it.
template <typename T>
struct Column
{
    // Column name in CY_BuyDish, exactly as written into SQL and looked up in records.
    const char *name;
    // Pointer to the OrderLine member holding the column; line.*member reads or writes it on any
    // line.
    T OrderLine::*member;
};

// Each entry pairs a column with a QString member. A member added to OrderLine needs an entry in
// the table of its type, or it is neither written nor read.
const Column<QString> kTextColumns[] = {
    {"BuyItemLsh", &OrderLine::BuyItemLsh}, {"KTSN", &OrderLine::KTSN}, {"YKSN", &OrderLine::YKSN},
    {"DiningRoomSN", &OrderLine::DiningRoomSN}, {"RoomDetailSN", &OrderLine::RoomDetailSN},
    {"RoomDetailName", &OrderLine::RoomDetailName}, {"RoomID", &OrderLine::RoomID},
    {"DishCardSn", &OrderLine::DishCardSn}, {"CurPosName", &OrderLine::CurPosName}, {"HotelID", &OrderLine::HotelID},
    {"MokuanID", &OrderLine::MokuanID}, {"isTransfer", &OrderLine::isTransfer}, {"isBackup", &OrderLine::isBackup},
    {"ParentBuyItemSN", &OrderLine::ParentBuyItemSN}, {"isItemOfSet", &OrderLine::isItemOfSet},
    {"DishTypeFlag", &OrderLine::DishTypeFlag}, {"Status", &OrderLine::Status}, {"DishSN", &OrderLine::DishSN},
    {"DishName", &OrderLine::DishName}, {"DishTypeSN", &OrderLine::DishTypeSN},
    {"DishTypeName", &OrderLine::DishTypeName}, {"ReportTypeID", &OrderLine::ReportTypeID},
    {"UnitID", &OrderLine::UnitID}, {"isTePrice", &OrderLine::isTePrice}, {"isMulPrice", &OrderLine::isMulPrice},
    {"DishMemo", &OrderLine::DishMemo}, {"IsMarketPrice", &OrderLine::IsMarketPrice},
    {"isMulDemo", &OrderLine::isMulDemo}, {"isCpPrint", &OrderLine::isCpPrint}, {"isDlPrint", &OrderLine::isDlPrint},
    {"ProducePartID", &OrderLine::ProducePartID}, {"DlProducePartID", &OrderLine::DlProducePartID},
    {"isCpOutBill", &OrderLine::isCpOutBill}, {"isDlOutBill", &OrderLine::isDlOutBill},
    {"isCpPrintEd", &OrderLine::isCpPrintEd}, {"isDlPrintEd", &OrderLine::isDlPrintEd}, {"isAgio", &OrderLine::isAgio},
    {"isJoinLowerXF", &OrderLine::isJoinLowerXF}, {"QxkAgioCode", &OrderLine::QxkAgioCode},
    {"isJiFen", &OrderLine::isJiFen}, {"isGifts", &OrderLine::isGifts}, {"isServerMoney", &OrderLine::isServerMoney},
    {"VipType", &OrderLine::VipType}, {"isCanGive", &OrderLine::isCanGive}, {"isGive", &OrderLine::isGive},
    {"Memo", &OrderLine::Memo}, {"KeyAuditOperator", &OrderLine::KeyAuditOperator},
    {"KeyAuditMemo", &OrderLine::KeyAuditMemo}, {"isCancel", &OrderLine::isCancel},
    {"isCheckOut", &OrderLine::isCheckOut}, {"isReBuyItem", &OrderLine::isReBuyItem},
    {"isWithOut", &OrderLine::isWithOut}, {"isHideBill", &OrderLine::isHideBill}, {"isInphase", &OrderLine::isInphase},
    {"isCpbAudit", &OrderLine::isCpbAudit}, {"isShowOnCMP", &OrderLine::isShowOnCMP}, {"isToGo", &OrderLine::isToGo},
    {"isEpiboly", &OrderLine::isEpiboly}, {"isAddMemo", &OrderLine::isAddMemo}, {"IsSnack", &OrderLine::IsSnack},
    {"isTeaItem", &OrderLine::isTeaItem}, {"isBindItem", &OrderLine::isBindItem},
    {"isCanCleft", &OrderLine::isCanCleft}, {"WarehouseID", &OrderLine::WarehouseID},
    {"BuyDishDate", &OrderLine::BuyDishDate}, {"BuyDishTime", &OrderLine::BuyDishTime},
    {"BusinessDate", &OrderLine::BusinessDate}, {"CheckoutDate", &OrderLine::CheckoutDate},
    {"RiceMarketName", &OrderLine::RiceMarketName}, {"Operator", &OrderLine::Operator},
    {"SalerCode", &OrderLine::SalerCode}, {"SalerName", &OrderLine::SalerName}, {"isSaleTc", &OrderLine::isSaleTc},
    {"isNeedWaiter", &OrderLine::isNeedWaiter}, {"isShiftRule", &OrderLine::isShiftRule},
    {"WaiterGroupID", &OrderLine::WaiterGroupID}, {"NowShift", &OrderLine::NowShift},
    {"OldShift", &OrderLine::OldShift}, {"WaiterCode", &OrderLine::WaiterCode}, {"WaiterName", &OrderLine::WaiterName},
    {"WaiterBanCiID", &OrderLine::WaiterBanCiID}, {"AdminCode", &OrderLine::AdminCode},
    {"AdminName", &OrderLine::AdminName}, {"isWaiterPay", &OrderLine::isWaiterPay},
    {"isPopAlertFlg", &OrderLine::isPopAlertFlg}, {"isNeedRoom", &OrderLine::isNeedRoom},
    {"isZFAudio", &OrderLine::isZFAudio}, {"isZFInform", &OrderLine::isZFInform}, {"isZFPrint", &OrderLine::isZFPrint},
    {"isTime", &OrderLine::isTime}, {"WaiterPzTime", &OrderLine::WaiterPzTime},
    {"SvrStartTime", &OrderLine::SvrStartTime}, {"SvrEndTime", &OrderLine::SvrEndTime},
    {"WaiterQiZhongFlag", &OrderLine::WaiterQiZhongFlag},
};

// Quantities and rates bound as double; a NULL read back becomes 0.
const Column<double> kDoubleColumns[] = {
    {"Number", &OrderLine::Number}, {"CpPrintNumber", &OrderLine::CpPrintNumber},
    {"DlPrintNumber", &OrderLine::DlPrintNumber}, {"DlGiveNumber", &OrderLine::DlGiveNumber},
    {"AgioRate", &OrderLine::AgioRate}, {"LowerAgioRate", &OrderLine::LowerAgioRate},
    {"JiCiNumber", &OrderLine::JiCiNumber}, {"GiveNumber", &OrderLine::GiveNumber},
    {"ShiftClockNumber", &OrderLine::ShiftClockNumber}, {"RealTimeMuch", &OrderLine::RealTimeMuch},
    {"DelayTimeMuch", &OrderLine::DelayTimeMuch},
};

// Amounts, converted through Money::toVariant and Money::fromVariant.
const Column<Money> kMoneyColumns[] = {
    {"Price", &OrderLine::Price}, {"OldPrice", &OrderLine::OldPrice}, {"ChengBen", &OrderLine::ChengBen},
    {"AgioMoney", &OrderLine::AgioMoney}, {"FeeMoney", &OrderLine::FeeMoney}, {"SaleTcMoney", &OrderLine::SaleTcMoney},
    {"WaiterPayMoney", &OrderLine::WaiterPayMoney},
};

// TimeMuch is the only int column.
const Column<int> kIntColumns[] = {
    {"TimeMuch", &OrderLine::TimeMuch},
};

// Calls f once per column, in the tables' order; insertOrderLine, updateOrderLine and
// orderLinesFromRecords depend on that order being the same on every call. f must be generic, as
// it receives a Column of each of four types.
template <typename F>
void forEachColumn(F f)
{
    for (const auto &c : kTextColumns)
        f(c);
    for (const auto &c : kDoubleColumns)
        f(c);
    for (const auto &c : kMoneyColumns)
        f(c);
    for (const auto &c : kIntColumns)
        f(c);
}

// Overloads pick the conversion by member type, so the generic lambdas given to forEachColumn need
// no type checks.
QVariant toValue(const QString &v) { return v; }
QVariant toValue(double v) { return v; }
QVariant toValue(const Money &v) { return v.toVariant(); }
QVariant toValue(int v) { return v; }

// The reverse conversions; an invalid QVariant, as for a missing column, gives an empty text or 0
// for text, double and int members.
void fromValue(const QVariant &v, QString &out) { out = v.toString(); }
void fromValue(const QVariant &v, double &out) { out = v.toDouble(); }
void fromValue(const QVariant &v, Money &out) { out = Money::fromVariant(v); }
void fromValue(const QVariant &v, int &out) { out = v.toInt(); }

} // namespace

// ShowOrder comes first, then the tables' columns in visiting order.
QStringList orderLineColumns()
{
    QStringList names{QStringLiteral("ShowOrder")};
    forEachColumn([&](const auto &c) { names << QLatin1String(c.name); });
    return names;
}

// Names, placeholders and values are built in the same pass, so the n-th name meets the n-th
// value. ShowOrder is left out so the database numbers it.
void insertOrderLine(Db &db, const OrderLine &line)
{
    QStringList names, marks;
    QVariantList values;
    forEachColumn([&](const auto &c) {
        names << QLatin1String(c.name);
        marks << QStringLiteral("?");
        values << toValue(line.*c.member);
    });
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
}

// The key is skipped in SET and appended as the last value, matching the final placeholder in
// WHERE.
void updateOrderLine(Db &db, const OrderLine &line)
{
    QStringList sets;
    QVariantList values;
    forEachColumn([&](const auto &c) {
        if (qstrcmp(c.name, "BuyItemLsh") == 0)
            return;
        sets << QLatin1String(c.name) + QStringLiteral(" = ?");
        values << toValue(line.*c.member);
    });
    values << line.BuyItemLsh;
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET %1 WHERE BuyItemLsh = ?").arg(sets.join(QStringLiteral(", "))), values);
}

// Builds SET from the members that differ and WHERE from the key plus the guarded columns at
// before's values. Values are bound in placeholder order: changed values, then the key, then guard
// values. E.g. Status "1" to "2" with guard {"Status"} gives SET Status = ? WHERE BuyItemLsh = ?
// AND COALESCE(Status, '') = ?, bound to "2", the key and "1". A guard name matching no table
// column, such as ShowOrder, adds no condition.
int updateChangedColumns(Db &db, const OrderLine &before, const OrderLine &after, const QStringList &guard)
{
    QStringList sets, conditions;
    QVariantList values, guardValues;
    forEachColumn([&](const auto &c) {
        const QLatin1String name(c.name);
        if (name == QLatin1String("BuyItemLsh"))
            return;
        // Written with == only, so each member type needs nothing beyond equality.
        if (!(before.*c.member == after.*c.member)) {
            sets << name + QStringLiteral(" = ?");
            values << toValue(after.*c.member);
        }
        if (guard.contains(name)) {
            // An empty text stands for NULL as well, as a line read back holds it.
            // (A null text would bind as NULL and never compare equal.)
            if constexpr (std::is_same_v<std::decay_t<decltype(before.*c.member)>, QString>) {
                conditions << QStringLiteral("COALESCE(%1, '') = ?").arg(name);
                const QString &text = before.*c.member;
                guardValues << QVariant(text.isNull() ? QStringLiteral("") : text);
            } else {
                conditions << name + QStringLiteral(" = ?");
                guardValues << toValue(before.*c.member);
            }
        }
    });
    // With no change the SET list would be empty; this no-op assignment keeps the statement valid,
    // so the guarded WHERE still runs.
    if (sets.isEmpty())
        sets << QStringLiteral("BuyItemLsh = BuyItemLsh");
    // The key and guard values follow the SET values, just as their placeholders follow the SET
    // placeholders.
    values << before.BuyItemLsh;
    values << guardValues;
    // The key condition goes first, to match the key value bound right after the SET values.
    conditions.prepend(QStringLiteral("BuyItemLsh = ?"));
    return db.execAffected(QStringLiteral("UPDATE CY_BuyDish SET %1 WHERE %2")
                               .arg(sets.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" AND "))),
                           values);
}

// Builds fields typed by member type, with ShowOrder first as a 64-bit integer, so report code
// reads the line as it would a query row.
QSqlRecord orderLineRecord(const OrderLine &line)
{
    QSqlRecord rec;
    QSqlField order(QStringLiteral("ShowOrder"), QMetaType(QMetaType::LongLong));
    order.setValue(line.ShowOrder);
    rec.append(order);
    forEachColumn([&](const auto &c) {
        using T = std::remove_cvref_t<decltype(line.*c.member)>;
        QMetaType type(QMetaType::QString);
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, Money>)
            type = QMetaType(QMetaType::Double); // amounts as their exact text
        else if constexpr (std::is_same_v<T, int>)
            type = QMetaType(QMetaType::Int);
        QSqlField field(QLatin1String(c.name), type);
        field.setValue(toValue(line.*c.member));
        rec.append(field);
    });
    return rec;
}

// Columns absent from row leave empty texts and zero numbers in text, double and int members.
// ShowOrder is read by name outside the tables.
OrderLine orderLineFromRecord(const QSqlRecord &row)
{
    OrderLine line;
    forEachColumn([&](const auto &c) { fromValue(row.value(QLatin1String(c.name)), line.*c.member); });
    line.ShowOrder = row.value(QStringLiteral("ShowOrder")).toLongLong();
    return line;
}

// Converts the rows of one query, caching each column's index from the first row; empty input
// gives an empty list.
QList<OrderLine> orderLinesFromRecords(const QList<QSqlRecord> &rows)
{
    QList<OrderLine> out;
    if (rows.isEmpty())
        return out;
    // The rows of one query share their columns: each is found by name once.
    QList<int> positions;
    // positions holds one index per column in visiting order; indexOf gives -1 for a column the
    // query lacks.
    forEachColumn([&](const auto &c) { positions << rows.first().indexOf(QLatin1String(c.name)); });
    const int showOrder = rows.first().indexOf(QStringLiteral("ShowOrder"));
    out.reserve(rows.size());
    for (const QSqlRecord &row : rows) {
        OrderLine line;
        int i = 0;
        forEachColumn([&](const auto &c) {
            const int p = positions[i++];
            // A missing column (-1) converts from an invalid QVariant, as orderLineFromRecord
            // would get for an absent name.
            fromValue(p >= 0 ? row.value(p) : QVariant(), line.*c.member);
        });
        // Without a ShowOrder column the line's ShowOrder stays 0.
        line.ShowOrder = showOrder >= 0 ? row.value(showOrder).toLongLong() : 0;
        out << line;
    }
    return out;
}

std::optional<OrderLine> readOrderLine(Db &db, const QString &buyItemLsh)
{
    // No row for the key gives nullopt rather than an empty line.
    const auto row = db.row(QStringLiteral("SELECT * FROM CY_BuyDish WHERE BuyItemLsh = ?"), {buyItemLsh});
    if (!row)
        return std::nullopt;
    return orderLineFromRecord(*row);
}

std::optional<OrderLine> readOrderLineForUpdate(Db &db, const QString &buyItemLsh)
{
    // FOR UPDATE is appended only on PostgreSQL; other engines run the plain select.
    const auto row = db.row(QStringLiteral("SELECT * FROM CY_BuyDish WHERE BuyItemLsh = ?")
                                + (db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                            {buyItemLsh});
    if (!row)
        return std::nullopt;
    return orderLineFromRecord(*row);
}

} // namespace lumba::orders
