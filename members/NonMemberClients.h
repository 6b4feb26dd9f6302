#pragma once

#include "members/HeadOfficeDb.h"
#include "members/OnAccountClients.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace lumba {
class Clock;
}

namespace lumba::members {

// The two lists of people besides the card holders, on the head office:
// non-member clients (HY_ClientService, grouped by the FHY types of
// HY_InitInfo) and the business-card folder (HY_CallingCard, grouped by
// HY_CallingCardType). Every function throws DbError.

// A type of either list: its code and name.
struct NamedType
{
    QString Code;
    QString Name;
};

enum class PeopleList { Clients, CallingCards };

// The types of a list in table order (by code).
QList<NamedType> loadPeopleTypes(const HeadOfficeDb &ho, PeopleList list);
// The types the tree shows: those with a non-blank name, in order.
QList<NamedType> typeTreeNodes(const QList<NamedType> &types);
// A new type with its "MPType" code (one counter for both lists), empty
// name; stored by saveType.
NamedType newPeopleType(const HeadOfficeDb &ho, const Clock &clock);
// Stores a type: a new one inserted (FHY for clients), a stored one renamed.
void saveType(const HeadOfficeDb &ho, PeopleList list, const NamedType &type, bool isNew, const QString &hotelId);
enum class TypeDeleteStatus { Deleted, InUse };
// Deletes a type unless a client (resp. a card) of it exists, checked in
// the delete itself.
TypeDeleteStatus deleteType(const HeadOfficeDb &ho, PeopleList list, const QString &code);

// A non-member client (HY_ClientService).
struct NonMemberClient
{
    QString ClientServiceID;
    QString ClientName;
    QString Sex;
    QString ClientTypeID;
    QString ClientLevel;
    QString ClientServiceType;
    QString CardNumber;
    QString ZhiWei;
    QString Mobile;
    QString Phone;
    QString Fax;
    QString Email;
    QString Address;
    QString PostCode;
    QString Birthday;
    QString CreateDateTime;
    QString Memo;
    QString HotelID;
};

// A new client: "CS" code of the head office's counter, "男", birthday
// and key date today.
NonMemberClient newNonMemberClient(const HeadOfficeDb &ho, const Clock &clock, const QString &hotelId);
QList<NonMemberClient> loadClientsOfType(const HeadOfficeDb &ho, const QString &typeCode);
// Every client of every type, by key.
QList<NonMemberClient> loadNonMemberClients(const HeadOfficeDb &ho);
// False when a stored client was deleted meanwhile (nothing written).
bool saveNonMemberClient(const HeadOfficeDb &ho, const NonMemberClient &client, bool isNew);
// Writes only the given columns of a stored client (a list edited in place
// writes the cells the operator changed, leaving what another workstation
// wrote to the others); false when the client was deleted meanwhile.
bool saveNonMemberClientColumns(const HeadOfficeDb &ho, const NonMemberClient &client,
                                const QList<QString NonMemberClient::*> &columns);
void deleteNonMemberClient(const HeadOfficeDb &ho, const QString &clientServiceId);

// A business card (HY_CallingCard); the picture is read apart.
struct CallingCard
{
    QString CardCode;
    QString Name;
    QString Sex;
    QString CallingCardTypeID;
    QString CorpName;
    QString Duty;
    QString Mobile;
    QString Phone;
    QString Fax;
    QString Email;
    QString Http;
    QString Address;
    QString Postcode;
    QString Birthday;
    QString Memo;
    QString CreateDate;
    QString HotelID;
};

// A new card: "MP" code of the head office's counter, "男", birthday and
// date made today.
CallingCard newCallingCard(const HeadOfficeDb &ho, const Clock &clock, const QString &hotelId);
QList<CallingCard> loadCallingCardsOfType(const HeadOfficeDb &ho, const QString &typeCode);
// Every card of every type, by card number.
QList<CallingCard> loadCallingCards(const HeadOfficeDb &ho);
QByteArray loadCallingCardPicture(const HeadOfficeDb &ho, const QString &cardCode);
// False when a stored card was deleted meanwhile (nothing written).
bool saveCallingCard(const HeadOfficeDb &ho, const CallingCard &card, bool isNew, const PictureChange &picture);
void deleteCallingCard(const HeadOfficeDb &ho, const QString &cardCode);

} // namespace lumba::members
