#pragma once
// The book summed into sections: the stations between two points that are
// not turning points (benchmarks and the net's points). A point named TP…
// or ZD…, or listed by `#turning=`, is a turning point. A section observed
// forward and back (往返) is paired with its return and their difference
// judged against the standard's 往返测高差不符值.
#include <optional>
#include <string>
#include <vector>

#include "levelbook/book_cells.h"
#include "levelbook/level_book.h"
#include "standard/levelling_station_limits.h"

namespace kestavo::levelbook {

// 往返测高差不符值 and its limit are shown, and judged, to 0.1 mm.
inline constexpr int kForwardBackDecimals = 1;

bool isTurningPoint(const BookDetails& details, const std::string& name);

struct Section {
  std::string from, to;
  double dh = 0;  // Σ高差中数, mm
  double km = 0;  // L = Σ(后距 + 前距), km
  int stations = 0;
  std::size_t first = 0, last = 0;  // its stations, 0-based
};

struct ForwardBack {
  std::size_t forward = 0, back = 0;  // the sections, 0-based
  double difference = 0;              // h往 + h返, mm
  double km = 0;                      // the mean of the two lengths, km
  std::optional<double> limit;        // mm, at the shown difference's precision
  bool over() const;
};

// A section that ends where it began (a loop closed on its benchmark
// through turning points only): its Σ高差中数 is its closure W, judged
// against the same ±c·√L as a forward and back difference (环线闭合差).
struct LoopClosure {
  std::size_t section = 0;
  double W = 0;  // mm
  double km = 0;
  std::optional<double> limit;  // mm, shown to 0.1 mm
  bool over() const;
};

struct BookSections {
  std::vector<Section> sections;
  std::vector<ForwardBack> pairs;
  std::vector<LoopClosure> loops;
  // The stations after the last section, which reach no point that ends
  // one: "第 9–10 站止于转点 TP4，未成测段".
  std::string unfinished;
  // Why the book cannot be summed: a chain of turning points broken.
  std::string problem;
};

BookSections bookSections(const LevelBook& book, const std::vector<StationCells>& cells,
                          const BookPrecision& shown, LevelStandard standard, LevelGrade grade);

}  // namespace kestavo::levelbook
