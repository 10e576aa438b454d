// Writes what the window would show for many figures, so that two builds
// of the core (native and WebAssembly) can be compared text for text.
//
//   figure_texts generate COUNT SEED REPLIES   random realistic figures, one
//                                              line of tab-separated replies each
//   figure_texts run REPLIES HASHES            one hash line per figure of every
//                                              text written, in order
//   figure_texts show REPLIES K                the texts of figure K
//
// The replies are generated once, natively, and read by both builds, so
// that both see the very same figures.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/calculation.h"
#include "random_figure.h"
#include "scripted_form.h"

namespace {

using kestavo::testing::ScriptedForm;

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) out.push_back(field);
  if (!line.empty() && line.back() == '\t') out.push_back("");
  return out;
}

// Every text the window would show, in the order written; a stop's message last.
std::string textsOf(const std::vector<std::string>& replies) {
  ScriptedForm form(replies);
  std::string out;
  try {
    kestavo::runCalculation(form);
  } catch (const kestavo::CalculationStopped& stop) {
    out = std::string("stop ") + stop.what();
  }
  std::string all;
  for (const auto& write : form.writes()) all += write + "\t";
  return all + out;
}

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "generate" && argc == 5) {
    kestavo::testing::Random random(std::strtoull(argv[3], nullptr, 10));
    std::ofstream out(argv[4]);
    for (long n = std::atol(argv[2]); n > 0; --n) {
      const auto figure = kestavo::testing::randomFigure(random);
      const auto replies = kestavo::testing::confirmedReplies(
          {figure.coordinates.begin(), figure.coordinates.end()}, {"P1", "B", "P2", "A"},
          {figure.packed.begin(), figure.packed.end()});
      for (std::size_t i = 0; i < replies.size(); ++i) out << (i ? "\t" : "") << replies[i];
      out << '\n';
    }
    return out ? 0 : 1;
  }
  if ((mode == "run" || mode == "show") && argc == 4) {
    std::ifstream in(argv[2]);
    std::ofstream out(mode == "run" ? argv[3] : "/dev/null");
    const long wanted = mode == "show" ? std::atol(argv[3]) : -1;
    std::string line;
    for (long n = 0; std::getline(in, line); ++n) {
      if (wanted >= 0 && n != wanted) continue;
      const std::string texts = textsOf(split(line));
      if (wanted >= 0) {
        std::cout << texts << '\n';
        return 0;
      }
      char hex[20];
      std::snprintf(hex, sizeof hex, "%016llx\n", static_cast<unsigned long long>(fnv1a(texts)));
      out << hex;
    }
    return out ? 0 : 1;
  }
  std::cerr
      << "usage: figure_texts generate COUNT SEED REPLIES | run REPLIES HASHES | show REPLIES K\n";
  return 2;
}
