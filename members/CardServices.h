#pragma once

#include "core/Schema.h"
#include "members/HeadOfficeDb.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lumba {
class Clock;
class CrossDbTransaction;
class Db;
class OperatorSession;
class ServiceRegistry;
} // namespace lumba

namespace lumba::members {

// The card services (HY_CardAssistant.OpFlag): loss, reactivation, re-issue
// on a new card, disable, enable, a new end date, conversion to another
// card type on a new card.
namespace CardServiceCode {
inline const QString GuaShi = QStringLiteral("GuaShi");
inline const QString JiHuo = QStringLiteral("JiHuo");
inline const QString BuKa = QStringLiteral("BuKa");
inline const QString JinYong = QStringLiteral("JinYong");
inline const QString JieJing = QStringLiteral("JieJing");
inline const QString EndDate = QStringLiteral("EndDate");
inline const QString CardUpdate = QStringLiteral("CardUpdate");
} // namespace CardServiceCode

struct CardServiceInfo
{
    QString code;
    QString caption;      // the page's caption
    QString voucherTitle; // empty: the voucher has no title part
    QString newStatus;    // the isBlankOut it sets; empty: none
    bool renumbers = false; // re-issue and conversion: the card moves to a new number
};
// Null for a code that is no card service.
const CardServiceInfo *cardServiceInfo(const QString &code);
const QList<CardServiceInfo> &cardServices();

// The card services log on the head-office database.
SchemaModule cardServicesSchema();

// ---- Carrying a card's rows over to its new number ----

// Which number changes an entry takes part in.
enum CardNumberChange { ReissueChange = 0x1, ConversionChange = 0x2 };

// The rows one area keeps by card number. A re-issue or a conversion sets
// codeColumn to the new chip number where it held the old one, faceColumn
// (when named) to the new face number, and kindColumn (when named) to the
// card's kind, which a number change does not alter. The table is the
// area's own, on the store database unless headOffice is set.
struct CardCarryEntry
{
    QString table;
    QString codeColumn = QStringLiteral("CardCode");
    QString faceColumn;
    QString kindColumn;
    int changes = ReissueChange | ConversionChange;
    bool headOffice = false;
};

// The list the areas contribute to through the module registry: each area
// that keeps rows by card number adds its entries from its module.
class CardCarryOverList
{
public:
    void add(CardCarryEntry entry) { m_entries << std::move(entry); }
    const QList<CardCarryEntry> &entries() const { return m_entries; }
    // The program's list, made by whichever area asks first.
    static CardCarryOverList &in(ServiceRegistry &services);

private:
    QList<CardCarryEntry> m_entries;
};

// ---- One service ----

struct CardServiceRequest
{
    QString code;         // a CardServiceCode
    QString number;       // the card as entered or read (re-issue, conversion: the old card)
    QString newCardCode;  // re-issue, conversion: the new chip number
    QString newFaceId;    // re-issue, conversion: the new face number
    QString newTypeId;    // conversion: the chosen card type
    QString newTypeName;
    QString newEndDate;   // end date, conversion: "yyyy-MM-dd"
    QString createDate;   // the date box, "yyyy-MM-dd"
    QString memo;         // the remark typed
};

enum class CardServiceStatus {
    Saved,
    InputMissing, // a field the service needs is empty (message says which)
    NotFound,     // "该卡不存在!"
    Ambiguous,    // the number finds two or more cards (message lists them)
    SameChip,     // "原卡与新卡的卡芯编号不能相同!"
    ChipTaken,    // "新卡的卡芯编号重复,请重输新卡芯编号!"
    Conflict,     // another workstation changed the card meanwhile: nothing written
    Unknown,      // no card service: nothing happens
};

// The log row a service writes.
struct CardAssistantRow
{
    QString HotelID;
    QString OpFlag;
    QString CardCode;
    QString OldCardCode;
    QString CardName;
    QString CardTypeID;
    QString CardGroupID;
    QString CardGroupName;
    QString CreateDate;
    QString Operator;
    QString Memo;
    QString PrintLog;
};

struct CardServiceResult
{
    CardServiceStatus status = CardServiceStatus::Unknown;
    QString message;        // the refusal, empty when saved
    CardAssistantRow row;   // as written
    QString holder;         // the card's ClientName
    QStringList failedTables; // other areas' tables whose rows could not be carried over
};

// The input checks of a service, in their order, before any lookup: the
// refusal (InputMissing with its message, or Unknown), or Saved when the
// input is complete.
CardServiceResult checkCardServiceInput(const CardServiceRequest &request);

// The voucher text of a service: the parts joined by ";" (the end date has
// no title, so its text begins with the separator).
QString cardServiceVoucher(const CardServiceInfo &info, const QString &moment, const QString &oldChip,
                           const QString &newChip, const QString &holder, const QString &operatorName);

// Performs a service in the caller's unit of work: the card found again
// (by chip or face number), the checks that need the database, the change
// to the card, for a number change the carry-over of the card's value log,
// its sub-cards' links, its service rows, its bound items and pictures and
// every registered area's rows, then the service row. A registered
// statement that fails is undone alone and named in failedTables. Writes
// nothing unless Saved; the caller commits. Throws DbError.
// `beforeWrite` (tests) is called with the table of each write before it.
CardServiceResult performCardService(CrossDbTransaction &work, const CardServiceRequest &request,
                                     const QList<CardCarryEntry> &carryOver, const OperatorSession &op, const Clock &clock,
                                     const std::function<void(const QString &table)> &beforeWrite = {});

// The service log (HY_CardAssistant) of a period, every store: rows whose
// CreateDate lies between the two dates and, with a filter, whose CardCode
// or CardName equals it; in the order written.
struct CardServiceLogRow
{
    qint64 OpLsh = 0;
    QString HotelID;
    QString CardTypeID;
    QString CardName;
    QString CardCode;
    QString OpFlag;
    QString CreateDate;
    QString Operator;
    QString Memo;
};
QList<CardServiceLogRow> cardServiceLog(const HeadOfficeDb &headOffice, const QString &from, const QString &to,
                                        const QString &filter);

} // namespace lumba::members
