#include "network/report/network_handover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <utility>

#include "network/report/network_plot.h"
#include "report/dxf_writer.h"
#include "report/handed_coordinate.h"
#include "report/report_format.h"

namespace kestavo::net {
namespace {

constexpr const char* kKnownLayer = "KESTAVO_KNOWN";
constexpr const char* kNewLayer = "KESTAVO_NEW";
constexpr const char* kLineLayer = "KESTAVO_LINE";
constexpr const char* kEllipseLayer = "KESTAVO_ELLIPSE";
constexpr const char* kTextLayer = "KESTAVO_TEXT";
constexpr const char* kStyle = "KESTAVO";
constexpr const char* kKnownBlock = "KESTAVO_KNOWN_POINT";
constexpr const char* kNewBlock = "KESTAVO_NEW_POINT";
// Ground metres per millimetre of paper at the plot scale.
constexpr double kMetresPerPaperMm = kDxfPlotScale / 1000;
constexpr double kTextHeight = kDxfTextHeightMm * kMetresPerPaperMm;
// The point symbols: 3 mm across on paper.
constexpr double kSymbolHalf = 1.5 * kMetresPerPaperMm;
// The width of the GB engineering font's characters against their height.
constexpr double kTextWidthFactor = 0.7;
// Vertices of an ellipse's polyline: smooth at any zoom a user draws at.
constexpr int kEllipseVertices = 72;

class Dxf {
 public:
  void pair(int code, const std::string& value) {
    out_ += std::to_string(code);
    out_ += "\r\n";
    out_ += value;
    out_ += "\r\n";
  }
  void number(int code, double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.4f", value);  // 0.1 mm
    pair(code, text);
  }
  void point(int code, double east, double north) {
    number(code, east);
    number(code + 10, north);
    number(code + 20, 0);
  }
  void text(const char* layer, double east, double north, const std::string& t) {
    pair(0, "TEXT");
    pair(8, layer);
    point(10, east, north);
    number(40, kTextHeight);
    pair(1, dxfText(t));
    pair(7, kStyle);
  }
  std::string text() && { return std::move(out_); }

