#pragma once

#include "hr/MonthWages.h"
#include "hr/WageGrids.h"

namespace lumba {
class Clock;
class Db;
}

namespace lumba::hr {

// The base wage standard of every employee (GZ_BaseStandard): the amount of
// each wage item he receives every month before commissions. The employee
// editor keeps the row itself; here its amounts are typed and the row can
// be deleted.
class BaseStandards
{
public:
    BaseStandards(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // The columns typed here: the items in use, in ShowOrder, that are
    // columns of the base table, without the computed ones (the
    // commissions, tips and results that every month computes afresh, and
    // the system's own columns Field0804210001 to Field0804210006).
    WageSheet columns();
    // The base rows of a tree node by employee number (wageNodeFilter):
    // technicians and other employees alike. Throws DbError.
    WageSheet open(const QString &nodeKey);

    // Stores the changed amounts of an employee's row (only codes among
    // columns()). False when the row is gone (deleted meanwhile): nothing
    // is written. Throws DbError.
    bool store(const QString &employeSN, const WageAmounts &amounts);
    // Deletes the employee's base row; the next payroll leaves him out.
    // False when there was none. Throws DbError.
    bool remove(const QString &employeSN);

    // Whether a wage item is one the base standard never shows.
    static bool isComputedItem(const QString &fieldCode, const QString &fieldName);

private:
    QString quoted(const QString &fieldCode) const;

    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::hr
