#include "levelbook/book_cells.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "report/report_format.h"

namespace kestavo::levelbook {
namespace {

// Stadia: a sight's length is 100 times the staff intercept between the
// hairs. Lengths are worked in mm and divided once into metres, so that
// 374 mm of intercept is 37.4 m to the last bit.
constexpr double kStadiaFactor = 100;
constexpr int kMostDecimals = 2;

int decimalsOf(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

std::string signedText(double value, int decimals, const char* unit) {
  const std::string text = fixedText(value, decimals);
  return (value > 0 && text.find_first_not_of("0.") != std::string::npos ? "+" : "") + text + " " +
         unit;
}

}  // namespace

double shownValue(double value, int decimals) { return std::stod(fixedText(value, decimals)); }

BookPrecision bookPrecision(const LevelBook& book) {
  BookPrecision p;
  const bool digital = book.kind == BookKind::Digital;
  p.metres = digital ? 0 : 1;
  for (const StationRow& s : book.stations) {
    const std::size_t n = digital ? kDigitalReadings : kDoubleFaceReadings;
    for (std::size_t r = 0; r < n; ++r) {
      const std::string& t = s.readings[r].text;
      // Metres with more than three decimals: tenths or hundredths of a mm.
      const int mm = t.find('.') == std::string::npos ? 0 : decimalsOf(t) - 3;
      p.millimetres = std::clamp(std::max(p.millimetres, mm), 0, kMostDecimals);
      if (!digital && r < BackBlack)
        p.metres = std::clamp(std::max(p.metres, 1 + std::max(mm, 0)), 1, kMostDecimals);
    }
    if (digital)
      for (const Reading* dist : {&s.backDist, &s.frontDist})
        p.metres = std::clamp(std::max(p.metres, decimalsOf(dist->text)), 0, kMostDecimals);
  }
  return p;
}

std::vector<StationCells> stationCells(const LevelBook& book, const BookPrecision& shown) {
  auto mm = [&](double value) { return shownValue(value, shown.millimetres); };
  auto mean = [&](double value) { return shownValue(value, shown.millimetres + 1); };
  std::vector<StationCells> out;
  out.reserve(book.stations.size());
  // Sight lengths are summed in mm and divided once, so that Σd is the
  // decimal the book writes, without the drift of adding tenths.
  double sumDMm = 0;
  for (const StationRow& s : book.stations) {
    const auto& r = s.readings;
    StationCells c;
    double backMm, frontMm;  // the sights, mm
    if (book.kind == BookKind::DoubleFace) {
      backMm = std::abs(r[BackLower].mm - r[BackUpper].mm) * kStadiaFactor;
      frontMm = std::abs(r[FrontLower].mm - r[FrontUpper].mm) * kStadiaFactor;
      c.frontK = kStaffPairSum - s.backK.mm;
      c.backKbr = r[BackBlack].mm + s.backK.mm - r[BackRed].mm;
      c.frontKbr = r[FrontBlack].mm + c.frontK - r[FrontRed].mm;
      c.dhBlack = r[BackBlack].mm - r[FrontBlack].mm;
      c.dhRed = r[BackRed].mm - r[FrontRed].mm;
      const double constants = s.backK.mm - c.frontK;  // K后 − K前, ±100 mm
      c.dhDiff = c.dhBlack - (c.dhRed - constants);
      c.dh = (c.dhBlack + c.dhRed - constants) / 2;
      // The lower hair seen on the black face: the middle reading less
      // half the intercept, whichever face the hairs were read on.
      const double backLow = r[BackBlack].mm - std::abs(r[BackLower].mm - r[BackUpper].mm) / 2;
      const double frontLow = r[FrontBlack].mm - std::abs(r[FrontLower].mm - r[FrontUpper].mm) / 2;
      c.lowestSight = std::min(backLow, frontLow) / kMmPerM;
    } else {
      backMm = s.backDist.mm;
      frontMm = s.frontDist.mm;
      c.backKbr = r[Back1].mm - r[Back2].mm;
      c.frontKbr = r[Front1].mm - r[Front2].mm;
      c.dhBlack = r[Back1].mm - r[Front1].mm;
      c.dhRed = r[Back2].mm - r[Front2].mm;
      c.dhDiff = c.dhBlack - c.dhRed;
      c.dh = (c.dhBlack + c.dhRed) / 2;
      c.lowestSight = std::min({r[Back1].mm, r[Back2].mm, r[Front1].mm, r[Front2].mm}) / kMmPerM;
    }
    c.backKbr = mm(c.backKbr);
    c.frontKbr = mm(c.frontKbr);
    c.dhBlack = mm(c.dhBlack);
    c.dhRed = mm(c.dhRed);
    c.dhDiff = mm(c.dhDiff);
    c.dh = mean(c.dh);
    c.backMm = backMm;
    c.frontMm = frontMm;
    c.backDist = backMm / kMmPerM;
    c.frontDist = frontMm / kMmPerM;
    c.d = (backMm - frontMm) / kMmPerM;
    sumDMm += backMm - frontMm;
    c.sumD = sumDMm / kMmPerM;
    out.push_back(c);
  }
  return out;
}

bool CellCheck::over() const { return atLeast ? shown < limit : std::abs(shown) > limit; }

bool StationChecks::over() const {
  for (const auto* c : {&length, &d, &sumD, &kbr, &dhDiff, &height})
    if (*c && (*c)->over()) return true;
  return false;
}

std::vector<std::string> StationChecks::overTexts() const {
  struct Named {
    const std::optional<CellCheck>& check;
    const char* what;
    const char* unit;
    int decimals;
  };
  const Named named[] = {{length, "视线长度", "m", 1},        {d, "视距差", "m", 1},
                         {sumD, "视距累积差", "m", 1},        {kbr, "黑红面读数差", "mm", 1},
                         {dhDiff, "黑红面高差之差", "mm", 1}, {height, "视线高度", "m", 2}};
  std::vector<std::string> out;
  for (const Named& n : named)
    if (n.check && n.check->over())
      out.push_back(std::string(n.what) + " " + signedText(n.check->shown, n.decimals, n.unit) +
                    " 超限（限差 " + (n.check->atLeast ? "不小于 " : "") +
                    fixedText(n.check->limit, n.decimals) + " " + n.unit + "）");
  return out;
}

StationChecks checkStation(const StationCells& c, const StationLimits& limits,
                           const BookPrecision& shown) {
  StationChecks out;
  const double longer = shownValue(std::max(c.backDist, c.frontDist), shown.metres);
  const double shorter = shownValue(std::min(c.backDist, c.frontDist), shown.metres);
  out.length = CellCheck{longer, limits.longestSight};
  if (limits.shortestSight && shorter < *limits.shortestSight)
    out.length = CellCheck{shorter, *limits.shortestSight, true};
  if (limits.sightDifference)
    out.d = CellCheck{shownValue(c.d, shown.metres), *limits.sightDifference};
  if (limits.sightSum) out.sumD = CellCheck{shownValue(c.sumD, shown.metres), *limits.sightSum};
  if (limits.readings) {
    const double back = shownValue(c.backKbr, shown.millimetres),
                 front = shownValue(c.frontKbr, shown.millimetres);
    out.kbr = CellCheck{std::abs(back) >= std::abs(front) ? back : front, *limits.readings};
  }
  if (limits.heights)
    out.dhDiff = CellCheck{shownValue(c.dhDiff, shown.millimetres), *limits.heights};
  // The line of sight's height is read to the cm.
  if (limits.lowestSight)
    out.height = CellCheck{shownValue(c.lowestSight, 2), *limits.lowestSight, true};
  return out;
}

BookSums bookSums(const LevelBook& book, const std::vector<StationCells>& cells,
                  const BookPrecision& shown) {
  BookSums s;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const StationRow& row = book.stations[i];
    const auto& r = row.readings;
    s.backDist += cells[i].backMm;
    s.frontDist += cells[i].frontMm;
    s.dh += cells[i].dh;
    if (book.kind == BookKind::DoubleFace) {
      s.backReadings += r[BackBlack].mm + r[BackRed].mm;
      s.frontReadings += r[FrontBlack].mm + r[FrontRed].mm;
      s.constants += row.backK.mm - cells[i].frontK;
    } else {
      s.backReadings += r[Back1].mm + r[Back2].mm;
      s.frontReadings += r[Front1].mm + r[Front2].mm;
    }
  }
  // Sums of values at the book's resolution, held to it.
  s.dh = shownValue(s.dh, shown.millimetres + 1);
  s.backReadings = shownValue(s.backReadings, shown.millimetres);
  s.frontReadings = shownValue(s.frontReadings, shown.millimetres);
  s.backDist /= kMmPerM;
  s.frontDist /= kMmPerM;
  if (!cells.empty()) s.lastSumD = cells.back().sumD;
  return s;
}

}  // namespace kestavo::levelbook
