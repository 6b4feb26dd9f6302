/*
 * Prepares, saves and deletes the store's coupon movements in Tq_TaoQuan. prepare fills a new
 * registration with a bill number, the operator and a thirty-day validity. save checks the form,
 * then, in one transaction, confirms the type is a coupon type before inserting or updating.
 * Results carry a status, the movement and a message, or else a refusal naming the field to focus.
 * Only registrations and scrappings may be changed or deleted, and the statements repeat that
 * condition so that a row changed meanwhile is caught.
 */
#include "customer/CouponRegistration.h"

#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "customer/TicketCodes.h"
#include "customer/TicketRegistration.h"
#include "customer/TicketTypes.h"

namespace lumba::customer {

namespace {

using CouponField = CouponSaveResult::Field;

// A refusal leaves the status and the movement at their defaults and names the field to focus, if
// any.
CouponSaveResult couponRefusal(const QString &text, CouponField field = CouponField::None)
{
    CouponSaveResult r;
    r.message = text;
    r.field = field;
    return r;
}

CouponSaveResult couponOutcome(CouponSaveResult::Status status, const CouponMovement &m, const QString &text = {})
{
    CouponSaveResult r;
    r.status = status;
    r.movement = m;
    r.message = text;
    return r;
}

bool movementExists(Db &db, const QString &id)
{
    // Used after a guarded write changed nothing, to tell a row that is still there but no longer
    // editable from one that is gone.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tq_TaoQuan WHERE TaoQuanID = ?"), {id}, 0).toInt() > 0;
}

} // namespace

CouponRegistration::CouponRegistration(Db &store, const OperatorSession &op, const Clock &clock)
    : m_db(store), m_op(op), m_clock(clock)
{
}

CouponMovement CouponRegistration::prepare()
{
    const QDate today = m_clock.today();
    CouponMovement m;
    m.TaoQuanID = GetBillNo(m_db, m_clock, QStringLiteral("TQ"));
    m.CreateDateTime = today.toString(QStringLiteral("yyyy-MM-dd"));
    m.StartDateTime = m.CreateDateTime;
    // The validity runs from today to thirty days later, both as "yyyy-MM-dd".
    m.EndDateTime = today.addDays(30).toString(QStringLiteral("yyyy-MM-dd"));
    m.OpMode = CouponOpMode::Registered;
    m.Operator = m_op.employeName();
    // The hotel number comes from the sys_system row whose MokuanID is 'SN'.
    m.HotelID = m_db.scalar(QStringLiteral("SELECT HotelID FROM sys_system WHERE MokuanID = 'SN'")).toString();
    m.isNew = true;
    return m;
}

CouponSaveResult CouponRegistration::save(const CouponMovement &in, const QString &typeText)
{
    // A stored movement whose mode is not editable is refused before any field is checked.
    if (!in.isNew && !CouponOpMode::isEditable(in.OpMode))
        return couponRefusal(notEditableText());
    if (in.TaoQuanID.trimmed().isEmpty())
        return couponRefusal(QStringLiteral("请输入套票编号!"), CouponField::Id);
    if (typeText.trimmed().isEmpty() || in.CheckTypeID.trimmed().isEmpty())
        return couponRefusal(QStringLiteral("请选择套票类型!"), CouponField::Type);
    // The length check comes first, so a blank or short date asks for input, and only a
    // ten-character text that isDateText rejects is reported as incorrect.
    if (in.StartDateTime.trimmed().size() != 10)
        return couponRefusal(QStringLiteral("请输入开始日期!"), CouponField::StartDate);
    if (in.EndDateTime.trimmed().size() != 10)
        return couponRefusal(QStringLiteral("请输入结束日期!"), CouponField::EndDate);
    if (!isDateText(in.StartDateTime.trimmed()))
        return couponRefusal(QStringLiteral("开始日期输入不正确!"), CouponField::StartDate);
    if (!isDateText(in.EndDateTime.trimmed()))
        return couponRefusal(QStringLiteral("结束日期输入不正确!"), CouponField::EndDate);

    CouponMovement m = in;
    m.TaoQuanID = m.TaoQuanID.trimmed();
    m.CheckTypeID = m.CheckTypeID.trimmed();
    m.StartDateTime = m.StartDateTime.trimmed();
    m.EndDateTime = m.EndDateTime.trimmed();
    const FamilyCodes &codes = familyCodes(TicketFamily::Coupon);
    // The type's lock, its check and the write share this transaction; a return before the commit
    // leaves nothing committed.
    Db::Transaction tx(m_db);
    // The type is held against its deletion; one deleted meanwhile takes
    // no coupons.
    lockTicketType(m_db, m.CheckTypeID);
    // The type must still exist and be one of the coupon family's cash, goods or discount kinds.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType WHERE CheckTypeID = ? AND IsSystem IN (?, ?, ?)"),
                    {m.CheckTypeID, codes.cash, codes.goods, codes.discount}, 0)
            .toInt()
        == 0)
        return couponRefusal(QStringLiteral("请选择套票类型!"), CouponField::Type);

    if (m.isNew) {
        // The mode is always written as Registered and the Status as '0', whatever the movement
        // held.
        const int added = m_db.execAffected(
            QStringLiteral("INSERT INTO Tq_TaoQuan (TaoQuanID, CheckTypeID, StartDateTime, EndDateTime, Number, OpMode, Status, "
                           "Operator, CreateDateTime, HotelID, isTransfer, Memo) VALUES (?, ?, ?, ?, ?, ?, '0', ?, ?, ?, 'n', ?) "
                           "ON CONFLICT (TaoQuanID) DO NOTHING"),
            {m.TaoQuanID, m.CheckTypeID, m.StartDateTime, m.EndDateTime, m.Number, CouponOpMode::Registered, m.Operator,
             m.CreateDateTime, m.HotelID, m.Memo});
        // ON CONFLICT DO NOTHING turns a number already used into zero rows, which is reported as
        // a duplicate on the Id field.
        if (added == 0)
            return couponRefusal(QStringLiteral("套票编码重复,保存失败!"), CouponField::Id);
        m.OpMode = CouponOpMode::Registered;
    } else {
        // Only a registration or a scrapping that is still one is changed.
        const int changed = m_db.execAffected(
            QStringLiteral("UPDATE Tq_TaoQuan SET CheckTypeID = ?, StartDateTime = ?, EndDateTime = ?, Number = ?, Memo = ?, "
                           "isTransfer = 'n' WHERE TaoQuanID = ? AND OpMode IN (?, ?)"),
            {m.CheckTypeID, m.StartDateTime, m.EndDateTime, m.Number, m.Memo, m.TaoQuanID, CouponOpMode::Registered,
             CouponOpMode::Scrapped});
        // Zero rows means either that the row's mode is now something other than registered or
        // scrapped, or that the row was deleted.
        if (changed == 0) {
            if (movementExists(m_db, m.TaoQuanID))
                return couponRefusal(notEditableText());
            return couponOutcome(CouponSaveResult::Status::Gone, m, QStringLiteral("该套券已被删除,保存失败!"));
        }
    }
    tx.commit();
    // isNew is cleared so that a later save of the returned movement updates the row instead of
    // inserting it.
    m.isNew = false;
    return couponOutcome(CouponSaveResult::Status::Saved, m, QStringLiteral("保存成功!"));
}

CouponSaveResult CouponRegistration::remove(const CouponMovement &m)
{
    // A movement that was never saved is dropped without touching the database.
    if (m.isNew)
        return couponOutcome(CouponSaveResult::Status::Dropped, m);
    if (!CouponOpMode::isEditable(m.OpMode))
        return couponRefusal(notDeletableText());
    Db::Transaction tx(m_db);
    const int removed = m_db.execAffected(QStringLiteral("DELETE FROM Tq_TaoQuan WHERE TaoQuanID = ? AND OpMode IN (?, ?)"),
                                          {m.TaoQuanID, CouponOpMode::Registered, CouponOpMode::Scrapped});
    // Zero rows with the row still present means its mode changed since it was read; zero rows
    // with the row gone is reported as Gone.
    if (removed == 0 && movementExists(m_db, m.TaoQuanID))
        return couponRefusal(notDeletableText());
    tx.commit();
    return couponOutcome(removed > 0 ? CouponSaveResult::Status::Deleted : CouponSaveResult::Status::Gone, m);
}

} // namespace lumba::customer
