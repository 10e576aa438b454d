// A closed traverse worked in a surveying textbook's exercises: exercise 9
// of chapter 7 (figure 7-13), "某闭合导线如图 7-13 所示，已知 αA = 45°，列表
// 计算各点的坐标", as its worked answer prints it (published at
// https://m.docduoduo.com/p-10375591.html and, the same table,
// http://biz.doczj.com/doc/6e15339899.html). A(1000.00, 2000.00), the
// first leg's azimuth 45°00′00″, left angles and sides:
//   2: 117°27′24″, 3: 113°00′18″, 4: 110°58′42″, 5: 95°30′12″, A: 103°02′48″
//   A–2 147.02, 2–3 124.47, 3–4 132.30, 4–5 165.68, 5–A 164.02 m
// Printed: Σβ = 539°59′24″, corrections +36″ in all (fβ = −36″), ΣD = 733.49 m,
// ΣΔX = +0.10 m, ΣΔY = +0.13 m (fx, fy), the coordinates of 2 … 5 below.
// The book rounds the corrections to whole seconds and centimetres; the
// program shares them out exactly, so the coordinates agree to 1 cm and the
// azimuths to 1″.
#include <gtest/gtest.h>

#include <string>

#include "network/traverse/traverse_report.h"

namespace kestavo::net {
namespace {

double dms(int d, int m, int s) { return d + m / 60.0 + s / 3600.0; }

Observation direction(const std::string& target, double degrees) {
  return {ObservationKind::Direction, target, "", degrees, 0, 0};
}
Observation distance(const std::string& target, double metres) {
  return {ObservationKind::Distance, target, "", metres, 0, 0};
}

// The book gives αA2 = 45° outright; here a second known point N due north
// of A orients it, so that A's set reads N at 0° and 2 at 45°.
PlaneNetwork textbookTraverse() {
  PlaneNetwork net;
  net.apriori = {6, 5, 5};
  net.known = {{"A", 1000.00, 2000.00, 0}, {"N", 1100.00, 2000.00, 0}};
  const double atA = dms(103, 2, 48);
  net.sets.push_back({"A", 0, {direction("N", 0), direction("2", 45), direction("5", 45 - atA + 360),
                               distance("2", 147.02)}});
  net.sets.push_back({"2", 0, {direction("A", 0), direction("3", dms(117, 27, 24)), distance("3", 124.47)}});
  net.sets.push_back({"3", 0, {direction("2", 0), direction("4", dms(113, 0, 18)), distance("4", 132.30)}});
  net.sets.push_back({"4", 0, {direction("3", 0), direction("5", dms(110, 58, 42)), distance("5", 165.68)}});
  net.sets.push_back({"5", 0, {direction("4", 0), direction("A", dms(95, 30, 12)), distance("A", 164.02)}});
  return net;
}

TEST(TextbookTraverse, ClosuresAndCoordinatesAsPrinted) {
  const PlaneNetwork net = textbookTraverse();
  const TraverseCheck check = checkTraverses(net);
  ASSERT_EQ(check.network.routes.size(), 1u);
  const TraverseRoute& r = check.network.routes[0];
  EXPECT_EQ(r.kind, RouteKind::Closed);
  EXPECT_EQ(r.points, (std::vector<std::string>{"A", "2", "3", "4", "5", "A"}));
  const RouteClosure& c = check.closures[0];
  EXPECT_EQ(c.n, 5);
  EXPECT_NEAR(c.fb, -36, 1e-6);
  EXPECT_NEAR(c.length, 733.49, 1e-9);
  EXPECT_NEAR(c.fx, 100, 5);  // +0.10 m, printed to the centimetre
  EXPECT_NEAR(c.fy, 130, 5);  // +0.13 m
  EXPECT_NEAR(c.corrections[1], 7.2, 1e-9);

  const TraverseTable t = traverseTable(net, r, c);
  struct Printed {
    const char* point;
    double azimuth;  // of the leg leaving the point
    double x, y;
  };
  const Printed printed[] = {
      {"A", dms(45, 0, 0), 1000.00, 2000.00},     {"2", dms(342, 27, 32), 1103.94, 2103.93},
      {"3", dms(275, 27, 57), 1222.60, 2066.40},  {"4", dms(206, 26, 46), 1235.18, 1934.68},
      {"5", dms(121, 57, 5), 1086.82, 1860.86},   {"A", dms(45, 0, 0), 1000.00, 2000.00},
  };
  ASSERT_EQ(t.rows.size(), 7u);  // N, then A, 2, 3, 4, 5, A
  for (size_t i = 0; i < std::size(printed); ++i) {
    const TraverseTableRow& row = t.rows[i + 1];
    SCOPED_TRACE(printed[i].point);
    EXPECT_EQ(row.point, printed[i].point);
    ASSERT_TRUE(row.azimuth && row.x && row.y);
    EXPECT_NEAR(*row.azimuth, printed[i].azimuth, 1.0 / 3600);
    EXPECT_NEAR(*row.x, printed[i].x, 0.01);
    EXPECT_NEAR(*row.y, printed[i].y, 0.01);
  }
  EXPECT_NEAR(t.observed, dms(539, 59, 24), 1e-9);
  EXPECT_NEAR(t.correction, 36, 1e-9);
  EXPECT_NEAR(t.corrected, 540, 1e-9);
  // The corrected increments close exactly.
  EXPECT_NEAR(t.correctedDx, 0, 1e-9);
  EXPECT_NEAR(t.correctedDy, 0, 1e-9);
}

}  // namespace
}  // namespace kestavo::net
