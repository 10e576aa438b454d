#include "coord/point_list.h"

#include <cmath>
#include <optional>
#include <unordered_map>

#include "coord/decimal_text.h"
#include "coord/geodetic_angle.h"
#include "job/job_file.h"
#include "job/text_encoding.h"

namespace kestavo::coord {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view trimmedField(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The fields of a line as a spreadsheet writes them: a field in double
// quotes may hold commas and doubled quotes (a name written by csvField
// reads back as it was).
std::vector<std::string> fieldsOf(std::string_view line) {
  std::vector<std::string> out(1);
  bool quoted = false, wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') out.back() += line[++i];
      else if (c == '"') quoted = false;
      else out.back() += c;
    } else if (c == '"' && std::string(trimmedField(out.back())).empty() && !wasQuoted) {
      out.back().clear();
      quoted = wasQuoted = true;
    } else if (c == ',') {
      out.emplace_back();
      wasQuoted = false;
    } else if (!wasQuoted || (c != ' ' && c != '\t' && c != '\r')) {
      out.back() += c;
    }
  }
  for (std::string& field : out) field = std::string(trimmedField(field));
  return out;
}

PointListRead refused(std::string why) {
  PointListRead out;
  out.problem = std::move(why);
  return out;
}

std::string columnsText(std::span<const ListColumn> columns) {
  std::string out = "点名";
  for (const ListColumn& c : columns) out += std::string(",") + c.name;
  return out;
}

}  // namespace

std::string placeText(int line, std::size_t column, const ListColumn& named) {
  return "第 " + std::to_string(line) + " 行第 " + std::to_string(column) + " 列（" + named.name + "）：";
}

PointListRead readPointList(std::string_view bytes, std::span<const ListColumn> columns) {
  if (bytes.size() > kMaxPointListBytes)
    return refused("文件大于 " + std::to_string(kMaxPointListBytes / (1024 * 1024)) + " MiB，没有读入");
  std::string text;
  if (bytes.starts_with(kUtf8Mark)) {
    bytes.remove_prefix(kUtf8Mark.size());
    if (!isUtf8(bytes)) return refused("文件以 UTF-8 标记开头，内容却不是 UTF-8，没有读入");
    text = bytes;
  } else if (isUtf8(bytes)) {
    text = bytes;
  } else if (auto converted = gb18030ToUtf8(bytes)) {
    text = std::move(*converted);
  } else {
    return refused("文件既不是 UTF-8 也不是 GB18030 编码，没有读入");
  }

  PointListRead out;
  std::unordered_map<std::string, int> lineOfName;
  bool firstLine = true;
  int lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = trimmedField(std::string_view(text).substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.empty() || line.starts_with('#')) continue;
    const std::vector<std::string> fields = fieldsOf(line);
    const bool header = firstLine;
    firstLine = false;
    if (fields.size() != columns.size() + 1)
      return refused("第 " + std::to_string(lineNumber) + " 行：应有 " + std::to_string(columns.size() + 1) + " 列（" +
                      columnsText(columns) + "），这一行有 " + std::to_string(fields.size()) + " 列");
    ListedPoint point;
    point.name = unguardedCell(fields[0]);
    point.line = lineNumber;
    std::string problem;
    std::size_t unread = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string_view field = fields[i + 1];
      std::optional<double> value;
      std::string why;
      if (columns[i].kind == ValueKind::Angle) {
        const AngleRead angle = packedDegrees(field);
        value = angle.degrees;
        why = angle.problem;
      } else {
        value = plainDecimal(field);
        if (!value) why = "“" + std::string(field) + "”不是数";
      }
      if (!value) {
        ++unread;
        if (problem.empty()) problem = placeText(lineNumber, i + 2, columns[i]) + (field.empty() ? "没有值" : why);
        continue;
      }
      point.values.push_back(*value);
      point.typed.emplace_back(field);
    }
    // The column names a spreadsheet writes above its values, said so.
    if (header && unread == columns.size()) {
      out.skipped = "第 " + std::to_string(lineNumber) + " 行作为列名跳过：" + std::string(line);
      continue;
    }
    if (!problem.empty()) return refused(problem);
    if (point.name.empty()) return refused("第 " + std::to_string(lineNumber) + " 行：没有点名");
    const auto [known, added] = lineOfName.emplace(point.name, lineNumber);
    if (!added)
      return refused("第 " + std::to_string(lineNumber) + " 行：点名“" + point.name + "”在第 " +
                      std::to_string(known->second) + " 行已有");
    if (out.points.size() >= kMaxListedPoints)
      return refused("点多于 " + std::to_string(kMaxListedPoints) + " 个，没有读入");
    out.points.push_back(std::move(point));
  }
  if (out.points.empty()) return refused("文件中没有点（每行应为 " + columnsText(columns) + "）");
  return out;
}

}  // namespace kestavo::coord
