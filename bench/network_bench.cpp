// The plane network's adjustment on generated 边角网 of 250 to 4,000
// points (some ten observations a point): the whole adjustment from
// approximate coordinates, every ellipse, redundancy number and w
// included, timed on one core. Each size runs in a process of its own, so
// that its peak resident memory (getrusage) is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "network/generated_networks.h"
#include "network/model/plane_adjustment.h"

namespace {

using namespace kestavo::net;

// The approximate coordinates within a few centimetres of the truth, as the
// finder gives them for a clean network.
Approximation roughStart(const testing::GeneratedNetwork& g) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> shift(-0.05, 0.05);
  Approximation start;
  for (const testing::TruePoint& p : g.truth)
    start.points[p.name] = p.known ? PlanePoint{p.x, p.y} : PlanePoint{p.x + shift(random), p.y + shift(random)};
  return start;
}

void runSize(int points, int repeats) {
  const testing::GeneratedNetwork g =
      testing::triangulateration(points, 3, {.direction = 2, .distanceA = 2, .distanceB = 2, .seed = 1});
  const Approximation start = roughStart(g);
  double best = 1e300;
  NetworkAdjustment a;
  for (int r = 0; r < repeats; ++r) {
    const auto begin = std::chrono::steady_clock::now();
    a = adjustNetwork(g.network, start);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (seconds < best) best = seconds;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%6d %8d %8d %6d %4d %9.3f %9.1f   %s\n", points, g.network.observationCount(), a.unknowns, a.dof,
              a.iterations, best, usage.ru_maxrss / 1024.0, a.converged ? "" : a.message.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
  std::printf("%6s %8s %8s %6s %4s %9s %9s\n", "points", "obs", "unknowns", "dof", "iter", "seconds", "peak MB");
  for (int points : {250, 500, 1000, 2000, 4000}) {
    std::fflush(stdout);  // or the child would print the header again
    const pid_t child = fork();
    if (child == 0) {
      runSize(points, repeats);
      std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  }
  return 0;
}
