#pragma once
#include <optional>
#include <string>

#include "app/form_port.h"
#include "job/job_session.h"

class QWidget;

namespace kestavo::window {

// Calculate: one whole calculation. A stopped calculation is told in a
// warning box; one the user gave up ends silently. Either way the fields
// stay as they stand and the window waits again.
void calculateCommand(FormPort& form, QWidget* window);
// Tells the user of a stopped calculation in a warning box, the same for
// every route of calculation.
void showStop(const std::string& message, QWidget* window);
// The question 打开… asks of a job that holds input: 替换当前作业,
// 追加到当前作业 or 取消 (nothing, also for Escape and closing the box).
std::optional<OpenChoice> askOpenChoice(const std::string& question, QWidget* window);
// End: ends the program at once.
void endCommand(FormPort& form);

}  // namespace kestavo::window
