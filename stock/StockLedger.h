#pragma once

#include "core/Money.h"
#include "stock/StockWriter.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// The posting direction of a stock bill: into or out of its warehouse.
enum class StockDirection { In, Out };

// "in" / "out".
QString stockDirectionText(StockDirection direction);
std::optional<StockDirection> stockDirectionFromText(const QString &text);

// What a posting came to: done, or refused with the reason, nothing written.
// A database failure is not a refusal: it throws DbError, and the caller's
// one error path logs it and rolls the transaction back.
struct PostingResult
{
    enum class Status {
        Done,
        AlreadyPosted, // the bill is audited already (by another workstation, or a second press)
        NotFound,      // no bill of that number and kind
        UnknownKind,   // the routine posts no bill of this kind, or not in this direction
        BadLine,       // a line with no goods, or a quantity, price or rate that is not a number
        BadDate,       // a date that is not yyyy-MM-dd
        BadRecipe,     // a recipe that divides by zero (waste rate 1, conversion 0)
        Failed         // a database failure the routine handled itself (logged)
    };
    Status status = Status::Done;
    QString reason;

    bool done() const { return status == Status::Done; }
    static PostingResult ok() { return {}; }
    static PostingResult refused(Status status, QString reason) { return {status, std::move(reason)}; }
};

// The bill being audited: its number and kind, as the editor holds them.
// Everything else of the header is read inside the audit's transaction.
struct StockBillHeader
{
    QString billId;
    QString billType;
};

// One goods line of a sale as the checkout and the points redemption hand
// it over (sets already spread into their goods).
struct SaleStockLine
{
    QString goodsId;
    QString warehouseId;
    Money quantity;
    Money price;    // sale price per unit
    Money agioRate; // discount rate, 1 = none
};

// The one place where stock moves: the audits of stock bills with their
// moving-average costing, and the stock-out of goods sold at checkout or
// given for points. Widget-free; every routine runs in one transaction of
// its own, or as a part of the caller's when one is open (the bill editors
// open theirs, stamp the lines with setBillDetailHotel in it and commit).
class StockLedger
{
public:
    StockLedger(Db &db, const OperatorSession &session, const Clock &clock);

    // Posts a bill that moves stock into or out of its warehouse: CG and ZBD
    // in with purchase costing, TL and PD in (PD with the signed counted
    // difference), CT, BS and NL out. The first statement claims the bill
    // (isAudit 'n' -> 'y'), so a bill is posted once; the loser changes
    // nothing and gets AlreadyPosted. The log rows are those of today's
    // date by the clock.
    PostingResult AuditStockBill(const StockBillHeader &header, StockDirection direction);
    // Posts a transfer (DB): each line out of WarehouseID and into
    // InWarehouseID, with two log rows flagged 'y'; CK_Goods stays as it is.
    PostingResult AuditTransferBill(const StockBillHeader &header);

    // Takes sold goods out of stock on the business date `date`
    // (yyyy-MM-dd): the goods' total and value, the warehouse row (created
    // with the negative quantity) and the date's log row of `billType`
    // (BTXS for sales) at quantity x sale price x discount rate.
    PostingResult saleStockOut(const QList<SaleStockLine> &lines, const QString &date,
                               const QString &billType = QStringLiteral("BTXS"));

    // One line of a bill, as the audits read it.
    struct StockLine
    {
        QString goodsId;
        Money quantity; // RealNumber, stock units
        Money price;    // Price per stock unit
        Money agioRate;
        Money taxRate;
        // What a purchase line costs as bought: its purchase-unit quantity x
        // price x rate x (1 + tax). The stock-unit price is rounded to four
        // decimals (a case of 24 at 50.00 is 2.0833 a bottle), so the
        // movement is valued at what was paid rather than at 360 x 2.0833.
        std::optional<Money> paid;
    };
    // What the audits know of the bill while they post its lines.
    struct PostingBill
    {
        QString billType; // upper case
        QString warehouseId;
        QString inWarehouseId;
        QString insideFlag; // log flag: 'y' for transfers and a production department's requisitions and returns
        QString date;       // the log's day
        bool purchaseCosting = false;
        bool avgPriceToChengBen = false;
    };
    // The per-line rules: each posts one line onto what the earlier lines of
    // the bill left (the goods' total T, its costs), collected in the writer.
    static void PostStockLine(StockWriter &writer, const PostingBill &bill, const StockLine &line, StockDirection direction);
    static void PostTransferLine(StockWriter &writer, const PostingBill &bill, const StockLine &line);

    // The amount of a movement: price x quantity x rate x (1 + tax), exact,
    // rounded once to four decimals. Throws ArithmeticOverflow.
    static Money movementAmount(Money price, Money quantity, Money agioRate, Money taxRate);

private:
    PostingResult audit(const StockBillHeader &header, std::optional<StockDirection> direction);

    Db &m_db;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

// Locks the goods of a bill's lines (StockWriter::lockGoods) so that the
// lines still name them: a goods item renamed while the lock was awaited has
// its lines under the new code by then, so the codes are read again and
// those locked, until the lines name what is locked and the bill is never
// split between two codes. `goodsIds` holds the codes as the lines were
// read, in line order, and comes back as they stand now. False when the
// bill's lines were added or deleted meanwhile.
bool lockBillGoods(Db &db, const QString &billId, std::optional<StockWriter> &writer, QStringList &goodsIds, bool totals);

// True for a yyyy-MM-dd text naming a real day.
bool isStockDate(const QString &date);

} // namespace lumba::stock
