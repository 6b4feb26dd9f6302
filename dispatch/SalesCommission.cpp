/*
 * Stores technicians' commission rules with their grade bands and turns a sales amount into a
 * commission. CommissionRules edits a rule row in Mz_WaiterGzRule together with its bands in
 * Mz_WaiterTcGz inside one transaction. salesPerformance sums a technician's checked-out sales
 * over a period, and ruleCommission applies a rule and its bands to that sum. GradeCommissionBook
 * loads all rules, bands and employee assignments once for repeated lookups, while
 * CalcGradeCommission reads them for one employee at each call.
 */
#include "dispatch/SalesCommission.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/TimeStampedKey.h"

#include <QSqlRecord>
#include <algorithm>

namespace lumba::dispatch {

namespace {

// The mode is trimmed and upper-cased so that stored values differing only in blanks or letter
// case read alike when ruleCommission compares them with CommissionMode::Banded.
CommissionRule ruleOf(const QSqlRecord &r)
{
    CommissionRule rule;
    rule.TcRuleID = r.value(QStringLiteral("TcRuleID")).toString();
    rule.TcRuleName = r.value(QStringLiteral("TcRuleName")).toString();
    rule.YeJiTiChengMode = r.value(QStringLiteral("YeJiTiChengMode")).toString().trimmed().toUpper();
    rule.YeJiTiChengBaoDi = Money::fromVariant(r.value(QStringLiteral("YeJiTiChengBaoDi")));
    return rule;
}

// The column list that ruleOf reads by name; every rule query selects it, so the record always
// holds those fields.
const QString kRuleColumns = QStringLiteral("TcRuleID, TcRuleName, YeJiTiChengMode, YeJiTiChengBaoDi");

} // namespace

QList<CommissionRule> CommissionRules::rules()
{
    QList<CommissionRule> out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT %1 FROM Mz_WaiterGzRule ORDER BY TcRuleID").arg(kRuleColumns)))
        out << ruleOf(r);
    return out;
}

std::optional<CommissionRule> CommissionRules::rule(const QString &ruleId)
{
    const auto r = m_db.row(QStringLiteral("SELECT %1 FROM Mz_WaiterGzRule WHERE TcRuleID = ?").arg(kRuleColumns), {ruleId});
    if (!r)
        return std::nullopt;
    return ruleOf(*r);
}

// Bands come in their saved order (ShowOrder), with StartGrade breaking ties.
QList<CommissionBand> CommissionRules::bands(const QString &ruleId)
{
    QList<CommissionBand> out;
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT StartGrade, EndGrade, TcRate FROM Mz_WaiterTcGz WHERE TcRuleID = ? "
                                  "ORDER BY ShowOrder, StartGrade"),
                   {ruleId})) {
        CommissionBand b;
        b.StartGrade = Money::fromVariant(r.value(0));
        b.EndGrade = Money::fromVariant(r.value(1));
        b.TcRate = r.value(2).toDouble();
        out << b;
    }
    return out;
}

CommissionRule CommissionRules::newRule()
{
    CommissionRule rule;
    // The id is the time of day; a rule made at the same second of another
    // day takes the next free second, so ids stay unique and keep their form.
    rule.TcRuleID = TimeStampedKey({}, TimeStampedKey::Date::None, TimeStampedKey::Time::Seconds)
                        .freeKey(m_db, m_clock, QStringLiteral("Mz_WaiterGzRule"), QStringLiteral("TcRuleID"));
    return rule;
}

CommissionRules::SaveResult CommissionRules::save(const CommissionRule &rule, const QList<CommissionBand> &bands)
{
    // A blank name writes nothing, not even the bands.
    if (rule.TcRuleName.trimmed().isEmpty())
        return SaveResult::NoName;
    // Any mode other than Banded is stored as WholeRange, so the table only ever receives these
    // two values.
    const QString mode = rule.YeJiTiChengMode == CommissionMode::Banded ? CommissionMode::Banded : CommissionMode::WholeRange;
    Db::Transaction tx(m_db);
    const int changed = m_db.execAffected(
        QStringLiteral("UPDATE Mz_WaiterGzRule SET TcRuleName = ?, YeJiTiChengMode = ?, YeJiTiChengBaoDi = ?, "
                       "isTransfer = 'n', isBackup = 'n' WHERE TcRuleID = ?"),
        {rule.TcRuleName.trimmed(), mode, rule.YeJiTiChengBaoDi.toVariant(), rule.TcRuleID});
    // When no row was updated, the rule is new: it is inserted with the other pay columns at zero
    // and ZhiWeiGzMode 'QD'.
    if (changed == 0)
        m_db.exec(QStringLiteral("INSERT INTO Mz_WaiterGzRule (TcRuleID, TcRuleName, YeJiTiChengMode, YeJiTiChengBaoDi, "
                                 "LifeMoney, QuanQinMoney, GongLinMoney, ShuiDianMoney, ZhiWeiBaoDi, ZhiWeiGzMode, "
                                 "isTransfer, isBackup) VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 'QD', 'n', 'n')"),
                  {rule.TcRuleID, rule.TcRuleName.trimmed(), mode, rule.YeJiTiChengBaoDi.toVariant()});
    // The bands are replaced inside the same transaction as the rule row.
    writeBands(rule.TcRuleID, bands);
    tx.commit();
    return SaveResult::Saved;
}

