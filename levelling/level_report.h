#pragma once
// A level network's results as every report shows them: the network as
// read, its adjustment and statistics, the routes' closures with the
// grade's verdicts, and the conclusion a reviewer signs. The CSV, the
// text, HTML and the drawing are laid out from it.
#include <optional>
#include <string>
#include <vector>

#include "levelling/level_adjustment.h"
#include "levelling/level_network.h"
#include "levelling/level_routes.h"

namespace kestavo::level {

struct LevelReport {
  LevelNetwork network;
  LevelAdjustment adjustment;
  LevelRoutes routes;
  std::optional<LevelGrade> grade;  // --grade, else the file's #grade=, else none
  std::string title;                // the network's name: its project, or its file's name
  std::string when;                 // the time of the calculation, as the report shows it
  std::string version;

  // "结论：合格（三等）。", or what is suspect and over its limit.
  std::string conclusion() const;
  // A suspect line, a closure over its limit or a point left out: the
  // command's exit status 3.
  bool needsAttention() const;
  // Each point left out, with its lines, as the conclusion names it.
  std::vector<std::string> leftOut() const;
  // "第 5 号观测（A→B）可能有粗差，估计值 +12.3 mm", or empty.
  std::string suspectText() const;
  // Each route over its limit: "路线 2（附合水准路线 BM1→BM2）W = 35.1 mm，限差 ±33.9 mm".
  std::vector<std::string> overLimit() const;
  // "mm/km" or "mm/站": the unit of m and s0.
  const char* unitErrorUnit() const;

 private:
  std::string verdict() const;  // the conclusion's verdict, without what precedes and follows it
};

// The grade a report uses: the command line's, else the file's #grade=.
std::optional<LevelGrade> reportGrade(const LevelNetwork& network, std::optional<LevelGrade> asked);

LevelReport buildLevelReport(LevelNetwork network, std::optional<LevelGrade> grade, std::string when,
                             std::string version);

}  // namespace kestavo::level
