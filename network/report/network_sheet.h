#pragma once
// The adjusted network's report for a reviewer to sign, as a Sheet that
// the figure's renderers lay out (sheetText, sheetHtml): the details and
// the conclusion, 坐标成果表, 起算数据, the observations with their adjusted
// values, v, r and w, 精度评定, 粗差探测, what the addenda add, the
// drawing and the sign-off.
#include <string>

#include "network/report/network_verdict.h"
#include "report/report_sheet.h"

namespace kestavo::net {

inline constexpr const char* kNetworkReportHeading = "Kestavo 控制网平差成果";

struct NetworkReport {
  const PlaneNetwork& network;
  const NetworkAdjustment& adjustment;
  const NetworkVerdict& verdict;
  const NetworkAddenda& addenda;
  std::string title;    // the network's name: its project, or its file's name
  std::string when;     // the time of the calculation, as the report shows it
  std::string version;  // the program's
};

Sheet networkSheet(const NetworkReport& report);

std::string networkText(const NetworkReport& report);
// One self-contained HTML document, its drawing inline.
std::string networkHtml(const NetworkReport& report);

}  // namespace kestavo::net
