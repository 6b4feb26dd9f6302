#pragma once

#include "frontdesk/ServiceItems.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// A place where guests are served (SN_RoomDetail): a room or bed, a booth,
// a field or a hand tag. UseBedNumber and Status are kept by the console
// and the openings, never by the set-up.
struct RoomRow
{
    QString RoomDetailSN;
    QString RoomDetailName;
    QString DiningRoomSN;
    QString DiningRoomName;
    int BedNumber = 1;
    int UseBedNumber = 0;
    QString Status = QStringLiteral("0");
    bool isStop = false;
    bool isSNRoomBed = true;
    bool isBindItem = false;
    QString BindItemID;
    QString BindItemName;
    QString BindItemTypeFlag = QStringLiteral("NOR");
    bool isPhone = false;
    QString Phone;
    bool isDkxControl = false;
    int DkxLightNo = 0;
    // The chip number of the place's card or tag; empty for none.
    QString CardSN;
};

// True when the card code means "no card": empty, or "n" as older rows
// hold it. Such a code never finds a place or a hand.
bool isNoCard(const QString &cardSn);

// The place in use (not stopped) whose number, or whose card code, is the
// text; a text that means "no card" is looked up as a number only.
std::optional<RoomRow> findPlaceByCodeOrCard(Db &db, const QString &text);

class RoomSetup
{
public:
    explicit RoomSetup(Db &db);

    // The places of a place type, by number.
    QList<RoomRow> placesOf(const QString &diningRoomSN);
    static RoomRow newPlaceRow() { return RoomRow(); }

    static Refusal check(const RoomRow &row);
    // Stores the place (inserted, or updated by the number it had when it
    // was read) with the name of its place type. Throws DbError (a number
    // in use, for one).
    void save(RoomRow &row, bool inserting, const QString &oldNumber);

private:
    Db &m_db;
};

} // namespace lumba::frontdesk