void CommissionRules::saveBands(const QString &ruleId, const QList<CommissionBand> &bands)
{
    Db::Transaction tx(m_db);
    writeBands(ruleId, bands);
    tx.commit();
}

// Replaces every band of the rule: it deletes them, then inserts the list in order with ShowOrder
// 1, 2, and so on. An empty list leaves the rule with no bands. Callers run it inside their own
// transaction.
void CommissionRules::writeBands(const QString &ruleId, const QList<CommissionBand> &bands)
{
    m_db.exec(QStringLiteral("DELETE FROM Mz_WaiterTcGz WHERE TcRuleID = ?"), {ruleId});
    int order = 0;
    for (const CommissionBand &b : bands)
        m_db.exec(QStringLiteral("INSERT INTO Mz_WaiterTcGz (TcRuleID, ShowOrder, StartGrade, EndGrade, TcRate, "
                                 "isTransfer, isBackup) VALUES (?, ?, ?, ?, ?, 'n', 'n')"),
                  {ruleId, ++order, b.StartGrade.toVariant(), b.EndGrade.toVariant(), b.TcRate});
}

bool CommissionRules::remove(const QString &ruleId)
{
    Db::Transaction tx(m_db);
    m_db.exec(QStringLiteral("DELETE FROM Mz_WaiterTcGz WHERE TcRuleID = ?"), {ruleId});
    m_db.exec(QStringLiteral("DELETE FROM Mz_WaiterZwGz WHERE TcRuleID = ?"), {ruleId});
    // Bands and Mz_WaiterZwGz rows are deleted first. The result is true only when a rule row
    // itself was deleted.
    const bool removed = m_db.execAffected(QStringLiteral("DELETE FROM Mz_WaiterGzRule WHERE TcRuleID = ?"), {ruleId}) > 0;
    tx.commit();
    return removed;
}

Money ruleCommission(const CommissionRule &rule, const QList<CommissionBand> &bands, Money amount)
{
    const Money floor = rule.YeJiTiChengBaoDi;
    // Whole-range mode: the first band in list order whose half-open range [StartGrade, EndGrade)
    // holds the amount pays its rate on the part above the floor. For example, with band 0–10000
    // at 0.05, floor 2000 and amount 5000, the result is (5000 − 2000) × 0.05 = 150. When no band
    // holds the amount, for instance an amount equal to the top EndGrade, the result is zero.
    if (rule.YeJiTiChengMode != CommissionMode::Banded) {
        for (const CommissionBand &b : bands) {
            if (b.StartGrade <= amount && amount < b.EndGrade)
                return amount > floor ? (amount - floor).times(b.TcRate) : Money();
        }
        return Money();
    }
    // Banded mode: bands are sorted by StartGrade in descending order, and each band the amount
    // reaches pays its rate on the slice between max(StartGrade, floor) and min(amount, EndGrade).
    // For example, with bands 0–5000 at 0.05 and 5000–10000 at 0.1, floor 1000 and amount 8000,
    // the sum is 3000 × 0.1 + 4000 × 0.05 = 500. Slices that lie below the floor add nothing.
    QList<CommissionBand> sorted = bands;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CommissionBand &a, const CommissionBand &b) { return a.StartGrade > b.StartGrade; });
    Money sum;
    for (const CommissionBand &b : sorted) {
        if (b.StartGrade > amount)
            continue;
        const Money from = std::max(b.StartGrade, floor);
        const Money to = std::min(amount, b.EndGrade);
        if (to > from)
            sum += (to - from).times(b.TcRate);
    }
    return sum;
}

