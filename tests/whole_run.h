#pragma once
// Every stage of one calculation on a record that the test keeps, so that
// the intermediate values can be read after the run.
#include "adjust/adjust_work.h"
#include "adjust/stages.h"
#include "entry/enter_input.h"
#include "geometry/stages.h"
#include "scripted_form.h"

namespace kestavo::testing {

inline AdjustWork calculateWork(ScriptedForm& form) {
  AdjustWork work;
  enterInput(work, form);
  applyFirstGroup(work, form);
  buildSecondGroup(work, form);
  computeBaseAndSides(work);
  buildWeightRows(work);
  solveSecondGroup(work, form);
  estimatePrecision(work, form);
  computeCoordinates(work, form);
  return work;
}

}  // namespace kestavo::testing
