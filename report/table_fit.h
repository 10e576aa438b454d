#pragma once
// How a printed table's columns share the page's width. Each column needs
// its natural width (its longest text on one line) and at least its least
// width (its longest word, which cannot be broken). A table whose natural
// widths fit is widened to the page; one whose least widths fit keeps its
// narrow columns whole and wraps the wide ones; a table wider still is cut
// into parts, one after the other, each repeating the first column (the
// point's or the row's name), so that no text is ever cut or overlaps.
// Any unit of length will do, as long as it is one throughout.
#include <cstddef>
#include <span>
#include <vector>

namespace kestavo {

struct ColumnNeed {
  double natural = 0;  // the longest text on one line
  double least = 0;    // the longest word; never more than natural
};

struct TablePart {
  std::vector<std::size_t> columns;  // the table's columns shown, the first always among them
  std::vector<double> widths;        // theirs, adding up to the page's width
  // A column wider than the page by one word alone is broken inside its
  // words (wrapped anywhere), the one case where a word is not kept whole.
  std::vector<bool> anywhere;
};

// One part where the table fits the page's `width`; more where it does not.
std::vector<TablePart> fitTable(std::span<const ColumnNeed> columns, double width);

}  // namespace kestavo
