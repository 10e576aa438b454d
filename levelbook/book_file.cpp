#include "levelbook/book_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "job/text_encoding.h"

namespace kestavo::levelbook {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A staff reads at most a few metres on its red face (4.787 m above the
// black): a larger value is a typing error, not a reading.
constexpr double kLongestReadingMm = 10000;
constexpr double kLongestSightMm = 1000000;

constexpr const char* kDoubleFaceKeys[] = {"back_upper", "back_lower", "front_upper", "front_lower",
                                           "back_black", "back_red",   "front_black", "front_red"};
constexpr const char* kDigitalKeys[] = {"back_1", "back_2", "front_1", "front_2"};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A plain unsigned decimal: digits with at most one point.
bool plainDecimal(std::string_view text, std::size_t& point) {
  point = text.find('.');
  if (text.empty() || text == ".") return false;
  if (point != std::string_view::npos && text.find('.', point + 1) != std::string_view::npos)
    return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

std::vector<std::string> listed(std::string_view text) {
  std::vector<std::string> out;
  std::string item;
  auto flush = [&] {
    if (!item.empty()) out.push_back(item);
    item.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',' || text[i] == ' ' || text[i] == ';')
      flush();
    else if (text.substr(i).starts_with("、") || text.substr(i).starts_with("，"))
      flush(), i += 2;
    else
      item += text[i];
  }
  flush();
  return out;
}

// `#key=value` lines are the book's details; each is left out with its
// line end kept, so that the CSV's lines keep their numbers. A `#` inside
// a quoted field is the field's.
std::string takeDetails(std::string_view text, BookDetails& details) {
  std::string out;
  bool quoted = false;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view whole = text.substr(start, end - start);
    if (!quoted && whole.starts_with('#')) {
      const std::string_view line = trimmed(whole.substr(1));
      const std::size_t equals = line.find('=');
      if (equals != std::string_view::npos) {
        const std::string key(trimmed(line.substr(0, equals)));
        const std::string value(trimmed(line.substr(equals + 1)));
        if (key == "grade")
          details.grade = value;
        else if (key == "standard")
          details.standard = value;
        else if (key == "instrument")
          details.instrument = value;
        else if (key == "project")
          details.project = value;
        else if (key == "observer")
          details.observer = value;
        else if (key == "recorder")
          details.recorder = value;
        else if (key == "date")
          details.date = value;
        else if (key == "turning")
          for (auto& name : listed(value)) details.turning.push_back(name);
        else if (key == "known") {
          const auto parts = listed(value);
          if (parts.size() == 2)
            details.known.emplace_back(parts[0], parts[1]);
          else
            details.known.emplace_back(value, "");  // refused below, naming it
        }
      }
    } else {
      out += whole;
      for (char c : whole)
        if (c == '"') quoted = !quoted;
    }
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

std::string columnText(int column, const char* key) {
  return "第 " + std::to_string(column + 1) + " 列（" + key + "）";
}

}  // namespace

std::optional<double> readingMm(std::string_view text) {
  std::size_t point;
  if (!plainDecimal(text, point)) return std::nullopt;
  if (point == std::string_view::npos) return std::strtod(std::string(text).c_str(), nullptr);
  // Metres: the point moved three places, so that 1.571 is 1571 exactly.
  std::string fraction(text.substr(point + 1));
  std::string mm(text.substr(0, point));
  if (fraction.size() < 3) fraction.append(3 - fraction.size(), '0');
  mm += fraction.substr(0, 3);
  if (fraction.size() > 3) mm += "." + fraction.substr(3);
  return std::strtod(mm.c_str(), nullptr);
}

BookRead readLevelBook(std::string_view bytes, std::size_t maxBytes) {
  auto refused = [](std::string problem) { return BookRead{std::nullopt, std::move(problem)}; };
  if (bytes.size() > maxBytes) return refused(readCsvTable(bytes, maxBytes).problem);
  // Decoded here so that the details' lines can be taken out before the
  // table is read; the table's reader then sees UTF-8.
  std::string text;
  if (bytes.starts_with(kByteOrderMark)) {
    const std::string_view rest = bytes.substr(kByteOrderMark.size());
    if (!isUtf8(rest)) return refused(readCsvTable(bytes, maxBytes).problem);
    text = rest;
  } else if (isUtf8(bytes)) {
    text = bytes;
  } else if (auto decoded = gb18030ToUtf8(bytes)) {
    text = std::move(*decoded);
  } else {
    return refused(readCsvTable(bytes, maxBytes).problem);
  }
  LevelBook book;
  text = takeDetails(text, book.details);
  CsvTable table = readCsvTable(text, maxBytes);
  if (!table.problem.empty()) return refused(table.problem);
  if (table.header.empty()) return refused("文件中没有标题行，没有打开。");

  std::string twice;
  const bool digital =
      std::find(table.header.begin(), table.header.end(), "back_1") != table.header.end();
  book.kind = digital ? BookKind::Digital : BookKind::DoubleFace;
  std::vector<const char*> keys = {"station", "back", "front"};
  if (digital)
    keys.insert(keys.end(), {kDigitalKeys[0], kDigitalKeys[1], kDigitalKeys[2], kDigitalKeys[3],
                             "back_dist", "front_dist"});
  else
    keys.insert(keys.end(), std::begin(kDoubleFaceKeys), std::end(kDoubleFaceKeys)),
        keys.push_back("back_K");
  std::vector<int> at(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    at[k] = table.column(keys[k], twice);
    if (!twice.empty()) return refused(twice);
    if (at[k] < 0) return refused(table.missing(keys[k]));
  }
  if (!table.rowsProblem.empty()) return refused(table.rowsProblem);
  if (table.rows.size() > kMaxBookStations)
    return refused("手簿中的测站多于 " + std::to_string(kMaxBookStations) + " 个，没有打开。");
  for (const auto& [name, height] : book.details.known)
    if (height.empty() || !readingMm(height.starts_with('-') ? height.substr(1) : height))
      return refused("已知点“#known=" + name + (height.empty() ? "" : "," + height) +
                     "”应写作 #known=点名,高程（米），没有打开。");

  for (CsvTable::Row& row : table.rows) {
    StationRow station;
    station.line = row.line;
    auto field = [&](std::size_t k) -> std::string& { return row.fields[at[k]]; };
    auto bad = [&](std::size_t k, const std::string& why) {
      return refused(refusedAt(row.line, columnText(at[k], keys[k]) + "“" + field(k) + "”" + why));
    };
    station.number = field(0);
    station.back = std::string(trimmed(field(1)));
    station.front = std::string(trimmed(field(2)));
    if (station.back.empty()) return bad(1, "缺少后视点名");
    if (station.front.empty()) return bad(2, "缺少前视点名");
    if (station.back == station.front) return bad(2, "与后视点相同");
    // The levelling file separates its fields by commas and does not quote.
    if (station.back.find(',') != std::string::npos) return bad(1, "含逗号，不能作点名");
    if (station.front.find(',') != std::string::npos) return bad(2, "含逗号，不能作点名");
    const std::size_t readings = digital ? kDigitalReadings : kDoubleFaceReadings;
    for (std::size_t r = 0; r < readings; ++r) {
      const std::size_t k = 3 + r;
      const std::string value(trimmed(field(k)));
      const auto mm = readingMm(value);
      if (!mm)
        return bad(k, value.empty() ? "是空的：每个读数都要填"
                                    : "不是读数（米，如 1.571；或毫米，如 1571）");
      if (*mm >= kLongestReadingMm) return bad(k, "大于 10 米，不是水准尺的读数");
      station.readings[r] = {value, *mm};
    }
    if (digital) {
      for (std::size_t k : {std::size_t{7}, std::size_t{8}}) {
        const std::string value(trimmed(field(k)));
        // Metres, with or without a decimal point; kept as mm.
        const auto mm = readingMm(value.find('.') == std::string::npos ? value + ".0" : value);
        if (!mm) return bad(k, "不是视距（米）");
        if (*mm > kLongestSightMm) return bad(k, "大于 1000 米，不是视距");
        (k == 7 ? station.backDist : station.frontDist) = {value, *mm};
      }
    } else {
      const std::string value(trimmed(field(11)));
      const auto k = readingMm(value);
      if (!k || (*k != kStaffConstants[0] && *k != kStaffConstants[1]))
        return bad(11, "不是尺常数 4.687 或 4.787（或 4687、4787）");
      station.backK = {value, *k};
    }
    book.stations.push_back(std::move(station));
  }
  if (book.stations.empty()) return refused("手簿中没有测站，没有打开。");
  return {std::move(book), ""};
}

std::string writeLevelBook(const LevelBook& book) {
  std::string out(kByteOrderMark);
  auto detail = [&](const char* key, const std::string& value) {
    if (!value.empty()) out += std::string("#") + key + "=" + value + "\r\n";
  };
  const BookDetails& d = book.details;
  detail("project", d.project);
  detail("grade", d.grade);
  detail("standard", d.standard);
  detail("instrument", d.instrument);
  detail("observer", d.observer);
  detail("recorder", d.recorder);
  detail("date", d.date);
  for (const auto& name : d.turning) detail("turning", name);
  for (const auto& [name, height] : d.known) detail("known", name + "," + height);
  const bool digital = book.kind == BookKind::Digital;
  out +=
      digital
          ? "station,back,front,back_1,back_2,front_1,front_2,back_dist,front_dist\r\n"
          : "station,back,front,back_upper,back_lower,front_upper,front_lower,back_black,back_red,"
            "front_black,front_red,back_K\r\n";
  for (const StationRow& s : book.stations) {
    out += csvField(guardedCell(s.number)) + "," + csvField(guardedCell(s.back)) + "," +
           csvField(guardedCell(s.front));
    const std::size_t readings = digital ? kDigitalReadings : kDoubleFaceReadings;
    for (std::size_t r = 0; r < readings; ++r)
      out += "," + csvField(guardedCell(s.readings[r].text));
    if (digital)
      out += "," + csvField(s.backDist.text) + "," + csvField(s.frontDist.text);
    else
      out += "," + csvField(s.backK.text);
    out += "\r\n";
  }
  return out;
}

}  // namespace kestavo::levelbook
