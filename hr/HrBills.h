#pragma once

#include "core/RecordValues.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace lumba::hr {

// What the HR bills share: the employee a bill is for, the answer of a
// check, the month a list shows and what a write conditional on the bill's
// state found.

// The employee as the picker hands him to a bill.
struct BillEmployee
{
    QString HotelID;
    QString EmployeSN;
    QString EmployeName;
    QString DepartmentSN;
    QString DepartmentName;
};

// A check that refused: the text and the title of its message. Empty text
// when the check passed.
struct Refusal
{
    QString text;
    QString title = QStringLiteral("提示");

    bool refused() const { return !text.isEmpty(); }
};

// Hands the check's answer to the caller (when it asks) and tells whether
// it refused.
inline bool refusedBy(const Refusal &r, Refusal *out)
{
    if (out)
        *out = r;
    return r.refused();
}

// The days a bill list shows on opening: "yyyy-MM-01" to "yyyy-MM-31" of the
// day's month, as texts (the 31st for every month).
struct MonthRange
{
    QString first;
    QString last;
};
MonthRange monthOf(const QDate &day);

// What a save, approval, delete or return found in the database. Approved:
// another workstation approved the bill meanwhile (or returned the
// technician); Gone: it deleted the bill meanwhile.
enum class BillWrite { Done, Refused, Approved, Gone };

// What the operator is told when a bill changed state on another
// workstation before this one wrote it.
inline const QString kBillApprovedText = QStringLiteral("该单据已审核,不能修改!");
inline const QString kBillExecutedText = QStringLiteral("已经执行,不能删除!");
inline const QString kAlreadyReturnedText = QStringLiteral("该技师已销假!");

// "a = ?, b = ?" for an UPDATE of the columns.
QString assignmentsOf(const QStringList &columns);

inline QString dateText(const QDate &d) { return d.isValid() ? d.toString(values::kDateFormat) : QString(); }

} // namespace lumba::hr
