// The tables of both kinds edited as a spreadsheet is, through the one
// interface the table window and the page use: rows inserted and removed,
// cells cleared, each against the file text written out by hand; a row
// half typed never blanks the drawing; the results' texts as a reviewer
// reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "levelling/level_session.h"
#include "network/generated_networks.h"
#include "network/session/network_session.h"

namespace kestavo::net {
namespace {

const std::string kNetwork =
    "2.5,2,2\n"
    "K1,1000,1000\n"
    "A,1200,1150\n"
    "A\n"
    "K1,L,0\n"
    "P1,L,171.45\n"
    "P1,S,280.1\n"
    "P1\n"
    "A,L,0\n";

const std::string kLevel =
    "2,L\n"
    "BM1,100.000\n"
    "BM2,105.000\n"
    "BM1,P1,1.2345,1.2\n"
    "P1,BM2,3.7700,0.8\n";

struct Edit {
  const char* what;
  int table;
  void (*apply)(TableSession& s, int table);
  const char* text;  // the file text after the edit
  int rows;          // rows of the edited table after it
};

TEST(TableSessionEditing, RowsAndCellsEditedAsInASpreadsheet) {
  const Edit networkEdits[] = {
      // An empty row inserted changes no line of the file and is not marked.
      {"row inserted inside a station", 1, [](TableSession& s, int t) { s.insertRow(t, 1); }, kNetwork.c_str(), 5},
      {"known point inserted", 0, [](TableSession& s, int t) { s.insertRow(t, 0); }, kNetwork.c_str(), 3},
      // The station's first row removed: its name goes to the next row.
      {"first row of a station removed", 1, [](TableSession& s, int t) { s.removeRows(t, {0}); },
       "2.5,2,2\nK1,1000,1000\nA,1200,1150\nA\nP1,L,171.45\nP1,S,280.1\nP1\nA,L,0\n", 3},
      {"a whole station removed", 1, [](TableSession& s, int t) { s.removeRows(t, {0, 1, 2}); },
       "2.5,2,2\nK1,1000,1000\nA,1200,1150\nP1\nA,L,0\n", 1},
      {"rows given twice and past the end", 1, [](TableSession& s, int t) { s.removeRows(t, {3, 3, 9}); },
       "2.5,2,2\nK1,1000,1000\nA,1200,1150\nA\nK1,L,0\nP1,L,171.45\nP1,S,280.1\n", 3},
      {"known point removed", 0, [](TableSession& s, int t) { s.removeRows(t, {1}); },
       "2.5,2,2\nK1,1000,1000\nA\nK1,L,0\nP1,L,171.45\nP1,S,280.1\nP1\nA,L,0\n", 1},
      {"cells cleared", 1, [](TableSession& s, int t) { s.clearCells(t, {{1, 3}, {2, 3}}); },
       "2.5,2,2\nK1,1000,1000\nA,1200,1150\nA\nK1,L,0\nP1,L,\nP1,S,\nP1\nA,L,0\n", 4},
      {"a whole row cleared stays as an empty row", 1,
       [](TableSession& s, int t) { s.clearCells(t, {{1, 1}, {1, 2}, {1, 3}}); },
       "2.5,2,2\nK1,1000,1000\nA,1200,1150\nA\nK1,L,0\nP1,S,280.1\nP1\nA,L,0\n", 4},
  };
  for (const Edit& e : networkEdits) {
    NetworkSession session;
    session.editText(kNetwork);
    e.apply(session, e.table);
    EXPECT_EQ(session.text(), e.text) << e.what;
    EXPECT_EQ(static_cast<int>(session.tableRows(e.table).size()), e.rows) << e.what;
  }
  const Edit levelEdits[] = {
      {"line inserted", 1, [](TableSession& s, int t) { s.insertRow(t, 1); }, kLevel.c_str(), 3},
      {"benchmark removed", 0, [](TableSession& s, int t) { s.removeRows(t, {0}); },
       "2,L\nBM2,105.000\nBM1,P1,1.2345,1.2\nP1,BM2,3.7700,0.8\n", 1},
      {"lines removed", 1, [](TableSession& s, int t) { s.removeRows(t, {1, 0}); }, "2,L\nBM1,100.000\nBM2,105.000\n",
       0},
      {"cells cleared", 1, [](TableSession& s, int t) { s.clearCells(t, {{0, 2}, {1, 3}}); },
       "2,L\nBM1,100.000\nBM2,105.000\nBM1,P1,,1.2\nP1,BM2,3.7700,\n", 2},
  };
  for (const Edit& e : levelEdits) {
    level::LevelSession session;
    session.editText(kLevel);
    e.apply(session, e.table);
    EXPECT_EQ(session.text(), e.text) << e.what;
    EXPECT_EQ(static_cast<int>(session.tableRows(e.table).size()), e.rows) << e.what;
  }
}

TEST(TableSessionEditing, AnInsertedRowTakesWhatIsTypedInIt) {
  NetworkSession session;
  session.editText(kNetwork);
  session.insertRow(1, 1);
  EXPECT_EQ(session.tableMark(1, 1, 1), "");  // empty, not yet wrong
  EXPECT_TRUE(session.marks().empty());
  session.editCell(1, 1, 1, "B");
  session.editCell(1, 1, 2, "方向");
  session.editCell(1, 1, 3, "95.3");
  EXPECT_EQ(session.text(),
            "2.5,2,2\nK1,1000,1000\nA,1200,1150\nA\nK1,L,0\nB,L,95.3\nP1,L,171.45\nP1,S,280.1\nP1\nA,L,0\n");
  // An empty row above the first station belongs to no station and is not marked.
  session.insertRow(1, 0);
  EXPECT_TRUE(session.marks().empty()) << session.marks().front().reason;
}

TEST(TableSessionDrawing, AHalfTypedRowLeavesTheRestDrawnAndIsNamed) {
  NetworkSession session;
  session.editText(kNetwork);
  ASSERT_NE(session.plot().find(">P1<"), std::string::npos);
  // A row begun at the foot: its target typed, no kind or value yet.
  const int foot = static_cast<int>(session.tableRows(1).size());
  session.editCell(1, foot, 1, "K1");
  EXPECT_NE(session.tableMark(1, foot, 2), "");  // 类别是空的
  EXPECT_NE(session.plot().find(">P1<"), std::string::npos) << session.unplaced();
  EXPECT_NE(session.unplaced().find("1 行"), std::string::npos) << session.unplaced();
  // A known point's X half typed: the other points are still drawn.
  session.editCell(0, 2, 0, "K9");
  session.editCell(0, 2, 1, "12.");
  EXPECT_NE(session.plot().find(">A<"), std::string::npos) << session.unplaced();
  EXPECT_NE(session.unplaced().find("2 行"), std::string::npos) << session.unplaced();
}

TEST(TableSessionResults, ShownAsAReviewerReadsThem) {
  testing::Noise noise;
  noise.direction = 1.5;
  noise.distanceA = 2;
  noise.distanceB = 2;
  noise.seed = 3;
  const auto generated = testing::connectingTraverse(3, noise, true);
  NetworkSession network;
  network.editText(testing::networkFileText(generated.network));
  ASSERT_TRUE(network.calculate()) << network.status();
  const auto tables = network.resultTables();
  ASSERT_EQ(tables.size(), 3u);
  // Coordinates to the millimetre, the adjusted value rounded once.
  const auto& adjusted = network.results()->calculated->adjustment.points;
  ASSERT_EQ(tables[0].rows.size(), adjusted.size());
  for (std::size_t i = 0; i < adjusted.size(); ++i) {
    char x[32], y[32];
    std::snprintf(x, sizeof x, "%.3f", adjusted[i].x);
    std::snprintf(y, sizeof y, "%.3f", adjusted[i].y);
    EXPECT_EQ(tables[0].rows[i][2], x);
    EXPECT_EQ(tables[0].rows[i][3], y);
  }
  // Directions in degrees, minutes and seconds, distances in metres.
  for (const auto& row : tables[1].rows) {
    if (row[3] == "方向") EXPECT_NE(row[4].find("′"), std::string::npos) << row[4];
    if (row[3] == "距离") EXPECT_EQ(row[4].find("′"), std::string::npos) << row[4];
  }
  // s0 first among the figures, to 0.01″.
  ASSERT_FALSE(network.keyFigures().empty());
  char s0[48];
  std::snprintf(s0, sizeof s0, "s0 = %.2f″", network.results()->calculated->adjustment.s0);
  EXPECT_EQ(network.keyFigures()[0], s0);

  // A route of 0.1 km and 0.2 km sums to 0.30000000000000004 in doubles:
  // shown as the report rounds it.
  level::LevelSession level;
  level.editText("2,L\nBM1,100.000\nBM2,100.300\nBM1,P1,0.1000,0.1\nP1,BM2,0.2010,0.2\n");
  ASSERT_TRUE(level.calculate()) << level.status();
  const auto routes = level.resultTables().at(2);
  ASSERT_FALSE(routes.rows.empty());
  EXPECT_EQ(routes.rows[0][4], "0.300");
  EXPECT_EQ(level.resultTables().at(1).rows[0][4], "0.100");
}

}  // namespace
}  // namespace kestavo::net
