#pragma once

namespace lumba {
class Clock;
class Db;
} // namespace lumba

// Technicians on leave (HR_LeaveDetail, technicians only) and on a day off
// (HR_BreakDetail of type "Leave") in the shift rosters of the queues.
// A record counts while it is not marked as come back. Each routine is one
// transaction; "today" and "now" come from the clock.
namespace lumba::dispatch {

// Roster rows on leave (2) or day off (5) whose record has ended (its end
// date is past, or it is today and its end time has come) are free again
// (0 "空闲"), and those records are marked as come back.
void ReturnWaitersFromLeave(Db &db, const Clock &clock);

// Roster rows of technicians whose leave covers the present moment become
// 2 "请假", whatever they held; then those with a day off covering it 5
// "休假". A record covers the moment when it started by today and ends
// after today, when it lies within today and the time is inside its hours,
// or when it began on an earlier day and ends later today.
void ApplyWaiterLeave(Db &db, const Clock &clock);

} // namespace lumba::dispatch
