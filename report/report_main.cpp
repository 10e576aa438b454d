// kestavo-report: the report of every figure of a job file, on standard
// output, for a team's batch work.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "job/job_file.h"
#include "job/text_encoding.h"
#include "fieldbook/book_file.h"
#include "report/coordinate_file.h"
#include "report/dxf_writer.h"
#include "report/xlsx_writer.h"
#include "report/job_report.h"
#include "report/report.h"
#include "report/report_csv.h"
#include "report/report_render.h"
#ifdef KESTAVO_PDF
#include "report/printed_sheets.h"
#endif

namespace {

using namespace kestavo;

// Exit statuses.
constexpr int kAllCalculated = 0;
constexpr int kFileUnusable = 1;
constexpr int kSomeNotCalculated = 2;
constexpr int kSomeOverLimitOrSuspect = 3;  // every figure calculated

enum class Format { Text, Html, Csv, Dxf, Dat, Xlsx, Pdf };

int usage(const char* why) {
  std::cerr << "kestavo-report: " << why << "\n"
            << "用法：kestavo-report [--format html|csv|text|pdf|dxf|dat|xlsx] [--grade 等级]\n"
            << "                     [--encoding gb18030|utf-8] [--fieldbook 手簿.csv [--instrument 1|2|6]]\n"
            << "                     [--plot-scale 1000] [--include-rejected]\n"
            << "                     [-o 文件] 作业.csv\n"
            << "等级：不评定 二等 三等 四等 一级 二级（或 none second third fourth class1 class2）\n";
  return kFileUnusable;
}

bool readAll(const std::string& path, std::string& bytes) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) return false;
    in = &file;
  }
  // Read no more than the limit and one byte, so that a huge file is
  // refused without being held; in pieces, so that a small one takes
  // little memory.
  constexpr std::size_t kPiece = 1 << 16;
  char piece[kPiece];
  bytes.clear();
  while (bytes.size() <= kMaxKeptJobBytes && *in) {
    in->read(piece, static_cast<std::streamsize>(std::min(kPiece, kMaxKeptJobBytes + 1 - bytes.size())));
    bytes.append(piece, static_cast<std::size_t>(in->gcount()));
  }
  return !in->bad();
}

}  // namespace

int main(int argc, char** argv) {
  Format format = Format::Text;
  std::optional<Grade> grade;  // --grade; without it each figure's own
  TextEncoding encoding = TextEncoding::Gb18030;  // what CAD survey software on Chinese Windows reads
  std::string path, outPath, bookPath;
  std::optional<InstrumentClass> instrument;  // --instrument; without it each figure's own
  double plotScale = kDefaultPlotScale;  // the DXF's 1:N
  bool includeRejected = false;  // the coordinate file with the figures that do not pass
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--format" || arg == "--grade" || arg == "--encoding" || arg == "-o" ||
                     arg == "--fieldbook" || arg == "--instrument" || arg == "--plot-scale") && i + 1 >= argc)
      return usage("缺少选项的值。");
    if (arg == "--format") {
      const std::string_view value = argv[++i];
      if (value == "html") format = Format::Html;
      else if (value == "csv") format = Format::Csv;
      else if (value == "text") format = Format::Text;
      else if (value == "dxf") format = Format::Dxf;
      else if (value == "dat") format = Format::Dat;
      else if (value == "xlsx") format = Format::Xlsx;
      else if (value == "pdf") format = Format::Pdf;
      else return usage("未知的格式。");
    } else if (arg == "--encoding") {
      const std::string_view value = argv[++i];
      if (value == "gb18030" || value == "GB18030") encoding = TextEncoding::Gb18030;
      else if (value == "utf-8" || value == "UTF-8" || value == "utf8") encoding = TextEncoding::Utf8;
      else return usage("未知的编码（gb18030 或 utf-8）。");
    } else if (arg == "-o") {
      outPath = argv[++i];
    } else if (arg == "--fieldbook") {
      bookPath = argv[++i];
    } else if (arg == "--instrument") {
      const std::string_view value = argv[++i];
      if (value != "1" && value != "2" && value != "6") return usage("仪器等级应为 1、2 或 6。");
      instrument = instrumentClassNamed(value);
    } else if (arg == "--plot-scale") {
      const auto scale = plotScaleNamed(argv[++i]);
      if (!scale) return usage("绘图比例尺应为 1:N 的 N，例如 1000。");
      plotScale = *scale;
    } else if (arg == "--include-rejected") {
      includeRejected = true;
    } else if (arg == "--grade") {
      const auto named = gradeNamed(argv[++i]);
      if (!named) return usage("未知的等级。");
      grade = *named;
    } else if (arg == "--help" || arg == "-h") {
      usage("作业文件中每个图形的平差报告，写到标准输出。");
      return kAllCalculated;
    } else if (arg.starts_with("--") || !path.empty()) {
      return usage("参数有误。");
    } else {
      path = arg;
    }
  }
  if (path.empty()) return usage("缺少作业文件。");
#ifndef KESTAVO_PDF
  if (format == Format::Pdf) {
    std::cerr << "kestavo-report: 这个版本构建时没有 Qt，不能写出 PDF。\n";
    return kFileUnusable;
  }
