#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::customer {

// The kinds of customer a customer-service record keeps (CardGroupID or
// ClientTypeID of its rows): a member card of any kind, a non-member
// client, an on-account client and a business-card contact.
namespace CustomerKind {
inline const QString MemberCard = QStringLiteral("MemberCard");
inline const QString NorClient = QStringLiteral("NorClient");
inline const QString GuaZhang = QStringLiteral("GuaZhang");
inline const QString CallCard = QStringLiteral("CallCard");
} // namespace CustomerKind

// A member card as the picker lists it (HY_Member).
struct MemberCardEntry
{
    QString CardCode;
    QString CardFaceID;
    QString ClientName;
    QString Sex;
    QString Birthday;
    Money MoneyOrTimes;
    Money NowJiFen;
    Money AgioRate;
    QString PrvRealDate;
};

// A non-member client (HY_ClientService).
struct NonMemberEntry
{
    QString ClientServiceID;
    QString ClientName;
    QString Sex;
    QString Birthday;
    QString ClientServiceType;
    QString mobile;
    QString Phone;
    QString Email;
};

// An on-account client (HY_QianYueKF).
struct OnAccountEntry
{
    QString WldwID;
    QString UnitName;
    QString Birthday;
    QString Phone;
    Money LimitMoney;
    Money GuaZhangMoney;
    Money NowJiFen;
    Money AgioRate;
};

// A business-card contact (HY_CallingCard).
struct CallingCardEntry
{
    QString CardCode;
    QString Name;
    QString Sex;
    QString Birthday;
    QString duty;
    QString mobile;
    QString Phone;
    QString Email;
};

// The customer chosen from one of the registers: its kind, key and name.
struct ClientPick
{
    QString kind;
    QString code;
    QString name;
    // name + "#" + key + "#" + kind, as the openings store it.
    QString joinedText() const;
};

// The four customer registers of the head office, each listed whole
// (disabled, lost and pre-issued cards too) in the order of its key.
class ClientRegisters
{
public:
    explicit ClientRegisters(Db &headOffice) : m_db(headOffice) {}

    QList<MemberCardEntry> memberCards() const;
    QList<NonMemberEntry> nonMembers() const;
    QList<OnAccountEntry> onAccountClients() const;
    QList<CallingCardEntry> callingCards() const;

private:
    Db &m_db;
};

} // namespace lumba::customer
