// The field book's reduction against a station worked by hand, below, and
// the edge cases that matter: a round closed and one not, 0° crossed,
// R − 180° against R + 180°, a target missing, the cells' packed form.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fieldbook/book_file.h"
#include "fieldbook/book_view.h"
#include "fieldbook/checks.h"
#include "fieldbook/reduction.h"
#include "job/job_session.h"
#include "generated_book.h"
#include "real_figures.h"

namespace kestavo {
namespace {

constexpr double kSecond = 1.0 / 3600;

double dms(int d, int m, double s) { return d + m / 60.0 + s / 3600; }

// Station A, worked by hand (seconds shown, degrees and minutes as read):
//
//   round 1, closed on P1       L            R            2C    mean
//     P1                      0°00′06″   180°00′12″     −6″   0°00′09″
//     B                      52°00′12″   232°00′17″     −5″  52°00′14.5″
//     P2                     87°00′30″   267°00′38″     −8″  87°00′34″
//     P1                      0°00′10″   180°00′14″     −4″   0°00′12″
//   half-round closures: L +4″, R +2″; P1's mean (9″ + 12″)/2 = 10.5″;
//   reduced: B 52°00′04″, P2 87°00′23.5″; 2C互差 −4″ − (−8″) = 4″.
//
//   round 2, not closed
//     P1                     90°00′20″   270°00′22″     −2″  90°00′21″
//     B                     142°00′27″   322°00′27″      0″ 142°00′27″
//     P2                    177°00′42″   357°00′47″     −5″ 177°00′44.5″
//   reduced: B 52°00′06″, P2 87°00′23.5″; 2C互差 0″ − (−5″) = 5″.
//
//   across the rounds: B 52°00′05″ (较差 2″), P2 87°00′23.5″ (0″);
//   b(1) = 52°00′05″, b(8) = 35°00′18.5″.
std::vector<Round> handWorkedA() {
  return {{{{Role::P1, "0.0006", "180.0012"},
            {Role::B, "52°00′12″", "232 0 17"},
            {Role::P2, "87-00-30", "267.0038"},
            {Role::P1, "0.0010", "180.0014"}}},
          {{{Role::P1, "90.0020", "270.0022"},
            {Role::B, "142.0027", "322.0027"},
            {Role::P2, "177.0042", "357.0047"}}}};
}

TEST(FieldBookTest, AStationWorkedByHand) {
  const ReducedStation a = reduceStation(Role::A, handWorkedA());
  ASSERT_EQ(a.problem, "");
  ASSERT_EQ(a.rounds.size(), 2u);
  const ReducedRound& one = a.rounds[0];
  EXPECT_TRUE(one.closed);
  EXPECT_NEAR(one.closureLeft, 4, 1e-6);
  EXPECT_NEAR(one.closureRight, 2, 1e-6);
  EXPECT_NEAR(one.twoCSpread, 4, 1e-6);
  const double twoC[] = {-6, -5, -8, -4};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(one.directions[k].twoC, twoC[k], 1e-6) << k;
  EXPECT_NEAR(one.directions[1].mean, dms(52, 0, 14.5), 1e-9);
  EXPECT_NEAR(one.directions[1].reduced, dms(52, 0, 4), 1e-9);
  EXPECT_NEAR(one.directions[2].reduced, dms(87, 0, 23.5), 1e-9);
  const ReducedRound& two = a.rounds[1];
  EXPECT_FALSE(two.closed);
  EXPECT_NEAR(two.twoCSpread, 5, 1e-6);
  EXPECT_NEAR(two.directions[1].reduced, dms(52, 0, 6), 1e-9);
  EXPECT_NEAR(*a.meanDirection[int(Role::B)], dms(52, 0, 5), 1e-9);
  EXPECT_NEAR(*a.meanDirection[int(Role::P2)], dms(87, 0, 23.5), 1e-9);
  EXPECT_NEAR(a.spread[int(Role::B)], 2, 1e-6);
  EXPECT_NEAR(a.spread[int(Role::P2)], 0, 1e-6);

  std::array<ReducedStation, 4> stations{a, reduceStation(Role::P1, {}), reduceStation(Role::B, {}),
                                         reduceStation(Role::P2, {})};
  const auto angles = figureAngles(stations);
  EXPECT_NEAR(*angles[1], dms(52, 0, 5), 1e-9);
  EXPECT_NEAR(*angles[8], dms(35, 0, 18.5), 1e-9);
  EXPECT_FALSE(angles[2]);  // P1 has no rounds
  EXPECT_EQ(packedAngleText(*angles[1]), "52.00050");
  EXPECT_EQ(packedAngleText(*angles[8]), "35.00185");
}

TEST(FieldBookTest, ZeroCrossedAndEitherHalfTurn) {
  // P1 just below 360°: its directions wrap, and R is L + 180° in one round
  // and L − 180° in the other.
  const std::vector<Round> rounds = {
      {{{Role::P1, "359.5950", "179.5954"}, {Role::B, "51.5958", "232.0002"}, {Role::P2, "87.0010", "267.0014"}}},
      {{{Role::P1, "180.0000", "0.0004"}, {Role::B, "232.0010", "52.0012"}, {Role::P2, "267.0022", "87.0024"}}}};
  const ReducedStation a = reduceStation(Role::A, rounds);
  ASSERT_EQ(a.problem, "");
  EXPECT_NEAR(a.rounds[0].directions[0].twoC, -4, 1e-6);
  EXPECT_NEAR(a.rounds[1].directions[0].twoC, -4, 1e-6);
  // B: 52°00′08″ and 52°00′09″ from P1.
  EXPECT_NEAR(a.rounds[0].directions[1].reduced, dms(52, 0, 8), 1e-9);
  EXPECT_NEAR(a.rounds[1].directions[1].reduced, dms(52, 0, 9), 1e-9);
  EXPECT_NEAR(a.spread[int(Role::B)], 1, 1e-6);
  EXPECT_NEAR(*a.meanDirection[int(Role::P1)], 0, 1e-9);
}

TEST(FieldBookTest, UnusableRoundsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    Round round;
    const char* says;
  };
  const Case cases[] = {
      {"a target missing", {{{Role::P1, "0.0006", "180.0012"}, {Role::B, "52.0012", "232.0016"}}}, "另外三个点"},
      {"the station itself", {{{Role::A, "0", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}}, "另外三个点"},
      {"a target twice", {{{Role::P1, "0", "180"}, {Role::P1, "52", "232"}, {Role::P2, "87", "267"}}}, "另外三个点"},
      {"sixty seconds", {{{Role::P1, "0.0060", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}}, "秒是 60"},
      {"no number", {{{Role::P1, "x", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}}, "读数"},
  };
  for (const Case& c : cases) {
    const ReducedStation s = reduceStation(Role::A, {c.round});
    EXPECT_NE(s.problem.find(c.says), std::string::npos) << c.what << ": " << s.problem;
    EXPECT_NE(s.problem.find("第 1 测回"), std::string::npos) << c.what;
    // Nothing reduced from a round that could not be.
    EXPECT_FALSE(s.meanDirection[int(Role::P2)]) << c.what;
  }
}

TEST(FieldBookTest, TheCellsPackedForm) {
  EXPECT_EQ(packedAngleText(dms(52, 0, 2.14)), "52.00021");
  EXPECT_EQ(packedAngleText(dms(29, 59, 59.97)), "30.00000");
  EXPECT_EQ(packedAngleText(dms(5, 3, 0)), "5.03000");
  EXPECT_EQ(packedAngleText(dms(110, 59, 59.94)), "110.59599");
}


// The limits as the standard's table gives them, written out again: band,
// class, half-round closure, 2C spread (0: none), spread across rounds.
TEST(FieldBookChecksTest, TheLimitsTableAndTheRoundsAskedFor) {
  struct Row {
    Grade grade;
    InstrumentClass c;
    double closure, twoC, spread;
    int rounds;  // 0: none asked
  };
  const Row rows[] = {
      {Grade::Second, InstrumentClass::One, 6, 9, 6, 12},     {Grade::Third, InstrumentClass::One, 6, 9, 6, 6},
      {Grade::Third, InstrumentClass::Two, 8, 13, 9, 9},      {Grade::Fourth, InstrumentClass::One, 6, 9, 6, 4},
      {Grade::Fourth, InstrumentClass::Two, 8, 13, 9, 6},     {Grade::FirstClass, InstrumentClass::Two, 12, 18, 12, 2},
      {Grade::FirstClass, InstrumentClass::Six, 18, 0, 24, 4}, {Grade::SecondClass, InstrumentClass::Two, 12, 18, 12, 1},
      {Grade::SecondClass, InstrumentClass::Six, 18, 0, 24, 2}, {Grade::None, InstrumentClass::Two, 12, 18, 12, 0},
      {Grade::Second, InstrumentClass::Two, 8, 13, 9, 0},
  };
  for (const Row& r : rows) {
    const auto limits = directionLimits(r.grade, r.c);
    ASSERT_TRUE(limits) << int(r.grade) << "/" << int(r.c);
    EXPECT_EQ(limits->closure, r.closure);
    EXPECT_EQ(limits->twoC.value_or(0), r.twoC);
    EXPECT_EQ(limits->spread, r.spread);
    EXPECT_EQ(roundsRequired(r.grade, r.c).value_or(0), r.rounds) << int(r.grade) << "/" << int(r.c);
  }
  EXPECT_FALSE(directionLimits(Grade::Fourth, InstrumentClass::Six));
  EXPECT_EQ(instrumentClassNamed("J2"), InstrumentClass::Two);
  EXPECT_EQ(instrumentClassNamed("DJ6"), InstrumentClass::Six);
  EXPECT_FALSE(instrumentClassNamed("3"));
}

// A round's values at and just past each limit (四等, 2″ class: 8″, 13″, 9″),
// judged on the value as shown to 0.1″.
TEST(FieldBookChecksTest, AValueAtItsLimitIsWithinIt) {
  struct Case {
    const char* what;
    std::vector<Round> rounds;
    bool over;
    const char* advice;
  };
  // 2C: −6.5″ then +6.5″ gives 13.0″; +6.6″ gives 13.1″.
  const Case cases[] = {
      {"2C at 13″", {{{{Role::P1, "0.00000", "180.00065"}, {Role::B, "52.00065", "232.00000"}, {Role::P2, "87", "267"}}}}, false, ""},
      {"2C past 13″", {{{{Role::P1, "0.00000", "180.00066"}, {Role::B, "52.00065", "232.00000"}, {Role::P2, "87", "267"}}}}, true, "第 1 测回：2C互差 13.1″ 超限"},
      {"closure at 8″",
       {{{{Role::P1, "0", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}, {Role::P1, "0.0008", "180.0008"}}}}, false, ""},
      {"closure past 8″",
       {{{{Role::P1, "0", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}, {Role::P1, "359.59511", "179.5952"}}}}, true,
       "盘左半测回归零差 -8.9″ 超限（限差 8″）"},
      {"spread at 9″",
       {{{{Role::P1, "0", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}},
        {{{Role::P1, "90", "270"}, {Role::B, "142.0009", "322.0009"}, {Role::P2, "177", "357"}}}}, false, ""},
      {"spread past 9″, the second round off",
       {{{{Role::P1, "0", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}},
        {{{Role::P1, "90", "270"}, {Role::B, "142.0010", "322.0010"}, {Role::P2, "177", "357"}}},
        {{{Role::P1, "180", "0"}, {Role::B, "232", "52"}, {Role::P2, "267", "87"}}}}, true,
       "照准 B：各测回方向值较差 10.0″ 超限（限差 9″）\n重测第 2 测回"},
  };
  for (const Case& c : cases) {
    const StationChecks checks = checkStation(reduceStation(Role::A, c.rounds), Grade::Fourth, InstrumentClass::Two);
    EXPECT_EQ(checks.over(), c.over) << c.what;
    std::string advice;
    for (const auto& a : checks.advice) advice += a + "\n";
    EXPECT_NE(advice.find(c.advice), std::string::npos) << c.what << ": " << advice;
    EXPECT_FALSE(checks.enoughRounds()) << c.what;  // 四等 2″ asks six rounds
    EXPECT_EQ(checks.required, 6) << c.what;
  }
}

TEST(FieldBookChecksTest, TheSixSecondClassHasNo2CCheck) {
  const std::vector<Round> rounds = {{{{Role::P1, "0", "180.0100"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}}};
  const StationChecks checks = checkStation(reduceStation(Role::A, rounds), Grade::FirstClass, InstrumentClass::Six);
  EXPECT_FALSE(checks.rounds[0].twoC);
  EXPECT_FALSE(checks.largestTwoC);
  EXPECT_FALSE(checks.over());
  // For 四等 the table has no 6″ class: nothing judged, and it says so.
  const StationChecks fourth = checkStation(reduceStation(Role::A, rounds), Grade::Fourth, InstrumentClass::Six);
  EXPECT_FALSE(fourth.limits);
  ASSERT_FALSE(fourth.advice.empty());
  EXPECT_NE(fourth.advice.back().find("表中无此组合"), std::string::npos);
}

TEST(FieldBookFigureTest, GeneratedReadingsGiveTheObservedAngles) {
  std::mt19937 random(2026);
  for (const auto& figure : testing::kRealFigures) {
    // Readings to 0.1″ without noise: the cells' angles come back exactly.
    testing::GeneratedBook exact = testing::generateBook(figure, random, 0, 2);
    Figure f;
    f.book = exact.book;
    f[Detail::Grade] = "一级";
    const FigureReduction r = reduceFigure(f);
    for (int j = 1; j <= 8; ++j) EXPECT_EQ(r.packed[j], figure.angles[j - 1]) << figure.name << " b(" << j << ")";
    EXPECT_FALSE(r.over()) << figure.name;

    // With 1.5″ of noise per reading, four rounds: within limits, the
    // angles within a few seconds.
    testing::GeneratedBook noisy = testing::generateBook(figure, random, 1.5, 4);
    f.book = noisy.book;
    const FigureReduction n = reduceFigure(f);
    for (int j = 1; j <= 8; ++j) EXPECT_NEAR(*n.angles[j], noisy.truth[j], 4 * kSecond) << figure.name << j;
    for (const StationChecks& c : n.checks) {
      EXPECT_EQ(c.observed, 4);
      EXPECT_TRUE(c.enoughRounds());
    }

    // One face-right reading slipped by 30″ at P2, round 2, target A: that
    // round's 2C互差 is over its limit and named; the other stations are not.
    FigureBook slipped = exact.book;
    auto& reading = slipped[Role::P2][1].readings[2];
    ASSERT_EQ(reading.target, Role::A);
    const double r0 = std::stod(reading.right);
    reading.right = packedAngleText(std::floor(r0) + std::floor((r0 - std::floor(r0)) * 100 + 1e-9) / 60 +
                                    (((r0 - std::floor(r0)) * 100 - std::floor((r0 - std::floor(r0)) * 100 + 1e-9)) * 100 + 30) / 3600);
    f.book = slipped;
    const FigureReduction s = reduceFigure(f);
    EXPECT_TRUE(s.checks[int(Role::P2)].over()) << figure.name;
    EXPECT_TRUE(s.checks[int(Role::P2)].rounds[1].over()) << figure.name;
    EXPECT_FALSE(s.checks[int(Role::P2)].rounds[0].over()) << figure.name;
    for (Role other : {Role::A, Role::P1, Role::B}) EXPECT_FALSE(s.checks[int(other)].over()) << figure.name;
    ASSERT_FALSE(s.checks[int(Role::P2)].advice.empty());
    EXPECT_EQ(s.checks[int(Role::P2)].advice.front().rfind("第 2 测回：2C互差", 0), 0u)
        << s.checks[int(Role::P2)].advice.front();
    // The slip moves the mean by 15″: b(7) and b(6) change, b(1) does not.
    EXPECT_NE(s.packed[7], figure.angles[6]);
    EXPECT_EQ(s.packed[1], figure.angles[0]);
  }
}

TEST(FieldBookFigureTest, ARoundAsItIsTyped) {
  Figure f;
  f[Column::N4] = "东山";
  f.book[Role::A] = {{{{Role::P1, "0.0006", "180.0012"}, {Role::B, "52.0012", ""}, {Role::P2, "", ""}, {Role::P1, "", ""}}}};
  BookRoundView v = roundView(f, Role::A, 0);
  EXPECT_EQ(v.title, "测站 A 东山 · 第 1 测回（共 1）");
  ASSERT_EQ(v.rows.size(), 4u);
  EXPECT_EQ(v.rows[0].twoC, "-6.0″");
  EXPECT_EQ(v.rows[0].mean, "0°00′09.0″");
  EXPECT_EQ(v.rows[0].reduced, "0°00′00.0″");
  EXPECT_EQ(v.rows[1].twoC, "");  // R not yet typed
  EXPECT_EQ(v.rows[3].target, "P1（归零）");
  EXPECT_EQ(v.state, "未完成：照准 B 缺盘右读数");
  // The rest typed, the closing row left empty: a complete unclosed round.
  f.book[Role::A][0].readings[1].right = "232.0017";
  f.book[Role::A][0].readings[2] = {Role::P2, "87.0030", "267.0038"};
  v = roundView(f, Role::A, 0);
  EXPECT_EQ(v.state, "合格");
  EXPECT_EQ(v.marks, "2C互差 3.0″ 合格");
  EXPECT_EQ(v.rows[1].reduced, "52°00′05.5″");
  // A 60″ reading is refused in its row, the round not judged.
  f.book[Role::A][0].readings[2].left = "87.0060";
  v = roundView(f, Role::A, 0);
  EXPECT_NE(v.rows[2].problem.find("60"), std::string::npos);
  EXPECT_NE(v.state.find("照准 P2"), std::string::npos);
}

// The field book file: written and read back as typed, in GB18030 too, by
// names or roles; a refused file names its line and column.
TEST(FieldBookFileTest, RoundTripAndRefusals) {
  Job job;
  job.figures.resize(2);
  job.figures[1][Column::N1] = "西岭";
  job.figures[1][Column::N4] = "东山";
  job.figures[1].book[Role::A] = handWorkedA();
  job.figures[1].book[Role::A][0].readings[0].left = "=1+1";  // kept as typed, guarded
  const std::string written = writeFieldBook(job);
  EXPECT_EQ(written.rfind("\xEF\xBB\xBF" "figure,station,round,target,L,R\r\n", 0), 0u);
  EXPECT_NE(written.find("2,A,1,P1,'=1+1,180.0012\r\n"), std::string::npos);
  const FieldBookRead back = readFieldBook(written, job);
  ASSERT_TRUE(back.books) << back.problem;
  EXPECT_EQ((*back.books)[1], job.figures[1].book);
  EXPECT_TRUE((*back.books)[0].empty());

  // Columns in another order, points by name, GB18030, LF.
  // 西岭 and 东山 as GB18030 writes them.
  const std::string gb = "R,L,target,station,figure,round\n180.0012,0.0006,\xCE\xF7\xC1\xEB,\xB6\xAB\xC9\xBD,2,1\n"
                         "232.0017,52.0012,B,\xB6\xAB\xC9\xBD,2,1\n267.0038,87.0030,P2,A,2,1\n";
  const FieldBookRead named = readFieldBook(gb, job);
  ASSERT_TRUE(named.books) << named.problem;
  const auto& round = (*named.books)[1][Role::A].at(0);
  EXPECT_EQ(round.readings[0], (Reading{Role::P1, "0.0006", "180.0012"}));

  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const std::string header = "figure,station,round,target,L,R\n";
  const Case cases[] = {
      {"a target missing", header + "1,A,1,P1,0,180\n1,A,1,B,52,232\n", "第 3 行：图形 1 测站 A 第 1 测回缺照准 P2"},
      {"a target twice", header + "1,A,1,P1,0,180\n1,A,1,P1,52,232\n1,A,1,P2,87,267\n", "照准 P1 重复"},
      {"no such figure", header + "3,A,1,P1,0,180\n", "第 2 行第 1 列（figure）“3”不是作业中图形的行号（1 到 2）"},
      {"no such point", header + "1,A,1,南岗,0,180\n", "第 2 行第 4 列（target）“南岗”"},
      {"the station itself", header + "1,A,1,A,0,180\n", "就是测站本身"},
      {"no round number", header + "1,A,x,P1,0,180\n", "第 3 列（round）“x”不是测回号"},
      {"a column missing", "figure,station,round,target,L\n", "缺少列“R”"},
      {"a short row", header + "1,A,1,P1,0\n", "第 2 行有 5 个值"},
  };
  for (const Case& c : cases) {
    const FieldBookRead read = readFieldBook(c.text, job);
    EXPECT_FALSE(read.books) << c.what;
    EXPECT_NE(read.problem.find(c.says), std::string::npos) << c.what << ": " << read.problem;
  }
  EXPECT_FALSE(readFieldBook(std::string(kMaxJobFileBytes + 1, ' '), job).books);
}

// The session: readings typed, rounds added, 填入角度, a refused file
// changing nothing, the book kept and restored with the job.
TEST(FieldBookSessionTest, TypedFilledKeptAndRestored) {
  JobSession session;
  std::string keptJob, keptBook;
  session.setStore([&](const std::string& text) { keptJob = text; });
  session.setBookStore([&](const std::string& text) { keptBook = text; });
  EXPECT_EQ(session.addRound(Role::P1), 0);
  const auto& round = session.figure().book[Role::P1][0].readings;
  ASSERT_EQ(round.size(), 4u);
  EXPECT_EQ(round[0].target, Role::B);
  EXPECT_EQ(round[3].target, Role::B);
  session.editReading(Role::P1, 0, 1, true, "267.0038");
  EXPECT_EQ(session.figure().book[Role::P1][0].readings[1].right, "267.0038");
  EXPECT_NE(keptBook.find("1,P1,1,P2,,267.0038"), std::string::npos);
  // A second round copies the first's targets; an empty one can go again.
  EXPECT_EQ(session.addRound(Role::P1), 1);
  session.removeEmptyRound(Role::P1, 1);
  EXPECT_EQ(session.figure().book[Role::P1].size(), 1u);
  session.removeEmptyRound(Role::P1, 0);  // it holds a reading: kept
  EXPECT_EQ(session.figure().book[Role::P1].size(), 1u);

  JobSession restored;
  ASSERT_TRUE(restored.restore(keptJob));
  ASSERT_TRUE(restored.restoreBook(keptBook));
  EXPECT_EQ(restored.figure().book, session.figure().book);

  // A refused file leaves the readings as they were.
  EXPECT_TRUE(session.openBook("figure,station\n", "x.csv"));
  EXPECT_TRUE(session.openBook("figure,station,round,target,L,R\n9,A,1,P1,0,180\n", "x.csv"));
  EXPECT_EQ(session.figure().book, restored.figure().book);
  // Over readings a file asks first: a no keeps them, a yes replaces them.
  const std::string emptyBook = "figure,station,round,target,L,R\n";
  std::string asked;
  const auto answer = [&](bool yes) {
    return [&asked, yes](const std::string& question) { return asked = question, yes; };
  };
  EXPECT_TRUE(session.openBook(emptyBook, "y.csv", answer(false)));
  EXPECT_NE(asked.find("y.csv"), std::string::npos);
  EXPECT_EQ(session.figure().book, restored.figure().book);
  EXPECT_FALSE(session.openBook(emptyBook, "y.csv", answer(true)));
  EXPECT_TRUE(session.figure().book.empty());

  // 填入角度 fills the cells given, leaves the others.
  session.editCell(Column::B2, "36.54357");
  std::array<std::string, 9> packed{};
  packed[1] = "52.00021";
  session.fillAngles(packed);
  EXPECT_EQ(session.figure()[Column::B1], "52.00021");
  EXPECT_EQ(session.figure()[Column::B2], "36.54357");
  EXPECT_NE(keptJob.find("52.00021"), std::string::npos);
}

// A book that names every station and every target by its point's name
// (none by its role) puts each reading at its own station and target.
TEST(FieldBookFileTest, PointNamesEverywhereReadAtTheirStations) {
  Job job;
  job.figures.resize(1);
  Figure& f = job.figures[0];
  // The prompts' order: N1 P1, N2 B, N3 P2, N4 A.
  f[Column::N1] = "西岭";
  f[Column::N2] = "北山";
  f[Column::N3] = "南岗";
  f[Column::N4] = "东山";
  // Each station's first reading tells it apart: 1°, 2°, 3°, 4° for A, P1, B, P2.
  const std::string text =
      "figure,station,round,target,L,R\r\n"
      "1,东山,1,西岭,1.0000,181.0000\r\n1,东山,1,北山,11.0000,191.0000\r\n1,东山,1,南岗,21.0000,201.0000\r\n"
      "1,西岭,1,北山,2.0000,182.0000\r\n1,西岭,1,南岗,12.0000,192.0000\r\n1,西岭,1,东山,22.0000,202.0000\r\n"
      "1,北山,1,南岗,3.0000,183.0000\r\n1,北山,1,东山,13.0000,193.0000\r\n1,北山,1,西岭,23.0000,203.0000\r\n"
      "1,南岗,1,东山,4.0000,184.0000\r\n1,南岗,1,西岭,14.0000,194.0000\r\n1,南岗,1,北山,24.0000,204.0000\r\n";
  const FieldBookRead read = readFieldBook(text, job);
  ASSERT_TRUE(read.books) << read.problem;
  FigureBook expected;
  expected[Role::A] = {{{{Role::P1, "1.0000", "181.0000"}, {Role::B, "11.0000", "191.0000"}, {Role::P2, "21.0000", "201.0000"}}}};
  expected[Role::P1] = {{{{Role::B, "2.0000", "182.0000"}, {Role::P2, "12.0000", "192.0000"}, {Role::A, "22.0000", "202.0000"}}}};
  expected[Role::B] = {{{{Role::P2, "3.0000", "183.0000"}, {Role::A, "13.0000", "193.0000"}, {Role::P1, "23.0000", "203.0000"}}}};
  expected[Role::P2] = {{{{Role::A, "4.0000", "184.0000"}, {Role::P1, "14.0000", "194.0000"}, {Role::B, "24.0000", "204.0000"}}}};
  for (Role r : kRoles) EXPECT_EQ((*read.books)[0][r], expected[r]) << roleName(r);
}

// Figure and round numbers that cannot be, 0 among them, refuse the file
// naming the line and the column; nothing of it is taken.
TEST(FieldBookFileTest, ImpossibleFigureAndRoundNumbersAreRefused) {
  Job job;
  job.figures.resize(2);
  const std::string good = "figure,station,round,target,L,R\n1,A,1,P1,0,180\n1,A,1,B,52,232\n1,A,1,P2,87,267\n";
  struct Case {
    const char* figure;
    const char* round;
    const char* says;
  };
  const Case cases[] = {
      {"0", "2", "第 5 行第 1 列（figure）“0”不是作业中图形的行号（1 到 2）"},
      {"3", "2", "第 5 行第 1 列（figure）“3”不是作业中图形的行号（1 到 2）"},
      {"-1", "2", "第 5 行第 1 列（figure）“-1”"},
      {"1.5", "2", "第 5 行第 1 列（figure）“1.5”"},
      {"", "2", "第 5 行第 1 列（figure）“”"},
      {"1", "0", "第 5 行第 3 列（round）“0”不是测回号（1 到 999）"},
      {"1", "1000", "第 5 行第 3 列（round）“1000”不是测回号"},
      {"1", "-2", "第 5 行第 3 列（round）“-2”"},
      {"1", "2.0", "第 5 行第 3 列（round）“2.0”"},
      {"1", "", "第 5 行第 3 列（round）“”"},
  };
  for (const Case& c : cases) {
    const std::string text = good + c.figure + ",A," + c.round + ",P1,0,180\n";
    const FieldBookRead read = readFieldBook(text, job);
    EXPECT_FALSE(read.books) << c.figure << "/" << c.round;
    EXPECT_NE(read.problem.find(c.says), std::string::npos) << c.figure << "/" << c.round << ": " << read.problem;
  }
  // The largest that can be, read.
  const FieldBookRead last = readFieldBook(good + "2,A,999,P1,0,180\n2,A,999,B,52,232\n2,A,999,P2,87,267\n", job);
  ASSERT_TRUE(last.books) << last.problem;
  EXPECT_EQ((*last.books)[1][Role::A].size(), 1u);
}

// Leaving a station drops only the empty rounds at its end: an empty round
// before a typed one stays, so that every round keeps the paper book's
// number, in the view and in the file.
TEST(FieldBookSessionTest, LeavingAStationKeepsTheRoundsNumbers) {
  JobSession session;
  std::string keptBook;
  session.setBookStore([&](const std::string& text) { keptBook = text; });
  EXPECT_EQ(session.enterStation(Role::A), 0);
  session.editReading(Role::A, 0, 0, false, "0.0006");
  EXPECT_EQ(session.nextRound(Role::A, 0), 1);  // round 2 left empty on paper too
  EXPECT_EQ(session.nextRound(Role::A, 1), 2);
  session.editReading(Role::A, 2, 0, false, "120.0010");
  EXPECT_EQ(session.nextRound(Role::A, 2), 3);
  EXPECT_EQ(session.nextRound(Role::A, 3), 4);
  session.leaveStation(Role::A);
  const auto& rounds = session.figure().book[Role::A];
  ASSERT_EQ(rounds.size(), 3u);
  EXPECT_EQ(rounds[0].readings[0].left, "0.0006");
  EXPECT_EQ(rounds[1].readings[0].left, "");
  EXPECT_EQ(rounds[2].readings[0].left, "120.0010");
  EXPECT_NE(keptBook.find("\r\n1,A,3,P1,120.0010,\r\n"), std::string::npos) << keptBook;
  EXPECT_EQ(keptBook.find(",A,4,"), std::string::npos) << keptBook;
  EXPECT_EQ(roundView(session.figure(), Role::A, 2).title, "测站 A · 第 3 测回（共 3）");
  // Coming back: the last round, the third.
  EXPECT_EQ(session.enterStation(Role::A), 2);
  // A station with nothing typed keeps no round at all.
  EXPECT_EQ(session.enterStation(Role::B), 0);
  session.nextRound(Role::B, 0);
  session.leaveStation(Role::B);
  EXPECT_TRUE(session.figure().book[Role::B].empty());
}

}  // namespace
}  // namespace kestavo
