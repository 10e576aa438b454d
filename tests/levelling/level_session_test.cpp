// The level network's session: the tables and the file's text follow each
// other, unusable cells are marked with their reason, a refused file or a
// declined question changes nothing, the calculation's CSV is the one
// kestavo-level writes for the same file, results are marked once the
// tables change, and a kept copy comes back (or is refused whole).
#include "levelling/level_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace kestavo::level {
namespace {

// A connecting route BM1 → P1 → P2 → BM2 by km, with a loop closure of
// 1.2345 + 2.1 + 1.67 − 5 = +4.5 mm.
const std::string kRoute =
    "#project=东山水准\n"
    "2,L\n"
    "BM1,100.000\n"
    "BM2,105.000\n"
    "BM1,P1,1.2345,1.2\n"
    "P1,P2,2.1000,0.8\n"
    "P2,BM2,1.6700,1.5\n";

TEST(LevelSessionText, TablesFollowTheTextAndTheTextTheTables) {
  LevelSession session;
  session.editText(kRoute);
  EXPECT_EQ(session.text(), kRoute);
  const LevelCells& cells = session.cells();
  EXPECT_EQ(cells.apriori, (std::array<std::string, 2>{"2", "L"}));
  ASSERT_EQ(cells.benchmarks.size(), 2u);
  EXPECT_EQ(cells.benchmarks[0], (std::array<std::string, 2>{"BM1", "100.000"}));
  ASSERT_EQ(cells.lines.size(), 3u);
  EXPECT_EQ(cells.lines[1], (std::array<std::string, 4>{"P1", "P2", "2.1000", "0.8"}));
  EXPECT_EQ(levelCellsText(cells), kRoute);

  session.editLine(3, kFrom, "P2");
  session.editLine(3, kTo, "BM1");
  session.editLine(3, kDh, "-3.3345");
  session.editLine(3, kSize, "2.0");
  EXPECT_TRUE(session.text().ends_with("P2,BM2,1.6700,1.5\nP2,BM1,-3.3345,2.0\n"));
  EXPECT_TRUE(session.marks().empty());
}

TEST(LevelSessionMarks, EachUnusableCellIsMarkedWithItsReason) {
  struct Case {
    const char* text;
    LevelPlace place;
    const char* reason;
  };
  const Case cases[] = {
      {"0\nBM1,10\nBM1,P1,1,1\n", {LevelPart::APriori, 0, 0}, "应大于 0"},
      {"2,k\nBM1,10\nBM1,P1,1,1\n", {LevelPart::APriori, 0, 1}, "不是 L"},
      {"2\nBM1,1O\nBM1,P1,1,1\n", {LevelPart::Benchmark, 0, 1}, "“1O”不是数"},
      {"2\nBM1,10\nBM1,P1,x,1\n", {LevelPart::Line, 0, kDh}, "“x”不是数"},
      {"2\nBM1,10\nBM1,P1,1,0\n", {LevelPart::Line, 0, kSize}, "应大于 0"},
      {"2\nBM1,10\nBM1,P1,1\n", {LevelPart::Line, 0, kSize}, "是空的"},
      {"2\nBM1,10\nBM1,BM1,1,1\n", {LevelPart::Line, 0, kTo}, "相同"},
      {"2\nBM1,10\nBM1,P1,1,1,7\n", {LevelPart::Line, 0, kSize}, "一格只能有一个值"},
  };
  for (const Case& c : cases) {
    LevelSession session;
    session.editText(c.text);
    const std::string mark = session.markAt(c.place);
    EXPECT_NE(mark.find(c.reason), std::string::npos) << c.text << " → “" << mark << "”";
    EXPECT_FALSE(session.calculate());
    EXPECT_NE(session.status().find(c.reason), std::string::npos) << session.status();
  }
}

// Beside each refusal, the forms that are used as typed: no cell marked.
TEST(LevelSessionMarks, UsableFormsAreNotMarked) {
  const char* const usable[] = {
      "2,L\nBM1,-10.5\nBM1,P1,0,0.001\n",
      "0.5,n\nBM1,0\nBM1,P1,-1.25,12\n",
      "2,N\nBM1,10\nP1,BM1,+1e-3,1\n",
      "2,l\nBM1,10\nBM1,P1,1,1\n",
      "3\nBM1,10\nBM2,11\nBM1,BM2,1,1\n",
  };
  for (const char* text : usable) {
    LevelSession session;
    session.editText(text);
    EXPECT_TRUE(session.marks().empty()) << text << " → “" << session.marks().front().reason << "”";
  }
}

TEST(LevelSessionFiles, ARefusedFileChangesNothingAndADeclinedQuestionKeepsTheNetwork) {
  LevelSession session;
  session.editText(kRoute);
  const auto problem = session.open("2\nBM1,10\nBM1,P1,1.2,x\n", "坏.txt");
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("第 3 行"), std::string::npos) << *problem;
  EXPECT_EQ(session.text(), kRoute);

  const std::string other = "1,n\nA,1\nA,B,0.5,4\nB,A,-0.5,4\n";
  EXPECT_TRUE(session.open(other, "环.txt", [](const std::string&) { return false; }));
  EXPECT_EQ(session.text(), kRoute);
  EXPECT_FALSE(session.open(other, "环.txt", [](const std::string&) { return true; }));
  EXPECT_EQ(session.text(), other);
}

#ifdef KESTAVO_LEVEL_COMMAND
std::string commandCsv(const std::string& file) {
  char path[] = "/tmp/level-session-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_EQ(write(fd, file.data(), file.size()), static_cast<ssize_t>(file.size()));
  close(fd);
  const std::string command = std::string(KESTAVO_LEVEL_COMMAND) + " --format csv " + path;
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char piece[4096];
    for (std::size_t n; (n = fread(piece, 1, sizeof piece, pipe)) > 0;) out.append(piece, n);
    pclose(pipe);
  }
  std::remove(path);
  return out;
}

TEST(LevelSessionCalculation, CsvIsWhatTheCommandWritesAndEditsMarkTheResults) {
  LevelSession session;
  session.editText(kRoute);
  ASSERT_TRUE(session.calculate()) << session.status();
  EXPECT_EQ(session.results()->csv, commandCsv(kRoute));
  EXPECT_NE(session.status().find(session.results()->conclusion), std::string::npos);
  // The route's closure as the table shows it: +4.5 mm.
  ASSERT_EQ(session.results()->routes.rows.size(), 1u);
  EXPECT_EQ(session.results()->routes.rows[0][3], "4.5");

  session.editBenchmark(1, 1, "105.001");
  ASSERT_TRUE(session.resultsOutdated());
  EXPECT_NE(session.status().find("表中数据已改动"), std::string::npos);
  ASSERT_TRUE(session.calculate());
  EXPECT_FALSE(session.resultsOutdated());
  EXPECT_EQ(session.results()->routes.rows[0][3], "3.5");
}
#endif

TEST(LevelSessionKept, TheKeptCopyComesBackAndAnUnreadableOneStartsEmpty) {
  std::string kept;
  LevelSession first;
  first.setStore([&](const std::string& text) { kept = text; });
  first.editText(kRoute);
  first.editLine(0, kDh, "1.2346");
  LevelSession second;
  EXPECT_TRUE(second.restore(kept));
  EXPECT_EQ(second.cells(), first.cells());

  LevelSession broken;
  EXPECT_FALSE(broken.restore(std::string("2\n\xFF\xFE\x00\x81", 7)));
  EXPECT_FALSE(broken.hasInput());
  EXPECT_NE(broken.status().find("无法读入"), std::string::npos);
}

}  // namespace
}  // namespace kestavo::level
