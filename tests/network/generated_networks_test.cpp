#include "network/generated_networks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace kestavo::net::testing {
namespace {

std::map<std::string, TruePoint> byName(const GeneratedNetwork& g) {
  std::map<std::string, TruePoint> points;
  for (const TruePoint& p : g.truth) points[p.name] = p;
  return points;
}

double azimuthSeconds(const TruePoint& from, const TruePoint& to) {
  return std::atan2(to.y - from.y, to.x - from.x) * 180 / generated::kPi * 3600;
}

double wrapSeconds(double s) { return std::remainder(s, 360.0 * 3600); }

// Noise-free, every direction of a set differs from the first by the
// difference of the true azimuths, every distance is the true length, and
// the packed text stands for the value.
TEST(GeneratedNetworks, NoiseFreeObservationsMatchTheTruth) {
  const GeneratedNetwork networks[] = {connectingTraverse(6, {}, true), closedTraverse(5, {}, false),
                                       triangulateration(20, 3, {}), bracedQuadrilateral({})};
  for (const GeneratedNetwork& g : networks) {
    const auto truth = byName(g);
    for (const ObservationSet& set : g.network.sets) {
      const Observation* first = nullptr;
      for (const Observation& o : set.observations) {
        const TruePoint &from = truth.at(set.station), &to = truth.at(o.target);
        if (o.kind == ObservationKind::Distance) {
          EXPECT_NEAR(o.value, std::hypot(to.x - from.x, to.y - from.y), 1e-5) << set.station << o.target;
          EXPECT_EQ(std::stod(o.text), o.value);
          continue;
        }
        const double packed = std::stod(o.text);
        const double d = std::floor(packed), m = std::floor((packed - d) * 100 + 1e-9);
        const double seconds = (packed - d - m / 100) * 1e4;
        EXPECT_NEAR(d + m / 60 + seconds / 3600, o.value, 1e-9) << o.text;
        if (first == nullptr) {
          first = &o;
          continue;
        }
        const double observed = (o.value - first->value) * 3600;
        const double computed = azimuthSeconds(from, to) - azimuthSeconds(from, truth.at(first->target));
        EXPECT_NEAR(wrapSeconds(observed - computed), 0, 2e-4) << set.station << " " << o.target;
      }
    }
  }
}

TEST(GeneratedNetworks, NumbersAndLinesAsTheFileWritesThem) {
  GeneratedNetwork g = triangulateration(12, 2, {.direction = 1, .distanceA = 2, .distanceB = 2, .seed = 3});
  g.network.details[static_cast<int>(NetworkDetail::Project)] = "东山控制网";
  std::istringstream file(testing::networkFileText(g.network));
  std::vector<std::string> lines{""};  // lines[n] is line n
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  EXPECT_EQ(lines[1], "1,2,2");
  EXPECT_EQ(lines.back(), "#project=东山控制网");
  for (const KnownPoint& k : g.network.known) EXPECT_EQ(lines[k.line].substr(0, k.name.size() + 1), k.name + ",");
  int number = 0;
  for (const ObservationSet& set : g.network.sets) {
    EXPECT_EQ(lines[set.line], set.station);
    for (const Observation& o : set.observations) {
      EXPECT_EQ(o.number, ++number);
      const char* kind = o.kind == ObservationKind::Distance ? ",S," : ",L,";
      EXPECT_EQ(lines[o.line], o.target + kind + o.text);
    }
  }
  EXPECT_EQ(number, g.network.observationCount());
}

// The distances' errors have the standard deviation asked for (σ of 3 mm
// + 0 ppm over some 2,500 distances: within 5 %), and a blunder lands on
// the observation named.
TEST(GeneratedNetworks, NoiseAsAskedAndBlundersWhereAsked) {
  GeneratedNetwork g = triangulateration(900, 2, {.direction = 1, .distanceA = 3, .distanceB = 0, .seed = 5});
  const auto truth = byName(g);
  double sum = 0;
  int count = 0;
  for (const ObservationSet& set : g.network.sets)
    for (const Observation& o : set.observations)
      if (o.kind == ObservationKind::Distance) {
        const TruePoint &a = truth.at(set.station), &b = truth.at(o.target);
        const double e = (o.value - std::hypot(b.x - a.x, b.y - a.y)) * 1000;
        sum += e * e;
        ++count;
      }
  EXPECT_NEAR(std::sqrt(sum / count), 3, 0.15) << count;
  const Observation& target = g.network.sets[4].observations[1];
  const Observation before = target;
  addBlunder(g, target.number, target.kind == ObservationKind::Distance ? 0.05 : 20);
  const double change = target.kind == ObservationKind::Distance ? target.value - before.value
                                                                  : (target.value - before.value) * 3600 / 400;
  EXPECT_NEAR(change, 0.05, 1e-6);
}

}  // namespace
}  // namespace kestavo::net::testing
