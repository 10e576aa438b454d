#include "network/file/network_file.h"

#include <set>
#include <vector>

#include "entry/reply_number.h"
#include "job/job_file.h"
#include "job/text_encoding.h"
#include "network/file/observed_value.h"

namespace kestavo::net {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNotOpened = "，没有打开。";

std::string column(std::size_t c) { return "第 " + std::to_string(c) + " 列"; }

// Blanks (space, tab) around a field are no part of it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The line's fields, without the empty ones a spreadsheet pads a short row
// with ("A,," for a station saved from three columns).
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

bool hasControl(std::string_view name) {
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// The file's text as UTF-8, or the problem of its encoding.
std::optional<std::string> decoded(std::string_view bytes, std::string& problem) {
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
    if (isUtf8(bytes)) return std::string(bytes);
    problem = "文件以 UTF-8 标记开头，内容却不是 UTF-8" + std::string(kNotOpened);
    return std::nullopt;
  }
  if (isUtf8(bytes)) return std::string(bytes);
  if (auto text = gb18030ToUtf8(bytes)) return text;
  problem = "文件的编码既不是 UTF-8 也不是 GB18030" + std::string(kNotOpened);
  return std::nullopt;
}

class Reader {
 public:
  explicit Reader(int maxObservations) : maxObservations_(maxObservations) {}

  NetworkFileRead read(const std::string& text) {
    std::size_t start = 0;
    for (int line = 1; start <= text.size() && problem_.empty(); ++line) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string_view content(text.data() + start, end - start);
      if (content.ends_with('\r')) content.remove_suffix(1);
      // A line typed on a Chinese keyboard may hold full-width digits,
      // letters and commas: read as the ASCII they stand for (details keep
      // their text as typed).
      if (content.starts_with('#')) take(line, content);
      else take(line, halfWidthForms(content));
      start = end + 1;
    }
    if (problem_.empty()) finish();
    if (!problem_.empty()) return {std::nullopt, problem_};
    return {std::move(network_), ""};
  }

 private:
  void refuse(int line, const std::string& what) { problem_ = refusedAt(static_cast<std::size_t>(line), what); }

  void take(int line, std::string_view content) {
    if (content.starts_with('#')) return detail(content.substr(1));
    const std::vector<std::string> fields = fieldsOf(content);
    if (fields.size() == 1 && fields[0].empty()) return;  // a blank line, or commas alone
    if (!aprioriLine_) return apriori(line, fields);
    if (fields.size() == 1) return station(line, fields[0]);
    if (fields.size() != 3) {
      refuse(line, "有 " + std::to_string(fields.size()) +
                       " 个值：已知点应是“点名,X,Y”，测站行只有点名，观测应是“照准点,L|S|A,值”");
      return;
    }
    const bool kindLetter = fields[1] == "L" || fields[1] == "S" || fields[1] == "A";
    if (!network_.sets.empty() || kindLetter) return observation(line, fields);
    known(line, fields);
  }

  void detail(std::string_view content) {
    const auto equals = content.find('=');
    if (equals == std::string_view::npos) return;  // a comment
    const std::string_view key = content.substr(0, equals);
    for (int d = 0; d < kNetworkDetailCount; ++d)
      if (key == networkDetailKey(static_cast<NetworkDetail>(d)))
        network_.details[d] = std::string(trimmed(content.substr(equals + 1)));
  }

  static bool isNumber(const std::string& field) { return readNumber(field).has_value(); }

  // A number of line 1 or of a known point, or nullopt with the problem.
  std::optional<double> number(int line, const std::vector<std::string>& fields, std::size_t c) {
    const auto value = readNumber(fields[c]);
    if (!value) refuse(line, column(c + 1) + "“" + fields[c] + "”不是数");
    return value;
  }

  void apriori(int line, const std::vector<std::string>& fields) {
    aprioriLine_ = line;
    if (fields.size() != 3) {
      refuse(line, "应是三个数“mβ,a,b”（方向中误差 ″，测距中误差 a mm、b mm/km），却有 " +
                       std::to_string(fields.size()) + " 个值");
      return;
    }
    double values[3];
    for (std::size_t c = 0; c < 3; ++c) {
      const auto v = number(line, fields, c);
      if (!v) return;
      values[c] = *v;
    }
    if (!(values[0] > 0)) return refuse(line, column(1) + "的方向中误差 mβ 应大于 0");
    if (values[1] < 0) return refuse(line, column(2) + "的测距中误差 a 不应小于 0");
    if (values[2] < 0) return refuse(line, column(3) + "的测距中误差 b 不应小于 0");
    network_.apriori = {values[0], values[1], values[2]};
  }

