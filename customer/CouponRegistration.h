#pragma once

#include "customer/TicketRows.h"

#include <QString>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::customer {

struct CouponSaveResult
{
    // Dropped: a prepared registration deleted before it was ever stored.
    // Gone: the movement was deleted on another workstation meanwhile.
    enum class Status { Refused, Saved, Deleted, Dropped, Gone };
    Status status = Status::Refused;
    QString message; // the refusal, or "保存成功!"
    // The input a refusal is about, for the focus.
    enum class Field { None, Id, Type, StartDate, EndDate };
    Field field = Field::None;
    CouponMovement movement; // as stored
};

// Registers coupons into the stock of a coupon type ("DJ" movements), and
// changes or deletes registered and scrapped movements. A change or a
// deletion re-checks the movement inside its transaction: one sold, or
// changed to another mode, or deleted on another workstation meanwhile is
// never written. Database failures throw DbError.
class CouponRegistration
{
public:
    CouponRegistration(Db &store, const OperatorSession &op, const Clock &clock);

    // A new registration, not stored: its number ("TQ", the counter the
    // coupon sales share), today, valid for 30 days, 0 coupons.
    CouponMovement prepare();

    // "保存": the checks in order (number, type as shown, both dates as
    // "yyyy-MM-dd"), then the new row stored or the movement's fields
    // changed. A number another row has is refused ("套票编码重复,保存失败!").
    // The count is stored as entered, 0 and below included.
    CouponSaveResult save(const CouponMovement &movement, const QString &typeText);

    // "删除": a prepared row is only dropped; a stored one is deleted while
    // it is a registration or a scrapping.
    CouponSaveResult remove(const CouponMovement &movement);

    static QString notEditableText() { return QStringLiteral("不是正常或报废状态,不能编辑!"); }
    static QString notDeletableText() { return QStringLiteral("不是正常或报废状态,不能删除!"); }

private:
    Db &m_db;
    const OperatorSession &m_op;
    const Clock &m_clock;
};

} // namespace lumba::customer
