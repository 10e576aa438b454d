#pragma once
// Every station's computed cells, as a field book computes them on the
// spot, and each checked against the limits of the book's standard and
// grade, judged on the value as the book shows it (a value equal to its
// limit is within it).
//   后距, 前距 = |下丝 − 上丝| × 100 m; 视距差 d = 后距 − 前距; Σd
//   K + 黑 − 红 of each staff (mm)
//   黑面高差 = 后黑 − 前黑; 红面高差 = 后红 − 前红
//   高差之差 = 黑 − (红 − (K后 − K前)) (mm)
//   高差中数 = (黑 + 红 − (K后 − K前)) / 2
// A digital level's station: its two readings of each staff take the
// faces' places (读数差 = 第一次 − 第二次; the first and second height
// differences; no constant).
#include <optional>
#include <vector>

#include "levelbook/level_book.h"
#include "standard/levelling_station_limits.h"

namespace kestavo::levelbook {

// How many decimals the book shows: sight lengths (m) and the cells in mm.
struct BookPrecision {
  int metres = 1;
  int millimetres = 0;
};
BookPrecision bookPrecision(const LevelBook& book);

struct StationCells {
  double backDist = 0, frontDist = 0;  // m
  double backMm = 0, frontMm = 0;      // the same in mm, as the sums add them
  double d = 0, sumD = 0;              // m
  double backKbr = 0, frontKbr = 0;    // mm
  double frontK = 0;                   // the fore staff's constant, mm (double face)
  double dhBlack = 0, dhRed = 0;       // mm
  double dhDiff = 0;                   // mm
  double dh = 0;                       // 高差中数, mm
  double lowestSight = 0;              // the lowest line of sight on either staff, m
};

// A value as shown judged against its limit.
struct CellCheck {
  double shown = 0;  // the value as the book shows it (its magnitude is judged)
  double limit = 0;
  bool atLeast =
      false;  // a least value (the line of sight's height, a digital level's shortest sight)
  bool over() const;
};

struct StationChecks {
  std::optional<CellCheck>
      length;  // the longer sight, or the shorter below a digital level's least
  std::optional<CellCheck> d, sumD, kbr, dhDiff, height;
  bool over() const;
  // "视距差 −3.7 m 超限（限差 3.0 m）" for each check over its limit.
  std::vector<std::string> overTexts() const;
};

// The cells, each held to the book's resolution (`shown`): differences of
// readings typed to 0.01 mm are multiples of 0.01 mm, and a mean of two a
// multiple of 0.005 mm, so that no binary remainder is carried into a
// check or a sum.
std::vector<StationCells> stationCells(const LevelBook& book, const BookPrecision& shown);
StationChecks checkStation(const StationCells& cells, const StationLimits& limits,
                           const BookPrecision& shown);

// The page's sums.
struct BookSums {
  double backDist = 0, frontDist = 0;          // Σ后距, Σ前距, m
  double lastSumD = 0;                         // the last station's Σd, m
  double dh = 0;                               // Σ高差中数, mm
  double backReadings = 0, frontReadings = 0;  // Σ(后视), Σ(前视): both faces (both readings), mm
  double constants = 0;                        // Σ(K后 − K前), mm
};
BookSums bookSums(const LevelBook& book, const std::vector<StationCells>& cells,
                  const BookPrecision& shown);

// `value` rounded to `decimals` as the report shows it.
double shownValue(double value, int decimals);

}  // namespace kestavo::levelbook
