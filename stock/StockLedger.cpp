/*
 * Posts audited stock bills and sales to goods and warehouse stock through a StockWriter, each
 * inside one database transaction. audit() claims the bill by flipping isAudit, reads the stored
 * header and lines, and locks the goods with lockBillGoods(). It refuses the whole bill if any
 * line cannot be kept, otherwise posts each line with PostStockLine() or PostTransferLine(), then
 * writes the goods columns the kind may change. saleStockOut() takes sale lines directly and only
 * lowers stock. Any ArithmeticOverflow becomes a refusal returned before the commit.
 */
#include "stock/StockLedger.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "stock/StockArithmetic.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

namespace lumba::stock {

// Any value other than In maps to "out".
QString stockDirectionText(StockDirection direction)
{
    return direction == StockDirection::In ? QStringLiteral("in") : QStringLiteral("out");
}

// Accepts "in" or "out" in any case, with surrounding space; any other text gives nullopt.
std::optional<StockDirection> stockDirectionFromText(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("in"))
        return StockDirection::In;
    if (t == QLatin1String("out"))
        return StockDirection::Out;
    return std::nullopt;
}

bool isStockDate(const QString &date)
{
    // The pattern demands zero-padded yyyy-MM-dd, and QDate then rejects impossible days that have
    // the right shape, such as the thirtieth of February.
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return re.match(date).hasMatch() && QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid();
}

namespace {

// A refusal found while posting; the routine's transaction is rolled back.
struct Refusal
{
    PostingResult result;
};

const QString kOutOfRange = QStringLiteral("数量或金额超出范围");

// The kinds the audit of one warehouse posts, with their direction.
std::optional<StockDirection> directionOfKind(const QString &kind)
{
    // AuditStockBill accepts only these seven codes. A code in neither list is refused, and so is
    // one whose list disagrees with the requested direction.
    static const QStringList in{QStringLiteral("CG"), QStringLiteral("ZBD"), QStringLiteral("TL"), QStringLiteral("PD")};
    static const QStringList out{QStringLiteral("CT"), QStringLiteral("BS"), QStringLiteral("NL")};
    if (in.contains(kind))
        return StockDirection::In;
    if (out.contains(kind))
        return StockDirection::Out;
    return std::nullopt;
}

bool isFlag(const QVariant &v, const char *flag)
{
    // A trimmed, case-insensitive match, so " Y " counts as "y"; an empty value never matches.
    return v.toString().trimmed().compare(QLatin1String(flag), Qt::CaseInsensitive) == 0;
}

} // namespace

StockLedger::StockLedger(Db &db, const OperatorSession &session, const Clock &clock)
    : m_db(db), m_session(session), m_clock(clock)
{
}

Money StockLedger::movementAmount(Money price, Money quantity, Money agioRate, Money taxRate)
{
    // Scale 10^16 before the one rounding.
    const Wide m16 = mul(mul(mul(price.raw(), quantity.raw()), agioRate.raw()), add(kScale4, taxRate.raw()));
    // Gives price x quantity x rate x (1 + tax), rounded once to four decimals: 2.5 x 3 x 1 with
    // no tax is 7.5, and with 0.13 tax it is 8.475.
    return toMoney(roundDiv(m16, kScale12));
}

