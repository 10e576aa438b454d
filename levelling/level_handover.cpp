#include "levelling/level_handover.h"

#include <unordered_map>
#include <unordered_set>

#include "levelling/level_dxf.h"
#include "levelling/level_plot.h"
#include "report/coordinate_file.h"
#include "report/handed_coordinate.h"

namespace kestavo::level {

HandoverFile levelDrawing(const LevelReport& report) {
  std::string bytes = levelDxf(report);
  if (bytes.empty()) return {{}, "点数多于 " + std::to_string(kMostDrawnPoints) + " 个，不画路线略图，没有写出 DXF。"};
  return {std::move(bytes), {}};
}

HeightedCoordinates heightedCoordinates(const LevelReport& report, std::string_view coordinateFile) {
  const PointList list = readPointList(coordinateFile);
  // One point is as good as many here: only a list without any is refused.
  if (list.points.empty()) return {{}, list.problem, {}};
  std::unordered_map<std::string, double> height;
  for (const LevelPoint& p : report.adjustment.points) height[p.name] = p.height;
  HeightedCoordinates out;
  std::unordered_set<std::string> listed;
  for (const ListedPoint& p : list.points) {
    if (!listed.insert(p.name).second) continue;  // a point listed twice is written once, as first given
    const auto h = height.find(p.name);
    out.bytes += p.name + ",," + p.east + "," + p.north + "," + (h == height.end() ? "" : handedCoordinate(h->second)) + "\r\n";
  }
  for (const LevelPoint& p : report.adjustment.points)
    if (!listed.count(p.name)) out.withoutPlane += (out.withoutPlane.empty() ? "" : "、") + p.name;
  return out;
}

}  // namespace kestavo::level
