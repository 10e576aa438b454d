#include "network/model/plane_network.h"

#include <set>

namespace kestavo::net {

const KnownPoint* PlaneNetwork::knownPoint(const std::string& name) const {
  for (const KnownPoint& p : known)
    if (p.name == name) return &p;
  return nullptr;
}

std::vector<std::string> PlaneNetwork::newPoints() const {
  std::vector<std::string> names;
  std::set<std::string> seen;
  auto add = [&](const std::string& name) {
    if (knownPoint(name) == nullptr && seen.insert(name).second) names.push_back(name);
  };
  for (const ObservationSet& set : sets) {
    add(set.station);
    for (const Observation& o : set.observations) add(o.target);
  }
  return names;
}

int PlaneNetwork::observationCount() const {
  int count = 0;
  for (const ObservationSet& set : sets) count += static_cast<int>(set.observations.size());
  return count;
}

}  // namespace kestavo::net
