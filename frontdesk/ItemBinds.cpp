/*
 * Keeps the items bound to an owner item in CY_ItemBindDetail: it reads an owner's rows, builds
 * new rows from the item picker's choice, and stores the pending rows in one transaction, refusing
 * a row that would bind the same item twice. The column map in bindTable drives every select,
 * insert and update, so a new field of ItemBindRow is read and written only once it is listed
 * there. The caption functions turn stored codes into the texts the window shows, and pass unknown
 * codes through unchanged. A caller loads rows, edits them in memory, posts them, then rereads
 * them.
 */
#include "frontdesk/ItemBinds.h"
#include "core/Db.h"
#include "frontdesk/ItemPicker.h"
#include "frontdesk/RowTable.h"

namespace lumba::frontdesk {

namespace {

// Built once on first use, as a function-local static, and shared by every later select, insert
// and update.
const RowTable<ItemBindRow> &bindTable()
{
    using R = ItemBindRow;
    static const RowTable<R> t(QStringLiteral("CY_ItemBindDetail"),
                               {{QStringLiteral("RowID"), &R::RowID, false},
                                {QStringLiteral("ItemCode"), &R::ItemCode},
                                {QStringLiteral("ItemTypeFlag"), &R::ItemTypeFlag},
                                {QStringLiteral("BindItemID"), &R::BindItemID},
                                {QStringLiteral("BindItemName"), &R::BindItemName},
                                {QStringLiteral("BindItemTypeFlag"), &R::BindItemTypeFlag},
                                {QStringLiteral("UnitID"), &R::UnitID},
                                {QStringLiteral("BindNumber"), &R::BindNumber},
                                {QStringLiteral("BindPrice"), &R::BindPrice},
                                {QStringLiteral("BindOpFlag"), &R::BindOpFlag},
                                {QStringLiteral("MokuanID"), &R::MokuanID},
                                {QStringLiteral("HotelID"), &R::HotelID}});
    return t;
}

} // namespace

// The commission mode is trimmed and upper-cased before comparing, so " xs" counts as XS. Example:
// a NOR owner with mode "xm" gets Give, Cancel and Sale; a WAT owner gets Give and Sale whatever
// its mode.
QStringList bindOperations(const QString &ownerKind, const QString &isPercent)
{
    const QString mode = isPercent.trimmed().toUpper();
    if (ownerKind == orders::ItemKind::Service && (mode == QLatin1String("XM") || mode == QLatin1String("XS")))
        return {QStringLiteral("Give"), QStringLiteral("Cancel"), QStringLiteral("Sale")};
    return {QStringLiteral("Give"), QStringLiteral("Sale")};
}

QString bindOperationCaption(const QString &op)
{
    // Compared without regard to case, so a stored "give" maps to the same caption; any other code
    // is shown as it is.
    if (op.compare(QLatin1String("Give"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("赠送");
    if (op.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("减少");
    if (op.compare(QLatin1String("Sale"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("销售");
    return op;
}

QString bindKindCaption(const QString &kind)
{
    if (kind == orders::ItemKind::Service)
        return QStringLiteral("普通项目");
    if (kind == orders::ItemKind::Goods)
        return QStringLiteral("库存项目");
    return kind;
}

// Sorting by RowID gives the rows in the order they were stored.
QList<ItemBindRow> loadBindRows(Db &db, const QString &ownerCode, const QString &ownerKind)
{
    return bindTable().select(db, QStringLiteral("WHERE ItemCode = ? AND ItemTypeFlag = ? ORDER BY RowID"),
                              {ownerCode, ownerKind});
}

// BindNumber, BindPrice, BindOpFlag and MokuanID keep the defaults of ItemBindRow; RowID stays 0,
// which marks the row as not stored.
ItemBindRow newBindRow(const QString &ownerCode, const QString &ownerKind, const QString &itemId,
                       const QString &itemName, const QString &itemKind, const QString &unitId, const QString &hotelId)
{
    ItemBindRow r;
    r.ItemCode = ownerCode;
    r.ItemTypeFlag = ownerKind;
    r.BindItemID = itemId;
    r.BindItemName = itemName;
    r.BindItemTypeFlag = itemKind;
    r.UnitID = unitId;
    r.HotelID = hotelId;
    return r;
}

bool hasPendingBindRows(const QList<ItemBindRow> &rows)
{
    for (const ItemBindRow &r : rows)
        if (r.RowID == 0 || r.changed)
            return true;
    return false;
}

// Rows already stored, unchanged and under this owner are skipped; every other row is first moved
// under ownerCode, so a stored row read under another code is updated to this owner.
int postBindRows(Db &db, QList<ItemBindRow> &rows, const QString &ownerCode)
{
    Db::Transaction tx(db);
    for (int i = 0; i < rows.size(); ++i) {
        ItemBindRow &r = rows[i];
        if (r.RowID != 0 && !r.changed && r.ItemCode == ownerCode)
            continue;
        r.ItemCode = ownerCode;
        // Counts other stored rows with the same owner, owner kind, bound item and bound kind.
        // Rows earlier in this loop are already written, so two list rows binding the same item
        // are caught too: binding item A twice returns the index of the second.
        const int twins = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_ItemBindDetail WHERE ItemCode = ? "
                                                   "AND ItemTypeFlag = ? AND BindItemID = ? AND BindItemTypeFlag = ? "
                                                   "AND RowID <> ?"),
                                    {r.ItemCode, r.ItemTypeFlag, r.BindItemID, r.BindItemTypeFlag, r.RowID})
                              .toInt();
        // Returning here skips the commit, and rows before index i keep the ItemCode set above in
        // memory.
        if (twins > 0)
            return i;
        if (r.RowID == 0)
            bindTable().insert(db, r);
        else
            bindTable().update(db, r, QStringLiteral("RowID"), r.RowID);
    }
    tx.commit();
    return -1;
}

// Runs on its own, outside any transaction opened in this file.
void deleteBindRow(Db &db, int rowId)
{
    db.exec(QStringLiteral("DELETE FROM CY_ItemBindDetail WHERE RowID = ?"), {rowId});
}

} // namespace lumba::frontdesk
