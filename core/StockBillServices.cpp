/*
 * Recomputes and stores a stock bill's money totals, lists goods the bill asks more of than a
 * warehouse holds, and deletes an unaudited bill with its lines. computeBillTotals reads the
 * stored lines and sums exact 128-bit products. sumBillTotals posts pending line edits first, then
 * writes the totals into the header row. Quantities are printed through generalNumber.
 */
#include "core/StockBillServices.h"
#include "core/Dataset.h"
#include "core/Db.h"
#include "core/MoneyText.h"

#include <QSqlRecord>

namespace lumba {

bool billUsesPurchaseUnits(const QString &billType)
{
    // Trimmed and upper-cased, so " cg" counts as "CG".
    const QString t = billType.trimmed().toUpper();
    return t == QLatin1String("CG") || t == QLatin1String("CGDD") || t == QLatin1String("ZBD");
}

void setBillDetailHotel(Db &db, const QString &billId, const QString &hotelId)
{
    db.exec(QStringLiteral("UPDATE CK_GoodsChangeDetail SET HotelID = ?, isTransfer = 'n', isBackup = 'n' WHERE BillID = ?"),
            {hotelId, billId});
}

bool deleteUnauditedStockBill(Db &db, const QString &billId)
{
    Db::Transaction tx(db);
    // Exactly one deleted row is required. Zero means the bill is audited or gone, and the
    // rollback then leaves its lines untouched. The lines are deleted only after the header row is
    // gone.
    if (db.execAffected(QStringLiteral("DELETE FROM CK_GoodsChange WHERE BillID = ? AND isAudit = 'n'"), {billId}) != 1) {
        tx.rollback();
        return false;
    }
    db.exec(QStringLiteral("DELETE FROM CK_GoodsChangeDetail WHERE BillID = ?"), {billId});
    tx.commit();
    return true;
}

QString generalNumber(Money quantity)
{
    // Trailing zeros are cut only after a dot, so "2.5000" becomes "2.5" and "3.0000" becomes "3",
    // while a whole "100" keeps its zeros.
    QString s = quantity.toString(4);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QString billStockShortage(Db &db, const QString &warehouseId, const QString &billId)
{
    // A good with no stock row in the warehouse has none there: it is listed
    // like any other goods the bill asks more of than the stock. The lines
    // of one goods are taken together: two lines of 3 from a stock of 5 ask 6.
    const auto rows = db.rows(QStringLiteral("SELECT MIN(A.GoodsName), COALESCE(MAX(B.RealNumber), 0) "
                                             "FROM CK_GoodsChangeDetail A LEFT JOIN CK_GoodsStockByWarehouse B "
                                             "ON B.GoodsID = A.GoodsID AND B.WarehouseID = ? "
                                             "WHERE A.BillID = ? GROUP BY A.GoodsID "
                                             "HAVING ROUND(SUM(A.RealNumber), 4) > COALESCE(MAX(B.RealNumber), 0) "
                                             "ORDER BY MIN(A.ShowOrder)"),
                              {warehouseId, billId});
    // One line per short goods, each ending in a newline. The message stays empty when every goods
    // fits.
    QString message;
    for (const QSqlRecord &r : rows)
        message += r.value(0).toString() + QStringLiteral("的实际库存数为:")
                   + generalNumber(Money::fromVariant(r.value(1))) + QLatin1Char('\n');
    return message;
}

namespace {

using Wide = __int128;

// Scale 10^4 raw values multiplied together: the products below are kept
// at scale 10^16 and rounded to 10^4 once, at the end.
constexpr Wide kScale4 = 10000;
constexpr Wide kScale8 = kScale4 * kScale4;
constexpr Wide kScale12 = kScale8 * kScale4;

Money roundFrom16(Wide v)
{
    // Integer division truncates toward zero, so adding or subtracting half first rounds halves
    // away from zero. A sum standing for 1.23455 becomes 1.2346, and -1.23455 becomes -1.2346.
    const Wide half = kScale12 / 2;
    const Wide q = v >= 0 ? (v + half) / kScale12 : (v - half) / kScale12;
    return Money::fromRaw(static_cast<int64_t>(q));
}

Wide raw(const QSqlRecord &r, const char *column)
{
    // The raw value is widened to 128 bits before any product, because four scale-10^4 factors
    // multiplied reach scale 10^16, which can overflow int64.
    return Money::fromVariant(r.value(QLatin1String(column))).raw();
}

} // namespace

BillTotals computeBillTotals(Db &db, const QString &billId, const QString &billType, Money cashMoney)
{
    const bool purchaseUnits = billUsesPurchaseUnits(billType);
    const auto lines = db.rows(QStringLiteral("SELECT InRealNumber, InPrice, RealNumber, Price, AgioRate, TaxRate "
                                              "FROM CK_GoodsChangeDetail WHERE BillID = ? ORDER BY ShowOrder"),
                               {billId});
    Wide sum = 0, goods = 0, agio = 0, tax = 0; // all at scale 10^16
    for (const QSqlRecord &r : lines) {
        // Only the sum uses the bill's pricing unit. The goods, discount and tax amounts always
        // use the stock unit (RealNumber, Price).
        const Wide q = purchaseUnits ? raw(r, "InRealNumber") : raw(r, "RealNumber");
        const Wide p = purchaseUnits ? raw(r, "InPrice") : raw(r, "Price");
        const Wide agioRate = raw(r, "AgioRate");
        const Wide taxRate = raw(r, "TaxRate");
        const Wide stockAmount = raw(r, "RealNumber") * raw(r, "Price"); // scale 10^8
        // AgioRate is a multiplier, where 1 means no discount. Take quantity 2, price 3.5, agio
        // 0.9 and tax 0.1: the sum is 6.93, goods 7, discount (1 - 0.9) x 7 = 0.7 and tax 0.1 x
        // 0.9 x 7 = 0.63.
        sum += q * p * agioRate * (kScale4 + taxRate);
        // The scale-10^8 amount is brought up to 10^16, like the other three sums.
        goods += stockAmount * kScale8;
        agio += (kScale4 - agioRate) * stockAmount * kScale4;
        tax += taxRate * agioRate * stockAmount;
    }
    BillTotals t;
    // The bill's amount discount is taken off after rounding, so it is subtracted exactly.
    t.sumMoney = roundFrom16(sum) - cashMoney;
    t.goodsMoney = roundFrom16(goods);
    t.agioMoney = roundFrom16(agio);
    t.taxMoney = roundFrom16(tax);
    return t;
}

Money sumBillTotals(Db &db, RowDataset &header, Dataset *lines)
{
    // The totals are read from the stored lines, not from the dataset, so a pending edit is posted
    // first.
    if (lines && lines->isEditing())
        lines->post();
    const BillTotals t = computeBillTotals(db, header.text(QStringLiteral("BillID")), header.text(QStringLiteral("BillType")),
                                           Money::fromVariant(header.value(QStringLiteral("CashMoney"))));
    header.setValue(QStringLiteral("SumMoney"), QVariant::fromValue(t.sumMoney));
    header.setValue(QStringLiteral("AgioMoney"), QVariant::fromValue(t.agioMoney));
    header.setValue(QStringLiteral("TaxMoney"), QVariant::fromValue(t.taxMoney));
    header.setValue(QStringLiteral("GoodsMoney"), QVariant::fromValue(t.goodsMoney));
    header.setValue(QStringLiteral("SumMoneyStr"), MoneyToChineseUpper(t.sumMoney));
    // All five fields are posted together in one post.
    header.post();
    return t.sumMoney;
}

} // namespace lumba
