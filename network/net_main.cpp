// kestavo-net: a plane control network adjusted by least squares, its
// report (CSV, text, HTML) or its hand-over file (xlsx, DXF, coordinate
// file) on standard output or in a file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "job/job_file.h"
#include "job/text_encoding.h"
#include "network/file/from_job.h"
#include "network/file/network_file.h"
#include "network/network_calculation.h"
#include "network/report/network_csv.h"
#include "network/report/network_handover.h"
#include "network/report/network_plot.h"
#include "network/report/network_sheet.h"
#include "record/record_command.h"
#include "report/command_files.h"
#include "report/coordinate_file.h"
#include "report/job_report.h"
#include "report/report.h"
#ifdef KESTAVO_PDF
#include "report/printed_sheets.h"
#endif

namespace {

using namespace kestavo;
using namespace kestavo::net;

// Exit statuses.
constexpr int kAdjusted = 0;           // nothing suspect, nothing over a limit
constexpr int kUnusable = 1;           // nothing written
constexpr int kBadUsage = 2;
constexpr int kAdjustedNeedsLook = 3;  // an observation suspect or a verdict over

enum class Format { Csv, Text, Html, Pdf, Xlsx, Dxf, Dat, Net, Level };

constexpr const char* kProgram = "kestavo-net";

int usage(const std::string& why) {
  std::cerr << kProgram << ": " << why << "\n"
            << "用法：kestavo-net [--format csv|text|html|pdf|xlsx|dxf|dat] [--grade 等级]\n"
            << "                  [--encoding gb18030|utf-8] [-o 文件] 控制网文件\n"
            << "      kestavo-net --from-job 作业.csv [--figure N] [-o 文件]\n"
            << "      kestavo-net --record 测站记录.csv [--format text|html|csv|net|level] [--head 文件头] [-o 文件]\n"
            << "等级：三等 四等 一级 二级 三级（" << kTraverseLimitSource << "）\n";
  return kBadUsage;
}

int refuse(const std::string& why) {
  std::cerr << kProgram << ": " << why << "\n";
  return kUnusable;
}

// `bytes` on standard output, or in `outPath` in place of what was there.
bool put(const std::string& bytes, const std::string& outPath) {
  if (outPath.empty()) {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (std::cout) return true;
    refuse("无法写到标准输出。");
    return false;
  }
  const std::string problem = writeAtomically(outPath, bytes);
  if (!problem.empty()) {
    refuse(problem);
    return false;
  }
  std::cerr << kProgram << ": 已写入 " << outPath << "\n";
  return true;
}

// --from-job: figure `number` (from 1) of the job as a plane-network file.
int figureAsNetwork(const std::string& jobPath, int number, const std::string& outPath) {
  std::string bytes;
  if (!readAll(jobPath, kMaxKeptJobBytes, bytes)) return refuse("无法读取文件“" + jobPath + "”。");
  const JobFileRead read = readJobFile(bytes, kMaxKeptJobBytes);
  if (!read.job) return refuse(baseName(jobPath) + "：" + read.problem);
  const auto& figures = read.job->figures;
  if (number > static_cast<int>(figures.size()))
    return refuse(baseName(jobPath) + "：作业只有 " + std::to_string(figures.size()) + " 个图形，没有第 " +
                  std::to_string(number) + " 个。");
  std::string problem;
  const std::string text = kestavo::net::figureAsNetworkFile(figures[number - 1], problem);
  if (text.empty()) return refuse(baseName(jobPath) + "：第 " + std::to_string(number) + " 个图形：" + problem);
  return put(text, outPath) ? kAdjusted : kUnusable;
}

// --record: the station record reduced, written as its quantities (csv),
// a plane-network file (net) or a levelling file (level).
int recordAsked(const std::string& recordPath, const std::string& headPath, Format format, NetworkGrade grade,
                const std::string& outPath) {
  using record::RecordFormat;
  const std::pair<Format, RecordFormat> formats[] = {{Format::Csv, RecordFormat::Csv},     {Format::Text, RecordFormat::Text},
                                                     {Format::Html, RecordFormat::Html},   {Format::Net, RecordFormat::Net},
                                                     {Format::Level, RecordFormat::Level}};
  const auto as = std::find_if(std::begin(formats), std::end(formats), [&](const auto& f) { return f.first == format; });
  if (as == std::end(formats)) return usage("--record 只写 --format text、html、csv、net 或 level。");
  std::string bytes;
  if (!readAll(recordPath, record::kMaxRecordBytes, bytes)) return refuse("无法读取文件“" + recordPath + "”。");
  std::optional<std::string> head;
  if (!headPath.empty() && !readAll(headPath, kNetworkFileLimits.bytes, head.emplace()))
    return refuse("无法读取文件“" + headPath + "”。");
  const record::RecordOutput out = record::recordOutput(bytes, head, as->second, baseName(recordPath), grade);
  if (!out.problem.empty()) return refuse(baseName(recordPath) + "：" + out.problem);
  if (!put(out.bytes, outPath)) return kUnusable;
  return out.over ? kAdjustedNeedsLook : kAdjusted;
}

}  // namespace

