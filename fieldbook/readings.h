#pragma once
// A figure's field book as typed: at each of its four stations the rounds
// (测回) of directions to the other three points, each read face left
// (盘左, L) and face right (盘右, R). Every reading is kept as the text the
// user typed; reducing them is fieldbook/reduction's job.
#include <array>
#include <string>
#include <vector>

namespace kestavo {

// The four points by their role in the figure.
enum class Role { A, P1, B, P2 };
inline constexpr std::array<Role, 4> kRoles = {Role::A, Role::P1, Role::B, Role::P2};
inline const char* roleName(Role role) {
  static const char* const kNames[] = {"A", "P1", "B", "P2"};
  return kNames[static_cast<int>(role)];
}

// How the texts name each point (by Role): "B 东山", or the role alone.
using RoleLabels = std::array<std::string, 4>;
inline RoleLabels roleNames() { return {"A", "P1", "B", "P2"}; }

struct Reading {
  Role target;
  std::string left, right;  // as typed: packed DDD.MMSS or a field book's form
  friend bool operator==(const Reading&, const Reading&) = default;
};

// The targets in the order observed; closed (归零) when the last reading is
// the first target again. A row with neither reading typed counts as not
// observed: an untyped closing row leaves the round unclosed.
struct Round {
  std::vector<Reading> readings;
  friend bool operator==(const Round&, const Round&) = default;
};

struct FigureBook {
  std::array<std::vector<Round>, 4> stations;  // indexed by Role
  std::vector<Round>& operator[](Role r) { return stations[static_cast<int>(r)]; }
  const std::vector<Round>& operator[](Role r) const { return stations[static_cast<int>(r)]; }
  // No reading typed (rounds made but left empty count for nothing).
  bool empty() const {
    for (const auto& s : stations)
      for (const Round& round : s)
        for (const Reading& r : round.readings)
          if (!r.left.empty() || !r.right.empty()) return false;
    return true;
  }
  friend bool operator==(const FigureBook&, const FigureBook&) = default;
};

}  // namespace kestavo
