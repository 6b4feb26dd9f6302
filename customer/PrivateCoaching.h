#pragma once

#include "checkout/ShiftHandover.h"
#include "core/Money.h"
#include "core/OperatorDesk.h"
#include "members/EntranceHands.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba::customer {

// A sale of private coaching lessons (JS_XsSelfTeacherLog): a draft
// (isAudit "n") until it is sold ("y"), open while it has not expired and
// lessons are left.
struct CoachingSale
{
    QString OpLsh;
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    QString ClientName;
    QString ItemCode;
    QString ItemName;
    QString ItemTypeFlg;
    QString TeacherCode;
    QString TeacherName;
    Money Number;
    Money Price;
    Money SumMoney;
    Money UseNumber;
    QString isGive;
    QString CreateDate;
    QString Operator;
    QString EndDate;
    QString Memo;
    QString isAudit;
    QString OpenDate;
    QString BanCiName;
    QString Auditor;
    QString DutyCode; // the salesperson's name
    // The moment a new row's key was made from (not stored).
    QDateTime keyMoment;

    bool isSold() const;
};

// A use of lessons of one sale (JS_XfSelfTeacherLog), final once saved.
struct CoachingUse
{
    QString OpLsh;
    QString ParentOpLsh;
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    QString ClientName;
    QString ItemCode;
    QString ItemName;
    QString ItemTypeFlg;
    QString TeacherCode;
    QString TeacherName;
    Money Number;
    QString CreateDate;
    QString Operator;
    QString Memo;
    QString isAudit;
    QDateTime keyMoment;

    bool isAudited() const;
};

// "销售" / "草稿", and "是" / "否" for the yes-no columns.
QString coachingSaleStateText(const QString &isAudit);
QString yesNoText(const QString &flag);

// A coaching item (CY_DishDetail with isSelfTeacher "y").
struct CoachingItem
{
    QString DishSN;
    QString DishName;
    Money Price;
};

// The member card a sale is for, as the head office has it.
struct CoachingCard
{
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    QString ClientName;
};
// The card of that chip or face number (the first in the card store's
// order); none for an empty number. Throws DbError.
std::optional<CoachingCard> lookUpCoachingCard(Db &headOffice, const QString &number);

// The sale dialog's fields as the operator left them.
struct CoachingSaleForm
{
    QString cardText;
    std::optional<CoachingCard> card; // as looked up
    std::optional<CoachingItem> item; // the one shown in the drop-down
    QString teacherCode;
    QString teacherName;
    QString numberText;
    QString priceText;
    QString sumText;
    bool isGive = false;
    QString endDate;
    QString createDate;
    QString dutyName;
    QString operatorName;
    QString memo;
};

// The use dialog's fields: the sales the card lookup loaded (none before a
// lookup) and the one the grid stands on.
struct CoachingUseForm
{
    QString cardText;
    std::optional<QList<CoachingSale>> sales;
    int current = -1;
    QString teacherCode;
    QString teacherName;
    QString numberText;
    QString createDate;
    QString operatorName;
    QString memo;

    const CoachingSale *sale() const;
};

// The searches of the two lists: the days (of EndDate for sales, of
// CreateDate for uses) and the fields, each matched exactly when given.
struct CoachingSearch
{
    QDate from;
    QDate to;
    QString cardFaceId;
    QString itemName;
    QString teacherName;
};

struct CoachingShift
{
    QString businessDate;
    QString shift;
};

struct CoachingSaleResult
{
    bool done = false;
    QString message;
    CoachingSale sale;
};

struct CoachingUseResult
{
    bool done = false;
    QString message;
    CoachingUse use;
    CoachingSale sale; // the sale after the use
};

// Coaching sales on the store: the open ones, the search, the save of a
// draft or a sale (a stored row only while it is still a draft), the
// deletion of a draft. Every method throws DbError.
class CoachingSales
{
public:
    explicit CoachingSales(OperatorDesk desk);

    // The open sales (not expired by the calendar date, lessons left).
    QList<CoachingSale> openSales() const;
    QList<CoachingSale> search(const CoachingSearch &s) const;
    std::optional<CoachingSale> sale(const QString &opLsh) const;
    // The coaching items, by code.
    QList<CoachingItem> items() const;
    // A new draft: today, expiring in 365 days, by the operator.
    CoachingSale newSale() const;

    // Number times price to the cent, as the dialog shows it and the sale
    // keeps it.
    static Money total(Money number, Money price);
    // The form's checks in the dialog's order; the refusal or empty.
    static QString checkForm(const CoachingSaleForm &form);
    // Saves the form over the row (new when adding, else the stored draft,
    // which must still be a draft: "已销售,不能编辑!"); with sell, sold now
    // on the business date and shift, the operator its auditor.
    CoachingSaleResult save(const CoachingSale &row, bool adding, const CoachingSaleForm &form, bool sell,
                            const CoachingShift &shift);
    // Deletes a draft; false when it is sold (or gone).
    bool remove(const QString &opLsh);

    static QStringList voucherLines(const QString &hotelName, const CoachingSaleForm &form, const CoachingSale &sale,
                                    const QString &operatorName);

private:
    Db &m_db;
    OperatorDesk m_desk;
};

// Coaching uses on the store: the uses not yet saved, the search, the
// card's open sales, and the save of a use: the sale's lessons used raised
// by one conditional update that never passes those bought, and the use
// row saved, in one transaction. Every method throws DbError.
class CoachingUses
{
public:
    explicit CoachingUses(OperatorDesk desk);

    QList<CoachingUse> openUses() const;
    QList<CoachingUse> search(const CoachingSearch &s) const;
    // The card's open sales (chip or face number, drafts too), by key.
    QList<CoachingSale> cardSales(const QString &number) const;
    // A new use of 1 lesson, today, by the operator.
    CoachingUse newUse() const;
    // The use drawing on a sale: its card, item and coach.
    static CoachingUse drawingOn(CoachingUse use, const CoachingSale &sale);

    static QString checkForm(const CoachingUseForm &form);
    // Saves the use. Refusals: the form's checks; "已用次数+消费次数不能大于购买次数!"
    // when the sale has fewer lessons left by now; "消费已审核,不能编辑!"
    // when the row was saved meanwhile.
    CoachingUseResult save(const CoachingUse &row, bool adding, const CoachingUseForm &form);
    bool remove(const QString &opLsh);

    static QStringList voucherLines(const QString &hotelName, const CoachingUseResult &result, const QString &operatorName);

private:
    Db &m_db;
    OperatorDesk m_desk;
};

// The first sold course of the card valid on the day with lessons left
// (by expiry, then key), for the member entrance. Throws DbError.
std::optional<members::CoachingCourse> coachingCourseOf(Db &store, const QString &cardCode, const QString &day);

// What the shift handover adds of customer service: the locker-hire money
// and the sold coaching of the business date.
class CustomerHandoverTakings : public checkout::HandoverSideTakings
{
public:
    Money lockerHire(Db &store, const checkout::HandoverFilter &filter) override;
    Money coachingSales(Db &store, const checkout::HandoverFilter &filter) override;
};

} // namespace lumba::customer
