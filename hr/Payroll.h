#pragma once

#include "hr/MonthWages.h"
#include "hr/WageGrids.h"

namespace lumba {
class Clock;
class Db;
}

namespace lumba::hr {

// The monthly payroll of the employees who are not technicians
// (GZ_PutoutByMonth rows with isWaiter "n"): generated from their base
// wage standards plus the month's sales commission, corrected by hand and
// recalculated. The technician sheet (MonthWages) writes the same table;
// whichever generates a month last owns all its rows.
class Payroll
{
public:
    Payroll(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // The payroll's columns (the items in use, then the formula items).
    WageSheet columns();
    // The month's non-technician rows of a tree node by employee number.
    WageSheet open(const QString &year, const QString &month, const QString &nodeKey = {});
    // Whether the month holds non-technician rows already.
    bool monthGenerated(const QString &year, const QString &month);
    // The first of "应发工资", "应扣工资", "实发工资" whose formula item (or its
    // column) is missing; empty when all three are there.
    QString missingFormula();

    struct GenerateInput
    {
        QString year;
        QString month;
        QString operatorName; // written as Operator
        // The operator agreed to replace the month's rows. Without it a
        // month that holds non-technician rows is left alone.
        bool replace = false;
    };
    enum class Outcome { Done, AlreadyGenerated, MissingFormula };
    struct Result
    {
        Outcome outcome = Outcome::Done;
        QString missing; // the missing formula's name
        int rows = 0;
    };
    // In one transaction, holding the month against every other writer:
    // deletes every row of the month (the technician sheet's too), writes a
    // row per base standard of an employee who is not a technician (with
    // today's date, the operator, the base columns and amounts, and "推销提成"
    // the employee's sales commission of the month, 0 when none, when that
    // item is in use) and sets the totals of every row written. On any
    // failure the month stays as it was. The probe is called after the
    // deletion (0) and after each statement that writes rows (the rows
    // written so far). Throws DbError.
    Result generate(const GenerateInput &in, const WageGenerationProbe &probe = {});
    // Sets the totals (WageTotals) of the month's non-technician rows that
    // the quick filter lets through, in one transaction. Throws DbError.
    Result recalculate(const QString &year, const QString &month, const WageQuickFilter &filter = {});

    // Stores the changed amounts of one row. False when the row is gone (a
    // regeneration replaced the month meanwhile): nothing is written.
    bool store(const QString &putoutId, const WageAmounts &amounts);
    // Deletes one row; false when it was already gone.
    bool remove(const QString &putoutId);

private:
    QString quoted(const QString &fieldCode) const;

    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::hr
