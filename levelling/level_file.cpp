#include "levelling/level_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <unordered_map>

#include "job/text_encoding.h"

namespace kestavo::level {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// A refusal message names no more points than this, then counts the rest.
constexpr std::size_t kNamedAtMost = 10;

std::string lineText(int line) { return "第 " + std::to_string(line) + " 行："; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    out.push_back(trimmed(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

// A plain decimal number: sign, digits with at most one point, an optional
// exponent. Nothing else (no hex, inf or nan, no thousands separators).
std::optional<double> numberOf(std::string_view text) {
  std::size_t i = 0, digits = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) ++digits;
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1, exponentDigits = 0;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    for (; j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])); ++j) ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
    i = j;
  }
  if (i != text.size()) return std::nullopt;
  const double value = std::strtod(std::string(text).c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

struct DetailKey {
  std::string_view key;
  NetworkDetail detail;
};
constexpr DetailKey kDetailKeys[] = {
    {"project", NetworkDetail::Project},   {"grid", NetworkDetail::Grid},
    {"instrument", NetworkDetail::Instrument}, {"observer", NetworkDetail::Observer},
    {"observed", NetworkDetail::Observed}, {"computer", NetworkDetail::Computer},
    {"checker", NetworkDetail::Checker},   {"reviewer", NetworkDetail::Reviewer},
    {"grade", NetworkDetail::Grade}};

// `#key=value`: the detail it sets, or nullopt for a plain comment.
std::optional<NetworkDetail> detailOf(std::string_view comment, std::string_view& value) {
  const std::size_t equals = comment.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view key = trimmed(comment.substr(1, equals - 1));
  for (const DetailKey& d : kDetailKeys)
    if (key == d.key) {
      value = trimmed(comment.substr(equals + 1));
      return d.detail;
    }
  return std::nullopt;
}

class Reader {
 public:
  LevelFileRead read(std::string_view text);

 private:
  bool apriori(const std::vector<std::string_view>& f, int line);
  bool benchmark(const std::vector<std::string_view>& f, int line);
  bool difference(const std::vector<std::string_view>& f, int line);
  bool connected();
  bool refuse(std::string why) {
    problem_ = std::move(why);
    return false;
  }
  bool numberAt(std::string_view text, const char* what, int line, double& out) {
    const auto value = numberOf(text);
    if (!value) return refuse(lineText(line) + what + "“" + std::string(text) + "”不是数");
    out = *value;
    return true;
  }

  LevelNetwork network_;
  std::unordered_map<std::string, std::size_t> benchmarkAt_;  // name → index in benchmarks
  std::string problem_;
};

bool Reader::apriori(const std::vector<std::string_view>& f, int line) {
  const std::string form = "应为 m、m,L 或 m,n（每千米或每测站高差中误差，毫米）";
  if (f.size() > 2) return refuse(lineText(line) + "第一行有 " + std::to_string(f.size()) + " 个字段，" + form);
  const auto m = numberOf(f[0]);
  if (!m) return refuse(lineText(line) + "中误差“" + std::string(f[0]) + "”不是数，" + form);
  if (!(*m > 0)) return refuse(lineText(line) + "中误差应大于 0，" + form);
  network_.apriori.m = *m;
  if (f.size() == 2) {
    if (f[1] == "L" || f[1] == "l") network_.apriori.by = RouteSize::Kilometres;
    else if (f[1] == "n" || f[1] == "N") network_.apriori.by = RouteSize::Stations;
    else return refuse(lineText(line) + "定权方式“" + std::string(f[1]) + "”不是 L 或 n，" + form);
  }
  return true;
}

bool Reader::benchmark(const std::vector<std::string_view>& f, int line) {
  if (f[0].empty()) return refuse(lineText(line) + "缺少点名");
  Benchmark b{std::string(f[0]), 0, line};
  if (!numberAt(f[1], "高程", line, b.height)) return false;
  const auto [at, added] = benchmarkAt_.emplace(b.name, network_.benchmarks.size());
  if (added) {
    network_.benchmarks.push_back(std::move(b));
    return true;
  }
  const Benchmark& first = network_.benchmarks[at->second];
  if (first.height != b.height)
    return refuse(lineText(line) + "已知点“" + b.name + "”的高程与第 " + std::to_string(first.line) +
                  " 行不同（" + std::string(f[1]) + " 与前者不符）");
  return true;  // the same height again: one benchmark
}

bool Reader::difference(const std::vector<std::string_view>& f, int line) {
  if (f[0].empty() || f[1].empty()) return refuse(lineText(line) + "缺少点名");
  if (f[0] == f[1]) return refuse(lineText(line) + "起点与终点相同（“" + std::string(f[0]) + "”）");
  if (network_.lines.size() >= kMaxLevelLines)
    return refuse("高差观测多于 " + std::to_string(kMaxLevelLines) + " 个，没有打开");
  HeightDifference d{std::string(f[0]), std::string(f[1]), 0, 0, line,
                     static_cast<int>(network_.lines.size()) + 1};
  if (!numberAt(f[2], "高差", line, d.dh)) return false;
  const char* size = network_.apriori.by == RouteSize::Kilometres ? "路线长度" : "测站数";
  if (!numberAt(f[3], size, line, d.size)) return false;
  if (!(d.size > 0)) return refuse(lineText(line) + size + "应大于 0");
  if (f.size() == 5) {
    if (network_.apriori.by != RouteSize::Kilometres)
      return refuse(lineText(line) + "三角高程（T）的边长以千米计，与按测站数定权（m,n）的文件不能同用");
    d.trigonometric = true;
  }
  network_.lines.push_back(std::move(d));
  return true;
}

// Every point joined to a benchmark by lines; else the points that are not.
bool Reader::connected() {
  if (network_.lines.empty()) return refuse("文件中没有高差观测");
  std::unordered_map<std::string, int> index;
  std::vector<std::string> names;
  auto id = [&](const std::string& name) {
    const auto [at, added] = index.emplace(name, static_cast<int>(names.size()));
    if (added) names.push_back(name);
    return at->second;
  };
  for (const Benchmark& b : network_.benchmarks) id(b.name);
  for (const HeightDifference& d : network_.lines) id(d.from), id(d.to);
  std::vector<int> parent(names.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const HeightDifference& d : network_.lines) parent[root(id(d.from))] = root(id(d.to));
  std::vector<bool> anchored(names.size(), false);
  for (const Benchmark& b : network_.benchmarks) anchored[root(index[b.name])] = true;
  std::string loose;
  std::size_t count = 0;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!anchored[root(static_cast<int>(i))]) {
      if (++count <= kNamedAtMost) loose += (count > 1 ? "、" : "") + names[i];
    }
  if (count == 0) return true;
  const bool someJoined = std::any_of(network_.lines.begin(), network_.lines.end(),
                                      [&](const HeightDifference& d) { return anchored[root(index[d.from])]; });
  if (!someJoined) {
    if (count > kNamedAtMost) loose += " 等 " + std::to_string(count) + " 个点";
    return refuse((network_.benchmarks.empty() ? "文件中没有已知高程点，" : "") +
                  std::string("这些点没有水准路线连到已知高程点：") + loose);
  }
  // The rest is joined to a benchmark: the points that are not are left
  // out with their lines, and named.
  std::vector<HeightDifference> joined;
  std::unordered_map<std::string, std::vector<int>> linesOf;
  for (HeightDifference& d : network_.lines) {
    if (anchored[root(index[d.from])]) {
      joined.push_back(std::move(d));
      continue;
    }
    linesOf[d.from].push_back(d.line);
    linesOf[d.to].push_back(d.line);
  }
  network_.lines = std::move(joined);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!anchored[root(static_cast<int>(i))]) network_.unreachable.push_back({names[i], linesOf[names[i]]});
  return true;
}

