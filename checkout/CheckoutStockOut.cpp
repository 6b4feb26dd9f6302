#include "checkout/CheckoutStockOut.h"
#include "core/CodeText.h"

#include "checkout/CheckoutSession.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "dispatch/WaiterCommission.h"
#include "members/MemberEntrance.h"
#include "orders/OrderLine.h"
#include "stock/StockLedger.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace lumba::checkout {

namespace {

// Rows per statement of the batched line writes: a bill has fewer lines.
constexpr int kRowsPerWrite = 1000;

template <typename T, typename F>
void inBatches(const QList<T> &items, F each)
{
    for (qsizetype from = 0; from < items.size(); from += kRowsPerWrite)
        each(items.mid(from, kRowsPerWrite));
}

// The condition that matches a line of the bill (the last value bound) to
// a row of the list "v" by its key, for the batched line writes. The keys
// are those just read from the lines, as stored. On PostgreSQL they are
// compared as plain text among the bill's lines, which its index finds:
// CITEXT's comparison lowers both sides every time, and the plan of the
// join rests on the line table's statistics, which lag behind a table that
// filled since they were last gathered; with a table taken for a few rows,
// a plan that compares every line of the table with every row of the list
// costs tens of milliseconds at a hundred lines, whereas the bill's lines
// compared as text cost little in any plan.
QString billLineByKey(const Db &db)
{
    return db.isPostgres() ? QStringLiteral("CY_BuyDish.KTSN = ? AND CAST(CY_BuyDish.BuyItemLsh AS TEXT) = v.column1")
                           : QStringLiteral("CY_BuyDish.KTSN = ? AND CY_BuyDish.BuyItemLsh = v.column1");
}

// a * b / c, exactly, rounded half away from zero (all raw ten-thousandths
// or plain integers, as the caller scales them).
int64_t mulDiv(__int128 a, __int128 b, __int128 c)
{
    if (c == 0)
        return 0;
    __int128 n = a * b;
    const bool negative = (n < 0) != (c < 0);
    if (n < 0)
        n = -n;
    if (c < 0)
        c = -c;
    __int128 q = (n + c / 2) / c;
    return int64_t(negative ? -q : q);
}

QString plainQuantity(Money m)
{
    return members::plainNumber(m);
}

QString plainQuantity(double d)
{
    return members::plainNumber(Money::fromDouble(d));
}

} // namespace

// ---- Sets ----

QList<SpreadPart> spreadSet(double setNumber, Money setPrice, const QList<SetPartShare> &parts)
{
    Money sum;
    for (const SetPartShare &p : parts)
        sum += p.price;
    QList<SpreadPart> out;
    const Money sets = Money::fromDouble(setNumber);
    Money spread;
    for (int i = 0; i < parts.size(); ++i) {
        const SetPartShare &p = parts.at(i);
        const double perSet = p.number == 0 ? 1 : p.number;
        SpreadPart s{p.buyItemLsh, setNumber * perSet, p.price};
        if (!sum.isZero()) {
            const Money n = Money::fromDouble(perSet);
            const Money onBill = Money::fromDouble(s.number);
            if (i + 1 < parts.size() || onBill.isZero()) {
                // setPrice x price / (sum x n), from values with four decimals.
                s.price = Money::fromRaw(mulDiv(__int128(setPrice.raw()) * p.price.raw(), Money::Scale,
                                                __int128(sum.raw()) * n.raw()));
            } else {
                // The last part takes what the others leave of the set's money.
                const Money rest = setPrice.times(sets) - spread;
                s.price = Money::fromRaw(mulDiv(rest.raw(), Money::Scale, onBill.raw()));
            }
            spread += s.price.times(onBill);
        }
        out << s;
    }
    return out;
}

