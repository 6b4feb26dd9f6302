/*
 * Maintains locker types (CY_CabinetType) and lockers (CY_CabinetDetail) through two static
 * RowTable descriptions that map columns to row fields. Lockers reads lists by type, builds blank
 * rows for the editor, checks the required name or code, and saves or deletes rows. Saving a type
 * also copies its name onto every locker of that type. A type that still has lockers is refused
 * removal.
 */
#include "frontdesk/Lockers.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "frontdesk/RowTable.h"

namespace lumba::frontdesk {

namespace {

const RowTable<LockerTypeRow> &typeTable()
{
    using R = LockerTypeRow;
    // Built once on first use and shared by every Lockers object. The second list pairs isTransfer
    // and isBackup with "n".
    static const RowTable<R> t(QStringLiteral("CY_CabinetType"),
                               {{QStringLiteral("CabinetTypeID"), &R::CabinetTypeID},
                                {QStringLiteral("CabinetTypeName"), &R::CabinetTypeName}},
                               {{QStringLiteral("isTransfer"), QStringLiteral("n")},
                                {QStringLiteral("isBackup"), QStringLiteral("n")}});
    return t;
}

// The hire and status columns are customer service's: read, never written
// by an edit here (a new locker gets them from the table's defaults).
const RowTable<LockerRow> &lockerTable()
{
    using R = LockerRow;
    static const RowTable<R> t(QStringLiteral("CY_CabinetDetail"),
                               {{QStringLiteral("CabinetCode"), &R::CabinetCode},
                                {QStringLiteral("CabinetTypeID"), &R::CabinetTypeID},
                                {QStringLiteral("CabinetTypeName"), &R::CabinetTypeName},
                                {QStringLiteral("CardCode"), &R::CardCode, false},
                                {QStringLiteral("StartDate"), &R::StartDate, false},
                                {QStringLiteral("EndDate"), &R::EndDate, false},
                                {QStringLiteral("Status"), &R::Status, false},
                                {QStringLiteral("Memo"), &R::Memo},
                                {QStringLiteral("isStop"), &R::isStop}},
                               {{QStringLiteral("isTransfer"), QStringLiteral("n")},
                                {QStringLiteral("isBackup"), QStringLiteral("n")}});
    return t;
}

} // namespace

Lockers::Lockers(Db &db) : m_db(db) {}

QList<LockerTypeRow> Lockers::types()
{
    return typeTable().select(m_db, QStringLiteral("ORDER BY CabinetTypeID"));
}

QList<LockerRow> Lockers::lockersOf(const QString &cabinetTypeId)
{
    return lockerTable().select(m_db, QStringLiteral("WHERE CabinetTypeID = ? ORDER BY CabinetCode"), {cabinetTypeId});
}

LockerTypeRow Lockers::newType() const
{
    // A new type gets a fresh GUID key and an empty name, which checkType refuses until a name is
    // typed.
    return {NewGuidKey(), QString()};
}

LockerRow Lockers::newLocker(const LockerTypeRow &type)
{
    LockerRow r;
    // The type's name is copied onto the locker row, since CY_CabinetDetail holds the type name
    // alongside its id.
    r.CabinetTypeID = type.CabinetTypeID;
    r.CabinetTypeName = type.CabinetTypeName;
    return r;
}

Refusal Lockers::checkType(const LockerTypeRow &type)
{
    if (type.CabinetTypeName.trimmed().isEmpty())
        return {QStringLiteral("请输入储物柜类型!"), QStringLiteral("提示")};
    return {};
}

Refusal Lockers::checkLocker(const LockerRow &locker)
{
    if (locker.CabinetCode.trimmed().isEmpty())
        return {QStringLiteral("请输入储物柜编号!"), QStringLiteral("提示")};
    return {};
}

void Lockers::saveType(const LockerTypeRow &type, bool inserting)
{
    Db::Transaction tx(m_db);
    if (inserting)
        typeTable().insert(m_db, type);
    else if (typeTable().update(m_db, type, QStringLiteral("CabinetTypeID"), type.CabinetTypeID) == 0)
        throw DbError(QStringLiteral("CY_CabinetType: the type %1 no longer exists").arg(type.CabinetTypeID));
    // Renaming a type rewrites the stored type name on all its lockers in the same transaction, so
    // the lockers always show the type's current name.
    m_db.exec(QStringLiteral("UPDATE CY_CabinetDetail SET CabinetTypeName = ? WHERE CabinetTypeID = ?"),
              {type.CabinetTypeName, type.CabinetTypeID});
    tx.commit();
}

void Lockers::saveLocker(const LockerRow &locker, bool inserting, const QString &oldCode)
{
    LockerRow r = locker;
    // The code is trimmed before it is written, as checkLocker judges it.
    r.CabinetCode = r.CabinetCode.trimmed();
    if (inserting)
        lockerTable().insert(m_db, r);
    else if (lockerTable().update(m_db, r, QStringLiteral("CabinetCode"), oldCode) == 0)
        throw DbError(QStringLiteral("CY_CabinetDetail: the locker %1 no longer exists").arg(oldCode));
}

Refusal Lockers::removeType(const QString &cabinetTypeId)
{
    // Deletion is refused while any locker of the type exists, whatever its status.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CabinetDetail WHERE CabinetTypeID = ?"), {cabinetTypeId}).toInt() > 0)
        return {QStringLiteral("请先删除该类下的明细!"), QStringLiteral("提示")};
    m_db.exec(QStringLiteral("DELETE FROM CY_CabinetType WHERE CabinetTypeID = ?"), {cabinetTypeId});
    return {};
}

void Lockers::removeLocker(const QString &cabinetCode)
{
    m_db.exec(QStringLiteral("DELETE FROM CY_CabinetDetail WHERE CabinetCode = ?"), {cabinetCode});
}

} // namespace lumba::frontdesk
