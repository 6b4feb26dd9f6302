#pragma once

#include "frontdesk/HandOpening.h"
#include "frontdesk/PlaceChoice.h"

#include <QString>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// Transfer of a quantity of one order line to another open hand, of the
// same bill or of another: the whole line moves when the whole quantity
// does, else the line keeps the rest and a new line of the quantity is
// written for the target hand. The technician's plate is not moved: it
// keeps showing the hand where the service started.

struct TransferRequest
{
    QString buyItemLsh;            // the line to move
    QString currentYKSN;           // the hand that holds it
    QString currentRoomDetailName; // that hand's place name
    // The target as the picker gave it: the hand and its place. The target
    // field below decides: when it still shows that place the chosen hand
    // is taken, otherwise the place typed is looked up.
    QString chosenYKSN;
    QString chosenRoomDetailSN;
    QString targetField;  // the target place code as shown
    QString quantityText; // as typed
};

enum class TransferCheck {
    Ok,
    NoQuantity,     // "请输入转单数量!" (empty, 0 or below 0)
    NoTarget,       // "请输入目标位置!"
    SameHand,       // "目标单号和当前单号相同!"
    TooMany,        // "转单的数量不能大于原来的数量!"
    NoSuchTarget,   // "目标单不存在!"
    AmbiguousTarget, // the typed place has several open hands
    TargetLocked,   // the target's bill is held by a window elsewhere
    Settled,        // "所选项目已结帐,不能转单!"
    LineGone,       // the line was cancelled or moved meanwhile
};
QString transferMessage(TransferCheck check);

struct TransferOutcome
{
    TransferCheck check = TransferCheck::Ok;
    PickerHand target;  // the hand the line went to
    QString newLineLsh; // the new line of a partial transfer
};

// Checks and carries out the transfer in one transaction: a "ZD" log row
// and the move or the split. A line into another bill is refused while
// that bill is held by a window. Throws DbError (nothing written).
TransferOutcome transferLine(Db &db, const OpeningContext &c, const TransferRequest &r);

} // namespace lumba::frontdesk
