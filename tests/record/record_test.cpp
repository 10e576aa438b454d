// A station record's reduction against a station worked by hand (below):
// four targets by the direction method, a closed round and an open one,
// the zenith angles and index errors, the distance readings' spreads, the
// horizontal distance and the height difference; and the details read.
#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace kestavo::record
