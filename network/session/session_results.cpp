#include "network/session/session_results.h"

#include <cmath>
#include <map>

#include "network/file/observed_value.h"
#include "network/report/network_csv.h"
#include "network/report/network_plot.h"
#include "report/report_format.h"

namespace kestavo::net {
namespace {

// Decimals the tables show: coordinates to 0.1 mm, errors to 0.01 mm,
// residuals to 0.01″ or mm, redundancy numbers and w to 0.001.
constexpr int kMetreDecimals = 4;
constexpr int kErrorDecimals = 2;
constexpr int kAzimuthDecimals = 1;
constexpr int kResidualDecimals = 2;
constexpr int kRatioDecimals = 3;

std::string observedText(const AdjustedObservation& o) {
  return o.kind == ObservationKind::Distance ? fixedText(o.observed, kMetreDecimals) : packedText(o.observed);
}

ResultTable pointTable(const NetworkAdjustment& a) {
  ResultTable t{{"点名", "类型", "X (m)", "Y (m)", "mx (mm)", "my (mm)", "mp (mm)", "a (mm)", "b (mm)", "φ (°)"}, {}};
  for (const AdjustedPoint& p : a.points) {
    std::vector<std::string> row{p.name, p.known ? "已知" : "新点", fixedText(p.x, kMetreDecimals),
                                 fixedText(p.y, kMetreDecimals)};
    if (!p.known)
      for (double value : {p.mx, p.my, p.mp, p.a, p.b}) row.push_back(fixedText(value, kErrorDecimals));
    if (!p.known) row.push_back(fixedText(p.phi, kAzimuthDecimals));
    row.resize(t.header.size());
    t.rows.push_back(std::move(row));
  }
  return t;
}

ResultTable observationTable(const NetworkAdjustment& a) {
  ResultTable t{{"序号", "测站", "照准点", "类别", "观测值", "v", "r", "w", "检验"}, {}};
  for (const AdjustedObservation& o : a.observations) {
    const bool suspect = o.number == a.suspect;
    t.rows.push_back({std::to_string(o.number), o.station, o.target, kindName(o.kind), observedText(o),
                      fixedText(o.v, kResidualDecimals) + residualUnit(o.kind), fixedText(o.r, kRatioDecimals),
                      fixedText(o.w, kRatioDecimals),
                      suspect ? "可疑" : std::fabs(o.w) > kCriticalW ? "超过 3.29" : ""});
  }
  return t;
}

}  // namespace

ResultTable closureTable(const std::vector<ReportQuantity>& rows) {
  ResultTable t{{"路线", "类型", "起点", "终点", "fβ (″)", "f (mm)", "K", "结论"}, {}};
  // trav.k.name and check.trav.k.name by route number.
  std::map<int, std::map<std::string, std::string>> routes, checks;
  for (const ReportQuantity& q : rows) {
    const bool check = q.key.starts_with("check.trav.");
    if (!check && !q.key.starts_with("trav.")) continue;
    const std::string rest = q.key.substr(check ? 11 : 5);
    const auto dot = rest.find('.');
    if (dot == std::string::npos) continue;
    const int k = std::stoi(rest.substr(0, dot));
    (check ? checks : routes)[k][rest.substr(dot + 1)] = q.value;
  }
  for (auto& route : routes) {
    const int k = route.first;
    auto& r = route.second;  // a name a lambda may capture, as a structured binding is not in C++20
    const auto shown = [&](const char* name, int decimals) {
      const auto found = r.find(name);
      return found == r.end() ? std::string("—") : fixedText(std::stod(found->second), decimals);
    };
    std::string verdict;
    for (const char* name : {"fb", "K", "length"}) {
      const auto found = checks[k].find(name);
      if (found == checks[k].end()) continue;
      const std::string label = std::string(name) == "fb" ? "fβ" : std::string(name) == "K" ? "K" : "长度";
      verdict += (verdict.empty() ? "" : "，") + label + " " + found->second;
    }
    if (r.find("fb") == r.end() && r.find("K") == r.end()) verdict = "无检核";
    t.rows.push_back({std::to_string(k), r["kind"], r["from"], r["to"], shown("fb", 1), shown("f", 1),
                      r.count("K") ? "1/" + r["K"] : "—", verdict});
  }
  return t;
}

NetworkResults networkResults(const NetworkReport& report) {
  NetworkResults out;
  out.conclusion = report.verdict.conclusion;
  out.needsAttention = report.verdict.needsAttention();
  out.points = pointTable(report.adjustment);
  out.observations = observationTable(report.adjustment);
  out.closures = closureTable(report.addenda.rows);
  out.csv = networkCsv(report.network, report.adjustment, report.verdict, report.addenda);
  out.html = networkHtml(report);
  out.plot = networkPlotSvg(report.network, report.adjustment, report.title);
  return out;
}

}  // namespace kestavo::net
