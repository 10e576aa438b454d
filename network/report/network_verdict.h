#pragma once
// What a reviewer reads first about an adjusted plane network: the grade
// it is judged by, the angle error against that grade's limit, the
// observation suspected of a blunder, whether s0 passed its χ² test, and
// the one-line conclusion that the report, the CSV and the exit status
// share.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "network/report/angle_error.h"
#include "network/model/plane_adjustment.h"
#include "network/model/plane_network.h"
#include "report/report_csv.h"
#include "report/report_sheet.h"
#include "standard/traverse_limits.h"

namespace kestavo::net {

// A network is judged by the grades of traverse (三等 to 三级, GB 50026-2020
// table 3.3.1, standard/traverse_limits.h): its 测角中误差 limits the angle
// error the adjustment gives; the traverse closures add their own verdicts.
using NetworkGrade = std::optional<TraverseGrade>;  // empty: 不评定

// What other parts of the network's computation add to its report: their
// sections (after 粗差探测), their CSV rows (before `conclusion`) and the
// lines of their verdicts that are over a limit. The one place where the
// traverse closures join the report.
struct NetworkAddenda {
  std::vector<SheetSection> sections;
  std::vector<ReportQuantity> rows;
  std::vector<std::string> overLimits;  // "导线 A-B 方位角闭合差 +25.1″ 超过 ±17.7″"
  // Over limits that need no grade: sides whose distances from their two
  // ends differ by more than the instrument allows.
  std::vector<std::string> sidesOver;
  AngleErrorEstimate angle;  // m_β from the directions and from the routes' closures
};
NetworkAddenda networkAddenda(const PlaneNetwork& network, const NetworkAdjustment& adjustment,
                              NetworkGrade grade);

struct NetworkVerdict {
  NetworkGrade grade;
  // The standard error of an angle, seconds, as the report shows it
  // (AngleErrorEstimate::shown): what the grade's 测角中误差 limits.
  double angleError = 0;
  bool angleShown = false;            // an estimate of m_β exists
  bool angleJudged = false;           // judged against the grade (enough redundancy); else 仅供参考
  bool angleOver = false;             // m_β judged and over the grade's limit
  // Without redundancy (dof 0) nothing checks the observations: no s0, no
  // χ² test, no m_β, no suspect; the conclusion says so.
  bool unchecked = false;
  std::vector<std::string> over;      // every verdict over its limit, as lines
  std::string suspect;                // "第 12 号观测（第 15 行 P3→P7 方向）可能有粗差，约 +8.3″", or empty
  std::vector<std::string> leftOut;   // the points left out of the adjustment, as the conclusion names them
  std::string conclusion;             // "结论：合格（四等）。"
  // Adjusted, but an observation is suspect, a verdict is over or a point
  // was left out.
  bool needsAttention() const { return !suspect.empty() || !over.empty() || !leftOut.empty(); }
};

NetworkVerdict judgeNetwork(const NetworkAdjustment& adjustment, NetworkGrade grade, const NetworkAddenda& addenda);

// How a suspect observation is named: a direction of a set holding exactly
// two directions as the angle they form ("测站 导3 的水平角 导2—导3—导4"),
// since the w-test cannot tell those two apart; any other as its number.
std::string suspectText(const NetworkAdjustment& adjustment);

// "P3→P7 方向" for observation `number` (from 1); "第 12 号观测" where there is none.
std::string observationLabel(const NetworkAdjustment& adjustment, int number);
// The unit a residual of this kind is given in: "″" or " 毫米", and the CSV's "s" or "mm".
const char* residualUnit(ObservationKind kind);
const char* residualCsvUnit(ObservationKind kind);
const char* kindName(ObservationKind kind);  // 方向, 距离, 方位角

}  // namespace kestavo::net
