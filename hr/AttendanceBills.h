#pragma once

#include "hr/HrBills.h"
#include "hr/HrRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::hr {

// A hand-written punch (KQ_HandWrite): a punch the employee missed on the
// time clock. Once approved the daily attendance counts QkDate and QkTime
// as one of his punches.
struct HandWriteBill
{
    QString OpLsh;
    QString EmployeSN;
    QString EmployeName;
    QString HotelID;
    QString DepartmentSN;
    QString DepartmentName;
    QString QkTypeID;
    QString QkDate; // "yyyy-MM-dd" as typed
    QString QkTime; // "HH:mm" as typed
    QString memo;
    QString CreateDate;
    QString Operator;
    bool isAudit = false;
    QString Auditor;
    QString AuditDate;
};

// An overtime bill (KQ_OverTime): extra time on a date, from start to end
// within the day.
struct OverTimeBill
{
    QString OpLsh;
    QString EmployeSN;
    QString EmployeName;
    QString HotelID;
    QString DepartmentSN;
    QString DepartmentName;
    QString JbTypeID;
    QString JbDate;
    QString JbStartTime;
    QString JbEndTime;
    QString memo;
    int TaoPiaoNumber = 0;
    QString CreateDate;
    QString Operator;
    bool isAudit = false;
    QString Auditor;
    QString AuditDate;
};

// The kinds a bill is of; the attendance treats the punch kinds alike.
const QStringList &handWriteKinds(); // 正常签卡, 外出签卡, 模拟打卡
const QStringList &overTimeKinds();  // 普通加班, 休息日加班, 节假日加班

// The hand-punch and overtime bills, one logic for both: a new bill with
// its number (HotelID + "QK" or "JB"), the save checks, the lists, the save
// of an unapproved bill, the approval once and the delete of an unapproved
// bill. Every write is one statement conditional on the bill's state; a
// bill approved or deleted meanwhile on another workstation is reported,
// never written over. DbError reaches the caller.
template <typename Bill>
class AttendanceBills
{
public:
    AttendanceBills(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    static QString keyOf(const Bill &b) { return b.OpLsh; }

    // A new bill of today, proposing this minute, by the operator.
    Bill newBill(const QString &hotelId, const QString &operatorName);
    static void takeEmployee(Bill &bill, const BillEmployee &e);

    // The save checks in their order; the first failure wins, with its title.
    static Refusal check(const Bill &bill);

    // The bills matching the condition (the query panel's), by their date.
    QList<Bill> list(const SqlFilter &filter);
    // The bills dated in the day's month ("-01" to "-31").
    QList<Bill> month(const QDate &day);
    std::optional<Bill> find(const QString &opLsh);

    // Saves the bill after the checks: a new bill is inserted, an existing
    // one changed only while unapproved.
    BillWrite save(const Bill &bill, bool isNew, Refusal *refusal = nullptr);
    // Approves the bill once; with pending edits they pass the save checks
    // and are written with the approval. The approver and today go on it.
    BillWrite approve(const Bill &bill, bool withEdits, const QString &auditor, Refusal *refusal = nullptr);
    // Deletes the bill while it is unapproved.
    BillWrite remove(const QString &opLsh);

private:
    Db &m_db;
    const Clock &m_clock;
};

extern template class AttendanceBills<HandWriteBill>;
extern template class AttendanceBills<OverTimeBill>;
using HandWriteBills = AttendanceBills<HandWriteBill>;
using OverTimeBills = AttendanceBills<OverTimeBill>;

} // namespace lumba::hr
