#pragma once

#include "core/Money.h"
#include "stock/InOutRecords.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace lumba {
class AccountLedger;
class Clock;
class CrossDbTransaction;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// A statement with its values bound, as the query dialog hands it back.
struct BoundQuery
{
    QString sql;
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};

// The records query of the query dialog: entry dates (the first ten
// characters of CreateDate) from and to, then each condition given (type,
// account, settlement type and client names, matched exactly), newest
// first; every store and type.
struct RecordQueryInput
{
    QDate from, to;
    QString typeName, accountName, checkTypeName, clientName;
};
BoundQuery recordQuery(const RecordQueryInput &in);

// What the editors check before a save, in this order; the first that
// fails is the refusal. Empty when the record may be saved.
QString recordRefusal(const InOutRecord &r, const QString &amountText);
QString loanRefusal(const InOutRecord &r, const QString &amountText);

enum class DraftOutcome {
    Done,
    Audited, // the record was audited meanwhile: nothing written
    Missing, // the stored draft was deleted meanwhile: nothing written
};

// Whether the record on screen was ever stored: only a record never
// stored is inserted; a stored one is written only while it is a draft.
enum class RecordState { New, Stored };
enum class DeleteOutcome { Deleted, Audited, Missing };

// The outcome of an audit. Only Audited leaves anything to commit.
enum class AuditOutcome {
    Audited,
    NotDraft,  // audited already (another workstation, the hub): "保存失败!"
    NoSubject, // the record's subject no longer exists: "该科目不存在,不能审核!"
    Missing,   // the stored draft was deleted meanwhile: "保存失败!"
};
struct AuditResult
{
    AuditOutcome outcome = AuditOutcome::NotDraft;
    QString direction; // "in" or "out", the subject's
    Money balance;     // the account's balance after the movement
    QString journalOpLsh;
    bool partnerMoved = false;
};

// The records of the cash book: the lists, drafts and the audit. Every
// write checks the record's state in its own statement, so a record is
// audited once and an audited record is never changed or deleted.
class FinanceBook
{
public:
    FinanceBook(Db &store, const OperatorSession &session, const Clock &clock);

    // A new draft record with its number drawn now (prefix HotelID).
    InOutRecord newRecord();
    // A new draft loan: cash, subject 00030001, direction out.
    InOutRecord newLoan();

    // This month's records of the type, of the operator's store and the
    // stores whose code begins with it, by CreateDate.
    QList<InOutRecord> monthRecords(const QString &typeId);
    // This month's loans of the store, by CreateDate.
    QList<InOutRecord> monthLoans();
    // Loans of any store between two dates (whole dates, both included),
    // of the employee whose number or exact name is given (any when
    // empty), by CreateDate.
    QList<InOutRecord> searchLoans(const QString &employee, const QDate &from, const QDate &to);
    // The records the query dialog's statement finds.
    QList<InOutRecord> recordsOf(const BoundQuery &query);
    std::optional<InOutRecord> record(const QString &billId);

    // Stores the record as a draft: a new one is added, a stored draft is
    // updated; an audited record, or a stored one deleted meanwhile, is
    // left as it is.
    DraftOutcome saveDraft(const InOutRecord &r, RecordState state);
    DeleteOutcome deleteDraft(const QString &billId);

private:
    QList<InOutRecord> read(const QString &where, const QVariantList &params, const QString &order);
    Db &m_db;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

// What the audit posts besides the record: a record moves the account in
// the subject's direction under the record's type and, for the three
// partner types, the partner's balance; a loan moves it under YGJK and
// keeps its direction "out".
enum class AuditKind { Record, Loan };

// The audit transaction of a record or loan, inside the unit of work
// (the head office is reached through it for an on-account client): the
// record's fields are written and its draft state claimed by one
// conditional statement, then the subject gives the direction, the account
// moves with its journal row (prefix HotelID + "RJZ") and the partner's
// balance moves. When the outcome is not Audited the caller rolls back.
// `typeShown` is the type text the editor shows (the journal's OpLog). A
// record never stored is inserted audited; a stored one that is gone is
// not brought back (Missing).
AuditResult auditRecord(CrossDbTransaction &work, const AccountLedger &ledger, const InOutRecord &record, RecordState state,
                        AuditKind kind, const QString &typeShown, const OperatorSession &op, const Clock &clock);

} // namespace lumba::stock
