/*
 * Reads and writes the technician set-up tables: levels with their bonus rows per item, rest
 * rooms, and the items bound to each technician. Every insert and update also sets isTransfer to
 * 'n'. Calls that issue more than one statement, or read before writing, run in a Db::Transaction
 * that commits after the last statement.
 */
#include "dispatch/WaiterLevels.h"
#include "core/Db.h"
#include "core/Ids.h"

namespace lumba::dispatch {

// The SvrShiftID values are the ten kind ids that the commission table looks bonuses up by, so a
// change here must be matched there. The list order is the order in which a level and item's bonus
// rows are inserted.
const QList<LevelShiftKind> &levelShiftKinds()
{
    static const QList<LevelShiftKind> kinds = {
        {QStringLiteral("LzTp"), QStringLiteral("轮钟/跳牌")},
        {QStringLiteral("CnLp"), QStringLiteral("场内留牌")},
        {QStringLiteral("CwLp"), QStringLiteral("场外留牌")},
        {QStringLiteral("DZ"), QStringLiteral("点钟")},
        {QStringLiteral("CZ"), QStringLiteral("Call钟")},
        {QStringLiteral("LzTpJz"), QStringLiteral("轮钟/跳牌加钟")},
        {QStringLiteral("CnLpJz"), QStringLiteral("场内留牌加钟")},
        {QStringLiteral("CwLpJz"), QStringLiteral("场外留牌加钟")},
        {QStringLiteral("DzJz"), QStringLiteral("点钟加钟")},
        {QStringLiteral("CzJz"), QStringLiteral("CALL钟加钟")},
    };
    return kinds;
}

QList<WaiterLevel> readWaiterLevels(Db &db)
{
    QList<WaiterLevel> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT WaiterLevelID, WaiterLevelName FROM SN_WaiterLevel "
                                                       "ORDER BY RowID")))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

QString addWaiterLevel(Db &db, const QString &name)
{
    const QString id = NewGuidKey();
    db.exec(QStringLiteral("INSERT INTO SN_WaiterLevel (WaiterLevelID, WaiterLevelName, isTransfer) VALUES (?, ?, 'n')"),
            {id, name});
    return id;
}

void renameWaiterLevel(Db &db, const QString &levelId, const QString &name)
{
    db.exec(QStringLiteral("UPDATE SN_WaiterLevel SET WaiterLevelName = ?, isTransfer = 'n' WHERE WaiterLevelID = ?"),
            {name, levelId});
}

// Bonus rows go first and then the level, and both deletes commit together.
void deleteWaiterLevel(Db &db, const QString &levelId)
{
    Db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM SN_WaiterLevelTcDetail WHERE WaiterLevelID = ?"), {levelId});
    db.exec(QStringLiteral("DELETE FROM SN_WaiterLevel WHERE WaiterLevelID = ?"), {levelId});
    tx.commit();
}

// Rows come in ShowOrder, the same key setLevelBonus updates by, so a caller can edit a row
// straight from what this returns.
QList<WaiterLevelBonus> readLevelBonuses(Db &db, const QString &levelId, const QString &itemCode)
{
    QList<WaiterLevelBonus> out;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT ShowOrder, WaiterLevelID, ItemCode, SvrShiftID, SvrShiftName, LevelMoney "
                                "FROM SN_WaiterLevelTcDetail WHERE WaiterLevelID = ? AND ItemCode = ? ORDER BY ShowOrder"),
                 {levelId, itemCode}))
        out.append({r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toString(), Money::fromVariant(r.value(5))});
    return out;
}

bool addLevelBonusRows(Db &db, const QString &levelId, const QString &itemCode)
{
    Db::Transaction tx(db);
    // The count and the inserts share one transaction. When a row already exists the function
    // returns false before commit, having written nothing.
    const int existing = db.scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterLevelTcDetail "
                                                  "WHERE WaiterLevelID = ? AND ItemCode = ?"),
                                   {levelId, itemCode})
                             .toInt();
    if (existing > 0)
        return false;
    // Each kind gets a row with LevelMoney 0 and ItemTypeFlg 'NOR', so one call adds ten rows.
    for (const LevelShiftKind &k : levelShiftKinds())
        db.exec(QStringLiteral("INSERT INTO SN_WaiterLevelTcDetail (WaiterLevelID, ItemCode, ItemTypeFlg, SvrShiftID, "
                               "SvrShiftName, LevelMoney, isTransfer) VALUES (?, ?, 'NOR', ?, ?, 0, 'n')"),
                {levelId, itemCode, k.SvrShiftID, k.SvrShiftName});
    tx.commit();
    return true;
}

