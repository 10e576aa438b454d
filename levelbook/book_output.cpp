#include "levelbook/book_output.h"

#include <cmath>

#include "job/job_file.h"
#include "report/report_format.h"
#include "standard/grade.h"

namespace kestavo::levelbook {
namespace {

constexpr int kErrorDecimals = 2;  // m of the levelling file, 0.01 mm
constexpr int kKmDecimals = 7;     // a section's length in km, to 0.1 mm

class Rows {
 public:
  explicit Rows(std::vector<ReportQuantity>& out) : out_(out) {}
  void text(std::string key, std::string value, std::string unit = "text") {
    out_.push_back({std::move(key), std::move(value), std::move(unit)});
  }
  void number(std::string key, double value, std::string unit) {
    text(std::move(key), shortestText(value), std::move(unit));
  }
  void check(const std::string& key, const std::optional<CellCheck>& check) {
    if (check) text(key, check->over() ? kOverLimit : kWithinLimit);
  }

 private:
  std::vector<ReportQuantity>& out_;
};

}  // namespace

std::vector<ReportQuantity> bookQuantities(const BookReport& r) {
  std::vector<ReportQuantity> out;
  Rows rows(out);
  // Millimetres as metres at the book's resolution: 335.97 mm is 0.33597 m,
  // not the double nearest 335.97 / 1000; a mean has one digit more.
  auto metres = [&](double mm) { return shownValue(mm / kMmPerM, r.shown.millimetres + 3); };
  auto meanMetres = [&](double mm) { return shownValue(mm / kMmPerM, r.shown.millimetres + 4); };
  rows.text("grade", levelGradeLimits(r.grade).name);
  rows.text("standard", levelStandardKey(r.standard));
  rows.text("limits", r.limits.source);
  rows.text("stations", std::to_string(r.cells.size()), "count");
  for (std::size_t i = 0; i < r.cells.size(); ++i) {
    const StationCells& c = r.cells[i];
    const std::string k = "st." + std::to_string(i + 1) + ".";
    rows.number(k + "back_dist", c.backDist, "m");
    rows.number(k + "front_dist", c.frontDist, "m");
    rows.number(k + "d", c.d, "m");
    rows.number(k + "sum_d", c.sumD, "m");
    rows.number(k + "back_kbr", c.backKbr, "mm");
    rows.number(k + "front_kbr", c.frontKbr, "mm");
    rows.number(k + "dh_black", metres(c.dhBlack), "m");
    rows.number(k + "dh_red", metres(c.dhRed), "m");
    rows.number(k + "dh_diff", c.dhDiff, "mm");
    rows.number(k + "dh", meanMetres(c.dh), "m");
    const StationChecks& checks = r.checks[i];
    const std::string ck = "check." + k;
    rows.check(ck + "length", checks.length);
    rows.check(ck + "d", checks.d);
    rows.check(ck + "sum_d", checks.sumD);
    rows.check(ck + "kbr", checks.kbr);
    rows.check(ck + "dh_diff", checks.dhDiff);
    rows.check(ck + "height", checks.height);
  }
  rows.number("sum.back_dist", r.sums.backDist, "m");
  rows.number("sum.front_dist", r.sums.frontDist, "m");
  rows.number("sum.d", r.sums.lastSumD, "m");
  rows.number("sum.dh", meanMetres(r.sums.dh), "m");
  rows.number("sum.back_readings", metres(r.sums.backReadings), "m");
  rows.number("sum.front_readings", metres(r.sums.frontReadings), "m");
  for (std::size_t j = 0; j < r.sections.sections.size(); ++j) {
    const Section& s = r.sections.sections[j];
    const std::string k = "section." + std::to_string(j + 1) + ".";
    rows.text(k + "from", s.from);
    rows.text(k + "to", s.to);
    rows.number(k + "dh", meanMetres(s.dh), "m");
    rows.number(k + "L", s.km, "km");
    rows.text(k + "n", std::to_string(s.stations), "count");
  }
  for (std::size_t i = 0; i < r.sections.pairs.size(); ++i) {
    const ForwardBack& p = r.sections.pairs[i];
    const std::string k = "fb." + std::to_string(i + 1) + ".";
    rows.text(k + "forward", std::to_string(p.forward + 1), "section");
    rows.text(k + "back", std::to_string(p.back + 1), "section");
    rows.number(k + "diff", p.difference, "mm");
    rows.number(k + "K", p.km, "km");
    if (p.limit) {
      rows.number(k + "limit", *p.limit, "mm");
      rows.text("check." + k + "diff", p.over() ? kOverLimit : kWithinLimit);
    }
  }
  for (std::size_t i = 0; i < r.sections.loops.size(); ++i) {
    const LoopClosure& l = r.sections.loops[i];
    const std::string k = "loop." + std::to_string(i + 1) + ".";
    rows.text(k + "section", std::to_string(l.section + 1), "section");
    rows.number(k + "W", l.W, "mm");
    rows.number(k + "L", l.km, "km");
    if (l.limit) {
      rows.number(k + "limit", *l.limit, "mm");
      rows.text("check." + k + "W", l.over() ? kOverLimit : kWithinLimit);
    }
  }
  if (!r.sections.unfinished.empty()) rows.text("unfinished", r.sections.unfinished);
  rows.text("conclusion", r.conclusion());
  return out;
}

std::string bookCsv(const BookReport& r) {
  std::string out =
      "\xEF\xBB\xBF"
      "key,value,unit\r\n";
  for (const ReportQuantity& q : bookQuantities(r))
    out +=
        csvField(guardedCell(q.key)) + ',' + csvField(guardedCell(q.value)) + ',' + q.unit + "\r\n";
  return out;
}

std::string bookLevelFile(const BookReport& r, RouteSize by) {
  const auto& sections = r.sections.sections;
  const bool byKm = by == RouteSize::Kilometres;
  std::string out = "# 由水准手簿生成：每个测段一行，往返测的测段取往返高差中数。\n";
  if (!r.title.empty()) out += "#project=" + r.title + "\n";
  out += std::string("#grade=") + levelGradeLimits(r.grade).name + "\n";
  if (!r.book.details.instrument.empty()) out += "#instrument=" + r.book.details.instrument + "\n";
  if (!r.book.details.observer.empty()) out += "#observer=" + r.book.details.observer + "\n";
  const double mKm = kilometreError(r.grade);
  if (byKm) {
    out += "# m：GB 50026-2020 表 4.2.1 每千米高差全中误差\n" + fixedText(mKm, kErrorDecimals) +
           ",L\n";
  } else {
    // A station of the book's mean length carries the variance of that
    // many km: m = m(km)·√(mean station length in km).
    double km = 0;
    int stations = 0;
    for (const Section& s : sections) km += s.km, stations += s.stations;
    const double perStation = stations > 0 && km > 0 ? mKm * std::sqrt(km / stations) : mKm;
    out += "# m：每千米高差全中误差 " + fixedText(mKm, kErrorDecimals) + " mm 折算到平均每站 " +
           fixedText(stations > 0 ? km / stations * 1000 : 0, 1) + " m\n" +
           fixedText(perStation, kErrorDecimals) + ",n\n";
  }
  if (r.book.details.known.empty())
    out += "# 手簿没有给出已知点高程（#known=点名,高程）：请在此填入 点名,高程 各一行\n";
  for (const auto& [name, height] : r.book.details.known) out += name + "," + height + "\n";
  std::vector<bool> paired(sections.size(), false);
  for (const ForwardBack& p : r.sections.pairs) {
    paired[p.forward] = paired[p.back] = true;
    const Section& f = sections[p.forward];
    const Section& b = sections[p.back];
    // The mean of two sums of means: a quarter of the book's last digit.
    const double dh = shownValue((f.dh - b.dh) / 2 / kMmPerM, r.shown.millimetres + 5);
    const double size =
        byKm ? shownValue((f.km + b.km) / 2, kKmDecimals) : (f.stations + b.stations) / 2.0;
    out += "# 测段 " + std::to_string(p.forward + 1) + "、" + std::to_string(p.back + 1) +
           " 往返测的中数\n";
    out += f.from + "," + f.to + "," + shortestText(dh) + "," + shortestText(size) + "\n";
  }
  for (const LoopClosure& l : r.sections.loops) {
    paired[l.section] = true;
    out += "# 测段 " + std::to_string(l.section + 1) + " 闭合于 " + sections[l.section].from +
           "，环线闭合差 W = " + fixedText(l.W, 1) + " mm，不作为高差写入\n";
  }
  for (std::size_t j = 0; j < sections.size(); ++j) {
    if (paired[j]) continue;
    const Section& s = sections[j];
    out += s.from + "," + s.to + "," +
           shortestText(shownValue(s.dh / kMmPerM, r.shown.millimetres + 4)) + "," +
           (byKm ? shortestText(s.km) : std::to_string(s.stations)) + "\n";
  }
  return out;
}

}  // namespace kestavo::levelbook
