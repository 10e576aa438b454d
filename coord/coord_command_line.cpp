#include "coord/coord_command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "coord/decimal_text.h"
#include "coord/geodetic_angle.h"
#include "report/report_format.h"

namespace kestavo::coord {
namespace {

// No survey's projection surface lies deeper than the Dead Sea's shore or
// higher than the highest summits.
constexpr double kLowestSurface = -500, kHighestSurface = 9000;  // m

const std::map<std::string, std::vector<std::string>> kTaskOptions = {
    {"gauss",
     {"--inverse", "--ellipsoid", "--central-meridian", "--zone", "--zone-width", "--zone-prefix",
      "--projection-height"}},
    {"rezone",
     {"--ellipsoid", "--from-central-meridian", "--from-zone", "--to-central-meridian", "--to-zone", "--zone-width",
      "--from-zone-prefix", "--to-zone-prefix", "--projection-height"}},
    {"fit4", {"--apply", "--dx", "--dy", "--rotation", "--scale"}},
    {"fit7", {"--apply"}},
};

// The central meridian from `meridianOption` or from `zoneOption` with
// --zone-width; empty, or why not.
std::string meridianOf(const CommandLine& line, const std::string& meridianOption, const std::string& zoneOption,
                       double& meridian) {
  if (line.has(meridianOption) == line.has(zoneOption))
    return "请给出 " + meridianOption + " 或 " + zoneOption + "（二者之一）。";
  if (line.has(meridianOption)) {
    const AngleRead read = meridianDegrees(line.value(meridianOption));
    if (!read.degrees) return meridianOption + "：" + read.problem + "。";
    if (std::abs(*read.degrees) > 180) return meridianOption + " 超出 ±180°。";
    meridian = *read.degrees;
    return {};
  }
  if (!line.has("--zone-width")) return zoneOption + " 要与 --zone-width 3 或 6 同用。";
  const auto zone = wholeOption(line.value(zoneOption));
  const auto width = wholeOption(line.value("--zone-width"));
  if (!width || (*width != 3 && *width != 6)) return "--zone-width 应为 3 或 6。";
  const auto central = zone ? zoneCentralMeridian(*zone, *width) : std::nullopt;
  if (!central) return zoneOption + " 应为 " + std::to_string(*width) + "° 带的带号（1 到 " +
                       std::to_string(*width == 3 ? 120 : 60) + "）。";
  meridian = *central;
  return {};
}

}  // namespace

std::optional<double> numberOption(std::string_view text) { return plainDecimal(text); }

std::optional<int> wholeOption(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Empty, or why the line cannot be used.
std::string readCommandLine(int argc, char** argv, CommandLine& line) {
  line.task = argv[1];
  const auto task = kTaskOptions.find(line.task);
  if (task == kTaskOptions.end()) return "未知的任务“" + line.task + "”（gauss、rezone、fit4 或 fit7）。";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool mine = std::find(task->second.begin(), task->second.end(), arg) != task->second.end();
    if (arg == "--format" || arg == "-o" || (mine && arg != "--inverse")) {
      if (i + 1 >= argc) return "缺少选项 " + arg + " 的值。";
      if (line.has(arg)) return "选项 " + arg + " 给了两次。";
      line.options[arg] = argv[++i];
    } else if (arg == "--inverse" && mine) {
      line.options[arg] = "";
    } else if ((arg.starts_with("-") && arg != "-" && !numberOption(arg)) || !line.path.empty()) {
      return "参数有误：“" + arg + "”。";
    } else {
      line.path = arg;
    }
  }
  return {};
}

// The system of a gauss or rezone line; `side` is "" or "--from-"/"--to-".
std::string systemOf(const CommandLine& line, const std::string& side, GridSystem& system) {
  const std::string ellipsoid = line.has("--ellipsoid") ? line.value("--ellipsoid") : "cgcs2000";
  const auto named = ellipsoidNamed(ellipsoid);
  if (!named) return "未知的椭球“" + ellipsoid + "”（cgcs2000、xian80、beijing54 或 wgs84）。";
  system.ellipsoid = *named;
  const std::string prefix = side.empty() ? "--" : side;
  if (std::string why = meridianOf(line, prefix + "central-meridian", prefix + "zone", system.centralMeridian);
      !why.empty())
    return why;
  if (line.has(prefix + "zone-prefix")) {
    const auto zone = wholeOption(line.value(prefix + "zone-prefix"));
    if (!zone || *zone < 1 || *zone > 120) return prefix + "zone-prefix 应为带号（1 到 120）。";
    system.zonePrefix = *zone;
  }
  if (line.has("--projection-height")) {
    const auto height = numberOption(line.value("--projection-height"));
    if (!height || *height < kLowestSurface || *height > kHighestSurface)
      return "--projection-height 应为投影面的高程（米，" + shortestText(kLowestSurface) + " 到 " +
             shortestText(kHighestSurface) + "）。";
    system.projectionHeight = *height;
  }
  return {};
}

}  // namespace kestavo::coord
