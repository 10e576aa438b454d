#include "network/traverse_routes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace kestavo::net {
namespace {

using Pair = std::pair<std::string, std::string>;

Pair unordered(const std::string& a, const std::string& b) { return a < b ? Pair{a, b} : Pair{b, a}; }

double wrap360(double degrees) {
  double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

std::optional<double> direction(const ObservationSet& set, const std::string& target) {
  for (const Observation& o : set.observations)
    if (o.kind == ObservationKind::Direction && o.target == target) return o.value;
  return std::nullopt;
}

// The observations seen as a traverse: who stands where first, the legs with
// their distances, and each point's route neighbours in the file's order.
class RouteGraph {
 public:
  explicit RouteGraph(const PlaneNetwork& network) : network_(network) {
    for (int s = 0; s < static_cast<int>(network.sets.size()); ++s) {
      const ObservationSet& set = network.sets[s];
      firstSet_.emplace(set.station, s);
      setsAt_[set.station].push_back(&set);
      note(set.station);
      for (const Observation& o : set.observations) {
        note(o.target);
        if (o.kind == ObservationKind::Distance && o.target != set.station)
          distances_[unordered(set.station, o.target)].push_back(o.value);
      }
    }
    // A leg: a distance, and a direction along it from at least one end.
    for (const ObservationSet& set : network.sets)
      for (const Observation& o : set.observations) {
        Pair leg = unordered(set.station, o.target);
        if (o.target == set.station || !distances_.count(leg) || linked_.count(leg)) continue;
        if (!hasDirection(leg.first, leg.second) && !hasDirection(leg.second, leg.first)) continue;
        linked_.insert(leg);
        neighbours_[set.station].push_back(o.target);
        neighbours_[o.target].push_back(set.station);
      }
  }

  const std::vector<std::string>& points() const { return points_; }
  const std::vector<std::string>& neighbours(const std::string& p) const {
    static const std::vector<std::string> none;
    auto it = neighbours_.find(p);
    return it == neighbours_.end() ? none : it->second;
  }
  bool known(const std::string& p) const { return network_.knownPoint(p) != nullptr; }
  bool junction(const std::string& p) const { return !known(p) && neighbours(p).size() >= 3; }
  bool end(const std::string& p) const { return known(p) || neighbours(p).size() != 2; }
  int firstSet(const std::string& p) const {
    auto it = firstSet_.find(p);
    return it == firstSet_.end() ? INT_MAX : it->second;
  }

  double meanSide(const std::string& a, const std::string& b) const {
    const std::vector<double>& d = distances_.at(unordered(a, b));
    double sum = 0;
    for (double v : d) sum += v;
    return sum / static_cast<double>(d.size());
  }

  bool hasDirection(const std::string& station, const std::string& target) const {
    for (const ObservationSet* set : setsAt(station))
      if (direction(*set, target)) return true;
    return false;
  }

  // The left angle at `station` from `from` to `to`, both read in one set;
  // the mean where several sets read both.
  std::optional<double> angle(const std::string& station, const std::string& from, const std::string& to) const {
    std::optional<double> first;
    double offsets = 0;  // from the first set's angle, degrees
    int count = 0;
    for (const ObservationSet* set : setsAt(station)) {
      auto a = direction(*set, from), b = direction(*set, to);
      if (!a || !b) continue;
      const double angle = wrap360(*b - *a);
      if (!first) first = angle;
      offsets += std::remainder(angle - *first, 360.0);
      ++count;
    }
    if (!first) return std::nullopt;
    return wrap360(*first + offsets / count);
  }

  // A known point, off the route, that `station` observed in one set with
  // `toward`: the direction that orients the route there.
  std::string orientingPoint(const std::string& station, const std::string& toward,
                             const std::vector<std::string>& route) const {
    for (const ObservationSet* set : setsAt(station)) {
      if (!direction(*set, toward)) continue;
      for (const Observation& o : set->observations)
        if (o.kind == ObservationKind::Direction && o.target != station && known(o.target) &&
            std::find(route.begin(), route.end(), o.target) == route.end())
          return o.target;
    }
    return {};
  }

  // The first direction at `station` to one of `candidates`.
  std::string firstDirectionTo(const std::string& station, const std::set<std::string>& candidates) const {
    for (const ObservationSet* set : setsAt(station))
      for (const Observation& o : set->observations)
        if (o.kind == ObservationKind::Direction && candidates.count(o.target)) return o.target;
    return {};
  }

 private:
  const std::vector<const ObservationSet*>& setsAt(const std::string& station) const {
    static const std::vector<const ObservationSet*> none;
    auto it = setsAt_.find(station);
    return it == setsAt_.end() ? none : it->second;
  }

  void note(const std::string& p) {
    if (seen_.insert(p).second) points_.push_back(p);
  }

  const PlaneNetwork& network_;
  std::map<std::string, int> firstSet_;
  std::map<std::string, std::vector<const ObservationSet*>> setsAt_;  // every set of a station, in the file's order
  std::map<Pair, std::vector<double>> distances_;
  std::set<Pair> linked_;
  std::map<std::string, std::vector<std::string>> neighbours_;
  std::vector<std::string> points_;
  std::set<std::string> seen_;
};

// Every chain between ends (known points, junctions, dead ends), each once.
std::vector<std::vector<std::string>> chains(const RouteGraph& g) {
  std::vector<std::string> ends;
  for (const std::string& p : g.points())
    if (g.end(p)) ends.push_back(p);
  std::set<Pair> used;
  std::vector<std::vector<std::string>> found;
  for (const std::string& e : ends)
    for (const std::string& first : g.neighbours(e)) {
      if (!used.insert(unordered(e, first)).second) continue;
      std::vector<std::string> chain{e};
      std::string prev = e, cur = first;
      while (!g.end(cur) && chain.size() <= g.points().size()) {
        chain.push_back(cur);
        const auto& n = g.neighbours(cur);
        std::string next = n[0] == prev ? n[1] : n[0];
        used.insert(unordered(cur, next));
        prev = cur;
        cur = next;
      }
      chain.push_back(cur);
      found.push_back(std::move(chain));
    }
  return found;
}

// The names a note lists before it says how many more there are.
constexpr size_t kNamesInNote = 5;

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size() && i < kNamesInNote; ++i) text += (i ? "、" : "") + names[i];
  if (names.size() > kNamesInNote) text += " 等";
  return text;
}

