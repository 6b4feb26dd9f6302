/*
 * Maintains one family's ticket or coupon types, together with the items bound into a type's lists
 * in TPQ_BindItem. The family's three IsSystem codes come from familyCodes and restrict every
 * query and write on CW_CheckoutType. save tries an update first and inserts only for a type that
 * newType drew, so a type deleted elsewhere is reported rather than recreated. remove, like every
 * writer of a type's pieces, takes lockTicketType inside its transaction, which serialises the
 * in-use check against new tickets or movements.
 */
#include "customer/TicketTypes.h"

#include "core/BillNo.h"
#include "core/Db.h"

#include <QSqlRecord>

namespace lumba::customer {

void lockTicketType(Db &store, const QString &typeId)
{
    // The key is trimmed and upper-cased, so " tp01" and "TP01" contend for the same lock.
    store.lockUntilCommit(QStringLiteral("ticket type ") + typeId.trimmed().toUpper());
}

TicketTypes::TicketTypes(Db &store, const Clock &clock, TicketFamily family)
    : m_db(store), m_clock(clock), m_codes(familyCodes(family))
{
}

QList<TicketType> TicketTypes::list()
{
    QList<TicketType> out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT CheckTypeID, CheckTypeName, IsSystem, SaleValue, CheckValue, isStop "
                                                        "FROM CW_CheckoutType WHERE IsSystem IN (?, ?, ?) ORDER BY CheckTypeID"),
                                         {m_codes.cash, m_codes.goods, m_codes.discount})) {
        TicketType t;
        t.CheckTypeID = r.value(0).toString();
        t.CheckTypeName = r.value(1).toString();
        // IsSystem is normalised so that callers can compare it directly with the family's codes.
        t.IsSystem = r.value(2).toString().trimmed().toUpper();
        t.SaleValue = Money::fromVariant(r.value(3));
        t.CheckValue = Money::fromVariant(r.value(4));
        t.isStop = r.value(5).toString().trimmed();
        out << t;
    }
    return out;
}

TicketType TicketTypes::newType()
{
    TicketType t;
    // The id is drawn at once, before anything is saved.
    t.CheckTypeID = GetBillNo(m_db, m_clock, QStringLiteral("Tp"));
    t.IsSystem = m_codes.cash;
    t.isStop = QStringLiteral("n");
    t.isNew = true;
    return t;
}

QString TicketTypes::refusalText(SaveStatus status)
{
    switch (status) {
    case SaveStatus::NoName:
        return QStringLiteral("请输入类型名称!");
    case SaveStatus::Gone:
        return QStringLiteral("保存失败!");
    case SaveStatus::Saved:
        break;
    }
    return {};
}

void TicketTypes::qryCheckTypeBeforePost(TicketType &type) const
{
    // Only goods types lose their CheckValue; cash and discount types keep it.
    if (type.IsSystem == m_codes.goods)
        type.CheckValue = Money();
}

TicketTypes::SaveStatus TicketTypes::save(TicketType &type)
{
    if (type.CheckTypeName.isEmpty())
        return SaveStatus::NoName;
    qryCheckTypeBeforePost(type);
    // A blank stop flag is stored as "n", and the trimmed value is written back to the type after
    // the save.
    const QString stop = type.isStop.trimmed().isEmpty() ? QStringLiteral("n") : type.isStop.trimmed();
    Db::Transaction tx(m_db);
    const int changed = m_db.execAffected(
        QStringLiteral("UPDATE CW_CheckoutType SET CheckTypeName = ?, IsSystem = ?, SaleValue = ?, CheckValue = ?, isStop = ?, "
                       "isTransfer = 'n' WHERE CheckTypeID = ? AND IsSystem IN (?, ?, ?)"),
        {type.CheckTypeName, type.IsSystem, QVariant::fromValue(type.SaleValue), QVariant::fromValue(type.CheckValue), stop, type.CheckTypeID,
         m_codes.cash, m_codes.goods, m_codes.discount});
    // No row changed means the id is absent from this family: a new type is inserted, while an old
    // one was deleted elsewhere and is reported without writing.
    if (changed == 0) {
        if (!type.isNew)
            return SaveStatus::Gone;
        // A family without a backup flag stores NULL in isBackup; ToRmbRate starts at 1.
        m_db.exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, IsSystem, SaleValue, CheckValue, "
                                 "ToRmbRate, isStop, Memo, isTransfer, isBackup) VALUES (?, ?, ?, ?, ?, 1, ?, '', 'n', ?)"),
                  {type.CheckTypeID, type.CheckTypeName, type.IsSystem, QVariant::fromValue(type.SaleValue), QVariant::fromValue(type.CheckValue), stop,
                   m_codes.newBackupFlag.isEmpty() ? QVariant() : QVariant(m_codes.newBackupFlag)});
    }
    tx.commit();
    // The type is marked stored only after commit, so a later save takes the update path.
    type.isNew = false;
    type.isStop = stop;
    return SaveStatus::Saved;
}

