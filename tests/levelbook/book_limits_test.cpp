// Each limit of each standard's table met exactly (within: a value equal
// to its limit is within it) and passed by the smallest step the book
// shows (over), on books made to meet them; and a value that floating
// point carries a hair past its limit judged as the book shows it.
#include <gtest/gtest.h>

#include "book_fixtures.h"

namespace kestavo::levelbook {
namespace {

using test::digitalBook;
using test::DigitalStation;
using test::doubleFaceBook;
using test::DoubleFaceStation;
using test::judged;

using Field = std::optional<CellCheck> StationChecks::*;

struct LimitCase {
  const char* what;
  std::vector<DoubleFaceStation> stations;  // the last is judged
  Field field;
  bool over;
};
struct LimitGroup {
  LevelStandard standard;
  LevelGrade grade;
  std::vector<LimitCase> cases;
};

// Intercepts in mm: 530 mm is a 53.0 m sight.
using S = StationChecks;
const LimitGroup kDoubleFace[] = {
    // GB/T 12898-2009 四等: 100 m, 3.0 m, 10.0 m, 3 mm, 5 mm.
    {LevelStandard::Gb12898, LevelGrade::Fourth, {
      {"视距差 3.0", {{530, 500}}, &S::d, false},
      {"视距差 3.1", {{531, 500}}, &S::d, true},
      {"累积差 10.0", {{530, 500}, {530, 500}, {520, 500}, {520, 500}}, &S::sumD, false},
      {"累积差 10.1", {{530, 500}, {530, 500}, {520, 500}, {521, 500}}, &S::sumD, true},
      {"视线 100.0", {{1000, 980}}, &S::length, false},
      {"视线 100.1", {{1001, 980}}, &S::length, true},
      {"读数差 3", {{500, 500, 3, 0}}, &S::kbr, false},
      {"读数差 −4", {{500, 500, 0, -4}}, &S::kbr, true},
      {"高差之差 5", {{500, 500, 3, -2}}, &S::dhDiff, false},
      {"高差之差 6", {{500, 500, 3, -3}}, &S::dhDiff, true},
    }},
    // GB 50026-2020 table 4.2.6, 四等 DS3: 5.0 m, 10.0 m, 0.2 m high.
    {LevelStandard::Gb50026, LevelGrade::Fourth, {
      {"视距差 5.0", {{550, 500}}, &S::d, false},
      {"视距差 −5.1", {{500, 551}}, &S::d, true},
      {"视线高度 0.20", {{500, 500, 0, 0, 200}}, &S::height, false},
      {"视线高度 0.19", {{500, 500, 0, 0, 190}}, &S::height, true},
    }},
    // 三等 DS3: 75 m, 3.0 m, 6.0 m, 2 mm, 3 mm, 0.3 m.
    {LevelStandard::Gb50026, LevelGrade::Third, {
      {"视线 75.0", {{750, 740}}, &S::length, false},
      {"视线 75.1", {{751, 740}}, &S::length, true},
      {"累积差 6.0", {{530, 500}, {530, 500}}, &S::sumD, false},
      {"累积差 6.1", {{530, 500}, {531, 500}}, &S::sumD, true},
      {"读数差 2", {{500, 500, -2, 0}}, &S::kbr, false},
      {"读数差 3", {{500, 500, 3, 0}}, &S::kbr, true},
      {"高差之差 3", {{500, 500, 2, -1}}, &S::dhDiff, false},
      {"高差之差 4", {{500, 500, 2, -2}}, &S::dhDiff, true},
      {"视线高度 0.30", {{500, 500, 0, 0, 300}}, &S::height, false},
      {"视线高度 0.29", {{500, 500, 0, 0, 290}}, &S::height, true},
    }},
    // GB/T 12898 三等 DS3: 75 m, 2.0 m, 5.0 m.
    {LevelStandard::Gb12898, LevelGrade::Third, {
      {"视距差 2.0", {{520, 500}}, &S::d, false},
      {"视距差 2.1", {{521, 500}}, &S::d, true},
      {"累积差 5.0", {{520, 500}, {520, 500}, {510, 500}}, &S::sumD, false},
      {"累积差 5.1", {{520, 500}, {520, 500}, {511, 500}}, &S::sumD, true},
    }},
};

TEST(DoubleFaceLimits, AtTheLimitWithinPastItOver) {
  for (const LimitGroup& g : kDoubleFace)
    for (const LimitCase& c : g.cases) {
      SCOPED_TRACE(std::string(levelStandardKey(g.standard)) + " " +
                   levelGradeLimits(g.grade).name + " " + c.what);
      const BookReport r = judged(doubleFaceBook(c.stations), g.grade, g.standard);
      const auto& check = r.checks.back().*c.field;
      ASSERT_TRUE(check.has_value());
      EXPECT_EQ(check->over(), c.over);
    }
}

constexpr LevelStandard kGb50026 = LevelStandard::Gb50026;
constexpr LevelStandard kGb12898 = LevelStandard::Gb12898;  // 二等: GB/T 12897-2006

struct DigitalCase {
  const char* what;
  LevelStandard standard;
  DigitalStation station;
  Field field;
  bool over;
};

// 二等 with a digital level: GB 50026-2020 table 4.2.5 and GB/T 12897-2006.
const DigitalCase kDigital[] = {
    {"50026 视距差 1.50", kGb50026, {"31.50", "30.00", "1.50000", "1.50010", "1.40000", "1.40010"}, &S::d, false},
    {"50026 视距差 1.51", kGb50026, {"31.51", "30.00", "1.50000", "1.50010", "1.40000", "1.40010"}, &S::d, true},
    {"50026 视线 50.00", kGb50026, {"50.00", "49.50", "1.50000", "1.50010", "1.40000", "1.40010"}, &S::length, false},
    {"50026 视线 50.01", kGb50026, {"50.01", "49.50", "1.50000", "1.50010", "1.40000", "1.40010"}, &S::length, true},
    // 336.67 − 335.97 mm is past 0.70 in doubles; at the book's 0.01 mm, 0.70.
    {"50026 高差之差 0.70", kGb50026, {"30.00", "30.00", "1.57123", "1.57116", "1.23456", "1.23519"}, &S::dhDiff, false},
    {"50026 高差之差 0.71", kGb50026, {"30.00", "30.00", "1.57123", "1.57116", "1.23456", "1.23520"}, &S::dhDiff, true},
    {"50026 视线高度 0.55", kGb50026, {"30.00", "30.00", "1.50000", "1.50010", "0.55000", "0.55010"}, &S::height, false},
    {"50026 视线高度 0.54", kGb50026, {"30.00", "30.00", "1.50000", "1.50010", "0.54000", "0.54010"}, &S::height, true},
    {"12897 高差之差 0.60", kGb12898, {"30.00", "30.00", "1.50000", "1.50030", "1.40000", "1.40090"}, &S::dhDiff, false},
    {"12897 高差之差 0.61", kGb12898, {"30.00", "30.00", "1.50000", "1.50030", "1.40000", "1.40091"}, &S::dhDiff, true},
    {"12897 读数差 0.40", kGb12898, {"30.00", "30.00", "1.50000", "1.50040", "1.40000", "1.40040"}, &S::kbr, false},
    {"12897 读数差 0.41", kGb12898, {"30.00", "30.00", "1.50000", "1.50041", "1.40000", "1.40041"}, &S::kbr, true},
    {"12897 最短视线 3.00", kGb12898, {"3.00", "3.50", "1.50000", "1.50010", "1.40000", "1.40010"}, &S::length, false},
    {"12897 最短视线 2.99", kGb12898, {"2.99", "3.50", "1.50000", "1.50010", "1.40000", "1.40010"}, &S::length, true},
};

TEST(DigitalLimits, AtTheLimitWithinPastItOver) {
  for (const DigitalCase& c : kDigital) {
    SCOPED_TRACE(c.what);
    const BookReport r = judged(digitalBook({c.station}), LevelGrade::Second, c.standard);
    const auto& check = r.checks.back().*c.field;
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->over(), c.over);
  }
}

TEST(DigitalLimits, DifferencesOfReadingsCarryNoBinaryRemainder) {
  // 336.67 − 335.97 in doubles is 0.7000000000000455 mm; the book's
  // readings are to 0.01 mm, and so is the cell, exactly at its limit.
  EXPECT_GT((1571.23 - 1234.56) - (1571.16 - 1235.19), 0.7);
  const BookReport r =
      judged(digitalBook({kDigital[4].station}), LevelGrade::Second, LevelStandard::Gb50026);
  EXPECT_EQ(r.shown.millimetres, 2);
  EXPECT_EQ(r.cells[0].dhDiff, 0.7);
  EXPECT_EQ(r.cells[0].dh, 336.32);
  EXPECT_FALSE(r.checks[0].dhDiff->over());
}

TEST(LimitsOfTheStandards, WhatEachTableLacks) {
  // GB/T 12898 asks only that all three hairs be read: no height judged.
  const BookReport strict =
      judged(doubleFaceBook({{500, 500, 0, 0, 10}}), LevelGrade::Fourth, LevelStandard::Gb12898);
  EXPECT_FALSE(strict.checks[0].height.has_value());
  // 五等 of GB 50026 asks only that the sights be nearly equal.
  const BookReport fifth =
      judged(doubleFaceBook({{900, 500}}), LevelGrade::Fifth, LevelStandard::Gb50026);
  EXPECT_FALSE(fifth.checks[0].d.has_value());
  EXPECT_FALSE(fifth.over());
  // GB/T 12898 has no 五等; 二等 is not read on double-face staffs.
  auto refusal = [](std::optional<LevelGrade> g, std::optional<LevelStandard> s) {
    BookRead read = readLevelBook(doubleFaceBook({{500, 500}}));
    return buildBookReport(std::move(*read.book), g, s).problem;
  };
  EXPECT_NE(refusal(LevelGrade::Fifth, LevelStandard::Gb12898).find("没有五等"), std::string::npos);
  EXPECT_NE(refusal(LevelGrade::Second, LevelStandard::Gb50026).find("二等水准不用"),
            std::string::npos);
}

TEST(LimitsOfTheStandards, GradeAndStandardFromTheBookUnlessAsked) {
  const std::string book = doubleFaceBook({{531, 500}}, "#grade=三等\n#standard=GB/T 12898\n");
  const BookReport fromBook = judged(book);
  EXPECT_EQ(fromBook.grade, LevelGrade::Third);
  EXPECT_EQ(fromBook.standard, LevelStandard::Gb12898);
  EXPECT_FALSE(fromBook.gradeAssumed);
  const BookReport asked = judged(book, LevelGrade::Fourth, LevelStandard::Gb50026);
  EXPECT_EQ(asked.grade, LevelGrade::Fourth);
  EXPECT_FALSE(asked.checks[0].d->over());  // 3.1 m within GB 50026 四等's 5 m
  const BookReport assumed = judged(doubleFaceBook({{500, 500}}));
  EXPECT_EQ(assumed.grade, LevelGrade::Fourth);
  EXPECT_TRUE(assumed.gradeAssumed);
  EXPECT_NE(assumed.heldTo().find("未指定等级"), std::string::npos);
}

}  // namespace
}  // namespace kestavo::levelbook
