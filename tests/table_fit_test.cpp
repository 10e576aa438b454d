// How a printed table's columns share the page: the widths worked out
// here by hand for tables that fit, that wrap their wide column, that are
// cut into parts, and that hold a word wider than the page; and what holds
// for every table: each part starts with the first column, every other
// column is in exactly one part and in order, a part fills the page, and
// no column is narrower than its longest word unless it is marked to
// break inside its words.
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "report/table_fit.h"

namespace kestavo {
namespace {

struct FitCase {
  std::string name;
  std::vector<ColumnNeed> columns;
  double width;
  // The widths of each part, by hand; empty where only the parts' count is checked.
  std::vector<std::vector<double>> widths;
  std::size_t parts;
  std::vector<bool> anywhere;  // of the first part
};

const FitCase kCases[] = {
    // Widened in proportion to their text: 20 + 40 + 60 = 120.
    {"fits", {{10, 5}, {20, 20}, {30, 10}}, 120, {{20, 40, 60}}, 1, {false, false, false}},
    // The narrow columns keep their text on one line, the wide one wraps.
    {"wraps the wide column", {{10, 10}, {20, 20}, {100, 15}}, 80, {{10, 20, 50}}, 1, {false, false, false}},
    // The share would be 45, below the middle column's longest word (60):
    // it keeps 60, the last takes the 30 left.
    {"keeps a long word whole", {{10, 10}, {100, 60}, {100, 5}}, 100, {{10, 60, 30}}, 1, {false, false, false}},
    // Seven columns of at least 25 beside a first of 20: three parts of
    // at most 20 + 3 × 25 = 95, each widened to 100.
    {"cut into parts",
     {{20, 20}, {30, 25}, {30, 25}, {30, 25}, {30, 25}, {30, 25}, {30, 25}, {30, 25}},
     100,
     {},
     3,
     {false, false, false, false}},
    // A word of 250 on a page of 100: broken in its words, 90 beside the first column.
    {"a word wider than the page", {{10, 10}, {300, 250}}, 100, {{10, 90}}, 1, {false, true}},
    {"one column", {{50, 50}}, 100, {{100}}, 1, {false}},
    // Two words each wider than the page: both broken, each its share.
    {"every word wider than the page", {{200, 200}, {300, 300}}, 100, {{40, 60}}, 1, {true, true}},
};

// A case is named by its name in test listings.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class TableFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(TableFitTest, WidthsAndParts) {
  const FitCase& c = GetParam();
  const std::vector<TablePart> parts = fitTable(c.columns, c.width);
  ASSERT_EQ(parts.size(), c.parts);
  std::vector<std::size_t> shown;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const TablePart& part = parts[p];
    ASSERT_EQ(part.widths.size(), part.columns.size());
    ASSERT_EQ(part.anywhere.size(), part.columns.size());
    EXPECT_EQ(part.columns.front(), 0u) << p;
    EXPECT_NEAR(std::accumulate(part.widths.begin(), part.widths.end(), 0.0), c.width, 1e-9) << p;
    for (std::size_t k = 0; k < part.columns.size(); ++k) {
      if (!part.anywhere[k]) {
        EXPECT_GE(part.widths[k], c.columns[part.columns[k]].least - 1e-9) << p << " " << k;
      }
      if (k > 0) shown.push_back(part.columns[k]);
    }
    if (p < c.widths.size()) {
      for (std::size_t k = 0; k < part.widths.size(); ++k) {
        EXPECT_NEAR(part.widths[k], c.widths[p][k], 1e-6) << k;
      }
    }
  }
  std::vector<std::size_t> all(c.columns.size() - 1);
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(shown, all);
  EXPECT_EQ(parts.front().anywhere, c.anywhere);
}

INSTANTIATE_TEST_SUITE_P(Tables, TableFitTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace kestavo
