#include "standard/levelling_station_limits.h"

#include <cmath>
#include <string>

namespace kestavo {
namespace {

constexpr auto kNone = std::nullopt;

constexpr const char* kGb50026Optical =
    "GB 50026-2020《工程测量标准》表 4.2.6 光学水准仪观测的主要技术要求";
constexpr const char* kGb50026Digital =
    "GB 50026-2020《工程测量标准》表 4.2.5 数字水准仪观测的主要技术要求";
constexpr const char* kGb12898 =
    "GB/T 12898-2009《国家三、四等水准测量规范》表 4 测站视线长度、前后视距差、视线高度，表 5 "
    "测站观测限差";
constexpr const char* kGb12897 =
    "GB/T 12897-2006《国家一、二等水准测量规范》表 4 视线长度、前后视距差、视线高度，表 5 "
    "测站观测限差";

// GB 50026-2020, table 4.2.6: optical levels. 二等 is read with a DS05 or
// DS1 on invar staffs, 三等 with either kind, 四等 and 五等 with a DS3 on
// double-face staffs; a better instrument than a grade's row is held to
// that row. 五等 asks only that the sights be nearly equal.
std::optional<StationLimits> gb50026Optical(LevelGrade grade, LevelInstrument instrument) {
  const bool invar = instrument == LevelInstrument::Micrometer;
  switch (grade) {
    case LevelGrade::Second:
      if (!invar) return kNone;
      return StationLimits{50, kNone, 1.0, 3.0, 0.5, 0.5, 0.7, kGb50026Optical};
    case LevelGrade::Third:
      if (invar) return StationLimits{100, kNone, 3.0, 6.0, 0.3, 1.0, 1.5, kGb50026Optical};
      return StationLimits{75, kNone, 3.0, 6.0, 0.3, 2.0, 3.0, kGb50026Optical};
    case LevelGrade::Fourth:
      return StationLimits{100, kNone, 5.0, 10.0, 0.2, 3.0, 5.0, kGb50026Optical};
    case LevelGrade::Fifth:
      return StationLimits{100, kNone, kNone, kNone, kNone, kNone, kNone, kGb50026Optical};
  }
  return kNone;
}

// GB 50026-2020, table 4.2.5: digital levels, bar-code staffs. The two
// readings of a staff have no limit of their own; the two height
// differences of a station are held to the table's 测站两次观测的高差较差.
std::optional<StationLimits> gb50026Digital(LevelGrade grade) {
  switch (grade) {
    case LevelGrade::Second:
      return StationLimits{50, kNone, 1.5, 3.0, 0.55, kNone, 0.7, kGb50026Digital};
    case LevelGrade::Third:
      return StationLimits{100, kNone, 2.0, 5.0, 0.45, kNone, 1.5, kGb50026Digital};
    case LevelGrade::Fourth:
      return StationLimits{100, kNone, 3.0, 10.0, 0.35, kNone, 3.0, kGb50026Digital};
    case LevelGrade::Fifth:
      return StationLimits{100, kNone, kNone, kNone, kNone, kNone, kNone, kGb50026Digital};
  }
  return kNone;
}

// GB/T 12898-2009 (三、四等) and GB/T 12897-2006 (二等). An optical level's
// line of sight need only let all three hairs be read (三丝能读数): no
// height is judged. A digital level sights at least 3 m.
std::optional<StationLimits> gb12898(LevelGrade grade, LevelInstrument instrument) {
  const bool digital = instrument == LevelInstrument::Digital;
  const bool invar = instrument == LevelInstrument::Micrometer;
  switch (grade) {
    case LevelGrade::Second:
      if (digital) return StationLimits{50, 3.0, 1.5, 6.0, 0.55, 0.4, 0.6, kGb12897};
      if (!invar) return kNone;
      return StationLimits{50, kNone, 1.0, 3.0, 0.3, 0.4, 0.6, kGb12897};
    case LevelGrade::Third:
      if (digital) return StationLimits{100, 3.0, 2.0, 5.0, 0.35, kNone, 3.0, kGb12898};
      if (invar) return StationLimits{100, kNone, 2.0, 5.0, kNone, 1.0, 1.5, kGb12898};
      return StationLimits{75, kNone, 2.0, 5.0, kNone, 2.0, 3.0, kGb12898};
    case LevelGrade::Fourth:
      if (digital) return StationLimits{100, 3.0, 3.0, 10.0, 0.35, kNone, 5.0, kGb12898};
      return StationLimits{invar ? 150.0 : 100.0, kNone, 3.0, 10.0, kNone, 3.0, 5.0, kGb12898};
    case LevelGrade::Fifth:
      return kNone;
  }
  return kNone;
}

std::string folded(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '/' && c != '-' && c != '_')
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return out;
}

}  // namespace

std::optional<LevelStandard> levelStandardNamed(std::string_view text) {
  const std::string key = folded(text);
  if (key == "gb50026" || key == "gb500262020") return LevelStandard::Gb50026;
  if (key == "gb12898" || key == "gbt12898" || key == "gbt128982009" || key == "gb128982009")
    return LevelStandard::Gb12898;
  return kNone;
}

const char* levelStandardKey(LevelStandard standard) {
  return standard == LevelStandard::Gb50026 ? "gb50026" : "gb12898";
}

std::optional<LevelInstrument> levelInstrumentNamed(std::string_view text) {
  const std::string key = folded(text);
  if (key.empty()) return kNone;
  if (key.starts_with("dsz") || key.find("电子") != std::string::npos ||
      key.find("数字") != std::string::npos)
    return LevelInstrument::Digital;
  if (key == "ds05" || key == "ds1" || key == "s05" || key == "s1")
    return LevelInstrument::Micrometer;
  if (key == "ds3" || key == "s3" || key.find("双面") != std::string::npos)
    return LevelInstrument::DoubleFace;
  return kNone;
}

std::optional<StationLimits> stationLimits(LevelStandard standard, LevelGrade grade,
                                           LevelInstrument instrument) {
  if (standard == LevelStandard::Gb12898) return gb12898(grade, instrument);
  if (instrument == LevelInstrument::Digital) return gb50026Digital(grade);
  return gb50026Optical(grade, instrument);
}

std::optional<double> forwardBackLimit(LevelStandard standard, LevelGrade grade, double km) {
  // GB 50026-2020 table 4.2.1 gives one column for 往返较差 and the
  // closures; GB/T 12898-2009 and GB/T 12897-2006 their own ±c·√K.
  if (standard == LevelStandard::Gb50026) return closureLimit(grade, RouteSize::Kilometres, km);
  switch (grade) {
    case LevelGrade::Second:
      return 4 * std::sqrt(km);
    case LevelGrade::Third:
      return 12 * std::sqrt(km);
    case LevelGrade::Fourth:
      return 20 * std::sqrt(km);
    case LevelGrade::Fifth:
      return kNone;
  }
  return kNone;
}

const char* forwardBackSource(LevelStandard standard, LevelGrade grade) {
  if (standard == LevelStandard::Gb50026) return kLevelGradeSource;
  return grade == LevelGrade::Second
             ? "GB/T 12897-2006《国家一、二等水准测量规范》往返测高差不符值 ±4√K"
             : "GB/T 12898-2009《国家三、四等水准测量规范》往返测高差不符值 三等 ±12√K，四等 ±20√K";
}

double kilometreError(LevelGrade grade) {
  switch (grade) {
    case LevelGrade::Second:
      return 2;
    case LevelGrade::Third:
      return 6;
    case LevelGrade::Fourth:
      return 10;
    case LevelGrade::Fifth:
      return 15;
  }
  return 10;
}

}  // namespace kestavo
