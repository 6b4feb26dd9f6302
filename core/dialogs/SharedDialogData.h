#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {

class Db;

// The rows behind the small shared dialogs (reasons, shift choice, fee
// change, surname picker). Database errors reach the caller (DbError).
namespace SharedDialogData {

// The offered reasons, in the order of their codes.
QStringList giveReasons(Db &db);
QStringList cancelReasons(Db &db);

struct Shift
{
    QString BanCiID;
    QString BanCiName;
    QString StartTime;
    QString EndTime;
};
// The cashier shifts (MokuanID 'SN') by ShowOrder.
QList<Shift> cashierShifts(Db &db);
// Index of the shift of that name, ignoring case; -1 when none.
int findShift(const QList<Shift> &shifts, const QString &name);
// The name to preselect: the matching shift's, else the first shift's.
QString preselectShift(const QList<Shift> &shifts, const QString &name);

// Tip, invoice amount and gift vouchers of a settled bill.
struct Fees
{
    Money FeeMoney;
    Money InvoiceMoney;
    Money OutGiftsMoney;
};
std::optional<Fees> loadFees(Db &db, const QString &cksn);
// Stores the three amounts; throws DbError, also when the bill is gone or
// has been audited.
void saveFees(Db &db, const QString &cksn, const Fees &fees);

// Surnames ("BJX") and salutations ("KRCH") of the HR code lists.
struct NameItem
{
    QString ItemCode;
    QString ItemName;
};
inline const QString kSurnames = QStringLiteral("BJX");
inline const QString kSalutations = QStringLiteral("KRCH");
QList<NameItem> nameItems(Db &db, const QString &itemTypeId);
// The items of a list by their stored name (then code), as a lookup field
// lists the salutations.
QList<NameItem> nameItemsByName(Db &db, const QString &itemTypeId);
// Adds an item under a new unique code (a GUID key) and returns the code.
QString addNameItem(Db &db, const QString &itemTypeId, const QString &name);
// Deletes the surname of that name (ignoring case); false when none.
bool deleteSurname(Db &db, const QString &name);
void deleteNameItem(Db &db, const QString &itemCode);
// The picker's answer: the surname followed directly by the salutation.
QString chosenName(const QString &surname, const QString &salutation);

} // namespace SharedDialogData
} // namespace lumba
