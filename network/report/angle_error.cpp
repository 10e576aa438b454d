#include "network/report/angle_error.h"

#include <cmath>
#include <map>
#include <string>

#include "adjustment/variance_components.h"
#include "network/model/observation_equations.h"

namespace kestavo::net {

using adjustment::estimateVarianceComponents;
using adjustment::VarianceComponents;
using adjustment::VarianceGroup;

namespace {

// An angle is the difference of two directions observed alike: its
// standard error is √2 times a direction's.
const double kAnglePerDirection = std::sqrt(2.0);

constexpr ObservationKind kKinds[] = {ObservationKind::Direction, ObservationKind::Distance,
                                      ObservationKind::Azimuth};

// The adjustment's rows at its adjusted coordinates and orientations.
std::vector<EquationRow> adjustedRows(const PlaneNetwork& network, const NetworkAdjustment& adjustment,
                                      int& unknowns, std::string& why) {
  std::map<std::string, std::pair<double, double>> at;
  for (const AdjustedPoint& p : adjustment.points) at[p.name] = {p.x, p.y};
  NetworkState state = initialState(network, at);
  state.orientation = adjustment.orientation;
  unknowns = state.unknowns;
  return observationEquations(network, state, aprioriErrors(network), why);
}

void addGroups(const PlaneNetwork& network, const NetworkAdjustment& adjustment, AngleErrorEstimate& out) {
  int unknowns = 0;
  std::string why;
  std::vector<EquationRow> rows = adjustedRows(network, adjustment, unknowns, why);
  if (rows.size() != adjustment.observations.size()) return;
  std::vector<int> group;
  for (const AdjustedObservation& o : adjustment.observations) group.push_back(static_cast<int>(o.kind));
  // A blunder in a distance (or an azimuth) would make the directions seem
  // worse than they are: the suspect is left out of the estimate.
  if (adjustment.suspect > 0) {
    const AdjustedObservation* s = adjustment.observation(adjustment.suspect);
    if (s && s->kind != ObservationKind::Direction) {
      const std::size_t i = static_cast<std::size_t>(s - adjustment.observations.data());
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
      group.erase(group.begin() + static_cast<std::ptrdiff_t>(i));
      out.excluded = s->number;
    }
  }
  const VarianceComponents vc =
      estimateVarianceComponents(unknowns, rows, group, 3, network.apriori.direction, why);
  if (!vc.solved) return;
  out.converged = vc.converged;
  for (ObservationKind kind : kKinds) {
    const VarianceGroup& g = vc.groups[static_cast<int>(kind)];
    if (g.count == 0) continue;
    out.groups.push_back({kind, g.count, g.redundancy, g.s0, g.estimated});
    if (kind == ObservationKind::Direction && g.estimated) {
      out.fromDirections = true;
      out.directions = kAnglePerDirection * g.s0;
      out.directionsRedundancy = g.redundancy;
    }
  }
}

// m_β = √([fβ fβ / n] / N), seconds, over the routes with an angular closure.
void addClosures(const TraverseCheck& traverses, AngleErrorEstimate& out) {
  double sum = 0;
  for (const RouteClosure& c : traverses.closures)
    if (c.angular && c.n > 0) {
      sum += c.fb * c.fb / c.n;
      ++out.closures;
    }
  if (out.closures > 0) out.fromClosures = std::sqrt(sum / out.closures);
}

}  // namespace

double AngleErrorEstimate::shown() const {
  if (judged == AngleBasis::Closures) return fromClosures;
  if (fromDirections) return directions;
  return fromClosures;
}

AngleErrorEstimate estimateAngleError(const PlaneNetwork& network, const NetworkAdjustment& adjustment,
                                      const TraverseCheck& traverses) {
  AngleErrorEstimate out;
  if (adjustment.dof > 0) addGroups(network, adjustment, out);
  addClosures(traverses, out);
  if (out.fromDirections && out.converged && out.directionsRedundancy >= kJudgedRedundancy)
    out.judged = AngleBasis::Directions;
  else if (out.closures >= kJudgedRedundancy)
    out.judged = AngleBasis::Closures;
  return out;
}

}  // namespace kestavo::net
