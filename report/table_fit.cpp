#include "report/table_fit.h"

#include <algorithm>
#include <numeric>

namespace kestavo {
namespace {

// The bisection of the share below stops well under a device unit.
constexpr int kShareSteps = 100;

double naturalSum(std::span<const ColumnNeed> columns) {
  return std::accumulate(columns.begin(), columns.end(), 0.0,
                         [](double sum, const ColumnNeed& c) { return sum + c.natural; });
}

double leastSum(std::span<const ColumnNeed> columns) {
  return std::accumulate(columns.begin(), columns.end(), 0.0,
                         [](double sum, const ColumnNeed& c) { return sum + c.least; });
}

// The columns of one part across `width`: at their natural widths widened
// in proportion where they fit; otherwise each column up to a share that
// the wide ones are cut down to, never below its least width, so that the
// narrow columns (names, numbers) keep their text on one line and the wide
// ones wrap.
void fitPart(std::vector<ColumnNeed> needs, double width, TablePart& part) {
  const std::size_t n = needs.size();
  part.anywhere.assign(n, false);
  // A word wider than the room left by every other column's longest word
  // is broken: the widest such column first, until the words fit. The
  // broken columns share what the others leave in proportion to their
  // text, each at least a tenth of the page, so that it still reads.
  while (leastSum(needs) > width) {
    std::size_t widest = n;
    for (std::size_t c = 0; c < n; ++c)
      if (!part.anywhere[c] && (widest == n || needs[c].least > needs[widest].least)) widest = c;
    if (widest == n) {
      // Every column broken and still too wide: each its share of the page.
      const double scale = width / leastSum(needs);
      for (ColumnNeed& need : needs) need.least *= scale;
      break;
    }
    part.anywhere[widest] = true;
    double room = width, broken = 0;  // what the others leave; the broken columns' text
    for (std::size_t c = 0; c < n; ++c) {
      if (part.anywhere[c]) broken += needs[c].natural;
      else room -= needs[c].least;
    }
    for (std::size_t c = 0; c < n; ++c)
      if (part.anywhere[c]) needs[c].least = std::max(room * needs[c].natural / broken, width / 10);
  }
  const double natural = naturalSum(needs);
  part.widths.assign(n, 0);
  if (natural <= width) {
    for (std::size_t c = 0; c < n; ++c)
      part.widths[c] = natural > 0 ? needs[c].natural * width / natural : width / static_cast<double>(n);
    return;
  }
  auto widthAt = [&](std::size_t c, double share) {
    return std::max(needs[c].least, std::min(needs[c].natural, share));
  };
  auto sumAt = [&](double share) {
    double sum = 0;
    for (std::size_t c = 0; c < n; ++c) sum += widthAt(c, share);
    return sum;
  };
  double low = 0, high = width;
  for (int step = 0; step < kShareSteps; ++step) {
    const double middle = (low + high) / 2;
    (sumAt(middle) > width ? high : low) = middle;
  }
  for (std::size_t c = 0; c < n; ++c) part.widths[c] = widthAt(c, low);
  // What the bisection leaves over goes to the widest column.
  const double left = width - sumAt(low);
  if (left > 0) *std::max_element(part.widths.begin(), part.widths.end()) += left;
}

// The columns after the first, taken in order into parts while their
// `size` (natural or least width) with the first column's fits the page.
std::vector<std::vector<std::size_t>> packed(std::span<const ColumnNeed> columns, double width,
                                             double ColumnNeed::*size) {
  std::vector<std::vector<std::size_t>> parts{{0}};
  double used = columns[0].*size;
  for (std::size_t c = 1; c < columns.size(); ++c) {
    if (used + columns[c].*size > width && parts.back().size() > 1) {
      parts.push_back({0});
      used = columns[0].*size;
    }
    parts.back().push_back(c);
    used += columns[c].*size;
  }
  return parts;
}

}  // namespace

std::vector<TablePart> fitTable(std::span<const ColumnNeed> columns, double width) {
  if (columns.empty()) return {};
  std::vector<std::vector<std::size_t>> groups;
  if (leastSum(columns) <= width || columns.size() == 1) {
    std::vector<std::size_t> all(columns.size());
    std::iota(all.begin(), all.end(), 0);
    groups.push_back(std::move(all));
  } else {
    // As few parts as their words allow, and among as few, each column on
    // one line where that takes no more parts.
    const auto whole = packed(columns, width, &ColumnNeed::natural);
    const auto tight = packed(columns, width, &ColumnNeed::least);
    double ColumnNeed::*size = whole.size() <= tight.size() ? &ColumnNeed::natural : &ColumnNeed::least;
    const std::size_t count = std::min(whole.size(), tight.size());
    // The parts made alike: the narrowest page they would still take in
    // as many parts, so that the last is not a column or two alone.
    double low = 0, high = width;
    for (int step = 0; step < kShareSteps; ++step) {
      const double middle = (low + high) / 2;
      (packed(columns, middle, size).size() <= count ? high : low) = middle;
    }
    groups = packed(columns, high, size);
  }
  std::vector<TablePart> parts;
  for (std::vector<std::size_t>& group : groups) {
    TablePart part;
    std::vector<ColumnNeed> needs;
    for (std::size_t c : group) needs.push_back(columns[c]);
    fitPart(std::move(needs), width, part);
    part.columns = std::move(group);
    parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace kestavo
