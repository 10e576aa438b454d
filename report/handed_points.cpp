#include "report/handed_points.h"

#include "report/handed_coordinate.h"

namespace kestavo {
namespace {

bool samePlace(const HandedPoint& p, double north, double east) {
  return handedCoordinate(p.north) == handedCoordinate(north) &&
         handedCoordinate(p.east) == handedCoordinate(east);
}

std::optional<ErrorEllipse> ellipseOf(const Report& r, int k) {
  if (!r.statistics) return std::nullopt;
  return r.statistics->ellipse[k == 1 ? 0 : 1];
}

}  // namespace

std::string rejection(const Report& r) {
  if (!r.needsAttention()) return "";
  std::string why;
  for (const std::string& over : r.overLimit()) why += (why.empty() ? "" : "；") + over;
  const std::string suspect = r.suspectText();
  if (!suspect.empty()) why += (why.empty() ? "" : "；") + suspect;
  return why.empty() ? r.conclusion() : why;
}

void PointRoster::add(const Report& r) {
  if (!r.hasCoordinates()) return;
  const std::string why = rejection(r);
  if (!why.empty())
    rejectedFigures_.push_back("第 " + std::to_string(r.number) + " 个图形 " + r.title() + "：" + why);
  const AdjustWork& w = r.work;
  // As the prompts number them: 4 A, 2 B known; 1 P1, 3 P2 computed.
  const std::pair<int, std::pair<double, double>> points[] = {
      {4, {w.Xa, w.Ya}}, {2, {w.Xb, w.Yb}}, {1, {w.Xp1, w.Yp1}}, {3, {w.Xp2, w.Yp2}}};
  for (const auto& [k, at] : points) {
    const bool computed = k == 1 || k == 3;
    const std::string name = r.pointName(k);
    std::vector<std::size_t>& named = byName_[name];
    HandedPoint* same = nullptr;
    for (std::size_t i : named)
      if (samePlace(points_[i], at.first, at.second)) same = &points_[i];
    if (same) {
      if (computed && same->known) {  // a known point of one figure computed by another
        same->known = false;
        same->figure = r.number;
        same->figureTitle = r.title();
        same->rejected = !why.empty();
        same->reason = why;
        same->ellipse = ellipseOf(r, k);
      } else if (computed && same->rejected && why.empty()) {  // a figure that passes gives it too
        same->rejected = false;
        same->reason.clear();
        same->figure = r.number;
        same->figureTitle = r.title();
        same->ellipse = ellipseOf(r, k);
      }
      continue;
    }
    HandedPoint p;
    p.name = name;
    p.north = at.first;
    p.east = at.second;
    p.known = !computed;
    p.figure = r.number;
    p.figureTitle = r.title();
    p.rejected = computed && !why.empty();
    if (p.rejected) p.reason = why;
    if (computed) p.ellipse = ellipseOf(r, k);
    p.conflicting = !named.empty();
    for (std::size_t i : named) points_[i].conflicting = true;
    named.push_back(points_.size());
    points_.push_back(std::move(p));
  }
}

std::vector<HandedPoint> PointRoster::listed() const {
  std::vector<HandedPoint> out;
  for (bool known : {true, false})
    for (const HandedPoint& p : points_)
      if (p.known == known) out.push_back(p);
  return out;
}

}  // namespace kestavo
