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

// Into [0°, 360°).
double direction(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360;
  return d >= 360 ? d - 360 : d;
}

}  // namespace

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

namespace {

// How many points a round reads: every point but the station.
std::size_t targetCount(Role station, std::span<const std::string> labels) {
  const auto s = static_cast<std::size_t>(station);
  return labels.size() - (s < labels.size() ? 1 : 0);
}

// Whether a round's targets are the other points once each, the first
// again at the end of a closed round; the closing row may be untyped.
bool targetsRight(Role station, const std::vector<Reading>& readings, std::span<const std::string> labels) {
  const std::size_t count = targetCount(station, labels);
  const bool closing = readings.size() == count + 1 && readings.front().target == readings.back().target;
  if (count == 0 || (readings.size() != count && !closing)) return false;
  std::vector<bool> seen(labels.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto t = static_cast<std::size_t>(readings[i].target);
    if (readings[i].target == station || t >= labels.size() || seen[t]) return false;
    seen[t] = true;
  }
  return true;
}

ReducedRound reduceRound(Role station, const Round& round, std::span<const std::string> labels) {
  ReducedRound out;
  const auto& readings = round.readings;
  const std::size_t count = targetCount(station, labels);
  if (!targetsRight(station, readings, labels)) {
    out.problem = labels.size() == 4 && count == 3
                      ? "每个测回应照准另外三个点各一次（可再照准起始方向归零）。"
                      : "每个测回应照准 " + std::to_string(count) + " 个目标各一次（可再照准起始方向归零）。";
    return out;
  }
  std::vector<double> left(readings.size()), right(readings.size());
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const Reading& r = readings[i];
    ReducedDirection& d = out.directions.emplace_back();
    d.target = r.target;
    const bool typedLeft = !r.left.empty(), typedRight = !r.right.empty();
    std::optional<double> l, rr;
    if (typedLeft) l = readingDegrees(r.left, d.problem);
    if (typedRight && d.problem.empty()) rr = readingDegrees(r.right, d.problem);
    if (!d.problem.empty()) {
      if (out.problem.empty()) out.problem = "照准 " + labels[static_cast<int>(r.target)] + "：" + d.problem;
      continue;
    }
    if (!l || !rr) {
      const bool closingRow = i == count;
      if (out.missing.empty() && (!closingRow || typedLeft || typedRight))
        out.missing = "照准 " + labels[static_cast<int>(r.target)] + (closingRow ? "（归零）" : "") + " 缺" +
                      (l ? "盘右" : "盘左") + "读数";
      continue;
    }
    left[i] = *l;
    right[i] = *rr;
    d.read = true;
    const double twoC = aroundZero(*l - *rr - 180);  // the ± nearest 0
    d.twoC = twoC * kSecondsPerDegree;
    d.mean = direction(*l - twoC / 2);
  }
  // The first target's mean: the average of its two where the round closed.
  auto& dirs = out.directions;
  out.closed = dirs.size() == count + 1 && dirs[0].read && dirs[count].read;
  double first = dirs[0].mean;
  if (out.closed) {
    out.closureLeft = aroundZero(left[count] - left[0]) * kSecondsPerDegree;
    out.closureRight = aroundZero(right[count] - right[0]) * kSecondsPerDegree;
    first = direction(first + aroundZero(dirs[count].mean - first) / 2);
  }
  if (dirs[0].read)
    for (ReducedDirection& d : dirs) {
      if (!d.read) continue;
      d.hasReduced = true;
      d.reduced = direction(d.mean - first);
    }
  if (dirs[0].read) dirs[0].reduced = 0;
  if (out.closed) dirs[count].reduced = 0;
  out.complete = out.problem.empty() && out.missing.empty();
  if (!out.complete) return out;
  double lo = dirs[0].twoC, hi = lo;
  for (const ReducedDirection& d : dirs) {
    if (!d.read) continue;
    lo = std::min(lo, d.twoC);
    hi = std::max(hi, d.twoC);
  }
  out.twoCSpread = hi - lo;
  return out;
}

}  // namespace

double aroundZero(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

namespace {

ReducedStation reduceRounds(Role station, const std::vector<Round>& rounds, std::span<const std::string> labels) {
  ReducedStation out{station};
  const std::size_t points = labels.size(), count = targetCount(station, labels);
  out.meanDirection.resize(points);
  out.spread.resize(points);
  std::vector<std::vector<double>> values(points);  // reduced directions per target, degrees
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    out.rounds.push_back(reduceRound(station, rounds[i], labels));
    const ReducedRound& r = out.rounds.back();
    if (!r.problem.empty()) {
      if (out.problem.empty()) out.problem = "第 " + std::to_string(i + 1) + " 测回" + r.problem;
      continue;
    }
    if (!r.complete) continue;
    ++out.completeRounds;
    for (std::size_t k = 0; k < count; ++k)
      values[static_cast<std::size_t>(r.directions[k].target)].push_back(r.directions[k].reduced);
  }
  for (std::size_t t = 0; t < points; ++t) {
    if (values[t].empty()) continue;
    // Each round's value against the first round's, so that directions
    // either side of 0° compare as the small differences they are.
    const double base = values[t].front();
    double lo = 0, hi = 0, sum = 0;
    for (double v : values[t]) {
      const double d = aroundZero(v - base);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
      sum += d;
    }
    out.spread[t] = (hi - lo) * kSecondsPerDegree;
    out.meanDirection[t] = direction(base + sum / static_cast<double>(values[t].size()));
  }
  return out;
}

}  // namespace

ReducedStation reduceStation(Role station, const std::vector<Round>& rounds, const RoleLabels& labels) {
  return reduceRounds(station, rounds, labels);
}

ReducedStation reduceTargets(const std::vector<Round>& rounds, std::span<const std::string> labels) {
  // The station is no point of its own list: Role(labels.size()) names it.
  return reduceRounds(static_cast<Role>(labels.size()), rounds, labels);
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
      const double a = std::fabs(aroundZero(*other - *one));  // under 180°: the figure is convex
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