void StockLedger::PostStockLine(StockWriter &writer, const PostingBill &bill, const StockLine &line, StockDirection direction)
{
    const Money q = line.quantity;
    const Money p = line.price;
    // audit() sets paid on a purchase line whose purchase quantity converts exactly, so the
    // posting keeps the amount as bought instead of recomputing it from the rounded stock price.
    const Money m = line.paid ? *line.paid : movementAmount(p, q, line.agioRate, line.taxRate);
    // Without a goods row, only the warehouse figure and the log below are written; audit()
    // refuses such bills before posting.
    if (StockWriter::GoodsRow *g = writer.goods(line.goodsId)) {
        const Money t = g->total; // every warehouse of the goods before this line
        const Money real = direction == StockDirection::In ? t + q : t - q;
        // The cost of one stock unit of what comes in.
        const Money cost = q.isZero() ? unitCost(p, line.agioRate, line.taxRate)
                                      : toMoney(roundDiv(mul(m.raw(), kScale4), q.raw()));
        // What `units` of the incoming goods are worth: their share of what
        // the line cost (all of it when the stock was empty).
        const auto shareOfIncoming = [&](Money units) {
            return q.isZero() ? stockValue(units, Money(), Money(), cost) : toMoney(roundDiv(mul(m.raw(), units.raw()), q.raw()));
        };
        if (direction == StockDirection::In && bill.purchaseCosting) {
            // A lower price of zero or below counts as unset, so the first purchase fills it.
            if (g->lowerPrice > p || g->lowerPrice <= Money())
                g->lowerPrice = p;
            if (g->highPrice < p)
                g->highPrice = p;
            g->nowBuyPrice = p;
            // For example, with stock at -2 and 5 bought for 12.5, the cost is 2.5, the average
            // becomes 2.5, and the 3 units left are worth 12.5 x 3 / 5 = 7.5.
            if (t <= Money() || real.isZero()) {
                // Stock at or below zero has no cost to average with: what
                // comes in sets the average, and no stock is worth nothing.
                g->nowAvgPrice = cost;
                g->sumMoney = shareOfIncoming(real);
            } else {
                // What the stock held is worth plus what the line cost.
                g->sumMoney = toMoney(add(stockValue(t, g->realNumber, g->sumMoney, g->nowAvgPrice).raw(), m.raw()));
                const Wide absSum = g->sumMoney.raw() < 0 ? -Wide(g->sumMoney.raw()) : Wide(g->sumMoney.raw());
                const Wide absReal = real.raw() < 0 ? -Wide(real.raw()) : Wide(real.raw());
                g->nowAvgPrice = toMoney(roundDiv(mul(absSum, kScale4), absReal));
            }
            if (bill.avgPriceToChengBen)
                g->chengBen = g->nowAvgPrice;
        } else if (direction == StockDirection::In && q > Money() && t <= Money() && cost > Money()) {
            // A counted surplus or a return into stock at or below zero
            // enters at the line's cost (a stock-taking's is the goods' cost
            // price), as a purchase would: otherwise it comes in at no value.
            g->nowAvgPrice = cost;
            g->sumMoney = shareOfIncoming(real);
        } else {
            // Every other movement keeps the average and sets the stock's value for the new
            // quantity with stockValue().
            g->sumMoney = stockValue(real, g->realNumber, g->sumMoney, g->nowAvgPrice);
        }
        g->realNumber = real;
        // Only rows marked changed are meant for the final write.
        g->changed = true;
    }
    // The warehouse quantity and the log use the line's q and m, in the in columns or the out
    // columns according to the direction.
    if (direction == StockDirection::In) {
        writer.moveWarehouse(line.goodsId, bill.warehouseId, q);
        writer.addLog(line.goodsId, bill.warehouseId, bill.billType, bill.date, bill.insideFlag, q, m, {}, {});
    } else {
        writer.moveWarehouse(line.goodsId, bill.warehouseId, -q);
        writer.addLog(line.goodsId, bill.warehouseId, bill.billType, bill.date, bill.insideFlag, {}, {}, q, m);
    }
}

void StockLedger::PostTransferLine(StockWriter &writer, const PostingBill &bill, const StockLine &line)
{
    const Money q = line.quantity;
    // A transfer always recomputes its amount and never changes goods totals. Only the two
    // warehouses move, each logged with insideFlag y and the same amount.
    const Money m = movementAmount(line.price, q, line.agioRate, line.taxRate);
    writer.moveWarehouse(line.goodsId, bill.warehouseId, -q);
    writer.addLog(line.goodsId, bill.warehouseId, bill.billType, bill.date, QStringLiteral("y"), {}, {}, q, m);
    writer.moveWarehouse(line.goodsId, bill.inWarehouseId, q);
    writer.addLog(line.goodsId, bill.inWarehouseId, bill.billType, bill.date, QStringLiteral("y"), q, m, {}, {});
}

PostingResult StockLedger::AuditStockBill(const StockBillHeader &header, StockDirection direction)
{
    return audit(header, direction);
}

PostingResult StockLedger::AuditTransferBill(const StockBillHeader &header)
{
    return audit(header, std::nullopt);
}

bool lockBillGoods(Db &db, const QString &billId, std::optional<StockWriter> &writer, QStringList &goodsIds, bool totals)
{
    writer.emplace(db);
    writer->lockGoods(goodsIds, totals);
    // Re-reads the bill's goods after locking, because lines changed between audit()'s read and
    // the lock would otherwise be posted against the wrong rows. A changed list of the same length
    // is relocked and read again, up to 51 reads in all; a changed line count ends the loop with
    // false at once.
    for (int attempt = 0;; ++attempt) {
        QStringList now;
        QSqlQuery q = db.exec(QStringLiteral("SELECT GoodsID FROM CK_GoodsChangeDetail WHERE BillID = ? ORDER BY ShowOrder"),
                              {billId});
        while (q.next())
            now << q.value(0).toString();
        // The comparison is ordered by ShowOrder, so two swapped lines also count as a change.
        if (now == goodsIds)
            return true;
        if (now.size() != goodsIds.size() || attempt >= 50)
            return false;
        // goodsIds is an out parameter: audit() copies the final ids back onto its lines by
        // position.
        goodsIds = now;
        writer.emplace(db);
        writer->lockGoods(goodsIds, totals);
    }
}

