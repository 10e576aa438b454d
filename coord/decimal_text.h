#pragma once
// A plain decimal number as a point list, a detail or an option gives it:
// a sign, digits with at most one point, an optional exponent; nothing
// else (no inf or nan, no hexadecimal, no thousands separators), and
// nothing that overflows.
#include <optional>
#include <string_view>

namespace kestavo::coord {

std::optional<double> plainDecimal(std::string_view text);

}  // namespace kestavo::coord
