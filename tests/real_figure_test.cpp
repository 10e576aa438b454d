// Realistic, asymmetric figures: base lines in all four quadrants, both
// choices of the longer side at P1 and at P2, closures of a few seconds.
// The expectations come from an independent transcription of the formulas
// (tests/reference/quadrilateral_reference.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/calculation.h"
#include "real_figures.h"
#include "scripted_form.h"
#include "whole_run.h"

namespace kestavo {
namespace {

using testing::kRealFigures;
using testing::RealFigure;
using testing::ScriptedForm;

std::vector<std::string> repliesOf(const RealFigure& figure, double shiftX = 0, double shiftY = 0) {
  std::vector<std::string> coordinates(figure.coordinates.begin(), figure.coordinates.end());
  if (shiftX != 0 || shiftY != 0) {
    for (int i = 0; i < 4; ++i) {
      char text[64];
      std::snprintf(text, sizeof text, "%.3f",
                    std::stod(coordinates[i]) + (i % 2 ? shiftY : shiftX));
      coordinates[i] = text;
    }
  }
  return testing::confirmedReplies(coordinates, {figure.names.begin(), figure.names.end()},
                                   {figure.angles.begin(), figure.angles.end()});
}

// The expectations were computed with glibc's sine, cosine, tangent,
// arctangent and logarithm, so with glibc every double is the same to the
// last bit. Another C library may round those functions differently in the
// last bit, which moves a result in its last places and never a text: there
// the values agree to 1e-9 relative (1e-6 m for coordinates), still far
// closer than any slip.
#ifdef __GLIBC__
constexpr double kRelative = 0, kMetres = 0;
#else
constexpr double kRelative = 1e-9, kMetres = 1e-6;
#endif

void expectClose(double actual, double expected, const char* what, const char* figure) {
  EXPECT_LE(std::fabs(actual - expected), kRelative * std::max(1.0, std::fabs(expected)))
      << figure << " " << what << ": " << actual << " instead of " << expected;
}

}  // namespace
}  // namespace kestavo
namespace kestavo::testing {
// The figure's name, not a dump of its bytes, in the test log.
inline void PrintTo(const RealFigure& figure, std::ostream* os) { *os << figure.name; }
}  // namespace kestavo::testing
namespace kestavo {
namespace {

class RealFigureTest : public ::testing::TestWithParam<RealFigure> {};

TEST_P(RealFigureTest, EveryFieldText) {
  const RealFigure& figure = GetParam();
  ScriptedForm form(repliesOf(figure));
  runCalculation(form);
  EXPECT_TRUE(form.scriptUsedUp());
  EXPECT_EQ(form.texts.size(), figure.texts.size());
  for (const auto& [field, text] : figure.texts) EXPECT_EQ(form.texts[field], text) << field;
}

TEST_P(RealFigureTest, IntermediateValues) {
  const RealFigure& f = GetParam();
  ScriptedForm form(repliesOf(f));
  const AdjustWork work = testing::calculateWork(form);
  const std::pair<const char*, std::pair<double, double>> values[] = {
      {"w(1--1)", {work.w11, f.w11}},   {"w(1--2)", {work.w12, f.w12}},
      {"w(2--2)", {work.w22, f.w22}},   {"w(2--1)", {work.w21, f.w21}},
      {"q3", {work.q3, f.q3}},          {"q4", {work.q4, f.q4}},
      {"q5", {work.q5, f.q5}},          {"q6", {work.q6, f.q6}},
      {"q7", {work.q7, f.q7}},          {"mb", {work.mb, f.mb}},
      {"md1", {work.md1, f.md1}},       {"md2", {work.md2, f.md2}},
      {"mlog", {work.mlog, f.mlog}},    {"m", {work.m, f.m}},
      {"sSel1", {work.sSel1, f.sSel1}}, {"sSel2", {work.sSel2, f.sSel2}}};
  for (const auto& [name, pair] : values) expectClose(pair.first, pair.second, name, f.name);
  for (int j = 1; j <= 8; ++j)
    expectClose(work.B[j], f.adjusted[j], ("adjusted b(" + std::to_string(j) + ")").c_str(),
                f.name);
  // Coordinates closer than the displayed millimetre.
  const std::pair<const char*, std::pair<double, double>> points[] = {
      {"Xp1", {work.Xp1, f.Xp1}}, {"Yp1", {work.Yp1, f.Yp1}}, {"XBc", {work.XBc, f.XBc}},
      {"YBc", {work.YBc, f.YBc}}, {"Xp2", {work.Xp2, f.Xp2}}, {"Yp2", {work.Yp2, f.Yp2}},
      {"XAc", {work.XAc, f.XAc}}, {"YAc", {work.YAc, f.YAc}}};
  for (const auto& [name, pair] : points)
    EXPECT_NEAR(pair.first, pair.second, kMetres) << f.name << " " << name;
}

// Moving A and B by one vector moves every computed point by it and leaves
// every closure and precision figure as it was.
TEST_P(RealFigureTest, MovedAsAWhole) {
  const RealFigure& figure = GetParam();
  constexpr double kShiftX = -1234567.25, kShiftY = 2345678.5;  // metres
  ScriptedForm here(repliesOf(figure));
  ScriptedForm there(repliesOf(figure, kShiftX, kShiftY));
  const AdjustWork a = testing::calculateWork(here);
  const AdjustWork b = testing::calculateWork(there);
  const std::pair<double, double> moved[] = {{a.Xp1 + kShiftX, b.Xp1}, {a.Yp1 + kShiftY, b.Yp1},
                                             {a.XBc + kShiftX, b.XBc}, {a.YBc + kShiftY, b.YBc},
                                             {a.Xp2 + kShiftX, b.Xp2}, {a.Yp2 + kShiftY, b.Yp2},
                                             {a.XAc + kShiftX, b.XAc}, {a.YAc + kShiftY, b.YAc}};
  for (const auto& [expected, actual] : moved) EXPECT_NEAR(actual, expected, 1e-6) << figure.name;
  for (const char* field :
       {"Text6", "Text7", "Text8", "Text9", "Text10", "Text11", "Text12", "Text25", "Text26"})
    EXPECT_EQ(there.texts[field], here.texts[field]) << figure.name << " " << field;
}

INSTANTIATE_TEST_SUITE_P(Figures, RealFigureTest, ::testing::ValuesIn(kRealFigures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestavo
