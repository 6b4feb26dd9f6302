#pragma once

#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::checkout {

// An area of the join dialog's tree (CY_DiningRoom).
struct JoinArea
{
    QString DiningRoomSN;
    QString DiningRoomName;
};

// One hand of another unsettled bill that the join dialog offers.
struct JoinCandidate
{
    QString KTSN;
    QString YKSN;
    QString RoomDetailSN;
    QString RoomDetailName;
    QString DishCardSn;
    QString Linkman;
    QString RiceMarketName;
    QString Operator;
    QString OpenTime;
};

// The areas by their display order. Throws DbError.
QList<JoinArea> readJoinAreas(Db &db);

// The open, left-early and provisional hands, neither cancelled nor settled,
// of bills other than currentKtsn: those of the room or bed roomCode when it
// is given, else those of the area areaCode, else those of every area.
// One statement. Throws DbError.
QList<JoinCandidate> readJoinCandidates(Db &db, const QString &currentKtsn, const QString &areaCode,
                                        const QString &roomCode);

enum class JoinResult {
    Joined,
    Locked,  // a hand of the other bill is held by another window or workstation
    Gone,    // the other bill has no unsettled hand left (settled, cancelled or joined meanwhile)
    SameBill // the other bill is the current one
};
// The operator's text of a refusal (empty for Joined).
QString joinMessage(JoinResult result);

// Moves every hand and order line of otherKtsn under currentKtsn in one
// transaction and drops the other bill's unsettled bill row (the one a
// provisional bill stores); hands keep their own keys, statuses, places and
// lock flags. Refused, with nothing written, while any hand of the other
// bill is locked or when none of its hands is still open. A fixed number of
// statements whatever the number of hands and lines. Throws DbError (rolled
// back).
JoinResult joinBill(Db &db, const QString &currentKtsn, const QString &otherKtsn);

} // namespace lumba::checkout
