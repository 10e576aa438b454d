#include "network/session/session_results.h"

#include <cmath>
#include <map>

#include "network/file/observed_value.h"
#include "network/report/network_csv.h"
#include "network/report/network_plot.h"
#include "report/report_format.h"

namespace kestavo::net {
namespace {

// Decimals the tables show, as the report rounds: coordinates to the
// millimetre, distances to 0.1 mm, directions to 0.01″, errors to 0.01 mm,
// residuals to 0.01″ or mm, redundancy numbers and w to 0.001; the
// closures' fβ and f to 0.1, their lengths to the millimetre.
constexpr int kCoordinateDecimals = 3;
constexpr int kDistanceDecimals = 4;
constexpr int kAngleDecimals = 2;
constexpr int kErrorDecimals = 2;
constexpr int kResidualDecimals = 2;
constexpr int kRatioDecimals = 3;
constexpr int kClosureDecimals = 1;
constexpr int kLengthDecimals = 3;
constexpr int kFigureDecimals = 2;

std::string observedText(const AdjustedObservation& o) {
  return o.kind == ObservationKind::Distance ? fixedText(o.observed, kDistanceDecimals)
                                             : dmsText(o.observed, kAngleDecimals);
}

// A CSV unit as the figures show it after the number.
std::string unitText(const std::string& unit) {
  if (unit == "s") return "″";
  if (unit == "mm" || unit == "m") return " " + unit;
  return "";
}

ResultTable pointTable(const NetworkAdjustment& a) {
  ResultTable t{{"点名", "类型", "X (m)", "Y (m)", "mx (mm)", "my (mm)", "mp (mm)", "a (mm)", "b (mm)", "φ"}, {}};
  for (const AdjustedPoint& p : a.points) {
    std::vector<std::string> row{p.name, p.known ? "已知" : "新点", fixedText(p.x, kCoordinateDecimals),
                                 fixedText(p.y, kCoordinateDecimals)};
    if (!p.known)
      for (double value : {p.mx, p.my, p.mp, p.a, p.b}) row.push_back(fixedText(value, kErrorDecimals));
    if (!p.known) row.push_back(dmsText(p.phi, 0));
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
  ResultTable t{{"路线", "类型", "起点", "终点", "n", "fβ (″)", "fx (mm)", "fy (mm)", "f (mm)", "K", "长度 (m)", "结论"},
                {}};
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
    t.rows.push_back({std::to_string(k), r["kind"], r["from"], r["to"], r["n"], shown("fb", kClosureDecimals),
                      shown("fx", kClosureDecimals), shown("fy", kClosureDecimals), shown("f", kClosureDecimals),
                      r.count("K") ? relativeText(std::stod(r["K"])) : "—", shown("length", kLengthDecimals),
                      verdict});
  }
  return t;
}

std::vector<std::string> keyFigures(const std::vector<ReportQuantity>& rows) {
  static const std::map<std::string, std::string> kGroups = {{"L", "方向"}, {"S", "距离"}, {"A", "方位角"}};
  std::map<std::string, const ReportQuantity*> byKey;
  for (const ReportQuantity& q : rows) byKey[q.key] = &q;
  const auto value = [&](const std::string& key) {
    const auto found = byKey.find(key);
    return found == byKey.end() || found->second->value.empty() ? std::string() : found->second->value;
  };
  const auto figure = [&](const std::string& key) {
    return fixedText(std::stod(value(key)), kFigureDecimals) + unitText(byKey[key]->unit);
  };
  std::vector<std::string> out;
  if (!value("s0").empty()) out.push_back("s0 = " + figure("s0"));
  for (const auto& [letter, name] : kGroups) {
    if (value("s0." + letter).empty()) continue;
    std::string line = "s0（" + name + "）= " + figure("s0." + letter);
    if (!value("dof." + letter).empty())
      line += "，多余观测 " + fixedText(std::stod(value("dof." + letter)), kFigureDecimals);
    out.push_back(line);
  }
  if (!value("mbeta").empty()) {
    std::string line = "m_β = " + figure("mbeta");
    if (!value("check.mbeta").empty()) line += " " + value("check.mbeta");
    out.push_back(line);
  }
  return out;
}

NetworkResults networkResults(const NetworkReport& report) {
  NetworkResults out;
  out.conclusion = report.verdict.conclusion;
  out.needsAttention = report.verdict.needsAttention();
  out.points = pointTable(report.adjustment);
  out.observations = observationTable(report.adjustment);
  out.closures = closureTable(report.addenda.rows);
  out.figures = keyFigures(networkQuantities(report.network, report.adjustment, report.verdict, report.addenda));
  out.csv = networkCsv(report.network, report.adjustment, report.verdict, report.addenda);
  out.html = networkHtml(report);
  out.plot = networkPlotSvg(report.network, report.adjustment, report.title);
  return out;
}

}  // namespace kestavo::net
