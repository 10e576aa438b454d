// Every computed cell of a published student's 四等 book against the cells
// the book's own recorder worked by hand, the page's sums against sums
// worked here from the readings, and the book's one slip (a running Σd
// that lost its sign at station 3) caught.
#include <gtest/gtest.h>

#include <cmath>

#include "book_fixtures.h"
#include "levelbook/book_output.h"

namespace kestavo::levelbook {
namespace {

using test::judged;
using test::kStudentBook;

// The cells as the recorder wrote them (m, and mm where the book writes
// mm); the book writes the mean height difference in mm (−1108 for
// −1.108 m). NaN where the page leaves the cell blank.
struct WrittenStation {
  double backDist, frontDist, d;
  double backKbr, frontKbr;
  double dhBlack, dhRed, dhDiff;  // mm
  double dh;                      // mm
};
const double kBlank = std::nan("");
const WrittenStation kWritten[] = {
    {25.0, 21.3, 3.7, 4, -1, 225, 120, 5, kBlank},
    {26.4, 28.5, -2.1, 0, 0, -1108, -1008, 0, -1108},
    {39.1, 45.1, -6.0, 1, 5, -1913, -2009, -4, -1911},
    {34.8, 18.2, 16.6, -5, -7, 352, 450, 2, 351},
    {51.1, 51.9, -0.8, 2, -4, -115, -221, 6, -118},
    {61.1, 62.5, -1.4, 0, -2, -565, -467, 2, -566},
    {50.6, 44.8, 5.8, 4, 0, 387, 283, 4, 385},
    {42.4, 46.9, -4.5, 1, 2, -247, -146, -1, kBlank},
    {61.5, 42.3, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank},
};
// The book's Σd column: from station 3 on it carries +4.4 where the sum is
// 1.6 − 6.0 = −4.4.
const double kWrittenSumD[] = {3.7, 1.6, 4.4, 21.0, 20.2, 18.8, 24.6, 20.1};

TEST(StudentBook, EveryCellAsTheRecorderWorkedIt) {
  const BookReport r = judged(kStudentBook, LevelGrade::Fourth);
  ASSERT_EQ(r.cells.size(), 9u);
  for (std::size_t i = 0; i < std::size(kWritten); ++i) {
    SCOPED_TRACE("第 " + std::to_string(i + 1) + " 站");
    const WrittenStation& w = kWritten[i];
    const StationCells& c = r.cells[i];
    auto same = [](double written, double computed) {
      if (!std::isnan(written)) {
        EXPECT_EQ(written, computed);
      }
    };
    same(w.backDist, c.backDist);
    same(w.frontDist, c.frontDist);
    same(w.d, c.d);
    same(w.backKbr, c.backKbr);
    same(w.frontKbr, c.frontKbr);
    same(w.dhBlack, c.dhBlack);
    same(w.dhRed, c.dhRed);
    same(w.dhDiff, c.dhDiff);
    same(w.dh, c.dh);
  }
}

TEST(StudentBook, CellsTheRecorderLeftBlankFromTheBooksOwnFaces) {
  // The mean where the page is blank, from the recorder's black and red
  // differences and the staffs' constants (K后 − K前 = −100 mm at odd
  // stations, +100 at even ones).
  const BookReport r = judged(kStudentBook, LevelGrade::Fourth);
  EXPECT_EQ(r.cells[0].dh, (225 + (120 + 100)) / 2.0);    // 222.5 mm
  EXPECT_EQ(r.cells[7].dh, (-247 + (-146 - 100)) / 2.0);  // −246.5 mm
  // Station 9 from its readings, worked by hand: 1918 − 1005 = 913,
  // 6605 − 5795 = 810, 913 − (810 + 100) = 3, (913 + 910) / 2 = 911.5.
  EXPECT_EQ(r.cells[8].dhBlack, 913);
  EXPECT_EQ(r.cells[8].dhRed, 810);
  EXPECT_EQ(r.cells[8].dhDiff, 3);
  EXPECT_EQ(r.cells[8].dh, 911.5);
  EXPECT_EQ(r.cells[8].d, 19.2);
}

TEST(StudentBook, RunningSumOfTheSightDifferencesWhereTheBookSlipped) {
  const BookReport r = judged(kStudentBook, LevelGrade::Fourth);
  double sum = 0;  // in tenths of a metre, as the book's d are written
  for (std::size_t i = 0; i < std::size(kWrittenSumD); ++i) {
    sum += std::round(kWritten[i].d * 10);
    EXPECT_DOUBLE_EQ(r.cells[i].sumD, sum / 10) << "第 " << i + 1 << " 站";
    // The first two agree with the book; from the third on the book's is
    // 8.8 m too large (its −4.4 written +4.4).
    EXPECT_NEAR(kWrittenSumD[i] - r.cells[i].sumD, i < 2 ? 0.0 : 8.8, 1e-9)
        << "第 " << i + 1 << " 站";
  }
  EXPECT_EQ(r.cells[2].sumD, -4.4);
}

TEST(StudentBook, PageSumsAgreeWithTheReadings) {
  const BookReport r = judged(kStudentBook, LevelGrade::Fourth);
  // Σ后距 and Σ前距 from the intercepts (mm, ×100 → mm of sight).
  const int backIntercepts[] = {250, 264, 391, 348, 511, 611, 506, 424, 615};
  const int frontIntercepts[] = {213, 285, 451, 182, 519, 625, 448, 469, 423};
  int back = 0, front = 0;
  for (int i = 0; i < 9; ++i) back += backIntercepts[i], front += frontIntercepts[i];
  EXPECT_EQ(r.sums.backDist, back / 10.0);    // 392.0 m
  EXPECT_EQ(r.sums.frontDist, front / 10.0);  // 361.5 m
  EXPECT_DOUBLE_EQ(r.sums.lastSumD, r.sums.backDist - r.sums.frontDist);
  // Σ(后视) − Σ(前视) = 2Σ高差中数 + Σ(K后 − K前): five stations at −100,
  // four at +100.
  EXPECT_EQ(r.sums.constants, -100);
  EXPECT_EQ(r.sums.backReadings - r.sums.frontReadings, 2 * r.sums.dh + r.sums.constants);
  // Σ高差中数 from the recorder's means and the two worked above.
  EXPECT_EQ(r.sums.dh, 222.5 - 1108 - 1911 + 351 - 118 - 566 + 385 - 246.5 + 911.5);
}

TEST(StudentBook, OneSectionFromAToBThroughTheTurningPoints) {
  const BookReport r = judged(kStudentBook, LevelGrade::Fourth);
  ASSERT_EQ(r.sections.sections.size(), 1u);
  const Section& s = r.sections.sections[0];
  EXPECT_EQ(s.from, "A");
  EXPECT_EQ(s.to, "B");
  EXPECT_EQ(s.stations, 9);
  EXPECT_EQ(s.dh, r.sums.dh);
  EXPECT_DOUBLE_EQ(s.km, (392.0 + 361.5) / 1000);
  EXPECT_TRUE(r.sections.unfinished.empty());
}

// The 3 m 视距差 of GB/T 12898 against GB 50026's 5 m: stations 1 (3.7 m)
// and 8 (−4.5 m) are over the one and within the other; 3, 4, 7 and 9 are
// over both.
TEST(StudentBook, SightDifferencesOverGbt12898ButWithinGb50026) {
  const BookReport strict = judged(kStudentBook, LevelGrade::Fourth, LevelStandard::Gb12898);
  const BookReport engineering = judged(kStudentBook, LevelGrade::Fourth, LevelStandard::Gb50026);
  const bool overStrict[] = {true, false, true, true, false, false, true, true, true};
  const bool overEngineering[] = {false, false, true, true, false, false, true, false, true};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(strict.checks[i].d->over(), overStrict[i]) << "第 " << i + 1 << " 站";
    EXPECT_EQ(engineering.checks[i].d->over(), overEngineering[i]) << "第 " << i + 1 << " 站";
  }
  // The findings name the station and what to do.
  bool named = false;
  for (const std::string& f : strict.findings())
    named = named || (f.starts_with("第 1 站（A→ZD1）") &&
                      f.find("视距差 +3.7 m 超限（限差 3.0 m）") != std::string::npos &&
                      f.ends_with("重测本站"));
  EXPECT_TRUE(named);
  // Station 6's Σd is 10.0 m by the true sum, exactly the 四等 limit:
  // within. Station 1's 高差之差 of 5 mm is exactly the limit: within;
  // its back staff's K+黑−红 of 4 mm is over 3.
  EXPECT_EQ(strict.cells[5].sumD, 10.0);
  EXPECT_FALSE(strict.checks[5].sumD->over());
  EXPECT_FALSE(strict.checks[0].dhDiff->over());
  EXPECT_TRUE(strict.checks[0].kbr->over());
  EXPECT_TRUE(strict.over());
}

TEST(StudentBook, CsvCarriesTheComputedValues) {
  const BookReport r = judged(kStudentBook, LevelGrade::Fourth, LevelStandard::Gb12898);
  std::map<std::string, std::string> rows;
  for (const ReportQuantity& q : bookQuantities(r)) rows[q.key] = q.value;
  EXPECT_EQ(rows["st.1.back_dist"], "25");
  EXPECT_EQ(rows["st.3.sum_d"], "-4.4");
  EXPECT_EQ(rows["st.1.dh"], "0.2225");
  EXPECT_EQ(rows["st.8.dh"], "-0.2465");
  EXPECT_EQ(rows["st.2.dh_black"], "-1.108");
  EXPECT_EQ(rows["check.st.1.d"], "超限");
  EXPECT_EQ(rows["check.st.1.dh_diff"], "合格");
  EXPECT_EQ(rows["check.st.6.sum_d"], "合格");
  EXPECT_EQ(rows.count("check.st.1.height"),
            0u);  // GB/T 12898 asks only that all three hairs be read
  EXPECT_EQ(rows["section.1.from"], "A");
  EXPECT_EQ(rows["section.1.n"], "9");
  EXPECT_EQ(rows["section.1.L"], "0.7535");
}

}  // namespace
}  // namespace kestavo::levelbook