void setLevelBonus(Db &db, qint64 showOrder, Money levelMoney)
{
    // ShowOrder alone picks the row; the level and item are not checked.
    db.exec(QStringLiteral("UPDATE SN_WaiterLevelTcDetail SET LevelMoney = ?, isTransfer = 'n' WHERE ShowOrder = ?"),
            {levelMoney.toVariant(), showOrder});
}

QList<WaiterRoom> readWaiterRooms(Db &db)
{
    QList<WaiterRoom> out;
    // WaiterRoomID breaks ties, so rooms with the same name keep a fixed order.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT WaiterRoomID, WaiterRoomName FROM SN_WaiterRoom "
                                                       "ORDER BY WaiterRoomName, WaiterRoomID")))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

QString addWaiterRoom(Db &db, const QString &name)
{
    const QString id = NewGuidKey();
    db.exec(QStringLiteral("INSERT INTO SN_WaiterRoom (WaiterRoomID, WaiterRoomName, isTransfer, isBackup) "
                           "VALUES (?, ?, 'n', 'n')"),
            {id, name});
    return id;
}

void renameWaiterRoom(Db &db, const QString &roomId, const QString &name)
{
    db.exec(QStringLiteral("UPDATE SN_WaiterRoom SET WaiterRoomName = ?, isTransfer = 'n' WHERE WaiterRoomID = ?"),
            {name, roomId});
}

void deleteWaiterRoom(Db &db, const QString &roomId)
{
    // Only the room row is removed; WaiterRoomID values in HR_Employe that name it are left as
    // they are.
    db.exec(QStringLiteral("DELETE FROM SN_WaiterRoom WHERE WaiterRoomID = ?"), {roomId});
}

QList<WaiterItem> readWaiterItems(Db &db, const QString &waiterCode)
{
    QList<WaiterItem> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT WaiterCode, ItemID, ItemName FROM SN_WaiterItem "
                                                       "WHERE WaiterCode = ? ORDER BY ItemID"),
                                       {waiterCode}))
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString()});
    return out;
}

bool bindWaiterItem(Db &db, const QString &waiterCode, const QString &itemId)
{
    Db::Transaction tx(db);
    const std::optional<QSqlRecord> item =
        db.row(QStringLiteral("SELECT DishName FROM CY_DishDetail WHERE DishSN = ?"), {itemId});
    // An item missing from the catalogue returns false before any write.
    if (!item)
        return false;
    const QString name = item->value(0).toString();
    // The update runs first, and the insert runs only when it changed no row. A technician who
    // already has the item only gets the name refreshed, and a repeated bind adds no second row.
    if (db.execAffected(QStringLiteral("UPDATE SN_WaiterItem SET ItemName = ?, isTransfer = 'n' "
                                       "WHERE WaiterCode = ? AND ItemID = ?"),
                        {name, waiterCode, itemId})
        == 0)
        db.exec(QStringLiteral("INSERT INTO SN_WaiterItem (WaiterCode, ItemID, ItemName, isTransfer, isBackup) "
                               "VALUES (?, ?, ?, 'n', 'n')"),
                {waiterCode, itemId, name});
    tx.commit();
    return true;
}

void unbindWaiterItem(Db &db, const QString &waiterCode, const QString &itemId)
{
    db.exec(QStringLiteral("DELETE FROM SN_WaiterItem WHERE WaiterCode = ? AND ItemID = ?"), {waiterCode, itemId});
}

QStringList waitersBoundToItem(Db &db, const QString &itemId)
{
    QStringList out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT WaiterCode FROM SN_WaiterItem WHERE ItemID = ? "
                                                       "ORDER BY WaiterCode"),
                                       {itemId}))
        out << r.value(0).toString();
    return out;
}

} // namespace lumba::dispatch
