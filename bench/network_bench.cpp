// The whole of `kestavo-net --format csv` on generated 边角网 of 250 to
// 50,000 points (some ten observations a point): the file read, the
// approximate coordinates found, the adjustment with every ellipse,
// redundancy number and w, the CSV written. Each run is a process of its
// own, so that its time and its peak resident memory (wait4) are its own;
// the best of a few runs is shown, wall clock and processor time (the
// command uses one core; on a machine busy with other work the processor
// time is the fair figure), with how the processor time grows from the
// size before (t ∝ nᵏ). The budgets: 2,000 points in 0.25 s, 20,000 points
// in 4 s and under 1 GiB.
//
//   network_bench build/kestavo-net [runs]
//   network_bench --write points file      (one network's file, to profile)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "network/file/network_file.h"
#include "network/generated_networks.h"

namespace {

using namespace kestavo::net;

struct Budget {
  int points;
  double seconds;
  double megabytes;
};
constexpr Budget kBudgets[] = {{2000, 0.25, 1024}, {20000, 4, 1024}};

struct Run {
  bool ok = false;
  double seconds = 0;     // wall clock
  double cpuSeconds = 0;  // user and system: the figure a busy machine leaves fair
  double megabytes = 0;   // peak resident
};

// One run of the command on `file`, its CSV in `csv`.
Run runCommand(const char* command, const std::string& file, const std::string& csv) {
  const auto begin = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(csv.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, STDOUT_FILENO) < 0) std::_Exit(127);
    execl(command, command, "--format", "csv", file.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.megabytes = usage.ru_maxrss / 1024.0;
  // 0: adjusted; 3: adjusted with an observation to look at (a generated
  // network's largest |w| may pass 3.29 by chance).
  run.ok = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
  return run;
}

// The benchmark's network of `points` points as its file.
std::string generatedFile(int points) {
  const testing::GeneratedNetwork g = testing::triangulateration(
      points, 3, {.direction = 2, .distanceA = 2, .distanceB = 2, .seed = 1});
  return networkFileText(g.network);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--write") {
    const std::string text = generatedFile(std::atoi(argv[2]));
    std::ofstream(argv[3], std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: network_bench kestavo-net [runs]\n");
    return 2;
  }
  const char* command = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  char folder[] = "/tmp/kestavo-net-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string file = std::string(folder) + "/network.txt",
                    csv = std::string(folder) + "/network.csv";

  std::printf("kestavo-net --format csv, the best of %d runs, one process each\n", runs);
  std::printf("%7s %9s %8s %9s %9s %9s %8s %5s\n", "points", "obs", "file MB", "seconds", "CPU s",
              "peak MB", "CSV MB", "k");
  bool over = false;
  int lastPoints = 0;
  double lastSeconds = 0;
  for (int points : {250, 500, 1000, 2000, 5000, 10000, 20000, 50000}) {
    const std::string text = generatedFile(points);
    std::ofstream(file, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    Run best;
    for (int r = 0; r < runs; ++r) {
      const Run run = runCommand(command, file, csv);
      if (!run.ok) {
        std::fprintf(stderr, "kestavo-net failed on %d points\n", points);
        return 1;
      }
      if (r == 0 || run.seconds < best.seconds) best.seconds = run.seconds;
      if (r == 0 || run.cpuSeconds < best.cpuSeconds) best.cpuSeconds = run.cpuSeconds;
      if (run.megabytes > best.megabytes) best.megabytes = run.megabytes;
    }
    std::ifstream written(csv, std::ios::binary | std::ios::ate);
    const double csvMegabytes = static_cast<double>(written.tellg()) / (1024 * 1024);
    std::string growth = "";
    if (lastPoints > 0)
      growth = std::to_string(std::log(best.cpuSeconds / lastSeconds) /
                              std::log(double(points) / lastPoints))
                   .substr(0, 4);
    std::string verdict;
    for (const Budget& b : kBudgets)
      if (b.points == points) {
        const bool within = best.cpuSeconds <= b.seconds && best.megabytes <= b.megabytes;
        over = over || !within;
        verdict = within ? "  within its budget" : "  OVER its budget";
      }
    std::printf("%7d %9d %8.1f %9.3f %9.3f %9.1f %8.1f %5s%s\n", points,
                readNetworkFile(text).network->observationCount(), text.size() / (1024.0 * 1024),
                best.seconds, best.cpuSeconds, best.megabytes, csvMegabytes, growth.c_str(),
                verdict.c_str());
    std::fflush(stdout);
    lastPoints = points;
    lastSeconds = best.cpuSeconds;
  }
  std::remove(file.c_str());
  std::remove(csv.c_str());
  rmdir(folder);
  return over ? 1 : 0;
}
