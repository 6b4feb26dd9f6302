/*
 * Turns the bound item of a just-opened hand into that hand's first order line. The hand's
 * CY_OpenDisk row supplies both the item code and the place columns, and the catalogue row
 * supplies the item. The line is then built, priced, clocked and inserted, in that order, before
 * the transaction commits.
 */
#include "orders/BindItem.h"
#include "core/Db.h"
#include "orders/OrderLineDefaults.h"

namespace lumba::orders {

bool AddBindItem(Db &db, const QString &YKSN, const BindItemContext &context)
{
    Db::Transaction tx(db);
    const auto hand = db.row(QStringLiteral("SELECT * FROM CY_OpenDisk WHERE YKSN = ?"), {YKSN});
    if (!hand)
        return false;
    auto text = [&](const char *column) { return hand->value(QLatin1String(column)).toString(); };
    const auto item = loadServiceItem(db, text("BindItemID"));
    if (!item)
        return false;

    OrderPlace at;
    at.KTSN = text("KTSN");
    at.YKSN = text("YKSN");
    at.DiningRoomSN = text("DiningRoomSN");
    at.RoomDetailSN = text("RoomDetailSN");
    at.RoomDetailName = text("RoomDetailName");
    at.DishCardSn = text("DishCardSn");
    at.CurPosName = text("CurPosName");
    // The hand's RiceMarketName column becomes the place's ShiftName, which baseLine writes back
    // as the line's RiceMarketName.
    at.ShiftName = text("RiceMarketName");
    at.BusinessDate = text("OpenDate");
    at.HotelID = context.HotelID;
    at.OperatorName = context.OperatorName;
    at.now = context.now;

    OrderLine line = boundItemLine(at, *item);
    std::optional<SpecialPrice> special;
    // Items priced by mode s, m or t skip the special-price lookup. The time is formatted HH:mm so
    // it compares correctly with CY_PushItem's text windows.
    if (item->isPriceByUnit != QLatin1String("s") && item->isPriceByUnit != QLatin1String("m")
        && item->isPriceByUnit != QLatin1String("t"))
        special = findSpecialPrice(db, item->DishSN, LineKind::Service, context.now.time().toString(QStringLiteral("HH:mm")),
                                   context.now.date());
    boundItemPrice(line, item->isPriceByUnit, special);
    boundItemClock(line, *item, context.now.time());
    insertOrderLine(db, line);
    tx.commit();
    return true;
}

} // namespace lumba::orders
