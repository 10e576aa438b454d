#include "report/dxf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "job/text_encoding.h"
#include "report/plot.h"
#include "report/report_format.h"

namespace kestavo {
namespace {

constexpr const char* kPointLayer = "KESTAVO_POINT";
constexpr const char* kLineLayer = "KESTAVO_LINE";
constexpr const char* kEllipseLayer = "KESTAVO_ELLIPSE";
constexpr const char* kTextLayer = "KESTAVO_TEXT";
// Vertices of an ellipse's polyline: smooth at any zoom a user draws at.
constexpr int kEllipseVertices = 72;
// The names' height against the base line.
constexpr double kTextHeightPerBase = 0.02;

// Decodes one UTF-8 sequence at `i`; U+FFFD for a broken one.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = length == 1 ? c : c & (0x7F >> length);
  for (int k = 1; k < length; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
  i += length;
  return cp;
}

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
  std::string text() && { return std::move(out_); }

 private:
  std::string out_;
};

void header(Dxf& d) {
  d.pair(0, "SECTION");
  d.pair(2, "HEADER");
  d.pair(9, "$ACADVER");
  d.pair(1, "AC1009");
  // Chinese text as GBK bytes, as AutoCAD on Chinese Windows writes it.
  d.pair(9, "$DWGCODEPAGE");
  d.pair(3, "ANSI_936");
  d.pair(0, "ENDSEC");
  d.pair(0, "SECTION");
  d.pair(2, "TABLES");
  d.pair(0, "TABLE");
  d.pair(2, "LAYER");
  d.pair(70, "4");
  const std::pair<const char*, int> layers[] = {
      {kPointLayer, 7}, {kLineLayer, 7}, {kEllipseLayer, 5}, {kTextLayer, 7}};
  for (const auto& [name, colour] : layers) {
    d.pair(0, "LAYER");
    d.pair(2, name);
    d.pair(70, "0");
    d.pair(62, std::to_string(colour));
    d.pair(6, "CONTINUOUS");
  }
  d.pair(0, "ENDTAB");
  d.pair(0, "ENDSEC");
}

void line(Dxf& d, double e1, double n1, double e2, double n2, int colour) {
  d.pair(0, "LINE");
  d.pair(8, kLineLayer);
  d.pair(62, std::to_string(colour));
  d.point(10, e1, n1);
  d.point(11, e2, n2);
}

void text(Dxf& d, const char* layer, double east, double north, double height, const std::string& t) {
  d.pair(0, "TEXT");
  d.pair(8, layer);
  d.point(10, east, north);
  d.number(40, height);
  d.pair(1, dxfText(t));
}

void figure(Dxf& d, const Report& r) {
  const AdjustWork& w = r.work;
  // Points as the prompts number them: 1 P1, 2 B, 3 P2, 4 A; x east, y north.
  const double east[] = {0, w.Yp1, w.Yb, w.Yp2, w.Ya};
  const double north[] = {0, w.Xp1, w.Xb, w.Xp2, w.Xa};
  const double height = w.S0 * kTextHeightPerBase;
  for (int k = 1; k <= 4; ++k) {
    d.pair(0, "POINT");
    d.pair(8, kPointLayer);
    d.point(10, east[k], north[k]);
    text(d, kPointLayer, east[k] + height / 2, north[k] + height / 2, height, r.pointName(k));
  }
  // AB red, as in the window; the sides and the other diagonal white.
  line(d, east[4], north[4], east[2], north[2], 1);
  const int sides[][2] = {{4, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 3}};
  for (const auto& [a, b] : sides) line(d, east[a], north[a], east[b], north[b], 7);

  const PlotFrame frame = plotFrame(r);
  if (r.statistics && frame.ellipseFactor > 0) {
    const int at[] = {1, 3};
    for (int p = 0; p < 2; ++p) {
      const ErrorEllipse& e = r.statistics->ellipse[p];
      const double a = e.a / 1000 * frame.ellipseFactor, b = e.b / 1000 * frame.ellipseFactor;
      const double phi = e.phi * std::numbers::pi / 180;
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
        d.point(10, east[at[p]] + along * ue + across * un, north[at[p]] + along * un - across * ue);
      }
      d.pair(0, "SEQEND");
      d.pair(8, kEllipseLayer);
    }
  }
  double lowest = north[1];
  for (int k = 2; k <= 4; ++k) lowest = std::min(lowest, north[k]);
  std::string caption = r.title();
  if (frame.ellipseFactor > 0) caption += "  误差椭圆放大 " + shortestText(frame.ellipseFactor) + " 倍";
  text(d, kTextLayer, std::min({east[1], east[2], east[3], east[4]}), lowest - 3 * height, height, caption);
}

}  // namespace

std::string dxfText(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t cp = nextCodePoint(utf8, i);
    if (cp >= 0x20 && cp < 0x7F && cp != '%' && cp != '\\') {
      out += static_cast<char>(cp);
      continue;
    }
    // A character of GBK (two bytes of GB18030) as its bytes.
    if (cp >= 0x80) {
      const auto gb = utf8ToGb18030(utf8.substr(start, i - start));
      if (gb && gb->size() == 2) {
        out += *gb;
        continue;
      }
    }
    auto escape = [&](unsigned unit) {
      char code[12];
      std::snprintf(code, sizeof code, "\\U+%04X", unit);
      out += code;
    };
    if (cp > 0xFFFF) {  // beyond the basic plane: as its surrogate pair
      const char32_t v = cp - 0x10000;
      escape(0xD800 + (v >> 10));
      escape(0xDC00 + (v & 0x3FF));
    } else {
      escape(static_cast<unsigned>(cp));
    }
  }
  return out;
}

std::string dxfBegin() {
  Dxf d;
  header(d);
  d.pair(0, "SECTION");
  d.pair(2, "ENTITIES");
  return std::move(d).text();
}

std::string dxfFigure(const Report& report) {
  Dxf d;
  if (report.hasCoordinates()) figure(d, report);
  return std::move(d).text();
}

std::string dxfEnd() {
  Dxf d;
  d.pair(0, "ENDSEC");
  d.pair(0, "EOF");
  return std::move(d).text();
}

std::string jobDxf(std::span<const Report> reports) {
  std::string out = dxfBegin();
  for (const Report& r : reports) out += dxfFigure(r);
  return out + dxfEnd();
}

}  // namespace kestavo
