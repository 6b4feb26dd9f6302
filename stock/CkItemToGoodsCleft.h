#pragma once

#include "stock/StockLedger.h"

#include <QString>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// Takes the recipe goods of settled order lines out of stock, in one batch,
// whenever a stock view opens; and keeps the cost warehouse "MRCK"
// (核算仓库) that the goods stock view books the consumption into.
class TCkItemToGoodsCleft
{
public:
    TCkItemToGoodsCleft(Db &db, const OperatorSession &session, const Clock &clock);

    // In one transaction: points every unconsumed order line at "MRCK",
    // creates the cost warehouse when it is missing (for the operator's
    // store), and sets every goods' total to the sum of its warehouse rows,
    // under the goods locks of every stock writer so that no posting
    // committed meanwhile is overwritten. Throws DbError.
    void EnsureCostWarehouse();

    // Consumes every settled line flagged for splitting that is not consumed
    // yet and was settled on or before `date` (yyyy-MM-dd), in one
    // transaction: the run first claims its lines, so two workstations
    // consume each line once. Each recipe goods moves by the line's Number x
    // its theoretical quantity (grossed up by the waste rate, at the goods'
    // moving average now) out of the line's warehouse, into the CPBHS log
    // row of `date`. A failure rolls the whole run back and is only written
    // to the program's log (the stock view opens regardless); the result
    // says what happened.
    PostingResult SplitItemsToGoods(const QString &date);

    static constexpr const char *kCostWarehouse = "MRCK";

private:
    PostingResult split(const QString &date);

    Db &m_db;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

} // namespace lumba::stock
