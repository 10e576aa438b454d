// The book as the phone and the desktop enter it: the observing order and
// Enter's walk through it, each cell in view once its readings are typed,
// a station over its limit marked before its faces are read, the next
// station begun from the last, the book kept and restored, and the
// sections handed to the level network.
#include "levelbook/book_entry.h"

#include <gtest/gtest.h>

#include "book_fixtures.h"

namespace kestavo::levelbook {
namespace {

using F = BookField;

TEST(BookEntryOrder, EachGradesObservingOrderAndEntersWalkThroughIt) {
  EXPECT_EQ(observingOrderName(LevelGrade::Fourth, BookKind::DoubleFace), "后—后—前—前");
  EXPECT_EQ(observingOrderName(LevelGrade::Third, BookKind::DoubleFace), "后—前—前—后");
  const std::vector<F> fourth = {F::BackUpper,  F::BackLower,  F::BackBlack,  F::BackRed,
                                 F::FrontUpper, F::FrontLower, F::FrontBlack, F::FrontRed};
  const std::vector<F> third = {F::BackUpper,  F::BackLower,  F::BackBlack, F::FrontUpper,
                                F::FrontLower, F::FrontBlack, F::FrontRed,  F::BackRed};
  EXPECT_EQ(observingOrder(LevelGrade::Fourth, BookKind::DoubleFace), fourth);
  EXPECT_EQ(observingOrder(LevelGrade::Third, BookKind::DoubleFace), third);
  const BookEntry entry(BookKind::DoubleFace, LevelGrade::Third);
  std::vector<F> walked = {F::Back};
  for (auto f = entry.next(0, F::Back); f; f = entry.next(0, *f)) walked.push_back(*f);
  std::vector<F> expected = {F::Back, F::Front, F::BackK};
  expected.insert(expected.end(), third.begin(), third.end());
  EXPECT_EQ(walked, expected);
}

// Station 1 of the student's book typed in 四等's order under GB/T 12898.
TEST(BookEntryView, CellsAppearAsTheirReadingsAreTypedAndAnOverLimitAtOnce) {
  BookEntry entry(BookKind::DoubleFace, LevelGrade::Fourth, LevelStandard::Gb12898);
  entry.type(0, F::Back, "A");
  entry.type(0, F::Front, "ZD1");
  entry.type(0, F::BackK, "4687");
  auto labels = [&] {
    std::vector<std::string> out;
    for (const ShownCell& c : entry.view(0).cells) out.push_back(c.label + " " + c.text);
    return out;
  };
  entry.type(0, F::BackUpper, "1798");
  EXPECT_TRUE(labels().empty());
  entry.type(0, F::BackLower, "2048");
  EXPECT_EQ(labels(), std::vector<std::string>{"后距 25.0"});
  entry.type(0, F::BackBlack, "1922");
  entry.type(0, F::BackRed, "6605");
  EXPECT_EQ(labels(), (std::vector<std::string>{"后距 25.0", "后尺 K+黑−红 +4"}));
  entry.type(0, F::FrontUpper, "1592");
  entry.type(0, F::FrontLower, "1805");
  // The 视距差 of 3.7 m is over GB/T 12898's 3 m before a face of the
  // fore staff is read: the station is marked at once.
  StationView v = entry.view(0);
  EXPECT_TRUE(v.over);
  EXPECT_EQ(v.advice, "重测本站：视距差超限");
  ASSERT_GE(v.checks.size(), 3u);
  EXPECT_EQ(v.checks[1].text, "视距差 +3.7 m 超限");
  entry.type(0, F::FrontBlack, "1697");
  entry.type(0, F::FrontRed, "6485");
  v = entry.view(0);
  EXPECT_TRUE(v.complete);
  EXPECT_EQ(labels(),
            (std::vector<std::string>{"后距 25.0", "前距 21.3", "视距差 d +3.7", "Σd +3.7",
                                      "后尺 K+黑−红 +4", "前尺 K+黑−红 -1", "黑面高差 +0.225",
                                      "红面高差 +0.120", "高差之差 +5", "高差中数 +0.2225"}));
  EXPECT_EQ(v.advice, "重测本站：视距差、黑红面读数差超限");
  // An unreadable reading shows nothing that needs it, and says why.
  entry.type(0, F::FrontRed, "64x5");
  v = entry.view(0);
  EXPECT_FALSE(v.complete);
  EXPECT_EQ(v.problem, "前尺红面“64x5”不是读数");
  for (const ShownCell& c : v.cells) EXPECT_NE(c.label, "高差中数");
}

TEST(BookEntryBook, NextStationKeptRestoredAndHandedToTheLevelNetwork) {
  BookEntry entry(BookKind::DoubleFace, LevelGrade::Fourth);
  const std::vector<std::string> rows[] = {
      {"A", "ZD1", "1798", "2048", "1592", "1805", "1922", "6605", "1697", "6485", "4687"},
      {"", "ZD2", "5597", "5861", "2008", "2293", "943", "5730", "2051", "6738", ""},
      {"", "B", "540", "931", "2421", "2872", "735", "5421", "2648", "7430", ""}};
  const F fields[] = {F::Back,       F::Front,      F::BackUpper, F::BackLower,
                      F::FrontUpper, F::FrontLower, F::BackBlack, F::BackRed,
                      F::FrontBlack, F::FrontRed,   F::BackK};
  for (std::size_t s = 0; s < 3; ++s)
    for (std::size_t k = 0; k < 11; ++k)
      if (!rows[s][k].empty()) entry.type(s, fields[k], rows[s][k]);
  // A new station starts at the last one's fore point, with the other staff.
  EXPECT_EQ(entry.typed(1, F::Back), "ZD1");
  EXPECT_EQ(entry.typed(1, F::BackK), "4787");
  EXPECT_EQ(entry.typed(2, F::BackK), "4687");
  // Σd runs over the stations before.
  EXPECT_EQ(entry.view(2).cells[3].text, "-4.4");

  const BookEntry::LevelFile file = entry.levelFile();
  ASSERT_TRUE(file.problem.empty()) << file.problem;
  // 222.5 − 1108 − 1911 mm over 185.4 m of sights.
  EXPECT_NE(file.text.find("A,B,-2.7965,0.1854"), std::string::npos) << file.text;

  // Kept with a station half typed, and restored whole.
  entry.type(3, F::Front, "TP9");
  entry.type(3, F::BackUpper, "1500");
  BookEntry restored;
  ASSERT_FALSE(restored.restore(entry.keptText()));
  EXPECT_EQ(restored.stations(), 4u);
  EXPECT_EQ(restored.typed(3, F::BackUpper), "1500");
  EXPECT_EQ(restored.typed(3, F::Back), "B");
  EXPECT_EQ(restored.grade(), LevelGrade::Fourth);
  EXPECT_EQ(restored.keptText(), entry.keptText());
  // The half-typed station is left out of the sections.
  EXPECT_EQ(restored.levelFile().text, file.text);
  EXPECT_TRUE(restored.restore("garbage\n1,2\n").has_value());
  EXPECT_EQ(restored.stations(), 4u);  // a refused text changes nothing

  const BookEntry empty;
  EXPECT_FALSE(empty.levelFile().problem.empty());
}

}  // namespace
}  // namespace kestavo::levelbook
