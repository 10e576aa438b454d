#include "network/model/observation_equations.h"

#include <algorithm>
#include <cmath>

#include "adjustment/portable_math.h"
#include "geometry/units.h"

namespace kestavo::net {

using adjustment::portableAtan2;
using adjustment::portableHypot;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSecondsPerRadian = 180 * 3600 / kPi;  // ρ″

double azimuthDegrees(std::pair<double, double> from, std::pair<double, double> to) {
  const double a = portableAtan2(to.second - from.second, to.first - from.first) * 180 / kPi;
  return a < 0 ? a + 360 : a;
}

}  // namespace

double angleDifferenceSeconds(double degrees, double fromDegrees) {
  double d = std::remainder(degrees - fromDegrees, 360.0);  // (−180, 180]
  if (d <= -180) d += 360;
  return d * 3600;
}

int NetworkState::xUnknown(const std::string& name) const {
  const auto found = newIndex.find(name);
  return found == newIndex.end() ? -1 : 2 * found->second;
}

NetworkState initialState(const PlaneNetwork& network, const std::map<std::string, std::pair<double, double>>& at) {
  NetworkState s;
  s.newNames = network.newPoints();
  for (std::size_t k = 0; k < s.newNames.size(); ++k) s.newIndex[s.newNames[k]] = static_cast<int>(k);
  s.at = at;
  s.unknowns = 2 * static_cast<int>(s.newNames.size());
  for (const ObservationSet& set : network.sets) {
    // The set's orientation: the median of azimuth − direction over its
    // directions, each taken nearest the first, so that one blunder cannot
    // move it far.
    std::vector<double> offsets;
    double first = 0;
    for (const Observation& o : set.observations) {
      if (o.kind != ObservationKind::Direction) continue;
      const double z = azimuthDegrees(at.at(set.station), at.at(o.target)) - o.value;
      if (offsets.empty()) first = z;
      offsets.push_back(angleDifferenceSeconds(z, first));
    }
    if (offsets.empty()) {
      s.orientationUnknown.push_back(-1);
      s.orientation.push_back(0);
      continue;
    }
    std::nth_element(offsets.begin(), offsets.begin() + offsets.size() / 2, offsets.end());
    double z = std::fmod(first + offsets[offsets.size() / 2] / 3600, 360.0);
    s.orientation.push_back(z < 0 ? z + 360 : z);
    s.orientationUnknown.push_back(s.unknowns++);
  }
  return s;
}

std::vector<double> aprioriErrors(const PlaneNetwork& network) {
  std::vector<double> sigma;
  for (const ObservationSet& set : network.sets)
    for (const Observation& o : set.observations)
      sigma.push_back(o.kind == ObservationKind::Distance ? network.apriori.distanceError(o.value)
                                                          : network.apriori.direction);
  return sigma;
}

double computedValue(const ObservationSet& set, int setIndex, const Observation& o, const NetworkState& state) {
  const auto from = state.at.at(set.station), to = state.at.at(o.target);
  switch (o.kind) {
    case ObservationKind::Distance: return portableHypot(to.first - from.first, to.second - from.second);
    case ObservationKind::Azimuth: return azimuthDegrees(from, to);
    case ObservationKind::Direction: break;
  }
  const double d = std::fmod(azimuthDegrees(from, to) - state.orientation[setIndex] + 360, 360.0);
  return d < 0 ? d + 360 : d;
}

std::vector<EquationRow> observationEquations(const PlaneNetwork& network, const NetworkState& state,
                                              const std::vector<double>& sigma, std::string& why) {
  std::vector<EquationRow> rows;
  rows.reserve(sigma.size());
  const double mbeta = network.apriori.direction;
  for (std::size_t s = 0; s < network.sets.size(); ++s) {
    const ObservationSet& set = network.sets[s];
    const int station = state.xUnknown(set.station);
    for (const Observation& o : set.observations) {
      const auto from = state.at.at(set.station), to = state.at.at(o.target);
      const double dx = to.first - from.first, dy = to.second - from.second;  // metres
      const double squared = dx * dx + dy * dy;
      if (!(squared > 0)) {
        why = "第 " + std::to_string(o.line) + " 行：测站 " + set.station + " 与照准点 " + o.target + " 重合";
        return {};
      }
      const int target = state.xUnknown(o.target);
      EquationRow row;
      double cx, cy;  // ∂value/∂(X, Y) of the target, per mm; the station's are their negatives
      const double computed = computedValue(set, static_cast<int>(s), o, state);
      if (o.kind == ObservationKind::Distance) {
        const double length = std::sqrt(squared);
        cx = dx / length;  // mm per mm
        cy = dy / length;
        row.misclosure = (o.value - computed) * units::kMillimetresPerMetre;
      } else {
        cx = -dy / squared * kSecondsPerRadian / units::kMillimetresPerMetre;  // seconds per mm
        cy = dx / squared * kSecondsPerRadian / units::kMillimetresPerMetre;
        row.misclosure = angleDifferenceSeconds(o.value, computed);
      }
      if (station >= 0) {
        row.coefficients.emplace_back(station, -cx);
        row.coefficients.emplace_back(station + 1, -cy);
      }
      if (target >= 0) {
        row.coefficients.emplace_back(target, cx);
        row.coefficients.emplace_back(target + 1, cy);
      }
      if (o.kind == ObservationKind::Direction) row.coefficients.emplace_back(state.orientationUnknown[s], -1);
      const double share = mbeta / sigma[rows.size()];
      row.weight = share * share;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

}  // namespace kestavo::net
