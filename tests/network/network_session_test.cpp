// The plane network's session: the tables and the file's text follow each
// other, unusable cells are marked with their reason, a refused file or a
// declined question changes nothing, the calculation's CSV is the one
// kestavo-net writes for the same file, results are marked once the
// tables change, and a kept copy comes back (or is refused whole).
#include "network/session/network_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "network/generated_networks.h"

namespace kestavo::net {
namespace {

// A connecting traverse as an engineer types it: details, a priori errors,
// four known points, three stations (LF, no byte-order mark: the text
// box's form).
const std::string kTyped =
    "#project=东山导线\n"
    "#grade=四等\n"
    "2.5,2,2\n"
    "K1,1000.000,1000.000\n"
    "A,1200.000,1150.000\n"
    "B,1350.000,1700.000\n"
    "K2,1600.000,1800.000\n"
    "A\n"
    "K1,L,0.0000\n"
    "P1,L,171.4500\n"
    "P1,S,280.125\n"
    "P1\n"
    "A,L,0\n"
    "B,L,195.2012\n";

// A generated network's file with noise: a connecting traverse of four legs.
std::string generatedFile() {
  testing::Noise noise;
  noise.direction = 1.5;
  noise.distanceA = 2;
  noise.distanceB = 2;
  noise.seed = 11;
  return testing::networkFileText(testing::connectingTraverse(4, noise, true).network);
}

TEST(NetworkSessionText, TablesFollowTheTextAndTheTextTheTables) {
  NetworkSession session;
  session.editText(kTyped);
  EXPECT_EQ(session.text(), kTyped);  // the text box keeps what was typed
  const NetworkCells& cells = session.cells();
  EXPECT_EQ(cells.details[static_cast<int>(NetworkDetail::Project)], "东山导线");
  EXPECT_EQ(cells.apriori, (CellRow{"2.5", "2", "2"}));
  ASSERT_EQ(cells.known.size(), 4u);
  EXPECT_EQ(cells.known[0], (CellRow{"K1", "1000.000", "1000.000"}));  // as typed, not reformatted
  ASSERT_EQ(cells.stations.size(), 2u);
  EXPECT_EQ(cells.stations[0].name, "A");
  EXPECT_EQ(cells.stations[0].rows[1], (CellRow{"P1", "方向", "171.4500"}));
  EXPECT_EQ(cells.stations[0].rows[2], (CellRow{"P1", "距离", "280.125"}));
  // The tables written out give the same text back.
  EXPECT_EQ(cellsText(cells), kTyped);

  // A cell edited: the text follows, the other lines unchanged.
  session.editObservation(1, 1, kValue, "195.2013");
  EXPECT_EQ(session.text(), std::string(kTyped).replace(kTyped.find("195.2012"), 8, "195.2013"));
  // A row typed past the last one is added.
  session.editObservation(1, 2, kTarget, "B");
  session.editObservation(1, 2, kKind, "距离");
  session.editObservation(1, 2, kValue, "250.5");
  EXPECT_TRUE(session.text().ends_with("B,L,195.2013\nB,S,250.5\n"));
  EXPECT_TRUE(session.marks().empty()) << session.marks().front().reason;
}

TEST(NetworkSessionText, CrlfAndGb18030FilesBecomeTheSameTables) {
  NetworkSession utf8, crlf;
  utf8.editText("1,1,1\n黄家岭,10,20\nS1\n黄家岭,L,0\n");
  crlf.editText("1,1,1\r\n黄家岭,10,20\r\nS1\r\n黄家岭,L,0\r\n");
  EXPECT_EQ(utf8.cells(), crlf.cells());
}

TEST(NetworkSessionMarks, EachUnusableCellIsMarkedWithItsReason) {
  struct Case {
    const char* text;
    CellPlace place;
    const char* reason;  // a part of the mark's text
  };
  const Case cases[] = {
      {"x,2,2\nK1,0,0\nS\nK1,L,0\n", {CellPart::APriori, 0, 0, 0}, "不是数"},
      {"0,2,2\nK1,0,0\nS\nK1,L,0\n", {CellPart::APriori, 0, 0, 0}, "应大于 0"},
      {"1,-1,2\nK1,0,0\nS\nK1,L,0\n", {CellPart::APriori, 0, 0, 1}, "不应小于 0"},
      {"1,2,2\nK1,1O0,0\nS\nK1,L,0\n", {CellPart::Known, 0, 0, kKnownX}, "“1O0”不是数"},
      {"1,2,2\nK1,0\nS\nK1,L,0\n", {CellPart::Known, 0, 0, kKnownY}, "是空的"},
      {"1,2,2\nK1,0,0\nS\nK1,L,12.6000\n", {CellPart::Observation, 0, 0, kValue}, "60"},
      {"1,2,2\nK1,0,0\nS\nK1,X,12\n", {CellPart::Observation, 0, 0, kKind}, "“X”不是方向、距离或方位角"},
      {"1,2,2\nK1,0,0\nS\nK1,S,-5\n", {CellPart::Observation, 0, 0, kValue}, "不是大于 0 的距离"},
      {"1,2,2\nK1,0,0\nS\nS,L,0\n", {CellPart::Observation, 0, 0, kTarget}, "测站本身"},
      {"1,2,2\nK1,0,0\nS\nK1,L,0,5\n", {CellPart::Observation, 0, 0, kValue}, "一格只能有一个值"},
      {"1,2,2\nK1,0,0\nS\nT\nK1,L,0\n", {CellPart::StationName, 0, 0, 0}, "没有观测"},
  };
  for (const Case& c : cases) {
    NetworkSession session;
    session.editText(c.text);
    const std::string mark = session.markAt(c.place);
    EXPECT_NE(mark.find(c.reason), std::string::npos) << c.text << " → “" << mark << "”";
    // Marked, the network is not calculated, and the status line names the cell.
    EXPECT_FALSE(session.calculate()) << c.text;
    EXPECT_NE(session.status().find(c.reason), std::string::npos) << session.status();
  }
  // Beside each refusal, the forms that are used as typed: no cell marked.
  const char* const usable[] = {
      "2,2,0\nK1,0,0\nS\nK1,L,0\nK1,S,0.001\n",
      "2,0,2\nK1,-1000.5,0\nS\nK1,方向,359.5959\nK1,距离,5\nK1,方位角,0\n",
      "0.001,0,0\nK1,0,-7\nS\nK1,A,12°30′\nP,L,0\nP\nS,S,12\n",
  };
  for (const char* text : usable) {
    NetworkSession session;
    session.editText(text);
    EXPECT_TRUE(session.marks().empty()) << text << " → “" << session.marks().front().reason << "”";
  }
  // The cells keep what was typed, marks or not.
  NetworkSession session;
  session.editText("1,2,2\nK1,1O0,0\n");
  EXPECT_EQ(session.cells().known[0][kKnownX], "1O0");
}

TEST(NetworkSessionFiles, ARefusedFileChangesNothingAndNamesItsLine) {
  NetworkSession session;
  session.editText(kTyped);
  int stored = 0;
  session.setStore([&](const std::string&) { ++stored; });
  const auto problem = session.open("1,1,1\nK1,0,0\nS\nK1,Q,5\n", "坏.txt");
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("坏.txt"), std::string::npos) << *problem;
  EXPECT_NE(problem->find("第 4 行"), std::string::npos) << *problem;
  EXPECT_EQ(session.status(), *problem);
  EXPECT_EQ(session.text(), kTyped);
  EXPECT_EQ(stored, 0);
}

TEST(NetworkSessionFiles, OpeningOverInputAsksAndANoKeepsTheNetwork) {
  const std::string file = generatedFile();
  NetworkSession session;
  session.editText(kTyped);
  std::string asked;
  EXPECT_TRUE(session.open(file, "导线.txt", [&](const std::string& q) {
    asked = q;
    return false;
  }));
  EXPECT_NE(asked.find("导线.txt"), std::string::npos);
  EXPECT_EQ(session.text(), kTyped);

  EXPECT_FALSE(session.open(file, "导线.txt", [](const std::string&) { return true; }));
  EXPECT_EQ(session.text(), file);

  // An empty network is replaced without a question.
  NetworkSession empty;
  bool askedEmpty = false;
  EXPECT_FALSE(empty.open(file, "导线.txt", [&](const std::string&) { return askedEmpty = true; }));
  EXPECT_FALSE(askedEmpty);
}

TEST(NetworkSessionFiles, SavedFileReadsBackToTheSameNetwork) {
  NetworkSession session;
  session.editText(kTyped);
  const std::string bytes = session.saveBytes();
  EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
  EXPECT_NE(bytes.find("K1,L,0.0000\r\n"), std::string::npos);  // values as typed, CRLF
  NetworkSession reopened;
  ASSERT_FALSE(reopened.open(bytes, "东山导线.txt"));
  EXPECT_EQ(reopened.cells().stations, session.cells().stations);
  EXPECT_EQ(session.saveName(), "东山导线.txt");
}

#ifdef KESTAVO_NET_COMMAND
// What `kestavo-net --format csv` writes for `file`.
std::string commandCsv(const std::string& file) {
  char path[] = "/tmp/network-session-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, file.data(), file.size()), static_cast<ssize_t>(file.size()));
  close(fd);
  const std::string command = std::string(KESTAVO_NET_COMMAND) + " --format csv " + path;
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char piece[4096];
    for (std::size_t n; (n = fread(piece, 1, sizeof piece, pipe)) > 0;) out.append(piece, n);
    pclose(pipe);
  }
  std::remove(path);
  return out;
}

