#pragma once

#include "core/Prompter.h"

#include <QString>
#include <functional>
#include <optional>
#include <type_traits>

namespace lumba {

// Runs one action of a screen. When the database fails, the failure goes to
// the program's log with its statement (never its bound values) and the
// operator sees the screen's fixed text, never the driver's, in a message
// box with the screen's icon and title. Returns true when the action ran
// through. Other exceptions pass on.
bool runScreenAction(Prompter &prompter, const QString &failureText, const std::function<void()> &action,
                     Prompter::Icon icon = Prompter::Icon::Information, const QString &title = QStringLiteral("提示"));

// The same for an action with a result: empty when the database failed.
template <typename F>
auto screenResult(Prompter &prompter, const QString &failureText, F &&action,
                  Prompter::Icon icon = Prompter::Icon::Information, const QString &title = QStringLiteral("提示"))
    -> std::optional<std::invoke_result_t<F>>
{
    std::optional<std::invoke_result_t<F>> result;
    runScreenAction(prompter, failureText, [&] { result = action(); }, icon, title);
    return result;
}

// The same without a message: the failure is only logged (loads whose
// screen stays usable with what it has).
bool runQuietly(const QString &where, const std::function<void()> &action);

} // namespace lumba