GoodsStockOutResult GoodsStockOut(Db &store, CheckoutSession &s, const OperatorSession &op, const Clock &clock)
{
    // The bill's uncancelled lines, read once.
    struct Line
    {
        QString lsh, kind, dishSn, warehouseId, parent;
        bool part = false, settled = false;
        double number = 0;
        Money price;
        double agioRate = 1;
    };
    QList<Line> lines;
    for (const QSqlRecord &r : store.rows(QStringLiteral("SELECT BuyItemLsh, DishTypeFlag, DishSN, WarehouseID, ParentBuyItemSN, "
                                                         "isItemOfSet, isCheckOut, Number, Price, AgioRate FROM CY_BuyDish "
                                                         "WHERE KTSN = ? AND isCancel = 'n' ORDER BY ShowOrder, BuyItemLsh"),
                                          {s.KTSN})) {
        Line l;
        l.lsh = r.value(0).toString();
        l.kind = r.value(1).toString().trimmed();
        l.dishSn = r.value(2).toString();
        l.warehouseId = r.value(3).toString();
        l.parent = r.value(4).toString();
        l.part = isYes(r.value(5).toString());
        l.settled = !sameCode(r.value(6).toString(), QStringLiteral("n"));
        l.number = r.value(7).toDouble();
        l.price = Money::fromVariant(r.value(8));
        l.agioRate = r.value(9).isNull() ? 1 : r.value(9).toDouble();
        lines << l;
    }
    QHash<QString, QList<int>> partsOf; // set line key -> its parts, in line order
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).part && !lines.at(i).parent.isEmpty())
            partsOf[lines.at(i).parent.trimmed().toCaseFolded()] << i;

    // Every unsettled set spread over its parts: their quantity on the bill,
    // their share of the set's money and the set's rate.
    QList<int> spreadLines;
    for (const Line &set : std::as_const(lines)) {
        if (set.settled || !sameCode(set.kind, orders::LineKind::Set))
            continue;
        const QList<int> idx = partsOf.value(set.lsh.trimmed().toCaseFolded());
        QList<SetPartShare> shares;
        for (int i : idx)
            shares << SetPartShare{lines.at(i).lsh, lines.at(i).number, lines.at(i).price};
        const QList<SpreadPart> spread = spreadSet(set.number, set.price, shares);
        for (int k = 0; k < idx.size(); ++k) {
            Line &p = lines[idx.at(k)];
            p.number = spread.at(k).number;
            p.price = spread.at(k).price;
            p.agioRate = set.agioRate;
            spreadLines << idx.at(k);
        }
    }
    if (!spreadLines.isEmpty()) {
        const QString row = QStringLiteral("(CAST(? AS TEXT), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC))");
        inBatches(spreadLines, [&](const QList<int> &batch) {
            QStringList rows;
            QVariantList params;
            for (int i : batch) {
                const Line &l = lines.at(i);
                rows << row;
                params << l.lsh << Money::fromDouble(l.number).toVariant() << l.price.toVariant()
                       << Money::fromDouble(l.agioRate).toVariant();
            }
            params << s.KTSN;
            store.exec(QStringLiteral("UPDATE CY_BuyDish SET Number = v.column2, Price = v.column3, AgioRate = v.column4 "
                                      "FROM (VALUES %1) AS v WHERE %2 AND CY_BuyDish.isCancel = 'n'")
                           .arg(rows.join(QStringLiteral(", ")), billLineByKey(store)),
                       params);
        });
    }

    // The goods out of stock, set parts included, through the stock ledger.
    QList<stock::SaleStockLine> sold;
    for (const Line &l : std::as_const(lines)) {
        if (l.settled || !sameCode(l.kind, orders::LineKind::Goods))
            continue;
        sold << stock::SaleStockLine{l.dishSn.trimmed(), l.warehouseId.trimmed(), Money::fromDouble(l.number), l.price,
                                     Money::fromDouble(l.agioRate)};
    }
    const stock::PostingResult posted = stock::StockLedger(store, op, clock).saleStockOut(sold, s.BuziDate);
    if (!posted.done())
        return {false, posted.reason};
    return {};
}

// ---- Commission ----

WaiterTcSettings readWaiterTcSettings(Db &store)
{
    WaiterTcSettings out;
    if (const auto r = store.row(QStringLiteral("SELECT isJsTcZJEAgio, WaiterTcRate FROM SN_config ORDER BY RowID LIMIT 1"))) {
        out.isJsTcZJEAgio = r->value(0).toString().trimmed();
        out.WaiterTcRate = Money::fromVariant(r->value(1));
    }
    return out;
}

Money discountedCommission(Money commission, Money waiterTcRate, Money lineRate)
{
    const Money r = waiterTcRate > lineRate ? waiterTcRate : lineRate;
    // Whole yuan, truncated toward zero.
    const int64_t raw = mulDiv(commission.raw(), r.raw(), Money::Scale);
    return Money::fromYuan(raw / Money::Scale);
}

void CalWaiterTc(Db &store, CheckoutSession &s, const WaiterTcSettings &settings)
{
    if (settings.isJsTcZJEAgio.trimmed() != QLatin1String("2"))
        return;
    struct Line
    {
        QString lsh;
        Money rate;
    };
    QList<Line> lines;
    QList<dispatch::CommissionRequest> asks;
    for (const QSqlRecord &row : store.rows(QStringLiteral("SELECT L.BuyItemLsh, L.DishSN, L.WaiterCode, L.OldShift, L.NowShift, "
                                                         "L.AgioRate, L.isItemOfSet, S.DishSN FROM CY_BuyDish L "
                                                         "LEFT JOIN CY_BuyDish S ON S.BuyItemLsh = L.ParentBuyItemSN "
                                                         "AND L.isItemOfSet = 'y' "
                                                         "WHERE L.KTSN = ? AND L.isCancel = 'n' AND L.isNeedWaiter = 'y' "
                                                         "AND L.isAgio = 'y' ORDER BY L.ShowOrder, L.BuyItemLsh"),
                                          {s.KTSN})) {
        dispatch::CommissionRequest r;
        r.item.kind = isYes(row.value(6).toString()) ? dispatch::CommissionItemKind::SetPart : dispatch::CommissionItemKind::Single;
        r.item.itemId = row.value(1).toString();
        r.item.setId = row.value(7).toString();
        r.waiterCode = row.value(2).toString();
        r.oldShift = row.value(3).toString().trimmed();
        r.nowShift = row.value(4).toString().trimmed();
        asks << r;
        lines << Line{row.value(0).toString(), row.value(5).isNull() ? Money::fromYuan(1) : Money::fromVariant(row.value(5))};
    }
    if (lines.isEmpty())
        return;
    const QList<Money> commissions = dispatch::CalcWaiterCommissions(store, asks);
    QList<int> all;
    for (int i = 0; i < lines.size(); ++i)
        all << i;
    const QString row = QStringLiteral("(CAST(? AS TEXT), CAST(? AS NUMERIC))");
    inBatches(all, [&](const QList<int> &batch) {
        QStringList rows;
        QVariantList params;
        for (int i : batch) {
            rows << row;
            params << lines.at(i).lsh
                   << discountedCommission(commissions.at(i), settings.WaiterTcRate, lines.at(i).rate).toVariant();
        }
        params << s.KTSN;
        store.exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterPayMoney = v.column2 FROM (VALUES %1) AS v "
                                  "WHERE %2 AND CY_BuyDish.isCancel = 'n'")
                       .arg(rows.join(QStringLiteral(", ")), billLineByKey(store)),
                   params);
    });
}

