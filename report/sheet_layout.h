#pragma once
// The sheets laid out on A4 pages, as printed_sheets.h describes them.
#include <span>
#include <string>

#include "report/report_sheet.h"

class QPagedPaintDevice;
class QPainter;

namespace kestavo {

// Lays the sheets out on `device`'s pages and paints them with `painter`,
// each page's footer naming `totalPages`; without a painter it only
// counts. Returns the number of pages; `ok` turns false when the device
// refused a new page.
int layOutSheets(std::span<const Sheet> sheets, std::span<const std::string> plotSvgs,
                 QPagedPaintDevice& device, QPainter* painter, int totalPages, bool& ok);

}  // namespace kestavo
