/*
 * Keeps supplier price lists in two tables, a header in CK_ProviderPrice and its goods lines in
 * CK_ProviderPriceDetail, joined by BillID. newList numbers a header, saveCheck checks it, and
 * storeHeader writes it, inserting or updating by its stored flag. Each line is written at once by
 * its own statement keyed by OpLsh, without waiting for the header's save. deleteList removes both
 * tables' rows of a bill in one transaction.
 */
#include "stock/ProviderPrices.h"
#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "core/OperatorSession.h"
#include "stock/StockLedger.h"

#include <QSqlRecord>

namespace lumba::stock {

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");

// Reads columns by position in the order of validOn's SELECT. stored is set because the row came
// from the table, so a later storeHeader updates it instead of inserting.
ProviderPriceRow priceListOf(const QSqlRecord &r)
{
    ProviderPriceRow h;
    h.BillID = r.value(0).toString();
    h.ProviderID = r.value(1).toString();
    h.ProviderName = r.value(2).toString();
    h.StartDate = r.value(3).toString();
    h.EndDate = r.value(4).toString();
    h.BzOperator = r.value(5).toString();
    h.YsBillID = r.value(6).toString();
    h.HotelID = r.value(7).toString();
    h.HotelName = r.value(8).toString();
    h.CreateDate = r.value(9).toString();
    h.CreateTime = r.value(10).toString();
    h.Operator = r.value(11).toString();
    h.memo = r.value(12).toString();
    h.stored = true;
    return h;
}

ProviderPriceLine priceLineOf(const QSqlRecord &r)
{
    return {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
            r.value(4).toString(), r.value(5).toString(), Money::fromVariant(r.value(6)), Money::fromVariant(r.value(7))};
}

} // namespace

ProviderPrices::ProviderPrices(Db &db, const OperatorSession &session, const Clock &clock)
    : m_db(db), m_session(session), m_clock(clock)
{
}

QList<ProviderPriceRow> ProviderPrices::validOn(const QDate &day) const
{
    const QString d = day.toString(kDay);
    QList<ProviderPriceRow> out;
    // Dates are compared as yyyy-MM-dd text, and the same day fills both placeholders, so a list
    // that starts and ends on the day is included.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT BillID, ProviderID, ProviderName, StartDate, EndDate, BzOperator, "
                                                        "YsBillID, HotelID, HotelName, CreateDate, CreateTime, Operator, memo "
                                                        "FROM CK_ProviderPrice WHERE StartDate <= ? AND EndDate >= ? ORDER BY BillID"),
                                         {d, d}))
        out << priceListOf(r);
    return out;
}

ProviderPriceRow ProviderPrices::newList() const
{
    const QDateTime now = m_clock.now();
    ProviderPriceRow h;
    // The number's prefix is the trimmed store code followed by GYS. GetBillNo is called here,
    // before anything is saved.
    h.BillID = GetBillNo(m_db, m_clock, m_session.hotelId().trimmed() + QStringLiteral("GYS"));
    h.StartDate = now.date().toString(kDay);
    // EndDate is thirty days after today, so the default list covers 31 days counting both ends.
    // stored stays false, so the first save inserts.
    h.EndDate = now.date().addDays(30).toString(kDay);
    h.HotelID = m_session.hotelId();
    h.HotelName = m_session.hotelName();
    h.CreateDate = h.StartDate;
    h.CreateTime = now.time().toString(QStringLiteral("HH:mm:ss"));
    h.Operator = m_session.employeName();
    return h;
}

QString ProviderPrices::saveCheck(const ProviderPriceRow &h)
{
    const QString start = h.StartDate.trimmed();
    const QString end = h.EndDate.trimmed();
    if (h.ProviderName.trimmed().isEmpty())
        return QStringLiteral("请选择供应商!");
    if (start.isEmpty())
        return QStringLiteral("请输入开始日期!");
    if (end.isEmpty())
        return QStringLiteral("请输入结束日期!");
    const QString badStart = QStringLiteral("开始日期输入不合法,请重输!");
    const QString badEnd = QStringLiteral("结束日期输入不合法,请重输!");
    // Ten is the length of yyyy-MM-dd. A wrong length is refused before isStockDate looks at the
    // text, and the start is always checked before the end.
    if (start.size() != 10)
        return badStart;
    if (end.size() != 10)
        return badEnd;
    if (!isStockDate(start))
        return badStart;
    if (!isStockDate(end))
        return badEnd;
    return {};
}

