#pragma once
// The station record by command: read, reduced, and written as the
// quantities' CSV, as a plane-network file or as a trigonometric levelling
// file. kestavo-net's frame reads the files and writes what this gives.
#include <optional>
#include <string>
#include <string_view>

#include "record/station_record.h"

namespace kestavo::record {

enum class RecordFormat { Csv, Text, Html, Net, Level };

struct RecordOutput {
  std::string bytes;    // what to write; empty with `problem`
  std::string problem;  // why nothing can be written
  bool over = false;    // a check over its limit
};

// `head`: the file whose line 1 and known points (or benchmarks) begin
// the network (the levelling) file; needed by Net and Level, and by Csv
// where the details ask for the Gauss plane.
// `title` names the record in the report; `grade`, where given, takes the
// place of the record's #grade=.
RecordOutput recordOutput(std::string_view record, const std::optional<std::string>& head, RecordFormat format,
                          const std::string& title, std::optional<TraverseGrade> grade = std::nullopt);

}  // namespace kestavo::record
