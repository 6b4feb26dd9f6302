/*
 * Backs technician set-up: the catalogue items that need a technician, filling and reading level
 * bonus rows, the level bonus switch, technicians' rest-room records with their life picture, and
 * the online list. saveRestRoomWaiter writes the employee row. It then carries the memo into the
 * roster (SN_WaiterGroupBanCi) and the hung queue plates (SN_WaiterGroupOrder) through
 * updateWaiterMemos.
 */
#include "dispatch/WaiterSetup.h"
#include "core/Db.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/PlateRows.h"
#include "dispatch/WaiterLevels.h"

#include <QSqlRecord>

namespace lumba::dispatch {

namespace {

// Expects the query to return item code, name and shift number in that order.
QList<TechnicianItem> itemsOf(Db &db, const QString &sql, const QVariantList &params)
{
    QList<TechnicianItem> out;
    for (const QSqlRecord &r : db.rows(sql, params))
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toDouble()});
    return out;
}

} // namespace

QList<TechnicianItem> technicianItems(Db &db)
{
    return itemsOf(db,
                   QStringLiteral("SELECT DishSN, DishName, ShiftNumber FROM CY_DishDetail WHERE isNeedWaiter = 'y' "
                                  "ORDER BY DishSN"),
                   {});
}

// Returns the number of level and item pairs that got rows, not the number of rows. For example, 2
// levels by 3 items with one pair already filled gives 5, which is 50 new rows.
int completeLevelBonusTable(Db &db)
{
    Db::Transaction tx(db);
    const QList<TechnicianItem> items = technicianItems(db);
    int filled = 0;
    for (const WaiterLevel &level : readWaiterLevels(db))
        for (const TechnicianItem &item : items)
            if (addLevelBonusRows(db, level.WaiterLevelID, item.DishSN))
                ++filled;
    tx.commit();
    return filled;
}

QList<ItemLevelBonus> itemLevelBonuses(Db &db, const QString &itemCode)
{
    QList<ItemLevelBonus> out;
    // The LEFT JOIN keeps bonus rows whose level is not in SN_WaiterLevel; their level name comes
    // back empty.
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT d.ShowOrder, d.WaiterLevelID, d.ItemCode, d.SvrShiftID, d.SvrShiftName, d.LevelMoney, "
                                "l.WaiterLevelName FROM SN_WaiterLevelTcDetail d "
                                "LEFT JOIN SN_WaiterLevel l ON l.WaiterLevelID = d.WaiterLevelID "
                                "WHERE d.ItemCode = ? ORDER BY d.ShowOrder"),
                 {itemCode}))
        out.append({{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                     r.value(4).toString(), Money::fromVariant(r.value(5))},
                    r.value(6).toString()});
    return out;
}

bool levelBonusOn(Db &db)
{
    return DispatchSettings::read(db).isWaiterLevelTc();
}

void setLevelBonusOn(Db &db, bool on)
{
    // There is no WHERE, so every SN_config row gets the flag.
    db.exec(QStringLiteral("UPDATE SN_config SET isWaiterLevelTc = ?"), {on ? QStringLiteral("y") : QStringLiteral("n")});
}

QList<RestRoomWaiter> restRoomWaiters(Db &db)
{
    QList<RestRoomWaiter> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT EmployeSN, EmployeName, Sex, JiGuan, Memo, Phone, WaiterRoomID, "
                                                       "AviFile FROM HR_Employe WHERE isWaiter = 'y' ORDER BY EmployeSN")))
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toString(), r.value(5).toString(), r.value(6).toString(), r.value(7).toString()});
    return out;
}

QByteArray waiterLifePicture(Db &db, const QString &employeSN)
{
    return db.scalar(QStringLiteral("SELECT LifePicture FROM HR_Employe WHERE EmployeSN = ?"), {employeSN}).toByteArray();
}

void saveRestRoomWaiter(Db &db, const RestRoomWaiter &w, const std::optional<QByteArray> &lifePicture)
{
    Db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE HR_Employe SET Sex = ?, JiGuan = ?, Memo = ?, Phone = ?, WaiterRoomID = ?, AviFile = ?, "
                           "isTransfer = 'n' WHERE EmployeSN = ?"),
            {w.Sex, w.JiGuan, w.Memo, w.Phone, w.WaiterRoomID, w.AviFile, w.EmployeSN});
    // Without a picture, the stored one stays as it is.
    if (lifePicture)
        db.exec(QStringLiteral("UPDATE HR_Employe SET LifePicture = ? WHERE EmployeSN = ?"), {*lifePicture, w.EmployeSN});
    // Called without an identity, so the roster and plates keep their sex and name, and only the
    // memo changes.
    updateWaiterMemos(db, w.EmployeSN, w.JiGuan, w.Memo);
    tx.commit();
}

void updateWaiterMemos(Db &db, const QString &waiterCode, const QString &jiGuan, const QString &memo,
                       const std::optional<WaiterIdentity> &identity)
{
    // Example: jiGuan "X" and memo "Y" give "X Y"; with both empty the memo is a single space.
    const QString rosterMemo = jiGuan + QLatin1Char(' ') + memo;
    QString set = QStringLiteral("WaiterMemo = ?");
    QVariantList named;
    if (identity) {
        // The identity fields go in front of both the SET clause and the parameters, so their
        // order (sex, then name) must match. The memo and the WHERE values follow.
        set = QStringLiteral("Sex = ?, WaiterName = ?, ") + set;
        named = {identity->sex, identity->name};
    }
    Db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET %1 WHERE WaiterCode = ?").arg(set),
            named + QVariantList{rosterMemo, waiterCode});
    // Each roster row of the technician names a queue. The plate there gets a memo that
    // hungPlateMemo builds from the row's BanCiName and the roster memo.
    for (const RosterRow &row : rosterRowsOf(db, waiterCode))
        db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET %1 WHERE WaiterCode = ? AND WaiterGroupID = ?").arg(set),
                named + QVariantList{hungPlateMemo(row.BanCiName, rosterMemo), waiterCode, row.WaiterGroupID});
    tx.commit();
}

int putEveryoneInRestRoom(Db &db, const QString &waiterRoomId)
{
    // Every HR_Employe row, technician or not, gets the room; the result is the number of rows
    // changed.
    return db.execAffected(QStringLiteral("UPDATE HR_Employe SET WaiterRoomID = ?, isTransfer = 'n'"), {waiterRoomId});
}

QList<OnlineWaiter> onlineWaiters(Db &db)
{
    QList<OnlineWaiter> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT EmployeSN, EmployeName, Sex FROM HR_Employe "
                                                       "WHERE isWaiter = 'y' AND isOnline = 'y' ORDER BY EmployeSN")))
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString()});
    return out;
}

QList<TechnicianItem> unboundTechnicianItems(Db &db, const QString &waiterCode)
{
    // NOT EXISTS drops the items already bound to this technician in SN_WaiterItem.
    return itemsOf(db,
                   QStringLiteral("SELECT DishSN, DishName, ShiftNumber FROM CY_DishDetail d WHERE isNeedWaiter = 'y' "
                                  "AND NOT EXISTS (SELECT 1 FROM SN_WaiterItem w WHERE w.WaiterCode = ? AND w.ItemID = d.DishSN) "
                                  "ORDER BY DishSN"),
                   {waiterCode});
}

} // namespace lumba::dispatch
