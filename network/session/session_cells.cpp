#include "network/session/session_cells.h"

#include "entry/reply_number.h"
#include "network/file/network_file.h"
#include "network/file/observed_value.h"

namespace kestavo::net {
namespace {

constexpr const char* kLineEnd = "\n";

struct KindName {
  char letter;
  const char* name;
};
constexpr KindName kKinds[] = {{'L', "方向"}, {'S', "距离"}, {'A', "方位角"}};

// The file's letter for a kind cell, or 0 where the cell names no kind.
char kindLetter(const std::string& cell) {
  for (const KindName& k : kKinds)
    if (cell == k.name || (cell.size() == 1 && cell[0] == k.letter)) return k.letter;
  return 0;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The line's fields as the file reader splits them: blanks around each
// dropped, trailing empty fields (a spreadsheet's padding) too.
std::vector<std::string> fieldsOf(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const auto comma = line.find(',');
    fields.emplace_back(trimmed(line.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  while (fields.size() > 1 && fields.back().empty()) fields.pop_back();
  return fields;
}

// Three cells for a line's fields; the third holds any further fields.
CellRow rowOf(const std::vector<std::string>& fields) {
  CellRow row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i < 3) row[i] = fields[i];
    else row[2] += "," + fields[i];
  }
  return row;
}

bool rowEmpty(const CellRow& row) { return row[0].empty() && row[1].empty() && row[2].empty(); }

// Whether any of the station's rows holds something typed.
bool observed(const StationCells& station) {
  for (const CellRow& row : station.rows)
    if (!rowEmpty(row)) return true;
  return false;
}

std::string rowText(const CellRow& row) { return row[0] + "," + row[1] + "," + row[2]; }

bool hasControl(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Why a point name cannot be used, or "".
std::string nameProblem(const std::string& name) {
  if (name.empty()) return "点名是空的";
  if (name.find(',') != std::string::npos) return "点名不能含逗号";
  if (hasControl(name)) return "点名含有控制字符";
  return "";
}

// Why a number cell cannot be used, or "": `positive` asks for > 0, else >= 0.
std::string numberProblem(const std::string& text, const char* what, bool positive, bool anySign = false) {
  if (text.empty()) return std::string(what) + "是空的";
  const auto value = readNumber(text);
  if (!value) return "“" + text + "”不是数";
  if (anySign) return "";
  if (positive && !(*value > 0)) return std::string(what) + "应大于 0";
  if (!positive && *value < 0) return std::string(what) + "不应小于 0";
  return "";
}

class Marker {
 public:
  explicit Marker(std::vector<CellMark>& out) : out_(out) {}
  void mark(CellPlace place, const std::string& reason) {
    if (!reason.empty()) out_.push_back({place, reason});
  }

 private:
  std::vector<CellMark>& out_;
};

void markObservation(Marker& m, const StationCells& station, int s, int r) {
  const CellRow& row = station.rows[r];
  const auto at = [&](int column) { return CellPlace{CellPart::Observation, s, r, column}; };
  std::string target = nameProblem(row[kTarget]);
  if (target.empty() && row[kTarget] == station.name) target = "照准点就是测站本身";
  m.mark(at(kTarget), target);
  const char letter = kindLetter(row[kKind]);
  if (!letter) {
    m.mark(at(kKind), row[kKind].empty() ? "类别是空的：方向、距离或方位角"
                                         : "“" + row[kKind] + "”不是方向、距离或方位角");
    return;
  }
  const std::string& value = row[kValue];
  if (value.find(',') != std::string::npos) return m.mark(at(kValue), "一格只能有一个值：“" + value + "”");
  if (value.empty()) return m.mark(at(kValue), "观测值是空的");
  if (letter == 'S') {
    const auto metres = readNumber(value);
    if (!metres || !(*metres > 0)) m.mark(at(kValue), "“" + value + "”不是大于 0 的距离（米）");
    return;
  }
  std::string why;
  if (!angleDegrees(value, why)) m.mark(at(kValue), why);
}

}  // namespace

const char* kindCellText(char letter) {
  for (const KindName& k : kKinds)
    if (k.letter == letter) return k.name;
  return "";
}

bool NetworkCells::empty() const {
  for (const auto& d : details)
    if (!d.empty()) return false;
  if (!rowEmpty(apriori)) return false;
  for (const CellRow& row : known)
    if (!rowEmpty(row)) return false;
  for (const StationCells& s : stations) {
    if (!s.name.empty()) return false;
    for (const CellRow& row : s.rows)
      if (!rowEmpty(row)) return false;
  }
  return true;
}

std::string cellsText(const NetworkCells& cells) {
  std::string out;
  for (int d = 0; d < kNetworkDetailCount; ++d)
    if (!cells.details[d].empty())
      out += "#" + std::string(networkDetailKey(static_cast<NetworkDetail>(d))) + "=" + cells.details[d] + kLineEnd;
  if (!rowEmpty(cells.apriori)) out += rowText(cells.apriori) + kLineEnd;
  for (const CellRow& row : cells.known)
    if (!rowEmpty(row)) out += rowText(row) + kLineEnd;
  for (const StationCells& station : cells.stations) {
    if (station.name.empty() && !observed(station)) continue;  // rows inserted, not yet typed in
    out += station.name + kLineEnd;
    for (const CellRow& row : station.rows) {
      if (rowEmpty(row)) continue;
      const char letter = kindLetter(row[kKind]);
      out += row[kTarget] + "," + (letter ? std::string(1, letter) : row[kKind]) + "," + row[kValue] + kLineEnd;
    }
  }
  return out;
}

NetworkCells textCells(std::string_view text) {
  NetworkCells cells;
  bool aprioriSeen = false;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('#')) {
      const auto equals = line.find('=');
      if (equals == std::string_view::npos) continue;  // a comment
      for (int d = 0; d < kNetworkDetailCount; ++d)
        if (line.substr(1, equals - 1) == networkDetailKey(static_cast<NetworkDetail>(d)))
          cells.details[d] = std::string(trimmed(line.substr(equals + 1)));
      continue;
    }
    const std::vector<std::string> fields = fieldsOf(line);
    if (fields.size() == 1 && fields[0].empty()) continue;
    if (!aprioriSeen) {
      aprioriSeen = true;
      cells.apriori = rowOf(fields);
      continue;
    }
    if (fields.size() == 1) {
      cells.stations.push_back({fields[0], {}});
      continue;
    }
    CellRow row = rowOf(fields);
    if (cells.stations.empty() && !kindLetter(row[kKind])) {
      cells.known.push_back(row);
      continue;
    }
    // An observation before any station line: a station without a name
    // holds it, and its name cell says what is missing.
    if (cells.stations.empty()) cells.stations.push_back({"", {}});
    if (const char letter = row[kKind].size() == 1 ? kindLetter(row[kKind]) : 0) row[kKind] = kindCellText(letter);
    cells.stations.back().rows.push_back(row);
  }
  return cells;
}

std::vector<CellMark> cellMarks(const NetworkCells& cells) {
  std::vector<CellMark> out;
  if (cells.empty()) return out;
  Marker m(out);
  const auto apriori = [](int column) { return CellPlace{CellPart::APriori, 0, 0, column}; };
  m.mark(apriori(0), numberProblem(cells.apriori[0], "方向中误差 mβ ", true));
  m.mark(apriori(1), numberProblem(cells.apriori[1], "测距中误差 a ", false));
  m.mark(apriori(2), numberProblem(cells.apriori[2], "测距中误差 b ", false));
  for (int r = 0; r < static_cast<int>(cells.known.size()); ++r) {
    const CellRow& row = cells.known[r];
    if (rowEmpty(row)) continue;
    m.mark({CellPart::Known, 0, r, kKnownName}, nameProblem(row[kKnownName]));
    m.mark({CellPart::Known, 0, r, kKnownX}, numberProblem(row[kKnownX], "X ", false, true));
    m.mark({CellPart::Known, 0, r, kKnownY}, numberProblem(row[kKnownY], "Y ", false, true));
  }
  for (int s = 0; s < static_cast<int>(cells.stations.size()); ++s) {
    const StationCells& station = cells.stations[s];
    if (station.name.empty() && !observed(station)) continue;
    std::string name = nameProblem(station.name);
    if (name.empty() && !observed(station)) name = "测站 " + station.name + " 没有观测";
    m.mark({CellPart::StationName, s, 0, 0}, name);
    for (int r = 0; r < static_cast<int>(station.rows.size()); ++r)
      if (!rowEmpty(station.rows[r])) markObservation(m, station, s, r);
  }
  return out;
}

}  // namespace kestavo::net
