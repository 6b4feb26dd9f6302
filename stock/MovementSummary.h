#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::stock {

// The movement columns of the two movement summaries, each filled from the
// log's kinds (CG into InCg, BTXS and CPBHS into OutBtxs, ...).
enum class MovementColumn {
    InCg,
    InZbd,
    InDb,
    InTl,
    InFdsq,
    InFddb,
    OutCt,
    OutNl,
    OutDb,
    OutXh,
    OutBs,
    OutBtxs,
    OutFddb,
    Pd,
    Count
};

// One goods item of a movement summary: the opening stock before the
// period, the period's movements per column, and what follows from them,
// valued at the goods' moving-average price now.
struct MovementRow
{
    QString GoodsID;
    QString GoodsName;
    QString UnitID;
    Money NowAvgPrice;
    Money PreNumber;
    Money figures[int(MovementColumn::Count)] = {};

    Money at(MovementColumn c) const { return figures[int(c)]; }
    Money InSumNumber() const;
    Money OutSumNumber() const;
    // Opening + in - out + the stock-taking difference.
    Money NowNumber() const;
    Money InSumMoney() const { return NowAvgPrice.times(InSumNumber()); }
    Money OutSumMoney() const { return NowAvgPrice.times(OutSumNumber()); }
    Money NowMoney() const { return NowAvgPrice.times(NowNumber()); }
};

// The warehouse summary: the log rows of the warehouses whose code begins
// with the prefix (sub-warehouses included), every movement whatever its
// flag. One statement however long the log.
QList<MovementRow> warehouseMovements(Db &db, const QString &warehousePrefix, const QString &startDate,
                                      const QString &endDate);

// The goods summary: the goods whose type begins with the prefix, over
// every warehouse; the period's movements only those that enter or leave
// the store's stock (flag 'n', no transfers), the opening stock of every
// movement. One statement.
QList<MovementRow> goodsMovements(Db &db, const QString &goodsTypePrefix, const QString &startDate,
                                  const QString &endDate);

} // namespace lumba::stock
