// The level network's tables: their file text, the tables of a text, and
// the marks of cells that cannot be used.
#include "entry/reply_number.h"
#include "levelling/level_session.h"

namespace kestavo::level {
namespace {

constexpr const char* kLineEnd = "\n";

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string> fieldsOf(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const auto comma = line.find(',');
    fields.emplace_back(trimmed(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// N cells for a line's fields; the last holds any further fields.
template <std::size_t N>
std::array<std::string, N> rowOf(const std::vector<std::string>& fields) {
  std::array<std::string, N> row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i < N) row[i] = fields[i];
    else row[N - 1] += "," + fields[i];
  }
  return row;
}

template <std::size_t N>
bool rowEmpty(const std::array<std::string, N>& row) {
  for (const std::string& cell : row)
    if (!cell.empty()) return false;
  return true;
}

template <std::size_t N>
std::string rowText(const std::array<std::string, N>& row) {
  std::string out = row[0];
  for (std::size_t i = 1; i < N; ++i) out += "," + row[i];
  return out;
}

std::string nameProblem(const std::string& name) {
  if (name.empty()) return "点名是空的";
  if (name.find(',') != std::string::npos) return "点名不能含逗号";
  return "";
}

std::string numberProblem(const std::string& text, const char* what) {
  if (text.empty()) return std::string(what) + "是空的";
  if (text.find(',') != std::string::npos) return "一格只能有一个值：“" + text + "”";
  if (!readNumber(text)) return "“" + text + "”不是数";
  return "";
}

std::string positiveProblem(const std::string& text, const char* what) {
  std::string problem = numberProblem(text, what);
  if (problem.empty() && !(*readNumber(text) > 0)) problem = std::string(what) + "应大于 0";
  return problem;
}

}  // namespace

bool LevelCells::empty() const {
  for (const auto& d : details)
    if (!d.empty()) return false;
  if (!rowEmpty(apriori)) return false;
  for (const auto& row : benchmarks)
    if (!rowEmpty(row)) return false;
  for (const auto& row : lines)
    if (!rowEmpty(row)) return false;
  return true;
}

std::string levelCellsText(const LevelCells& cells) {
  std::string out;
  for (int d = 0; d < kNetworkDetailCount; ++d)
    if (!cells.details[d].empty())
      out += "#" + std::string(networkDetailKey(static_cast<NetworkDetail>(d))) + "=" + cells.details[d] +
             kLineEnd;
  if (!rowEmpty(cells.apriori))
    out += cells.apriori[1].empty() ? cells.apriori[0] + kLineEnd : rowText(cells.apriori) + kLineEnd;
  for (const auto& row : cells.benchmarks)
    if (!rowEmpty(row)) out += rowText(row) + kLineEnd;
  for (const auto& row : cells.lines)
    if (!rowEmpty(row)) out += rowText(row) + kLineEnd;
  return out;
}

LevelCells levelTextCells(std::string_view text) {
  LevelCells cells;
  bool aprioriSeen = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    if (line.starts_with('#')) {
      const auto equals = line.find('=');
      if (equals == std::string_view::npos) continue;  // a comment
      for (int d = 0; d < kNetworkDetailCount; ++d)
        if (trimmed(line.substr(1, equals - 1)) == networkDetailKey(static_cast<NetworkDetail>(d)))
          cells.details[d] = std::string(trimmed(line.substr(equals + 1)));
      continue;
    }
    const std::vector<std::string> fields = fieldsOf(line);
    if (!aprioriSeen) {
      aprioriSeen = true;
      cells.apriori = rowOf<2>(fields);
    } else if (fields.size() == 2) {
      cells.benchmarks.push_back(rowOf<2>(fields));
    } else {
      cells.lines.push_back(rowOf<4>(fields));
    }
  }
  return cells;
}

std::vector<LevelMark> levelCellMarks(const LevelCells& cells) {
  std::vector<LevelMark> out;
  if (cells.empty()) return out;
  const auto mark = [&](LevelPlace place, std::string reason) {
    if (!reason.empty()) out.push_back({place, std::move(reason)});
  };
  mark({LevelPart::APriori, 0, 0}, positiveProblem(cells.apriori[0], "中误差 m "));
  const std::string& by = cells.apriori[1];
  if (!by.empty() && by != "L" && by != "l" && by != "n" && by != "N")
    mark({LevelPart::APriori, 0, 1}, "定权方式“" + by + "”不是 L（按公里）或 n（按测站）");
  for (int r = 0; r < static_cast<int>(cells.benchmarks.size()); ++r) {
    const auto& row = cells.benchmarks[r];
    if (rowEmpty(row)) continue;
    mark({LevelPart::Benchmark, r, 0}, nameProblem(row[0]));
    mark({LevelPart::Benchmark, r, 1}, numberProblem(row[1], "高程 "));
  }
  for (int r = 0; r < static_cast<int>(cells.lines.size()); ++r) {
    const auto& row = cells.lines[r];
    if (rowEmpty(row)) continue;
    mark({LevelPart::Line, r, kFrom}, nameProblem(row[kFrom]));
    std::string to = nameProblem(row[kTo]);
    if (to.empty() && row[kTo] == row[kFrom]) to = "终点与起点相同";
    mark({LevelPart::Line, r, kTo}, to);
    mark({LevelPart::Line, r, kDh}, numberProblem(row[kDh], "高差 "));
    mark({LevelPart::Line, r, kSize}, positiveProblem(row[kSize], "长度或测站数 "));
  }
  return out;
}

}  // namespace kestavo::level
