#pragma once

#include "core/OperatorDesk.h"
#include "customer/CustomerRecords.h"
#include "members/EntranceHands.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class CrossDbTransaction;
}

namespace lumba::customer {

// A member's leave (Cs_MemberBreak): while it runs the card's end date is
// pushed back by its days.
struct MemberLeave
{
    QString OpLsh; // empty until the new leave is first saved
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    QString ClientName;
    QString Phone;
    QString StartDate;
    QString EndDate;
    int DayNumber = 0;
    QString Title;
    QString isAudit;
    QString Auditor;
    QString AuditDate;
    QString Operator;
    QString CreateDate;
    // The moment the new leave was begun, its key's moment (not stored).
    QDateTime keyMoment;

    bool isStored() const { return !OpLsh.isEmpty(); }
    bool isAudited() const;
};

// What a save did: refused with the message (nothing written), or saved
// (the leave as stored).
struct LeaveSave
{
    QString message;
    MemberLeave leave;
    bool saved() const { return message.isEmpty(); }
};

// Member leave on the store, with the card's end date on the head office.
// Every method throws DbError.
class MemberLeaves
{
public:
    explicit MemberLeaves(OperatorDesk desk) : m_desk(std::move(desk)) {}

    // The leave registered this month (from its first day on), by date.
    QList<MemberLeave> thisMonth() const;
    QList<MemberLeave> search(const RecordSearch &search) const;
    // A new leave: today to today + 10 days, registered and audited today
    // by the operator, entered ("n").
    MemberLeave newLeave() const;

    // The window's checks, in the order the operator meets them: the card
    // box (`cardText`) must hold the number of the card looked up in the
    // window (`looked`), the three dates be given and real, and the leave
    // not end before it starts. The refusal, or empty.
    static QString check(const MemberLeave &leave, const QString &cardText, const std::optional<CardHolder> &looked);

    // Saves the leave and moves the card's end date in one unit of work
    // (the caller commits it when the result is saved): a new leave moves
    // the card by its days, a leave saved again by the change of its days
    // (or, moved to another card, that card by the whole, the first card
    // kept as it is). The card's end is moved from its value as read
    // inside the work, so that two leaves of one card saved at once both
    // count. A card that is gone or has no valid end date: "保存失败!".
    LeaveSave save(CrossDbTransaction &work, const MemberLeave &leave, const QString &cardText,
                   const std::optional<CardHolder> &looked) const;

    // Deletes the leave; the card's end date stays as it is. False when
    // the leave was already gone.
    bool remove(const QString &opLsh) const;

private:
    QList<MemberLeave> rows(const QString &where, const QVariantList &params) const;
    OperatorDesk m_desk;
};

// Moves a card's end date ("yyyy-MM-dd") by `days` on the head office, from
// the value read in the caller's transaction, by one conditional update
// that is tried again when another workstation moved it first. False when
// the card is gone or its end date is no date (nothing written). Throws
// DbError.
bool moveCardEndDate(CrossDbTransaction &work, const QString &cardCode, int days);

// What the member entrance asks of customer service: leave in force and
// the closing of finished leave. The coaching half is the private coaching
// sales'.
class EntranceLeaveService : public members::MemberLeaveAndCoaching
{
public:
    void closeFinishedLeave(Db &store, const QString &day) override;
    bool onLeave(Db &store, const QString &cardCode, const QString &day) override;
    std::optional<members::CoachingCourse> coaching(Db &store, const QString &cardCode, const QString &day) override;
};

} // namespace lumba::customer
