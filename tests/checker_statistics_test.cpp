// What a checker judges by, against an independent parametric least-squares
// adjustment of the same angles: σ0, the error ellipses, the relative errors
// of the sides, the redundancy numbers and the standardized residuals; and
// whether data snooping names a slipped angle, and only then.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <string>

#include "parametric_adjustment.h"
#include "random_figure.h"
#include "report/report.h"
#include "tests/real_figure_job.h"
#include "tests/real_figures.h"

namespace kestavo {
namespace {

using testing::kRealFigures;
using testing::Parametric;
using testing::Point;
using testing::Random;

// A packed angle read by its digits: "52.00021" is 52°00′02.1″.
double packedDegrees(const std::string& packed) {
  const auto dot = packed.find('.');
  std::string fraction = packed.substr(dot + 1) + "0000";
  const double minutes = std::stoi(fraction.substr(0, 2));
  const double seconds = std::stod(fraction.substr(2, 2) + "." + fraction.substr(4));
  return std::stoi(packed.substr(0, dot)) + minutes / 60 + seconds / 3600;
}

kestavo::Figure randomJobFigure(const testing::Figure& random) {
  kestavo::Figure f;
  for (int k = 0; k < 4; ++k) f[coordinateColumn(k)] = random.coordinates[k];
  const char* names[] = {"P1", "B", "P2", "A"};
  for (int i = 1; i <= 4; ++i) f[nameColumn(i)] = names[i - 1];
  for (int j = 1; j <= 8; ++j) f[angleColumn(j)] = random.packed[j - 1];
  return f;
}

// The standard ellipse of point 2 (P1) or 3 (P2) from the parametric
// cofactors, scaled by σ, in millimetres, through Eigen's eigen-solver.
ErrorEllipse ellipseFrom(const Parametric& p, int point, double sigma) {
  const int i = 2 * (point - 2);
  const Eigen::Matrix2d cov = p.qxx.block<2, 2>(i, i) * (sigma * sigma * 1e6);
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> solver(cov);
  const Eigen::Vector2d major = solver.eigenvectors().col(1);  // X, Y
  double phi = std::atan2(major(1), major(0)) * testing::kDegreesPerRadian;
  while (phi < 0) phi += 180;
  while (phi >= 180) phi -= 180;
  return {std::sqrt(solver.eigenvalues()(1)), std::sqrt(solver.eigenvalues()(0)), phi};
}

// N of the relative error 1/N of the side between two points (0 A, 1 B,
// 2 P1, 3 P2) from the parametric cofactors of the coordinates.
double relativeFrom(const Parametric& p, int from, int to, double sigma) {
  const Point& a = p.points[from];
  const Point& b = p.points[to];
  const double s = std::hypot(b[0] - a[0], b[1] - a[1]);
  Eigen::Vector4d g = Eigen::Vector4d::Zero();
  for (int c = 0; c < 2; ++c) {
    if (to >= 2) g(2 * (to - 2) + c) += (b[c] - a[c]) / s;
    if (from >= 2) g(2 * (from - 2) + c) -= (b[c] - a[c]) / s;
  }
  return s / (sigma * std::sqrt(g.dot(p.qxx * g)));
}

// The sides in the order of Side: AP1, BP1, BP2, AP2, P1P2.
constexpr std::array<std::array<int, 2>, kSideCount> kSideEnds{{{0, 2}, {1, 2}, {1, 3}, {0, 3}, {2, 3}}};

struct Worst {
  double s0 = 0, axis = 0, phi = 0, w = 0, r = 0, relative = 0, sum = 0, closure = 0;
};

void compare(const Report& report, const std::array<double, 8>& observed,
             const std::array<Point, 4>& start, Worst& worst) {
  ASSERT_EQ(report.end, ReportEnd::Finished);
  ASSERT_TRUE(report.statistics);
  const NetworkStatistics& st = *report.statistics;
  const Parametric p = testing::parametricAdjustment(observed, start);

  worst.s0 = std::max(worst.s0, std::fabs(st.s0 / p.m0 - 1));
  for (int point = 2; point <= 3; ++point) {
    const ErrorEllipse expected = ellipseFrom(p, point, st.s0);
    const ErrorEllipse& got = st.ellipse[point - 2];
    worst.axis = std::max({worst.axis, std::fabs(got.a - expected.a), std::fabs(got.b - expected.b)});
    double dphi = std::fabs(got.phi - expected.phi);
    dphi = std::min(dphi, 180 - dphi);
    if (expected.a - expected.b > 0.05) worst.phi = std::max(worst.phi, dphi);
  }
  double sum = 0;
  for (int j = 1; j <= 8; ++j) {
    const double r = p.qvv(j - 1, j - 1);
    sum += st.redundancy[j];
    worst.r = std::max(worst.r, std::fabs(st.redundancy[j] - r));
    const double w = p.v(j - 1) / (st.testSigma * std::sqrt(r));
    worst.w = std::max(worst.w, std::fabs(st.wtest[j] - w) / std::max(1.0, std::fabs(w)));
  }
  worst.sum = std::max(worst.sum, std::fabs(sum - 4));
  for (int k = 0; k < kSideCount; ++k) {
    const double n = relativeFrom(p, kSideEnds[k][0], kSideEnds[k][1], st.s0);
    worst.relative = std::max(worst.relative, std::fabs(st.relative[k] / n - 1));
    // By design: the grade's angle error in place of σ0.
    if (report.grade != Grade::None) {
      const double design = relativeFrom(p, kSideEnds[k][0], kSideEnds[k][1], gradeLimits(report.grade).angleError);
      worst.relative = std::max(worst.relative, std::fabs(st.relativeDesign[k] / design - 1));
    } else {
      EXPECT_EQ(st.relativeDesign[k], 0);
    }
  }
  worst.closure =
      std::max(worst.closure, std::fabs((st.T[1] + st.T[2]) - (st.T[3] + st.T[4])));
}

void expectWithinTolerances(const Worst& worst) {
  EXPECT_LT(worst.s0, 1e-4);
  EXPECT_LT(worst.axis, 0.001);      // mm
  EXPECT_LT(worst.phi, 0.01);        // degrees
  EXPECT_LT(worst.w, 1e-3);
  EXPECT_LT(worst.r, 1e-6);
  EXPECT_LT(worst.relative, 1e-4);
  EXPECT_LT(worst.sum, 1e-9);
  EXPECT_LT(worst.closure, 1e-8);    // seconds
  std::printf("worst: s0 %.1e, axes %.1e mm, phi %.1e°, w %.1e, r %.1e, 1/N %.1e\n", worst.s0,
              worst.axis, worst.phi, worst.w, worst.r, worst.relative);
}

TEST(CheckerStatisticsTest, RealFiguresAgreeWithAParametricAdjustment) {
  Worst worst;
  for (const auto& real : kRealFigures) {
    SCOPED_TRACE(real.name);
    for (Grade grade : {Grade::None, Grade::Third}) {
      const Report report = buildReport(testing::jobFigure(real), 1, grade, "", "");
      std::array<double, 8> observed;
      for (int j = 0; j < 8; ++j) observed[j] = packedDegrees(real.angles[j]);
      const std::array<Point, 4> start{{{std::stod(real.coordinates[0]), std::stod(real.coordinates[1])},
                                        {std::stod(real.coordinates[2]), std::stod(real.coordinates[3])},
                                        {real.Xp1, real.Yp1},
                                        {real.Xp2, real.Yp2}}};
      compare(report, observed, start, worst);
    }
  }
  expectWithinTolerances(worst);
}

TEST(CheckerStatisticsTest, RandomRealisticFiguresAgreeWithAParametricAdjustment) {
  Random random(20261213);
  Worst worst;
  for (int n = 0; n < 300; ++n) {
    const testing::Figure figure = testing::randomFigure(random);
    const Report report = buildReport(randomJobFigure(figure), 1, Grade::Fourth, "", "");
    compare(report, figure.observed, figure.points, worst);
  }
  expectWithinTolerances(worst);
}

TEST(CheckerStatisticsTest, TheWeakestSideIsTheParametricAdjustmentsWeakest) {
  // The base is short against the sides to P1 and P2 in some figures and
  // long in others, so that each side is the weakest somewhere.
  Random random(7);
  std::array<int, kSideCount> weakestSeen{};
  for (int n = 0; n < 300; ++n) {
    const testing::Figure figure = testing::randomFigure(random);
    const Report report = buildReport(randomJobFigure(figure), 1, Grade::None, "", "");
    const Parametric p = testing::parametricAdjustment(figure);
    std::array<double, kSideCount> n_{};
    int weakest = 0;
    for (int k = 0; k < kSideCount; ++k) {
      n_[k] = relativeFrom(p, kSideEnds[k][0], kSideEnds[k][1], report.statistics->s0);
      if (n_[k] < n_[weakest]) weakest = k;
    }
    const int got = static_cast<int>(report.statistics->weakest);
    // Sides within a part in ten thousand of each other may come either way.
    if (got != weakest) {
      EXPECT_LT(n_[got] / n_[weakest] - 1, 1e-4) << "figure " << n;
    }
    ++weakestSeen[weakest];
  }
  for (int k = 0; k < kSideCount; ++k)
    EXPECT_GT(weakestSeen[k], 0) << sideKey(static_cast<Side>(k)) << " never the weakest";
}

TEST(CheckerStatisticsTest, WeakestSideVerdictsFollowTheParametricAdjustment) {
  // The real figures, and random ones of every shape, some of which are too
  // weak by design for the higher grades.
  struct Case {
    kestavo::Figure figure;
    std::array<double, 8> observed;
    std::array<Point, 4> start;
  };
  std::vector<Case> figures;
  for (const auto& real : kRealFigures) {
    std::array<double, 8> observed;
    for (int j = 0; j < 8; ++j) observed[j] = packedDegrees(real.angles[j]);
    figures.push_back({testing::jobFigure(real), observed,
                       {{{std::stod(real.coordinates[0]), std::stod(real.coordinates[1])},
                         {std::stod(real.coordinates[2]), std::stod(real.coordinates[3])},
                         {real.Xp1, real.Yp1},
                         {real.Xp2, real.Yp2}}}});
  }
  // A thin figure (P1 and P2 60 m off a 1523 m diagonal) and a long one
  // (a 300 m base, the new points 2 km off): weak by design.
  for (const auto& points : {std::array<Point, 4>{{{0, 0}, {1523, 0}, {761, -60}, {762, 60}}},
                             std::array<Point, 4>{{{0, 0}, {300, 0}, {150, -2000}, {150, 2000}}}}) {
    const testing::Figure f = testing::figureThrough(points);
    figures.push_back({randomJobFigure(f), f.observed, f.points});
  }
  Random random(31);
  for (int n = 0; n < 40; ++n) {
    const testing::Figure f = testing::randomFigure(random, 1);
    figures.push_back({randomJobFigure(f), f.observed, f.points});
  }
  int over = 0, within = 0;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    SCOPED_TRACE(i);
    for (const GradeLimits& limits : gradeTable()) {
      if (limits.grade == Grade::None) continue;
      SCOPED_TRACE(limits.name);
      const Report report = buildReport(figures[i].figure, 1, limits.grade, "", "");
      const Parametric p = testing::parametricAdjustment(figures[i].observed, figures[i].start);
      // The table's weakest side is judged by design, at the grade's angle
      // error, never at σ0 of four redundant observations.
      double weakest = HUGE_VAL;
      for (const auto& ends : kSideEnds)
        weakest = std::min(weakest, relativeFrom(p, ends[0], ends[1], limits.angleError));
      const auto verdict = report.weakestSideVerdict();
      ASSERT_TRUE(verdict);
      EXPECT_EQ(verdict->limit, limits.weakestSide);
      if (std::fabs(weakest / limits.weakestSide - 1) > 1e-3) {
        EXPECT_EQ(verdict->within, weakest >= limits.weakestSide) << "1/" << weakest;
      }
      over += !verdict->within;
      within += verdict->within;
    }
  }
  EXPECT_GT(over, 0);  // the figures reach past some grade's limit
  EXPECT_GT(within, 0);
}

// One angle of a realistic figure wrong by `slip`; noise within the grade.
struct SlipCase {
  const char* name;
  double slipSeconds;
  Grade grade;
  double noiseSeconds;
};

TEST(CheckerStatisticsTest, DataSnoopingNamesTheSlippedAngle) {
  const SlipCase cases[] = {
      {"+60″ 四等", 60, Grade::Fourth, 2.5},
      {"−60″ 四等", -60, Grade::Fourth, 2.5},
      {"+1° 四等", 3600, Grade::Fourth, 2.5},
      {"−1° 四等", -3600, Grade::Fourth, 2.5},
      {"+1° 不评定", 3600, Grade::None, 2.5},
      {"−1° 不评定", -3600, Grade::None, 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Random random(99);
    int named = 0, estimated = 0;
    for (int n = 0; n < 100; ++n) {
      testing::Figure figure = testing::randomFigure(random, c.noiseSeconds);
      const int j = n % 8;
      testing::observe(figure, j, figure.observed[j] + c.slipSeconds / 3600);
      const Report report = buildReport(randomJobFigure(figure), 1, c.grade, "", "");
      ASSERT_TRUE(report.statistics);
      const NetworkStatistics& st = *report.statistics;
      if (st.suspect == j + 1) {
        ++named;
        if (std::fabs(st.suspectError - c.slipSeconds) <= 0.1 * std::fabs(c.slipSeconds))
          ++estimated;
      }
    }
    EXPECT_GE(named, 95);
    if (std::fabs(c.slipSeconds) >= 3600) {
      EXPECT_GE(estimated, named);
    }
    std::printf("%s: named %d of 100, estimated within 10%% %d\n", c.name, named, estimated);
  }
}

TEST(CheckerStatisticsTest, OrdinaryFiguresHaveNoSuspect) {
  // Noise as large as the grade allows: the test at α = 0.001 on eight
  // angles may still raise a false alarm in about one figure in a hundred.
  // Counted over a thousand figures, so that the rate, not the luck of a
  // hundred, is what is held to 97%.
  const std::pair<Grade, double> cases[] = {{Grade::Fourth, 2.5}, {Grade::SecondClass, 10}};
  for (const auto& [grade, noise] : cases) {
    SCOPED_TRACE(gradeLimits(grade).name);
    Random random(2024);
    int quiet = 0;
    for (int n = 0; n < 1000; ++n) {
      const testing::Figure figure = testing::randomFigure(random, noise);
      const Report report = buildReport(randomJobFigure(figure), 1, grade, "", "");
      if (report.statistics->suspect == 0) ++quiet;
    }
    EXPECT_GE(quiet, 970);
    std::printf("%s, noise %g″: no suspect in %d of 1000\n", gradeLimits(grade).name, noise, quiet);
  }
}

TEST(CheckerStatisticsTest, TheTypingSlipOfTheWalkthroughIsNamed) {
  // b(3) typed 25.50259 instead of 25.05259: 45′ too large.
  kestavo::Figure f = testing::jobFigure(kRealFigures[0]);
  f[Column::B3] = "25.50259";
  for (Grade grade : {Grade::None, Grade::Fourth}) {
    const Report report = buildReport(f, 1, grade, "", "");
    ASSERT_TRUE(report.statistics);
    EXPECT_EQ(report.statistics->suspect, 3);
    EXPECT_NEAR(report.statistics->suspectError, 2700, 270);
    EXPECT_TRUE(report.needsAttention());
    EXPECT_NE(report.conclusion().find("b(3) 可能有粗差，约 +27"), std::string::npos)
        << report.conclusion();
  }
}

}  // namespace
}  // namespace kestavo
