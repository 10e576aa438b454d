#include "levelling/level_csv.h"

#include "job/job_file.h"
#include "report/report_format.h"
#include "standard/grade.h"

namespace kestavo::level {
namespace {

class Rows {
 public:
  void text(const std::string& key, const std::string& value, const char* unit = "text") {
    out_ += csvField(guardedCell(key)) + ',' + csvField(guardedCell(value)) + ',' + unit + "\r\n";
  }
  void number(const std::string& key, double value, const char* unit) { text(key, shortestText(value), unit); }
  void count(const std::string& key, std::size_t value) { text(key, std::to_string(value), "count"); }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace

std::string levelCsv(const LevelReport& report) {
  Rows rows;
  const LevelNetwork& network = report.network;
  const LevelAdjustment& a = report.adjustment;
  const std::size_t known = network.benchmarks.size();
  rows.count("points.known", known);
  rows.count("points.new", network.newPoints().size());
  rows.count("observations", network.lines.size());
  if (a.adjusted()) {
    rows.count("dof", static_cast<std::size_t>(a.dof));
    if (a.dof > 0) rows.number("s0", a.s0, "mm");
    else rows.text("s0", "", "mm");
    rows.text("chi2.test", !a.chi2.tested ? "未检验" : a.chi2.passed ? "通过" : "不通过");
    for (std::size_t i = known; i < a.points.size(); ++i) {
      rows.number("H." + a.points[i].name, a.points[i].height, "m");
      rows.number("mH." + a.points[i].name, a.points[i].mH, "mm");
    }
    for (const LevelLine& line : a.lines) {
      const std::string i = std::to_string(line.number);
      rows.number("v." + i, line.v, "mm");
      rows.number("r." + i, line.r, "");
      rows.number("w." + i, line.w, "");
    }
    rows.text("suspect", a.suspect ? std::to_string(a.suspect) : "");
    if (a.suspect) rows.number("suspect.error", a.suspectError, "mm");
  }
  const bool byKm = network.apriori.by == RouteSize::Kilometres;
  for (const LevelRoute& route : report.routes.routes) {
    const std::string k = "route." + std::to_string(route.number);
    rows.text(k + ".kind", routeKindName(route.kind));
    rows.number(k + ".W", route.W, "mm");
    if (byKm) rows.number(k + ".L", route.size, "km");
    else rows.number(k + ".n", route.size, "count");
    if (route.limit) rows.text("check." + k + ".W", route.within ? kWithinLimit : kOverLimit);
  }
  rows.text("conclusion", report.conclusion());
  return "\xEF\xBB\xBF" + std::string(kLevelCsvHeader) + "\r\n" + rows.take();
}

}  // namespace kestavo::level
