// The book's file read by the job file's rules and refused with its line
// and column; the sections, loops and forward and back pairs it sums
// into; the levelling file written from them.
#include <gtest/gtest.h>

#include <cmath>

#include "book_fixtures.h"
#include "job/text_encoding.h"
#include "levelbook/book_output.h"
#include "levelling/level_file.h"

namespace kestavo::levelbook {
namespace {

using test::doubleFaceBook;
using test::judged;
using test::kStudentBook;

constexpr const char* kHeader =
    "station,back,front,back_upper,back_lower,front_upper,front_lower,back_black,back_red,front_"
    "black,front_red,back_K\n";

TEST(BookFile, ReadingsInMetresOrMillimetres) {
  const std::pair<const char*, double> cases[] = {
      {"1571", 1571}, {"0363", 363},        {"1.571", 1571}, {"1.5", 1500},
      {"0.36", 360},  {"1.57123", 1571.23}, {"4.787", 4787}};
  for (const auto& [text, mm] : cases) EXPECT_EQ(readingMm(text), mm) << text;
  for (const char* bad : {"", ".", "1.5.7", "-1.571", "1,571", "1e3", "１５７１"})
    EXPECT_FALSE(readingMm(bad)) << bad;
  // The same station typed in metres gives the same cells.
  const BookReport mm =
      judged(std::string(kHeader) + "1,BM1,BM2,1571,1197,0739,0363,1384,6171,0551,5239,4787\n");
  const BookReport m = judged(std::string(kHeader) +
                              "1,BM1,BM2,1.571,1.197,0.739,0.363,1.384,6.171,0.551,5.239,4.787\n");
  EXPECT_EQ(mm.cells[0].dh, m.cells[0].dh);
  EXPECT_EQ(mm.cells[0].backDist, 37.4);
  EXPECT_EQ(m.cells[0].d, -0.2);
}

TEST(BookFile, ColumnsInAnyOrderGb18030AndTheFormulaGuard) {
  const std::string reordered =
      "back_K,front_red,front_black,back_red,back_black,front_lower,front_upper,back_lower,back_"
      "upper,front,back,"
      "station,remark\n4787,5239,0551,6171,1384,0363,0739,1197,1571,'=东山,'+西岭,1,晴\n";
  const BookReport r = judged(reordered);
  EXPECT_EQ(r.book.stations[0].back, "+西岭");
  EXPECT_EQ(r.book.stations[0].front, "=东山");
  EXPECT_EQ(r.cells[0].dhBlack, 833);
  // Written back with a byte-order mark, CRLF, the names guarded; read
  // back the same; and the same book in GB18030.
  const std::string written = writeLevelBook(r.book);
  EXPECT_TRUE(written.starts_with("\xEF\xBB\xBF"));
  EXPECT_NE(written.find("'=东山"), std::string::npos);
  EXPECT_NE(written.find("\r\n"), std::string::npos);
  const BookReport again = judged(written);
  EXPECT_EQ(again.book.stations[0].front, "=东山");
  EXPECT_EQ(again.cells[0].dh, r.cells[0].dh);
  if (const auto gb = utf8ToGb18030(written.substr(3))) {
    EXPECT_EQ(judged(*gb).book.stations[0].back, "+西岭");
  }
}

TEST(BookFile, DetailsAmongTheLinesKeepTheLineNumbers) {
  const std::string book = "#project=东山水准\n#grade=三等\n#turning=P7、P8\n#known=BM1,100.000\n" +
                           std::string(kHeader) +
                           "1,BM1,P7,1571,1197,0739,0363,1384,6171,0551,5239,4787\n" +
                           "2,P7,BM2,1.5x,1197,0739,0363,1384,6171,0551,5239,4687\n";
  const BookRead read = readLevelBook(book);
  ASSERT_FALSE(read.book);
  EXPECT_EQ(
      read.problem,
      "第 7 行第 4 列（back_upper）“1.5x”不是读数（米，如 1.571；或毫米，如 1571），没有打开。");
}

TEST(BookFile, RefusedWithItsLineAndColumn) {
  const std::string good = "1,BM1,TP1,1571,1197,0739,0363,1384,6171,0551,5239,4787\n";
  const std::pair<std::string, std::string> cases[] = {
      {std::string(kHeader) + good + "2,TP1,BM2,1571,,0739,0363,1384,6171,0551,5239,4687\n",
       "第 3 行第 5 列（back_lower）“”是空的"},
      {std::string(kHeader) + good + "2,TP1,BM2,1571,1197,0739,0363,1384,6171,0551,5239,4700\n",
       "第 3 行第 12 列（back_K）“4700”不是尺常数"},
      {std::string(kHeader) + good + "2,TP1,BM2,1571,1197,0739,0363,1384,16171,0551,5239,4687\n",
       "第 3 行第 9 列（back_red）“16171”大于 10 米"},
      {std::string(kHeader) + good + "2,TP1,,1571,1197,0739,0363,1384,6171,0551,5239,4687\n",
       "第 3 行第 3 列（front）“”缺少前视点名"},
      {std::string(kHeader) + good + "2,TP1,TP1,1571,1197,0739,0363,1384,6171,0551,5239,4687\n",
       "第 3 行第 3 列（front）“TP1”与后视点相同"},
      {std::string(kHeader) + good + "2,\"B,M\",BM2,1571,1197,0739,0363,1384,6171,0551,5239,4687\n",
       "第 3 行第 2 列（back）“B,M”含逗号"},
      // A chain of turning points broken, and a section begun at one.
      {std::string(kHeader) + good + "2,TP2,BM2,1571,1197,0739,0363,1384,6171,0551,5239,4687\n",
       "第 3 行：后视点“TP2”不是上一站的前视点（转点“TP1”）"},
      {std::string(kHeader) + "1,ZD3,BM2,1571,1197,0739,0363,1384,6171,0551,5239,4787\n",
       "第 2 行：测段从转点“ZD3”起测"},
      {std::string(kHeader) + good + "2,TP1,BM2,1571,1197,0739,0363,1384,6171,0551,5239\n",
       "第 3 行有 11 个值，标题行有 12 列"},
      {"station,back,front,back_upper,back_lower,front_upper,front_lower,back_black,back_red,front_"
       "black,front_red\n" +
           good,
       "第 1 行（标题行）缺少列“back_K”"},
      {"station,back,front,back_1,back_2,front_1,front_2,back_dist,front_dist\n1,BM1,BM2,1.5,1.5,1."
       "4,1.4,30m,30\n",
       "第 2 行第 8 列（back_dist）“30m”不是视距（米）"},
      {"#grade=六等\n" + std::string(kHeader) + good, "#grade=六等"},
      {"#known=BM1\n" + std::string(kHeader) + good, "#known=BM1"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(expected);
    BookRead read = readLevelBook(text);
    std::string problem = read.problem;
    if (read.book)
      problem = buildBookReport(std::move(*read.book), std::nullopt, std::nullopt).problem;
    EXPECT_NE(problem.find(expected), std::string::npos) << problem;
  }
}

// BM1 → TP1 → P1 → TP2 → BM1 → P2 → BM1: two sections to P1 and back
// by another way, then P2 forward and back, and a loop on BM1 through
// turning points.
std::string network() {
  auto row = [](int n, const char* back, const char* front, int backBlack, int frontBlack,
                int backK) {
    // Sights of 40.0 m and 38.0 m, both faces agreeing.
    const int backRed = backBlack + backK, frontRed = frontBlack + 9474 - backK;
    return std::to_string(n) + "," + back + "," + front + ",1200,1600,1300,1680," +
           std::to_string(backBlack) + "," + std::to_string(backRed) + "," +
           std::to_string(frontBlack) + "," + std::to_string(frontRed) + "," +
           std::to_string(backK) + "\n";
  };
  return std::string("#known=BM1,50.000\n") + kHeader + row(1, "BM1", "TP1", 1500, 1200, 4687) +
         row(2, "TP1", "P1", 1600, 1100, 4787) + row(3, "P1", "TP2", 1100, 1500, 4687) +
         row(4, "TP2", "BM1", 1200, 1403, 4787) + row(5, "BM1", "P2", 1500, 1000, 4687) +
         row(6, "P2", "BM1", 1000, 1504, 4787) + row(7, "BM1", "TP3", 1500, 1000, 4687) +
         row(8, "TP3", "BM1", 1000, 1503, 4787) + row(9, "BM1", "ZD4", 1400, 1200, 4687);
}

TEST(Sections, ForwardAndBackPairsLoopsAndAnUnfinishedTail) {
  const BookReport r = judged(network(), LevelGrade::Fourth, LevelStandard::Gb12898);
  const auto& s = r.sections.sections;
  ASSERT_EQ(s.size(), 5u);
  const std::pair<const char*, const char*> ends[] = {
      {"BM1", "P1"}, {"P1", "BM1"}, {"BM1", "P2"}, {"P2", "BM1"}, {"BM1", "BM1"}};
  const double dh[] = {300 + 500, -400 - 203, 500, -504,
                       500 - 503};  // mm, worked from the black faces
  for (std::size_t j = 0; j < s.size(); ++j) {
    EXPECT_EQ(s[j].from, ends[j].first);
    EXPECT_EQ(s[j].to, ends[j].second);
    EXPECT_EQ(s[j].dh, dh[j]);
  }
  EXPECT_EQ(s[0].stations, 2);
  EXPECT_DOUBLE_EQ(s[0].km, 2 * (40.0 + 38.0) / 1000);
  // 往返: h往 + h返 against GB/T 12898's ±20√K for 四等, K the mean length.
  ASSERT_EQ(r.sections.pairs.size(), 2u);
  EXPECT_EQ(r.sections.pairs[0].difference, 800 - 603);
  EXPECT_TRUE(r.sections.pairs[0].over());
  EXPECT_EQ(r.sections.pairs[1].difference, -4);
  EXPECT_EQ(*r.sections.pairs[1].limit, std::round(20 * std::sqrt(0.078) * 10) / 10);  // 5.6 mm
  EXPECT_FALSE(r.sections.pairs[1].over());
  ASSERT_EQ(r.sections.loops.size(), 1u);
  EXPECT_EQ(r.sections.loops[0].W, -3);
  EXPECT_FALSE(r.sections.loops[0].over());
  EXPECT_EQ(r.sections.unfinished, "第 9–9 站止于转点“ZD4”，未到水准点，不成测段");
}

TEST(Sections, LevellingFileThatKestavoLevelReads) {
  const BookReport r = judged(network(), LevelGrade::Fourth, LevelStandard::Gb12898);
  for (RouteSize by : {RouteSize::Kilometres, RouteSize::Stations}) {
    const std::string file = bookLevelFile(r, by);
    const level::LevelFileRead read = level::readLevelFile(file);
    ASSERT_TRUE(read.network) << read.problem << "\n" << file;
    const auto& net = *read.network;
    EXPECT_EQ(net.apriori.by, by);
    ASSERT_EQ(net.benchmarks.size(), 1u);
    EXPECT_EQ(net.benchmarks[0].height, 50.0);
    // The two pairs as their means; the loop left out.
    ASSERT_EQ(net.lines.size(), 2u);
    EXPECT_EQ(net.lines[0].from, "BM1");
    EXPECT_EQ(net.lines[0].to, "P1");
    EXPECT_DOUBLE_EQ(net.lines[0].dh, (0.800 + 0.603) / 2);
    EXPECT_DOUBLE_EQ(net.lines[1].dh, (0.500 + 0.504) / 2);
    EXPECT_DOUBLE_EQ(net.lines[0].size, by == RouteSize::Kilometres ? 0.156 : 2);
  }
  // Without its benchmarks' heights the file says what to add.
  const BookReport student = judged(kStudentBook, LevelGrade::Fourth);
  const std::string file = bookLevelFile(student, RouteSize::Kilometres);
  EXPECT_NE(file.find("A,B,-2.0795,0.7535"), std::string::npos) << file;
  EXPECT_NE(file.find("#known="), std::string::npos);
  EXPECT_FALSE(level::readLevelFile(file).network);
}

TEST(Sections, TurningPointsByNameAndByList) {
  BookDetails d;
  d.turning = {"P7"};
  for (const char* name : {"TP1", "tp12", "ZD3", "zd", "P7"})
    EXPECT_TRUE(isTurningPoint(d, name)) << name;
  for (const char* name : {"BM1", "P8", "T1", "Z", "A"})
    EXPECT_FALSE(isTurningPoint(d, name)) << name;
}

}  // namespace
}  // namespace kestavo::levelbook
