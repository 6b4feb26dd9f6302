#pragma once

#include <QString>

namespace lumba {
class Db;
}

// The clock room's repair of a technician whose plates show the wrong
// state: put him back on service ("反落钟", undo a clock-off) or make him
// idle, in every queue at once. Positions stay as they are.
namespace lumba::dispatch {

enum class ForcedStatusResult {
    EmptyCode, // "请重输工号!"
    NoPlate,   // no plate of the code in any queue: "该工号不存在,请重输!"
    Done,
};

struct ForcedStatusOutcome
{
    ForcedStatusResult result = ForcedStatusResult::EmptyCode;
    int platesChanged = 0;
    // Forced service: the line set running again (empty when none was);
    // forced idle: the number of running lines ended.
    QString reopenedLine;
    int linesEnded = 0;
};

// Every plate of the technician becomes serving in turn (SvrStatus 1,
// "轮钟", service fields empty). Unless one of his rotation lines is still
// running, his most recently ended, unsettled rotation line of the
// business day runs again (Status '1'). One transaction; DbError on failure.
ForcedStatusOutcome forceWaiterServing(Db &db, const QString &waiterCode, const QString &businessDate);

// Every plate of the technician becomes idle (SvrStatus 0, "空闲", service
// fields empty) and every running line of his (any day, rotation or not)
// ends (Status '2'). One transaction; DbError on failure.
ForcedStatusOutcome forceWaiterIdle(Db &db, const QString &waiterCode);

} // namespace lumba::dispatch
