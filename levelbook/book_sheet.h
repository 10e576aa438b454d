#pragma once
// The levelling book laid out as the printed 水准测量记录手簿, as a Sheet
// the report's renderers lay out (text, HTML, PDF): four rows a station as
// the book has them (后尺、前尺 上丝, 下丝, 后距、前距, 视距差 d and Σd;
// 后, 前 and 后−前 with the black and red faces, K + 黑 − 红 and 高差中数),
// each station's checks in its 备注, the page's sums and their checks, the
// sections with their forward and back differences, what is over its limit
// and the sign-off.
#include <string>

#include "levelbook/book_report.h"
#include "report/report_sheet.h"

namespace kestavo::levelbook {

inline constexpr const char* kBookHeading = "水准测量记录手簿";

Sheet bookSheet(const BookReport& report);
std::string bookText(const BookReport& report);
std::string bookHtml(const BookReport& report);

}  // namespace kestavo::levelbook
