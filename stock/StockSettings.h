#pragma once

#include "core/Money.h"
#include "stock/MasterRows.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// A warehouse (CK_Warehouse): codes of 3, 6 or 9 characters under a branch.
struct WarehouseRow
{
    QString WarehouseID;
    QString WarehouseName;
    QString Place;
    QString CkHlpCode;
    QString HotelID;
    bool isStop = false;
    bool isSystem = false;
    bool isProducePartCK = false;
};

// A unit of measure (Sys_Unit); goods store the unit's name.
struct UnitRow
{
    QString UnitID;
    QString UnitName;
    QString MokuanID = QStringLiteral("CK");
};

// A conversion between a goods unit and an ingredient unit (Sys_UnitTransform).
struct UnitTransformRow
{
    QString KeyID;
    QString LargeUnitID;
    QString LargeUnitName;
    QString SmallUnitID;
    QString SmallUnitName;
    Money TransformNumber = Money::fromYuan(1);
};

// A supplier type (CK_ProviderType); suppliers store the type's name.
struct ProviderTypeRow
{
    QString ProviderTypeID;
    QString ProviderTypeName;
};

// The stock settings: warehouses, units, conversions and supplier types.
class StockSettings
{
public:
    StockSettings(Db &db, const OperatorSession &session, const Clock &clock);

    // The branch of rootHotelID with its warehouses, its sub-branches (two
    // levels more) with theirs; warehouses of 3, 6 and 9 characters, each
    // level by code. Two statements whatever the size.
    QList<TreeNode> warehouseTree(const QString &rootHotelID);
    std::optional<WarehouseRow> warehouse(const QString &warehouseID);
    // The next warehouse code under the parent (empty: a new top-level
    // warehouse), numbered over all branches; refused below the third
    // level or past the 999th child.
    std::optional<QString> nextWarehouseCode(const QString &parent, QString *refusal = nullptr);
    // Saves a warehouse: a new one (`inserting`) gets its code drawn here
    // under `parent`; a changed name is written into the bills that name
    // the warehouse. One transaction.
    MasterResult saveWarehouse(WarehouseRow &row, bool inserting, const QString &parent);
    // Makes the warehouse the bar warehouse of the computer (its
    // SN_LocalConfig.WarehouseID) when that computer has none set, so that
    // a new store's first warehouse sells at once; an existing choice is
    // never changed. True when it was set.
    bool adoptAsBarWarehouseWhenNone(const QString &curPosName, const QString &warehouseID,
                                     const QString &warehouseName);
    // Deletes the one warehouse (its sub-warehouses stay) unless it is a
    // system warehouse or it or one below it holds stock.
    MasterResult deleteWarehouse(const QString &warehouseID);

    QList<UnitRow> units();
    // A new code for a unit or a conversion (one daily counter).
    QString newUnitCode();
    // Stores the unit under its (possibly edited) code; storedID is the
    // code it was stored under, empty for a new one.
    MasterResult saveUnit(const UnitRow &row, const QString &storedID);
    MasterResult deleteUnit(const QString &unitID);

    QList<UnitTransformRow> transforms();
    // Stores the conversion with the codes of the two units chosen by
    // name; the number must be above 0.
    MasterResult saveTransform(UnitTransformRow &row, const QString &numberText, const QString &storedID);
    MasterResult deleteTransform(const QString &keyID);

    QList<ProviderTypeRow> providerTypes();
    QString newProviderTypeCode();
    MasterResult saveProviderType(const ProviderTypeRow &row, const QString &storedID);
    MasterResult deleteProviderType(const QString &providerTypeID);

private:
    QString drawCode(const QString &suffix);

    Db &m_db;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

} // namespace lumba::stock
