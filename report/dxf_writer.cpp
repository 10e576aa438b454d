#include "report/dxf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <numbers>

#include "report/dxf_groups.h"
#include "report/plot.h"
#include "report/report_format.h"

namespace kestavo {
namespace {

constexpr const char* kPointLayer = "KESTAVO_POINT";
constexpr const char* kLineLayer = "KESTAVO_LINE";
constexpr const char* kEllipseLayer = "KESTAVO_ELLIPSE";
constexpr const char* kRejectedLayer = "KESTAVO_REJECTED";
constexpr const char* kTextLayer = "KESTAVO_TEXT";
constexpr const char* kStyle = "KESTAVO";
constexpr const char* kKnownBlock = "KESTAVO_KNOWN";
constexpr const char* kNewBlock = "KESTAVO_NEW";
constexpr const char* kRejectedMark = "（超限）";
// Vertices of an ellipse's polyline: smooth at any zoom a user draws at.
constexpr int kEllipseVertices = 72;
// The centre dot of a symbol: a filled ring (a donut) this wide, paper mm.
constexpr double kDotMm = 0.5;
// Room between a symbol's edge and its name, paper mm.
constexpr double kLabelGapMm = 1;
// A caption is moved down by this part of its height until it covers no name.
constexpr double kCaptionStep = 1.5;
constexpr int kCaptionTries = 12;

void layer(DxfGroups& d, const char* name, int colour) {
  d.pair(0, "LAYER");
  d.pair(2, name);
  d.pair(70, "0");
  d.pair(62, std::to_string(colour));
  d.pair(6, "CONTINUOUS");
}

void header(DxfGroups& d) {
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
  d.pair(0, "TABLE");
  d.pair(2, "LAYER");
  d.pair(70, "5");
  layer(d, kPointLayer, 7);
  layer(d, kLineLayer, 7);
  layer(d, kEllipseLayer, 5);
  layer(d, kRejectedLayer, 1);
  layer(d, kTextLayer, 7);
  d.pair(0, "ENDTAB");
  // Chinese CAD drawings carry Chinese text in an SHX font with the
  // national big font.
  d.pair(0, "TABLE");
  d.pair(2, "STYLE");
  d.pair(70, "1");
  d.pair(0, "STYLE");
  d.pair(2, kStyle);
  d.pair(70, "0");
  d.number(40, 0);  // the height set by each text
  d.number(41, 1);
  d.number(50, 0);
  d.pair(71, "0");
  d.number(42, kDxfTextMm);
  d.pair(3, "gbenor.shx");
  d.pair(4, "gbcbig.shx");
  d.pair(0, "ENDTAB");
  d.pair(0, "ENDSEC");
}

// A filled dot at the origin: a closed polyline of two half circles, as wide as the dot.
void dot(DxfGroups& d) {
  d.pair(0, "POLYLINE");
  d.pair(8, "0");
  d.pair(66, "1");
  d.point(10, 0, 0);
  d.pair(70, "1");
  d.number(40, kDotMm / 2);
  d.number(41, kDotMm / 2);
  for (double x : {-kDotMm / 4, kDotMm / 4}) {
    d.pair(0, "VERTEX");
    d.pair(8, "0");
    d.point(10, x, 0);
    d.number(42, 1);  // a half circle to the next vertex
  }
  d.pair(0, "SEQEND");
  d.pair(8, "0");
}

// The two map symbols, in millimetres of paper: inserted at 1:N they are
// scaled by N / 1000.
void blocks(DxfGroups& d) {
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
  begin(kKnownBlock);
  // An equilateral triangle kDxfSymbolMm a side, its centre at the point.
  const double r = kDxfSymbolMm / std::sqrt(3.0);  // to a corner
  d.pair(0, "POLYLINE");
  d.pair(8, "0");
  d.pair(66, "1");
  d.point(10, 0, 0);
  d.pair(70, "1");
  for (int v = 0; v < 3; ++v) {
    const double a = std::numbers::pi / 2 + v * 2 * std::numbers::pi / 3;
    d.pair(0, "VERTEX");
    d.pair(8, "0");
    d.point(10, r * std::cos(a), r * std::sin(a));
  }
  d.pair(0, "SEQEND");
  d.pair(8, "0");
  dot(d);
  end();
  begin(kNewBlock);
  d.pair(0, "CIRCLE");
  d.pair(8, "0");
  d.point(10, 0, 0);
  d.number(40, kDxfSymbolMm / 2);
  dot(d);
  end();
  d.pair(0, "ENDSEC");
}

void line(DxfGroups& d, const char* layer, double e1, double n1, double e2, double n2, int colour) {
  d.pair(0, "LINE");
  d.pair(8, layer);
  if (colour > 0) d.pair(62, std::to_string(colour));
  d.point(10, e1, n1);
  d.point(11, e2, n2);
}

void textEntity(DxfGroups& d, const char* layer, double east, double north, double height, const std::string& t) {
  d.pair(0, "TEXT");
  d.pair(8, layer);
  d.point(10, east, north);
  d.number(40, height);
  d.pair(1, dxfText(t));
  d.pair(7, kStyle);
}

struct Box {
  double west, south, east, north;
  bool covers(const Box& o) const {
    return west < o.east && o.west < east && south < o.north && o.south < north;
  }
};

bool uncovered(const Box& box, const std::vector<Box>& taken) {
  for (const Box& t : taken)
    if (box.covers(t)) return false;
  return true;
}

// Where a name goes beside its point (the text's insertion point, its
// lower left): right and up first, then the other three corners, above
// and below; the first that covers nothing taken, else the first.
Box labelBox(double east, double north, double width, double height, double gap,
             const std::vector<Box>& taken) {
  const double half = kDxfSymbolMm / 2 / kDxfTextMm * height;  // the symbol's half size, metres
  const double at[][2] = {{half + gap, gap}, {half + gap, -height - gap}, {-half - gap - width, gap},
                          {-half - gap - width, -height - gap}, {-width / 2, half + gap},
                          {-width / 2, -half - gap - height}};
  Box first{};
  for (std::size_t i = 0; i < std::size(at); ++i) {
    const Box box{east + at[i][0], north + at[i][1], east + at[i][0] + width, north + at[i][1] + height};
    if (i == 0) first = box;
    if (uncovered(box, taken)) return box;
  }
  return first;
}

}  // namespace

std::optional<double> plotScaleNamed(std::string_view text) {
  if (text.starts_with("1:")) text.remove_prefix(2);
  const std::string digits(text);
  char* end = nullptr;
  const double n = std::strtod(digits.c_str(), &end);
  if (digits.empty() || end != digits.c_str() + digits.size() || !(n >= 1) || !std::isfinite(n))
    return std::nullopt;
  return n;
}

void DxfDrawing::add(const Report& r) {
  if (!r.hasCoordinates()) return;
  roster_.add(r);
  const bool rejected = !rejection(r).empty();
  const AdjustWork& w = r.work;
  // Points as the prompts number them: 1 P1, 2 B, 3 P2, 4 A; x east, y north.
  const double east[] = {0, w.Yp1, w.Yb, w.Yp2, w.Ya};
  const double north[] = {0, w.Xp1, w.Xb, w.Xp2, w.Xa};
  DxfGroups d;
  const char* lines = rejected ? kRejectedLayer : kLineLayer;
  // AB red, as in the window; the sides and the other diagonal white. A
  // figure that does not pass takes its layer's red throughout.
  line(d, lines, east[4], north[4], east[2], north[2], rejected ? 0 : 1);
  const int sides[][2] = {{4, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 3}};
  for (const auto& [a, b] : sides) line(d, lines, east[a], north[a], east[b], north[b], rejected ? 0 : 7);

  const PlotFrame frame = plotFrame(r);
  if (r.statistics && frame.ellipseFactor > 0) {
    const int at[] = {1, 3};
    for (int p = 0; p < 2; ++p) {
      const ErrorEllipse& e = r.statistics->ellipse[p];
      const double a = e.a / 1000 * frame.ellipseFactor, b = e.b / 1000 * frame.ellipseFactor;
      const double phi = e.phi * std::numbers::pi / 180;
      // The major axis at azimuth φ: east sin φ, north cos φ.
      const double ue = std::sin(phi), un = std::cos(phi);
      const char* layer = rejected ? kRejectedLayer : kEllipseLayer;
      d.pair(0, "POLYLINE");
      d.pair(8, layer);
      d.pair(66, "1");
      d.point(10, 0, 0);
      d.pair(70, "1");  // closed
      for (int v = 0; v < kEllipseVertices; ++v) {
        const double t = 2 * std::numbers::pi * v / kEllipseVertices;
        const double along = a * std::cos(t), across = b * std::sin(t);
        d.pair(0, "VERTEX");
        d.pair(8, layer);
        d.point(10, east[at[p]] + along * ue + across * un, north[at[p]] + along * un - across * ue);
      }
      d.pair(0, "SEQEND");
      d.pair(8, layer);
    }
  }
  figures_ += std::move(d).text();
  std::string caption = r.title();
  if (rejected) caption += kRejectedMark;
  if (frame.ellipseFactor > 0) caption += "  误差椭圆放大 " + shortestText(frame.ellipseFactor) + " 倍";
  captions_.push_back({caption, std::min({east[1], east[2], east[3], east[4]}),
                       std::min({north[1], north[2], north[3], north[4]})});
}

std::string DxfDrawing::text() const {
  DxfGroups d;
  header(d);
  blocks(d);
  d.pair(0, "SECTION");
  d.pair(2, "ENTITIES");
  std::string out = std::move(d).text() + figures_;
  DxfGroups marks;
  const double metresPerMm = scale_ / 1000;  // ground metres per millimetre of paper
  const double height = kDxfTextMm * metresPerMm;
  const double half = kDxfSymbolMm / 2 * metresPerMm;
  const auto points = roster_.listed();
  std::vector<Box> taken;
  for (const HandedPoint& p : points) taken.push_back({p.east - half, p.north - half, p.east + half, p.north + half});
  for (const HandedPoint& p : points) {
    marks.pair(0, "INSERT");
    marks.pair(8, kPointLayer);
    marks.pair(2, p.known ? kKnownBlock : kNewBlock);
    marks.point(10, p.east, p.north);
    marks.number(41, metresPerMm);
    marks.number(42, metresPerMm);
    marks.number(43, metresPerMm);
    const std::string name = p.rejected ? p.name + kRejectedMark : p.name;
    const Box box = labelBox(p.east, p.north, dxfTextWidth(name, height), height, kLabelGapMm * metresPerMm, taken);
    taken.push_back(box);
    textEntity(marks, kPointLayer, box.west, box.south, height, name);
  }
  for (const Caption& c : captions_) {
    const double width = dxfTextWidth(c.text, height);
    Box box{c.west, c.lowest - 3 * height, c.west + width, c.lowest - 2 * height};
    for (int i = 0; i < kCaptionTries && !uncovered(box, taken); ++i) {
      box.south -= kCaptionStep * height;
      box.north -= kCaptionStep * height;
    }
    taken.push_back(box);
    textEntity(marks, kTextLayer, box.west, box.south, height, c.text);
  }
  marks.pair(0, "ENDSEC");
  marks.pair(0, "EOF");
  return out + std::move(marks).text();
}

std::string jobDxf(std::span<const Report> reports, double plotScale) {
  DxfDrawing drawing(plotScale);
  for (const Report& r : reports) drawing.add(r);
  return drawing.text();
}

}  // namespace kestavo
