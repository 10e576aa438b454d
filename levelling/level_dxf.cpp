#include "levelling/level_dxf.h"

#include <cstdio>
#include <unordered_map>

#include "levelling/level_plot.h"
#include "report/dxf_writer.h"
#include "report/plot.h"

namespace kestavo::level {
namespace {

constexpr const char* kPointLayer = "KESTAVO_POINT";
constexpr const char* kLineLayer = "KESTAVO_LINE";
constexpr const char* kSuspectLayer = "KESTAVO_SUSPECT";
constexpr const char* kTextLayer = "KESTAVO_TEXT";
constexpr const char* kStyle = "KESTAVO";
constexpr double kMmPerUnit = kPlotPaperWidthMm / kPlotWidthUnits;  // the schematic's units on paper
constexpr double kTextMm = 3;    // text height on paper
constexpr double kMarkMm = 1.5;  // a point's mark: the circle's radius, the triangle's half width

class Dxf {
 public:
  void pair(int code, const std::string& value) { out_ += std::to_string(code) + "\r\n" + value + "\r\n"; }
  void number(int code, double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.4f", value);
    pair(code, text);
  }
  void point(int code, double x, double y) {
    number(code, x);
    number(code + 10, y);
    number(code + 20, 0);
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

void tables(Dxf& d) {
  d.pair(0, "SECTION"), d.pair(2, "HEADER");
  d.pair(9, "$ACADVER"), d.pair(1, "AC1009");
  d.pair(9, "$DWGCODEPAGE"), d.pair(3, "ANSI_936");
  d.pair(9, "$TEXTSTYLE"), d.pair(7, kStyle);
  d.pair(0, "ENDSEC");
  d.pair(0, "SECTION"), d.pair(2, "TABLES");
  d.pair(0, "TABLE"), d.pair(2, "LTYPE"), d.pair(70, "1");
  d.pair(0, "LTYPE"), d.pair(2, "CONTINUOUS"), d.pair(70, "0"), d.pair(3, "Solid line");
  d.pair(72, "65"), d.pair(73, "0"), d.number(40, 0);
  d.pair(0, "ENDTAB");
  d.pair(0, "TABLE"), d.pair(2, "LAYER"), d.pair(70, "4");
  for (const auto& [name, colour] : {std::pair{kPointLayer, 7}, {kLineLayer, 7}, {kSuspectLayer, 1}, {kTextLayer, 7}}) {
    d.pair(0, "LAYER"), d.pair(2, name), d.pair(70, "0");
    d.pair(62, std::to_string(colour)), d.pair(6, "CONTINUOUS");
  }
  d.pair(0, "ENDTAB");
  d.pair(0, "TABLE"), d.pair(2, "STYLE"), d.pair(70, "1");
  d.pair(0, "STYLE"), d.pair(2, kStyle), d.pair(70, "0");
  d.number(40, 0), d.number(41, 1), d.number(50, 0), d.pair(71, "0"), d.number(42, kTextMm);
  d.pair(3, "gbenor.shx"), d.pair(4, "gbcbig.shx");
  d.pair(0, "ENDTAB");
  d.pair(0, "ENDSEC");
}

void line(Dxf& d, const char* layer, double x1, double y1, double x2, double y2) {
  d.pair(0, "LINE"), d.pair(8, layer);
  d.point(10, x1, y1);
  d.point(11, x2, y2);
}

void text(Dxf& d, double x, double y, const std::string& utf8) {
  d.pair(0, "TEXT"), d.pair(8, kTextLayer);
  d.point(10, x, y);
  d.number(40, kTextMm);
  d.pair(1, dxfText(utf8));
  d.pair(7, kStyle);
}

}  // namespace

std::string levelDxf(const LevelReport& report) {
  const std::vector<SchematicPoint> layout = schematicLayout(report);
  if (layout.empty()) return {};
  // Paper millimetres, y up.
  auto x = [](const SchematicPoint& p) { return p.x * kMmPerUnit; };
  auto y = [](const SchematicPoint& p) { return (kPlotHeightUnits - p.y) * kMmPerUnit; };
  std::unordered_map<std::string, const SchematicPoint*> at;
  for (const SchematicPoint& p : layout) at[p.name] = &p;
  Dxf d;
  tables(d);
  d.pair(0, "SECTION"), d.pair(2, "ENTITIES");
  for (const HeightDifference& h : report.network.lines) {
    const SchematicPoint& a = *at.at(h.from);
    const SchematicPoint& b = *at.at(h.to);
    line(d, h.number == report.adjustment.suspect ? kSuspectLayer : kLineLayer, x(a), y(a), x(b), y(b));
  }
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const SchematicPoint& p = layout[i];
    if (p.known) {
      const double cx = x(p), cy = y(p);
      line(d, kPointLayer, cx - kMarkMm, cy - kMarkMm * 0.8, cx + kMarkMm, cy - kMarkMm * 0.8);
      line(d, kPointLayer, cx + kMarkMm, cy - kMarkMm * 0.8, cx, cy + kMarkMm * 1.2);
      line(d, kPointLayer, cx, cy + kMarkMm * 1.2, cx - kMarkMm, cy - kMarkMm * 0.8);
    } else {
      d.pair(0, "CIRCLE"), d.pair(8, kPointLayer);
      d.point(10, x(p), y(p));
      d.number(40, kMarkMm);
    }
    char height[48];
    std::snprintf(height, sizeof height, "%.4f", report.adjustment.points[i].height);
    text(d, x(p) + kMarkMm * 1.5, y(p) + kMarkMm * 1.5, p.name);
    text(d, x(p) + kMarkMm * 1.5, y(p) - kMarkMm * 1.5 - kTextMm, std::string("H=") + height);
  }
  d.pair(0, "ENDSEC");
  d.pair(0, "EOF");
  return d.take();
}

}  // namespace kestavo::level
