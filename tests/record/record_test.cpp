// A station record's reduction against a station worked by hand (below):
// four targets by the direction method, a closed round and an open one,
// the zenith angles and index errors, the distance readings' spreads, the
// horizontal distance and the height difference; and the details read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "record/record_reduction.h"
#include "record/station_record.h"

namespace kestavo::record {
namespace {

double dms(int d, int m, double s) { return d + m / 60.0 + s / 3600; }

// Station S, i = 1.500 m, worked by hand (2C = L − (R ± 180°), mean
// = L − 2C/2):
//
//   round 1, closed on T1     L            R           2C    mean
//     T1                   0°00′02″   180°00′08″    −6″    0°00′05″
//     T2                  61°14′20″   241°14′24″    −4″   61°14′22″
//     T3                 137°52′41″   317°52′49″    −8″  137°52′45″
//     T4                 245°03′10″    65°03′14″    −4″  245°03′12″
//     T1                   0°00′06″   180°00′10″    −4″    0°00′08″
//   归零差 L +4″, R +2″; T1 (5″ + 8″)/2 = 6.5″; reduced T2 61°14′15.5″,
//   T3 137°52′38.5″, T4 245°03′05.5″; 2C互差 4″.
//   round 2, not closed
//     T1                  90°00′11″   270°00′15″    −4″   90°00′13″
//     T2                 151°14′29″   331°14′31″    −2″  151°14′30″
//     T3                 227°52′50″    47°52′56″    −6″  227°52′53″
//     T4                 335°03′17″   155°03′23″    −6″  335°03′20″
//   reduced T2 61°14′17″, T3 137°52′40″, T4 245°03′07″; 2C互差 4″.
//   across the rounds: T2 61°14′16.25″, T3 137°52′39.25″, T4 245°03′06.25″,
//   each 较差 1.5″.
//
//   T2's zenith angles (v = 1.650 m):
//     round 1  VL 88°12′30″  VR 271°47′42″  Z 88°12′24″  x +6″
//     round 2  VL 88°12′28″  VR 271°47′44″  Z 88°12′22″  x +6″
//   Z 88°12′23″, 测回较差 2″; 指标差较差 over the station 6″ − 6″ = 0″.
//   T2's slope distances: round 1 1234.5678, 1234.5702 (较差 2.4 mm, mean
//   1234.5690); round 2 1234.5681, 1234.5689 (0.8 mm, 1234.5685); the
//   rounds 0.5 mm apart; S = 1234.56875 m.
//   D = S·sin Z = 1233.96388 m; S·cos Z = 38.64115 m; (1 − 0.14)·D²/(2R)
//   = 0.10277 m; h = 38.64115 + 0.10277 + 1.500 − 1.650 = 38.59392 m.
const char* kHandWorked =
    "\xEF\xBB\xBF#project=手算测站\r\n"
    "station,i,round,target,v,HL,HR,VL,VR,S\r\n"
    "S,1.500,1,T1,,0.0002,180.0008,,,\r\n"
    "S,,1,T2,1.650,61.1420,241.1424,88.1230,271.4742,1234.5678\r\n"
    "S,,1,T2,,,,,,1234.5702\r\n"
    "S,,1,T3,,137.5241,317.5249,,,\r\n"
    "S,,1,T4,,245°03′10″,65 03 14,,,\r\n"
    "S,,1,T1,,0.0006,180.0010,,,\r\n"
    "S,1.500,2,T1,,90.0011,270.0015,,,\r\n"
    "S,,2,T2,1.650,151.1429,331.1431,88.1228,271.4744,1234.5681\r\n"
    "S,,2,T2,,,,,,1234.5689\r\n"
    "S,,2,T3,,227.5250,47.5256,,,\r\n"
    "S,,2,T4,,335.0317,155.0323,,,\r\n";

TEST(RecordReduction, AStationWorkedByHand) {
  const RecordRead read = readStationRecord(kHandWorked);
  ASSERT_TRUE(read.record) << read.problem;
  EXPECT_EQ(read.record->details.project, "手算测站");
  std::string problem;
  const auto reduced = reduceRecord(*read.record, problem);
  ASSERT_TRUE(reduced) << problem;
  ASSERT_EQ(reduced->stations.size(), 1u);
  const StationReduction& s = reduced->stations[0];
  ASSERT_EQ(s.directions.rounds.size(), 2u);
  const ReducedRound& one = s.directions.rounds[0];
  EXPECT_TRUE(one.closed);
  EXPECT_NEAR(one.closureLeft, 4, 1e-6);
  EXPECT_NEAR(one.closureRight, 2, 1e-6);
  EXPECT_NEAR(one.twoCSpread, 4, 1e-6);
  EXPECT_NEAR(s.directions.rounds[1].twoCSpread, 4, 1e-6);
  EXPECT_FALSE(s.directions.rounds[1].closed);
  const struct {
    const char* target;
    double direction;
  } directions[] = {{"T1", 0}, {"T2", dms(61, 14, 16.25)}, {"T3", dms(137, 52, 39.25)}, {"T4", dms(245, 3, 6.25)}};
  for (const auto& d : directions) {
    const TargetReduction* t = s.target(d.target);
    ASSERT_TRUE(t && t->direction) << d.target;
    EXPECT_NEAR(*t->direction, d.direction, 1e-9) << d.target;
  }
  for (std::size_t k = 1; k < 4; ++k) EXPECT_NEAR(s.directions.spread[k], 1.5, 1e-6) << k;
  EXPECT_FALSE(s.directionOver);

  const TargetReduction& t2 = *s.target("T2");
  EXPECT_NEAR(*t2.zenith, dms(88, 12, 23), 1e-9);
  EXPECT_NEAR(*t2.indexError, 6, 1e-6);
  EXPECT_NEAR(t2.zenithSpread->value, 2, 1e-6);
  EXPECT_NEAR(s.indexSpread->value, 0, 1e-6);
  EXPECT_NEAR(*t2.slope, 1234.56875, 1e-9);
  EXPECT_NEAR(t2.readingSpread->value, 2.4, 1e-6);
  EXPECT_NEAR(t2.roundSpread->value, 0.5, 1e-6);
  EXPECT_NEAR(*t2.horizontal, 1233.96388, 1e-5);
  EXPECT_NEAR(*t2.dh, 38.59392, 1e-5);
  EXPECT_FALSE(s.over());
}

// A zenith pair either side of the circle's zero mark: VL near 90° and
// VR near 270°, or an index error that carries the sum past 360°.
TEST(RecordReduction, ZenithAndIndexErrorOfOnePair) {
  const struct {
    double vl, vr, zenith, index;  // degrees, degrees, degrees, seconds
  } cases[] = {
      {dms(88, 12, 30), dms(271, 47, 42), dms(88, 12, 24), 6},
      {dms(92, 23, 15), dms(267, 36, 35), dms(92, 23, 20), -5},
      {dms(90, 0, 0), dms(270, 0, 0), 90, 0},
      {dms(45, 0, 20), dms(315, 0, 0), dms(45, 0, 10), 10},
  };
  for (const auto& c : cases) {
    const ZenithPair z = zenithOf(c.vl, c.vr);
    EXPECT_NEAR(z.zenith, c.zenith, 1e-9) << c.vl;
    EXPECT_NEAR(z.indexError, c.index, 1e-6) << c.vl;
  }
}

// The details a record may give, and those refused with their line.
TEST(RecordReduction, Details) {
  const std::string rows = "station,i,round,target,v,HL,HR,VL,VR,S\r\nA,1.5,1,B,1.5,,,90,270,100\r\n";
  const RecordRead read = readStationRecord(
      "#k=0.13\r\n#R=6378.137\r\n#grade=三等\r\n#height_grade=五等\r\n#angle_class=1\r\n#distance_class=10\r\n"
      "#projection_height=35.5\r\n#central_meridian_y=500000\r\n#height.A=12.25\r\n# a comment\r\n" + rows);
  ASSERT_TRUE(read.record) << read.problem;
  const RecordDetails& d = read.record->details;
  EXPECT_EQ(d.k, 0.13);
  EXPECT_EQ(d.radiusKm, 6378.137);
  EXPECT_EQ(d.grade, TraverseGrade::Third);
  EXPECT_EQ(d.heightGrade, TrigGrade::Fifth);
  EXPECT_EQ(d.angleClass, InstrumentClass::One);
  EXPECT_EQ(d.distanceClass, DistanceClass::Ten);
  EXPECT_EQ(d.projectionHeight, 35.5);
  EXPECT_EQ(d.centralMeridianY, 500000);
  EXPECT_EQ(d.heights.at("A"), 12.25);
  const struct {
    const char* detail;
    const char* problem;
  } refused[] = {{"#k=2", "第 1 行"}, {"#R=6371000", "第 1 行"}, {"#height_grade=三等", "第 1 行"},
                 {"#distance_class=2", "第 1 行"}, {"#height.A=高", "第 1 行"}};
  for (const auto& r : refused) {
    const RecordRead bad = readStationRecord(std::string(r.detail) + "\r\n" + rows);
    EXPECT_FALSE(bad.record) << r.detail;
    EXPECT_NE(bad.problem.find(r.problem), std::string::npos) << bad.problem;
  }
}

// A zenith pair with index error x″ at zenith angle z (degrees), packed.
Pointing zenithPointing(int round, const std::string& target, double z, double x) {
  Pointing p{0, round, target};
  char vl[32], vr[32];
  auto packed = [](double degrees, char* out) {
    const long long hundredths = std::llround(degrees * 360000);
    std::snprintf(out, 32, "%lld.%02lld%02lld%02lld", hundredths / 360000, hundredths / 6000 % 60,
                  hundredths / 100 % 60, hundredths % 100);
  };
  packed(z + x / 3600, vl);
  packed(360 - z + x / 3600, vr);
  p.vl = vl, p.vr = vr;
  return p;
}

// Each check at its limit (合格) and 0.1 past it (超限), by grade and class:
// table 4.3.3's 指标差较差 and 测回较差 (7″ 四等, 10″ 五等), section 3.3's
// readings' and rounds' spreads (5 and 7 mm with a 5 mm meter at 四等, 10
// and 15 mm with a 10 mm meter or at 一级), table 4.3.2's two-way
// difference (40√D, 60√D mm; D = 0.25 km: 20 and 30 mm).
TEST(RecordReduction, EveryLimitAtItsValueAndJustPast) {
  struct Case {
    const char* what;
    TrigGrade height;
    TraverseGrade grade;
    DistanceClass meter;
    double limit;
  };
  const Case cases[] = {
      {"指标差较差", TrigGrade::Fourth, TraverseGrade::Fourth, DistanceClass::Five, 7},
      {"指标差较差", TrigGrade::Fifth, TraverseGrade::Fourth, DistanceClass::Five, 10},
      {"测回较差", TrigGrade::Fourth, TraverseGrade::Fourth, DistanceClass::Five, 7},
      {"测回较差", TrigGrade::Fifth, TraverseGrade::Fourth, DistanceClass::Five, 10},
      {"读数较差", TrigGrade::Fourth, TraverseGrade::Fourth, DistanceClass::Five, 5},
      {"读数较差", TrigGrade::Fourth, TraverseGrade::Fourth, DistanceClass::Ten, 10},
      {"读数较差", TrigGrade::Fourth, TraverseGrade::FirstClass, DistanceClass::Five, 10},
      {"测回间较差", TrigGrade::Fourth, TraverseGrade::Third, DistanceClass::Five, 7},
      {"测回间较差", TrigGrade::Fourth, TraverseGrade::SecondClass, DistanceClass::Ten, 15},
  };
  for (const Case& c : cases)
    for (const double value : {c.limit, -c.limit, c.limit + 0.1}) {
      const std::string name = std::string(c.what) + " " + std::to_string(value);
      RecordDetails details;
      details.heightGrade = c.height, details.grade = c.grade, details.distanceClass = c.meter;
      StationSetup setup{"S", 1.5, 1, {}};
      const std::string what = c.what;
      // Index errors differing by `value`, at one zenith angle.
      setup.pointings.push_back(zenithPointing(1, "T", 88.5, 10));
      setup.pointings.push_back(
          zenithPointing(2, "T", what == "测回较差" ? 88.5 + value / 3600 : 88.5, what == "指标差较差" ? 10 + value : 10));
      setup.pointings[0].slope = 500.0;
      setup.pointings[1].slope = what == "测回间较差" ? 500.0 + value / 1000 : 500.0;
      if (what == "读数较差") {
        Pointing again{0, 1, "T"};
        again.slope = 500.0 + value / 1000;
        setup.pointings.push_back(again);
      }
      std::string problem;
      const auto s = reduceSetup(setup, details, problem);
      ASSERT_TRUE(s) << problem;
      const TargetReduction& t = *s->target("T");
      const std::optional<Judged> judged = what == "指标差较差"   ? s->indexSpread
                                           : what == "测回较差"     ? t.zenithSpread
                                           : what == "读数较差"     ? t.readingSpread
                                                                    : t.roundSpread;
      ASSERT_TRUE(judged) << name;
      EXPECT_NEAR(judged->limit, c.limit, 1e-12) << name;
      EXPECT_NEAR(std::fabs(judged->value), std::fabs(value), 1e-3) << name;
      EXPECT_EQ(judged->over(), value > c.limit) << name;
      EXPECT_EQ(s->over(), value > c.limit) << name;
    }
}

TEST(RecordReduction, TwoWayDifferenceAtItsLimit) {
  // A 250 m line observed both ways: 40√0.25 = 20 mm at 四等, 60√0.25 = 30 mm at 五等.
  for (const auto& [grade, limit] : {std::pair{TrigGrade::Fourth, 20.0}, std::pair{TrigGrade::Fifth, 30.0}})
    for (const double diff : {limit, limit + 0.1}) {
      StationRecord record;
      record.details.heightGrade = grade;
      record.details.k = 1;  // no curvature term: h = S·cos Z + i − v
      StationSetup a{"A", 0.0, 1, {}}, b{"B", 0.0, 2, {}};
      a.pointings.push_back(zenithPointing(1, "B", 90, 0));
      b.pointings.push_back(zenithPointing(1, "A", 90, 0));
      a.pointings[0].v = 0.0, b.pointings[0].v = diff / 1000;  // h_AB = 0, h_BA = −diff
      a.pointings[0].slope = 250.0, b.pointings[0].slope = 250.0;
      record.stations = {a, b};
      std::string problem;
      const auto r = reduceRecord(record, problem);
      ASSERT_TRUE(r) << problem;
      ASSERT_EQ(r->lines.size(), 1u);
      EXPECT_NEAR(r->lines[0].difference.limit, limit, 1e-9);
      EXPECT_NEAR(r->lines[0].difference.value, -diff, 1e-6);
      EXPECT_EQ(r->over(), diff > limit) << diff;
    }
}

}  // namespace
}  // namespace kestavo::record
