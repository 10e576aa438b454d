#include "network/network_calculation.h"

#include <algorithm>
#include <map>
#include <set>

#include "network/placing/approximate.h"
#include "report/job_report.h"
#include "report/report.h"

namespace kestavo::net {
namespace {

// The network without the points that `placed` lacks and every observation
// that touches them; each such point with the lines of its observations.
PlaneNetwork withoutUnplaced(const PlaneNetwork& network, const Approximation& placed,
                             std::vector<LeftOutPoint>& leftOut) {
  std::set<std::string> unplaced;
  for (const std::string& name : network.newPoints())
    if (!placed.points.contains(name)) unplaced.insert(name);
  PlaneNetwork kept = network;
  kept.sets.clear();
  std::map<std::string, std::vector<int>> lines;
  for (const ObservationSet& set : network.sets) {
    ObservationSet keptSet{set.station, set.line, {}};
    for (const Observation& o : set.observations) {
      const bool fromUnplaced = unplaced.contains(set.station), toUnplaced = unplaced.contains(o.target);
      if (fromUnplaced) lines[set.station].push_back(o.line);
      if (toUnplaced) lines[o.target].push_back(o.line);
      if (!fromUnplaced && !toUnplaced) keptSet.observations.push_back(o);
    }
    if (!keptSet.observations.empty()) kept.sets.push_back(std::move(keptSet));
  }
  for (const std::string& name : network.newPoints()) {
    if (!unplaced.contains(name)) continue;
    std::vector<int>& l = lines[name];
    std::sort(l.begin(), l.end());
    l.erase(std::unique(l.begin(), l.end()), l.end());
    leftOut.push_back({name, l});
  }
  return kept;
}

// Approximate coordinates of what can be placed: the whole network, or,
// where some new points cannot be placed but others can, the network
// without them (its `leftOut`). Empty when nothing new can be placed.
std::optional<Approximation> placeable(const PlaneNetwork& network, PlaneNetwork& used,
                                       std::vector<LeftOutPoint>& leftOut, std::string& why) {
  Approximation partial;
  std::optional<Approximation> start = approximateCoordinates(network, why, &partial);
  if (start) return start;
  const std::vector<std::string> newPoints = network.newPoints();
  const bool somePlaced = std::any_of(newPoints.begin(), newPoints.end(),
                                      [&](const std::string& p) { return partial.points.contains(p); });
  if (!somePlaced) return std::nullopt;
  used = withoutUnplaced(network, partial, leftOut);
  std::string reducedWhy;
  start = approximateCoordinates(used, reducedWhy);
  if (!start) leftOut.clear();
  return start;
}

}  // namespace

std::optional<CalculatedNetwork> calculateNetwork(const PlaneNetwork& network, NetworkGrade grade,
                                                  std::string title, std::string& why) {
  if (!grade) {
    const std::string& own = network.detail(NetworkDetail::Grade);
    if (!own.empty()) {
      grade = traverseGradeNamed(own);
      if (!grade) {
        why = "文件中的等级“" + own + "”不是控制网的等级（三等、四等、一级、二级、三级）。";
        return std::nullopt;
      }
    }
  }
  PlaneNetwork used = network;
  std::vector<LeftOutPoint> leftOut;
  const std::optional<Approximation> start = placeable(network, used, leftOut, why);
  if (!start) return std::nullopt;
  NetworkAdjustment adjustment = adjustNetwork(used, *start);
  if (!adjustment.converged) {
    why = "平差未能完成：" + adjustment.message;
    return std::nullopt;
  }
  adjustment.leftOut = std::move(leftOut);
  NetworkAddenda addenda = networkAddenda(used, adjustment, grade);
  NetworkVerdict verdict = judgeNetwork(adjustment, grade, addenda);
  return CalculatedNetwork{std::move(used),  std::move(adjustment), std::move(verdict), std::move(addenda),
                           std::move(title), localDateTime(),       programVersion()};
}

}  // namespace kestavo::net
