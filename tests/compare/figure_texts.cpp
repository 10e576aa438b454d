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
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/calculation.h"
#include "scripted_form.h"

namespace {

using kestavo::testing::ScriptedForm;

constexpr double kDegreesPerRadian = 57.295779513082320876798;

using Point = std::array<double, 2>;  // X north, Y east

Point polar(const Point& from, double azimuth, double distance) {
  return {from[0] + distance * std::cos(azimuth / kDegreesPerRadian),
          from[1] + distance * std::sin(azimuth / kDegreesPerRadian)};
}

// Azimuth p -> q in degrees, clockwise from north.
double azimuth(const Point& p, const Point& q) {
  const double a = std::atan2(q[1] - p[1], q[0] - p[0]) * kDegreesPerRadian;
  return a < 0 ? a + 360 : a;
}

// Turned clockwise at v from the ray to `to` round to the ray to `from`.
double angle(const Point& v, const Point& from, const Point& to) {
  const double turned = azimuth(v, from) - azimuth(v, to);
  return turned < 0 ? turned + 360 : turned;
}

// A real figure with every angle between 20 and 110 degrees, observed with
// errors of up to 4 seconds, its angles packed as typed (DDD.MMSSss).
std::vector<std::string> randomFigure(std::mt19937_64& engine) {
  auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * double(engine() >> 11) * 0x1p-53;
  };
  for (;;) {
    char text[64];
    std::vector<std::string> replies;
    Point A = {uniform(-1e5, 4e6), uniform(-1e5, 5e5)};
    Point B = polar(A, uniform(0, 360), uniform(300, 5000));
    for (Point* p : {&A, &B})
      for (double& c : *p) {
        std::snprintf(text, sizeof text, "%.3f", c);
        replies.insert(replies.end(), {text, ""});
        c = std::strtod(text, nullptr);
      }
    const double base = std::hypot(B[0] - A[0], B[1] - A[1]), alpha = azimuth(A, B);
    const double b1 = uniform(22, 78), b4 = uniform(22, 78), b5 = uniform(22, 78),
                 b8 = uniform(22, 78);
    const Point P1 =
        polar(A, alpha - b1,
              base * std::sin(b4 / kDegreesPerRadian) / std::sin((b1 + b4) / kDegreesPerRadian));
    const Point P2 =
        polar(A, alpha + b8,
              base * std::sin(b5 / kDegreesPerRadian) / std::sin((b5 + b8) / kDegreesPerRadian));
    const std::array<double, 8> angles = {angle(A, B, P1),  angle(P1, A, P2), angle(P1, P2, B),
                                          angle(B, P1, A),  angle(B, A, P2),  angle(P2, B, P1),
                                          angle(P2, P1, A), angle(A, P2, B)};
    replies.insert(replies.end(), {"P1", "B", "P2", "A"});
    bool realistic = true;
    for (const double a : angles) {
      const double observed = a + uniform(-4, 4) / 3600;
      realistic = realistic && observed > 20 && observed < 110;
      const long long hundredths = std::llround(observed * 360000);
      std::snprintf(text, sizeof text, "%lld.%02lld%04lld", hundredths / 360000,
                    hundredths / 6000 % 60, hundredths % 6000);
      replies.insert(replies.end(), {text, ""});
    }
    if (realistic) return replies;
  }
}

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
    std::mt19937_64 engine(std::strtoull(argv[3], nullptr, 10));
    std::ofstream out(argv[4]);
    for (long n = std::atol(argv[2]); n > 0; --n) {
      const auto replies = randomFigure(engine);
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
