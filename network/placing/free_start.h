#pragma once
// Where the placed points orient nothing more: a placed station whose set
// sees only unplaced points (the known end of a traverse without a known
// direction) starts a layout in a frame of its own, turned at first at
// will; once that layout reaches another placed point, it is turned and
// scaled about the station onto it, and its new points are placed.
#include <optional>
#include <vector>

#include "network/placing/placing_state.h"

namespace kestavo::net {

// The unplaced points that the points placed so may place; nullopt when no
// such layout reaches a placed point.
std::optional<std::vector<int>> startFree(PlacingState& state);

}  // namespace kestavo::net
