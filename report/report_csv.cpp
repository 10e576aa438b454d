#include "report/report_csv.h"

#include <cmath>

#include "app/layout.h"
#include "job/job_file.h"
#include "report/report_format.h"

namespace kestavo {
namespace {

class Rows {
 public:
  explicit Rows(std::vector<ReportQuantity>& out) : out_(out) {}
  void text(std::string key, std::string value, std::string unit = "") {
    out_.push_back({std::move(key), std::move(value), std::move(unit)});
  }
  void number(std::string key, double value, std::string unit) {
    text(std::move(key), shortestText(value), std::move(unit));
  }
  template <std::size_t N>
  void numbered(const char* key, const std::array<double, N>& values, const char* unit) {
    for (std::size_t j = 1; j < N; ++j) number(key + std::to_string(j), values[j], unit);
  }

 private:
  std::vector<ReportQuantity>& out_;
};

const char* verdictText(const std::optional<Verdict>& verdict) {
  return verdict->within ? kWithinLimit : kOverLimit;
}

// The field book's angles and each station's checks; its marks are the
// field's, the calculation's verdicts use the B cells.
void fieldBookRows(Rows& rows, const FigureReduction& book) {
  for (int j = 1; j <= 8; ++j) rows.text("fb.B" + std::to_string(j), book.packed[j], "text");
  for (int j = 1; j <= 8; ++j) {
    const std::string key = "fb.angle" + std::to_string(j);
    if (book.angles[j]) rows.number(key, *book.angles[j], "deg");
    else rows.text(key, "", "deg");
  }
  for (Role station : kRoles) {
    const StationChecks& c = book.checks[static_cast<int>(station)];
    const std::string key = std::string("fb.") + roleName(station);
    rows.text(key + ".rounds", std::to_string(c.observed), "count");
    const std::pair<const char*, const std::optional<Check>*> values[] = {
        {".2c", &c.largestTwoC}, {".closure", &c.largestClosure}, {".spread", &c.largestSpread}};
    for (const auto& [suffix, check] : values) {
      if (*check) rows.number(key + suffix, std::fabs((*check)->value), "s");
      else rows.text(key + suffix, "", "s");
    }
    for (const auto& [suffix, check] : values)
      if (*check && (*check)->limit) rows.text("check." + key + suffix, (*check)->over() ? kOverLimit : kWithinLimit, "text");
    if (c.required) rows.text("check." + key + ".rounds", c.enoughRounds() ? "足够" : "不足", "text");
    rows.text(key + ".reobserve", c.reobserveKey(), "text");
  }
}

}  // namespace

std::vector<ReportQuantity> reportQuantities(const Report& report) {
  std::vector<ReportQuantity> out;
  Rows rows(out);
  const AdjustWork& w = report.work;

  for (const auto& column : columnSpecs()) rows.text(column.key, report.typed[column.column]);

  if (report.hasFirstGroup()) {
    rows.number("w11", w.w11, "s");
    rows.number("w12", w.w12, "s");
  }
  if (report.hasSecondGroup()) {
    rows.number("w21", w.w21, "s");
    rows.number("w22", w.w22, "logunit");
  }
  if (report.hasAdjustment()) {
    std::array<double, 9> corrections{};
    for (int j = 1; j <= 8; ++j) corrections[j] = report.correction(j);
    rows.numbered("v", corrections, "s");
    rows.numbered("adj", w.B, "deg");
  }
  if (report.hasCoordinates()) {
    rows.number("S0", w.S0, "m");
    rows.number("sAP1", w.sAP1, "m");
    rows.number("sBP1", w.sBP1, "m");
    rows.number("sBP2", w.sBP2, "m");
    rows.number("sAP2", w.sAP2, "m");
    rows.number("alphaAB", w.alphaAB, "deg");
    rows.number("alphaAP1", w.alphaAP1, "deg");
    rows.number("alphaP1B", w.alphaP1B, "deg");
    rows.number("alphaBP2", w.alphaBP2, "deg");
    rows.number("alphaP2A", w.alphaP2A, "deg");
    const std::pair<const char*, double> points[] = {
        {"Xp1", w.Xp1}, {"Yp1", w.Yp1}, {"XBc", w.XBc}, {"YBc", w.YBc},
        {"Xp2", w.Xp2}, {"Yp2", w.Yp2}, {"XAc", w.XAc}, {"YAc", w.YAc}};
    for (const auto& [key, value] : points) rows.number(key, value, "m");
  }
  if (report.hasAdjustment()) rows.number("mb", w.mb, "s");
  if (report.hasPointErrors()) {
    rows.number("md1", w.md1, "mm");
    rows.number("md2", w.md2, "mm");
  }
  if (report.hasLogError()) rows.number("mlog", w.mlog, "logunit");
  if (report.hasRelativeError())
    rows.number("m", report.relativeErrorIsZero() ? HUGE_VAL : w.m, "");
  if (const auto& st = report.statistics) {
    rows.number("s0", st->s0, "s");
    rows.number("T3", st->T[3], "s");
    rows.number("T4", st->T[4], "s");
    rows.number("mbeta", st->mbeta, "s");
    for (int k = 0; k < kSideCount; ++k)
      rows.number(std::string("rel.") + sideKey(static_cast<Side>(k)), st->relative[k], "");
    if (report.grade != Grade::None)
      for (int k = 0; k < kSideCount; ++k)
        rows.number(std::string("rel.") + sideKey(static_cast<Side>(k)) + ".design", st->relativeDesign[k], "");
    rows.text("weakest", sideKey(st->weakest), "text");
    rows.number("geometry.min_angle", st->minAngle, "deg");
    rows.text("check.geometry", report.shapeVerdict(), "text");
    for (int p = 0; p < 2; ++p) {
      const std::string key = "ell" + std::to_string(p + 1);
      rows.number(key + ".a", st->ellipse[p].a, "mm");
      rows.number(key + ".b", st->ellipse[p].b, "mm");
      rows.number(key + ".phi", st->ellipse[p].phi, "deg");
    }
    rows.numbered("r", st->redundancy, "");
    rows.numbered("wtest", st->wtest, "");
    rows.text("suspect", st->suspect ? "b" + std::to_string(st->suspect) : "", "text");
    if (st->suspect) rows.number("suspect.error", st->suspectError, "s");
  }

  std::vector<std::pair<std::string, const std::string*>> shown;
  for (const auto& [field, text] : report.texts) shown.emplace_back(controlName(field), &text);
  for (const char* control : tabOrder()) {
    const std::string_view name(control);
    if (!name.starts_with("Text")) continue;
    std::string text;
    for (const auto& [written, value] : shown)
      if (written == name) text = *value;
    rows.text(std::string(name), std::move(text), "text");
  }

  if (report.end != ReportEnd::Finished) rows.text("stop", report.message, "text");
  if (report.grade != Grade::None) {
    rows.text("grade", gradeLimits(report.grade).name, "text");
    const std::pair<const char*, std::optional<Verdict>> checks[] = {
        {"check.w11", report.closureVerdict(1)},
        {"check.w12", report.closureVerdict(2)},
        {"check.T3", report.closureVerdict(3)},
        {"check.T4", report.closureVerdict(4)},
        {"check.mbeta", report.angleErrorVerdict()},
        {"check.weakest", report.weakestSideVerdict()},
        {"check.m", report.relativeErrorVerdict()}};
    for (const auto& [key, verdict] : checks)
      if (verdict) rows.text(key, verdictText(verdict), "text");
  }
  if (report.fieldBook) fieldBookRows(rows, *report.fieldBook);
  rows.text("conclusion", report.conclusion(), "text");
  return out;
}

std::string reportCsvRows(const Report& report) {
  std::string out;
  const std::string figure = std::to_string(report.number);
  for (const ReportQuantity& q : reportQuantities(report)) {
    out += figure;
    out += ',';
    out += csvField(q.key);
    out += ',';
    out += csvField(guardedCell(q.value));
    out += ',';
    out += q.unit;
    out += "\r\n";
  }
  return out;
}

std::string reportCsv(std::span<const Report> reports) {
  std::string out = "\xEF\xBB\xBF";
  out += kReportCsvHeader;
  out += "\r\n";
  for (const Report& report : reports) out += reportCsvRows(report);
  return out;
}

}  // namespace kestavo