// ---- Re-settlement log ----

QString reCheckoutLogText(const QList<ReCheckoutLine> &lines, const ReCheckoutTotals &stored, const ReCheckoutTotals &shown)
{
    QString out;
    for (const ReCheckoutLine &l : lines)
        out += l.dishName + QLatin1Char('(') + plainQuantity(l.number) + QLatin1Char(' ') + l.unitId + QStringLiteral(");");
    const auto pair = [&](const char *label, const QString &was, const QString &now, bool differ) {
        if (differ)
            out += QString::fromUtf8(label) + was + QStringLiteral("-->") + now + QLatin1Char(';');
    };
    // Stored values in their plain form, the window's as its edits show them.
    const auto shownMoney = [](Money m) { return m.toString(2); };
    pair("总金额：", plainQuantity(stored.sumMoney), shownMoney(shown.sumMoney), stored.sumMoney != shown.sumMoney);
    pair("应收金额：", plainQuantity(stored.realMoney), shownMoney(shown.realMoney), stored.realMoney != shown.realMoney);
    pair("折扣率：", plainQuantity(stored.agioRate), plainQuantity(shown.agioRate),
         Money::fromDouble(stored.agioRate) != Money::fromDouble(shown.agioRate));
    pair("金额折扣：", plainQuantity(stored.cashAgioMoney), shownMoney(shown.cashAgioMoney),
         stored.cashAgioMoney != shown.cashAgioMoney);
    pair("折扣赠送金额：", plainQuantity(stored.agioZsSumMoney), shownMoney(shown.agioZsSumMoney),
         stored.agioZsSumMoney != shown.agioZsSumMoney);
    return out;
}

void WriteReCheckOutLog(Db &store, CheckoutSession &s, const OperatorSession &op, const Clock &clock)
{
    QList<ReCheckoutLine> lines;
    {
        QSqlQuery q = store.exec(QStringLiteral("SELECT DishName, Number, UnitID FROM CY_BuyDish WHERE KTSN = ? "
                                                "AND isCancel = 'n' AND isItemOfSet = 'n' ORDER BY ShowOrder, BuyItemLsh"),
                                 {s.KTSN});
        while (q.next())
            lines << ReCheckoutLine{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toString()};
    }
    ReCheckoutTotals stored;
    bool found = false;
    if (const auto r = store.row(QStringLiteral("SELECT SumMoney, RealMoney, AgioRate, CashAgioMoney, AgioZsSumMoney "
                                                "FROM CY_CheckOut WHERE CKSN = ?"),
                                 {s.CKSN})) {
        found = true;
        stored.sumMoney = Money::fromVariant(r->value(0));
        stored.realMoney = Money::fromVariant(r->value(1));
        stored.agioRate = r->value(2).toDouble();
        stored.cashAgioMoney = Money::fromVariant(r->value(3));
        stored.agioZsSumMoney = Money::fromVariant(r->value(4));
    }
    ReCheckoutTotals shown;
    shown.sumMoney = s.EdtSumMoney;
    shown.realMoney = s.EdtRealMoney;
    shown.agioRate = s.EdtCashAgioRate;
    shown.cashAgioMoney = s.EdtCashAgioMoney;
    shown.agioZsSumMoney = s.dbAgioZsMoney;

    ReCheckoutLogRow row;
    row.OpLsh = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    row.CKSN = s.CKSN;
    row.Operator = op.employeName();
    row.OpLog = reCheckoutLogText(lines, found ? stored : shown, shown);
    if (!s.ReCheckoutAuditor.isEmpty())
        row.OpLog = QStringLiteral("重结帐审核:") + s.ReCheckoutAuditor + QLatin1Char(';') + row.OpLog;
    row.CreateDateTime = clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    row.BanCiName = s.BanCiName;
    row.CurPosName = s.environment().curPosName;
    row.HotelID = s.settings().HotelID;
    insertReCheckoutLog(store, row);
}

} // namespace lumba::checkout
