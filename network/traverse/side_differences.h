#pragma once
// Sides measured from both ends (往返测距): the mean of each end's
// distances compared with the other's against 2(a + b·D), a and b the
// distance's a priori error (the instrument's stated accuracy, as the file
// gives it) and D the side in km: GB 50026-2020's limit for the difference
// of a distance measured there and back (往返较差).
#include <string>
#include <vector>

#include "network/model/plane_network.h"

namespace kestavo::net {

struct TwoEndSide {
  std::string from, to;          // from: the station whose distance comes first in the file
  double forward = 0, back = 0;  // the mean distance from each end, metres
  double difference = 0;         // forward − back, mm
  double limit = 0;              // 2(a + b·D), mm
  std::vector<int> lines;        // the file's lines of the distances, in order
  bool over() const;             // |difference| > limit (a difference equal to it is within)
};

// Every side with distances from both ends, in the order its first
// distance appears in the file.
std::vector<TwoEndSide> twoEndSides(const PlaneNetwork& network);

// "导1—导2 往返测距较差 +12.3 mm，限差 ±8.4 mm（第 5、9 行）"
std::string sideOverText(const TwoEndSide& side);

inline constexpr const char* kTwoEndRule =
    "往返测距较差限差 2(a + b·D)（GB 50026-2020《工程测量标准》电磁波测距，a、b 为测距的标称精度即文件中的先验值，"
    "D 为边长 km）";

}  // namespace kestavo::net