 private:
  std::string out_;
};

void tables(Dxf& d) {
  d.pair(0, "SECTION");
  d.pair(2, "HEADER");
  d.pair(9, "$ACADVER");
  d.pair(1, "AC1009");
  // Chinese text as GBK bytes, as AutoCAD on Chinese Windows writes it.
  d.pair(9, "$DWGCODEPAGE");
  d.pair(3, "ANSI_936");
  d.pair(9, "$TEXTSTYLE");
  d.pair(7, kStyle);
  d.pair(0, "ENDSEC");
  d.pair(0, "SECTION");
  d.pair(2, "TABLES");
  d.pair(0, "TABLE");
  d.pair(2, "LTYPE");
  d.pair(70, "1");
  d.pair(0, "LTYPE");
  d.pair(2, "CONTINUOUS");
  d.pair(70, "0");
  d.pair(3, "Solid line");
  d.pair(72, "65");
  d.pair(73, "0");
  d.number(40, 0);
  d.pair(0, "ENDTAB");
  const std::pair<const char*, int> layers[] = {
      {kKnownLayer, 1}, {kNewLayer, 7}, {kLineLayer, 7}, {kEllipseLayer, 5}, {kTextLayer, 7}};
  d.pair(0, "TABLE");
  d.pair(2, "LAYER");
  d.pair(70, std::to_string(std::size(layers)));
  for (const auto& [name, colour] : layers) {
    d.pair(0, "LAYER");
    d.pair(2, name);
    d.pair(70, "0");
    d.pair(62, std::to_string(colour));
    d.pair(6, "CONTINUOUS");
  }
  d.pair(0, "ENDTAB");
  // Text in the GB engineering font, Chinese from its big font.
  d.pair(0, "TABLE");
  d.pair(2, "STYLE");
  d.pair(70, "1");
  d.pair(0, "STYLE");
  d.pair(2, kStyle);
  d.pair(70, "0");
  d.number(40, 0);  // no fixed height: each text gives its own
  d.number(41, kTextWidthFactor);
  d.number(50, 0);
  d.pair(71, "0");
  d.number(42, kTextHeight);
  d.pair(3, "gbenor.shx");
  d.pair(4, "gbcbig.shx");
  d.pair(0, "ENDTAB");
  d.pair(0, "ENDSEC");
}

void blocks(Dxf& d) {
  d.pair(0, "SECTION");
  d.pair(2, "BLOCKS");
  auto begin = [&](const char* name) {
    d.pair(0, "BLOCK");
    d.pair(8, "0");
    d.pair(2, name);
    d.pair(70, "0");
    d.point(10, 0, 0);
    d.pair(3, name);
  };
  auto end = [&] {
    d.pair(0, "ENDBLK");
    d.pair(8, "0");
  };
  // A known point: a triangle on its centre, 3 mm across. Layer 0 and
  // colour BYBLOCK, so that the symbol takes its insert's layer.
  begin(kKnownBlock);
  const double corners[3][2] = {{0, 1.3 * kSymbolHalf}, {1.15 * kSymbolHalf, -0.65 * kSymbolHalf},
                                {-1.15 * kSymbolHalf, -0.65 * kSymbolHalf}};
  for (int k = 0; k < 3; ++k) {
    d.pair(0, "LINE");
    d.pair(8, "0");
    d.point(10, corners[k][0], corners[k][1]);
    d.point(11, corners[(k + 1) % 3][0], corners[(k + 1) % 3][1]);
  }
  end();
  begin(kNewBlock);
  d.pair(0, "CIRCLE");
  d.pair(8, "0");
  d.point(10, 0, 0);
  d.number(40, kSymbolHalf);
  end();
  d.pair(0, "ENDSEC");
}

void ellipse(Dxf& d, const AdjustedPoint& p, double factor) {
  const double a = p.a / 1000 * factor, b = p.b / 1000 * factor;
  const double phi = p.phi * std::numbers::pi / 180;
  // The major axis at azimuth φ: east sin φ, north cos φ.
  const double ue = std::sin(phi), un = std::cos(phi);
  d.pair(0, "POLYLINE");
  d.pair(8, kEllipseLayer);
  d.pair(66, "1");
  d.point(10, 0, 0);
  d.pair(70, "1");  // closed
  for (int v = 0; v < kEllipseVertices; ++v) {
    const double t = 2 * std::numbers::pi * v / kEllipseVertices;
    const double along = a * std::cos(t), across = b * std::sin(t);
    d.pair(0, "VERTEX");
    d.pair(8, kEllipseLayer);
    d.point(10, p.y + along * ue + across * un, p.x + along * un - across * ue);
  }
  d.pair(0, "SEQEND");
  d.pair(8, kEllipseLayer);
}

}  // namespace

HandoverFile networkCoordinateFile(const NetworkAdjustment& adjustment) {
  std::string text;
  // Known points come first in the adjustment's list, then the new ones.
  for (const AdjustedPoint& p : adjustment.points) {
    if (p.name.find_first_of(",\r\n") != std::string::npos)
      return {"", "点名“" + p.name + "”中有逗号或换行，坐标文件中写不下，没有保存。"};
    text += p.name + ",," + handedCoordinate(p.y) + "," + handedCoordinate(p.x) + ",\r\n";
  }
  return {text, ""};
}

std::string networkDxf(const NetworkReport& r) {
  const NetworkAdjustment& a = r.adjustment;
  Dxf d;
  tables(d);
  blocks(d);
  d.pair(0, "SECTION");
  d.pair(2, "ENTITIES");
  std::set<std::pair<std::string, std::string>> drawn;
  for (const ObservationSet& set : r.network.sets)
    for (const Observation& o : set.observations) {
      const AdjustedPoint *from = a.point(set.station), *to = a.point(o.target);
      if (!from || !to || !drawn.insert(std::minmax(set.station, o.target)).second) continue;
      d.pair(0, "LINE");
      d.pair(8, kLineLayer);
      d.point(10, from->y, from->x);
      d.point(11, to->y, to->x);
    }
  const PlotFrame frame = networkPlotFrame(a);
  double lowest = 0, west = 0;
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    const AdjustedPoint& p = a.points[i];
    const char* layer = p.known ? kKnownLayer : kNewLayer;
    d.pair(0, "INSERT");
    d.pair(8, layer);
    d.pair(2, p.known ? kKnownBlock : kNewBlock);
    d.point(10, p.y, p.x);
    d.text(layer, p.y + kSymbolHalf * 1.5, p.x + kSymbolHalf * 1.5, p.name);
    if (!p.known && frame.ellipseFactor > 0) ellipse(d, p, frame.ellipseFactor);
    lowest = i == 0 ? p.x : std::min(lowest, p.x);
    west = i == 0 ? p.y : std::min(west, p.y);
  }
  std::string caption = r.title;
  if (frame.ellipseFactor > 0) caption += "  误差椭圆放大 " + shortestText(frame.ellipseFactor) + " 倍";
  d.text(kTextLayer, west, lowest - 3 * kTextHeight, caption);
  d.pair(0, "ENDSEC");
  d.pair(0, "EOF");
  return std::move(d).text();
}

}  // namespace kestavo::net
