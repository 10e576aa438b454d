#pragma once
// The levelling book's file, by the job file's rules: CSV that a
// spreadsheet opens as it is, UTF-8 with a byte-order mark and CRLF when
// written; UTF-8 or GB18030 read, the columns in any order and others
// ignored, the formula guard, and a refused file read whole or not at all.
//   station,back,front,back_upper,back_lower,front_upper,front_lower,
//   back_black,back_red,front_black,front_red,back_K
// or, a digital level's book,
//   station,back,front,back_1,back_2,front_1,front_2,back_dist,front_dist
// Readings in metres (1.571), or millimetres when written without a
// decimal point (1571); distances in metres. `#key=value` lines before or
// among the rows give the book's details (level_book.h).
#include <optional>
#include <string>
#include <string_view>

#include "job/job_file.h"
#include "levelbook/level_book.h"

namespace kestavo::levelbook {

inline constexpr std::size_t kMaxBookBytes = kMaxJobFileBytes;
inline constexpr std::size_t kMaxBookStations = 20000;

struct BookRead {
  std::optional<LevelBook> book;
  std::string problem;  // "第 7 行第 5 列（back_lower）“1.2x”不是读数，没有打开。"
};
BookRead readLevelBook(std::string_view bytes, std::size_t maxBytes = kMaxBookBytes);

std::string writeLevelBook(const LevelBook& book);

// A reading as a field book writes it, in mm: "1.571" and "1571" are both
// 1571 mm; nothing for a text that is not a plain unsigned decimal.
std::optional<double> readingMm(std::string_view text);

}  // namespace kestavo::levelbook
