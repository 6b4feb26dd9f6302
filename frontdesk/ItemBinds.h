#pragma once

#include "core/Money.h"
#include "orders/ItemKind.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// One item bound to a service item or a bar good (CY_ItemBindDetail):
// when the owner is ordered, the bound item is given free ("Give"), an
// ordered line of it is reduced ("Cancel") or it is sold ("Sale").
struct ItemBindRow
{
    int RowID = 0;  // 0 until stored
    QString ItemCode;
    QString ItemTypeFlag;
    QString BindItemID;
    QString BindItemName;
    QString BindItemTypeFlag;
    QString UnitID;
    Money BindNumber = Money::fromYuan(1);
    Money BindPrice;
    QString BindOpFlag = QStringLiteral("Give");
    QString MokuanID = QStringLiteral("SN");
    QString HotelID;
    bool changed = false; // edited since it was read
};

// The operations a bind row may have: "Cancel" only under items that need
// a technician (commission modes XM and XS), and never under bar goods.
QStringList bindOperations(const QString &ownerKind, const QString &isPercent);
// "赠送", "减少", "销售".
QString bindOperationCaption(const QString &op);
// "普通项目" for NOR, "库存项目" for WAT, else the kind itself.
QString bindKindCaption(const QString &kind);

// The bind rows of an owner, in the order they were added.
QList<ItemBindRow> loadBindRows(Db &db, const QString &ownerCode, const QString &ownerKind);

// A new row for what the item picker returned: quantity 1, "Give".
ItemBindRow newBindRow(const QString &ownerCode, const QString &ownerKind, const QString &itemId,
                       const QString &itemName, const QString &itemKind, const QString &unitId, const QString &hotelId);

// Stores the new and the changed rows under the owner's code (run inside
// the caller's transaction, or one of its own). Returns the index of the
// first row whose item is bound to the owner already: nothing is stored
// then and the caller drops that row ("已经绑定了本项目!"). -1 when all
// are stored; the caller rereads them (loadBindRows) once its transaction
// is committed, so that new rows carry their keys. Throws DbError.
int postBindRows(Db &db, QList<ItemBindRow> &rows, const QString &ownerCode);

bool hasPendingBindRows(const QList<ItemBindRow> &rows);

// Deletes a stored row at once.
void deleteBindRow(Db &db, int rowId);

} // namespace lumba::frontdesk
