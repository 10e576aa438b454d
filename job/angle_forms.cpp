#include "job/angle_forms.h"

namespace kestavo {
namespace {

constexpr std::string_view kBlanks[] = {" ", "\t", "\u3000"};
// Marks after degrees, minutes and seconds; the ASCII stand-ins too.
constexpr std::string_view kDegreeMarks[] = {"°", "º"};
constexpr std::string_view kMinuteMarks[] = {"′", "'", "’"};
constexpr std::string_view kSecondMarks[] = {"″", "\"", "”", "''", "′′"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
  for (bool again = true; again;) {
    again = false;
    for (auto blank : kBlanks) {
      if (s.starts_with(blank)) s.remove_prefix(blank.size()), again = true;
      if (s.ends_with(blank)) s.remove_suffix(blank.size()), again = true;
    }
  }
  return s;
}

// Takes leading digits (and, with `decimals`, one point and more digits).
std::string_view takeNumber(std::string_view& s, bool decimals) {
  std::size_t n = 0;
  while (n < s.size() && isDigit(s[n])) ++n;
  if (decimals && n > 0 && n < s.size() && s[n] == '.') {
    std::size_t m = n + 1;
    while (m < s.size() && isDigit(s[m])) ++m;
    if (m > n + 1) n = m;
  }
  const auto number = s.substr(0, n);
  s.remove_prefix(n);
  return number;
}

template <std::size_t N>
bool takeMark(std::string_view& s, const std::string_view (&marks)[N]) {
  // The longest mark first, so that '' is seconds and not minutes.
  std::string_view best;
  for (auto mark : marks)
    if (s.starts_with(mark) && mark.size() > best.size()) best = mark;
  if (best.empty()) return false;
  s.remove_prefix(best.size());
  return true;
}

bool takeBlanks(std::string_view& s) {
  bool any = false;
  for (bool again = true; again;) {
    again = false;
    for (auto blank : kBlanks)
      if (s.starts_with(blank)) s.remove_prefix(blank.size()), again = any = true;
  }
  return any;
}

struct Parts {
  std::string_view degrees, minutes, seconds;  // seconds may carry decimals
};

// D°M′S″ with the minutes and seconds optional, blanks allowed between.
std::optional<Parts> withMarks(std::string_view s) {
  Parts p;
  p.degrees = takeNumber(s, false);
  if (p.degrees.empty() || !takeMark(s, kDegreeMarks)) return std::nullopt;
  takeBlanks(s);
  if (s.empty()) return p;
  std::string_view rest = s;
  p.minutes = takeNumber(rest, false);
  if (!p.minutes.empty() && takeMark(rest, kMinuteMarks)) {
    s = rest;
    takeBlanks(s);
  } else {
    p.minutes = {};
  }
  if (s.empty()) return p;
  p.seconds = takeNumber(s, true);
  if (p.seconds.empty() || !takeMark(s, kSecondMarks)) return std::nullopt;
  takeBlanks(s);
  if (!s.empty()) return std::nullopt;
  return p;
}

// "D M S" or "D-M-S": three numbers, only the seconds with decimals.
std::optional<Parts> separated(std::string_view s) {
  Parts p;
  p.degrees = takeNumber(s, false);
  if (p.degrees.empty()) return std::nullopt;
  const bool dash = s.starts_with('-');
  auto separator = [&] {
    if (dash) {
      if (!s.starts_with('-')) return false;
      s.remove_prefix(1);
      return true;
    }
    return takeBlanks(s);
  };
  if (!separator()) return std::nullopt;
  p.minutes = takeNumber(s, false);
  if (p.minutes.empty() || !separator()) return std::nullopt;
  p.seconds = takeNumber(s, true);
  if (p.seconds.empty() || !s.empty()) return std::nullopt;
  return p;
}

int wholeValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    if (!isDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > 1000) break;  // large enough to refuse; no overflow
  }
  return value;
}

std::string sixtyProblem(std::string_view typed, const char* unit, int value) {
  return "“" + std::string(typed) + "”中的" + unit + "是 " + std::to_string(value) +
         "，分和秒都应小于 60。";
}

std::string twoDigits(std::string_view digits) {
  std::string out(digits);
  while (out.size() < 2) out.insert(out.begin(), '0');
  return out;
}

}  // namespace

AngleText fieldBookAngle(std::string_view typed) {
  const std::string_view s = trim(typed);
  auto parts = withMarks(s);
  if (!parts) parts = separated(s);
  if (!parts) return {std::string(typed), minutesSecondsProblem(s)};

  const auto secondsWhole = parts->seconds.substr(0, parts->seconds.find('.'));
  if (parts->minutes.size() > 2 || wholeValue(parts->minutes) >= 60)
    return {std::string(typed), sixtyProblem(s, "分", wholeValue(parts->minutes))};
  if (secondsWhole.size() > 2 || wholeValue(secondsWhole) >= 60)
    return {std::string(typed), sixtyProblem(s, "秒", wholeValue(secondsWhole))};

  std::string packed(parts->degrees);
  packed += '.';
  packed += twoDigits(parts->minutes);
  packed += twoDigits(secondsWhole);
  if (secondsWhole.size() < parts->seconds.size())
    packed += parts->seconds.substr(secondsWhole.size() + 1);
  return {packed, ""};
}

std::string minutesSecondsProblem(std::string_view packed) {
  std::string_view s = trim(packed);
  std::string_view digits = s;
  if (digits.starts_with('+') || digits.starts_with('-')) digits.remove_prefix(1);
  const auto point = digits.find('.');
  if (point == std::string_view::npos) return "";  // whole degrees
  std::string fraction(digits.substr(point + 1));
  for (char c : digits.substr(0, point))
    if (!isDigit(c)) return "";
  for (char c : fraction)
    if (!isDigit(c)) return "";
  while (fraction.size() < 4) fraction += '0';
  const int minutes = wholeValue(fraction.substr(0, 2));
  const int seconds = wholeValue(fraction.substr(2, 2));
  if (minutes >= 60) return sixtyProblem(s, "分", minutes);
  if (seconds >= 60) return sixtyProblem(s, "秒", seconds);
  return "";
}

}  // namespace kestavo
