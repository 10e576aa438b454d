// kestavo-coord: the coordinate systems of a control survey. Gauss–Krüger
// projection forward and back, a change of zone, and the four- and
// seven-parameter similarities fitted to common points and applied; each
// as CSV, or as a report (text, HTML, PDF) stating its systems.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "coord/coord_command_line.h"
#include "coord/coord_csv.h"
#include "coord/coord_sheet.h"
#include "coord/geodetic_angle.h"
#include "coord/proj_projection.h"
#include "report/command_files.h"
#include "report/job_report.h"
#include "report/report.h"
#include "report/report_render.h"
#ifdef KESTAVO_PDF
#include "report/printed_sheets.h"
#endif

namespace {

using namespace kestavo;
using namespace kestavo::coord;

// Exit statuses, as kestavo-net's.
constexpr int kDone = 0;
constexpr int kUnusable = 1;  // nothing written
constexpr int kBadUsage = 2;
constexpr int kDoneNeedsLook = 3;  // a common point suspect

constexpr const char* kProgram = "kestavo-coord";
enum class Format { Csv, Text, Html, Pdf };

int usage(const std::string& why) {
  std::cerr << kProgram << ": " << why << "\n"
            << "用法：kestavo-coord gauss [--inverse] [--ellipsoid cgcs2000|xian80|beijing54|wgs84]\n"
            << "                    (--central-meridian 经度 | --zone N --zone-width 3|6) [--zone-prefix N]\n"
            << "                    [--projection-height H] [--format csv|text|html|pdf] [-o 文件] 点文件\n"
            << "      kestavo-coord rezone [--ellipsoid 椭球] (--from-central-meridian 经度 | --from-zone N)\n"
            << "                    (--to-central-meridian 经度 | --to-zone N) [--zone-width 3|6]\n"
            << "                    [--from-zone-prefix N] [--to-zone-prefix N] [--projection-height H]\n"
            << "                    [--format csv|text|html|pdf] [-o 文件] 点文件\n"
            << "      kestavo-coord fit4 [--apply 点文件] [--format csv|text|html|pdf] [-o 文件] 公共点文件\n"
            << "      kestavo-coord fit4 --dx 米 --dy 米 --rotation 秒 --scale ppm --apply 点文件 [--format …] [-o 文件]\n"
            << "      kestavo-coord fit7 [--apply 点文件] [--format csv|text|html|pdf] [-o 文件] 公共点文件\n"
            << "点文件：name,B,L 或 name,X,Y；公共点文件：name,x,y,X,Y（fit7：name,X,Y,Z,X′,Y′,Z′）。B、L 为 DDD.MMSSsssss，中央子午线为度（117.5 或 117°30′）。\n";
  return kBadUsage;
}

int refuse(const std::string& why) {
  std::cerr << kProgram << ": " << why << "\n";
  return kUnusable;
}

// The point list in `path`, its column names' line said so on standard
// error; nullopt, refused with the line and column, when it cannot be used.
std::optional<std::vector<ListedPoint>> pointsIn(const std::string& path, std::span<const ListColumn> columns) {
  std::string bytes;
  if (!readAll(path, kMaxPointListBytes, bytes)) {
    refuse("无法读取文件“" + path + "”。");
    return std::nullopt;
  }
  PointListRead read = readPointList(bytes, columns);
  if (!read.problem.empty()) {
    refuse(baseName(path) + "：" + read.problem + "。");
    return std::nullopt;
  }
  if (!read.skipped.empty()) std::cerr << kProgram << ": " << baseName(path) << "：" << read.skipped << "\n";
  return std::move(read.points);
}

std::string render(const Sheet& sheet, Format format, std::string& problem) {
  if (format == Format::Text) return sheetText(sheet);
  if (format == Format::Html) return coordHtml(sheet);
  std::string out;
#ifdef KESTAVO_PDF
  if (!sheetsPdf({&sheet, 1}, {}, out, problem)) problem = "无法写出 PDF：" + problem;
#endif
  return out;
}

int gridTask(const CommandLine& line, Format format, std::string& out) {
  const bool rezoning = line.task == "rezone";
  const bool inverse = line.has("--inverse");
  GridSystem system, from;
  if (std::string why = systemOf(line, rezoning ? "--to-" : "", system); !why.empty()) return usage(why);
  if (rezoning)
    if (std::string why = systemOf(line, "--from-", from); !why.empty()) return usage(why);
  const bool geographic = !rezoning && !inverse;
  const auto points = geographic ? pointsIn(line.path, kGeographicColumns) : pointsIn(line.path, kGridColumns);
  if (!points) return kUnusable;
  std::string problem;
  const ProjProjection projection(system, problem);
  if (!problem.empty()) return refuse(problem);
  std::optional<ProjProjection> fromProjection;
  if (rezoning) fromProjection.emplace(from, problem);
  if (!problem.empty()) return refuse(problem);
  const GridTask task = rezoning  ? rezone(*points, from, *fromProjection, system, projection)
                        : inverse ? projectInverse(*points, system, projection)
                                  : projectForward(*points, system, projection);
  if (!task.problem.empty()) return refuse(baseName(line.path) + "：" + task.problem + "。");
  if (format == Format::Csv) {
    out = inverse ? geographicCsv(task.rows) : gridCsv(task.rows);
    return kDone;
  }
  const CoordReportHead head{baseName(line.path), projection.method(), localDateTime(), programVersion()};
  const GridTaskKind kind = rezoning ? GridTaskKind::Rezone : inverse ? GridTaskKind::Inverse : GridTaskKind::Forward;
  out = render(gridSheet(head, kind, task, system, rezoning ? &from : nullptr), format, problem);
  return problem.empty() ? kDone : refuse(problem);
}

int fourParameterTask(const CommandLine& line, Format format, std::string& out) {
  const char* const given[] = {"--dx", "--dy", "--rotation", "--scale"};
  const auto named = std::count_if(std::begin(given), std::end(given), [&](const char* o) { return line.has(o); });
  if (named != 0 && named != 4) return usage("所给的参数要四个都有：--dx --dy --rotation --scale。");
  if (named == 4 && !line.path.empty()) return usage("给了参数就不再由公共点求参数：请去掉公共点文件。");
  if (named == 4 && !line.has("--apply")) return usage("所给的参数要用 --apply 点文件 来转换。");
  if (named == 0 && line.path.empty()) return usage("缺少公共点文件。");

  std::optional<FourParameterFit> fit;
  FourParameters parameters;
  if (named == 4) {
    double values[4];
    for (int i = 0; i < 4; ++i) {
      const auto value = numberOption(line.value(given[i]));
      if (!value) return usage(std::string(given[i]) + " 应为数。");
      values[i] = *value;
    }
    parameters = fourParametersFrom(values[0], values[1], values[2], values[3]);
  } else {
    const auto common = pointsIn(line.path, kCommonColumns);
    if (!common) return kUnusable;
    fit = fitFourParameters(*common);
    if (!fit->problem.empty()) return refuse(baseName(line.path) + "：" + fit->problem + "。");
    parameters = fit->parameters;
  }

  std::vector<NamedPoint> before, after;
  if (line.has("--apply")) {
    const auto further = pointsIn(line.value("--apply"), kGridColumns);
    if (!further) return kUnusable;
    for (const ListedPoint& p : *further) {
      NamedPoint moved{p.name};
      parameters.apply(p.values[0], p.values[1], moved.X, moved.Y);
      before.push_back({p.name, p.values[0], p.values[1]});
      after.push_back(moved);
    }
  }
  const int status = fit && !fit->suspect.empty() ? kDoneNeedsLook : kDone;
  if (fit && !fit->suspect.empty())
    std::cerr << kProgram << ": 公共点“" << fit->suspect << "”可能有粗差。\n";
  if (format == Format::Csv) {
    out = line.has("--apply") ? pointsCsv(after) : fourParameterCsv(*fit);
    return status;
  }
  const CoordReportHead head{baseName(line.path.empty() ? line.value("--apply") : line.path), "", localDateTime(),
                             programVersion()};
  std::string problem;
  out = render(fourParameterSheet(head, fit ? &*fit : nullptr, parameters, before, after), format, problem);
  return problem.empty() ? status : refuse(problem);
}

int sevenParameterTask(const CommandLine& line, Format format, std::string& out) {
  if (line.path.empty()) return usage("缺少公共点文件。");
  const auto common = pointsIn(line.path, kCommonCartesianColumns);
  if (!common) return kUnusable;
  const SevenParameterFit fit = fitSevenParameters(*common);
  if (!fit.problem.empty()) return refuse(baseName(line.path) + "：" + fit.problem + "。");
  std::vector<NamedCartesian> before, after;
  if (line.has("--apply")) {
    const auto further = pointsIn(line.value("--apply"), kCartesianColumns);
    if (!further) return kUnusable;
    for (const ListedPoint& p : *further) {
      before.push_back({p.name, {p.values[0], p.values[1], p.values[2]}});
      after.push_back({p.name, fit.parameters.apply(before.back().p)});
    }
  }
  const int status = fit.suspect.empty() ? kDone : kDoneNeedsLook;
  if (!fit.suspect.empty()) std::cerr << kProgram << ": 公共点“" << fit.suspect << "”可能有粗差。\n";
  if (format == Format::Csv) {
    out = line.has("--apply") ? cartesianCsv(after) : sevenParameterCsv(fit);
    return status;
  }
  std::string problem;
  const CoordReportHead head{baseName(line.path), "", localDateTime(), programVersion()};
  out = render(sevenParameterSheet(head, fit, before, after), format, problem);
  return problem.empty() ? status : refuse(problem);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage("缺少任务（gauss、rezone、fit4 或 fit7）。");
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h") {
    usage("坐标系统：高斯投影正反算、换带、四参数转换；结果写到标准输出或 -o 的文件。");
    return kDone;
  }
  CommandLine line;
  if (std::string why = readCommandLine(argc, argv, line); !why.empty()) return usage(why);
  Format format = Format::Csv;
  if (line.has("--format")) {
    const std::pair<const char*, Format> formats[] = {
        {"csv", Format::Csv}, {"text", Format::Text}, {"html", Format::Html}, {"pdf", Format::Pdf}};
    const auto found = std::find_if(std::begin(formats), std::end(formats),
                                    [&](const auto& f) { return line.value("--format") == f.first; });
    if (found == std::end(formats)) return usage("未知的格式“" + line.value("--format") + "”。");
    format = found->second;
  }
#ifndef KESTAVO_PDF
  if (format == Format::Pdf) return usage("这个版本构建时没有 Qt，不能写出 PDF：请用 --format html，在浏览器中打印。");
#endif
  const std::string outPath = line.value("-o");
  if (format == Format::Pdf && outPath.empty() && isatty(STDOUT_FILENO))
    return usage("PDF 文件不写到终端，请用 -o 文件 或重定向到文件。");
  if ((line.task == "gauss" || line.task == "rezone") && line.path.empty()) return usage("缺少点文件。");

  std::string out;
  const int status = line.task == "fit4"   ? fourParameterTask(line, format, out)
                     : line.task == "fit7" ? sevenParameterTask(line, format, out)
                                           : gridTask(line, format, out);
  if (status != kDone && status != kDoneNeedsLook) return status;
  if (outPath.empty()) {
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
    if (!std::cout) return refuse("无法写到标准输出。");
  } else {
    if (std::string problem = writeAtomically(outPath, out); !problem.empty()) return refuse(problem);
    std::cerr << kProgram << ": 已写入 " << outPath << "\n";
  }
  return status;
}
