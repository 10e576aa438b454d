#pragma once
// The page as the window: every control of the layout, placed and styled.
#include <string>

#include "app/layout.h"

namespace kestavo::web {

// The CSS font of a layout font: bold, in its size, with the families that
// show the same face (or the nearest one installed) on every system.
std::string cssFont(Font font);

void buildPage();

}  // namespace kestavo::web
