#include "network/file/from_job.h"

#include <cmath>

#include "entry/reply_number.h"
#include "job/table_route.h"
#include "network/file/network_file.h"
#include "network/file/observed_value.h"
#include "standard/grade.h"

namespace kestavo::net {
namespace {

// A figure without a grade is weighted as an angle of 10″.
constexpr double kUngradedAngleError = 10;  // seconds

// The corners by their name columns, as the window's prompts ask them.
enum Corner { P1, B, P2, A };
constexpr Column kNameColumn[] = {Column::N1, Column::N2, Column::N3, Column::N4};
constexpr const char* kRoleName[] = {"P1", "B", "P2", "A"};

// b(j): its station, the target at zero and the target turned to
// clockwise by the angle (fieldbook/reduction.cpp reduces the field book
// into the same eight).
struct AngleAt {
  Corner station, zero, turned;
};
constexpr AngleAt kAngles[8] = {{A, P1, B},  {P1, P2, A}, {P1, B, P2}, {B, A, P1},
                                {B, P2, A},  {P2, P1, B}, {P2, A, P1}, {A, B, P2}};

std::optional<double> angleErrorOf(const Figure& figure) {
  const auto grade = gradeNamed(figure[Detail::Grade]);
  if (!grade || *grade == Grade::None) return std::nullopt;
  return gradeLimits(*grade).angleError;
}

}  // namespace

std::optional<PlaneNetwork> figureAsNetwork(const Figure& figure, std::string& problem) {
  const TableCheck check = checkFigure(figure);
  if (check.problem) {
    problem = check.problem->message;
    return std::nullopt;
  }
  const Figure& f = check.figure;
  std::string names[4];
  for (int c = 0; c < 4; ++c) {
    const std::string& typed = f[kNameColumn[c]];
    names[c] = typed.empty() ? kRoleName[c] : typed;
    const std::string label = columnSpec(kNameColumn[c]).label;
    if (names[c].find(',') != std::string::npos) {
      problem = label + "：点名“" + names[c] + "”含有逗号，控制网文件中不能用。";
      return std::nullopt;
    }
    for (int k = 0; k < c; ++k)
      if (names[k] == names[c]) {
        problem = label + "：点名“" + names[c] + "”与另一个点相同。";
        return std::nullopt;
      }
  }

  PlaneNetwork network;
  for (int d = 0; d < kNetworkDetailCount; ++d) network.details[d] = f.details[d];
  network.apriori.direction = angleErrorOf(f).value_or(kUngradedAngleError) / std::sqrt(2.0);
  network.known.push_back({names[A], *readNumber(f[Column::Xa]), *readNumber(f[Column::Ya]), 0});
  network.known.push_back({names[B], *readNumber(f[Column::Xb]), *readNumber(f[Column::Yb]), 0});
  int number = 0;
  for (int j = 1; j <= 8; ++j) {
    const AngleAt& at = kAngles[j - 1];
    const std::string& text = f[angleColumn(j)];
    std::string why;
    const auto degrees = angleDegrees(text, why);
    if (!degrees) {
      problem = std::string(columnSpec(angleColumn(j)).label) + "：" + why + "。";
      return std::nullopt;
    }
    ObservationSet& set = network.sets.emplace_back();
    set.station = names[at.station];
    set.observations.push_back({ObservationKind::Direction, names[at.zero], "0.0000", 0, 0, ++number});
    set.observations.push_back({ObservationKind::Direction, names[at.turned], text, *degrees, 0, ++number});
  }
  return network;
}

std::string figureAsNetworkFile(const Figure& figure, std::string& problem) {
  const auto network = figureAsNetwork(figure, problem);
  return network ? networkFileText(*network) : std::string();
}

}  // namespace kestavo::net
