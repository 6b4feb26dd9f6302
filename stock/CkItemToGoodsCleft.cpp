#include "stock/CkItemToGoodsCleft.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/OperatorSession.h"
#include "stock/StockArithmetic.h"
#include "stock/StockWriter.h"

#include <QHash>
#include <QSqlQuery>

namespace lumba::stock {

namespace {

struct SoldLine
{
    QString dishSn;
    QString dishTypeFlag;
    Money number;
    QString warehouseId; // ProducePartID
};

// One recipe row joined to its conversion and goods.
struct RecipeRow
{
    QString goodsId;
    Money matchNum;
    Money wasteRate;
    Money transformNumber;
};

QString itemKey(const QString &item, const QString &kind)
{
    return StockWriter::fold(item) + QChar(0) + StockWriter::fold(kind);
}

} // namespace

TCkItemToGoodsCleft::TCkItemToGoodsCleft(Db &db, const OperatorSession &session, const Clock &clock)
    : m_db(db), m_session(session), m_clock(clock)
{
}

void TCkItemToGoodsCleft::EnsureCostWarehouse()
{
    const QString cost = QString::fromLatin1(kCostWarehouse);
    Db::Transaction tx(m_db);
    m_db.exec(QStringLiteral("UPDATE CY_BuyDish SET ProducePartID = ? WHERE isCpbAudit = 'n'"), {cost});
    m_db.exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, CkHlpCode, Place, isSystem, isPosWater, "
                             "isStop, isTransfer, isProducePartCK, HotelID) VALUES (?, '核算仓库', '', '', 'n', 'n', 'n', 'n', "
                             "'y', ?) ON CONFLICT (WarehouseID) DO NOTHING"),
              {cost, m_session.hotelId()});
    // Every goods row, locked in the order every stock writer takes them;
    // the totals are summed after the lock.
    if (m_db.isPostgres())
        m_db.exec(QStringLiteral("SELECT GoodsID FROM CK_Goods ORDER BY GoodsID FOR UPDATE"));
    m_db.exec(QStringLiteral("UPDATE CK_Goods SET RealNumber = COALESCE((SELECT ROUND(SUM(w.RealNumber), 4) "
                             "FROM CK_GoodsStockByWarehouse w WHERE w.GoodsID = CK_Goods.GoodsID), 0)"));
    tx.commit();
}

PostingResult TCkItemToGoodsCleft::SplitItemsToGoods(const QString &date)
{
    if (!isStockDate(date))
        return PostingResult::refused(PostingResult::Status::BadDate, QStringLiteral("日期格式不对"));
    try {
        const PostingResult r = split(date);
        if (!r.done())
            logError(QStringLiteral("SplitItemsToGoods"), r.reason);
        return r;
    } catch (const DbError &e) {
        logDbError(QStringLiteral("SplitItemsToGoods"), e);
        return PostingResult::refused(PostingResult::Status::Failed, e.message());
    }
}

