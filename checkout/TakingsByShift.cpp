/*
 * Builds a takings grid over a date range with one column per cashier shift. Its blocks of rows
 * are revenue by heading, the settled bills' fees, discounts and other sums, the payment types,
 * and guest and bill counts. ShiftTable maps shift names to column indices through matchKey and
 * appends rows to the output list. Each block first decides from totals over the whole range
 * whether a row appears. Only shifts that are still cashier shifts get values in their columns.
 * AddRowTotals is a separate pass that fills each row's total column.
 */
#include "checkout/TakingsCommon.h"
#include "checkout/TakingsReports.h"
#include "core/Db.h"

#include <QHash>
#include <vector>

namespace lumba::checkout {

using namespace takings;

namespace {

// One shift's settled bills.
struct ShiftBills
{
    // The bill count of the shift. It decides whether the shift's subtotal and average cells are
    // filled.
    qint64 count = 0;
    // Indexed by BillSum. The entries follow billSumsSelectList, which starts at result column 2.
    std::array<Money, BillSumCount> sums{};
};

// Rows are appended through the reference to the caller's list. A reference returned by line or
// subtotal is filled before the next row is appended.
class ShiftTable
{
public:
    ShiftTable(const QStringList &shifts, QList<ShiftTakingsRow> &rows)
        : m_count(int(shifts.size())), m_rows(rows)
    {
        // Shift names with the same matchKey share one key, and the later index replaces the
        // earlier one. The earlier column then receives no values.
        for (int i = 0; i < m_count; ++i)
            m_index.insert(matchKey(shifts.at(i)), i);
    }

    // The column of a shift name; -1 for a name that is no cashier shift.
    int column(const QString &shiftName) const { return m_index.value(matchKey(shiftName), -1); }

    // A line row: every shift column at the zero text.
    ShiftTakingsRow &line(const QString &caption, const QString &zero)
    {
        // Every shift column starts at the zero text, so a shift with no data shows zero rather
        // than a blank.
        ShiftTakingsRow r;
        r.Field1 = caption;
        for (int i = 0; i < m_count; ++i)
            r.cells[i] = zero;
        m_rows << r;
        return m_rows.last();
    }

    // A subtotal row: shift columns stay null until given a value.
    ShiftTakingsRow &subtotal()
    {
        // Cells left null here are read by AddRowTotals as missing, which withholds the row total.
        ShiftTakingsRow r;
        r.kind = TakingsRowKind::Subtotal;
        r.Field1 = QStringLiteral("*小计*");
        m_rows << r;
        return m_rows.last();
    }

    void separator()
    {
        ShiftTakingsRow r;
        r.kind = TakingsRowKind::Separator;
        m_rows << r;
    }

