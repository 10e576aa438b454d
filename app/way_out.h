#pragma once
// The way out of a calculation at any prompt, the same for every front end:
// Cancel asks whether to give up; giving up ends the calculation, going on
// opens the same prompt again with what its entry line held.
#include <functional>
#include <optional>
#include <string>

namespace kestavo {

// Shows one prompt with `held` in its entry line: the reply on OK; nullopt
// on Cancel, Escape or close, with `held` set to what the entry held then.
using PromptOnce = std::function<std::optional<std::string>(std::string& held)>;
// Asks whether to give up the calculation: true for "放弃计算".
using AbandonQuestion = std::function<bool()>;

// The reply to the prompt, however often it was cancelled and resumed.
// Throws CalculationCancelled when the user gives up.
std::string askWithWayOut(const PromptOnce& prompt, const AbandonQuestion& abandon);

}  // namespace kestavo
