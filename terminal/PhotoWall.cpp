/*
 * Reads the photo wall's technicians, queues and plates, and lays out a queue's plates in pages of
 * 35 tiles. PhotoWallPages keeps the technicians keyed by lower-case code. setPlates must follow
 * setTechnicians, because it drops plates whose technician is unknown. page then turns each kept
 * plate into a tile from its state and photo.
 */
#include "terminal/PhotoWall.h"
#include "core/Db.h"

#include <QSqlQuery>

namespace lumba::terminal {

QHash<QString, WallTechnician> LoadWallTechnicians(Db &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT EmployeSN, CardImage FROM HR_Employe WHERE isWaiter = 'y'"));
    QHash<QString, WallTechnician> list;
    while (q.next()) {
        WallTechnician t{q.value(0).toString(), q.value(1).toByteArray()};
        // Keyed in lower case; a later row whose code differs only in case replaces the earlier
        // one.
        list.insert(t.EmployeSN.toLower(), t);
    }
    return list;
}

QList<WallGroup> LoadGroupTabs(Db &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT WaiterGroupID, WaiterGroupName FROM SN_WaiterGroup "
                                         "ORDER BY GroupOrder, WaiterGroupID"));
    QList<WallGroup> list;
    while (q.next())
        list.append({q.value(0).toString(), q.value(1).toString()});
    return list;
}

QList<WallPlate> OpenGroupQueue(Db &db, const QString &waiterGroupId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT WaiterCode, SvrStatus FROM SN_WaiterGroupOrder "
                                         "WHERE WaiterGroupID = ? ORDER BY SvrOrder, WaiterCode"),
                          {waiterGroupId});
    QList<WallPlate> list;
    while (q.next())
        list.append({q.value(0).toString(), q.value(1).toInt()});
    return list;
}

TileKind tileKind(int svrStatus, bool hasPhoto)
{
    // 0 is the only free state; any code not listed falls into Away.
    switch (svrStatus) {
    case 0:
        return hasPhoto ? TileKind::Photo : TileKind::NoPhoto;
    case 1:
    case 3:
    case 6:
    case 55:
    case 88:
    case 99:
        return TileKind::Busy;
    case 4:
    case 118:
        return TileKind::Reserved;
    default:
        return TileKind::Away;
    }
}

void PhotoWallPages::setPlates(const QList<WallPlate> &plates)
{
    m_plates.clear();
    // Filters against the technicians set at call time; a later setTechnicians does not filter
    // again.
    for (const WallPlate &p : plates)
        if (m_technicians.contains(p.WaiterCode.toLower()))
            m_plates.append(p);
}

const WallTechnician *PhotoWallPages::technician(const QString &code) const
{
    const auto it = m_technicians.constFind(code.toLower());
    return it == m_technicians.constEnd() ? nullptr : &it.value();
}

QList<WallTile> PhotoWallPages::page(int n) const
{
    // Tiles default to Empty, so n below 1, or a page past the plates, gives 35 empty tiles.
    QList<WallTile> tiles(kTiles);
    if (n < 1)
        return tiles;
    // Page 2 starts at plate 35. With 40 plates, tiles 0 to 4 are filled and tiles 5 to 34 stay
    // Empty.
    const int first = (n - 1) * kTiles;
    for (int i = 0; i < kTiles && first + i < m_plates.size(); ++i) {
        const WallPlate &p = m_plates.at(first + i);
        const WallTechnician *t = technician(p.WaiterCode);
        // A free technician with an empty CardImage gets NoPhoto.
        tiles[i] = {tileKind(p.SvrStatus, t && !t->CardImage.isEmpty()), p.WaiterCode};
    }
    return tiles;
}

} // namespace lumba::terminal
