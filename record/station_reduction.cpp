#include "record/station_reduction.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "geometry/units.h"

namespace kestavo::record {
namespace {

using units::kMillimetresPerMetre;
using units::kSecondsPerDegree;
using units::radians;

// Table 3.3.8 by the band the traverse's grade falls in: 三级 with 一级
// and 二级 ("一级及以下").
Grade directionGrade(TraverseGrade g) {
  switch (g) {
    case TraverseGrade::Third: return Grade::Third;
    case TraverseGrade::Fourth: return Grade::Fourth;
    case TraverseGrade::FirstClass: return Grade::FirstClass;
    case TraverseGrade::SecondClass:
    case TraverseGrade::ThirdClass: return Grade::SecondClass;
  }
  return Grade::Fourth;
}

// Values as shown (0.1″, 0.1 mm) are judged: equal to the limit is within it.
double shown(double value) { return std::round(value * 10) / 10; }

struct Spread {
  double lo = 0, hi = 0, sum = 0;
  int n = 0;
  void add(double x) {
    lo = n ? std::min(lo, x) : x;
    hi = n ? std::max(hi, x) : x;
    sum += x;
    ++n;
  }
  double width() const { return hi - lo; }
  double mean() const { return sum / n; }
};

std::string number1(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", shown(value) + 0.0);
  return text;
}

// "照准 B 测回较差 9.0″ 超限（限差 7″）".
std::string overText(const std::string& where, const char* what, const Judged& j, const char* unit) {
  char limit[16];
  std::snprintf(limit, sizeof limit, "%g", j.limit);
  return where + what + " " + number1(j.value) + unit + " " + kOverLimit + "（限差 " + limit + unit + "）";
}

}  // namespace

bool Judged::over() const { return std::fabs(shown(value)) > limit; }

const TargetReduction* StationReduction::target(const std::string& name) const {
  for (const TargetReduction& t : targets)
    if (t.target == name) return &t;
  return nullptr;
}

ZenithPair zenithOf(double vl, double vr) {
  return {(vl - vr + 360) / 2, aroundZero(vl + vr - 360) / 2 * kSecondsPerDegree};
}

double heightDifference(double slope, double zenithDegrees, double i, double v, const RecordDetails& details) {
  const double z = radians(zenithDegrees);
  const double d = slope * std::sin(z);
  const double radius = details.radiusKm * 1000;  // m
  return slope * std::cos(z) + (1 - details.k) * d * d / (2 * radius) + i - v;
}

namespace {

TargetReduction& targetAt(StationReduction& out, const std::string& name) {
  for (TargetReduction& t : out.targets)
    if (t.target == name) return t;
  out.targets.push_back({name});
  return out.targets.back();
}

// The rows read on the circle, round by round, reduced and checked by the
// field book's code; false with `problem` where a round cannot be reduced.
bool reduceDirections(const StationSetup& setup, const RecordDetails& details, StationReduction& out,
                      std::string& problem) {
  std::map<int, Round> rounds;
  for (const Pointing& p : setup.pointings) {
    TargetReduction& t = targetAt(out, p.target);
    if (p.v && !t.v) t.v = p.v;
    if (p.hl.empty() && p.hr.empty()) continue;
    auto known = std::find(out.directionTargets.begin(), out.directionTargets.end(), p.target);
    if (known == out.directionTargets.end())
      known = out.directionTargets.insert(out.directionTargets.end(), p.target);
    rounds[p.round].readings.push_back({static_cast<Role>(known - out.directionTargets.begin()), p.hl, p.hr});
  }
  if (rounds.empty()) return true;
  std::vector<Round> ordered;
  std::vector<int> numbers;
  for (auto& [number, round] : rounds) ordered.push_back(round), numbers.push_back(number);
  out.directions = reduceTargets(ordered, out.directionTargets);
  for (std::size_t k = 0; k < out.directions.rounds.size(); ++k) {
    const ReducedRound& r = out.directions.rounds[k];
    const std::string bad = !r.problem.empty() ? r.problem : r.missing;
    if (bad.empty()) continue;
    problem = "测站 " + setup.station + " 第 " + std::to_string(numbers[k]) + " 测回：" + bad;
    return false;
  }
  out.directionChecks =
      checkStation(out.directions, directionGrade(details.grade), details.angleClass, out.directionTargets);
  out.directionOver = out.directionChecks.over();
  for (const std::string& a : out.directionChecks.advice) out.advice.push_back("测站 " + setup.station + "：" + a);
  for (std::size_t t = 0; t < out.directionTargets.size(); ++t)
    targetAt(out, out.directionTargets[t]).direction = out.directions.meanDirection[t];
  return true;
}

// Each pair of zenith readings, then each target's rounds: Z, x, 指标差较差
// over the station and 测回较差 per target against table 4.3.3.
void reduceZeniths(const StationSetup& setup, const RecordDetails& details, StationReduction& out) {
  const std::string where = "测站 " + setup.station;
  const TrigLimits& trig = trigLimits(details.heightGrade);
  struct IndexReading {
    int round;
    double x;
  };
  std::vector<IndexReading> indexReadings;
  std::map<std::string, std::map<int, Spread>> zenithRounds;  // target → round → Z, degrees
  std::map<std::string, Spread> indexOfTarget;                 // target → x, seconds
  for (const Pointing& p : setup.pointings) {
    if (p.vl.empty()) continue;
    std::string why;  // the reader has read every reading already
    const ZenithPair z = zenithOf(*readingDegrees(p.vl, why), *readingDegrees(p.vr, why));
    indexReadings.push_back({p.round, z.indexError});
    zenithRounds[p.target][p.round].add(z.zenith);
    indexOfTarget[p.target].add(z.indexError);
  }
  Spread index;
  for (const IndexReading& r : indexReadings) index.add(r.x);
  if (index.n >= 2) {
    out.indexSpread = Judged{index.width(), trig.indexSpread};
    if (out.indexSpread->over()) {
      out.indexOver = true;
      // The reading farthest from the station's median names the round.
      std::vector<double> xs;
      for (const IndexReading& r : indexReadings) xs.push_back(r.x);
      std::nth_element(xs.begin(), xs.begin() + xs.size() / 2, xs.end());
      const double median = xs[xs.size() / 2];
      const IndexReading* odd = &indexReadings.front();
      for (const IndexReading& r : indexReadings)
        if (std::fabs(r.x - median) > std::fabs(odd->x - median)) odd = &r;
      out.advice.push_back(overText(where + "：", "指标差较差", *out.indexSpread, "″") + "，重测第 " +
                           std::to_string(odd->round) + " 测回");
    }
  }
  for (auto& [name, byRound] : zenithRounds) {
    TargetReduction& t = targetAt(out, name);
    Spread z;
    for (const auto& [round, pairs] : byRound) z.add(pairs.mean());
    t.zenith = z.mean();
    t.indexError = indexOfTarget[name].mean();
    if (z.n < 2) continue;
    t.zenithSpread = Judged{z.width() * kSecondsPerDegree, trig.roundSpread};
    if (!t.zenithSpread->over()) continue;
    out.indexOver = true;
    out.advice.push_back(overText(where + " 照准 " + name + "：", "垂直角测回较差", *t.zenithSpread, "″"));
  }
}

// The slope distances: the readings' spread in each round (where a round
// read one more than once) and the rounds' means against section 3.3's
// table; then D and h. False with `problem` for a distance without a
// zenith angle.
bool reduceDistances(const StationSetup& setup, const RecordDetails& details, StationReduction& out,
                     std::string& problem) {
  const std::string where = "测站 " + setup.station;
  const auto limits = distanceLimits(details.grade, details.distanceClass);
  std::map<std::string, std::map<int, Spread>> slopes;  // target → round → S, m
  for (const Pointing& p : setup.pointings)
    if (p.slope) slopes[p.target][p.round].add(*p.slope);
  for (auto& [name, byRound] : slopes) {
    TargetReduction& t = targetAt(out, name);
    Spread means;
    std::optional<double> widest;  // mm
    for (const auto& [round, readings] : byRound) {
      means.add(readings.mean());
      if (readings.n >= 2) widest = std::max(widest.value_or(0), readings.width() * kMillimetresPerMetre);
    }
    t.slope = means.mean();
    if (limits && widest) t.readingSpread = Judged{*widest, limits->readingSpread};
    if (limits && means.n >= 2) t.roundSpread = Judged{means.width() * kMillimetresPerMetre, limits->roundSpread};
    for (const auto* j : {&t.readingSpread, &t.roundSpread})
      if (*j && (*j)->over()) {
        out.distanceOver = true;
        out.advice.push_back(overText(where + " 照准 " + name + "：",
                                      j == &t.readingSpread ? "一测回读数较差" : "单程各测回较差", **j, " mm"));
      }
    if (!t.zenith) {
      problem = where + " 照准 " + name + "：有斜距而没有天顶距，无法化为平距";
      return false;
    }
    t.horizontal = *t.slope * std::sin(radians(*t.zenith));
    if (out.i && t.v) t.dh = heightDifference(*t.slope, *t.zenith, *out.i, *t.v, details);
  }
  return true;
}

}  // namespace

std::optional<StationReduction> reduceSetup(const StationSetup& setup, const RecordDetails& details,
                                            std::string& problem) {
  StationReduction out;
  out.station = setup.station;
  out.i = setup.i;
  if (!reduceDirections(setup, details, out, problem)) return std::nullopt;
  reduceZeniths(setup, details, out);
  if (!reduceDistances(setup, details, out, problem)) return std::nullopt;
  return out;
}

}  // namespace kestavo::record