LevelFileRead Reader::read(std::string_view text) {
  bool seenApriori = false;
  int line = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view raw = trimmed(text.substr(start, end - start));
    start = end + 1;
    ++line;
    if (raw.empty()) continue;
    if (raw.front() == '#') {
      std::string_view value;
      if (const auto detail = detailOf(raw, value)) {
        if (*detail == NetworkDetail::Grade && !value.empty() && !levelGradeNamed(value))
          return {std::nullopt, lineText(line) + "等级“" + std::string(value) + "”应为 二等、三等、四等 或 五等"};
        network_.details[static_cast<int>(*detail)] = std::string(value);
      }
      continue;
    }
    // Full-width digits, letters and commas typed on a Chinese keyboard
    // are read as the ASCII they stand for.
    const std::string ascii = halfWidthForms(raw);
    const auto f = fieldsOf(ascii);
    bool ok = true;
    if (!seenApriori) {
      ok = apriori(f, line);
      seenApriori = true;
    } else if (f.size() == 2) {
      ok = benchmark(f, line);
    } else if (f.size() == 4 || (f.size() == 5 && (f[4] == "T" || f[4] == "t"))) {
      ok = difference(f, line);
    } else {
      ok = refuse(lineText(line) + "有 " + std::to_string(f.size()) +
                  " 个字段，应为 2 个（点名,高程）、4 个（起点,终点,高差,长度或测站数）"
                  "或 5 个（起点,终点,高差,边长 km,T）");
    }
    if (!ok) return {std::nullopt, problem_};
  }
  if (!seenApriori) return {std::nullopt, "文件是空的：第一行应为 m、m,L 或 m,n"};
  if (!connected()) return {std::nullopt, problem_};
  return {std::move(network_), {}};
}

}  // namespace

LevelFileRead readLevelFile(std::string_view bytes) {
  if (bytes.size() > kMaxLevelFileBytes)
    return {std::nullopt, "文件大于 " + std::to_string(kMaxLevelFileBytes / (1024 * 1024)) + " MiB，没有打开"};
  std::string text;
  if (bytes.starts_with(kUtf8Mark)) {
    bytes.remove_prefix(kUtf8Mark.size());
    if (!isUtf8(bytes)) return {std::nullopt, "文件以 UTF-8 标记开头，内容却不是 UTF-8，没有打开"};
    text = bytes;
  } else if (isUtf8(bytes)) {
    text = bytes;
  } else if (auto converted = gb18030ToUtf8(bytes)) {
    text = std::move(*converted);
  } else {
    return {std::nullopt, "文件的编码既不是 UTF-8 也不是 GB18030，没有打开"};
  }
  return Reader().read(text);
}

}  // namespace kestavo::level
