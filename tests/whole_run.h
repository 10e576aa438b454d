#pragma once
// Every stage of one calculation on a record that the test keeps, so that
// the intermediate values can be read after the run.
#include "adjust/adjust_work.h"
#include "app/calculation.h"
#include "scripted_form.h"

namespace kestavo::testing {

inline AdjustWork calculateWork(ScriptedForm& form) {
  AdjustWork work;
  runStages(work, form);
  return work;
}

}  // namespace kestavo::testing
