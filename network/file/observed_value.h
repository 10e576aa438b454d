#pragma once
// The values of the plane-network file as typed: angles packed DDD.MMSS
// (any further digits are decimals of a second) or in a field book's forms,
// coordinates and distances as plain decimal numbers.
#include <optional>
#include <string>
#include <string_view>

namespace kestavo::net {

// An angle in [0°, 360°) as decimal degrees, or empty with `problem` saying
// why ("“43.6007”中的分是 60，分和秒都应小于 60"), without a final full stop.
std::optional<double> angleDegrees(std::string_view typed, std::string& problem);

// Decimal degrees as packed DDD.MMSSssss: seconds to 1e-4″ (a direction's
// text when it has none as typed).
std::string packedText(double degrees);

// The shortest decimal text that reads back to the same double.
std::string numberText(double value);

}  // namespace kestavo::net
