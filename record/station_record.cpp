#include "record/station_record.h"

#include <cmath>

#include "entry/reply_number.h"
#include "fieldbook/checks.h"
#include "fieldbook/reduction.h"
#include "job/job_file.h"

namespace kestavo::record {
namespace {

constexpr const char* kKeys[] = {"station", "i", "round", "target", "v", "HL", "HR", "VL", "VR", "S"};
enum Key { KStation, KI, KRound, KTarget, KV, KHL, KHR, KVL, KVR, KS, kKeyCount };

// An instrument or target height beyond this is no height (m).
constexpr double kLongestHeight = 100;
// The earth's radius a record may give, km: outside it, it was likely
// typed in metres.
constexpr double kShortestRadiusKm = 6000, kLongestRadiusKm = 7000;

std::string columnText(int column, const char* key) {
  return "第 " + std::to_string(column + 1) + " 列（" + key + "）";
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// One `#key=value` line: empty, or why it cannot be taken.
std::string takeDetail(std::string_view text, RecordDetails& d) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return "";  // a comment
  const std::string key(trimmed(text.substr(1, equals - 1)));
  const std::string value(trimmed(text.substr(equals + 1)));
  auto number = [&](double& out, double lo, double hi, const char* what) -> std::string {
    const auto n = readNumber(value);
    if (!n || *n < lo || *n > hi) return std::string(what) + "“" + value + "”不是可用的数";
    out = *n;
    return "";
  };
  if (key == "grade") {
    const auto g = traverseGradeNamed(value);
    if (!g) return "等级“" + value + "”应为 三等、四等、一级、二级 或 三级";
    d.grade = *g;
  } else if (key == "height_grade") {
    const auto g = trigGradeNamed(value);
    if (!g) return "高程等级“" + value + "”应为 四等 或 五等";
    d.heightGrade = *g;
  } else if (key == "angle_class") {
    const auto c = instrumentClassNamed(value);
    if (!c) return "测角仪器等级“" + value + "”应为 1、2 或 6（″）";
    d.angleClass = *c;
  } else if (key == "distance_class") {
    const auto c = distanceClassNamed(value);
    if (!c) return "测距仪器等级“" + value + "”应为 5 或 10（mm）";
    d.distanceClass = *c;
  } else if (key == "k") {
    return number(d.k, -1, 1, "大气折光系数 k ");
  } else if (key == "R") {
    return number(d.radiusKm, kShortestRadiusKm, kLongestRadiusKm, "地球半径 R（km）");
  } else if (key == "projection_height") {
    double h = 0;
    if (auto why = number(h, -1000, 10000, "投影面高程 "); !why.empty()) return why;
    d.projectionHeight = h;
  } else if (key == "central_meridian_y") {
    double y = 0;
    if (auto why = number(y, 0, 1e9, "中央子午线横坐标 "); !why.empty()) return why;
    d.centralMeridianY = y;
  } else if (key.starts_with("height.") && key.size() > 7) {
    double h = 0;
    if (auto why = number(h, -1000, 10000, "已知高程 "); !why.empty()) return why;
    d.heights[key.substr(7)] = h;
  } else if (key == "project") {
    d.project = value;
  }
  return "";
}

}  // namespace

RecordRead readStationRecord(std::string_view bytes) {
  auto refused = [](std::string problem) { return RecordRead{std::nullopt, std::move(problem)}; };
  const CsvTable table = readCsvTable(bytes, kMaxRecordBytes, true);
  if (!table.problem.empty()) return refused(table.problem);
  int at[kKeyCount];
  std::string twice;
  for (int k = 0; k < kKeyCount; ++k) {
    at[k] = table.column(kKeys[k], twice);
    if (!twice.empty()) return refused(twice);
    if (at[k] < 0) return refused(table.missing(kKeys[k]));
  }
  StationRecord record;
  for (const CsvTable::Comment& c : table.comments)
    if (const std::string why = takeDetail(c.text, record.details); !why.empty())
      return refused(refusedAt(c.line, "：" + why));
  if (!table.rowsProblem.empty()) return refused(table.rowsProblem);

  std::map<std::string, std::size_t> setupOf;             // station → index
  std::map<std::pair<std::string, std::string>, double> heightOf;  // (station, target) → v
  for (const CsvTable::Row& row : table.rows) {
    auto field = [&](Key k) -> const std::string& { return row.fields[at[k]]; };
    auto bad = [&](Key k, const std::string& why) {
      return refused(refusedAt(row.line, columnText(at[k], kKeys[k]) + "“" + field(k) + "”" + why));
    };
    auto height = [&](Key k, std::optional<double>& out) {
      if (field(k).empty()) return true;
      const auto h = readNumber(field(k));
      if (!h || *h < 0 || *h > kLongestHeight) return false;
      out = *h;
      return true;
    };
    if (field(KStation).empty()) return bad(KStation, "：测站名是空的");
    if (field(KTarget).empty()) return bad(KTarget, "：照准点名是空的");
    if (field(KTarget) == field(KStation)) return bad(KTarget, "就是测站本身");
    const std::string& r = field(KRound);
    if (r.empty() || r.size() > 3 || r.find_first_not_of("0123456789") != std::string::npos || std::stoi(r) < 1)
      return bad(KRound, "不是测回号（1 到 999）");
    Pointing p{row.line, std::stoi(r), field(KTarget)};
    std::optional<double> i;
    if (!height(KI, i)) return bad(KI, "不是仪器高（0 到 100 m）");
    if (!height(KV, p.v)) return bad(KV, "不是目标高（0 到 100 m）");
    for (Key k : {KHL, KHR, KVL, KVR}) {
      if (field(k).empty()) continue;
      std::string why;
      if (!readingDegrees(field(k), why)) return bad(k, "：" + why);
    }
    p.hl = field(KHL), p.hr = field(KHR), p.vl = field(KVL), p.vr = field(KVR);
    if (p.vl.empty() != p.vr.empty()) return bad(p.vl.empty() ? KVL : KVR, "：天顶距应盘左、盘右成对读取");
    if (!field(KS).empty()) {
      const auto s = readNumber(field(KS));
      if (!s || !(*s > 0)) return bad(KS, "不是大于 0 的斜距（米）");
      p.slope = *s;
    }
    const auto [where, added] = setupOf.emplace(field(KStation), record.stations.size());
    if (added) record.stations.push_back({field(KStation), std::nullopt, row.line, {}});
    StationSetup& setup = record.stations[where->second];
    if (i) {
      if (setup.i && *setup.i != *i) return bad(KI, "与此测站先前的仪器高不同");
      setup.i = i;
    }
    if (p.v) {
      const auto [h, first] = heightOf.emplace(std::pair(setup.station, p.target), *p.v);
      if (!first && h->second != *p.v) return bad(KV, "与此测站照准该点先前的目标高不同");
    }
    setup.pointings.push_back(std::move(p));
  }
  if (record.stations.empty()) return refused("文件中没有观测，没有打开。");
  return {std::move(record), ""};
}

}  // namespace kestavo::record
