#include "report/coordinate_file.h"

#include "entry/reply_number.h"
#include "job/text_encoding.h"
#include "report/handed_coordinate.h"

namespace kestavo {
namespace {

std::vector<std::string> split(std::string_view line, char by) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == by) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

}  // namespace

CoordinateFile coordinateFile(const PointRoster& roster, TextEncoding encoding, bool includeRejected) {
  CoordinateFile file;
  std::string text;
  for (const HandedPoint& p : roster.listed()) {
    if (p.rejected && !includeRejected) continue;
    if (p.name.find_first_of(",\r\n") != std::string::npos)
      return {"", "点名“" + p.name + "”中有逗号或换行，坐标文件中写不下，没有保存。", {}};
    text += p.name + ",," + handedCoordinate(p.east) + "," + handedCoordinate(p.north) + ",\r\n";
    if (p.conflicting)
      file.notes.push_back("点名“" + p.name + "”在几个图形中坐标不一致，第 " + std::to_string(p.figure) +
                           " 个图形的 " + handedCoordinate(p.north) + ", " + handedCoordinate(p.east) + " 也已写出。");
  }
  for (const std::string& figure : roster.rejectedFigures())
    file.notes.push_back((includeRejected ? "已写出未通过的图形（超限）：" : "未写出未通过的图形（超限）：") + figure + "。");
  if (encoding == TextEncoding::Utf8) {
    file.bytes = std::move(text);
    return file;
  }
  auto converted = utf8ToGb18030(text);
  if (!converted) return {"", "这里无法写出 GB18030 编码的文件，请选用 UTF-8。", {}};
  file.bytes = std::move(*converted);
  return file;
}

CoordinateFile coordinateFile(std::span<const Report> reports, TextEncoding encoding, bool includeRejected) {
  PointRoster roster;
  for (const Report& r : reports) roster.add(r);
  return coordinateFile(roster, encoding, includeRejected);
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
