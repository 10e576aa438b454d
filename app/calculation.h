#pragma once
// One whole calculation, from the first prompt to the coordinate table.
#include <exception>

#include "adjust/stop.h"  // CalculationStopped
#include "app/form_port.h"

namespace kestavo {

// The user gave up the calculation at a prompt. A FormPort's ask throws it
// (the window does when the user answers "放弃计算" after Cancel); nothing
// in the calculation catches it, so it leaves runCalculation at once with
// every field as it stands. It is not a failure: the front end shows
// nothing and waits for the next command. Deliberately not derived from
// CalculationStopped, whose handlers tell the user of a stop.
class CalculationCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "calculation cancelled by the user"; }
};

// Runs every stage once, in the fixed order, on the given record; the
// record keeps its values afterwards for whoever wants to look at them.
struct AdjustWork;
void runStages(AdjustWork& work, FormPort& form);

// Runs the stages in their fixed order on a fresh working record. Throws
// CalculationStopped when a step cannot produce its value; every field
// written before that step keeps its text, none after it is touched.
// Lets CalculationCancelled from the FormPort through untouched.
void runCalculation(FormPort& form);

}  // namespace kestavo
