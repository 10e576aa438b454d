#pragma once
// How the report writes its numbers and angles.
#include <string>
#include <string_view>

namespace kestavo {

// The shortest decimal text that reads back to the same double
// ("2.900000000113323", "131348", "100000"; the exponent form below 1e-4
// and from 1e16 on); "inf" for an infinite value.
std::string shortestText(double value);

// `value` rounded as the window rounds, with exactly `decimals` decimals:
// trailing zeros kept ("3512345.680").
std::string fixedText(double value, int decimals);

// A relative error 1/N with N to the whole number below, as the window
// shows 1/m: "1/35871"; "1/∞" for an infinite N.
std::string relativeText(double n);

// Decimal degrees as 52°00′02.10″, the seconds to `decimals` places,
// rounded once on the whole number of units so that 59.999″ never shows
// as 60″.
std::string dmsText(double degrees, int decimals);

// A packed angle as typed (DDD.MMSSs) read by its digits: "52.00021" is
// 52°00′02.1″. Empty when the text is no plain packed decimal.
std::string packedDmsText(std::string_view packed);

// Text for HTML and SVG: & < > " ' escaped.
std::string escapeMarkup(std::string_view text);

// Columns that the text report lines up: the width of a text in a
// monospaced font, two for a CJK character.
int displayWidth(std::string_view text);

}  // namespace kestavo
