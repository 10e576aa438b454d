// What the field book tells the engineer and the checker: which round to
// observe again (the slipped one, the odd one out, or one more round), a
// better instrument than the table lists held to the 2″ row, the largest
// values as computed, the book's findings in the report's conclusion; and
// at its edges: a station of one round, a point named as its role, the
// angles 填入角度 cannot fill yet.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "entry/packed_angle.h"
#include "fieldbook/book_view.h"
#include "fieldbook/checks.h"
#include "generated_book.h"
#include "job/job_session.h"
#include "real_figure_job.h"
#include "real_figures.h"
#include "report/report.h"
#include "report/report_csv.h"
#include "tests/report_rows.h"

namespace kestavo {
namespace {

using testing::csvValue;
using testing::kRealFigures;

// A reading moved by `seconds`, packed again to 0.1″.
std::string shifted(const std::string& packed, double seconds) {
  double degrees = packedToDegrees(std::stod(packed)) + seconds / 3600;
  if (degrees < 0) degrees += 360;
  return packedAngleText(std::fmod(degrees, 360.0));
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

// A book of two rounds at every station, 1.5″ of noise a reading; one
// face-left reading 40″ off at each of the 24 positions in turn (station,
// target, round): the advice names that round, and only it.
TEST(FieldBookAdviceTest, ASlippedReadingNamesItsRoundEverywhere) {
  std::mt19937 random(29);
  int named = 0, positions = 0;
  for (Role station : kRoles)
    for (int target = 0; target < 3; ++target)
      for (int round = 0; round < 2; ++round) {
        const testing::GeneratedBook g = testing::generateBook(kRealFigures[0], random, 1.5, 2);
        FigureBook book = g.book;
        Reading& r = book[station][round].readings[target];
        r.left = shifted(r.left, 40);
        const ReducedStation reduced = reduceStation(station, book[station]);
        const StationChecks c = checkStation(reduced, Grade::Fourth, InstrumentClass::Two);
        ++positions;
        SCOPED_TRACE(std::string(roleName(station)) + " target " + std::to_string(target) + " round " +
                     std::to_string(round + 1) + "\n" + joined(c.advice));
        EXPECT_TRUE(c.over());
        EXPECT_EQ(c.reobserveKey(), std::to_string(round + 1));
        named += c.reobserve == std::vector<int>{round};
        // One piece of advice, never two that disagree.
        int adviceLines = 0;
        for (const auto& line : c.advice) adviceLines += line.starts_with("重测") || line.starts_with("两测回");
        EXPECT_EQ(adviceLines, 1);
      }
  EXPECT_EQ(named, positions);
  EXPECT_EQ(positions, 24);
}

// Both readings of one direction moved alike: no 2C or closure changes,
// only the spread across rounds. Two rounds cannot tell which is wrong:
// one more round. Three: the one moved is the odd one out.
TEST(FieldBookAdviceTest, ASpreadAloneAsksForOneMoreRoundOrNamesTheOddOneOut) {
  std::mt19937 random(5);
  for (int rounds : {2, 3, 4})
    for (int moved = 0; moved < rounds; ++moved) {
      SCOPED_TRACE(std::to_string(rounds) + " rounds, round " + std::to_string(moved + 1) + " moved");
      FigureBook book = testing::generateBook(kRealFigures[1], random, 0, rounds).book;
      Reading& r = book[Role::B][moved].readings[1];
      r.left = shifted(r.left, 15);
      r.right = shifted(r.right, 15);
      const StationChecks c = checkStation(reduceStation(Role::B, book[Role::B]), Grade::Fourth, InstrumentClass::Two);
      for (const RoundChecks& round : c.rounds) EXPECT_FALSE(round.over());
      ASSERT_TRUE(c.over()) << joined(c.advice);
      if (rounds == 2) {
        EXPECT_EQ(c.reobserveKey(), "加测");
        EXPECT_TRUE(c.reobserve.empty());
        EXPECT_NE(joined(c.advice).find("加测一测回"), std::string::npos) << joined(c.advice);
      } else {
        EXPECT_EQ(c.reobserveKey(), std::to_string(moved + 1)) << joined(c.advice);
        EXPECT_FALSE(c.oneMoreRound);
      }
    }
}

// Two rounds, one over its own 2C and the spread over too: that round,
// not one more.
TEST(FieldBookAdviceTest, TwoRoundsWithOneOverOnItsOwn) {
  std::mt19937 random(6);
  FigureBook book = testing::generateBook(kRealFigures[2], random, 0, 2).book;
  Reading& r = book[Role::P1][0].readings[2];
  r.left = shifted(r.left, 40);
  const StationChecks c = checkStation(reduceStation(Role::P1, book[Role::P1]), Grade::FirstClass, InstrumentClass::Two);
  ASSERT_TRUE(c.spread[int(r.target)]);
  EXPECT_TRUE(c.spread[int(r.target)]->over());
  EXPECT_EQ(c.reobserveKey(), "1");
}

// A 1″ instrument where the table has no 1″ row (一级, 二级, no grade) is
// held to the 2″ row (12″, 18″, 12″ and its rounds); at 四等 its own row.
// A reading 30″ off: 2C互差 and 较差 over, exactly as with a 2″ instrument.
TEST(FieldBookAdviceTest, ABetterInstrumentIsHeldToTheTwoSecondRow) {
  struct Case {
    Grade grade;
    double closure, twoC, spread;
    int rounds;  // 0: none asked
    bool heldTo2;
  };
  const Case cases[] = {{Grade::FirstClass, 12, 18, 12, 2, true},
                        {Grade::SecondClass, 12, 18, 12, 1, true},
                        {Grade::None, 12, 18, 12, 0, true},
                        {Grade::Fourth, 6, 9, 6, 4, false}};
  std::mt19937 random(9);
  FigureBook book = testing::generateBook(kRealFigures[0], random, 0, 2).book;
  Reading& r = book[Role::A][1].readings[1];
  r.left = shifted(r.left, 30);
  for (const Case& k : cases) {
    SCOPED_TRACE(gradeLimits(k.grade).name);
    const auto limits = directionLimits(k.grade, InstrumentClass::One);
    ASSERT_TRUE(limits);
    EXPECT_EQ(limits->closure, k.closure);
    EXPECT_EQ(limits->twoC, k.twoC);
    EXPECT_EQ(limits->spread, k.spread);
    EXPECT_EQ(roundsRequired(k.grade, InstrumentClass::One).value_or(0), k.rounds);
    EXPECT_EQ(limitsText(k.grade, InstrumentClass::One).find("按2″级仪器限差") != std::string::npos, k.heldTo2)
        << limitsText(k.grade, InstrumentClass::One);
    const ReducedStation reduced = reduceStation(Role::A, book[Role::A]);
    const StationChecks one = checkStation(reduced, k.grade, InstrumentClass::One);
    EXPECT_TRUE(one.over());
    EXPECT_TRUE(one.rounds[1].twoC->limit);
    EXPECT_TRUE(one.largestSpread->limit);
    EXPECT_EQ(one.reobserveKey(), "2");
    if (k.heldTo2) {
      const StationChecks two = checkStation(reduced, k.grade, InstrumentClass::Two);
      EXPECT_EQ(one.over(), two.over());
      EXPECT_EQ(one.advice, two.advice);
    }
  }
}

// Of values that show alike to 0.1″ (1.95″ and 2.00″), the CSV keeps the
// largest computed one, wherever it comes in the station.
TEST(FieldBookAdviceTest, TheLargestIsTheLargestComputed) {
  const std::vector<Round> rounds = {
      {{{Role::P1, "0", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}},
      {{{Role::P1, "90", "270"}, {Role::B, "142.000195", "322.000195"}, {Role::P2, "177.0002", "357.0002"}}}};
  const StationChecks c = checkStation(reduceStation(Role::A, rounds), Grade::Fourth, InstrumentClass::Two);
  ASSERT_TRUE(c.largestSpread);
  EXPECT_NEAR(c.largestSpread->value, 2.0, 1e-6);
}

// The report's conclusion and its exit status with a book over a limit,
// one short of rounds and a clean one; 填入角度 asks about the same.
TEST(FieldBookAdviceTest, TheBookIsInTheConclusion) {
  const auto& real = kRealFigures[0];
  std::mt19937 random(11);
  Figure figure = testing::jobFigure(real);
  figure.book = testing::generateBook(real, random, 0, 2).book;

  // 一级 with a 2″ instrument asks two rounds: a clean book passes.
  const Report clean = buildReport(figure, 1, Grade::FirstClass, "", "");
  EXPECT_EQ(clean.conclusion(), "结论：合格（一级）。");
  EXPECT_FALSE(clean.needsAttention());
  EXPECT_EQ(csvValue(clean, "conclusion"), clean.conclusion());

  // 四等 asks six: every station short, named in the conclusion.
  const Report shortBook = buildReport(figure, 1, Grade::Fourth, "", "");
  EXPECT_TRUE(shortBook.needsAttention());
  for (const char* station : {"A", "P1", "B", "P2"})
    EXPECT_NE(shortBook.conclusion().find(std::string("测站 ") + station + " 已测 2 测回，应测 6 测回"),
              std::string::npos)
        << shortBook.conclusion();
  EXPECT_NE(shortBook.conclusion().find("手簿："), std::string::npos);

  // A face-left reading 40″ off at A, round 2: the 2C over, named.
  Reading& r = figure.book[Role::A][1].readings[1];
  r.left = shifted(r.left, 40);
  const Report over = buildReport(figure, 1, Grade::FirstClass, "", "");
  EXPECT_TRUE(over.needsAttention());
  EXPECT_NE(over.conclusion().find("手簿：测站 A 第 2 测回 2C互差 "), std::string::npos) << over.conclusion();
  EXPECT_EQ(csvValue(over, "fb.A.reobserve"), "2");
  EXPECT_EQ(csvValue(over, "conclusion"), over.conclusion());
  const std::string question = fillQuestion(figure, reduceFigure(figure));
  EXPECT_NE(question.find("测站 A 第 2 测回 2C互差"), std::string::npos) << question;

  // Without a grade the book is still held to 一级及以下's limits.
  const Report ungraded = buildReport(figure, 1, Grade::None, "", "");
  EXPECT_TRUE(ungraded.needsAttention());
  EXPECT_NE(ungraded.conclusion().find("第 2 测回 2C互差"), std::string::npos) << ungraded.conclusion();
  // No book: nothing said of one.
  Figure plain = testing::jobFigure(real);
  EXPECT_EQ(buildReport(plain, 1, Grade::FirstClass, "", "").conclusion(), "结论：合格（一级）。");
}

// A target is named as everywhere else: its role and the point's name.
TEST(FieldBookAdviceTest, TargetsAreNamedWithTheirPoints) {
  Figure f;
  f[Column::N2] = "东山";
  f.book[Role::A] = {{{{Role::P1, "0", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}},
                     {{{Role::P1, "90", "270"}, {Role::B, "142.0020", "322.0020"}, {Role::P2, "177", "357"}}}};
  const FigureReduction r = reduceFigure(f);
  const std::string advice = joined(r.checks[int(Role::A)].advice);
  EXPECT_NE(advice.find("照准 B 东山：各测回方向值较差 20.0″ 超限"), std::string::npos) << advice;
  // The rounds line once per station, in the view.
  const BookRoundView v = roundView(f, r, Role::A, 0);
  int roundsLines = 0;
  for (const auto& line : v.station) roundsLines += line.find("已测") != std::string::npos;
  EXPECT_EQ(roundsLines, 1) << joined(v.station);
}

// A station of one round has no spread across rounds: none is shown,
// judged or reported, however the grade's limits stand. A second round
// still being typed does not make one.
TEST(FieldBookEdgeTest, OneRoundHasNoSpreadToJudge) {
  const Round whole = {{{Role::P1, "0.0006", "180.0012"}, {Role::B, "52.0012", "232.0017"}, {Role::P2, "87.0030", "267.0038"}}};
  const Round begun = {{{Role::P1, "90.0020", "270.0022"}, {Role::B, "142.0027", ""}, {Role::P2, "", ""}}};
  struct Case {
    const char* what;
    std::vector<Round> rounds;
  };
  const Case cases[] = {{"one round", {whole}}, {"one round and one begun", {whole, begun}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Figure f = testing::jobFigure(testing::kRealFigures[0]);
    f[Detail::Grade] = "四等";
    f.book[Role::A] = c.rounds;
    const FigureReduction r = reduceFigure(f);
    const StationChecks& a = r.checks[int(Role::A)];
    EXPECT_EQ(a.observed, 1);
    for (Role t : kRoles) EXPECT_FALSE(a.spread[int(t)]) << roleName(t);
    EXPECT_FALSE(a.largestSpread);
    for (const OverLimit& over : a.overLimits) EXPECT_NE(over.round, -1) << over.what;
    EXPECT_TRUE(a.reobserve.empty());
    EXPECT_FALSE(a.oneMoreRound);
    const BookRoundView v = roundView(f, r, Role::A, 0);
    for (const std::string& line : v.station) EXPECT_EQ(line.find("较差"), std::string::npos) << line;
    const Report report = buildReport(f, 1, Grade::Fourth, "", "");
    std::map<std::string, std::string> csv;
    for (const auto& q : reportQuantities(report)) csv[q.key] = q.value;
    EXPECT_EQ(csv.at("fb.A.spread"), "");
    EXPECT_EQ(csv.count("check.fb.A.spread"), 0u);
    EXPECT_EQ(csv.at("check.fb.A.2c"), "合格");
    EXPECT_EQ(report.conclusion().find("较差"), std::string::npos) << report.conclusion();
  }
}

// A point named as its role ("B" at B) is named once wherever the book
// names it: the view's title and rows, the advice, the report's book.
TEST(FieldBookEdgeTest, ANameThatIsItsRoleIsShownOnce) {
  Figure f;
  f[Column::N2] = "B";
  f[Column::N4] = "东山";
  f.book[Role::B] = {{{{Role::P2, "0", "180"}, {Role::A, "52", "232"}, {Role::P1, "87", "267"}}},
                     {{{Role::P2, "90", "270"}, {Role::A, "142", "322"}, {Role::P1, "177.0020", "357.0020"}}}};
  f.book[Role::A] = {{{{Role::P1, "0", "180"}, {Role::B, "52", "232"}, {Role::P2, "87", "267"}}},
                     {{{Role::P1, "90", "270"}, {Role::B, "142.0020", "322.0020"}, {Role::P2, "177", "357"}}}};
  EXPECT_EQ(roleLabel(f, Role::B), "B");
  EXPECT_EQ(roleLabel(f, Role::A), "A 东山");
  const FigureReduction r = reduceFigure(f);
  const BookRoundView atB = roundView(f, r, Role::B, 0);
  EXPECT_EQ(atB.title, "测站 B · 第 1 测回（共 2）");
  const BookRoundView atA = roundView(f, r, Role::A, 0);
  EXPECT_EQ(atA.rows[1].target, "B");
  const std::string advice = joined(r.checks[int(Role::A)].advice);
  EXPECT_NE(advice.find("照准 B：各测回方向值较差 20.0″ 超限"), std::string::npos) << advice;
  std::string findings;
  for (const auto& line : bookFindings(f, r)) findings += line + "\n";
  EXPECT_NE(findings.find("测站 B 照准 P1 各测回方向值较差"), std::string::npos) << findings;
  EXPECT_EQ(findings.find("B B"), std::string::npos) << findings;
  EXPECT_EQ(advice.find("B B"), std::string::npos) << advice;
}

// 填入角度 names every angle it could not fill, not only the first.
TEST(FieldBookEdgeTest, TheShortfallNamesEveryAngleLeft) {
  std::mt19937 random(34);
  Figure f = testing::jobFigure(testing::kRealFigures[1]);
  f.book = testing::generateBook(testing::kRealFigures[1], random, 0, 2).book;
  struct Case {
    const char* what;
    std::vector<Role> emptied;
    const char* says;  // "" for nothing left
  };
  const Case cases[] = {
      {"every station", {}, ""},
      {"P1 and B", {Role::P1, Role::B}, "b(2)、b(3)、b(4)、b(5) 的测站还没有完整的测回，未填。"},
      {"A alone", {Role::A}, "b(1)、b(8) 的测站还没有完整的测回，未填。"},
      {"all four", {Role::A, Role::P1, Role::B, Role::P2},
       "b(1)、b(2)、b(3)、b(4)、b(5)、b(6)、b(7)、b(8) 的测站还没有完整的测回，未填。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Figure g = f;
    for (Role r : c.emptied) g.book[r].clear();
    const FigureReduction r = reduceFigure(g);
    EXPECT_EQ(fillShortfall(r), c.says);
    JobSession session;
    session.editCell(Column::Name, "东山");
    session.fillAngles(r.packed, fillShortfall(r));
    EXPECT_EQ(session.status(), std::string("图形“东山”：已由观测手簿填入角度。") + c.says);
  }
}

}  // namespace
}  // namespace kestavo
