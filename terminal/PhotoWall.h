#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::terminal {

// A technician of the photo wall (an HR_Employe row with isWaiter 'y'),
// with his ID photo as stored (JPEG), empty when there is none.
struct WallTechnician
{
    QString EmployeSN;
    QByteArray CardImage;
};

// The technicians, keyed by their code in lower case (codes match without
// regard to case). One statement. Throws DbError.
QHash<QString, WallTechnician> LoadWallTechnicians(Db &db);

// A rotation queue of the group bar.
struct WallGroup
{
    QString WaiterGroupID;
    QString WaiterGroupName;
};

// The queues by GroupOrder. One statement. Throws DbError.
QList<WallGroup> LoadGroupTabs(Db &db);

// A plate of the chosen queue: whose it is and its state.
struct WallPlate
{
    QString WaiterCode;
    int SvrStatus = 0;
};

// The plates of a queue in queue order. One statement. Throws DbError.
QList<WallPlate> OpenGroupQueue(Db &db, const QString &waiterGroupId);

// What a tile of the wall shows.
enum class TileKind {
    Empty,    // no technician: the empty-tile picture, no code
    Photo,    // free, with his ID photo
    NoPhoto,  // free, without a photo: the placeholder
    Busy,     // in turn or serving, requested, called, locked, busy, kept plate
    Reserved, // reserved or called reservation
    Away,     // leave, day off, stopped, circled and every other state
};

// The tile of a plate in that state, for a technician with or without photo.
TileKind tileKind(int svrStatus, bool hasPhoto);

struct WallTile
{
    TileKind kind = TileKind::Empty;
    QString WaiterCode; // the plate's code; empty on an empty tile
};

// The wall of one queue: its plates whose technician the wall shows, so
// that each page holds 35 of them and no technician stands on two pages.
class PhotoWallPages
{
public:
    static constexpr int kTiles = 35;

    void setTechnicians(QHash<QString, WallTechnician> technicians) { m_technicians = std::move(technicians); }
    // Keeps the plates whose technician is known, in their order.
    void setPlates(const QList<WallPlate> &plates);

    const WallTechnician *technician(const QString &code) const;
    int shownPlates() const { return int(m_plates.size()); }
    // The 35 tiles of page n (from 1).
    QList<WallTile> page(int n) const;
    // Whether the arrows lead anywhere from page n.
    bool hasPageAfter(int n) const { return n * kTiles < shownPlates(); }
    static bool hasPageBefore(int n) { return n != 1; }

private:
    QHash<QString, WallTechnician> m_technicians;
    QList<WallPlate> m_plates;
};

} // namespace lumba::terminal
