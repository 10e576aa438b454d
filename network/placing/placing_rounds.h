#pragma once
// The search for approximate coordinates round by round: each round places
// the unplaced points that their placings find alike, the median of the
// placings that agree, until no point can be placed.
#include <cstddef>
#include <vector>

#include "network/placing/placing_candidates.h"
#include "network/placing/placing_state.h"

namespace kestavo::net {

// Placings of one point, and observations against the placed points, that
// differ by more than this (metres, at a sight of `metres`) disagree.
double disagreementTolerance(double metres);

// Where a point goes: the median, per coordinate, of the largest group of
// placings that agree within the tolerance (of all of them where none
// agree), and how many that group holds (1 where none agree, 0 without a
// placing); placings whose lines cut well only, where there are any.
struct Choice {
  PlanePoint at;
  std::size_t agreeing = 0;
};
Choice chosen(const std::vector<Placing>& placings);

// Places every point it can, starting from the unplaced points `touched`
// that the points placed last may place.
void placeAll(PlacingState& state, std::vector<int> touched);

}  // namespace kestavo::net
