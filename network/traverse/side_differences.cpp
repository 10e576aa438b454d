#include "network/traverse/side_differences.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "report/report_format.h"

namespace kestavo::net {

bool TwoEndSide::over() const { return std::fabs(difference) > limit; }

std::vector<TwoEndSide> twoEndSides(const PlaneNetwork& network) {
  struct Ends {
    std::string first;  // the station of the first distance
    double sum[2] = {0, 0};
    int count[2] = {0, 0};
    std::vector<int> lines;
    int order = 0;
  };
  std::map<std::pair<std::string, std::string>, Ends> sides;
  int order = 0;
  for (const ObservationSet& set : network.sets)
    for (const Observation& o : set.observations) {
      if (o.kind != ObservationKind::Distance) continue;
      const auto key = set.station < o.target ? std::pair{set.station, o.target} : std::pair{o.target, set.station};
      auto [it, added] = sides.try_emplace(key);
      Ends& e = it->second;
      if (added) {
        e.first = set.station;
        e.order = order++;
      }
      const int end = set.station == e.first ? 0 : 1;
      e.sum[end] += o.value;
      ++e.count[end];
      e.lines.push_back(o.line);
    }
  std::vector<std::pair<int, TwoEndSide>> found;
  for (const auto& [key, e] : sides) {
    if (e.count[0] == 0 || e.count[1] == 0) continue;
    TwoEndSide s;
    s.from = e.first;
    s.to = key.first == e.first ? key.second : key.first;
    s.forward = e.sum[0] / e.count[0];
    s.back = e.sum[1] / e.count[1];
    s.difference = (s.forward - s.back) * 1000;
    s.limit = 2 * network.apriori.distanceError((s.forward + s.back) / 2);
    s.lines = e.lines;
    found.emplace_back(e.order, std::move(s));
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TwoEndSide> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

std::string sideOverText(const TwoEndSide& side) {
  std::string lines;
  for (std::size_t i = 0; i < side.lines.size(); ++i) lines += (i ? "、" : "") + std::to_string(side.lines[i]);
  return side.from + "—" + side.to + " 往返测距较差 " + (side.difference >= 0 ? "+" : "") +
         fixedText(side.difference, 1) + " mm，限差 ±" + fixedText(side.limit, 1) + " mm（第 " + lines + " 行）";
}

}  // namespace kestavo::net
