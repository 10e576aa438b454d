#include "coord/coord_csv.h"

#include "coord/geodetic_angle.h"
#include "job/job_file.h"
#include "report/report_format.h"

namespace kestavo::coord {
namespace {

constexpr const char* kMark = "\xEF\xBB\xBF";

std::string line(const std::string& name, const std::string& a, const std::string& b) {
  return csvField(guardedCell(name)) + "," + a + "," + b + "\r\n";
}

class Rows {
 public:
  void text(const std::string& key, const std::string& value, const char* unit = "text") {
    out_ += csvField(guardedCell(key)) + ',' + csvField(guardedCell(value)) + ',' + unit + "\r\n";
  }
  void number(const std::string& key, double value, const char* unit) { text(key, shortestText(value), unit); }
  std::string take() { return std::move(out_); }

 private:
  std::string out_ = std::string(kMark) + "key,value,unit\r\n";
};

}  // namespace

std::string gridCsv(const std::vector<GridRow>& rows) {
  std::string out = std::string(kMark) + "name,X,Y\r\n";
  for (const GridRow& r : rows) out += line(r.name, fixedText(r.x, kMetreDecimals), fixedText(r.y, kMetreDecimals));
  return out;
}

std::string geographicCsv(const std::vector<GridRow>& rows) {
  std::string out = std::string(kMark) + "name,B,L\r\n";
  for (const GridRow& r : rows)
    out += line(r.name, packedText(r.latitude, kAngleSecondDecimals), packedText(r.longitude, kAngleSecondDecimals));
  return out;
}

std::string pointsCsv(const std::vector<NamedPoint>& points) {
  std::string out = std::string(kMark) + "name,X,Y\r\n";
  for (const NamedPoint& p : points) out += line(p.name, fixedText(p.X, kMetreDecimals), fixedText(p.Y, kMetreDecimals));
  return out;
}

std::string fourParameterCsv(const FourParameterFit& fit) {
  Rows rows;
  rows.number("dX", fit.parameters.dX, "m");
  rows.number("dY", fit.parameters.dY, "m");
  rows.number("rotation", rotationSeconds(fit.parameters), "s");
  rows.number("scale", scalePpm(fit.parameters), "ppm");
  if (fit.m0) rows.number("m0", *fit.m0 * 1000, "mm");
  else rows.text("m0", "", "mm");
  for (const CommonPointFit& p : fit.points) {
    rows.number("v." + p.name + ".x", p.vX * 1000, "mm");
    rows.number("v." + p.name + ".y", p.vY * 1000, "mm");
    if (p.w) rows.number("w." + p.name, *p.w, "");
  }
  rows.text("suspect", fit.suspect);
  rows.text("points", std::to_string(fit.points.size()), "count");
  rows.text("dof", std::to_string(fit.dof), "count");
  return rows.take();
}

std::string sevenParameterCsv(const SevenParameterFit& fit) {
  Rows rows;
  const SevenParameters& t = fit.parameters;
  const char* const axes[] = {"x", "y", "z"};
  rows.number("dX", t.shift[0], "m");
  rows.number("dY", t.shift[1], "m");
  rows.number("dZ", t.shift[2], "m");
  for (int k = 0; k < 3; ++k) rows.number(std::string("r") + axes[k], rotationSeconds({0, 0, t.rotation[k], 0}), "s");
  rows.number("scale", t.scale * 1e6, "ppm");
  if (fit.m0) rows.number("m0", *fit.m0 * 1000, "mm");
  else rows.text("m0", "", "mm");
  for (const CommonCartesianFit& p : fit.points) {
    for (int k = 0; k < 3; ++k) rows.number("v." + p.name + "." + axes[k], p.v[k] * 1000, "mm");
    if (p.w) rows.number("w." + p.name, *p.w, "");
  }
  rows.text("suspect", fit.suspect);
  rows.text("points", std::to_string(fit.points.size()), "count");
  rows.text("dof", std::to_string(fit.dof), "count");
  return rows.take();
}

std::string cartesianCsv(const std::vector<NamedCartesian>& points) {
  std::string out = std::string(kMark) + "name,X,Y,Z\r\n";
  for (const NamedCartesian& c : points)
    out += csvField(guardedCell(c.name)) + "," + fixedText(c.p[0], kMetreDecimals) + "," +
           fixedText(c.p[1], kMetreDecimals) + "," + fixedText(c.p[2], kMetreDecimals) + "\r\n";
  return out;
}

}  // namespace kestavo::coord
