#pragma once

#include "core/Money.h"
#include "members/HeadOfficeDb.h"
#include "members/MemberCards.h"
#include "members/NonMemberClients.h"
#include "members/OnAccountClients.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::customer {

// The kinds of customer one analysis shows, each with a window of its own.
enum class AnalysisKind {
    StoredValue,  // a stored-value card (IdCard)
    CountOrPeriod, // a count card or a time-period card (JiCiCard, ShiDuanCard)
    Points,       // a points card (JiFenCard)
    OnAccount,    // an on-account client (GuaZhang), by WldwID
    BusinessCard, // a business-card contact (CallCard), by the card's CardCode
    NonMember,    // a non-member client (NorClient), by ClientServiceID
};

// What the lists of one kind read, and under which kind codes the rows are
// filed: an empty list of codes reads the customer's rows whatever code
// they carry.
struct AnalysisPlan
{
    AnalysisKind kind = AnalysisKind::StoredValue;
    QStringList logKinds;     // the card-value log (HY_CardValueOpLog.CardTypeID)
    QStringList billKinds;    // payment rows' VipType, or whole bills' AgioVipType
    QStringList recordKinds;  // complaints and redemptions (CardGroupID)
    QStringList messageKinds; // the two message logs (CardGroupID)
    bool hasCardLog = false;
    bool billsArePayments = false; // CY_CheckOutDetail rows, else whole CY_CheckOut bills
    bool hasIntroduced = false;
    bool hasRedemptions = false;
    bool hasVisits = false; // arrivals and leave
};
AnalysisPlan analysisPlan(AnalysisKind kind);

// One change of the card's value (HY_CardValueOpLog).
struct CardLogLine
{
    QString HotelID;
    QString OpTypeFlag; // CZ, XF, JF, ST
    Money OldCardValue;
    Money CardValue;
    Money NowCardValue;
    Money ZsCardValue;
    Money OldJiFenValue;
    Money JiFenValue;
    Money NowJiFenValue;
    QString CheckTypeName;
    QString CreateDate;
    QString Operator;
};

// A bill the customer paid (a payment row of CY_CheckOutDetail with the
// visit number of its bill) or a whole bill of CY_CheckOut. Operator is
// the payment row's KeyOperator, or the bill's Operator.
struct BillHead
{
    QString HotelID;
    QString CKSN;
    QString KTSN; // empty when the bill is not found: no items
    Money RealMoney;
    Money BillJiFen;
    QString Operator;
};

// A settled line of a bill's visit (CY_BuyDish).
struct BillItem
{
    QString ItemCode; // DishSN
    QString ItemName; // DishName
    QString UnitID;
    Money Number;
    Money Price;
    QString Operator;
    QString SaleDate; // the day and time the line was ordered
    QString isGive;
};

// A card this card's holder brought in (HY_Member.GdCardNo).
struct IntroducedCustomer
{
    QString CardFaceID;
    QString ClientName;
    QString Sex;
    QString CardTypeName;
    QString Birthday;
    Money NowJiFen;
    QString Phone;
    QString Address;
    QString CreateDate;
};

// A complaint or return visit (Cs_ClientPlaintVisiter).
struct ComplaintLine
{
    QString CpTypeID;
    QString isAudit;
    QString WaiterName;
    QString Title;
    QString Operator;
    QString CreateDate;
    QString Auditor;
    QString AuditDate;
    QString Memo;
};

// A points redemption (Cs_JiFenProductLog).
struct RedemptionLine
{
    QString OperateMode;
    QString ItemName;
    Money Number;
    Money GiveMoney;
    Money OldJiFen;
    Money JiFen;
    QString Operator;
    QString CreateDate;
    QString Memo;
};

// A text message sent (Sms_SendLog: SendDateTime, SendOperator) or
// received (Sms_ReceiveLog: CreateDateTime, Operator).
struct MessageLine
{
    QString ShortMsg;
    QString DateTime;
    QString Operator;
};

// A visit of a count or time-period card (CY_OpenDisk).
struct ArrivalLine
{
    QString RealDate;
    QString RealTime; // the hand's OpenTime
    QString HandCardCode;
    QString CabinetCode;
    Money CardValue;
    Money CardJiFen;
    QString MemberAdviser; // the hand's AdviserName
    QString CardCreateDate;
    QString CardLimitDate;
    QString PrvRealDate;
};

// A member's leave (Cs_MemberBreak).
struct LeaveLine
{
    QString StartDate;
    QString EndDate;
    QString Title;
    QString Auditor;
    QString Operator;
    QString CreateDate;
};

// An on-account client with the points it earned in all.
struct OnAccountCustomer
{
    members::OnAccountClientRecord client;
    Money SumJiFen;
};

// Everything one analysis shows of a customer. The record of the kind is
// set when the key finds one. A picture is the stored bytes (empty: the
// picture is cleared), or unset where the window leaves its picture as it
// is (no picture for the kind, a business card that is not found, a read
// that failed).
struct CustomerAnalysis
{
    std::optional<members::MemberCard> card;
    std::optional<OnAccountCustomer> client;
    std::optional<members::CallingCard> callingCard;
    std::optional<members::NonMemberClient> nonMember;
    std::optional<QByteArray> photo;
    std::optional<QByteArray> signature; // the business card's picture too

    QList<CardLogLine> cardLog;
    QList<BillHead> bills;
    QList<BillItem> items; // of the first bill
    QList<IntroducedCustomer> introduced;
    QList<ComplaintLine> complaints;
    QList<RedemptionLine> redemptions;
    QList<MessageLine> sent;
    QList<MessageLine> received;
    QList<ArrivalLine> arrivals;
    QList<LeaveLine> leaves;

    // The lists that could not be read (each logged); the others are loaded.
    QStringList failedLists;
};

// "累计次数" of a count or time-period card: the uses recharged in all for
// a count card, the uses left for a time-period card.
Money cumulativeUses(const members::MemberCard &card);

// Reads one customer's analysis: the record, the pictures and every list of
// the kind for a range of days (both ends included). Only reads. A list
// that fails is logged and named in failedLists, and the others are still
// read. Bill heads come with their visit numbers in the same statement, so
// the number of statements does not grow with the customer's history.
class CustomerAnalysisReader
{
public:
    CustomerAnalysisReader(Db &store, members::HeadOfficeDb headOffice, AnalysisKind kind);

    CustomerAnalysis load(const QString &customerKey, const QDate &start, const QDate &end) const;
    // The settled, not cancelled lines of a visit that are not parts of a
    // set item, in their order; none for an empty visit number. Throws
    // DbError.
    QList<BillItem> billItems(const QString &ktsn) const;
    const AnalysisPlan &plan() const { return m_plan; }

private:
    void readRecord(CustomerAnalysis &a, const QString &key) const;
    void readPictures(CustomerAnalysis &a, const QString &key) const;

    Db &m_store;
    members::HeadOfficeDb m_ho;
    AnalysisPlan m_plan;
};

} // namespace lumba::customer
