#pragma once
// Latitudes and longitudes as engineers write them: packed DDD.MMSSsssss
// (30.452544250 is 30°45′25.44250″), or a field book's D°M′S″, D M S,
// D-M-S; a minus sign for south or west. Read by their digits, so that
// every decimal of a second typed is kept.
#include <optional>
#include <string>
#include <string_view>

namespace kestavo::coord {

struct AngleRead {
  std::optional<double> degrees;  // decimal degrees; nullopt when unreadable
  std::string problem;            // why, when it is not read
};

AngleRead packedDegrees(std::string_view typed);

// A central meridian as the options and #grid= give it: decimal degrees
// (117.5), as such a value is usually written, or a field book's marked
// forms (117°30′); never packed, where 117.30 would read as 117.5°.
AngleRead meridianDegrees(std::string_view typed);

// Decimal degrees as packed text, the seconds to `secondDecimals` places,
// rounded once on the whole number of units so that 59.999996″ never
// shows as 60″: packedText(30.757067916…, 5) is "30.452544250".
std::string packedText(double degrees, int secondDecimals);

}  // namespace kestavo::coord