// The observed angles along a route whose points, backsight and foresight
// are set; a route missing an angle between its ends is unchecked.
void observeAngles(const RouteGraph& g, TraverseRoute& route) {
  const auto& p = route.points;
  const size_t m = p.size() - 1;
  route.angles.assign(p.size(), std::nullopt);
  if (!route.backsight.empty()) route.angles[0] = g.angle(p[0], route.backsight, p[1]);
  for (size_t i = 1; i < m; ++i) route.angles[i] = g.angle(p[i], p[i - 1], p[i + 1]);
  if (route.kind == RouteKind::Closed)
    route.angles[m] = g.angle(p[m], p[m - 1], p[1]);
  else if (route.toJunction && !route.foresight.empty())
    route.angles[m] = route.foresight == p[m - 1] ? std::optional<double>(0.0) : g.angle(p[m], p[m - 1], route.foresight);
  else if (!route.foresight.empty())
    route.angles[m] = g.angle(p[m], p[m - 1], route.foresight);
  if (route.kind == RouteKind::Open || !route.unchecked.empty()) return;
  size_t last = route.kind == RouteKind::Connecting && !route.toJunction ? m - 1 : m;
  for (size_t i = 1; i <= last; ++i)
    if (!route.angles[i]) {
      const std::string& next = i == m ? (route.kind == RouteKind::Closed ? p[1] : route.foresight) : p[i + 1];
      route.unchecked = "测站 " + p[i] + " 未在同一测回中观测 " + p[i - 1] + "、" + next + " 两方向";
      return;
    }
}

TraverseRoute connecting(const RouteGraph& g, std::vector<std::string> chain) {
  TraverseRoute route;
  route.kind = RouteKind::Connecting;
  bool startOriented = !g.orientingPoint(chain.front(), chain[1], chain).empty();
  bool endOriented = !g.orientingPoint(chain.back(), chain[chain.size() - 2], chain).empty();
  bool reverse = startOriented == endOriented ? g.firstSet(chain.back()) < g.firstSet(chain.front())
                                              : endOriented;
  if (reverse) std::reverse(chain.begin(), chain.end());
  route.points = chain;
  route.backsight = g.orientingPoint(chain.front(), chain[1], chain);
  route.foresight = g.orientingPoint(chain.back(), chain[chain.size() - 2], chain);
  if (route.backsight.empty())
    route.unchecked = "两端 " + chain.front() + "、" + chain.back() + " 均无到其他已知点的方向定向";
  return route;
}

TraverseRoute closed(const RouteGraph& g, std::vector<std::string> chain) {
  TraverseRoute route;
  route.kind = RouteKind::Closed;
  if (g.firstSet(chain[chain.size() - 2]) < g.firstSet(chain[1])) std::reverse(chain.begin(), chain.end());
  route.points = chain;
  route.backsight = g.orientingPoint(chain.front(), chain[1], chain);
  if (route.backsight.empty()) route.unchecked = "起点 " + chain.front() + " 无到另一已知点的方向定向";
  return route;
}

TraverseRoute open(const RouteGraph& g, std::vector<std::string> chain) {
  TraverseRoute route;
  route.kind = RouteKind::Open;
  if (!g.known(chain.front()) && !g.junction(chain.front())) std::reverse(chain.begin(), chain.end());
  route.points = chain;
  if (g.known(chain.front())) route.backsight = g.orientingPoint(chain.front(), chain[1], chain);
  route.unchecked = "支导线：终点 " + chain.back() + " 为未知点，无检核条件";
  return route;
}

