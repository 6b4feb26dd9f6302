#include "dispatch/WaiterCommission.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/QueueKinds.h"
#include "core/Db.h"

namespace lumba::dispatch {

namespace {

struct KindRow
{
    const QString &nowShift;
    const QString *oldShift; // tested with the kept-plate kinds only
    const char *column;
    const char *kindId;
    bool setPart; // a set part has an amount for this kind
};

// The amount column and level kind of every kind of service.
const QList<KindRow> &kindTable()
{
    static const QList<KindRow> table = {
        {ShiftKind::LunZhong, nullptr, "Percentage", "LzTp", true},
        {ShiftKind::TiaoPai, nullptr, "Percentage", "LzTp", true},
        {ShiftKind::LiuPai, &ShiftKind::InsideLiuPai, "CnLpPercentage", "CnLp", true},
        {ShiftKind::LiuPai, &ShiftKind::OutsideLiuPai, "CwLpPercentage", "CwLp", true},
        {ShiftKind::CallZhong, nullptr, "KzPercentage", "CZ", true},
        {ShiftKind::DianZhong, nullptr, "DzPercentage", "DZ", true},
        {ShiftKind::LunZhongJz, nullptr, "JzPercentage", "LzTpJz", false},
        {ShiftKind::TiaoPaiJz, nullptr, "JzPercentage", "LzTpJz", false},
        {ShiftKind::DianZhongJz, nullptr, "DzJzPercentage", "DzJz", false},
        {ShiftKind::CallZhongJz, nullptr, "KzJzPercentage", "CzJz", false},
        {ShiftKind::LiuPaiJz, &ShiftKind::InsideLiuPaiJz, "CnLpJzPercentage", "CnLpJz", false},
        {ShiftKind::LiuPaiJz, &ShiftKind::OutsideLiuPaiJz, "CwLpJzPercentage", "CwLpJz", false},
    };
    return table;
}

} // namespace

CommissionKind commissionKindOf(CommissionItemKind itemKind, const QString &oldShift, const QString &nowShift)
{
    for (const KindRow &k : kindTable()) {
        if (k.nowShift != nowShift || (k.oldShift && *k.oldShift != oldShift))
            continue;
        if (itemKind == CommissionItemKind::SetPart && !k.setPart)
            return {};
        return {QString::fromLatin1(k.column), QString::fromLatin1(k.kindId)};
    }
    return {};
}

Money CalcWaiterCommission(Db &db, const CommissionItem &item, const QString &waiterCode, const QString &oldShift,
                           const QString &nowShift)
{
    const CommissionKind kind = commissionKindOf(item.kind, oldShift, nowShift);
    Money amount;
    // The column name comes from the fixed table above, never from the caller.
    const QString column = kind.isValid() ? kind.column : QStringLiteral("Percentage");
    std::optional<QSqlRecord> row;
    if (item.kind == CommissionItemKind::Single) {
        row = db.row(QStringLiteral("SELECT %1 AS Amount FROM CY_DishDetail WHERE DishSN = ?").arg(column), {item.itemId});
    } else if (!item.setId.isEmpty()) {
        row = db.row(QStringLiteral("SELECT %1 AS Amount FROM CY_TaoCaiDetail WHERE ItemID = ? AND ItemTypeFlg = 'NOR' "
                                    "AND TaoCaiID = ?")
                         .arg(column),
                     {item.itemId, item.setId});
    }
    if (item.kind == CommissionItemKind::SetPart && !row)
        row = db.row(QStringLiteral("SELECT %1 AS Amount FROM CY_TaoCaiDetail WHERE ItemID = ? AND ItemTypeFlg = 'NOR' "
                                    "ORDER BY TaoCaiID LIMIT 1")
                         .arg(column),
                     {item.itemId});
    if (!row)
        return amount;
    if (kind.isValid())
        amount = Money::fromVariant(row->value(0));

    if (!kind.kindId.isEmpty() && DispatchSettings::read(db).isWaiterLevelTc()) {
        const QVariant bonus = db.scalar(
            QStringLiteral("SELECT L.LevelMoney FROM SN_WaiterLevelTcDetail L, HR_Employe E "
                           "WHERE E.EmployeSN = ? AND L.WaiterLevelID = E.WaiterLevelID "
                           "AND L.ItemCode = ? AND L.SvrShiftID = ? ORDER BY L.ShowOrder LIMIT 1"),
            {waiterCode, item.itemId, kind.kindId});
        amount += Money::fromVariant(bonus);
    }
    return amount;
}

} // namespace lumba::dispatch
