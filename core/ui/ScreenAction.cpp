#include "core/ui/ScreenAction.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/HeldRow.h"

namespace lumba {

bool runScreenAction(Prompter &prompter, const QString &failureText, const std::function<void()> &action,
                     Prompter::Icon icon, const QString &title)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        logDbError(failureText, e);
        // A row held by another workstation's unfinished operation is no
        // failure of this screen: the operator is told so, and to try again.
        if (isHeldRowTimeout(e))
            prompter.message(kHeldRecord, Prompter::Icon::Warning, title);
        else
            prompter.message(failureText, icon, title);
        return false;
    }
}

bool runQuietly(const QString &where, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        logDbError(where, e);
        return false;
    }
}

} // namespace lumba
