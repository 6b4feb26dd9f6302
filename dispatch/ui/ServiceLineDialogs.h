#pragma once

#include "dispatch/TechnicianChoice.h"
#include "dispatch/TimeChange.h"
#include "orders/OrderLine.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace lumba {
class AppContext;
class Prompter;
}

namespace lumba::dispatch {

// The dialogs on one technician line that the order window, the quick
// order, the set-item editor and the clock room open (the dispatch area
// provides them as a service). Each works on the caller's line.
class ServiceLineDialogs
{
public:
    virtual ~ServiceLineDialogs() = default;
    // The technician choice: "y" when a technician was put on the line, "n"
    // when left; the line is then as it was. A line in the database gets the
    // choice's columns, the queue moves and the log in one transaction; the
    // line then holds what was written. newLineClaim given: the line is not
    // in the database yet, and the accepted choice is left there for the
    // caller to write with the line (commitTechnicianClaim). pastEntry: a
    // service that has ended (the caller writes the line).
    virtual QString chooseTechnician(AppContext &ctx, QWidget *parent, orders::OrderLine &line, bool pastEntry,
                                     std::optional<TechnicianClaim> *newLineClaim = nullptr) = 0;
    // The change of kind and of item: they write the line themselves and
    // leave the written line in `line`; true when it changed.
    virtual bool changeShiftKind(AppContext &ctx, QWidget *parent, orders::OrderLine &line) = 0;
    virtual bool changeServiceItem(AppContext &ctx, QWidget *parent, orders::OrderLine &line) = 0;
    // The add-time dialog on a new add-clock line that is not yet written
    // (built by dispatch::AddClock): "y" when it confirmed the line (then in
    // `line`, for AddClock::finish to write), "n" when the line was dropped. Dialogs that do not offer it
    // (test stand-ins) answer as abandoned.
    virtual QString addTime(AppContext &, QWidget *, orders::OrderLine &) { return QStringLiteral("n"); }
    // The time dialog on a written line: its start or its end. True when it
    // wrote the line (then in `line`); the caller has made its checks.
    virtual bool changeTime(AppContext &, QWidget *, orders::OrderLine &, TimeKind) { return false; }
};

// The dispatch area's dialogs.
std::shared_ptr<ServiceLineDialogs> serviceLineDialogs();

// The dialogs as the program provides them; when nobody does, the operator
// is told that `caption` is not yet available and the answer is null.
ServiceLineDialogs *providedLineDialogs(AppContext &ctx, Prompter &prompter, const QString &caption);

} // namespace lumba::dispatch
