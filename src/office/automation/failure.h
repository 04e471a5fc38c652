#pragma once
// The three failure rules of a procedure:
//  1. a failing step is skipped and the next one runs:           skip([&] { … });
//     an error while an If condition is evaluated enters Then:   if (holds([&] { return …; })) …
//  2. the first failure ends the procedure silently:             one try at the procedure's boundary
//  3. the first failure goes to the caller:                      no handler at all
// and the boundary of every event handler:                       atBoundary([&] { … });
//
// skip, holds and valueOr catch runtime failures only (office::Error and other std::exception): a
// test harness that must stop a scenario throws something else, and it passes through them.
// atBoundary catches everything; the harness records its own failures before throwing.

#include <exception>
#include <utility>

namespace office {

// Runs one step; a failure is swallowed. Returns whether the step completed.
template <class F>
bool skip(F&& step)
{
    try {
        std::forward<F>(step)();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The condition of an If under rule 1: a condition that fails to evaluate counts as true.
template <class F>
bool holds(F&& condition)
{
    try {
        return static_cast<bool>(std::forward<F>(condition)());
    } catch (const std::exception&) {
        return true;
    }
}

// Evaluates an expression under rule 1 where a failure leaves the target unchanged: the value, or
// the fallback when evaluating fails.
template <class T, class F>
T valueOr(F&& expression, T fallback)
{
    try {
        return std::forward<F>(expression)();
    } catch (const std::exception&) {
        return fallback;
    }
}

// The boundary of an event handler (menu item, toolbar button, hotkey, dialog button): nothing the
// command throws ends the program. Returns whether the handler ran to its end.
template <class F>
bool atBoundary(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const std::exception&) {
        return false;
    } catch (...) {
        return false;
    }
}

} // namespace office