TEST(NetworkSessionCalculation, CsvIsWhatTheCommandWritesForTheSameFile) {
  for (const std::string& file : {generatedFile(), kTyped}) {
    NetworkSession session;
    ASSERT_FALSE(session.open(file, "n.txt"));
    ASSERT_TRUE(session.calculate()) << session.status();
    const std::string expected = commandCsv(file);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(session.results()->csv, expected);
    // The status line carries the conclusion the CSV ends with.
    const auto at = expected.find("conclusion,");
    ASSERT_NE(at, std::string::npos);
    const std::string conclusion = session.results()->conclusion;
    EXPECT_NE(expected.find(conclusion, at), std::string::npos) << conclusion;
    EXPECT_NE(session.status().find(conclusion), std::string::npos);
  }
  // The traverse's closures as the table shows them: the CSV's fβ, fx, fy
  // and f to 0.1″ and 0.1 mm, K as 1/N, the length to the millimetre.
  NetworkSession session;
  ASSERT_FALSE(session.open(generatedFile(), "n.txt"));
  ASSERT_TRUE(session.calculate());
  const std::string csv = commandCsv(generatedFile());
  const auto value = [&](const std::string& key) {
    const auto at = csv.find("\r\n" + key + ",");
    EXPECT_NE(at, std::string::npos) << key;
    const auto start = at + key.size() + 3;
    return std::stod(csv.substr(start, csv.find(',', start) - start));
  };
  const auto& closures = session.results()->closures.rows;
  ASSERT_EQ(closures.size(), 1u);
  EXPECT_EQ(closures[0][1], "附合导线");
  const struct {
    int column;
    const char* key;
    const char* format;
  } columns[] = {{4, "trav.1.n", "%.0f"},   {5, "trav.1.fb", "%.1f"}, {6, "trav.1.fx", "%.1f"},
                 {7, "trav.1.fy", "%.1f"},  {8, "trav.1.f", "%.1f"},  {9, "trav.1.K", "1/%.0f"},
                 {10, "trav.1.length", "%.3f"}};
  for (const auto& c : columns) {
    char shown[32];
    std::snprintf(shown, sizeof shown, c.format, value(c.key));
    EXPECT_EQ(closures[0][c.column], shown) << c.key;
  }
}
#endif

