#pragma once

#include "core/Money.h"
#include "frontdesk/ServiceItems.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// A set item (CY_TaoCai): sold as one line at one price; TaoCaiID is the
// DishSN of the set line.
struct SetRow
{
    QString TaoCaiID;
    QString TaoCaiName;
    Money Price;
    QString UnitID;
    bool isGive = false;
    bool IsMarketPrice = false;
    bool isServerMoney = true;
    bool isGifts = true;
    bool isStop = false;
    QString ReportTypeID;
    QString ReportTypeName;
    bool isJiFen = true;
    bool isSaleTc = false;
    Money SaleTcMoney;
    bool isChoiceSaler = false;
    Money AgioRate = Money::fromYuan(1);
    bool IsAgio = true;
    Money LowerAgioRate;
    Money Chengben;
    QString isWithOut = QStringLiteral("2");
    Money WithOutNumber;
    bool isShowImg = false, isZdControl = false, isChoicePlace = false, isPhone = false, isPriceByUnit = false;
    bool isJoinLowerXF = true;
    bool isShowOnCMP = true;
    QString Memo, Pinyinma, HotKey, QxkAgioCode, QxkAgioName;
    QString MokuanID = QStringLiteral("CY");
    QString HotelID;
};

// A part of a set (CY_TaoCaiDetail): its item, kind, quantity in one set
// and the commissions of the part (without a technician: XsePercent; with
// one, per kind of service). RowID is 0 until the part is stored.
struct SetPartRow
{
    int RowID = 0;
    QString TaoCaiID;
    QString TaoCaiTypeID;
    QString ItemID;
    QString ItemName;
    QString ItemTypeFlg;
    QString UnitID;
    Money Number = Money::fromYuan(1);
    QString isPercent = QStringLiteral("n");
    Money XsePercent;
    Money Percentage;
    Money DzPercentage;
    Money KzPercentage;
    Money CnLpPercentage;
    Money CwLpPercentage;
};

// The caption of a part's commission mode as the parts grid shows it.
QString setPartPercentCaption(const QString &isPercent);

class SetItems
{
public:
    // hotelId: the store of the catalogue settings row.
    SetItems(Db &db, QString hotelId);

    QList<SetRow> sets();
    SetRow newSet() const;
    QList<SetPartRow> partsOf(const QString &taoCaiId);
    // The units a set may be sold in (Sys_Unit names).
    QStringList unitNames();
    // A new part for a picked item: a service part takes its item's
    // commission mode, every other kind "n".
    SetPartRow newPart(const QString &taoCaiId, const QString &itemId, const QString &itemName,
                       const QString &itemKind, const QString &unitId);

    // The save's checks in their order; empty when it may be saved.
    static Refusal check(const SetRow &set);

    // Stores the set and its parts in one transaction. For a set that was
    // stored before (oldCode and oldName as shown, both non-empty) the
    // parts and the set's special prices follow the code, name and unit
    // now typed. Parts get their RowID. Throws DbError (nothing stored).
    void save(SetRow &set, bool inserting, const QString &oldCode, const QString &oldName, QList<SetPartRow> &parts);
    // Deletes the set with its parts and its special prices, all or nothing.
    void remove(const QString &taoCaiId);
    // Deletes one stored part at once.
    void removePart(int rowId);

private:
    Db &m_db;
    QString m_hotelId;
};

} // namespace lumba::frontdesk
