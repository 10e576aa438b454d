#pragma once
// A table of results as the windows and the page show it: a header and
// rows of texts, every cell as the reports write it.
#include <string>
#include <vector>

namespace kestavo {

struct ResultTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

}  // namespace kestavo
