// Krüger's series (the page's projection) and PROJ (the command's) held to
// each other over China on every ellipsoid, in 3° and 6° zones and on a
// projection surface: within 0.1 mm forward and 1e-6″ back.
#include <gtest/gtest.h>

#include <cmath>

#include "coord/proj_projection.h"

namespace kestavo::coord {
namespace {

TEST(SeriesAndProj, AgreeOverChinaOnEveryEllipsoid) {
  for (const Ellipsoid& ellipsoid : kEllipsoids)
    for (const double halfWidth : {1.5, 3.0})
      for (const double height : {0.0, 2300.0}) {
        GridSystem system;
        system.ellipsoid = ellipsoid;
        system.projectionHeight = height;
        for (double meridian = 75; meridian <= 135; meridian += 2 * halfWidth) {
          system.centralMeridian = meridian;
          const SeriesProjection series(system);
          std::string problem;
          const ProjProjection proj(system, problem);
          ASSERT_EQ(problem, "");
          for (double latitude = 18.2; latitude <= 53.5; latitude += 3.1)
            for (double l = -halfWidth; l <= halfWidth; l += halfWidth / 2.5) {
              double xs = 0, ys = 0, xp = 0, yp = 0;
              ASSERT_TRUE(series.forward(latitude, meridian + l, xs, ys));
              ASSERT_TRUE(proj.forward(latitude, meridian + l, xp, yp));
              EXPECT_NEAR(xs, xp, 1e-4) << ellipsoid.key << " " << meridian << " " << latitude << " " << l;
              EXPECT_NEAR(ys, yp, 1e-4) << ellipsoid.key << " " << meridian << " " << latitude << " " << l;
              double bs = 0, ls = 0, bp = 0, lp = 0;
              ASSERT_TRUE(series.inverse(xp, yp, bs, ls));
              ASSERT_TRUE(proj.inverse(xp, yp, bp, lp));
              EXPECT_NEAR(bs * 3600, bp * 3600, 1e-6);
              EXPECT_NEAR(ls * 3600, lp * 3600, 1e-6);
            }
        }
      }
}

TEST(SeriesAndProj, ProjTakesTheSystemAsDefined) {
  GridSystem system;
  system.ellipsoid = *ellipsoidNamed("xian80");
  system.centralMeridian = 117;
  system.projectionHeight = 637.1;
  EXPECT_EQ(ProjProjection::definition(system),
            "+proj=tmerc +algo=poder_engsager +lat_0=0 +lon_0=117 +k_0=1.0001 +x_0=500000 +y_0=0 +a=6378140 "
            "+rf=298.257 +units=m +no_defs");
}

}  // namespace
}  // namespace kestavo::coord
