#pragma once
// The printed sheets' type and colours, and the size a drawing states.
#include <QColor>
#include <QFont>
#include <optional>
#include <string>

namespace kestavo {

inline constexpr double kPrintFooterPt = 9;
inline const QColor kPrintOverLimitColour(0xb0, 0x00, 0x00);  // as the HTML report's 超限
inline const QColor kPrintRuleColour(0x80, 0x80, 0x80);        // a table's lines, the footer's rule
inline const QColor kPrintHeaderFill(0xee, 0xee, 0xee);        // a table's header row

enum class Style { Title, Heading, Body, Cell, HeaderCell, Footer };

QFont fontFor(Style style);

// A dimension of the SVG's root in millimetres ("160mm"), if it gives one.
std::optional<double> svgMillimetres(const std::string& svg, const char* name);

}  // namespace kestavo
