#include "record/record_reduction.h"

#include <cmath>
#include <deque>

#include "geometry/units.h"

namespace kestavo::record {
namespace {

// Heights carried from the known points along every line with a height
// difference (the two-way mean where there is one), breadth first.
std::map<std::string, double> carriedHeights(const RecordReduction& r) {
  struct Step {
    std::string from, to;
    double dh;
  };
  std::vector<Step> steps;
  for (const TwoWayLine& l : r.lines) steps.push_back({l.from, l.to, l.dh});
  for (const StationReduction& s : r.stations)
    for (const TargetReduction& t : s.targets)
      if (t.dh) steps.push_back({s.station, t.target, *t.dh});
  std::map<std::string, double> height = r.details.heights;
  std::deque<std::string> reached;
  for (const auto& [name, h] : height) reached.push_back(name);
  while (!reached.empty()) {
    const std::string at = reached.front();
    reached.pop_front();
    for (const Step& s : steps) {
      const bool forward = s.from == at;
      if (!forward && s.to != at) continue;
      const std::string& other = forward ? s.to : s.from;
      if (height.count(other)) continue;
      height[other] = height[at] + (forward ? s.dh : -s.dh);
      reached.push_back(other);
    }
  }
  return height;
}

}  // namespace

double toProjectionSurface(double d, double projectionHeight, double meanHeight, double radius) {
  return d * (1 + (projectionHeight - meanHeight) / radius);
}

double toGaussPlane(double surface, double ym, double dy, double radius) {
  return surface * (1 + ym * ym / (2 * radius * radius) + dy * dy / (24 * radius * radius));
}

bool RecordReduction::over() const {
  for (const StationReduction& s : stations)
    if (s.over()) return true;
  for (const TwoWayLine& l : lines)
    if (l.difference.over()) return true;
  return false;
}

const StationReduction* RecordReduction::station(const std::string& name) const {
  for (const StationReduction& s : stations)
    if (s.station == name) return &s;
  return nullptr;
}

std::optional<RecordReduction> reduceRecord(const StationRecord& record, std::string& problem) {
  RecordReduction out;
  out.details = record.details;
  for (const StationSetup& setup : record.stations) {
    auto reduced = reduceSetup(setup, record.details, problem);
    if (!reduced) return std::nullopt;
    out.stations.push_back(std::move(*reduced));
  }
  // Lines observed from both ends, numbered as the first end's station
  // comes in the record.
  const TrigLimits& trig = trigLimits(record.details.heightGrade);
  for (const StationReduction& a : out.stations)
    for (const TargetReduction& ab : a.targets) {
      if (!ab.dh) continue;
      const StationReduction* b = out.station(ab.target);
      const TargetReduction* ba = b ? b->target(a.station) : nullptr;
      if (!ba || !ba->dh) continue;
      // Once, from the end whose station comes first.
      if (b < &a) continue;
      TwoWayLine l;
      l.number = static_cast<int>(out.lines.size()) + 1;
      l.from = a.station, l.to = ab.target;
      l.forward = *ab.dh, l.back = *ba->dh;
      l.distance = (*ab.horizontal + *ba->horizontal) / 2;
      l.dh = (l.forward - l.back) / 2;
      l.difference = {(l.forward + l.back) * units::kMillimetresPerMetre,
                      trig.twoWayLimit(l.distance / 1000)};
      out.lines.push_back(l);
    }
  out.heights = carriedHeights(out);

  const double radius = record.details.radiusKm * 1000;
  for (const StationReduction& s : out.stations)
    for (const TargetReduction& t : s.targets) {
      if (!t.horizontal) continue;
      ReducedDistance d{s.station, t.target, *t.horizontal};
      const auto hs = out.heights.find(s.station), ht = out.heights.find(t.target);
      if (hs != out.heights.end() && ht != out.heights.end()) d.meanHeight = (hs->second + ht->second) / 2;
      if (record.details.projectionHeight) {
        if (!d.meanHeight) {
          problem = "测站 " + s.station + " 照准 " + t.target +
                    "：化算到投影面需要两端的高程，而没有已知高程（#height.点名=）经三角高程连到它们";
          return std::nullopt;
        }
        d.surface = toProjectionSurface(d.horizontal, *record.details.projectionHeight, *d.meanHeight, radius);
      }
      out.distances.push_back(d);
    }
  return out;
}

}  // namespace kestavo::record