#endif

  std::string bytes;
  if (!readAll(path, bytes)) {
    std::cerr << "kestavo-report: 无法读取文件“" << path << "”。\n";
    return kFileUnusable;
  }
  JobFileRead read = readJobFile(bytes, kMaxKeptJobBytes);
  if (!read.job) {
    std::cerr << "kestavo-report: " << read.problem << "\n";
    return kFileUnusable;
  }
  // The field book's readings into their figures; its marks are reported,
  // the calculation uses the B cells as always.
  if (!bookPath.empty()) {
    if (!readAll(bookPath, bytes)) {
      std::cerr << "kestavo-report: 无法读取文件“" << bookPath << "”。\n";
      return kFileUnusable;
    }
    FieldBookRead book = readFieldBook(bytes, *read.job, kMaxKeptJobBytes);
    if (!book.books) {
      std::cerr << "kestavo-report: " << bookPath << "：" << book.problem << "\n";
      return kFileUnusable;
    }
    for (std::size_t i = 0; i < read.job->figures.size(); ++i) read.job->figures[i].book = std::move((*book.books)[i]);
  }
  if (instrument)
    for (Figure& f : read.job->figures) f[Detail::InstrumentClass] = instrumentClassKey(*instrument);

  // To -o's file when given: written beside it and put in its place only
  // when whole, so that a failure leaves what was there.
  std::ofstream file;
  const std::string partPath = outPath + ".part";
  if (!outPath.empty()) {
    file.open(partPath, std::ios::binary | std::ios::trunc);
    if (!file) {
      std::cerr << "kestavo-report: 无法写入“" << outPath << "”。\n";
      return kFileUnusable;
    }
  }
  std::ostream& out = outPath.empty() ? std::cout : file;
  // A workbook or a PDF is no text for a terminal.
  if ((format == Format::Xlsx || format == Format::Pdf) && outPath.empty() && isatty(STDOUT_FILENO)) {
    std::cerr << "kestavo-report: Excel 和 PDF 文件不写到终端，请用 -o 文件 或重定向到文件。\n";
    return kFileUnusable;
  }
  std::vector<Report> kept;  // the workbook and the PDF are made from every figure at once
  // The drawing and the coordinate file list each point once: gathered
  // from every figure, written at the end.
  DxfDrawing drawing(plotScale);
  PointRoster roster;
  // One figure at a time: a job of ten thousand figures never sits in
  // memory as reports.
  std::ios::sync_with_stdio(false);
  const std::string when = localDateTime();
  const auto& figures = read.job->figures;
  bool allCalculated = true;
  bool anyNeedsAttention = false;
  if (format == Format::Csv) out << "\xEF\xBB\xBF" << kReportCsvHeader << "\r\n";
  if (format == Format::Html) out << reportHtmlBegin("Kestavo 大地四边形平差成果");
  std::string problem;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Report report =
        buildReport(figures[i], static_cast<int>(i + 1), grade.value_or(gradeOf(figures[i])), when,
                    programVersion());
    allCalculated = allCalculated && report.end == ReportEnd::Finished;
    anyNeedsAttention = anyNeedsAttention || report.needsAttention();
    switch (format) {
      case Format::Csv: out << reportCsvRows(report); break;
      case Format::Html: out << reportHtmlFigure(report, i == 0); break;
      case Format::Text:
        if (i > 0) out << "\n\f\n";
        out << reportText(report);
        break;
      case Format::Dxf: drawing.add(report); break;
      case Format::Xlsx:
      case Format::Pdf: kept.push_back(report); break;
      case Format::Dat: roster.add(report); break;
    }
    if (!problem.empty()) break;
  }
  if (format == Format::Html) out << reportHtmlEnd();
  if (format == Format::Dxf) out << drawing.text();
  std::vector<std::string> notes;  // what the one who hands the file over must know
  if (format == Format::Dat) {
    CoordinateFile file = coordinateFile(roster, encoding, includeRejected);
    if (!file.problem.empty()) problem = file.problem;
    else out << file.bytes;
    notes = std::move(file.notes);
  }
#ifdef KESTAVO_PDF
  if (format == Format::Pdf && problem.empty()) {
    std::string pdf;
    if (reportsPdf(kept, pdf, problem)) out << pdf;
  }
#endif
  if (format == Format::Xlsx && problem.empty()) {
    const Workbook book = jobWorkbook(kept);
    if (book.problem.empty()) out << book.bytes;
    else problem = book.problem;
  }
  out.flush();
  if (!problem.empty() || !out) {
    std::cerr << "kestavo-report: " << (problem.empty() ? "无法写出报告。" : problem) << "\n";
    if (!outPath.empty()) std::remove(partPath.c_str());
    return kFileUnusable;
  }
  if (!outPath.empty()) {
    file.close();
    if (!file || std::rename(partPath.c_str(), outPath.c_str()) != 0) {
      std::cerr << "kestavo-report: 无法写入“" << outPath << "”。\n";
      std::remove(partPath.c_str());
      return kFileUnusable;
    }
    std::cerr << "kestavo-report: 已写入 " << outPath << "\n";
  }
  for (const std::string& note : notes) std::cerr << "kestavo-report: " << note << "\n";
  if (!allCalculated) return kSomeNotCalculated;
  return anyNeedsAttention ? kSomeOverLimitOrSuspect : kAllCalculated;
}
