#include "report/sheet_style.h"

#include <cstdlib>
#include <string_view>

#include "report/printed_sheets.h"

namespace kestavo {

QFont fontFor(Style style) {
  QFont font;
  // A Song face, as Chinese reports are printed, Latin from DejaVu where it
  // has none. The Song face has no bold, and one made up is the text drawn
  // twice, which a reader of the PDF finds twice: headings stand out by
  // their size, a table's header by its shade.
  font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("DejaVu Sans")});
  switch (style) {
    case Style::Title: font.setPointSizeF(kPrintTitlePt); break;
    case Style::Heading: font.setPointSizeF(kPrintHeadingPt); break;
    case Style::Body: font.setPointSizeF(kPrintBodyPt); break;
    case Style::Cell:
    case Style::HeaderCell: font.setPointSizeF(kPrintTablePt); break;
    case Style::Footer: font.setPointSizeF(kPrintFooterPt); break;
  }
  return font;
}

std::optional<double> svgMillimetres(const std::string& svg, const char* name) {
  const std::size_t end = svg.find('>');
  const std::string key = std::string(" ") + name + "=\"";
  const std::size_t at = svg.find(key);
  if (at == std::string::npos || at > end) return std::nullopt;
  const char* start = svg.c_str() + at + key.size();
  char* stop = nullptr;
  const double value = std::strtod(start, &stop);
  if (stop == start || std::string_view(stop, 2) != "mm" || !(value > 0)) return std::nullopt;
  return value;
}

}  // namespace kestavo