// Routes from known points to the single junction, with the junction's
// reference direction: its first observed direction to one of them.
void joinJunction(const RouteGraph& g, const std::string& junction, std::vector<TraverseRoute>& routes) {
  std::set<std::string> lastLegs;
  for (const TraverseRoute& r : routes)
    if (r.toJunction) lastLegs.insert(r.points[r.points.size() - 2]);
  std::string reference = g.firstDirectionTo(junction, lastLegs);
  for (TraverseRoute& r : routes) {
    if (!r.toJunction) continue;
    r.foresight = reference;
    if (r.backsight.empty())
      r.unchecked = "起点 " + r.points.front() + " 无到另一已知点的方向定向";
    else if (reference.empty())
      r.unchecked = "结点 " + junction + " 未观测各路线方向";
  }
}

}  // namespace

const char* routeKindName(RouteKind kind) {
  switch (kind) {
    case RouteKind::Connecting: return "附合导线";
    case RouteKind::Closed: return "闭合导线";
    case RouteKind::Open: return "支导线";
  }
  return "";
}

TraverseNetwork findTraverseRoutes(const PlaneNetwork& network) {
  RouteGraph g(network);
  TraverseNetwork result;
  std::vector<std::string> junctions;
  for (const std::string& p : g.points())
    if (g.junction(p)) junctions.push_back(p);
  const bool single = junctions.size() == 1;
  if (single) result.junction = junctions[0];

  int leftToAdjustment = 0, loose = 0;
  std::vector<TraverseRoute> routes;
  for (std::vector<std::string>& chain : chains(g)) {
    const std::string &a = chain.front(), &b = chain.back();
    const bool atJunction = g.junction(a) || g.junction(b);
    // Single sides between junctions are a 边角网's, not a traverse's.
    const bool carriesPoints = chain.size() > 2;
    if (atJunction && !single) {
      leftToAdjustment += carriesPoints;
    } else if (g.known(a) && g.known(b) && chain.size() == 2) {
      continue;  // a side between two known points carries no new point
    } else if (g.known(a) && g.known(b)) {
      routes.push_back(a == b ? closed(g, chain) : connecting(g, chain));
    } else if (g.junction(a) && g.junction(b)) {
      leftToAdjustment += carriesPoints;
    } else if ((g.known(a) && g.junction(b)) || (g.junction(a) && g.known(b))) {
      if (g.junction(a)) std::reverse(chain.begin(), chain.end());
      TraverseRoute route;
      route.toJunction = true;
      route.points = chain;
      route.backsight = g.orientingPoint(chain.front(), chain[1], chain);
      routes.push_back(std::move(route));
    } else if (g.known(a) || g.known(b) || atJunction) {
      routes.push_back(open(g, chain));
    } else {
      ++loose;
    }
  }
  if (single) joinJunction(g, result.junction, routes);
  for (TraverseRoute& r : routes) {
    for (size_t i = 0; i + 1 < r.points.size(); ++i) r.sides.push_back(g.meanSide(r.points[i], r.points[i + 1]));
    observeAngles(g, r);
  }
  if (single) {
    int joined = 0;
    for (const TraverseRoute& r : routes) joined += r.toJunction && r.unchecked.empty();
    if (joined < 2)
      for (TraverseRoute& r : routes)
        if (r.toJunction && r.unchecked.empty()) r.unchecked = "结点 " + result.junction + " 只有一条可推算的路线";
  }

  // Numbered in the order of their first station in the file: the first of
  // their new points, else of any point.
  auto order = [&](const TraverseRoute& r) {
    int firstNew = INT_MAX, firstAny = INT_MAX;
    for (const std::string& p : r.points) {
      firstAny = std::min(firstAny, g.firstSet(p));
      if (!g.known(p)) firstNew = std::min(firstNew, g.firstSet(p));
    }
    return std::pair{firstNew, firstAny};
  };
  std::stable_sort(routes.begin(), routes.end(),
                   [&](const TraverseRoute& x, const TraverseRoute& y) { return order(x) < order(y); });
  result.routes = std::move(routes);

  if (leftToAdjustment > 0 && single)
    result.notes.push_back("结点 " + result.junction + " 自身闭合的 " + std::to_string(leftToAdjustment) +
                           " 段路线未计算闭合差，由严密平差检核");
  else if (leftToAdjustment > 0)
    result.notes.push_back("导线网有 " + std::to_string(junctions.size()) + " 个结点（" + joined(junctions) +
                           "），只对两端为已知点的路线计算闭合差；与结点相连的 " + std::to_string(leftToAdjustment) +
                           " 段路线由严密平差检核");
  if (loose > 0)
    result.notes.push_back(std::to_string(loose) + " 段路线两端均为未知点，不作为导线检核");
  return result;
}

}  // namespace kestavo::net
