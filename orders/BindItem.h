#pragma once

#include <QDateTime>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::orders {

// Who adds the bound item and when.
struct BindItemContext
{
    QString HotelID;      // of the front-desk settings row
    QString OperatorName; // the logged-in operator's EmployeName
    QDateTime now;
};

// Adds the item bound to the room or bed of a hand just opened (the hand's
// BindItemID) as the hand's first line, in one transaction. False when the
// hand is not there or its bound item is missing or withdrawn.
bool AddBindItem(Db &db, const QString &YKSN, const BindItemContext &context);

} // namespace lumba::orders