    int count() const { return m_count; }

private:
    int m_count;
    QHash<QString, int> m_index;
    QList<ShiftTakingsRow> &m_rows;
};

} // namespace

ShiftTakings BuildDayChargeReport(Db &store, const TakingsSettings &settings, const QString &mode,
                                  const QString &start, const QString &end)
{
    ShiftTakings out;
    out.shifts = cashierShifts(store);
    // When there are too many shifts, the result carries only the shift list and the flag, with no
    // rows.
    if (out.shifts.size() > kMaxTakingsShifts) {
        out.tooManyShifts = true;
        return out;
    }
    ShiftTable table(out.shifts, out.rows);
    const QString zero = QStringLiteral("0.00");

    // Revenue: per shift and code, and per code over the whole range
    // (every shift name, also one that is no cashier shift any more).
    const RevenueMode revenue = revenueMode(mode);
    if (revenue != RevenueMode::None) {
        QList<RevenueHeading> headings = revenueHeadings(store, revenue);
        // The timed and set headings follow the read headings, so their rows come last in the
        // revenue block.
        if (revenue == RevenueMode::ByCategory)
            headings << RevenueHeading{QStringLiteral("TIM"), QStringLiteral("计时计价类")}
                     << RevenueHeading{QStringLiteral("SET"), QStringLiteral("套餐类")};
        const QString column = revenueColumn(revenue);
        QHash<QString, Money> rangeTotal;
        QHash<QString, QHash<int, Money>> byShift;
        // Cancelled lines, unsettled lines and the parts inside a set are excluded, and revenue is
        // Number times Price.
        QSqlQuery q = store.exec(QStringLiteral("SELECT RiceMarketName, %1, SUM(Number * Price) FROM CY_BuyDish "
                                                "WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND %2 AND %3 AND %4 "
                                                "GROUP BY RiceMarketName, %1")
                                     .arg(column, flagIs("isCancel", 'n'), flagIs("isCheckOut", 'y'),
                                          flagIs("isItemOfSet", 'n')),
                                 {start, end});
        while (q.next()) {
            const QString code = matchKey(q.value(1).toString());
            const Money sum = Money::fromVariant(q.value(2));
            // The range total counts every shift name, so it decides whether a row appears.
            // byShift keeps only names that have a column.
            rangeTotal[code] += sum;
            const int col = table.column(q.value(0).toString());
            if (col >= 0)
                byShift[code][col] += sum;
        }
        for (const RevenueHeading &h : std::as_const(headings)) {
            const QString code = matchKey(h.code);
            // A heading with a range total of zero or less gets no row. A code sold only under a
            // shift name that is no longer a cashier shift still gets a row, with every column at
            // "0.00".
            if (rangeTotal.value(code) <= Money())
                continue;
            ShiftTakingsRow &row = table.line(h.caption, zero);
            const QHash<int, Money> values = byShift.value(code);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                row.cells[it.key()] = moneyText(it.value());
        }
    }

    // The settled bills' sums per shift, in one statement.
    QHash<int, ShiftBills> bills;
    // Counts bills of every shift name. It decides whether any subtotal row is added.
    qint64 rangeBills = 0;
    {
        QSqlQuery q = store.exec(QStringLiteral("SELECT RiceMarketName, COUNT(CKSN), %1 FROM CY_CheckOut "
                                                "WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND %2 "
                                                "GROUP BY RiceMarketName")
                                     .arg(billSumsSelectList(), flagIs("isCheckOut", 'y')),
                                 {start, end});
        while (q.next()) {
            const qint64 n = q.value(1).toLongLong();
            rangeBills += n;
            const int col = table.column(q.value(0).toString());
            if (col < 0)
                continue;
            ShiftBills &b = bills[col];
            b.count += n;
            for (int k = 0; k < BillSumCount; ++k)
                b.sums[k] += Money::fromVariant(q.value(2 + k));
        }
    }
    // A bill line is added whether or not it has data, and shifts with no bills keep "0.00".
    const auto billLine = [&](const QString &caption, BillSum sum) {
        ShiftTakingsRow &row = table.line(caption, zero);
        for (auto it = bills.cbegin(); it != bills.cend(); ++it)
            row.cells[it.key()] = moneyText(it.value().sums[sum]);
    };
    // Only shifts with bills get a subtotal cell. A shift with none leaves its cell null, so that
    // subtotal has no row total.
    const auto billSubtotal = [&](BillSum sum) {
        if (rangeBills == 0)
            return;
        ShiftTakingsRow &row = table.subtotal();
        for (auto it = bills.cbegin(); it != bills.cend(); ++it)
            if (it.value().count > 0)
                row.cells[it.key()] = moneyText(it.value().sums[sum]);
    };

    billLine(QStringLiteral("技师小费"), WaiterFee);
    billLine(QStringLiteral("服务费"), Server);
    billLine(QStringLiteral("附加费"), Append);
    billSubtotal(Turnover);
    table.separator();

    billLine(QStringLiteral("项目折扣赠送"), ItemGive);
    billLine(QStringLiteral("金额折扣"), AmountDiscount);
    billLine(QStringLiteral("零头折扣"), OddDiscount);
    billLine(QStringLiteral("赠券折扣"), CouponDiscount);
    const QList<TakingsPaymentType> types = paymentTypes(store);
    // When the setting is on, each special payment type becomes a discount line, read from its own
    // bill sum.
    if (settings.specialTypesAsDiscount)
        for (const TakingsPaymentType &t : types)
            if (isSpecialPaymentType(t.CheckTypeID))
                billLine(t.CheckTypeName, specialTypeSum(t.CheckTypeID));
    billSubtotal(DiscountTotal);
    table.separator();

    billLine(QStringLiteral("送出赠劵"), OutGifts);
    billLine(QStringLiteral("赠劵免找"), GiftsKeep);
    billLine(QStringLiteral("余额小费"), Fee);
    billLine(QStringLiteral("发票"), Invoice);
    billLine(QStringLiteral("押金"), Deposit);
    table.separator();

    // Payment types: a row for every type in use whose range total is not 0;
    // the subtotal in home currency, each type converted by its rate.
    {
        QHash<QString, Money> rangeTotal;
        QHash<QString, QHash<int, Money>> byShift;
        QHash<int, Money> homeByShift;
        QHash<QString, double> rates;
        for (const TakingsPaymentType &t : types)
            rates.insert(matchKey(t.CheckTypeID), t.ToRmbRate);
        bool anyPayment = false;
        QSqlQuery q = store.exec(QStringLiteral("SELECT RiceMarketName, CheckTypeID, SUM(RealMoney) FROM CY_CheckOutDetail "
                                                "WHERE CheckDate >= ? AND CheckDate <= ? "
                                                "GROUP BY RiceMarketName, CheckTypeID"),
                                 {start, end});
        while (q.next()) {
            anyPayment = true;
            const QString id = matchKey(q.value(1).toString());
            const Money sum = Money::fromVariant(q.value(2));
            rangeTotal[id] += sum;
            const int col = table.column(q.value(0).toString());
            if (col < 0)
                continue;
            byShift[id][col] += sum;
            homeByShift[col] += toHomeCurrency(sum, rates.value(id, 1));
        }
        for (const TakingsPaymentType &t : types) {
            const QString id = matchKey(t.CheckTypeID);
            // A stopped type never gets a row. A type with a negative range total does get one,
            // unlike revenue, because only zero is skipped.
            if (t.stopped || rangeTotal.value(id).isZero())
                continue;
            ShiftTakingsRow &row = table.line(t.CheckTypeName, zero);
            const QHash<int, Money> values = byShift.value(id);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                row.cells[it.key()] = moneyText(it.value());
        }
        // The subtotal is in home currency, while the rows above show each type's own amounts. It
        // appears if any payment row was read, even one under a shift that is no longer a cashier
        // shift.
        if (anyPayment) {
            ShiftTakingsRow &row = table.subtotal();
            for (auto it = homeByShift.cbegin(); it != homeByShift.cend(); ++it)
                row.cells[it.key()] = moneyText(it.value());
        }
        table.separator();
    }

    // Counts: guests of the settled hands, bills, received per bill.
    {
        table.line(QStringLiteral("人数"), QStringLiteral("0"));
        // Its index is kept, and the cells are filled through out.rows after the query.
        const int guestsRow = int(out.rows.size()) - 1;
        // The guest counts come from the settled, uncancelled hands. This table's settled flag is
        // spelled isCheckout.
        QSqlQuery q = store.exec(QStringLiteral("SELECT RiceMarketName, SUM(PersonNum) FROM CY_OpenDisk "
                                                "WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND %1 AND %2 "
                                                "GROUP BY RiceMarketName")
                                     .arg(flagIs("isCancel", 'n'), flagIs("isCheckout", 'y')),
                                 {start, end});
        QHash<int, qint64> persons;
        while (q.next()) {
            const int col = table.column(q.value(0).toString());
            if (col >= 0)
                persons[col] += wholeAt(q.record(), 1);
        }
        for (auto it = persons.cbegin(); it != persons.cend(); ++it)
            out.rows[guestsRow].cells[it.key()] = QString::number(it.value());
        ShiftTakingsRow &count = table.line(QStringLiteral("结帐单数"), QStringLiteral("0"));
        for (auto it = bills.cbegin(); it != bills.cend(); ++it)
            count.cells[it.key()] = QString::number(it.value().count);
        // Received money is divided by the bill count only where the count is above 0. Other
        // shifts keep "0".
        ShiftTakingsRow &average = table.line(QStringLiteral("单均消费"), QStringLiteral("0"));
        for (auto it = bills.cbegin(); it != bills.cend(); ++it)
            if (it.value().count > 0)
                average.cells[it.key()] = moneyText(moneyPerCount(it.value().sums[Received], it.value().count));
    }
    return out;
}

void AddRowTotals(ShiftTakings &takings)
{
    // Totals cover at most kMaxTakingsShifts columns.
    const int shifts = int(qMin<qsizetype>(takings.shifts.size(), kMaxTakingsShifts));
    for (ShiftTakingsRow &row : takings.rows) {
        Money total;
        // With no shifts there is no total. A null or empty cell in any shift column also
        // withholds the total.
        bool allShifts = shifts > 0;
        for (int i = 0; i < shifts; ++i) {
            const std::optional<QString> &cell = row.cells[size_t(i)];
            if (!cell || cell->isEmpty()) {
                allShifts = false;
                continue;
            }
            // "0.00" cells count as present but add nothing. Cells that do not parse add nothing
            // either. Count rows hold "0" and whole numbers, which are parsed and totalled as
            // money. Example: "10.00", "0.00" and "5.50" total "15.50".
            if (*cell == QLatin1String("0.00"))
                continue;
            Money v;
            if (Money::parse(*cell, &v))
                total += v;
        }
        // The average row never gets a total.
        row.FiledHz = allShifts && row.Field1 != QStringLiteral("单均消费") ? moneyText(total) : QString();
    }
}

} // namespace lumba::checkout
