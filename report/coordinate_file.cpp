#include "report/coordinate_file.h"

#include <cstdio>

#include "entry/reply_number.h"
#include "job/text_encoding.h"

namespace kestavo {
namespace {

std::string millimetres(double metres) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f", metres);
  return text;
}

std::vector<std::string> split(std::string_view line, char by) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == by) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

}  // namespace

CoordinateFile coordinateLines(const Report& r) {
  std::string text;
  if (!r.hasCoordinates()) return {};
  const AdjustWork& w = r.work;
  const std::pair<int, std::pair<double, double>> points[] = {
      {4, {w.Xa, w.Ya}}, {2, {w.Xb, w.Yb}}, {1, {w.Xp1, w.Yp1}}, {3, {w.Xp2, w.Yp2}}};
  for (const auto& [k, at] : points) {
    const std::string name = r.pointName(k);
    if (name.find_first_of(",\r\n") != std::string::npos)
      return {"", "点名“" + name + "”中有逗号或换行，坐标文件中写不下，没有保存。"};
    text += name + ",," + millimetres(at.second) + "," + millimetres(at.first) + ",\r\n";
  }
  return {text, ""};
}

CoordinateFile coordinateFile(std::span<const Report> reports, TextEncoding encoding) {
  std::string text;
  for (const Report& r : reports) {
    CoordinateFile lines = coordinateLines(r);
    if (!lines.problem.empty()) return lines;
    text += lines.bytes;
  }
  if (encoding == TextEncoding::Utf8) return {text, ""};
  auto converted = utf8ToGb18030(text);
  if (!converted) return {"", "这里无法写出 GB18030 编码的文件，请选用 UTF-8。"};
  return {std::move(*converted), ""};
}

PointList readPointList(std::string_view bytes) {
  std::string text;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (isUtf8(bytes)) {
    text = std::string(bytes);
  } else if (auto decoded = gb18030ToUtf8(bytes)) {
    text = std::move(*decoded);
  } else {
    return {{}, "文件的编码既不是 UTF-8 也不是 GB18030。"};
  }
  PointList list;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto fields = split(line, ',');
    // name,code,E,N[,H] as CAD survey software writes it; name,X,Y as a
    // spreadsheet list does.
    std::string north, east;
    if (fields.size() >= 4) {
      east = fields[2];
      north = fields[3];
    } else if (fields.size() == 3) {
      north = fields[1];
      east = fields[2];
    }
    if (fields[0].empty() || !readNumber(north) || !readNumber(east)) continue;
    list.points.push_back({fields[0], north, east});
  }
  if (list.points.empty()) list.problem = "文件中没有可用的点（每行应为“点名,编码,E,N,H”或“点名,X,Y”）。";
  else if (list.points.size() == 1) list.problem = "文件中只有一个点，起算点要两个。";
  return list;
}

}  // namespace kestavo
