#pragma once
// What the networks' report windows hand over besides the CSV and HTML:
// the printed report as PDF, the workbook, the CAD drawing and (for a
// plane network) the coordinate file, each made as the commands make it,
// and the printed pages.
#include <memory>
#include <vector>

#include "app/window/network_widgets.h"
#include "levelling/level_session.h"
#include "network/session/session_results.h"

namespace kestavo::window {

std::vector<HandOverSave> networkHandOvers(std::shared_ptr<const net::CalculatedNetwork> calculated,
                                           std::string plot);
std::vector<HandOverSave> levelHandOvers(std::shared_ptr<const level::LevelReport> report, std::string plot);

// The printed report's pages, the same as its PDF's.
PaintReport networkPrinting(std::shared_ptr<const net::CalculatedNetwork> calculated, std::string plot);
PaintReport levelPrinting(std::shared_ptr<const level::LevelReport> report, std::string plot);

}  // namespace kestavo::window
