// libFuzzer target: any bytes given to the job reader give a job or one
// message, never a crash or a hang; a job it gives is written and read
// back as the same job.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "job/job_file.h"

namespace {

[[noreturn]] void violation(const char* what) {
  std::fprintf(stderr, "violation: %s\n", what);
  std::abort();
}

bool blank(const kestavo::Figure& figure) { return figure == kestavo::Figure{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kestavo::JobFileRead read = kestavo::readJobFile(bytes);
  if (!read.job) {
    if (read.problem.empty()) violation("a refused file without a message");
    return 0;
  }
  if (!read.problem.empty()) violation("a job with a message");
  if (read.job->figures.size() > kestavo::kMaxJobFigures) violation("more figures than allowed");
  // Quoting and apostrophes make a written file longer than the one read;
  // only one within the limit can be read back.
  const std::string written = kestavo::writeJobFile(*read.job);
  if (written.size() > kestavo::kMaxJobFileBytes) return 0;
  const kestavo::JobFileRead again = kestavo::readJobFile(written);
  if (!again.job) violation("a written job is refused when read back");
  kestavo::Job expected = *read.job;
  std::erase_if(expected.figures, blank);  // a figure with nothing in it reads as a blank row
  if (*again.job != expected) violation("a written job reads back differently");
  return 0;
}