TEST(NetworkSessionCalculation, AnEditMarksTheResultsAsFromBeforeIt) {
  NetworkSession session;
  ASSERT_FALSE(session.open(generatedFile(), "n.txt"));
  ASSERT_TRUE(session.calculate()) << session.status();
  EXPECT_FALSE(session.resultsOutdated());
  const std::string first = session.results()->points.rows.front()[2];
  session.editAPriori(0, "2");
  ASSERT_TRUE(session.resultsOutdated());
  EXPECT_EQ(*session.resultsOutdated(), session.results()->calculatedAt);
  EXPECT_NE(session.status().find("表中数据已改动"), std::string::npos) << session.status();
  // The shown results stay as they were until calculated again.
  EXPECT_EQ(session.results()->points.rows.front()[2], first);
  ASSERT_TRUE(session.calculate());
  EXPECT_FALSE(session.resultsOutdated());
}

TEST(NetworkSessionKept, TheKeptCopyComesBackAndAnUnreadableOneStartsEmpty) {
  std::string kept;
  NetworkSession first;
  first.setStore([&](const std::string& text) { kept = text; });
  first.editText(kTyped);
  first.editKnown(0, kKnownX, "1000.001");
  NetworkSession second;
  EXPECT_TRUE(second.restore(kept));
  EXPECT_EQ(second.cells(), first.cells());
  EXPECT_EQ(second.text(), first.text());

  NetworkSession broken;
  EXPECT_FALSE(broken.restore(std::string("1,1,1\n\xFF\xFE\x00\x81", 10)));
  EXPECT_FALSE(broken.hasInput());
  EXPECT_NE(broken.status().find("无法读入"), std::string::npos) << broken.status();
}