PostingResult TCkItemToGoodsCleft::split(const QString &date)
{
    using S = PostingResult::Status;
    Db::Transaction tx(m_db);
    // Claim the run's lines before anything moves: a line another
    // workstation claimed first is no longer unconsumed here.
    QList<SoldLine> lines;
    QStringList items;
    {
        QSqlQuery q = m_db.exec(QStringLiteral("UPDATE CY_BuyDish SET isCpbAudit = 'y' WHERE isCanCleft = 'y' AND isCancel = 'n' "
                                               "AND isCheckOut = 'y' AND isCpbAudit = 'n' AND CheckoutDate <= ? "
                                               "RETURNING DishSN, DishTypeFlag, Number, ProducePartID"),
                                {date});
        while (q.next()) {
            const auto number = readNumber(q.value(2));
            if (!number)
                return PostingResult::refused(S::BadLine, QStringLiteral("消费单的数量不是数字"));
            lines << SoldLine{q.value(0).toString(), q.value(1).toString(), *number, q.value(3).toString()};
            items << q.value(0).toString();
        }
    }
    if (lines.isEmpty()) {
        tx.commit();
        return PostingResult::ok();
    }
    items.removeDuplicates();

    // The recipes of the sold items; rows without their conversion or goods drop out.
    QHash<QString, QList<RecipeRow>> recipes;
    QStringList goodsIds;
    for (qsizetype from = 0; from < items.size(); from += StockWriter::kBatchRows) {
        const QStringList batch = items.mid(from, StockWriter::kBatchRows);
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT A.ItemID, A.ItemTypeFlag, C.GoodsID, A.MatchNum, C.WasteRate, "
                                               "B.TransformNumber FROM CY_DishDatum A "
                                               "JOIN Sys_UnitTransform B ON B.KeyID = A.KeyID "
                                               "JOIN CK_Goods C ON C.GoodsID = A.GoodsID WHERE A.ItemID IN (%1)")
                                    .arg(placeholders(int(batch.size()))),
                                QVariantList(batch.begin(), batch.end()));
        while (q.next()) {
            const auto match = readNumber(q.value(3));
            const auto waste = readNumber(q.value(4));
            const auto transform = readNumber(q.value(5));
            if (!match || !waste || !transform)
                return PostingResult::refused(S::BadRecipe, QStringLiteral("配料的数量不是数字"));
            recipes[itemKey(q.value(0).toString(), q.value(1).toString())]
                << RecipeRow{q.value(2).toString(), *match, *waste, *transform};
            goodsIds << q.value(2).toString();
        }
    }

    // Lines of one item, kind, warehouse and quantity move the same goods
    // by the same amounts: each such group is worked out once and counted
    // as many times as it has lines (a day's sales are mostly quantity 1 of
    // a few items), which gives exactly the sums line by line would.
    struct LineGroup
    {
        const SoldLine *line;
        qint64 count;
    };
    QList<LineGroup> groups;
    {
        QHash<QString, qsizetype> groupOf;
        for (const SoldLine &line : std::as_const(lines)) {
            const QString key = itemKey(line.dishSn, line.dishTypeFlag) + QChar(0) + line.warehouseId + QChar(0)
                                + QString::number(line.number.raw());
            auto it = groupOf.constFind(key);
            if (it == groupOf.cend()) {
                it = groupOf.insert(key, groups.size());
                groups << LineGroup{&line, 0};
            }
            ++groups[*it].count;
        }
    }

    try {
        StockWriter writer(m_db);
        writer.lockGoods(goodsIds, false);
        const QString kind = QStringLiteral("CPBHS");
        for (const LineGroup &group : std::as_const(groups)) {
            const SoldLine &line = *group.line;
            const auto recipe = recipes.constFind(itemKey(line.dishSn, line.dishTypeFlag));
            if (recipe == recipes.cend())
                continue; // no recipe: the line is consumed and nothing moves
            // Per goods of the recipe, in the order first met: quantity and
            // cost summed exactly over its rows, rounded once per line.
            QList<QString> order;
            QHash<QString, std::pair<ExactSum, ExactSum>> sums;
            for (const RecipeRow &r : *recipe) {
                const StockWriter::GoodsRow *g = writer.goods(r.goodsId);
                // (1 - waste) x conversion, at scale 10^8; zero is what the
                // server refuses as a division by zero.
                const Wide den = mul(kScale4 - r.wasteRate.raw(), r.transformNumber.raw());
                if (den == 0)
                    return PostingResult::refused(S::BadRecipe, QStringLiteral("配料的损耗率为1或转换数量为0"));
                const QString key = StockWriter::fold(r.goodsId);
                if (!sums.contains(key))
                    order << r.goodsId;
                auto &s = sums[key];
                // q = Number x MatchNum / ((1 - waste) x conversion), at 10^4.
                s.first.add(mul(mul(line.number.raw(), r.matchNum.raw()), kScale4), den);
                // m = Number x average x MatchNum / ((1 - waste) x conversion), at 10^4.
                const Money avg = g ? g->nowAvgPrice : Money();
                s.second.add(mul(mul(line.number.raw(), avg.raw()), r.matchNum.raw()), den);
            }
            for (const QString &goodsId : std::as_const(order)) {
                const auto &s = sums[StockWriter::fold(goodsId)];
                // One line's amounts, rounded, times the lines of the group.
                const Money q = toMoney(mul(s.first.rounded(), group.count));
                const Money m = toMoney(mul(s.second.rounded(), group.count));
                if (StockWriter::GoodsRow *g = writer.goods(goodsId)) {
                    g->moveTo(g->realNumber - q);
                }
                writer.moveWarehouse(goodsId, line.warehouseId, -q);
                writer.addLog(goodsId, line.warehouseId, kind, date, QStringLiteral("n"), {}, {}, q, m);
            }
        }
        writer.write(StockWriter::GoodsColumns::Stock, true);
    } catch (const ArithmeticOverflow &) {
        return PostingResult::refused(S::BadLine, QStringLiteral("数量或金额超出范围"));
    }
    tx.commit();
    return PostingResult::ok();
}

} // namespace lumba::stock
