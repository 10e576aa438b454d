#pragma once
// The rigorous adjustment of a level network by parametric least squares:
// unknowns the heights of the new points, one equation a line,
// v = H(to) − H(from) − dh, weights 1/L (or 1/n) so that the unit weight's
// a priori standard error is m, one km (or one station) of levelling. The
// model is linear: one solution, no iteration. With it the statistics a
// reviewer signs: s0 and its χ² test, every new point's mH, redundancy
// numbers, Baarda's w-test and the weakest point.
#include <string>
#include <vector>

#include "adjustment/statistical_tests.h"
#include "levelling/level_network.h"

namespace kestavo::level {

// The tests' levels; the χ² test is of s0 against m.
using adjustment::kChiSquareAlpha;
using adjustment::kCriticalW;
// Two |w| this close, relative, are one value: the lines cannot be told apart.
inline constexpr double kTiedW = 1e-6;

struct LevelPoint {
  std::string name;
  bool known = false;
  double height = 0;  // H, metres
  double mH = 0;      // a posteriori standard error, mm (0 for benchmarks)
};

struct LevelLine {
  int number = 0;  // in the file's order, from 1
  std::string from, to;
  double size = 0;      // km or stations
  double observed = 0;  // dh as read, metres
  double adjusted = 0;  // H(to) − H(from) adjusted, metres
  double v = 0;         // residual, mm
  double sigma = 0;     // a priori standard error m√size, mm
  double r = 0;         // redundancy number
  double w = 0;         // v / (σ √r); 0 where r is 0
};

struct LevelChiSquare {
  bool tested = false;          // only with redundant lines
  double statistic = 0;         // vᵀPv / m² = dof · s0² / m²
  double lower = 0, upper = 0;  // χ²(dof) quantiles at α/2 and 1 − α/2
  bool passed = false;          // 通过
};

struct LevelAdjustment {
  std::string problem;  // why there is no adjustment (the solver's message), or empty
  int unknowns = 0;
  int dof = 0;
  double vtpv = 0;  // vᵀPv, mm² per km (or per station)
  // A posteriori standard error of one km (or one station), mm; with no
  // redundant line there is none and mH uses the a priori m.
  double s0 = 0;
  LevelChiSquare chi2;
  std::vector<LevelPoint> points;  // benchmarks in the file's order, then new points in order of first appearance
  std::vector<LevelLine> lines;    // the file's order
  int suspect = 0;                 // the line number the w-test names, 0 for none
  double suspectError = 0;         // its estimated error −v/r, mm
  // Lines whose |w| over 3.29 ties the largest (lines in series on one
  // route, which the test cannot tell apart): the blunder is in one of
  // them, and none is named the suspect. Empty otherwise.
  std::vector<int> undistinguished;
  std::string weakest;             // the new point with the largest mH

  bool adjusted() const { return problem.empty(); }
  // s0 when there are redundant lines, else the a priori m.
  double unitError(const LevelNetwork& network) const { return dof > 0 ? s0 : network.apriori.m; }
  const LevelPoint* point(const std::string& name) const;
  // The line numbered `number` in the file, or null.
  const LevelLine* line(int number) const;
};

LevelAdjustment adjustLevelNetwork(const LevelNetwork& network);

}  // namespace kestavo::level
