#pragma once
// The field book file: a job's readings as CSV, one reading per row, with
// the header figure,station,round,target,L,R. `figure` is the figure's row
// in the job (from 1); `station` and `target` a role (A, P1, B, P2) or the
// point's name in that figure; L and R the readings as typed. Written and
// read by the job file's rules: UTF-8 with a byte-order mark and CRLF;
// UTF-8 or GB18030 read, columns in any order, the formula guard, the same
// size limits, and a refused file changes nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job/figure.h"
#include "job/job_file.h"

namespace kestavo {

std::string writeFieldBook(const Job& job);
// Whether any figure of the job has a reading.
bool hasFieldBook(const Job& job);

struct FieldBookRead {
  std::optional<std::vector<FigureBook>> books;  // one per figure of the job
  std::string problem;
};
FieldBookRead readFieldBook(std::string_view bytes, const Job& job, std::size_t maxBytes = kMaxJobFileBytes);

// A station or target as the file gives it: a role first, else the name
// of one of the figure's points.
std::optional<Role> roleNamed(const Figure& figure, std::string_view text);
// The point's name in the figure ("东山"), or "" when it has none.
const std::string& pointName(const Figure& figure, Role role);

}  // namespace kestavo
