#pragma once

#include "customer/TicketCodes.h"
#include "customer/TicketRows.h"

#include <QList>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::customer {

// The upkeep of the ticket (or coupon) types and the items bound to them.
// Each call is one statement or one transaction; database failures throw
// DbError.
class TicketTypes
{
public:
    TicketTypes(Db &store, const Clock &clock, TicketFamily family);

    // The family's types, oldest first (their ids count up).
    QList<TicketType> list();

    // A new type with its defaults and an id drawn from the "Tp" counter,
    // which tickets and coupons share; nothing is stored until it is saved.
    TicketType newType();

    // Stores the type: refused without a name ("请输入类型名称!"; a name of
    // blanks passes); a goods type's value becomes 0 first. Only the
    // columns the window edits are written; a type that another workstation
    // deleted meanwhile is not stored again (false).
    enum class SaveStatus { Saved, NoName, Gone };
    SaveStatus save(TicketType &type);
    static QString refusalText(SaveStatus status);
    // What a type row gets before every post: a goods type keeps no value.
    void qryCheckTypeBeforePost(TicketType &type) const;

    // The items of one list ("P2", "P3", "Q2", "Q3") of a type.
    QList<BoundItem> bound(const QString &typeId, const QString &list);
    // Binds an item into a list at once, whether or not its type is saved
    // yet. Refused without a type id ("请先点击工具栏的新增按钮!") and when
    // the list has the item already ("绑定项目编码重复!").
    enum class BindStatus { Bound, NoType, Duplicate };
    BindStatus bind(const QString &typeId, const QString &list, const QString &itemId, const QString &itemName,
                    const QString &itemKind);
    static QString refusalText(BindStatus status);
    void unbind(const QString &typeId, const QString &list, const QString &itemId);

    // Deletes a type and its bound items in one transaction, refused while
    // a ticket (or coupon movement) of the type exists, also one that
    // another workstation writes at the same moment.
    enum class DeleteStatus { Deleted, InUse };
    DeleteStatus remove(const QString &typeId);

private:
    Db &m_db;
    const Clock &m_clock;
    const FamilyCodes &m_codes;
};

// Holds the type against deletion until the caller's transaction ends:
// whatever writes pieces of a type (tickets, coupon movements) takes it
// first, and so does the deletion of the type.
void lockTicketType(Db &store, const QString &typeId);

} // namespace lumba::customer
