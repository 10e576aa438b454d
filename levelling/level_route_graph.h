#pragma once
// The routes of a level network as a graph, for the closures' two ways of
// choosing their paths: the points (benchmarks first), the lines between
// them, and each route traced as a chain of lines.
#include <cstddef>
#include <string>
#include <vector>

namespace kestavo::level {

// A route as traced: its points, its lines and Σdh from its first point
// to its last, in metres.
struct Chain {
  std::vector<int> points;  // point indices
  std::vector<int> lines;   // line indices into network.lines
  double sum = 0;           // Σdh, metres
  double size = 0;          // ΣL in km, or Σn stations
};

struct Graph {
  std::vector<std::string> names;  // benchmarks first, then points in order of first appearance
  std::vector<bool> known;
  std::vector<std::vector<int>> touching;  // point → line indices, file order
  std::vector<int> from, to;               // line → point indices
};

// Horton's minimum cycle basis takes a shortest-path tree from every node:
// beyond this many routes the closures through a spanning tree are shown.
inline constexpr std::size_t kMostRoutesForShortestLoops = 400;

// The closures a reviewer picks: a minimum-length basis of the routes'
// cycles (Horton's candidates, the cycle of each route with the shortest
// paths from a node to its two ends, taken shortest first while each is
// independent of those taken), the benchmarks as one node, so that a
// cycle through it is a path between benchmarks. Each path as walked: from
// a benchmark to a benchmark, or round a loop from its first point; paths
// between benchmarks first, then loops, each shortest first.
std::vector<Chain> shortestClosingPaths(const std::vector<Chain>& chains, const Graph& g);

}  // namespace kestavo::level
