// The classic traverse table: the corrected increments carry the start to
// the known end (or a junction's mean) exactly, the corrections are fx and
// fy shared in proportion to the sides, and each new point's difference
// from the adjusted coordinates is what the table's coordinates say.
#include <gtest/gtest.h>

#include <cmath>

#include "network/traverse/traverse_report.h"
#include "tests/traverse/traverse_maker.h"

namespace kestavo::net {
namespace {

TEST(TraverseTable, CorrectedIncrementsArriveAtTheKnownEnd) {
  testing::TraverseMaker maker(31, 3.0, 4.0);
  const testing::TraverseShape shape = testing::connectingTraverse(maker, 8, false);
  const TraverseCheck check = checkTraverses(maker.network);
  ASSERT_EQ(check.network.routes.size(), 1u);
  const RouteClosure& c = check.closures[0];
  // The true coordinates stand in for the adjusted ones.
  const TraverseTable t = traverseTable(maker.network, check.network.routes[0], c, &maker.truth);
  ASSERT_EQ(t.rows.size(), 11u);  // B, A, P1 … P7, C, D
  EXPECT_EQ(t.rows.front().point, "B");
  EXPECT_EQ(t.rows.back().point, "D");
  const TraverseTableRow& end = t.rows[9];
  EXPECT_EQ(end.point, "C");
  EXPECT_NEAR(*end.x, maker.truth.at("C").x, 1e-6);
  EXPECT_NEAR(*end.y, maker.truth.at("C").y, 1e-6);
  // The closing azimuth with the corrected angles is the known one.
  EXPECT_NEAR(*end.azimuth, testing::trueAzimuth(maker.truth.at("C"), maker.truth.at("D")), 1e-9);
  EXPECT_NEAR(t.vx, -c.fx, 1e-6);
  EXPECT_NEAR(t.vy, -c.fy, 1e-6);
  EXPECT_NEAR(t.correction, -c.fb, 1e-9);
  for (size_t i = 2; i < 9; ++i) {
    const TraverseTableRow& row = t.rows[i];
    SCOPED_TRACE(row.point);
    const PlanePoint& truth = maker.truth.at(row.point);
    ASSERT_TRUE(row.fromRigorousX && row.fromRigorousY);
    EXPECT_NEAR(*row.fromRigorousX, (*row.x - truth.x) * 1000, 1e-6);
    EXPECT_NEAR(*row.fromRigorousY, (*row.y - truth.y) * 1000, 1e-6);
    // With 3″ and 4 mm the traverse's points stay within a few centimetres.
    EXPECT_LT(std::hypot(*row.fromRigorousX, *row.fromRigorousY), 100);
    // Each side's share of fx.
    const TraverseTableRow& leg = t.rows[i - 1];
    EXPECT_NEAR(*leg.vx, -c.fx * *leg.side / c.length, 1e-9);
  }
  // Known points are not compared.
  EXPECT_FALSE(t.rows[1].fromRigorousX);
  EXPECT_EQ(shape.points.size(), 9u);
}

}  // namespace
}  // namespace kestavo::net
