#pragma once

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/OperatorDesk.h"
#include "customer/CustomerRecords.h"

namespace lumba::customer {

// A hire's state (Cs_CabinetHireLog.HireStatus): draft, in force, ended.
namespace HireStatus {
inline const QString Draft = QStringLiteral("c");
inline const QString InForce = QStringLiteral("y");
inline const QString Ended = QStringLiteral("n");
} // namespace HireStatus
// "草稿", "租用" or "到期".
QString hireStatusText(const QString &status);

// A locker hire contract (Cs_CabinetHireLog).
struct CabinetHire
{
    QString OpLsh;
    QString CabinetCode;
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    QString ClientName;
    Money HireMoney;
    Money YaJinMoney;
    QString HireStatus;
    QString StartDate;
    QString EndDate;
    QString CreateDate;
    QString DutyCode; // the salesperson's name
    QString Operator;
    QString isAudit;
    QString AuditDate;
    QString Auditor;
    QString EndOperator;
    QString Memo;
    // The moment a new contract's key was made from (not stored).
    QDateTime keyMoment;

    bool isDraft() const { return HireStatus.compare(HireStatus::Draft, Qt::CaseInsensitive) == 0; }
    bool isInForce() const { return HireStatus.compare(HireStatus::InForce, Qt::CaseInsensitive) == 0; }
};

// The member card a contract is for, as the head office has it.
using HireMember = CardHolder;
// The card of that chip or face number (the first in the card store's
// order); none for an empty number. Throws DbError.
std::optional<HireMember> lookUpHireMember(Db &headOffice, const QString &number);

// The contract window's fields as the operator left them, with the member
// looked up in the window (none before a lookup).
struct HireForm
{
    QString cardText;
    QString cabinetText;
    QString createDate;
    QString startDate;
    QString endDate;
    QString rentText;
    QString depositText;
    QString dutyName;
    QString memo;
    std::optional<HireMember> member;
};

// The hire list's search: the hires of every state whose whole period lies
// between the dates, narrowed by the fields given.
struct HireSearch
{
    QDate from;
    QDate to;
    QString cardFaceId;
    QString cabinetCode;
    QString dutyName;
};

enum class HireOutcome { Done, Refused };
struct HireResult
{
    HireOutcome outcome = HireOutcome::Refused;
    QString message;        // the refusal, or empty
    bool moneyRow = false;  // a row of CY_OpenXFK was written
    CabinetHire hire;       // the contract as stored after the command
    bool done() const { return outcome == HireOutcome::Done; }
};

// The shift the money of a command is counted in: the business date and
// the operator's shift (empty date: the day of the command).
struct HireShift
{
    QString businessDate;
    QString shift;
};

// Locker hires on the store database: the list, the contract's save,
// putting in force and ending with the money rows of CY_OpenXFK, each one
// transaction that writes the hire's own columns and checks inside it the
// state it depends on, so that two workstations never take the rent twice
// or pay a deposit back twice. Every method throws DbError.
class LockerHires
{
public:
    explicit LockerHires(OperatorDesk desk);

    // Drafts and hires in force, by locker and start.
    QList<CabinetHire> openHires() const;
    QList<CabinetHire> search(const HireSearch &s) const;
    // The hires in force of a locker, by start.
    QList<CabinetHire> inForceOf(const QString &cabinetCode) const;
    std::optional<CabinetHire> hire(const QString &opLsh) const;

    // A new draft: today to today + 30 days, no money, the operator as
    // salesperson, and the key of this moment.
    CabinetHire newHire() const;

    // The checks of the form that need no database, in the order the
    // operator meets them; the refusal's text, or empty.
    static QString checkForm(const HireForm &form);
    // The locker named: "该储物柜不存在,请重输入!", "该储物柜被停用!" or empty.
    QString checkLocker(const QString &cabinetCode) const;

    // Saves the form over the contract (a new one when adding, else the
    // stored draft, which must still be a draft: "非草稿状态,不能编辑!"),
    // and with putInForce puts it in force: audited, its money row when the
    // rent or the deposit is above 0, and its locker marked hired when its
    // period has begun. The form's checks are made again first.
    HireResult save(const CabinetHire &contract, bool adding, const HireForm &form, bool putInForce,
                    const HireShift &shift);
    // Ends a hire in force: ended today by the operator, and the deposit
    // paid back (a row of minus the deposit) when there is one.
    HireResult end(const QString &opLsh, const HireShift &shift);
    // Deletes a draft ("非草稿状态,不能删除!" for any other).
    HireResult remove(const QString &opLsh);

    // The voucher's lines, top to bottom: the store's name, the title, a
    // rule, the contract and the operator.
    static QStringList voucherLines(const QString &hotelName, const CabinetHire &hire, const QString &operatorName);

private:
    void writeMoneyRow(const CabinetHire &hire, Money amount, const QString &memo, const HireShift &shift);
    QString today() const;

    Db &m_db;
    OperatorDesk m_desk;
};

} // namespace lumba::customer