TEST(NetworkSessionDrawing, PointsAreDrawnAsTypedAndThoseThatCannotBePlacedNamed) {
  NetworkSession session;
  session.editText(generatedFile());
  EXPECT_NE(session.plot().find("<svg"), std::string::npos) << session.unplaced();
  // Q, seen by one direction alone, cannot be placed: the known points are
  // drawn all the same, and Q is named beside them, not drawn.
  session.editText("1,1,1\nK1,0,0\nK2,100,0\nK1\nK2,L,0\nQ,L,45\n");
  EXPECT_NE(session.plot().find(">K1<"), std::string::npos) << session.plot();
  EXPECT_NE(session.plot().find(">K2<"), std::string::npos) << session.plot();
  EXPECT_EQ(session.plot().find(">Q<"), std::string::npos) << session.plot();
  EXPECT_NE(session.unplaced().find("Q"), std::string::npos) << session.unplaced();
  // With no known point nothing can be placed: no drawing, and why.
  session.editText("1,1,1\nA\nB,L,0\nB,S,100\n");
  EXPECT_TRUE(session.plot().empty());
  EXPECT_FALSE(session.unplaced().empty());
}

}  // namespace
}  // namespace kestavo::net

namespace kestavo::net {
namespace {

TEST(NetworkSessionGrid, ObservationsTypedRowByRowMakeTheStations) {
  NetworkSession session;
  session.editText("2.5,2,2\nK1,1000,1000\nA,1200,1150\n");
  // Typed as a field book lists them: the station's name on its first row.
  const char* const typed[][4] = {{"A", "K1", "方向", "0"}, {"", "P1", "方向", "171.45"}, {"", "P1", "距离", "280.1"},
                                  {"P1", "A", "方向", "0"}};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      if (*typed[row][column]) session.editObservationGrid(row, column, typed[row][column]);
  EXPECT_EQ(session.text(), "2.5,2,2\nK1,1000,1000\nA,1200,1150\nA\nK1,L,0\nP1,L,171.45\nP1,S,280.1\nP1\nA,L,0\n");
  EXPECT_EQ(session.observationGrid().size(), 4u);
  // A mark lands on its cell of the table: P1's distance typed wrong.
  session.editObservationGrid(2, 3, "-280.1");
  EXPECT_NE(session.gridMark(2, 3).find("距离"), std::string::npos);
  EXPECT_EQ(session.gridMark(1, 3), "");
  // The station's name emptied: its rows join the station above.
  session.editObservationGrid(3, 0, "");
  ASSERT_EQ(session.cells().stations.size(), 1u);
  EXPECT_EQ(session.cells().stations[0].rows.size(), 4u);
}

// A station named but not yet observed takes a row of the table of its
// own: the marks of the stations after it stay on their own rows. Each
// case: the stations as typed, and every cell of the table that must be
// marked (row, column: 0 测站, 1 照准点, 2 类别, 3 观测值); no other is.
TEST(NetworkSessionGrid, MarksStayOnTheirRowsAfterAStationNotYetObserved) {
  struct Case {
    const char* stations;
    std::set<std::pair<int, int>> marked;
  };
  const Case cases[] = {
      // rows: A K1 | P1 | P2 | P1 A | B −5
      {"A\nK1,L,0\nP1,L,171.45\nP2\nP1\nA,L,0\nB,L,-5\n", {{2, 0}, {4, 3}}},
      // rows: P2 | A K1 | K1 S −3
      {"P2\nA\nK1,L,0\nK1,S,-3\n", {{0, 0}, {2, 3}}},
      // rows: A K1 | P2 | P3 | P1 A X 0 | P1 L 0
      {"A\nK1,L,0\nP2\nP3\nP1\nA,X,0\nP1,L,0\n", {{1, 0}, {2, 0}, {3, 2}, {4, 1}}},
      // rows: A K1 | A K1 60′ | P4 (the last, unobserved)
      {"A\nK1,L,0\nK1,L,1.6000\nP4\n", {{1, 3}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stations);
    NetworkSession session;
    session.editText(std::string("2.5,2,2\nK1,1000,1000\nA,1200,1150\n") + c.stations);
    const auto grid = session.observationGrid();
    for (int row = 0; row < static_cast<int>(grid.size()); ++row)
      for (int column = 0; column < 4; ++column)
        EXPECT_EQ(session.gridMark(row, column).empty(), !c.marked.contains({row, column}))
            << "row " << row << ", column " << column << ": " << session.gridMark(row, column);
    int lastMarked = 0;
    for (const auto& [row, column] : c.marked) lastMarked = std::max(lastMarked, row);
    EXPECT_GT(static_cast<int>(grid.size()), lastMarked);
  }
}

}  // namespace
}  // namespace kestavo::net