  bool goodName(int line, const std::string& name, std::size_t c) {
    if (name.empty()) refuse(line, column(c) + "的点名是空的");
    else if (hasControl(name)) refuse(line, column(c) + "的点名含有控制字符");
    return problem_.empty();
  }

  void known(int line, const std::vector<std::string>& fields) {
    if (!goodName(line, fields[0], 1)) return;
    const auto x = number(line, fields, 1);
    const auto y = x ? number(line, fields, 2) : std::nullopt;
    if (!y) return;
    if (const KnownPoint* earlier = network_.knownPoint(fields[0])) {
      if (earlier->x != *x || earlier->y != *y)
        refuse(line, "的已知点 " + fields[0] + " 已在第 " + std::to_string(earlier->line) + " 行给出，坐标不同");
      return;  // the same point again: once is enough
    }
    network_.known.push_back({fields[0], *x, *y, line});
  }

  void station(int line, const std::string& name) {
    if (!goodName(line, name, 1) || !emptySetClosed()) return;
    network_.sets.push_back({name, line, {}});
  }

  // A station line with no observation after it would be a set without
  // anything to orient.
  bool emptySetClosed() {
    if (!network_.sets.empty() && network_.sets.back().observations.empty())
      refuse(network_.sets.back().line, "的测站 " + network_.sets.back().station + " 之后没有观测");
    return problem_.empty();
  }

  void observation(int line, const std::vector<std::string>& fields) {
    if (network_.sets.empty()) {
      refuse(line, "的观测“" + fields[0] + "," + fields[1] + "," + fields[2] + "”之前没有测站行");
      return;
    }
    ObservationSet& set = network_.sets.back();
    if (!goodName(line, fields[0], 1)) return;
    if (fields[0] == set.station) return refuse(line, "的照准点 " + fields[0] + " 就是测站本身");
    Observation o;
    o.target = fields[0];
    o.text = fields[2];
    o.line = line;
    if (fields[1] == "L" || fields[1] == "A") {
      o.kind = fields[1] == "L" ? ObservationKind::Direction : ObservationKind::Azimuth;
      std::string why;
      const auto degrees = angleDegrees(fields[2], why);
      if (!degrees) return refuse(line, column(3) + why);
      o.value = *degrees;
    } else if (fields[1] == "S") {
      o.kind = ObservationKind::Distance;
      const auto metres = readNumber(fields[2]);
      if (!metres || !(*metres > 0))
        return refuse(line, column(3) + "“" + fields[2] + "”不是大于 0 的距离（米）");
      o.value = *metres;
      if (!firstDistanceLine_) firstDistanceLine_ = line;
    } else {
      std::string what = column(2) + "“" + fields[1] + "”不是观测类别 L（方向）、S（距离）或 A（方位角）";
      if (isNumber(fields[1])) what += "（已知点应写在第一个测站之前）";
      return refuse(line, what);
    }
    if (++observations_ > maxObservations_) {
      problem_ = "文件中的观测多于 " + std::to_string(maxObservations_) + " 个" + std::string(kNotOpened);
      return;
    }
    o.number = observations_;
    set.observations.push_back(std::move(o));
  }

  void finish() {
    if (!aprioriLine_) {
      problem_ = "文件中没有先验中误差行“mβ,a,b”" + std::string(kNotOpened);
      return;
    }
    if (network_.sets.empty()) {
      problem_ = "文件中没有观测" + std::string(kNotOpened);
      return;
    }
    if (!emptySetClosed()) return;
    if (firstDistanceLine_ && network_.apriori.distanceA == 0 && network_.apriori.distanceB == 0)
      refuse(aprioriLine_, "的测距中误差 a、b 都是 0，而第 " + std::to_string(firstDistanceLine_) +
                               " 行有距离观测：距离的权无从确定");
  }

  PlaneNetwork network_;
  std::string problem_;
  int aprioriLine_ = 0;
  int firstDistanceLine_ = 0;
  int observations_ = 0;
  int maxObservations_ = 0;
};

}  // namespace

NetworkFileRead readNetworkFile(std::string_view bytes, const NetworkFileLimits& limits) {
  if (bytes.size() > limits.bytes)
    return {std::nullopt, "文件大于 " + std::to_string(limits.bytes / (1024 * 1024)) + " MiB" +
                              std::string(kNotOpened)};
  std::string problem;
  const auto text = decoded(bytes, problem);
  if (!text) return {std::nullopt, problem};
  return Reader(limits.observations).read(*text);
}

}  // namespace kestavo::net
