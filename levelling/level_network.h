#pragma once
// A level network as observed: the a priori standard error that weights
// the lines, the benchmarks' known heights, and the observed height
// differences, every value as the levelling file gave it. The levelling
// file fills it today; a levelling field book (staff readings reduced
// station by station) would fill the same lines, one per section, and
// everything after it (adjustment, closures, reports) stays as it is.
#include <array>
#include <string>
#include <vector>

#include "report/project_details.h"
#include "standard/levelling_limits.h"

namespace kestavo::level {

struct HeightDifference;

// The a priori standard error: of one km of levelling (weights 1/L) or of
// one station (weights 1/n).
struct LevelApriori {
  double m = 0;  // mm per km, or mm per station; > 0
  RouteSize by = RouteSize::Kilometres;
  // σ of a line of `size` km or stations, mm.
  double lineError(double size) const;
  // σ of a line by its kind: m√L (m√n) levelled, m·D trigonometric, mm.
  double lineError(const HeightDifference& d) const;
};

struct Benchmark {
  std::string name;
  double height = 0;  // H, metres
  int line = 0;       // the file's line, from 1
};

struct HeightDifference {
  std::string from, to;
  double dh = 0;    // H(to) − H(from), metres
  double size = 0;  // length in km, or stations; > 0
  int line = 0;     // the file's line, from 1
  int number = 0;   // in the file's order, from 1 (v.i, r.i, w.i)
  // By EDM trigonometric levelling (the file's T): `size` is the line's
  // horizontal length D in km, and its error grows with D, not √D.
  bool trigonometric = false;
  // p = 1/L (1/n) for levelling, 1/D² for a trigonometric line, so that
  // the unit weight is one km of either.
  double weight() const { return trigonometric ? 1 / (size * size) : 1 / size; }
};

// A point that no line joins to a benchmark, beside others that are
// joined: left out of the adjustment with its lines.
struct UnreachablePoint {
  std::string name;
  std::vector<int> lines;  // the file's lines of its height differences, increasing
};

struct LevelNetwork {
  LevelApriori apriori;
  std::array<std::string, kNetworkDetailCount> details;
  std::vector<Benchmark> benchmarks;
  std::vector<HeightDifference> lines;  // those joined to a benchmark: the adjusted ones
  std::vector<UnreachablePoint> unreachable;

  // The points that are no benchmark, in the order of their first
  // appearance in the lines (from before to): the new points.
  std::vector<std::string> newPoints() const;
  const Benchmark* benchmark(const std::string& name) const;
  const std::string& detail(NetworkDetail d) const { return details[static_cast<int>(d)]; }
};

}  // namespace kestavo::level
