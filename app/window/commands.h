#pragma once
#include <string>

#include "app/form_port.h"

class QWidget;

namespace kestavo::window {

// Calculate: one whole calculation. A stopped calculation is told in a
// warning box; one the user gave up ends silently. Either way the fields
// stay as they stand and the window waits again.
void calculateCommand(FormPort& form, QWidget* window);
// Tells the user of a stopped calculation in a warning box, the same for
// every route of calculation.
void showStop(const std::string& message, QWidget* window);
// End: ends the program at once.
void endCommand(FormPort& form);

}  // namespace kestavo::window