int main(int argc, char** argv) {
  Format format = Format::Text;
  NetworkGrade grade;  // --grade; without it the file's own
  TextEncoding encoding = TextEncoding::Gb18030;  // what CAD survey software on Chinese Windows reads
  std::string path, outPath, jobPath, recordPath, headPath;
  int figure = 0;           // --figure, from 1
  bool encodingAsked = false;
  bool reportAsked = false;  // an option of the report: no use with --from-job
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool takesValue = arg == "--format" || arg == "--grade" || arg == "--encoding" || arg == "-o" ||
                            arg == "--from-job" || arg == "--figure" || arg == "--record" || arg == "--head";
    reportAsked = reportAsked || arg == "--format" || arg == "--grade" || arg == "--encoding";
    if (takesValue && i + 1 >= argc) return usage("缺少选项 " + std::string(arg) + " 的值。");
    if (arg == "--format") {
      const std::string_view value = argv[++i];
      const std::pair<const char*, Format> formats[] = {{"csv", Format::Csv},   {"text", Format::Text},
                                                        {"html", Format::Html}, {"pdf", Format::Pdf},
                                                        {"xlsx", Format::Xlsx}, {"dxf", Format::Dxf},
                                                        {"dat", Format::Dat},   {"net", Format::Net},
                                                        {"level", Format::Level}};
      const auto found = std::find_if(std::begin(formats), std::end(formats),
                                      [&](const auto& f) { return value == f.first; });
      if (found == std::end(formats)) return usage("未知的格式“" + std::string(value) + "”。");
      format = found->second;
    } else if (arg == "--grade") {
      const auto named = traverseGradeNamed(argv[++i]);
      if (!named) return usage("未知的等级“" + std::string(argv[i]) + "”。");
      grade = *named;
    } else if (arg == "--encoding") {
      encodingAsked = true;
      const std::string_view value = argv[++i];
      if (value == "gb18030" || value == "GB18030") encoding = TextEncoding::Gb18030;
      else if (value == "utf-8" || value == "UTF-8" || value == "utf8") encoding = TextEncoding::Utf8;
      else return usage("未知的编码（gb18030 或 utf-8）。");
    } else if (arg == "-o") {
      outPath = argv[++i];
    } else if (arg == "--record") {
      recordPath = argv[++i];
    } else if (arg == "--head") {
      headPath = argv[++i];
    } else if (arg == "--from-job") {
      jobPath = argv[++i];
    } else if (arg == "--figure") {
      const std::string value = argv[++i];
      if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(value) < 1)
        return usage("--figure 应为图形的序号（从 1 起）。");
      figure = std::stoi(value);
    } else if (arg == "--help" || arg == "-h") {
      usage("控制网平差：报告或交付文件写到标准输出或 -o 的文件。");
      return kAdjusted;
    } else if ((arg.starts_with("-") && arg != "-") || !path.empty()) {
      return usage("参数有误：“" + std::string(arg) + "”。");
    } else {
      path = arg;
    }
  }
  if (!recordPath.empty()) {
    if (!path.empty() || !jobPath.empty() || figure > 0 || encodingAsked)
      return usage("--record 只与 --format、--grade、--head 和 -o 同用。");
    return recordAsked(recordPath, headPath, format, grade, outPath);
  }
  if (!headPath.empty() || format == Format::Net || format == Format::Level)
    return usage("--head 和 --format net、level 只与 --record 同用。");
  if (!jobPath.empty()) {
    if (!path.empty() || reportAsked) return usage("--from-job 只与 --figure 和 -o 同用。");
    return figureAsNetwork(jobPath, figure > 0 ? figure : 1, outPath);
  }
  if (figure > 0) return usage("--figure 只与 --from-job 同用。");
  if (path.empty()) return usage("缺少控制网文件。");