PostingResult StockLedger::audit(const StockBillHeader &header, std::optional<StockDirection> direction)
{
    using S = PostingResult::Status;
    // The kind is matched upper-cased, but the stored BillType is compared trimmed only.
    const QString kind = header.billType.trimmed().toUpper();
    // A direction means AuditStockBill; without one it is AuditTransferBill, which accepts only
    // DB.
    if (direction) {
        const auto expected = directionOfKind(kind);
        if (!expected)
            return PostingResult::refused(S::UnknownKind, QStringLiteral("该类单据不能审核入库"));
        if (*expected != *direction)
            return PostingResult::refused(S::UnknownKind, QStringLiteral("单据类别与出入库方向不符"));
    } else if (kind != QLatin1String("DB")) {
        return PostingResult::refused(S::UnknownKind, QStringLiteral("该类单据不是调拨单"));
    }

    Db::Transaction tx(m_db);
    // Claim the bill first: of two workstations (or two presses) only one
    // finds it unaudited.
    if (m_db.execAffected(QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'y' "
                                         "WHERE BillID = ? AND BillType = ? AND isAudit = 'n'"),
                          {header.billId, header.billType.trimmed()})
        != 1) {
        tx.rollback();
        // After the rollback, a count tells an already audited bill apart from a missing one.
        const bool exists = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChange WHERE BillID = ? AND BillType = ?"),
                                        {header.billId, header.billType.trimmed()})
                                .toInt()
                            > 0;
        return exists ? PostingResult::refused(S::AlreadyPosted, QStringLiteral("单据已审核"))
                      : PostingResult::refused(S::NotFound, QStringLiteral("单据不存在"));
    }
    // The header as stored now, and the costing setting (the catalogue's
    // copy of the global settings, the front desk's row when it is the only one).
    const auto head = m_db.row(QStringLiteral("SELECT h.WarehouseID, h.InWarehouseID, h.isProduce, "
                                              "(SELECT s.IsAvgPriceWriteToChengBen FROM sys_system s ORDER BY "
                                              "CASE WHEN s.MokuanID = 'SN' THEN 1 ELSE 0 END, s.MokuanID LIMIT 1) "
                                              "FROM CK_GoodsChange h WHERE h.BillID = ?"),
                               {header.billId});
    PostingBill bill;
    bill.billType = header.billType.trimmed();
    bill.warehouseId = head->value(0).toString();
    bill.inWarehouseId = head->value(1).toString();
    // Movements are dated by the clock's today, not by any date stored on the bill.
    bill.date = m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    // Only CG and ZBD move the purchase prices and take the averaging branch of PostStockLine.
    bill.purchaseCosting = kind == QLatin1String("CG") || kind == QLatin1String("ZBD");
    bill.avgPriceToChengBen = isFlag(head->value(3), "y");
    // insideFlag is y only for NL and TL bills whose isProduce is CPBM; every other stock bill
    // logs n.
    const bool producing = (kind == QLatin1String("NL") || kind == QLatin1String("TL")) && isFlag(head->value(2), "CPBM");
    bill.insideFlag = producing ? QStringLiteral("y") : QStringLiteral("n");

    QList<StockLine> lines;
    QStringList goodsIds, names, unconverted;
    {
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT GoodsID, RealNumber, Price, AgioRate, TaxRate, GoodsName, InToKcBL, "
                                               "InRealNumber, InPrice FROM CK_GoodsChangeDetail WHERE BillID = ? ORDER BY ShowOrder"),
                                {header.billId});
        while (q.next()) {
            StockLine l;
            l.goodsId = q.value(0).toString();
            const auto quantity = readNumber(q.value(1));
            const auto price = readNumber(q.value(2));
            const auto agio = readNumber(q.value(3));
            const auto tax = readNumber(q.value(4));
            // Any missing goods or unreadable figure refuses the bill before any goods are locked.
            if (l.goodsId.isEmpty())
                return PostingResult::refused(S::BadLine, QStringLiteral("单据明细缺少货品"));
            if (!quantity || !price || !agio || !tax)
                return PostingResult::refused(S::BadLine, QStringLiteral("单据明细的数量或价格不是数字"));
            l.quantity = *quantity;
            l.price = *price;
            l.agioRate = *agio;
            l.taxRate = *tax;
            lines << l;
            goodsIds << l.goodsId;
            // The goods id stands in for an empty name in refusal messages.
            names << (q.value(5).toString().trimmed().isEmpty() ? l.goodsId : q.value(5).toString().trimmed());
            if (bill.purchaseCosting) {
                // A purchase line without a ratio books no stock for its money.
                const auto ratio = readNumber(q.value(6));
                // A missing or zero ratio is only collected here; the refusal names these goods
                // after the lock.
                if (!ratio || ratio->isZero())
                    unconverted << names.last();
                const auto inQuantity = readNumber(q.value(7));
                const auto inPrice = readNumber(q.value(8));
                if (!inQuantity || !inPrice)
                    return PostingResult::refused(S::BadLine, QStringLiteral("单据明细的数量或价格不是数字"));
                // Bought as the stock unit it stands for (a line kept with
                // one ratio): valued as bought.
                try {
                    // For example, 3 bought at 10 with ratio 3 gives 9 stock units; the stored
                    // price 3.3333 would value them at 29.9997, so paid keeps 30.
                    if (ratio && !ratio->isZero()
                        && toMoney(roundDiv(mul(inQuantity->raw(), ratio->raw()), kScale4)) == l.quantity)
                        lines.last().paid = movementAmount(*inPrice, *inQuantity, l.agioRate, l.taxRate);
                } catch (const ArithmeticOverflow &) {
                    return PostingResult::refused(S::BadLine, kOutOfRange);
                }
            }
        }
    }

    try {
        std::optional<StockWriter> writer;
        // Stock bills lock with totals, because their goods rows change; transfers lock without
        // them.
        if (!lockBillGoods(m_db, header.billId, writer, goodsIds, direction.has_value()))
            return PostingResult::refused(S::BadLine, QStringLiteral("单据明细已被修改"));
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i].goodsId = goodsIds.at(i);
        // Goods the posting cannot keep (no goods row, or bought in a unit
        // that converts to no stock) refuse the whole bill, by name.
        QStringList cannotMove;
        // Each message is kept once, so goods on several lines are named only once in the refusal.
        auto cannot = [&](const QString &text) {
            if (!cannotMove.contains(text))
                cannotMove << text;
        };
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (!writer->goods(lines.at(i).goodsId))
                cannot(names.at(i) + QStringLiteral("不在货品资料中"));
        for (const QString &name : std::as_const(unconverted))
            cannot(name + QStringLiteral("的换算比例为0"));
        if (!cannotMove.isEmpty())
            return PostingResult::refused(S::BadLine, cannotMove.join(QLatin1Char('\n')));
        for (const StockLine &l : std::as_const(lines)) {
            if (direction)
                PostStockLine(*writer, bill, l, *direction);
            else
                PostTransferLine(*writer, bill, l);
        }
        using C = StockWriter::GoodsColumns;
        // A stock-in may set the average (a surplus into an empty stock);
        // only a purchase moves the purchase prices and the cost price.
        const bool stockIn = direction == StockDirection::In;
        // A purchase with IsAvgPriceWriteToChengBen set also writes the cost price. Other
        // stock-ins write stock and costs, and stock-outs and transfers write stock only.
        writer->write(bill.purchaseCosting && bill.avgPriceToChengBen ? C::StockCostsAndChengBen
                      : stockIn                                       ? C::StockAndCosts
                                                                      : C::Stock);
    } catch (const ArithmeticOverflow &) {
        return PostingResult::refused(S::BadLine, kOutOfRange);
    }
    tx.commit();
    return PostingResult::ok();
}

