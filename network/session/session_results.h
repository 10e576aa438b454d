#pragma once
// A calculation's results as the window's tables show them, with the
// report and the files it hands on, made once when it is calculated.
#include <memory>
#include <string>
#include <vector>

#include "network/network_calculation.h"
#include "report/result_table.h"

namespace kestavo::net {

using kestavo::ResultTable;

struct NetworkResults {
  std::string calculatedAt;  // "16:05:12"
  std::string conclusion;    // the report's 结论 line
  bool needsAttention = false;
  ResultTable points;        // 点名, 类型, X, Y (m, to the mm), mx, my, mp, a, b (mm), φ (D°M′S″)
  ResultTable observations;  // 序号, 测站, 照准点, 类别, 观测值 (D°M′S″ or m), v, r, w, 检验
  ResultTable closures;      // each traverse route: 路线, 类型, 起点, 终点, n, fβ, fx, fy, f, K, 长度, 结论
  std::vector<std::string> figures;  // s0 (and each group's), m_β with its verdict
  std::string csv;           // what kestavo-net --format csv writes
  std::string html;          // the report
  std::string plot;          // the drawing, SVG
  std::shared_ptr<const CalculatedNetwork> calculated;
};

// The tables, the report and its files; `title` the network's name.
NetworkResults networkResults(const NetworkReport& report);

// The table of a traverse's CSV rows (trav.k.*, check.trav.k.*).
ResultTable closureTable(const std::vector<ReportQuantity>& rows);

// The figures of the CSV rows a reviewer reads first: "s0 = 1.23″", each
// group's s0 with its redundancy where estimated, "m_β = 1.74″ 合格".
std::vector<std::string> keyFigures(const std::vector<ReportQuantity>& rows);

}  // namespace kestavo::net