QList<BoundItem> TicketTypes::bound(const QString &typeId, const QString &list)
{
    QList<BoundItem> out;
    // Items come grouped by their kind flag, then ordered by id.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT BindItemID, BindItemName, BindItemTypeFlag FROM TPQ_BindItem "
                                                        "WHERE CheckTypeID = ? AND IsSystem = ? ORDER BY BindItemTypeFlag, BindItemID"),
                                         {typeId, list})) {
        BoundItem b;
        b.CheckTypeID = typeId;
        b.IsSystem = list;
        b.BindItemID = r.value(0).toString();
        b.BindItemName = r.value(1).toString();
        b.BindItemTypeFlag = r.value(2).toString();
        out << b;
    }
    return out;
}

QString TicketTypes::refusalText(BindStatus status)
{
    switch (status) {
    case BindStatus::NoType:
        return QStringLiteral("请先点击工具栏的新增按钮!");
    case BindStatus::Duplicate:
        return QStringLiteral("绑定项目编码重复!");
    case BindStatus::Bound:
        break;
    }
    return {};
}

TicketTypes::BindStatus TicketTypes::bind(const QString &typeId, const QString &list, const QString &itemId,
                                          const QString &itemName, const QString &itemKind)
{
    // A blank type id is refused; the ids and the kind are stored trimmed, the name as given.
    if (typeId.trimmed().isEmpty())
        return BindStatus::NoType;
    // The list's key refuses the item a second time; the refusal leaves no
    // failed statement behind.
    const int added = m_db.execAffected(QStringLiteral("INSERT INTO TPQ_BindItem (CheckTypeID, IsSystem, BindItemID, BindItemName, "
                                                       "BindItemTypeFlag) VALUES (?, ?, ?, ?, ?) "
                                                       "ON CONFLICT (CheckTypeID, IsSystem, BindItemID) DO NOTHING"),
                                        {typeId.trimmed(), list, itemId.trimmed(), itemName, itemKind.trimmed()});
    // An insert that adds no row was skipped by the conflict clause.
    return added > 0 ? BindStatus::Bound : BindStatus::Duplicate;
}

void TicketTypes::unbind(const QString &typeId, const QString &list, const QString &itemId)
{
    m_db.exec(QStringLiteral("DELETE FROM TPQ_BindItem WHERE CheckTypeID = ? AND IsSystem = ? AND BindItemID = ?"),
              {typeId, list, itemId});
}

TicketTypes::DeleteStatus TicketTypes::remove(const QString &typeId)
{
    Db::Transaction tx(m_db);
    // The lock comes before the count, so a writer of pieces that also takes it either finishes
    // first and is counted, or waits until this deletion ends.
    lockTicketType(m_db, typeId);
    // The pieces table is the family's own (tickets or coupon movements); returning InUse skips
    // the commit.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CheckTypeID = ?").arg(m_codes.pieces), {typeId}, 0).toInt() > 0)
        return DeleteStatus::InUse;
    // Bound items are deleted first, then the type row, limited to this family's codes.
    m_db.exec(QStringLiteral("DELETE FROM TPQ_BindItem WHERE CheckTypeID = ?"), {typeId});
    m_db.exec(QStringLiteral("DELETE FROM CW_CheckoutType WHERE CheckTypeID = ? AND IsSystem IN (?, ?, ?)"),
              {typeId, m_codes.cash, m_codes.goods, m_codes.discount});
    tx.commit();
    return DeleteStatus::Deleted;
}

} // namespace lumba::customer
