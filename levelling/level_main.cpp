// kestavo-level: a level network adjusted, its routes' closures judged, and
// its report or hand-over file written to standard output or -o's file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "job/text_encoding.h"
#include "levelbook/book_command.h"
#include "levelling/level_csv.h"
#include "levelling/level_file.h"
#include "levelling/level_handover.h"
#include "levelling/level_plot.h"
#include "levelling/level_report.h"
#include "levelling/level_sheet.h"
#include "report/command_files.h"
#include "report/coordinate_file.h"
#include "report/job_report.h"
#include "report/report.h"
#ifdef KESTAVO_PDF
#include "report/printed_sheets.h"
#endif

namespace {

using namespace kestavo;
using namespace kestavo::level;

// Exit statuses, as kestavo-net's.
constexpr int kAdjusted = 0;           // nothing suspect, nothing over a limit
constexpr int kUnusable = 1;           // nothing written
constexpr int kBadUsage = 2;
constexpr int kAdjustedNeedsLook = 3;  // a line suspect or a closure over its limit

enum class Format { Csv, Text, Html, Pdf, Xlsx, Dxf, Dat };

constexpr const char* kProgram = "kestavo-level";

int usage(const std::string& why) {
  std::cerr << kProgram << ": " << why << "\n"
            << "用法：kestavo-level [--format csv|text|html|pdf|xlsx|dxf|dat] [--grade 等级]\n"
            << "                    [--encoding gb18030|utf-8] [--coordinates 坐标文件] [-o 文件] 水准网文件\n"
            << levelbook::kBookUsage
            << "等级：二等 三等 四等 五等（或 second third fourth fifth）\n";
  return kBadUsage;
}

int refuse(const std::string& why) {
  std::cerr << kProgram << ": " << why << "\n";
  return kUnusable;
}

}  // namespace

int main(int argc, char** argv) {
  // A levelling book (--book) is read, checked and written by its own folder.
  if (const auto status = levelbook::bookCommand(argc, argv)) return *status;
  Format format = Format::Text;
  std::optional<LevelGrade> grade;  // --grade; without it the file's own
  TextEncoding encoding = TextEncoding::Gb18030;  // what CAD survey software on Chinese Windows reads
  std::string path, outPath, coordinatesPath;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool takesValue = arg == "--format" || arg == "--grade" || arg == "--encoding" || arg == "-o" ||
                            arg == "--coordinates";
    if (takesValue && i + 1 >= argc) return usage("缺少选项 " + std::string(arg) + " 的值。");
    if (arg == "--format") {
      const std::string_view value = argv[++i];
      constexpr std::pair<std::string_view, Format> kFormats[] = {
          {"csv", Format::Csv}, {"text", Format::Text}, {"html", Format::Html}, {"pdf", Format::Pdf},
          {"xlsx", Format::Xlsx}, {"dxf", Format::Dxf}, {"dat", Format::Dat}};
      const auto found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                      [&](const auto& f) { return f.first == value; });
      if (found == std::end(kFormats)) return usage("未知的格式“" + std::string(value) + "”。");
      format = found->second;
    } else if (arg == "--grade") {
      const auto named = levelGradeNamed(argv[++i]);
      if (!named) return usage("未知的等级“" + std::string(argv[i]) + "”。");
      grade = *named;
    } else if (arg == "--encoding") {
      const std::string_view value = argv[++i];
      if (value == "gb18030" || value == "GB18030") encoding = TextEncoding::Gb18030;
      else if (value == "utf-8" || value == "UTF-8" || value == "utf8") encoding = TextEncoding::Utf8;
      else return usage("未知的编码（gb18030 或 utf-8）。");
    } else if (arg == "-o") {
      outPath = argv[++i];
    } else if (arg == "--coordinates") {
      coordinatesPath = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      usage("水准网平差：报告或交付文件写到标准输出或 -o 的文件。");
      return kAdjusted;
    } else if ((arg.starts_with("-") && arg != "-") || !path.empty()) {
      return usage("参数有误：“" + std::string(arg) + "”。");
    } else {
      path = arg;
    }
  }
  if (path.empty()) return usage("缺少水准网文件。");
#ifndef KESTAVO_PDF
  if (format == Format::Pdf)
    return usage("这一版没有打印报告的组件，不能写 PDF：请用 --format html，在浏览器中打印为 PDF。");
#endif
  if (format == Format::Dat && coordinatesPath.empty())
    return usage("水准网只有高程：坐标文件要写入平面坐标，请用 --coordinates 给出这些点的坐标文件，"
                 "程序在其 H 列填入平差高程。");
  if (format == Format::Xlsx && outPath.empty() && isatty(STDOUT_FILENO))
    return usage("Excel 文件不写到终端，请用 -o 文件 或重定向到文件。");

  std::string bytes;
  if (!readAll(path, kMaxLevelFileBytes, bytes)) return refuse("无法读取文件“" + path + "”。");
  LevelFileRead read = readLevelFile(bytes);
  if (!read.network) return refuse(baseName(path) + "：" + read.problem);
  const std::string project = read.network->detail(NetworkDetail::Project);
  LevelReport report = buildLevelReport(std::move(*read.network), grade, localDateTime(), programVersion());
  report.title = project.empty() ? baseName(path) : project;
  if (!report.adjustment.adjusted()) return refuse(baseName(path) + "：" + report.adjustment.problem);
  // A point left out is told to whoever runs the command, not only written.
  for (const std::string& left : report.leftOut())
    std::cerr << kProgram << ": " << baseName(path) << "：" << left << "。\n";

  std::string out;
  switch (format) {
    case Format::Csv: out = levelCsv(report); break;
    case Format::Text: out = levelText(report); break;
    case Format::Html: out = levelHtml(report); break;
    case Format::Pdf: {
#ifdef KESTAVO_PDF
      const Sheet sheets[] = {levelSheet(report)};
      const std::string plots[] = {levelPlotSvg(report)};
      std::string why;
      if (!sheetsPdf(sheets, plots, out, why)) return refuse("无法写出 PDF：" + why);
#endif
      break;
    }
    case Format::Xlsx:
    case Format::Dxf: {
      HandoverFile file = format == Format::Xlsx ? levelWorkbook(report) : levelDrawing(report);
      if (!file.problem.empty()) return refuse(file.problem);
      out = std::move(file.bytes);
      break;
    }
    case Format::Dat: {
      std::string coordinates;
      if (!readAll(coordinatesPath, kMaxLevelFileBytes, coordinates))
        return refuse("无法读取文件“" + coordinatesPath + "”。");
      const HeightedCoordinates file = heightedCoordinates(report, coordinates);
      if (!file.problem.empty()) return refuse(baseName(coordinatesPath) + "：" + file.problem);
      if (!file.withoutPlane.empty())
        std::cerr << kProgram << ": 这些点在坐标文件中没有平面坐标，没有写入：" << file.withoutPlane << "\n";
      if (encoding == TextEncoding::Utf8) {
        out = file.bytes;
      } else {
        const auto converted = utf8ToGb18030(file.bytes);
        if (!converted) return refuse("无法写出 GB18030 编码的坐标文件，请用 --encoding utf-8。");
        out = *converted;
      }
      break;
    }
  }

  if (outPath.empty()) {
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
    if (!std::cout) return refuse("无法写出报告。");
  } else {
    const std::string problem = writeAtomically(outPath, out);
    if (!problem.empty()) return refuse(problem);
    std::cerr << kProgram << ": 已写入 " << outPath << "\n";
  }
  return report.needsAttention() ? kAdjustedNeedsLook : kAdjusted;
}
