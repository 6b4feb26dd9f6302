#pragma once

#include "core/Money.h"
#include "dispatch/DispatchSettings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
}

namespace lumba::dispatch {

// How a rule turns a technician's sales performance into commission.
namespace CommissionMode {
inline const QString WholeRange = QStringLiteral("QD"); // one rate for the whole amount
inline const QString Banded = QStringLiteral("FD");     // each band of the amount at its own rate
} // namespace CommissionMode

// A sales commission rule (Mz_WaiterGzRule).
struct CommissionRule
{
    QString TcRuleID;
    QString TcRuleName;
    QString YeJiTiChengMode = CommissionMode::WholeRange;
    Money YeJiTiChengBaoDi; // the floor: performance up to it earns nothing
};

// One band of a rule (Mz_WaiterTcGz): StartGrade <= X < EndGrade at TcRate,
// a plain factor of the amount.
struct CommissionBand
{
    Money StartGrade;
    Money EndGrade;
    double TcRate = 0;
};

// The rules and their bands as the rule editor keeps them.
class CommissionRules
{
public:
    CommissionRules(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // Every rule, by id.
    QList<CommissionRule> rules();
    std::optional<CommissionRule> rule(const QString &ruleId);
    // The bands of a rule in the order they were entered.
    QList<CommissionBand> bands(const QString &ruleId);

    // A new rule, not yet stored: the time of day "hhmmss" as its id (the
    // next free second when a rule of another day holds it), no name,
    // floor 0, whole-range mode.
    CommissionRule newRule();

    enum class SaveResult { Saved, NoName };
    // Stores the rule (new or changed) and replaces its bands, in one
    // transaction. NoName: nothing written. Throws DbError.
    SaveResult save(const CommissionRule &rule, const QList<CommissionBand> &bands);
    // Replaces the bands of a stored rule. Throws DbError.
    void saveBands(const QString &ruleId, const QList<CommissionBand> &bands);
    // Deletes the rule with its bands and position wage rows, in one
    // transaction; false when there was no such rule. Throws DbError.
    bool remove(const QString &ruleId);

private:
    void writeBands(const QString &ruleId, const QList<CommissionBand> &bands);

    Db &m_db;
    const Clock &m_clock;
};

// The commission that a rule pays on the amount G. Whole range: the band
// holding G pays (G − floor) × rate, none when no band holds G. Banded:
// every band from its start (or the floor, when that is higher) up to the
// smaller of G and its end pays its rate, and the parts are added; the part
// of the amount below the floor earns nothing in either mode, so no amount
// earns a negative commission.
Money ruleCommission(const CommissionRule &rule, const QList<CommissionBand> &bands, Money amount);

// A business-day period as "yyyy-MM-dd" texts, both ends included.
struct Period
{
    QString from;
    QString to;
};

// The performance of one line: Number × Price when the settings measure
// the list value, else (Number − GiveNumber) × Price × AgioRate.
Money linePerformance(SalesMeasure measure, Money number, Money giveNumber, Money price, Money agioRate);

// The technician's performance in the period: his settled, not cancelled
// lines counted as sales performance (isWaiterPay "XS" or "NS"), measured
// as the settings say. None when he has no such line.
std::optional<Money> salesPerformance(Db &db, SalesMeasure measure, const QString &waiterCode, const Period &period);

// Every technician's rule with its bands, read once, for commission over
// many technicians (the monthly wage sheet). Throws DbError.
class GradeCommissionBook
{
public:
    explicit GradeCommissionBook(Db &db);
    // As CalcGradeCommission, from what was read.
    Money commission(const QString &employeSN, std::optional<Money> amount) const;

private:
    QHash<QString, QString> m_ruleOfEmployee; // EmployeSN -> TcRuleID
    QHash<QString, CommissionRule> m_rules;
    QHash<QString, QList<CommissionBand>> m_bands;
};

// The performance commission of one technician on the amount: through his
// rule (HR_Employe.WaiterGzRuleID); 0 without a rule or without an amount.
// Throws DbError.
Money CalcGradeCommission(Db &db, const QString &employeSN, std::optional<Money> amount);

} // namespace lumba::dispatch