bool ProviderPrices::storeHeader(ProviderPriceRow &h)
{
    // These are the seven editable columns, with the dates trimmed, in the order both statements
    // below bind them first.
    const QVariantList own{h.ProviderID, h.ProviderName, h.StartDate.trimmed(), h.EndDate.trimmed(), h.BzOperator, h.YsBillID, h.memo};
    if (h.stored) {
        QVariantList params = own;
        params << h.BillID;
        // isTransfer goes back to 'n' on every update. The result is false when no row has the
        // BillID any more.
        return m_db.execAffected(QStringLiteral("UPDATE CK_ProviderPrice SET ProviderID = ?, ProviderName = ?, StartDate = ?, EndDate = ?, "
                                        "BzOperator = ?, YsBillID = ?, memo = ?, isTransfer = 'n' WHERE BillID = ?"),
                         params)
               > 0;
    }
    QVariantList params = own;
    // The remaining values follow the INSERT's column list after memo, so this list and that
    // column list must stay in the same order.
    params << h.BillID << h.HotelID << h.HotelName << h.CreateDate << h.CreateTime << h.Operator;
    m_db.exec(QStringLiteral("INSERT INTO CK_ProviderPrice (ProviderID, ProviderName, StartDate, EndDate, BzOperator, YsBillID, memo, "
                             "BillID, HotelID, HotelName, CreateDate, CreateTime, Operator, isStop, isTransfer) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'n', 'n')"),
              params);
    // Marking the header stored means saving again updates this row rather than inserting a second
    // header with the same BillID.
    h.stored = true;
    return true;
}

QList<ProviderPriceLine> ProviderPrices::lines(const QString &billId) const
{
    QList<ProviderPriceLine> out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT OpLsh, BillID, GoodsID, GoodsName, GoodsTypeID, InUnitID, InPrice, "
                                                        "LowInNumber FROM CK_ProviderPriceDetail WHERE BillID = ? "
                                                        "ORDER BY ShowOrder"),
                                         {billId}))
        out << priceLineOf(r);
    return out;
}

std::optional<ProviderPriceLine> ProviderPrices::addLine(const QString &billId, const QString &goodsId)
{
    const auto g = m_db.row(QStringLiteral("SELECT GoodsID, GoodsName, GoodsTypeID, UnitID FROM CK_Goods WHERE GoodsID = ?"), {goodsId});
    if (!g)
        return std::nullopt;
    // The key comes from NewGuidKey and InUnitID is the goods' UnitID. The price, the least
    // quantity and the previous-price columns all start at 0, and nothing is written when the
    // goods is missing.
    ProviderPriceLine line{NewGuidKey(), billId, g->value(0).toString(), g->value(1).toString(), g->value(2).toString(),
                           g->value(3).toString(), Money(), Money()};
    m_db.exec(QStringLiteral("INSERT INTO CK_ProviderPriceDetail (OpLsh, BillID, GoodsID, GoodsName, GoodsTypeID, InUnitID, InPrice, "
                             "LowInNumber, LowInMoney, PreInPrice, PreLowInNumber, PreLowInMoney) "
                             "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"),
              {line.OpLsh, line.BillID, line.GoodsID, line.GoodsName, line.GoodsTypeID, line.InUnitID});
    return line;
}

void ProviderPrices::storeLine(const ProviderPriceLine &line)
{
    // Only the price and least quantity change; the goods columns set by addLine stay as they
    // were.
    m_db.exec(QStringLiteral("UPDATE CK_ProviderPriceDetail SET InPrice = ?, LowInNumber = ? WHERE OpLsh = ?"),
              {line.InPrice.toVariant(), line.LowInNumber.toVariant(), line.OpLsh});
}

void ProviderPrices::removeLine(const QString &opLsh)
{
    m_db.exec(QStringLiteral("DELETE FROM CK_ProviderPriceDetail WHERE OpLsh = ?"), {opLsh});
}

bool ProviderPrices::deleteList(const QString &billId)
{
    Db::Transaction tx(m_db);
    // Lines go first, then the header, in the same transaction. The result counts only the header
    // row, so a bill with lines but no header gives false.
    m_db.exec(QStringLiteral("DELETE FROM CK_ProviderPriceDetail WHERE BillID = ?"), {billId});
    const bool deleted = m_db.execAffected(QStringLiteral("DELETE FROM CK_ProviderPrice WHERE BillID = ?"), {billId}) > 0;
    tx.commit();
    return deleted;
}

} // namespace lumba::stock
