#include "coord/grid_detail.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "coord/decimal_text.h"
#include "coord/geodetic_angle.h"

namespace kestavo::coord {
namespace {

// What separates the detail's words: blanks and commas, half and full width.
constexpr std::string_view kSeparators[] = {" ", "\t", ",", ";", "，", "；", "、", "\u3000"};

constexpr int kHighestZone = 120;  // of the 3° zones

std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0, i = 0;
  while (i < text.size()) {
    std::size_t length = 0;
    for (std::string_view s : kSeparators)
      if (text.substr(i).starts_with(s)) length = s.size();
    if (length == 0) {
      ++i;
      continue;
    }
    if (i > start) words.push_back(text.substr(start, i - start));
    i += length;
    start = i;
  }
  if (start < text.size()) words.push_back(text.substr(start));
  return words;
}

std::string lowered(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The ellipsoid a word names: its key, or the names engineers use.
std::optional<Ellipsoid> ellipsoidOf(std::string_view word) {
  const std::string w = lowered(word);
  const std::pair<const char*, const char*> names[] = {
      {"cgcs2000", "cgcs2000"}, {"2000国家大地坐标系", "cgcs2000"}, {"xian80", "xian80"}, {"西安80", "xian80"},
      {"1980西安坐标系", "xian80"}, {"西安坐标系", "xian80"}, {"beijing54", "beijing54"}, {"北京54", "beijing54"},
      {"1954北京坐标系", "beijing54"}, {"北京坐标系", "beijing54"}, {"国家大地坐标系", "cgcs2000"},
      {"wgs84", "wgs84"}, {"wgs-84", "wgs84"}};
  for (const auto& [name, key] : names)
    if (w == name) return ellipsoidNamed(key);
  return std::nullopt;
}

std::optional<double> heightOf(std::string_view text) {
  if (text.ends_with('m')) text.remove_suffix(1);
  return plainDecimal(text);
}

}  // namespace

GridDetailRead gridFromDetail(std::string_view detail) {
  GridSystem system;
  bool meridian = false;
  for (std::string_view word : wordsOf(detail)) {
    if (const auto e = ellipsoidOf(word)) {
      system.ellipsoid = *e;
      continue;
    }
    const auto equals = word.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string key = lowered(word.substr(0, equals));
    const std::string_view value = word.substr(equals + 1);
    if (key == "l0") {
      const AngleRead read = meridianDegrees(value);
      if (!read.degrees || std::abs(*read.degrees) > 180)
        return {std::nullopt, "#grid= 的中央子午线 L0=" + std::string(value) + " 无法读出"};
      system.centralMeridian = *read.degrees;
      meridian = true;
    } else if (key == "h") {
      const auto height = heightOf(value);
      if (!height) return {std::nullopt, "#grid= 的投影面高程 H=" + std::string(value) + " 无法读出"};
      system.projectionHeight = *height;
    } else if (key == "prefix") {
      int zone = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), zone);
      if (error != std::errc() || end != value.data() + value.size() || zone < 1 || zone > kHighestZone)
        return {std::nullopt, "#grid= 的带号 prefix=" + std::string(value) + " 无法读出"};
      system.zonePrefix = zone;
    }
  }
  if (!meridian) return {};
  return {system, ""};
}

std::vector<std::string> gridDetailStatement(std::string_view detail) {
  const GridDetailRead read = gridFromDetail(detail);
  if (!read.problem.empty()) return {read.problem + "，没有用作投影。"};
  if (!read.system) return {};
  std::vector<std::string> lines;
  const std::string text = read.system->description();
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The detail's own line already says 坐标系统: this one names the ellipsoid.
  if (!lines.empty() && lines[0].starts_with("坐标系统：")) lines[0] = "椭球：" + lines[0].substr(std::string("坐标系统：").size());
  return lines;
}

}  // namespace kestavo::coord
