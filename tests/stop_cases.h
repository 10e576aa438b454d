#pragma once
// Figures whose calculation stops, each at a known step: for the stop
// messages and for holding every route of calculation to the same stops.
#include <ostream>
#include <string>
#include <vector>

namespace kestavo::testing {

struct StopCase {
  const char* name;
  std::vector<std::string> coordinates;
  std::vector<std::string> angles;
  const char* message;    // the whole message: its wording and the quantity or angle it names
  const char* lastWrite;  // the field written just before the stop
};

inline void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

inline const std::vector<StopCase>& stopCases() {
  static const std::vector<std::string> kSquare(8, "45");
  static const std::vector<StopCase> cases = {
      {"IdenticalAandB",
       {"1000", "1000", "1000", "1000"},
       kSquare,
       "计算中止：A、B 两点的坐标相同，基线 AB 的长度为零，无法推算待定点。",
       "Text8"},
      {"AngleZeroAfterFirstGroup",
       {"1000", "1000", "1000", "2000"},
       {"45", "90", "0", "45", "45", "45", "45", "45"},
       "计算中止：第一组改正后观测角 b(3) 为 0°，其正切为零，计算 dOdd(2) 时除数为零。",
       "Text7"},
      {"LogSineCoefficientOverflows",
       {"1000", "1000", "1000", "2000"},
       {"45", "90", "1e-307", "45", "45", "45", "45", "45"},
       "计算中止：dOdd(2) 的计算结果超出数值范围，请检查输入的数据。",
       "Text7"},
      {"AngleBeyond180HasNoLogSine",
       {"1000", "1000", "1000", "2000"},
       {"200", "-10", "-5", "-5", "45", "45", "45", "45"},
       "计算中止：第一组改正后观测角 b(1) 不在 0° 与 180° 之间，其正弦不是正数，计算极条件闭合差 "
       "w(2--2) "
       "时不能取对数。",
       "Text7"},
      {"CoordinatesOverflow",
       {"1e308", "0", "-1e308", "0"},
       kSquare,
       "计算中止：dx 的计算结果超出数值范围，请检查输入的数据。",
       "Text8"},
      {"ClosureOverflows",
       {"1000", "1000", "1000", "2000"},
       {"1.5e304", "1.5e304", "1.5e304", "1.5e304", "45", "45", "45", "45"},
       "计算中止：w(1--1) 的计算结果超出数值范围，请检查输入的数据。",
       "Text5(7)"},
  };
  return cases;
}

}  // namespace kestavo::testing
