#pragma once

#include "customer/CustomerRecords.h"
#include "members/HeadOfficeDb.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class CrossDbTransaction;
class OperatorSession;
} // namespace lumba

namespace lumba::customer {

// A complaint or a return visit (Cs_ClientPlaintVisiter, head office).
struct Complaint
{
    QString OpLsh; // empty until the new entry is first saved
    QString CpTypeID; // "投诉" or "回访"
    QString CardFaceID;
    QString CardCode;
    QString CardGroupID;
    QString ClientName;
    QString Phone;
    QString WaiterCode;
    QString WaiterName;
    QString Title;
    QString Content; // rich text (HTML)
    QString isAudit; // "n" open, "y" handled
    QString Auditor;
    QString AuditDate;
    QString Memo;
    QString Operator;
    QString CreateDate;
    QDateTime keyMoment; // the moment the new entry was begun (not stored)

    bool isStored() const { return !OpLsh.isEmpty(); }
    bool isHandled() const;
};

// The kinds of entry the record window offers.
QStringList complaintTypes();

// Complaints and return visits on the head office, which every store of a
// group shares. Every method throws DbError.
class Complaints
{
public:
    Complaints(members::HeadOfficeDb headOffice, const Clock &clock, const OperatorSession &session)
        : m_ho(std::move(headOffice)), m_clock(clock), m_session(session)
    {
    }

    // The open entries, by date.
    QList<Complaint> openEntries() const;
    // Open and handled alike.
    QList<Complaint> search(const RecordSearch &search) const;
    // A new complaint, open, registered today by the operator.
    Complaint newComplaint() const;
    // The customer and the title are needed: the refusal, or empty.
    static QString check(const Complaint &c);
    // Stores the entry (a new one under a key of its moment, unique also
    // when two workstations begin one in the same millisecond); the entry
    // as stored. A refused entry is returned with the message and nothing
    // written.
    struct Saved
    {
        QString message;
        Complaint entry;
        bool saved() const { return message.isEmpty(); }
    };
    Saved save(const Complaint &c) const;
    bool remove(const QString &opLsh) const;

private:
    QList<Complaint> rows(const QString &where, const QVariantList &params) const;
    QString table() const { return m_ho.table(QStringLiteral("Cs_ClientPlaintVisiter")); }

    members::HeadOfficeDb m_ho;
    const Clock &m_clock;
    const OperatorSession &m_session;
};

// The complaints the front desk's console kept on the store before the
// table was the head office's: moved into the head office's table (their
// numbered keys kept as text) and the store's copy dropped, in the given
// unit of work. The number of entries moved; none when the store has no
// such copy. Throws DbError.
int moveStoreComplaints(CrossDbTransaction &work);
// Whether the store still holds such a copy.
bool storeHoldsComplaints(Db &store);

} // namespace lumba::customer
