#pragma once
// The levelling file: UTF-8 (with or without a byte-order mark) or
// GB18030, fields separated by commas, CRLF or LF, blank lines and `#`
// comments ignored, the project's details as `#project=` … `#grade=`.
//   m | m,L | m,n       the a priori standard error of one km (L, the
//                       default) or one station (n) of levelling, mm
//   name,H              a benchmark's known height, m
//   from,to,dh,size     a height difference H(to) − H(from), m, over a line
//                       of `size` km or stations
//   from,to,dh,D,T      one by EDM trigonometric levelling over a line of
//                       horizontal length D km (weight 1/D²; with m or m,L)
// A file that cannot be used is refused whole, naming the line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "levelling/level_network.h"

namespace kestavo::level {

inline constexpr std::size_t kMaxLevelFileBytes = 10 * 1024 * 1024;
inline constexpr std::size_t kMaxLevelLines = 100000;  // height differences

struct LevelFileRead {
  std::optional<LevelNetwork> network;
  std::string problem;  // why there is none: "第 7 行：高差“1.2x”不是数"
};

LevelFileRead readLevelFile(std::string_view bytes);

}  // namespace kestavo::level
