#include "job/local_time.h"

#include <cstdio>
#include <ctime>

namespace kestavo {

namespace {

// Written with snprintf rather than strftime, whose locale machinery would
// add several kilobytes to the page for two fixed formats.
std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

std::string localClockText() {
  const std::tm t = localNow();
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return std::string(text, length > 0 ? std::size_t(length) : 0);
}

std::string localDateTimeText() {
  const std::tm t = localNow();
  char text[48];
  const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                                   t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return std::string(text, length > 0 ? std::size_t(length) : 0);
}

}  // namespace kestavo
