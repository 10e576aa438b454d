#include "levelbook/book_command.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

#include "levelbook/book_file.h"
#include "levelbook/book_output.h"
#include "levelbook/book_sheet.h"
#include "report/command_files.h"
#include "report/job_report.h"
#include "report/report.h"
#ifdef KESTAVO_PDF
#include "report/printed_sheets.h"
#endif

namespace kestavo::levelbook {
namespace {

// kestavo-level's exit statuses.
constexpr int kWithin = 0;
constexpr int kUnusable = 1;
constexpr int kBadUsage = 2;
constexpr int kOverLimit = 3;

constexpr const char* kProgram = "kestavo-level";

enum class Format { Csv, Level, Text, Html, Pdf };

int usage(const std::string& why) {
  std::cerr << kProgram << ": " << why << "\n用法：\n"
            << kBookUsage
            << "等级：二等 三等 四等 五等；规范：gb50026（GB 50026-2020）或 gb12898（GB/T "
               "12898-2009，二等按 GB/T 12897-2006）\n";
  return kBadUsage;
}

int refuse(const std::string& why) {
  std::cerr << kProgram << ": " << why << "\n";
  return kUnusable;
}

}  // namespace

std::optional<int> bookCommand(int argc, char** argv) {
  const bool named = std::any_of(argv + 1, argv + argc,
                                 [](const char* a) { return std::string_view(a) == "--book"; });
  if (!named) return std::nullopt;
  Format format = Format::Text;
  std::optional<LevelGrade> grade;
  std::optional<LevelStandard> standard;
  RouteSize by = RouteSize::Kilometres;
  std::string path, outPath;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool takesValue = arg == "--book" || arg == "--format" || arg == "--grade" ||
                            arg == "--standard" || arg == "--by" || arg == "-o";
    if (takesValue && i + 1 >= argc) return usage("缺少选项 " + std::string(arg) + " 的值。");
    if (arg == "--book") {
      if (!path.empty()) return usage("只能给一个手簿文件。");
      path = argv[++i];
    } else if (arg == "--format") {
      const std::string_view value = argv[++i];
      constexpr std::pair<std::string_view, Format> kFormats[] = {{"csv", Format::Csv},
                                                                  {"level", Format::Level},
                                                                  {"text", Format::Text},
                                                                  {"html", Format::Html},
                                                                  {"pdf", Format::Pdf}};
      const auto found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                      [&](const auto& f) { return f.first == value; });
      if (found == std::end(kFormats))
        return usage("手簿的格式应为 csv、level、text、html 或 pdf，不是“" + std::string(value) +
                     "”。");
      format = found->second;
    } else if (arg == "--grade") {
      grade = levelGradeNamed(argv[++i]);
      if (!grade) return usage("未知的等级“" + std::string(argv[i]) + "”。");
    } else if (arg == "--standard") {
      standard = levelStandardNamed(argv[++i]);
      if (!standard)
        return usage("未知的规范“" + std::string(argv[i]) + "”（gb50026 或 gb12898）。");
    } else if (arg == "--by") {
      const std::string_view value = argv[++i];
      if (value == "L" || value == "l" || value == "km")
        by = RouteSize::Kilometres;
      else if (value == "n" || value == "N")
        by = RouteSize::Stations;
      else
        return usage("--by 应为 L（按千米）或 n（按测站数）。");
    } else if (arg == "-o") {
      outPath = argv[++i];
    } else {
      return usage("参数有误：“" + std::string(arg) + "”。");
    }
  }
#ifndef KESTAVO_PDF
  if (format == Format::Pdf)
    return usage(
        "这一版没有打印报告的组件，不能写 PDF：请用 --format html，在浏览器中打印为 PDF。");
#endif

  std::string bytes;
  if (!readAll(path, kMaxBookBytes, bytes)) return refuse("无法读取文件“" + path + "”。");
  BookRead read = readLevelBook(bytes);
  if (!read.book) return refuse(baseName(path) + "：" + read.problem);
  BookReportBuilt built = buildBookReport(std::move(*read.book), grade, standard);
  if (!built.report) return refuse(baseName(path) + "：" + built.problem);
  BookReport& report = *built.report;
  if (report.title.empty()) report.title = baseName(path);
  report.when = localDateTime();
  report.version = programVersion();

  std::string out;
  switch (format) {
    case Format::Csv:
      out = bookCsv(report);
      break;
    case Format::Level:
      if (report.sections.sections.empty())
        return refuse(baseName(path) + "：手簿中没有止于水准点的测段，没有可写的高差。");
      out = bookLevelFile(report, by);
      break;
    case Format::Text:
      out = bookText(report);
      break;
    case Format::Html:
      out = bookHtml(report);
      break;
    case Format::Pdf: {
#ifdef KESTAVO_PDF
      const Sheet sheets[] = {bookSheet(report)};
      const std::string plots[] = {std::string()};
      std::string why;
      if (!sheetsPdf(sheets, plots, out, why)) return refuse("无法写出 PDF：" + why);
#endif
      break;
    }
  }
  if (outPath.empty()) {
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
    if (!std::cout) return refuse("无法写出手簿。");
  } else {
    const std::string problem = writeAtomically(outPath, out);
    if (!problem.empty()) return refuse(problem);
    std::cerr << kProgram << ": 已写入 " << outPath << "\n";
  }
  if (!report.sections.unfinished.empty())
    std::cerr << kProgram << ": " << report.sections.unfinished << "\n";
  return report.over() ? kOverLimit : kWithin;
}

}  // namespace kestavo::levelbook
