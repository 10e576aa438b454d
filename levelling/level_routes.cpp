#include "levelling/level_routes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

namespace kestavo::level {
namespace {

constexpr double kMmPerMetre = 1000;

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

// The fundamental loops of the routes between junctions: a spanning
// forest breadth first, and for each route outside it the loop it closes.
std::vector<Chain> loopsOf(const std::vector<Chain>& chains, const Graph& g) {
  const int n = static_cast<int>(g.names.size());
  std::vector<std::vector<int>> between(n);  // junction → chains to junctions
  std::vector<int> joins;                    // chains with both ends new points, in order
  for (std::size_t c = 0; c < chains.size(); ++c) {
    const int a = chains[c].points.front(), b = chains[c].points.back();
    if (g.known[a] || g.known[b]) continue;
    joins.push_back(static_cast<int>(c));
    between[a].push_back(static_cast<int>(c));
    if (b != a) between[b].push_back(static_cast<int>(c));
  }
  std::vector<int> parentChain(n, -1), depth(n, -1);
  std::vector<bool> inTree(chains.size(), false);
  for (int c : joins) {
    const int root = chains[c].points.front();
    if (depth[root] >= 0) continue;
    depth[root] = 0;
    std::deque<int> queue{root};
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      for (int k : between[at]) {
        const int other = chains[k].points.front() == at ? chains[k].points.back() : chains[k].points.front();
        if (depth[other] >= 0) continue;
        depth[other] = depth[at] + 1;
        parentChain[other] = k;
        inTree[k] = true;
        queue.push_back(other);
      }
    }
  }
  // One step from a junction towards the root: the chain walked backward
  // or forward so that it ends at the parent.
  auto stepUp = [&](int at, Chain& loop) {
    const Chain& c = chains[parentChain[at]];
    const bool backward = c.points.back() == at;  // walking it from its last point to its first
    const int parent = backward ? c.points.front() : c.points.back();
    if (backward) {
      for (std::size_t i = c.points.size() - 1; i-- > 0;) loop.points.push_back(c.points[i]);
      for (std::size_t i = c.lines.size(); i-- > 0;) loop.lines.push_back(c.lines[i]);
      loop.sum -= c.sum;
    } else {
      loop.points.insert(loop.points.end(), c.points.begin() + 1, c.points.end());
      loop.lines.insert(loop.lines.end(), c.lines.begin(), c.lines.end());
      loop.sum += c.sum;
    }
    loop.size += c.size;
    return parent;
  };
  std::vector<Chain> loops;
  for (int k : joins) {
    if (inTree[k]) continue;
    const Chain& closing = chains[k];
    Chain loop = closing;  // a → b
    int a = closing.points.front(), b = closing.points.back();
    // b up to the common ancestor, then a's side down from it to a.
    Chain down;  // a up to the ancestor, reversed at the end
    down.points.push_back(a);
    while (depth[b] > depth[a]) b = stepUp(b, loop);
    while (depth[a] > depth[b]) a = stepUp(a, down);
    while (a != b) b = stepUp(b, loop), a = stepUp(a, down);
    // Walk `down` backward: from the ancestor to the loop's first point.
    for (std::size_t i = down.points.size() - 1; i-- > 0;) loop.points.push_back(down.points[i]);
    for (std::size_t i = down.lines.size(); i-- > 0;) loop.lines.push_back(down.lines[i]);
    loop.sum -= down.sum;
    loop.size += down.size;
    loops.push_back(std::move(loop));
  }
  return loops;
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
    r.W = closureMetres * kMmPerMetre;
    r.size = c.size;
    if (grade) r.limit = closureLimit(*grade, network.apriori.by, c.size);
    r.within = !r.limit || std::fabs(r.W) <= *r.limit + kClosureRoundingMm;
    out.routes.push_back(std::move(r));
  };
  for (const Chain& c : chains) {
    const int a = c.points.front(), b = c.points.back();
    if (g.known[a] && g.known[b]) {
      const double rise = network.benchmark(g.names[b])->height - network.benchmark(g.names[a])->height;
      add(c, a == b ? RouteKind::Closed : RouteKind::Connecting, c.sum - rise);
    } else if (g.known[a] || g.known[b] || g.touching[a].size() == 1 || g.touching[b].size() == 1) {
      ++out.unchecked;
    }
  }
  for (const Chain& loop : loopsOf(chains, g)) add(loop, RouteKind::Loop, loop.sum);
  return out;
}

}  // namespace kestavo::level