// Counts lines that are checked out and not cancelled, whose isWaiterPay is XS or NS, with
// CheckoutDate in the inclusive period. With no such line the result is nullopt rather than zero,
// so callers can tell "no sales" apart; commission() and CalcGradeCommission then pay zero.
std::optional<Money> salesPerformance(Db &db, SalesMeasure measure, const QString &waiterCode, const Period &period)
{
    const QList<QSqlRecord> lines = db.rows(
        QStringLiteral("SELECT Number, GiveNumber, Price, AgioRate FROM CY_BuyDish WHERE isCheckOut = 'y' AND isCancel = 'n' "
                       "AND isWaiterPay IN ('XS', 'NS') AND CheckoutDate >= ? AND CheckoutDate <= ? AND WaiterCode = ?"),
        {period.from, period.to, waiterCode});
    if (lines.isEmpty())
        return std::nullopt;
    Money sum;
    for (const QSqlRecord &r : lines)
        sum += linePerformance(measure, Money::fromVariant(r.value(0)), Money::fromVariant(r.value(1)),
                               Money::fromVariant(r.value(2)), Money::fromVariant(r.value(3)));
    return sum;
}

// QuantityTimesPrice gives price × number. Otherwise given units are deducted and the discount
// rate applied: number 3, given 1, price 100 and rate 0.8 give 100 × 2 × 0.8 = 160.
Money linePerformance(SalesMeasure measure, Money number, Money giveNumber, Money price, Money agioRate)
{
    if (measure == SalesMeasure::QuantityTimesPrice)
        return price.times(number);
    return price.times(number - giveNumber).times(agioRate);
}

// Loads every rule, band and employee assignment once. Ids and employee numbers are upper-cased,
// and employee numbers also trimmed, so lookups ignore case. Bands are kept per rule in ShowOrder.
// Database changes made after construction are not seen by this object.
GradeCommissionBook::GradeCommissionBook(Db &db)
{
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT %1 FROM Mz_WaiterGzRule").arg(kRuleColumns))) {
        const CommissionRule rule = ruleOf(r);
        m_rules.insert(rule.TcRuleID.toUpper(), rule);
    }
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT TcRuleID, StartGrade, EndGrade, TcRate FROM Mz_WaiterTcGz "
                                                      "ORDER BY TcRuleID, ShowOrder")))
        m_bands[r.value(0).toString().toUpper()] << CommissionBand{Money::fromVariant(r.value(1)),
                                                                   Money::fromVariant(r.value(2)), r.value(3).toDouble()};
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT EmployeSN, WaiterGzRuleID FROM HR_Employe "
                                                      "WHERE WaiterGzRuleID IS NOT NULL AND WaiterGzRuleID <> ''")))
        m_ruleOfEmployee.insert(r.value(0).toString().trimmed().toUpper(), r.value(1).toString().toUpper());
}

Money GradeCommissionBook::commission(const QString &employeSN, std::optional<Money> amount) const
{
    // An employee without an assigned rule, a rule id with no rule row, or a missing amount each
    // give zero. Bands are looked up by the upper-cased key so that they match the rule.
    const auto rule = m_rules.constFind(m_ruleOfEmployee.value(employeSN.trimmed().toUpper()));
    if (rule == m_rules.constEnd() || !amount)
        return Money();
    return ruleCommission(*rule, m_bands.value(rule.key()), *amount);
}

// Computes the same kind of result as GradeCommissionBook::commission for one employee, read from
// the database at each call. Here ids are matched exactly as stored, and the bands are read
// without an ORDER BY.
Money CalcGradeCommission(Db &db, const QString &employeSN, std::optional<Money> amount)
{
    const auto r = db.row(QStringLiteral("SELECT g.TcRuleID, g.TcRuleName, g.YeJiTiChengMode, g.YeJiTiChengBaoDi "
                                         "FROM HR_Employe e JOIN Mz_WaiterGzRule g ON g.TcRuleID = e.WaiterGzRuleID "
                                         "WHERE e.EmployeSN = ?"),
                          {employeSN});
    if (!r || !amount)
        return Money();
    const CommissionRule rule = ruleOf(*r);
    QList<CommissionBand> bands;
    for (const QSqlRecord &b : db.rows(QStringLiteral("SELECT StartGrade, EndGrade, TcRate FROM Mz_WaiterTcGz WHERE TcRuleID = ?"),
                                       {rule.TcRuleID}))
        bands << CommissionBand{Money::fromVariant(b.value(0)), Money::fromVariant(b.value(1)), b.value(2).toDouble()};
    return ruleCommission(rule, bands, *amount);
}

} // namespace lumba::dispatch
