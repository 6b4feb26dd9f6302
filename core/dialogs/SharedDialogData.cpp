/*
 * Reads and writes the database data behind shared dialogs: the give and cancel reasons, the
 * cashier shifts, a settled bill's fees, and the name items kept in HR_InitData. Each call runs
 * its own statements through Db, and nothing is cached between calls.
 */
#include "core/dialogs/SharedDialogData.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "core/PinyinCode.h"

#include <algorithm>

namespace lumba::SharedDialogData {

static QStringList firstColumn(Db &db, const QString &sql)
{
    // The first column of each row as text, in the query's order.
    QStringList out;
    for (const QSqlRecord &r : db.rows(sql))
        out << r.value(0).toString();
    return out;
}

QStringList giveReasons(Db &db)
{
    return firstColumn(db, QStringLiteral("SELECT GiveReasonName FROM Sys_GiveReason ORDER BY GiveReasonID"));
}

QStringList cancelReasons(Db &db)
{
    return firstColumn(db, QStringLiteral("SELECT cancelReason FROM Sys_CanReason ORDER BY ReasonID"));
}

QList<Shift> cashierShifts(Db &db)
{
    QList<Shift> out;
    // Only the shifts of module 'SN', ordered by ShowOrder and then by BanCiID.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT BanCiID, BanCiName, StartTime, EndTime FROM Sys_BanCi "
                                                      "WHERE MokuanID = 'SN' ORDER BY ShowOrder, BanCiID")))
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()});
    return out;
}

int findShift(const QList<Shift> &shifts, const QString &name)
{
    // The name is matched without regard to case, and the first match wins.
    for (int i = 0; i < shifts.size(); ++i)
        if (shifts[i].BanCiName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString preselectShift(const QList<Shift> &shifts, const QString &name)
{
    const int i = findShift(shifts, name);
    if (i >= 0)
        return shifts[i].BanCiName;
    // Falls back to the first shift, or to an empty text when there are no shifts.
    return shifts.isEmpty() ? QString() : shifts.first().BanCiName;
}

std::optional<Fees> loadFees(Db &db, const QString &cksn)
{
    const auto r = db.row(QStringLiteral("SELECT FeeMoney, InvoiceMoney, OutGiftsMoney FROM CY_CheckOut WHERE CKSN = ?"),
                          {cksn});
    // No bill with that CKSN gives nullopt rather than zero fees.
    if (!r)
        return std::nullopt;
    return Fees{Money::fromVariant(r->value(0)), Money::fromVariant(r->value(1)), Money::fromVariant(r->value(2))};
}

void saveFees(Db &db, const QString &cksn, const Fees &fees)
{
    // An audited bill is closed to changes: the check is part of the write,
    // so a bill audited at another workstation while the dialog was open
    // stays as audited.
    const int n = db.execAffected(QStringLiteral("UPDATE CY_CheckOut SET OutGiftsMoney = ?, InvoiceMoney = ?, FeeMoney = ? "
                                                 "WHERE CKSN = ? AND COALESCE(isAudit, 'n') <> 'y'"),
                                  {fees.OutGiftsMoney.toVariant(), fees.InvoiceMoney.toVariant(),
                                   fees.FeeMoney.toVariant(), cksn});
    // Anything other than exactly one changed row throws, whether the bill is missing or already
    // audited.
    if (n != 1)
        throw DbError(QStringLiteral("settled bill %1 not found or audited").arg(cksn));
}

QList<NameItem> nameItemsByName(Db &db, const QString &itemTypeId)
{
    QList<NameItem> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT ItemCode, ItemName FROM HR_InitData WHERE ItemTypeID = ? "
                                                      "ORDER BY ItemName, ItemCode"),
                                       {itemTypeId}))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

QList<NameItem> nameItems(Db &db, const QString &itemTypeId)
{
    QList<NameItem> out = nameItemsByName(db, itemTypeId);
    // In the order of their reading, as a guest's name is looked for.
    std::stable_sort(out.begin(), out.end(), [](const NameItem &a, const NameItem &b) {
        // The stable sort keeps the name-then-code order of the query for items whose reading keys
        // are equal.
        return GetPinyinCode(a.ItemName, PinyinWholeSyllables, 64) < GetPinyinCode(b.ItemName, PinyinWholeSyllables, 64);
    });
    return out;
}

QString addNameItem(Db &db, const QString &itemTypeId, const QString &name)
{
    // Each added item gets a fresh GUID key as its code, which is returned to the caller.
    const QString code = NewGuidKey();
    db.exec(QStringLiteral("INSERT INTO HR_InitData (ItemCode, ItemName, ItemTypeID, isTransfer, isBackup) "
                           "VALUES (?, ?, ?, 'n', 'n')"),
            {code, name, itemTypeId});
    return code;
}

bool deleteSurname(Db &db, const QString &name)
{
    // With several surnames of the same name, only the one with the lowest ItemCode is removed on
    // each call.
    const auto code = db.row(QStringLiteral("SELECT ItemCode FROM HR_InitData WHERE ItemTypeID = ? AND ItemName = ? "
                                            "ORDER BY ItemCode LIMIT 1"),
                             {kSurnames, name});
    if (!code)
        return false;
    deleteNameItem(db, code->value(0).toString());
    return true;
}

void deleteNameItem(Db &db, const QString &itemCode)
{
    db.exec(QStringLiteral("DELETE FROM HR_InitData WHERE ItemCode = ?"), {itemCode});
}

QString chosenName(const QString &surname, const QString &salutation)
{
    // Only the surname is trimmed; the salutation is appended as it is given.
    return surname.trimmed() + salutation;
}

} // namespace lumba::SharedDialogData
