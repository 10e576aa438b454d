#include "coord/geodetic_angle.h"

#include <cmath>

#include "coord/decimal_text.h"
#include "job/angle_forms.h"

namespace kestavo::coord {
namespace {

bool allDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string_view trimmedAngle(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Digits already checked as digits, as a whole number.
double wholeNumber(std::string_view digits) {
  double value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

AngleRead packedDegrees(std::string_view typed) {
  std::string_view s = trimmedAngle(typed);
  const std::string notAngle = "“" + std::string(s) + "”不是角度（应为 DDD.MMSSsssss 或 D°M′S″）";
  double sign = 1;
  if (s.starts_with('-') || s.starts_with('+')) {
    sign = s.front() == '-' ? -1 : 1;
    s.remove_prefix(1);
  } else if (s.starts_with("\u2212")) {  // the typographic minus
    sign = -1;
    s.remove_prefix(3);
  }
  if (s.empty()) return {std::nullopt, notAngle};
  const AngleText read = fieldBookAngle(s);
  if (!read.problem.empty()) return {std::nullopt, read.problem};
  const std::string_view packed = read.packed;
  const auto point = packed.find('.');
  const std::string_view whole = packed.substr(0, point);
  std::string fraction(point == std::string_view::npos ? std::string_view() : packed.substr(point + 1));
  if (whole.empty() || !allDigits(whole) || !allDigits(fraction) || whole.size() > 3)
    return {std::nullopt, notAngle};
  while (fraction.size() < 4) fraction += '0';
  const double minutes = wholeNumber(std::string_view(fraction).substr(0, 2));
  // The seconds with their decimals as one decimal number: "25" "44250"
  // reads as 25.44250.
  const std::string secondsText = fraction.substr(2, 2) + "." + fraction.substr(4) + "0";
  const double seconds = plainDecimal(secondsText).value_or(0);
  return {sign * (wholeNumber(whole) + minutes / 60 + seconds / 3600), ""};
}

AngleRead meridianDegrees(std::string_view typed) {
  if (const auto decimal = plainDecimal(trimmedAngle(typed))) return {decimal, ""};
  return packedDegrees(typed);
}

std::string packedText(double degrees, int secondDecimals) {
  long long perSecond = 1;
  for (int i = 0; i < secondDecimals; ++i) perSecond *= 10;
  const long long units = std::llround(std::abs(degrees) * 3600 * static_cast<double>(perSecond));
  const long long perDegree = 3600 * perSecond, perMinute = 60 * perSecond;
  const long long d = units / perDegree, m = units % perDegree / perMinute, s = units % perMinute;
  auto padded = [](long long value, int width) {
    std::string text = std::to_string(value);
    return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, '0') + text;
  };
  std::string out = (degrees < 0 && units > 0 ? "-" : "") + std::to_string(d) + "." + padded(m, 2) +
                    padded(s / perSecond, 2);
  if (secondDecimals > 0) out += padded(s % perSecond, secondDecimals);
  return out;
}

}  // namespace kestavo::coord
