#include "report/report_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/number_text.h"

namespace kestavo {

namespace {

// A double as its shortest round-trip digits d1 d2 d3 ... and the power of
// ten of d1: value = d1.d2d3... × 10^exponent.
struct ShortestDigits {
  std::string digits;
  int exponent;
};

ShortestDigits shortestDigits(double magnitude) {
  char buffer[48];
#if defined(__EMSCRIPTEN__)
  // This toolchain's C++ library has no to_chars for doubles. Its C
  // library knows only the "C" locale and rounds exactly: the fewest
  // significant digits that read back to the same double.
  int length = 0;
  for (int precision = 0; precision < 17; ++precision) {
    length = std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
    if (std::strtod(buffer, nullptr) == magnitude) break;
  }
  const std::string_view text(buffer, static_cast<std::size_t>(length));
#else
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
#endif
  const auto e = text.find('e');
  ShortestDigits out{std::string(1, text[0]), std::atoi(std::string(text.substr(e + 1)).c_str())};
  if (e > 2) out.digits += text.substr(2, e - 2);
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

}  // namespace

std::string shortestText(double value) {
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (std::isnan(value)) return "nan";
  if (value == 0) return "0";
  const double magnitude = std::fabs(value);
#if !defined(__EMSCRIPTEN__)
  // Below 2⁵³ every integer is a double, so the fewest decimals that read
  // back are the fewest significant digits laid out as below: the library
  // writes them in one step (a report of 20,000 points has 600,000).
  constexpr double kEveryIntegerExact = 9007199254740992.0;  // 2⁵³
  if (magnitude >= 1e-4 && magnitude < kEveryIntegerExact) {
    char buffer[48];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, written.ptr);
  }
#endif
  const auto [digits, exponent] = shortestDigits(magnitude);
  std::string out = value < 0 ? "-" : "";
  // Plain positional digits where they stay short (a scale of 100000, not
  // 1e+05), the exponent form only for the very small and very large.
  if (magnitude >= 1e-4 && magnitude < 1e16) {
    if (exponent >= 0) {
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      std::string integer = digits.substr(0, std::min(whole, digits.size()));
      integer.append(whole > digits.size() ? whole - digits.size() : 0, '0');
      out += integer;
      if (digits.size() > whole) out += "." + digits.substr(whole);
    } else {
      out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  const int e = std::abs(exponent);
  out += exponent < 0 ? "e-" : "e+";
  out += (e < 10 ? "0" : "") + std::to_string(e);
  return out;
}

std::string fixedText(double value, int decimals) {
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // Rounded as the window rounds: ties to even on the double product.
  const double units = std::nearbyint(value * static_cast<double>(scale));
  if (!(std::fabs(units) < 9e15)) return numberText(value, decimals);
  const auto whole = static_cast<std::int64_t>(std::fabs(units));
  std::string out = units < 0 ? "-" : "";  // never "-0.000": -0.0 < 0 is false
  out += std::to_string(whole / scale);
  if (decimals > 0) {
    std::string fraction = std::to_string(whole % scale);
    out += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  return out;
}

std::string relativeText(double n) {
  if (std::isinf(n)) return "1/∞";
  return "1/" + fixedText(std::floor(n), 0);
}

namespace {

std::string padded(std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
  return digits;
}

std::string secondsText(std::int64_t units, int decimals) {
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  std::string text = padded(units / scale, 2);
  if (decimals > 0) text += "." + padded(units % scale, decimals);
  return text;
}

}  // namespace

std::string dmsText(double degrees, int decimals) {
  if (!std::isfinite(degrees)) return "—";
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const bool negative = degrees < 0;
  // Whole units of the last shown decimal of a second.
  const auto units = static_cast<std::int64_t>(std::llround(std::fabs(degrees) * 3600 * scale));
  const std::int64_t perMinute = 60 * static_cast<std::int64_t>(scale);
  const std::int64_t perDegree = 60 * perMinute;
  const std::int64_t d = units / perDegree;
  const std::int64_t m = units % perDegree / perMinute;
  const std::int64_t s = units % perMinute;
  std::string text = negative && units != 0 ? "-" : "";
  text += std::to_string(d) + "°" + padded(m, 2) + "′" + secondsText(s, decimals) + "″";
  return text;
}

std::string packedDmsText(std::string_view packed) {
  std::string_view s = packed;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  std::string sign;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    if (s.front() == '-') sign = "-";
    s.remove_prefix(1);
  }
  const auto point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  std::string fraction(point == std::string_view::npos ? "" : s.substr(point + 1));
  if (whole.empty()) return "";
  for (char c : whole)
    if (c < '0' || c > '9') return "";
  for (char c : fraction)
    if (c < '0' || c > '9') return "";
  while (fraction.size() < 4) fraction += '0';
  std::string degrees(whole);
  degrees.erase(0, std::min(degrees.find_first_not_of('0'), degrees.size() - 1));
  std::string seconds = fraction.substr(2, 2);
  if (fraction.size() > 4) seconds += "." + fraction.substr(4);
  return sign + degrees + "°" + fraction.substr(0, 2) + "′" + seconds + "″";
}

std::string escapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

int displayWidth(std::string_view text) {
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    // Three- and four-byte sequences here are CJK ideographs, full-width
    // forms and punctuation, and the minute and second signs, which CJK
    // monospaced fonts draw wide.
    width += length >= 3 ? 2 : 1;
    i += length;
  }
  return width;
}

}  // namespace kestavo