PostingResult StockLedger::saleStockOut(const QList<SaleStockLine> &lines, const QString &date, const QString &billType)
{
    using S = PostingResult::Status;
    // The date and the goods ids are checked before the transaction; an empty list succeeds
    // without opening one.
    if (!isStockDate(date))
        return PostingResult::refused(S::BadDate, QStringLiteral("日期格式不对"));
    QStringList goodsIds;
    for (const SaleStockLine &l : lines) {
        if (l.goodsId.isEmpty())
            return PostingResult::refused(S::BadLine, QStringLiteral("单据明细缺少货品"));
        goodsIds << l.goodsId;
    }
    if (lines.isEmpty())
        return PostingResult::ok();
    Db::Transaction tx(m_db);
    try {
        StockWriter writer(m_db);
        writer.lockGoods(goodsIds, false);
        for (const SaleStockLine &l : lines) {
            const Money q = l.quantity;
            // Quantity x price x rate, rounded once from scale 10^12 to four decimals, with no
            // tax: 3 at 2.5 with rate 0.9 gives 6.75.
            const Money m = toMoney(roundDiv(mul(mul(q.raw(), l.price.raw()), l.agioRate.raw()), kScale8));
            if (StockWriter::GoodsRow *g = writer.goods(l.goodsId)) {
                g->moveTo(g->realNumber - q);
            }
            writer.moveWarehouse(l.goodsId, l.warehouseId, -q);
            // Sale movements are logged with insideFlag n under the caller's billType and date.
            writer.addLog(l.goodsId, l.warehouseId, billType, date, QStringLiteral("n"), {}, {}, q, m);
        }
        writer.write(StockWriter::GoodsColumns::Stock);
    } catch (const ArithmeticOverflow &) {
        return PostingResult::refused(S::BadLine, kOutOfRange);
    }
    tx.commit();
    return PostingResult::ok();
}

} // namespace lumba::stock
