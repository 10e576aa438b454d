#include "network/report/network_csv.h"

#include "job/job_file.h"
#include "report/report_format.h"
#include "standard/grade.h"

namespace kestavo::net {
namespace {

class Rows {
 public:
  explicit Rows(std::vector<ReportQuantity>& out) : out_(out) {}
  void text(std::string key, std::string value, std::string unit = "text") {
    out_.push_back({std::move(key), std::move(value), std::move(unit)});
  }
  void number(std::string key, double value, std::string unit) {
    text(std::move(key), shortestText(value), std::move(unit));
  }
  void count(std::string key, std::size_t value) { text(std::move(key), std::to_string(value), "count"); }

 private:
  std::vector<ReportQuantity>& out_;
};

}  // namespace

std::vector<ReportQuantity> networkQuantities(const PlaneNetwork& network, const NetworkAdjustment& a,
                                              const NetworkVerdict& verdict, const NetworkAddenda& addenda) {
  std::vector<ReportQuantity> out;
  // The counts and verdicts, eight rows a new point, three an observation.
  constexpr std::size_t kFewRows = 16;
  out.reserve(kFewRows + 8 * a.points.size() + 3 * a.observations.size() + addenda.rows.size());
  Rows rows(out);
  std::size_t newPoints = 0;
  for (const AdjustedPoint& p : a.points) newPoints += p.known ? 0 : 1;
  rows.count("points.known", network.known.size());
  rows.count("points.new", newPoints);
  rows.count("observations", a.observations.size());
  rows.count("unknowns", static_cast<std::size_t>(a.unknowns));
  rows.count("dof", static_cast<std::size_t>(a.dof));
  // Without redundancy there is no s0 to estimate and nothing to test.
  if (verdict.unchecked) rows.text("s0", "", "s");
  else rows.number("s0", a.s0, "s");
  rows.text("chi2.test", verdict.unchecked ? "未检验" : a.chi2.passed ? "通过" : "不通过");
  // Each kind's own s0 and its share of the redundancy.
  static const char* const kLetters[] = {"L", "S", "A"};
  if (!verdict.unchecked) {
    for (const GroupError& g : addenda.angle.groups)
      if (g.estimated) rows.number(std::string("s0.") + kLetters[static_cast<int>(g.kind)], g.s0, "s");
    for (const GroupError& g : addenda.angle.groups)
      rows.number(std::string("dof.") + kLetters[static_cast<int>(g.kind)], g.redundancy, "");
  }
  for (const AdjustedPoint& p : a.points) {
    if (p.known) continue;
    rows.number("X." + p.name, p.x, "m");
    rows.number("Y." + p.name, p.y, "m");
    rows.number("mx." + p.name, p.mx, "mm");
    rows.number("my." + p.name, p.my, "mm");
    rows.number("mp." + p.name, p.mp, "mm");
    rows.number("ell." + p.name + ".a", p.a, "mm");
    rows.number("ell." + p.name + ".b", p.b, "mm");
    rows.number("ell." + p.name + ".phi", p.phi, "deg");
  }
  for (const AdjustedObservation& o : a.observations) {
    const std::string i = std::to_string(o.number);
    rows.number("v." + i, o.v, residualCsvUnit(o.kind));
    rows.number("r." + i, o.r, "");
    rows.number("w." + i, o.w, "");
  }
  rows.text("suspect", a.suspect > 0 ? std::to_string(a.suspect) : "");
  if (a.suspect > 0)
    rows.number("suspect.error", a.suspectError, residualCsvUnit(a.observation(a.suspect)->kind));
  rows.text("weakest.point", a.weakest);
  if (verdict.grade) {
    rows.text("grade", traverseLimits(*verdict.grade).name);
    if (verdict.unchecked) {
      rows.text("mbeta", "", "s");
      rows.text("check.mbeta", "未检验");
    } else {
      // The judged value with its verdict; a value shown for reference only
      // has no verdict, and a network without directions no value.
      if (verdict.angleShown) rows.number("mbeta", verdict.angleError, "s");
      else rows.text("mbeta", "", "s");
      if (verdict.angleJudged) rows.text("check.mbeta", verdict.angleOver ? kOverLimit : kWithinLimit);
    }
    if (addenda.angle.closures > 0) {
      rows.number("mbeta.fb", addenda.angle.fromClosures, "s");
      rows.count("mbeta.fb.N", static_cast<std::size_t>(addenda.angle.closures));
    }
  }
  out.insert(out.end(), addenda.rows.begin(), addenda.rows.end());
  rows.text("conclusion", verdict.conclusion);
  return out;
}

std::string quantitiesCsv(const std::vector<ReportQuantity>& quantities) {
  std::size_t size = 0;
  for (const ReportQuantity& q : quantities) size += q.key.size() + q.value.size() + q.unit.size() + 4;
  std::string out = "\xEF\xBB\xBF";
  out.reserve(size + 64);
  out += kNetworkCsvHeader;
  out += "\r\n";
  for (const ReportQuantity& q : quantities) {
    // Keys hold point names as typed: quoted where they need it, and
    // guarded like any value against a spreadsheet running them.
    out += csvField(guardedCell(q.key));
    out += ',';
    out += csvField(guardedCell(q.value));
    out += ',';
    out += q.unit;
    out += "\r\n";
  }
  return out;
}

std::string networkCsv(const PlaneNetwork& network, const NetworkAdjustment& adjustment,
                       const NetworkVerdict& verdict, const NetworkAddenda& addenda) {
  return quantitiesCsv(networkQuantities(network, adjustment, verdict, addenda));
}

}  // namespace kestavo::net
