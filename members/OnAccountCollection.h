#pragma once

#include "core/AccountLedger.h"
#include "core/Money.h"
#include "members/CardLogEntry.h"
#include "members/HeadOfficeDb.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {
class Clock;
class CrossDbTransaction;
class OperatorSession;
} // namespace lumba

namespace lumba::members {

// Collecting money from an on-account client: the client's open charges
// (XF rows of kind GuaZhang in the card-value log) are settled in full or
// in part from the amount received plus the client's prepayment, the
// client's balances move, the collection is logged as a CZ row, and the
// store's account "GuaZhang" takes the money with its journal row.

// The subject every collection starts with.
inline const QString kCollectionKeMuId = QStringLiteral("00010010");
inline const QString kCollectionKeMuName = QStringLiteral("挂帐结算");
// The account a collection pays into, by its name.
inline const QString kCollectionAccountName = QStringLiteral("挂帐结算");
// The journal's type of a collection.
inline const QString kCollectionJournalType = QStringLiteral("GZSK");
inline const QString kCollectionJournalTypeName = QStringLiteral("挂帐收款");
// The prefix of the journal row's number.
inline const QString kCollectionJournalPrefix = QStringLiteral("RJZ");

// One open charge of a client as the list shows it. The open amount is
// CardValue + GzCheckMoney (GzCheckMoney holds minus what is paid so far).
struct OpenCharge
{
    QString CardOpLsh;
    QString CKSN;
    Money CardValue;
    Money GzCheckMoney;
    QString CheckoutDate;
    QString Operator;
    QString GzCheckDate;
    QString GzCheckOperator;

    Money open() const { return CardValue + GzCheckMoney; }
};

// The client's open charges, oldest first (CheckoutDate, then the key).
// Throws DbError.
QList<OpenCharge> loadOpenCharges(const HeadOfficeDb &ho, const QString &wldwId);
// The client's prepayment; 0 when the client row is missing. Throws DbError.
Money loadPrepayment(const HeadOfficeDb &ho, const QString &wldwId);

// The three amounts the dialog shows above the amount received.
struct CollectionTotals
{
    Money chosen;     // 单收金额: the open amounts of the chosen charges
    Money prepayment; // 预收款
    Money receivable; // 应收金额: chosen - prepayment
};
CollectionTotals collectionTotals(const QList<OpenCharge> &charges, const QSet<QString> &chosenKeys, Money prepayment);

// The account "GuaZhang" as the first collection creates it.
NewAccount collectionAccount(const OperatorSession &op, const QDate &today);

// The CZ row a collection prepares when its dialog opens: the operator's
// store and name, paid in cash, the collection subject, dated today.
CardLogEntry preparedCollectionEntry(const OperatorSession &op, const QDateTime &now, const QString &cardOpLsh,
                                     const QString &ckSn);

// What stops a collection before anything is written, in the order the
// dialog checks it.
enum class CollectionRefusal {
    None,
    NegativeReceivable, // "应收金额小于0,不能操作!"
    NoAmount,           // "请输入今实收金额!" (empty or negative)
    AmountNotANumber,   // "今实收金额必须是数字!"
    NoPaymentType,      // "请选择收款方式!"
    NoSubject,          // "请选择科目!"
};
// `amountText` is the amount received as typed.
CollectionRefusal collectionRefusal(Money receivable, const QString &amountText, bool paymentTypeShown, const QString &keMuName);
QString collectionRefusalText(CollectionRefusal refusal);
// The amount received as typed: digits with an optional sign and at most
// four decimals; nothing for any other text.
std::optional<Money> collectionAmount(const QString &text);

// One charge as the settling pass leaves it.
struct SettledCharge
{
    QString CardOpLsh;
    Money CardValue;
    Money oldGzCheckMoney; // as read: the update's guard
    Money newGzCheckMoney;
    bool full = false; // settled in full (isGzCheck "y")
};
// The settling pass: the chosen charges in their order, while money is
// available when a charge is reached; a charge is settled in full when
// the money covers its open amount, else in part with what is left. The
// first charge reached with nothing available ends the pass.
QList<SettledCharge> settlingPass(const QList<OpenCharge> &chosen, Money available);

// One collection as the dialog hands it over.
struct CollectionRequest
{
    QString WldwID;
    QString UnitName;
    QList<OpenCharge> chosen; // the ticked charges as last read, oldest first
    Money prepayment;         // as the dialog shows it
    Money received;           // 今实收金额
    CardLogEntry entry;       // the prepared CZ row with the dialog's boxes
    QString openedDate;       // the date the dialog showed when it opened
};

enum class CollectionStatus {
    Done,
    ClientMissing,    // no such client: nothing written
    ChangedMeanwhile, // another workstation settled a charge or moved the prepayment: nothing written
};

struct CollectionPosted
{
    CollectionStatus status = CollectionStatus::ClientMissing;
    CollectionTotals totals;
    QList<SettledCharge> settled;
    Money newPrepayment;  // the client's YFKMoney after the collection
    CardLogEntry entry;   // the CZ row as written
    QString journalOpLsh; // the journal row's number
    Money accountBalance; // the account's YeMoney after the collection
};

// Posts a collection through the unit of work: the client's prepayment
// (guarded by the value shown) and open amount (one atomic decrement);
// each charge the pass reaches, guarded by its open amount as read; the
// CZ row; the account "GuaZhang" (created when missing) and its journal
// row. The caller commits when the status is Done; otherwise nothing is
// to be kept. Throws DbError.
CollectionPosted postCollection(CrossDbTransaction &work, const AccountLedger &ledger, const CollectionRequest &request,
                                const OperatorSession &op, const Clock &clock);

// The texts of the collection voucher, in their order, from the values
// the dialog shows.
struct CollectionSlip
{
    QString storeName;
    QString billNo;
    QString unitName;
    QString chosen;
    QString prepayment;
    QString receivable;
    QString received;
    QString operatorName;
    QString date;
};
QStringList collectionSlipLines(const CollectionSlip &slip);

} // namespace lumba::members
