#include "record/record_command.h"

#include "network/report/network_csv.h"
#include "record/record_files.h"
#include "record/record_sheet.h"

namespace kestavo::record {
namespace {

// The report's name: the record's #project=, else the file's.
std::string named(const RecordReduction& r, const std::string& title) {
  return r.details.project.empty() ? title : r.details.project;
}

}  // namespace

RecordOutput recordOutput(std::string_view bytes, const std::optional<std::string>& head, RecordFormat format,
                          const std::string& title, std::optional<TraverseGrade> grade) {
  RecordOutput out;
  RecordRead read = readStationRecord(bytes);
  if (!read.record) {
    out.problem = read.problem;
    return out;
  }
  if (grade) read.record->details.grade = *grade;
  const auto reduced = reduceRecord(*read.record, out.problem);
  if (!reduced) return out;
  out.over = reduced->over();
  const bool gridAsked = reduced->details.centralMeridianY.has_value();
  const bool report = format == RecordFormat::Csv || format == RecordFormat::Text || format == RecordFormat::Html;
  if (!head && (!report || gridAsked)) {
    out.problem = format == RecordFormat::Level
                      ? "写出水准文件需要 --head：水准文件的第一行（m）和已知高程点"
                      : "写出控制网文件或化算到高斯平面需要 --head：控制网文件的第一行（mβ,a,b）和已知点";
    return out;
  }
  std::optional<GridDistances> grid;
  if (head && format != RecordFormat::Level) {
    grid = gridDistances(*reduced, *head, out.problem);
    if (!out.problem.empty()) return out;
  }
  switch (format) {
    case RecordFormat::Csv: out.bytes = net::quantitiesCsv(recordQuantities(*reduced, grid ? &*grid : nullptr)); break;
    case RecordFormat::Text: out.bytes = recordText(*reduced, grid ? &*grid : nullptr, named(*reduced, title)); break;
    case RecordFormat::Html: out.bytes = recordHtml(*reduced, grid ? &*grid : nullptr, named(*reduced, title)); break;
    case RecordFormat::Net: out.bytes = recordNetworkFile(*reduced, *head, grid ? &*grid : nullptr, out.problem); break;
    case RecordFormat::Level: out.bytes = recordLevelFile(*reduced, *head, out.problem); break;
  }
  return out;
}

}  // namespace kestavo::record
