#include "fieldbook/reduction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "entry/packed_angle.h"
#include "entry/reply_number.h"
#include "job/angle_forms.h"

namespace kestavo {
namespace {

constexpr double kSecondsPerDegree = 3600;

// Into (−180°, 180°].
double around(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// Into [0°, 360°).
double direction(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360;
  return d >= 360 ? d - 360 : d;
}

// A reading as degrees, or the reason it cannot be read.
std::optional<double> readingDegrees(const std::string& typed, std::string& problem) {
  const AngleText angle = fieldBookAngle(typed);
  if (!angle.problem.empty()) {
    problem = angle.problem;
    return std::nullopt;
  }
  const auto number = readNumber(angle.packed);
  if (!number || *number < 0 || *number >= 360) {
    problem = "“" + typed + "”不是 0° 到 360° 之间的读数。";
    return std::nullopt;
  }
  return packedToDegrees(*number);
}

ReducedRound reduceRound(Role station, const Round& round) {
  ReducedRound out;
  const auto& readings = round.readings;
  for (const Reading& r : readings) {
    std::string problem;
    const auto left = readingDegrees(r.left, problem);
    const auto right = left ? readingDegrees(r.right, problem) : std::nullopt;
    if (!left || !right) {
      out.problem = std::string("照准 ") + roleName(r.target) + "：" + problem;
      return out;
    }
    ReducedDirection d{r.target};
    const double twoC = around(*left - *right - 180);  // the ± nearest 0
    d.twoC = twoC * kSecondsPerDegree;
    d.mean = direction(*left - twoC / 2);
    out.directions.push_back(d);
  }
  // Every other point once, the first again at the end of a closed round.
  out.closed = readings.size() == 4 && readings.front().target == readings.back().target;
  const std::size_t distinct = out.closed ? 3 : readings.size();
  bool seen[4] = {};
  for (std::size_t i = 0; i < distinct; ++i) {
    const int t = static_cast<int>(readings[i].target);
    if (readings[i].target == station || seen[t] || distinct != 3) {
      out.problem = "每个测回应照准另外三个点各一次（可再照准起始方向归零）。";
      return out;
    }
    seen[t] = true;
  }
  double first = out.directions.front().mean;
  if (out.closed) {
    std::string problem;
    const double l0 = *readingDegrees(readings.front().left, problem);
    const double l1 = *readingDegrees(readings.back().left, problem);
    const double r0 = *readingDegrees(readings.front().right, problem);
    const double r1 = *readingDegrees(readings.back().right, problem);
    out.closureLeft = around(l1 - l0) * kSecondsPerDegree;
    out.closureRight = around(r1 - r0) * kSecondsPerDegree;
    // The first target's mean: the average of its two.
    first = direction(first + around(out.directions.back().mean - first) / 2);
  }
  double lo = out.directions.front().twoC, hi = lo;
  for (ReducedDirection& d : out.directions) {
    d.reduced = direction(d.mean - first);
    lo = std::min(lo, d.twoC);
    hi = std::max(hi, d.twoC);
  }
  out.directions.front().reduced = 0;
  if (out.closed) out.directions.back().reduced = 0;
  out.twoCSpread = hi - lo;
  return out;
}

}  // namespace

const char* roleName(Role role) {
  static const char* const kNames[] = {"A", "P1", "B", "P2"};
  return kNames[static_cast<int>(role)];
}

ReducedStation reduceStation(Role station, const std::vector<Round>& rounds) {
  ReducedStation out{station};
  std::array<std::vector<double>, 4> values;  // reduced directions per target, degrees
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    out.rounds.push_back(reduceRound(station, rounds[i]));
    const ReducedRound& r = out.rounds.back();
    if (!r.problem.empty()) {
      if (out.problem.empty()) out.problem = "第 " + std::to_string(i + 1) + " 测回" + r.problem;
      continue;
    }
    const std::size_t distinct = r.closed ? 3 : r.directions.size();
    for (std::size_t k = 0; k < distinct; ++k)
      values[static_cast<int>(r.directions[k].target)].push_back(r.directions[k].reduced);
  }
  for (int t = 0; t < 4; ++t) {
    if (values[t].empty()) continue;
    // Each round's value against the first round's, so that directions
    // either side of 0° compare as the small differences they are.
    const double base = values[t].front();
    double lo = 0, hi = 0, sum = 0;
    for (double v : values[t]) {
      const double d = around(v - base);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
      sum += d;
    }
    out.spread[t] = (hi - lo) * kSecondsPerDegree;
    out.meanDirection[t] = direction(base + sum / static_cast<double>(values[t].size()));
  }
  return out;
}

std::array<std::optional<double>, 9> figureAngles(const std::array<ReducedStation, 4>& stations) {
  // b(j): its station and the two targets it lies between.
  struct Between {
    Role station, one, other;
  };
  static const Between kAngles[9] = {
      {}, {Role::A, Role::P1, Role::B},  {Role::P1, Role::P2, Role::A}, {Role::P1, Role::B, Role::P2},
      {Role::B, Role::A, Role::P1},      {Role::B, Role::P2, Role::A},  {Role::P2, Role::P1, Role::B},
      {Role::P2, Role::A, Role::P1},     {Role::A, Role::B, Role::P2}};
  std::array<std::optional<double>, 9> angles;
  for (int j = 1; j <= 8; ++j) {
    const Between& b = kAngles[j];
    for (const ReducedStation& s : stations) {
      if (s.station != b.station) continue;
      const auto& one = s.meanDirection[static_cast<int>(b.one)];
      const auto& other = s.meanDirection[static_cast<int>(b.other)];
      if (!one || !other) continue;
      const double a = std::fabs(around(*other - *one));  // under 180°: the figure is convex
      angles[j] = a;
    }
  }
  return angles;
}

std::string packedAngleText(double degrees) {
  // Tenths of a second of arc, rounded once, then split.
  const long long tenths = std::llround(degrees * 36000);
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld%02lld%lld", tenths / 36000, tenths / 600 % 60,
                tenths / 10 % 60, tenths % 10);
  return text;
}

}  // namespace kestavo
