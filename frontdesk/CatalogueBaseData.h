#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// The small code lists the catalogue and the front desk rely on: item
// categories, bar goods categories, place types, cancel and give reasons,
// units, cashier shifts and technician shifts.

struct DishTypeRow
{
    QString DishTypeSN;
    QString DishTypeName;
    int ShowOrder = 1;
    bool isStop = false;
    bool IsSystem = false;
    QString MokuanID = QStringLiteral("SN");
};

// A goods type of the front-desk bar family ("0000" + four digits).
struct GoodsTypeRow
{
    QString GoodsTypeID;
    QString GoodsTypeName;
    int ShowOrder = 1;
    bool isStop = false;
    bool isSystem = false;
    QString TypeFlag = QStringLiteral("YJL");
};

// A place type. MokuanID is its category on the console's map: MR beauty
// and spa, MF hair, CD fields, SP hand tags, MZ foot bath.
struct DiningRoomRow
{
    QString DiningRoomSN;
    QString DiningRoomName;
    QString MokuanID = QStringLiteral("MR");
    int ShowOrder = 1;
};

struct CanReasonRow
{
    QString ReasonID;
    QString cancelReason;
    QString MokuanID = QStringLiteral("SN");
};

struct GiveReasonRow
{
    QString GiveReasonID;
    QString GiveReasonName;
    QString MokuanID = QStringLiteral("SN");
};

struct UnitRow
{
    QString UnitID;
    QString UnitName;
};

// A shift of Sys_BanCi: cashier shifts have MokuanID "SN", technician
// shifts "JS". Times are "HH:mm".
struct ShiftRow
{
    QString BanCiID;
    QString BanCiName;
    QString StartTime;
    QString EndTime;
    QString MokuanID;
    QString HotelID;
    int ShowOrder = 1;
};

// The place-type categories in the order the editor offers them, with the
// caption of the choice list ("MR 美容") and of the grid ("美容").
struct PlaceCategory
{
    QString code;
    QString name;
};
const QList<PlaceCategory> &placeCategories();
// The grid's name of a category code; the code itself when unknown.
QString placeCategoryName(const QString &code);

// A time of day as the shift editor reads it ("8:30", "08:30", "8:30:00")
// written "HH:mm"; empty when the text is not a time of day. Shift times are
// compared as texts elsewhere, so they are always stored zero-padded.
std::optional<QString> normalizeTimeOfDay(const QString &text);

// The next bar goods category code: "0000" followed by the largest counter
// in use plus one, four digits with leading zeros ("00000001" first). Empty
// when the counter would pass 9999: a fifth digit would make a nine-character
// code that the eight-character family does not hold.
std::optional<QString> nextBarCategoryCode(Db &db);

// Each list's rows, new rows with their defaults, checks, saves and
// deletes. Saves run with the name they carry into the rows that copy it in
// one transaction: either all of it is stored or nothing (DbError).
class CatalogueBaseData
{
public:
    CatalogueBaseData(Db &db, const Clock &clock, QString operatorHotelId);

    QList<DishTypeRow> dishTypes();
    QList<GoodsTypeRow> goodsTypes();
    QList<DiningRoomRow> diningRooms();
    QList<CanReasonRow> canReasons();
    QList<GiveReasonRow> giveReasons();
    QList<UnitRow> units();
    QList<ShiftRow> cashierShifts();

    // New rows, not stored yet; codes are drawn from the bill numbers (the
    // operator's store as the code, "SYS" for shifts).
    DishTypeRow newDishType();
    // Empty when the bar category counter is used up.
    std::optional<GoodsTypeRow> newGoodsType();
    DiningRoomRow newDiningRoom();
    CanReasonRow newCanReason();
    GiveReasonRow newGiveReason();
    UnitRow newUnit();
    ShiftRow newCashierShift();

    // The check of a save: the message to show, empty when the row may be saved.
    static QString checkDishType(const DishTypeRow &row);
    static QString checkGoodsType(const GoodsTypeRow &row);
    static QString checkDiningRoom(const DiningRoomRow &row);
    static QString checkCanReason(const CanReasonRow &row);
    static QString checkGiveReason(const GiveReasonRow &row);
    static QString checkUnit(const UnitRow &row);
    // Also writes the two times zero-padded into the row.
    static QString checkCashierShift(ShiftRow &row);

    // Stores the row (inserted when `inserting`, else updated by its code).
    // Category and place-type names are carried into the items, goods and
    // places of the code in the same transaction. Throws DbError, after
    // which nothing has changed; an empty code is refused the same way.
    void saveDishType(DishTypeRow &row, bool inserting);
    void saveGoodsType(GoodsTypeRow &row, bool inserting);
    void saveDiningRoom(DiningRoomRow &row, bool inserting);
    void saveCanReason(CanReasonRow &row, bool inserting);
    void saveGiveReason(GiveReasonRow &row, bool inserting);
    void saveUnit(UnitRow &row, bool inserting);
    void saveCashierShift(ShiftRow &row, bool inserting);

    // Technician shifts (module "JS"): a "BC" number, order 1, the
    // operator's store; only the name is required.
    QList<ShiftRow> technicianShifts();
    ShiftRow newTechnicianShift();
    static QString checkTechnicianShift(const ShiftRow &row);
    void saveTechnicianShift(ShiftRow &row, bool inserting);

    // The refusals of the category and place-type deletes: the message, or
    // empty when the row may go.
    QString dishTypeInUse(const QString &code);
    QString goodsTypeInUse(const QString &code);
    QString diningRoomInUse(const QString &code);

    // Deletes. The two category deletes take the card-type discounts of the
    // category with them, in one transaction. Throw DbError.
    void deleteDishType(const QString &code);
    void deleteGoodsType(const QString &code);
    void deleteDiningRoom(const QString &code);
    void deleteCanReason(const QString &code);
    void deleteGiveReason(const QString &code);
    void deleteUnit(const QString &code);
    void deleteShift(const QString &banCiId);

private:
    QString billNo(const QString &code);

    Db &m_db;
    const Clock &m_clock;
    QString m_hotelId;
};

} // namespace lumba::frontdesk
