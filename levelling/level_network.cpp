#include "levelling/level_network.h"

#include <cmath>
#include <unordered_set>

namespace kestavo::level {

double LevelApriori::lineError(double size) const { return m * std::sqrt(size); }

double LevelApriori::lineError(const HeightDifference& d) const { return m / std::sqrt(d.weight()); }

std::vector<std::string> LevelNetwork::newPoints() const {
  std::unordered_set<std::string> known, seen;
  for (const Benchmark& b : benchmarks) known.insert(b.name);
  std::vector<std::string> out;
  for (const HeightDifference& d : lines)
    for (const std::string* name : {&d.from, &d.to})
      if (!known.count(*name) && seen.insert(*name).second) out.push_back(*name);
  return out;
}

const Benchmark* LevelNetwork::benchmark(const std::string& name) const {
  for (const Benchmark& b : benchmarks)
    if (b.name == name) return &b;
  return nullptr;
}

}  // namespace kestavo::level
