#include "record/record_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "coord/grid_detail.h"
#include "job/text_encoding.h"
#include "levelling/level_file.h"
#include "network/placing/approximate.h"
#include "network/file/network_file.h"
#include "report/report_format.h"
#include "standard/grade.h"

namespace kestavo::record {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The head's text as UTF-8 with CRLF line ends, ending in one.
std::optional<std::string> headText(std::string_view bytes, std::string& problem) {
  std::string text;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (isUtf8(bytes)) {
    text = bytes;
  } else if (auto decoded = gb18030ToUtf8(bytes)) {
    text = std::move(*decoded);
  } else {
    problem = "文件头的编码既不是 UTF-8 也不是 GB18030";
    return std::nullopt;
  }
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  if (!out.empty() && !out.ends_with('\n')) out += "\r\n";
  return out;
}

std::string fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value + 0.0);
  return text;
}

const char* verdict(bool over) { return over ? kOverLimit : kWithinLimit; }

// The plane network's observations: station by station, its directions
// then its distances (those `distance` gives).
template <class Distance>
std::string observationsText(const RecordReduction& r, Distance distance) {
  std::string out;
  std::size_t next = 0;  // the next of r.distances, which run station by station
  for (const StationReduction& s : r.stations) {
    std::string lines;
    for (const TargetReduction& t : s.targets)
      if (t.direction) lines += t.target + ",L," + packedDirection(*t.direction) + "\r\n";
    for (; next < r.distances.size() && r.distances[next].station == s.station; ++next)
      lines += r.distances[next].target + ",S," + fixed(distance(next), 4) + "\r\n";
    if (!lines.empty()) out += s.station + "\r\n" + lines;
  }
  return out;
}

}  // namespace

std::string packedDirection(double degrees) {
  const long long hundredths = std::llround(degrees * 360000);  // of a second
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%02lld%02lld%02lld", hundredths / 360000, hundredths / 6000 % 60,
                hundredths / 100 % 60, hundredths % 100);
  return text;
}

std::vector<ReportQuantity> recordQuantities(const RecordReduction& r, const GridDistances* grid) {
  std::vector<ReportQuantity> out;
  auto number = [&](std::string key, double value, const char* unit) {
    out.push_back({std::move(key), shortestText(value), unit});
  };
  auto text = [&](std::string key, std::string value) { out.push_back({std::move(key), std::move(value), "text"}); };
  number("k", r.details.k, "");
  number("R", r.details.radiusKm * 1000, "m");
  if (r.details.projectionHeight) number("projection_height", *r.details.projectionHeight, "m");
  for (const StationReduction& s : r.stations) {
    for (const TargetReduction& t : s.targets) {
      const std::string key = "rec." + s.station + "." + t.target + ".";
      if (t.direction) number(key + "direction", *t.direction, "deg");
      if (t.zenith) number(key + "zenith", *t.zenith, "deg");
      if (t.indexError) number(key + "index_error", *t.indexError, "s");
      if (t.slope) number(key + "slope", *t.slope, "m");
      if (t.horizontal) number(key + "horizontal", *t.horizontal, "m");
      for (std::size_t d = 0; d < r.distances.size(); ++d) {
        const ReducedDistance& rd = r.distances[d];
        if (rd.station != s.station || rd.target != t.target) continue;
        if (rd.surface) number(key + "surface", *rd.surface, "m");
        if (grid) number(key + "grid", grid->grid[d], "m");
      }
      if (t.dh) number(key + "dh", *t.dh, "m");
    }
    const std::string key = "check.rec." + s.station + ".";
    if (!s.directionTargets.empty()) text(key + "direction", verdict(s.directionOver));
    if (s.indexSpread || std::any_of(s.targets.begin(), s.targets.end(), [](auto& t) { return t.zenithSpread; }))
      text(key + "index", verdict(s.indexOver));
    if (std::any_of(s.targets.begin(), s.targets.end(), [](auto& t) { return t.readingSpread || t.roundSpread; }))
      text(key + "distance", verdict(s.distanceOver));
  }
  for (const TwoWayLine& l : r.lines) {
    const std::string key = "trig." + std::to_string(l.number) + ".";
    text(key + "from", l.from);
    text(key + "to", l.to);
    number(key + "D", l.distance, "m");
    number(key + "dh", l.dh, "m");
    number(key + "diff", l.difference.value, "mm");
    text("check." + key + "diff", verdict(l.difference.over()));
  }
  return out;
}

std::optional<GridDistances> gridDistances(const RecordReduction& r, std::string_view head, std::string& problem) {
  // Approximate coordinates from the distances on the projection surface:
  // y_m needs metres, not millimetres.
  const std::string first = recordNetworkFile(r, head, nullptr, problem);
  if (first.empty()) return std::nullopt;
  const net::NetworkFileRead read = net::readNetworkFile(first);
  // The Y of the central meridian: the record's own, else that of the
  // plane system the head's #grid= names (its false easting and zone
  // prefix); neither: no reduction to the Gauss plane.
  std::optional<double> meridianY = r.details.centralMeridianY;
  if (!meridianY) {
    const coord::GridDetailRead grid = coord::gridFromDetail(read.network->detail(net::NetworkDetail::Grid));
    if (!grid.problem.empty()) {
      problem = "文件头的 #grid=：" + grid.problem;
      return std::nullopt;
    }
    if (grid.system) meridianY = grid.system->writtenY(0);
  }
  if (!meridianY) return std::nullopt;
  std::string why;
  const auto placed = net::approximateCoordinates(*read.network, why);
  if (!placed) {
    problem = "化算到高斯平面需要各点的近似坐标：" + why;
    return std::nullopt;
  }
  GridDistances out;
  const double radius = r.details.radiusKm * 1000;
  for (const ReducedDistance& d : r.distances) {
    const net::PlanePoint& a = placed->points.at(d.station);
    const net::PlanePoint& b = placed->points.at(d.target);
    const double ym = (a.y + b.y) / 2 - *meridianY;
    out.ym.push_back(ym);
    out.dy.push_back(b.y - a.y);
    out.grid.push_back(toGaussPlane(d.surface.value_or(d.horizontal), ym, b.y - a.y, radius));
  }
  return out;
}

std::string recordNetworkFile(const RecordReduction& r, std::string_view head, const GridDistances* grid,
                              std::string& problem) {
  const auto text = headText(head, problem);
  if (!text) return "";
  const std::string out = std::string(kByteOrderMark) + *text + observationsText(r, [&](std::size_t d) {
    if (grid) return grid->grid[d];
    return r.distances[d].surface.value_or(r.distances[d].horizontal);
  });
  const net::NetworkFileRead read = net::readNetworkFile(out);
  if (!read.network) {
    problem = "文件头与记录合成的控制网文件不能用：" + read.problem;
    return "";
  }
  return out;
}

std::string recordLevelFile(const RecordReduction& r, std::string_view head, std::string& problem) {
  const auto text = headText(head, problem);
  if (!text) return "";
  std::string out = std::string(kByteOrderMark) + *text;
  for (const TwoWayLine& l : r.lines)
    out += l.from + "," + l.to + "," + fixed(l.dh, 4) + "," + fixed(l.distance / 1000, 4) + ",T\r\n";
  const level::LevelFileRead read = level::readLevelFile(out);
  if (!read.network) {
    problem = "文件头与记录合成的水准文件不能用：" + read.problem;
    return "";
  }
  return out;
}

}  // namespace kestavo::record
