#pragma once

#include "core/Money.h"
#include "frontdesk/ItemBinds.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// A service item of the catalogue (CY_DishDetail), ordered as lines of
// kind NOR. The commission mode isPercent is one of "n" (nothing counted),
// "XM" (technician, paid per item), "XS" (technician, paid by sales),
// "NM" (no technician, paid per item) and "NS" (no technician, by sales).
struct ServiceItemRow
{
    QString DishSN;
    QString DishName;
    QString DishTypeSN;
    QString DishTypeName;
    QString UnitID;
    Money Price;
    Money ChengBen;
    Money JzPrice;
    bool isTime = false;
    int TimeMuch = 0;
    Money ShiftNumber;
    int AddClockMinute = 0;
    bool isShiftRule = false;
    QString WaiterGroupID;
    QString isPercent = QStringLiteral("n");
    bool isNeedWaiter = true;
    Money Percentage;
    Money CwLpPercentage;
    Money DzPercentage;
    Money KzPercentage;
    Money JzPercentage;
    Money CwLpJzPercentage;
    Money DzJzPercentage;
    Money KzJzPercentage;
    bool IsGive = false;
    bool IsAgio = false;
    Money AgioRate = Money::fromYuan(1);
    Money LowerAgioRate;
    bool isSaleTc = false;
    Money SaleTcMoney;
    bool isChoiceSaler = false;
    bool isCanCleft = false;
    bool IsMarketPrice = false;
    bool isServerMoney = false;
    bool isGifts = false;
    bool isStop = false;
    bool isJiFen = true;
    bool isSelfTeacher = false;
    QString ReportTypeID = QStringLiteral("n");
    QString ReportTypeName;
    // "y" or "n" from the switch 是/否; empty when neither is chosen.
    QString isBindItem = QStringLiteral("n");
    QString pinyinma;
    QString HotelID;
    QString MokuanID = QStringLiteral("SN");
    // Service items are priced per item; the timed-price items keep their
    // price modes in this column.
    QString isPriceByUnit = QStringLiteral("n");
};

// Commission modes in the order the editor offers them, with captions.
struct PercentMode
{
    QString code;
    QString caption;
};
const QList<PercentMode> &serviceItemPercentModes();
// XM and XS: a technician performs the item, from a default queue.
bool needsTechnician(const QString &isPercent);

// A refused save: the message and its box title.
struct Refusal
{
    QString text;
    QString title;
    bool isEmpty() const { return text.isEmpty(); }
};

// The search code of a name: whole syllables when the store's setting
// pinyinmaMode is "0", else initials with "?" for a character without a
// reading; lower case, at most 255 characters.
QString itemSearchCode(const QString &name, const QString &pinyinmaMode);

// What a save of an item or good came to.
struct CatalogueSaveResult
{
    bool saved = false;
    // The bind row whose item the owner has bound already, or -1.
    int refusedBind = -1;
};

// The service items and their bound items.
class ServiceItems
{
public:
    // hotelId and pinyinmaMode: of the front-desk settings row.
    ServiceItems(Db &db, QString hotelId, QString pinyinmaMode);

    // The items of a category, in code order.
    QList<ServiceItemRow> itemsOf(const QString &dishTypeSN);
    ServiceItemRow newItem() const;

    // The checks of a save, in order; empty when the row may be saved.
    static Refusal check(const ServiceItemRow &row);

    // Saves the item with its new and changed bind rows and, when the code
    // or the name changed from oldCode/oldName (both empty for a new item),
    // carries them into the sets, recipes, special prices, ticket items,
    // consumption rules, bind rows and places that name the item. All in one
    // transaction: a refused bind row or any database failure leaves
    // everything as it was (DbError is thrown for the latter). The row gets
    // its derived columns (technician flag, cleared times without a
    // technician, search code, category name).
    CatalogueSaveResult save(ServiceItemRow &row, bool inserting, const QString &oldCode, const QString &oldName,
                             QList<ItemBindRow> &binds);

private:
    void carryRename(const QString &oldCode, const ServiceItemRow &row);

    Db &m_db;
    QString m_hotelId;
    QString m_pinyinmaMode;
};

// Carries a changed code and name of an owner into the bind rows that
// belong to it and the bind rows and places that bind it. Throws DbError.
void carryRenameIntoBinds(Db &db, const QString &kind, const QString &oldCode, const QString &newCode,
                          const QString &newName);

} // namespace lumba::frontdesk
