#pragma once

#include "core/Db.h"

#include <QString>
#include <utility>

namespace lumba {

// A row that another workstation's transaction holds is waited for this
// long at most (PostgreSQL's lock_timeout on every connection; SQLite's
// busy timeout bounds its waits by itself). A workstation killed between
// the prepares and the decision of a commit over the store and the head
// office leaves its rows held until its store's recovery finishes it: the
// statements that meet them give up after this wait instead of standing
// still, and the command ends whole, with the message below.
inline constexpr int kHeldRowWaitMs = 5000;

// What the cashier is told when a settlement or a card operation gave up
// waiting: the card or the bill is in another workstation's (or store's)
// unfinished operation.
inline const QString kHeldCardOrBill =
    QStringLiteral("该卡或账单正被其他收银台或门店未完成的操作占用,请稍后再试或改用其他方式付款!");
// The same said by any other screen action.
inline const QString kHeldRecord = QStringLiteral("数据正被其他收银台或门店未完成的操作占用,请稍后再试!");

// True when the statement ended because it waited too long for a lock
// another transaction holds (PostgreSQL lock_not_available, SQLite busy).
bool isHeldRowTimeout(const DbError &error);

// This store's recovery, run at once after a unit of work gave up waiting:
// an unfinished commit of this store whose workstation is gone is finished
// now. True when it finished one, so that the work is worth trying again.
// Does nothing (false) unless the head office is a PostgreSQL database of
// its own. Never throws.
bool recoverHeldRows(Db &store, Db &headOffice);

class TPubDM;
// The same for the program's two connections.
bool recoverHeldRows(TPubDM &dm);

// Runs a unit of work (which makes and commits its own transactions). When
// it gave up waiting for a held row and `recover` (the store's recovery)
// then finished one of the store's own unfinished commits, the work runs
// once more; what it throws then, or a wait the recovery could not help,
// goes on to the caller.
template <typename F, typename Recover>
decltype(auto) retryAfterRecovery(F &&work, Recover &&recover)
{
    try {
        return work();
    } catch (const DbError &e) {
        if (!isHeldRowTimeout(e) || !recover())
            throw;
    }
    return work();
}

// headOffice may be null (the store alone: nothing to recover).
template <typename F>
decltype(auto) retryAfterOwnRecovery(Db &store, Db *headOffice, F &&work)
{
    return retryAfterRecovery(std::forward<F>(work), [&] { return headOffice && recoverHeldRows(store, *headOffice); });
}

template <typename F>
decltype(auto) retryAfterOwnRecovery(TPubDM &dm, F &&work)
{
    return retryAfterRecovery(std::forward<F>(work), [&] { return recoverHeldRows(dm); });
}

} // namespace lumba
