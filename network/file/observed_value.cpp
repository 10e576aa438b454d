#include "network/file/observed_value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "entry/packed_angle.h"
#include "entry/reply_number.h"
#include "job/angle_forms.h"

namespace kestavo::net {
namespace {

std::string withoutFullStop(std::string text) {
  constexpr std::string_view kFullStop = "。";
  if (text.ends_with(kFullStop)) text.resize(text.size() - kFullStop.size());
  return text;
}

}  // namespace

std::optional<double> angleDegrees(std::string_view typed, std::string& problem) {
  const AngleText angle = fieldBookAngle(typed);
  if (!angle.problem.empty()) {
    problem = withoutFullStop(angle.problem);
    return std::nullopt;
  }
  const auto packed = readNumber(angle.packed);
  if (!packed) {
    problem = "“" + std::string(typed) + "”不是角度（DDD.MMSS，或 43°05′07.5″、43 5 7.5、43-05-07.5）";
    return std::nullopt;
  }
  const double degrees = packedToDegrees(*packed);
  if (!(degrees >= 0 && degrees < 360)) {
    problem = "“" + std::string(typed) + "”不在 0° 到 360° 之间";
    return std::nullopt;
  }
  return degrees;
}

std::string packedText(double degrees) {
  // Ten-thousandths of a second of arc, rounded once, then split.
  constexpr long long kPerDegree = 3600LL * 10000;
  constexpr long long kTurn = 360 * kPerDegree;
  // A hair under 360° rounds to a whole turn, which is 0°.
  const long long units = (std::llround(degrees * kPerDegree) % kTurn + kTurn) % kTurn;
  char text[48];
  std::snprintf(text, sizeof text, "%lld.%02lld%02lld%04lld", units / kPerDegree,
                units / (60 * 10000) % 60, units / 10000 % 60, units % 10000);
  return text;
}

std::string numberText(double value) {
  char text[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace kestavo::net
