#pragma once
// The points a job hands over, each once however many figures hold it:
// what the coordinate file, the workbook's 成果表 and the CAD drawing list.
// A point two figures share has the same name and the same coordinates to
// the millimetre; the same name with other coordinates stays twice, both
// marked. A figure that does not pass (a verdict over its grade's limit,
// or an angle that may hold a blunder) marks the points it computed.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "report/report.h"

namespace kestavo {

struct HandedPoint {
  std::string name;
  double north = 0, east = 0;  // X and Y, metres
  bool known = true;           // A or B wherever it stands; a point any figure computed is new
  int figure = 0;              // the figure that computed it (new) or first holds it: its number
  std::string figureTitle;
  bool rejected = false;       // computed only by figures that do not pass
  std::string reason;          // why that figure does not pass
  bool conflicting = false;    // the same name with other coordinates in another figure
  std::optional<ErrorEllipse> ellipse;  // a new point's, from the figure that computed it
};

// Why a figure does not pass: what went over its grade's limit and the
// angle that may hold a blunder, "三角形 T3 闭合差 9.52″ > 9″；b(3) 可能有粗差，约 +60.1″";
// empty when it passes.
std::string rejection(const Report& report);

class PointRoster {
 public:
  // The figure's four points; a figure that did not reach its coordinates
  // adds nothing.
  void add(const Report& report);
  // Known points first, then new ones, each in the order first met.
  std::vector<HandedPoint> listed() const;
  // The figures that do not pass: "第 3 个图形 西岭：三角形 T3 闭合差 …".
  const std::vector<std::string>& rejectedFigures() const { return rejectedFigures_; }

 private:
  std::vector<HandedPoint> points_;
  std::map<std::string, std::vector<std::size_t>> byName_;
  std::vector<std::string> rejectedFigures_;
};

}  // namespace kestavo
