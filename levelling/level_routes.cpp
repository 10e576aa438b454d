#include "levelling/level_routes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <numeric>
#include <unordered_map>

#include "geometry/units.h"

namespace kestavo::level {
namespace {

// A route as traced: its points, its lines and Σdh from its first point
// to its last, in metres.
struct Chain {
  std::vector<int> points;  // point indices
  std::vector<int> lines;   // line indices into network.lines
  double sum = 0;           // Σdh, metres
  double size = 0;
};

struct Graph {
  std::vector<std::string> names;  // benchmarks first, then points in order of first appearance
  std::vector<bool> known;
  std::vector<std::vector<int>> touching;  // point → line indices, file order
  std::vector<int> from, to;               // line → point indices
};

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

// Horton's minimum cycle basis takes a shortest-path tree from every node:
// beyond this many routes the closures through a spanning tree are shown.
constexpr std::size_t kMostRoutesForShortestLoops = 400;

// The closures a reviewer picks: a minimum-length basis of the routes'
// cycles (Horton's candidates, the cycle of each route with the shortest
// paths from a node to its two ends, taken shortest first while each is
// independent of those taken), the benchmarks as one node, so that a
// cycle through it is a path between benchmarks. Each path as walked: from
// a benchmark to a benchmark, or round a loop from its first point.
std::vector<Chain> shortestPaths(const std::vector<Chain>& chains, const Graph& g) {
  const int n = static_cast<int>(g.names.size());
  const int datum = n;
  const std::size_t m = chains.size();
  auto nodeOf = [&](int point) { return g.known[point] ? datum : point; };
  std::vector<std::vector<int>> between(n + 1);
  for (std::size_t c = 0; c < m; ++c) {
    const int a = nodeOf(chains[c].points.front()), b = nodeOf(chains[c].points.back());
    between[a].push_back(static_cast<int>(c));
    if (b != a) between[b].push_back(static_cast<int>(c));
  }
  using Set = std::vector<std::uint64_t>;  // routes, one bit each
  const std::size_t words = (m + 63) / 64;
  struct Candidate {
    double length = 0;
    Set routes;
  };
  std::vector<Candidate> candidates;
  auto lengthOf = [&](const Set& set) {
    double sum = 0;
    for (std::size_t c = 0; c < m; ++c)
      if (set[c / 64] >> (c % 64) & 1) sum += chains[c].size;
    return sum;
  };
  for (std::size_t c = 0; c < m; ++c)
    if (nodeOf(chains[c].points.front()) == nodeOf(chains[c].points.back())) {
      Set set(words, 0);
      set[c / 64] |= std::uint64_t{1} << (c % 64);
      candidates.push_back({chains[c].size, std::move(set)});
    }
  for (int v = 0; v <= n; ++v) {
    if (between[v].empty()) continue;
    // Dijkstra from v over the routes; each node's path as a set of routes.
    std::vector<double> distance(n + 1, HUGE_VAL);
    std::vector<int> via(n + 1, -1);
    std::vector<bool> done(n + 1, false);
    distance[v] = 0;
    for (;;) {
      int at = -1;
      for (int u = 0; u <= n; ++u)
        if (!done[u] && distance[u] < HUGE_VAL && (at < 0 || distance[u] < distance[at])) at = u;
      if (at < 0) break;
      done[at] = true;
      for (int k : between[at]) {
        const int a = nodeOf(chains[k].points.front()), b = nodeOf(chains[k].points.back());
        const int other = a == at ? b : a;
        if (distance[at] + chains[k].size < distance[other]) {
          distance[other] = distance[at] + chains[k].size;
          via[other] = k;
        }
      }
    }
    auto pathTo = [&](int u) {
      Set set(words, 0);
      while (u != v) {
        const int k = via[u];
        set[k / 64] ^= std::uint64_t{1} << (k % 64);
        const int a = nodeOf(chains[k].points.front()), b = nodeOf(chains[k].points.back());
        u = a == u ? b : a;
      }
      return set;
    };
    for (std::size_t c = 0; c < m; ++c) {
      const int a = nodeOf(chains[c].points.front()), b = nodeOf(chains[c].points.back());
      if (a == b || !done[a] || !done[b]) continue;
      Set set = pathTo(a);
      const Set other = pathTo(b);
      for (std::size_t w = 0; w < words; ++w) set[w] ^= other[w];
      set[c / 64] ^= std::uint64_t{1} << (c % 64);
      if (std::all_of(set.begin(), set.end(), [](std::uint64_t w) { return w == 0; })) continue;
      candidates.push_back({lengthOf(set), std::move(set)});
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& x, const Candidate& y) { return x.length < y.length; });
  // Taken while independent (Gaussian elimination over GF(2)).
  std::vector<Set> reduced;         // the taken cycles, reduced, each with its leading route
  std::vector<std::size_t> leading;
  std::vector<Set> taken;
  for (const Candidate& c : candidates) {
    Set r = c.routes;
    for (std::size_t i = 0; i < reduced.size(); ++i)
      if (r[leading[i] / 64] >> (leading[i] % 64) & 1)
        for (std::size_t w = 0; w < words; ++w) r[w] ^= reduced[i][w];
    std::size_t lead = m;
    for (std::size_t k = 0; k < m && lead == m; ++k)
      if (r[k / 64] >> (k % 64) & 1) lead = k;
    if (lead == m) continue;
    reduced.push_back(std::move(r));
    leading.push_back(lead);
    taken.push_back(c.routes);
  }
  // Each cycle walked: from the benchmarks if it passes them, else from its
  // route that comes first in the file.
  std::vector<Chain> paths, loops;
  for (const Set& set : taken) {
    std::vector<int> routes;
    for (std::size_t c = 0; c < m; ++c)
      if (set[c / 64] >> (c % 64) & 1) routes.push_back(static_cast<int>(c));
    std::vector<bool> used(m, false);
    auto touches = [&](int k, int node) {
      return nodeOf(chains[k].points.front()) == node || nodeOf(chains[k].points.back()) == node;
    };
    int at = datum;
    if (std::none_of(routes.begin(), routes.end(), [&](int k) { return touches(k, datum); }))
      at = nodeOf(chains[routes.front()].points.front());
    Chain path;
    for (std::size_t step = 0; step < routes.size(); ++step) {
      int k = -1;
      for (int r : routes)
        if (!used[r] && touches(r, at)) {
          k = r;
          break;
        }
      if (k < 0) break;
      used[k] = true;
      const Chain& c = chains[k];
      const bool forward = nodeOf(c.points.front()) == at;
      if (path.points.empty()) path.points.push_back(forward ? c.points.front() : c.points.back());
      if (forward) {
        path.points.insert(path.points.end(), c.points.begin() + 1, c.points.end());
        path.lines.insert(path.lines.end(), c.lines.begin(), c.lines.end());
        path.sum += c.sum;
      } else {
        for (std::size_t i = c.points.size() - 1; i-- > 0;) path.points.push_back(c.points[i]);
        for (std::size_t i = c.lines.size(); i-- > 0;) path.lines.push_back(c.lines[i]);
        path.sum -= c.sum;
      }
      path.size += c.size;
      at = nodeOf(path.points.back());
    }
    (g.known[path.points.front()] ? paths : loops).push_back(std::move(path));
  }
  paths.insert(paths.end(), loops.begin(), loops.end());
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
    if (grade) r.limit = closureLimit(*grade, network.apriori.by, c.size);
    r.within = !r.limit || std::fabs(r.W) <= *r.limit + kClosureRoundingMm;
    out.routes.push_back(std::move(r));
  };
  std::vector<bool> checked(network.lines.size(), false);
  const std::vector<Chain> closing =
      chains.size() <= kMostRoutesForShortestLoops ? shortestPaths(chains, g) : closingPaths(chains, g);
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
