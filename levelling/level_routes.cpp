#include "levelling/level_routes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>
#include <unordered_map>

#include "geometry/units.h"
#include "levelling/level_route_graph.h"
#include "standard/trig_levelling.h"

namespace kestavo::level {
namespace {

// A route with trigonometric lines is held to table 4.3.2, which has
// 四等 and 五等 only.
std::optional<double> trigClosureLimit(LevelGrade grade, double kilometres) {
  if (grade == LevelGrade::Fourth) return trigLimits(TrigGrade::Fourth).closureLimit(kilometres);
  if (grade == LevelGrade::Fifth) return trigLimits(TrigGrade::Fifth).closureLimit(kilometres);
  return std::nullopt;
}

Graph graphOf(const LevelNetwork& network) {
  Graph g;
  std::unordered_map<std::string, int> index;
  auto id = [&](const std::string& name, bool known) {
    const auto [at, added] = index.emplace(name, static_cast<int>(g.names.size()));
    if (added) {
      g.names.push_back(name);
      g.known.push_back(known);
      g.touching.emplace_back();
    }
    return at->second;
  };
  for (const Benchmark& b : network.benchmarks) id(b.name, true);
  for (std::size_t i = 0; i < network.lines.size(); ++i) {
    const int a = id(network.lines[i].from, false), b = id(network.lines[i].to, false);
    g.from.push_back(a), g.to.push_back(b);
    g.touching[a].push_back(static_cast<int>(i));
    g.touching[b].push_back(static_cast<int>(i));
  }
  return g;
}

// Every route, traced from each end in the order of the points' first
// appearance, each line in exactly one route.
std::vector<Chain> chainsOf(const LevelNetwork& network, const Graph& g, std::vector<bool>& isEnd) {
  const int n = static_cast<int>(g.names.size());
  isEnd.assign(n, false);
  for (int p = 0; p < n; ++p) isEnd[p] = g.known[p] || g.touching[p].size() != 2;
  std::vector<bool> used(network.lines.size(), false);
  std::vector<Chain> chains;
  // Points in the order they first appear in the file's lines.
  std::vector<int> order;
  std::vector<bool> listed(n, false);
  for (std::size_t i = 0; i < network.lines.size(); ++i)
    for (int p : {g.from[i], g.to[i]})
      if (!listed[p]) listed[p] = true, order.push_back(p);
  for (int start : order) {
    if (!isEnd[start]) continue;
    for (int first : g.touching[start]) {
      if (used[first]) continue;
      Chain c;
      c.points.push_back(start);
      int at = start, line = first;
      for (;;) {
        used[line] = true;
        const HeightDifference& d = network.lines[line];
        const bool forward = g.from[line] == at;
        at = forward ? g.to[line] : g.from[line];
        c.sum += forward ? d.dh : -d.dh;
        c.size += d.size;
        c.lines.push_back(line);
        c.points.push_back(at);
        if (isEnd[at]) break;
        const auto& two = g.touching[at];
        line = two[0] == line ? two[1] : two[0];
      }
      chains.push_back(std::move(c));
    }
  }
  return chains;
}

// One closure for each route outside a spanning tree of the routes, the
// benchmarks taken as one node (their heights are fixed together). The
// tree takes the routes between new points first, so that each loop of
// them closes within them (闭合环), then the routes to the benchmarks, in
// the file's order; each route outside it closes a path through the tree:
// a path through the benchmarks runs from one to another (附合) or back to
// the same (闭合). As many as the network's redundant lines; a route in
// none of them (a spur) is checked by nothing.
std::vector<Chain> closingPaths(const std::vector<Chain>& chains, const Graph& g) {
  const int n = static_cast<int>(g.names.size());
  const int datum = n;  // every benchmark
  auto nodeOf = [&](int point) { return g.known[point] ? datum : point; };
  std::vector<std::vector<int>> between(n + 1);  // node → chains
  for (std::size_t c = 0; c < chains.size(); ++c) {
    const int a = nodeOf(chains[c].points.front()), b = nodeOf(chains[c].points.back());
    between[a].push_back(static_cast<int>(c));
    if (b != a) between[b].push_back(static_cast<int>(c));
  }
  // The tree: first the routes between new points, so that every loop of
  // them closes within them; then the routes to the benchmarks.
  std::vector<int> root(n + 1);
  std::iota(root.begin(), root.end(), 0);
  auto find = [&](int i) {
    while (root[i] != i) i = root[i] = root[root[i]];
    return i;
  };
  std::vector<bool> inTree(chains.size(), false);
  std::vector<int> betweenNew, toBenchmarks;  // chains outside the tree, in order
  for (bool joinsBenchmark : {false, true})
    for (std::size_t c = 0; c < chains.size(); ++c) {
      const int a = nodeOf(chains[c].points.front()), b = nodeOf(chains[c].points.back());
      if ((a == datum || b == datum) != joinsBenchmark) continue;
      if (find(a) != find(b)) {
        root[find(a)] = find(b);
        inTree[c] = true;
      } else {
        (joinsBenchmark ? toBenchmarks : betweenNew).push_back(static_cast<int>(c));
      }
    }
  std::vector<int> parentChain(n + 1, -1), depth(n + 1, -1);
  depth[datum] = 0;
  std::deque<int> queue{datum};
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    for (int k : between[at]) {
      if (!inTree[k]) continue;
      const int front = nodeOf(chains[k].points.front()), back = nodeOf(chains[k].points.back());
      const int other = front == at ? back : front;
      if (depth[other] >= 0) continue;
      depth[other] = depth[at] + 1;
      parentChain[other] = k;
      queue.push_back(other);
    }
  }
  // One step from a new point towards the benchmarks: its tree route walked
  // so that it ends at the parent's point; the node reached.
  auto stepUp = [&](int at, Chain& path) {
    const Chain& c = chains[parentChain[at]];
    const bool backward = c.points.back() == at;  // walked from its last point to its first
    if (backward) {
      for (std::size_t i = c.points.size() - 1; i-- > 0;) path.points.push_back(c.points[i]);
      for (std::size_t i = c.lines.size(); i-- > 0;) path.lines.push_back(c.lines[i]);
      path.sum -= c.sum;
    } else {
      path.points.insert(path.points.end(), c.points.begin() + 1, c.points.end());
      path.lines.insert(path.lines.end(), c.lines.begin(), c.lines.end());
      path.sum += c.sum;
    }
    path.size += c.size;
    return nodeOf(path.points.back());
  };
  std::vector<Chain> paths;
  // The paths between benchmarks first, then the loops of new points.
  toBenchmarks.insert(toBenchmarks.end(), betweenNew.begin(), betweenNew.end());
  for (int k : toBenchmarks) {
    Chain up = chains[k];  // a → b, then from b up to the common ancestor
    Chain down;            // from a up to the common ancestor
    down.points.push_back(up.points.front());
    int a = nodeOf(up.points.front()), b = nodeOf(up.points.back());
    while (depth[b] > depth[a]) b = stepUp(b, up);
    while (depth[a] > depth[b]) a = stepUp(a, down);
    while (a != b) b = stepUp(b, up), a = stepUp(a, down);
    // The path: `down` walked back from the ancestor to a, then `up`.
    Chain path;
    path.points.assign(down.points.rbegin(), down.points.rend());
    path.points.insert(path.points.end(), up.points.begin() + 1, up.points.end());
    path.lines.assign(down.lines.rbegin(), down.lines.rend());
    path.lines.insert(path.lines.end(), up.lines.begin(), up.lines.end());
    path.sum = up.sum - down.sum;
    path.size = up.size + down.size;
    paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace

const char* routeKindName(RouteKind kind) {
  switch (kind) {
    case RouteKind::Connecting: return "附合水准路线";
    case RouteKind::Closed: return "闭合水准路线";
    case RouteKind::Loop: return "闭合环";
  }
  return "";
}

LevelRoutes levelRoutes(const LevelNetwork& network, std::optional<LevelGrade> grade) {
  const Graph g = graphOf(network);
  std::vector<bool> isEnd;
  const std::vector<Chain> chains = chainsOf(network, g, isEnd);
  LevelRoutes out;
  auto add = [&](const Chain& c, RouteKind kind, double closureMetres) {
    LevelRoute r;
    r.number = static_cast<int>(out.routes.size()) + 1;
    r.kind = kind;
    for (int p : c.points) r.points.push_back(g.names[p]);
    for (int line : c.lines) r.lines.push_back(network.lines[line].number);
    r.W = closureMetres * units::kMillimetresPerMetre;
    r.size = c.size;
    const bool trigonometric =
        std::any_of(c.lines.begin(), c.lines.end(), [&](int i) { return network.lines[i].trigonometric; });
    if (grade && !trigonometric) r.limit = closureLimit(*grade, network.apriori.by, c.size);
    if (grade && trigonometric) r.limit = trigClosureLimit(*grade, c.size);
    r.within = !r.limit || std::fabs(r.W) <= *r.limit + kClosureRoundingMm;
    out.routes.push_back(std::move(r));
  };
  std::vector<bool> checked(network.lines.size(), false);
  const std::vector<Chain> closing =
      chains.size() <= kMostRoutesForShortestLoops ? shortestClosingPaths(chains, g) : closingPaths(chains, g);
  for (const Chain& path : closing) {
    const int a = path.points.front(), b = path.points.back();
    for (int line : path.lines) checked[line] = true;
    if (!g.known[a]) {
      add(path, RouteKind::Loop, path.sum);
      continue;
    }
    const double rise = network.benchmark(g.names[b])->height - network.benchmark(g.names[a])->height;
    add(path, a == b ? RouteKind::Closed : RouteKind::Connecting, path.sum - rise);
  }
  for (const Chain& c : chains)
    if (!checked[c.lines.front()]) ++out.unchecked;
  return out;
}

}  // namespace kestavo::level
