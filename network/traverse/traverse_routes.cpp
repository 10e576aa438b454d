#include "network/traverse/traverse_routes.h"

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

#include "network/traverse/traverse_graph.h"

namespace kestavo::net {
namespace {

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
      route.unchecked = "测站 " + p[i] + " 未在同一组观测中观测 " + p[i - 1] + "、" + next + " 两方向";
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
  for (std::vector<std::string>& chain : routeChains(g)) {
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
