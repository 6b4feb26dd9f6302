#pragma once

#include "core/Money.h"
#include "hr/HrBills.h"
#include "hr/HrRows.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::hr {

// One award or penalty bill (HR_AwardPunish).
struct AwardBill
{
    QString JcLsh;
    QString EmployeSN;
    QString EmployeName;
    QString HotelID;
    QString DepartmentSN;
    QString DepartmentName;
    QString jcType = QStringLiteral("奖励");
    Money JcMoney;
    QString jcTitle;
    QString memo; // rich text
    QString jcDate;
    QString Assessor;
    QString JcMode = QStringLiteral("立即发放");
    QString AccountID;
    QString AccountName;
    QString KeMuID;
    QString KeMuName;
    QString ZhaiYaoID;
    QString ZhaiYaoName;
    QString CheckTypeID = QStringLiteral("XianJin");
    QString CheckTypeName = QStringLiteral("现金");
    QString Operator;
    QString CreateDate;
    bool isAudit = false;

    bool isPenalty() const { return jcType == QStringLiteral("惩罚"); }
    bool paidNow() const { return JcMode == QStringLiteral("立即发放"); }
};

namespace AwardKind {
inline const QString Award = QStringLiteral("奖励");
inline const QString Penalty = QStringLiteral("惩罚");
inline const QString PaidNow = QStringLiteral("立即发放");
inline const QString IntoWages = QStringLiteral("计入工资");
} // namespace AwardKind

// A cash account as the award editor lists them.
struct CashAccount
{
    QString AccountID;
    QString AccountName;
};

// Who approves: the operator whose store and name go on the finance rows.
struct Approver
{
    QString hotelId;
    QString hotelName;
    QString name;
};

// Awards and penalties. A bill paid now ("立即发放") moves money when it is
// approved: a penalty into the bill's cash account, an award out of it,
// with an income and expense record and the journal row, all in the
// approval's transaction. DbError reaches the caller.
class AwardBills
{
public:
    AwardBills(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    static QString keyOf(const AwardBill &b) { return b.JcLsh; }

    // A new bill: its number (HotelID + "JC"), an award paid now in cash
    // on the award subject, entered and approved by the operator today.
    AwardBill newBill(const QString &hotelId, const QString &operatorName);
    static void takeEmployee(AwardBill &bill, const BillEmployee &e);
    // The type and the subject that goes with it.
    static void setType(AwardBill &bill, const QString &jcType);
    // The subject of an award or a penalty.
    static QString subjectId(bool penalty);
    static QString subjectName(bool penalty);

    // An amount as typed: at most two decimals, a sign allowed, an empty
    // text 0; nothing for anything else.
    static std::optional<Money> parseAmount(const QString &text);
    // The checks of 暂存 and 审核 in their order.
    static Refusal check(const AwardBill &bill);

    QList<AwardBill> list(const SqlFilter &filter);
    // The bills approved (jcDate) in the day's month.
    QList<AwardBill> month(const QDate &day);
    std::optional<AwardBill> find(const QString &jcLsh);
    // The cash accounts by AccountID.
    QList<CashAccount> accounts();

    // Saves a draft after the checks; an existing bill only while unapproved.
    BillWrite saveDraft(const AwardBill &bill, bool isNew, Refusal *refusal = nullptr);
    // Approves the bill once, in one transaction: the bill (inserted when
    // new, else claimed while unapproved, with its pending edits), and for a
    // bill paid now the account movement, its journal row and the record.
    // Any failure rolls all of it back (DbError).
    BillWrite approve(const AwardBill &bill, bool isNew, const Approver &by, Refusal *refusal = nullptr);
    BillWrite remove(const QString &jcLsh);

private:
    void postPayment(const AwardBill &bill, const Approver &by);

    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::hr
