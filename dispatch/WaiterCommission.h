#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// What a technician line is: a single service item, or a service part of a set item.
enum class CommissionItemKind {
    Single, // "DX": the item's amounts in CY_DishDetail
    SetPart // "TC": the part's amounts in CY_TaoCaiDetail
};

// The item of a technician line whose commission is asked for.
struct CommissionItem
{
    CommissionItemKind kind = CommissionItemKind::Single;
    QString itemId; // DishSN of the item or of the set part
    // The set (TaoCaiID) a part belongs to. Two sets may hold the same item
    // with different amounts: with the set given, that set's part counts;
    // without it, the part of the first set by code.
    QString setId;
};

// Which amount column pays a kind of service, and the kind id under which
// the level bonus is kept (SN_WaiterLevelTcDetail.SvrShiftID).
struct CommissionKind
{
    QString column; // e.g. "DzPercentage"; empty: the kind earns nothing
    QString kindId; // e.g. "DZ"; empty: no level bonus applies
    bool isValid() const { return !column.isEmpty(); }
};

// The column and kind id of a service kind (NowShift, with OldShift for the
// kept-plate kinds). A set part knows only the five kinds without add
// clock; every other kind gives an empty answer.
CommissionKind commissionKindOf(CommissionItemKind itemKind, const QString &oldShift, const QString &nowShift);

// The technician's commission for one unit of a service line: the item's
// amount for the kind of service, plus, when the dispatch settings switch
// technician levels on (isWaiterLevelTc "y"), the bonus of the technician's
// level (HR_Employe.WaiterLevelID) for that item and kind. A missing item
// or part earns 0 (and no bonus); the amount is not rounded. DbError on failure.
Money CalcWaiterCommission(Db &db, const CommissionItem &item, const QString &waiterCode, const QString &oldShift,
                           const QString &nowShift);

// One line of a bill whose commission is asked for.
struct CommissionRequest
{
    CommissionItem item;
    QString waiterCode;
    QString oldShift;
    QString nowShift;
};
// The same commissions for many lines at once, in the order asked, with a
// fixed number of reads whatever the number of lines (items, set parts,
// settings and level bonuses each read once). DbError on failure.
QList<Money> CalcWaiterCommissions(Db &db, const QList<CommissionRequest> &requests);

} // namespace lumba::dispatch