#ifndef KESTAVO_PDF
  if (format == Format::Pdf) return usage("这个版本构建时没有 Qt，不能写出 PDF：请用 --format html，在浏览器中打印。");
#endif
  // A workbook or a PDF is no text for a terminal.
  if ((format == Format::Xlsx || format == Format::Pdf) && outPath.empty() && isatty(STDOUT_FILENO))
    return usage("Excel 和 PDF 文件不写到终端，请用 -o 文件 或重定向到文件。");

  std::string bytes;
  if (!readAll(path, kNetworkFileLimits.bytes, bytes)) return refuse("无法读取文件“" + path + "”。");
  NetworkFileRead read = readNetworkFile(bytes);
  if (!read.network) return refuse(baseName(path) + "：" + read.problem);
  const std::string& project = read.network->detail(NetworkDetail::Project);
  std::string why;
  const std::optional<CalculatedNetwork> calculated =
      calculateNetwork(*read.network, grade, project.empty() ? baseName(path) : project, why);
  if (!calculated) return refuse(baseName(path) + "：" + why);
  const PlaneNetwork& network = calculated->network;
  const NetworkAdjustment& adjustment = calculated->adjustment;
  const NetworkVerdict& verdict = calculated->verdict;
  const NetworkAddenda& addenda = calculated->addenda;
  const NetworkReport report = calculated->report();
  // A point left out is no detail of the report alone: whoever runs the
  // command hears of it too.
  for (const std::string& left : verdict.leftOut)
    std::cerr << kProgram << ": " << baseName(path) << "：" << left << "。\n";

  std::string out;
  switch (format) {
    case Format::Csv: out = networkCsv(network, adjustment, verdict, addenda); break;
    case Format::Text: out = networkText(report); break;
    case Format::Html: out = networkHtml(report); break;
    case Format::Dxf: out = networkDxf(report); break;
    case Format::Pdf: {
#ifdef KESTAVO_PDF
      const Sheet sheet = networkSheet(report);
      const std::string plot = networkPlotSvg(network, adjustment, report.title);
      std::string problem;
      if (!sheetsPdf({&sheet, 1}, {&plot, 1}, out, problem)) return refuse(problem);
#endif
      break;
    }
    case Format::Xlsx: {
      HandoverFile book = networkWorkbook(report);
      if (!book.problem.empty()) return refuse(book.problem);
      out = std::move(book.bytes);
      break;
    }
    case Format::Net:
    case Format::Level: break;  // the record's formats, written above
    case Format::Dat: {
      const HandoverFile lines = networkCoordinateFile(adjustment);
      if (!lines.problem.empty()) return refuse(lines.problem);
      if (encoding == TextEncoding::Utf8) {
        out = lines.bytes;
      } else {
        const auto converted = utf8ToGb18030(lines.bytes);
        if (!converted) return refuse("无法写出 GB18030 编码的坐标文件，请用 --encoding utf-8。");
        out = *converted;
      }
      break;
    }
  }

  if (!put(out, outPath)) return kUnusable;
  return verdict.needsAttention() ? kAdjustedNeedsLook : kAdjusted;
}
