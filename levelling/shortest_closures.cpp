#include <algorithm>
#include <cmath>
#include <cstdint>

#include "levelling/level_route_graph.h"

namespace kestavo::level {

std::vector<Chain> shortestClosingPaths(const std::vector<Chain>& chains, const Graph& g) {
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

}  // namespace kestavo::level
