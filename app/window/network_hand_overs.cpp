#include "app/window/network_hand_overs.h"

#include "job/text_encoding.h"
#include "levelling/level_handover.h"
#include "levelling/level_sheet.h"
#include "network/report/network_handover.h"
#include "report/printed_sheets.h"

namespace kestavo::window {

std::vector<HandOverSave> networkHandOvers(std::shared_ptr<const net::CalculatedNetwork> calculated,
                                           std::string plot) {
  return {
      {"NetworkExportPdf", QStringLiteral("导出 PDF…"), QStringLiteral("pdf"),
       [calculated, plot] {
         const Sheet sheet = net::networkSheet(calculated->report());
         std::string bytes, why;
         sheetsPdf({&sheet, 1}, {&plot, 1}, bytes, why);
         return std::pair(std::move(bytes), std::move(why));
       }},
      {"NetworkSaveXlsx", QStringLiteral("保存 Excel…"), QStringLiteral("xlsx"),
       [calculated] {
         net::HandoverFile book = net::networkWorkbook(calculated->report());
         return std::pair(std::move(book.bytes), std::move(book.problem));
       }},
      {"NetworkSaveDxf", QStringLiteral("保存 DXF…"), QStringLiteral("dxf"),
       [calculated] { return std::pair(net::networkDxf(calculated->report()), std::string()); }},
      // GB18030, as CAD and survey programs on Chinese Windows read it, and
      // as kestavo-net writes it unless asked otherwise.
      {"NetworkSaveDat", QStringLiteral("保存坐标文件…"), QStringLiteral("dat"), [calculated] {
         const net::HandoverFile lines = net::networkCoordinateFile(calculated->adjustment);
         if (!lines.problem.empty()) return std::pair(std::string(), lines.problem);
         auto converted = utf8ToGb18030(lines.bytes);
         if (!converted) return std::pair(std::string(), std::string("点名无法写成 GB18030 编码，坐标文件没有保存。"));
         return std::pair(std::move(*converted), std::string());
       }}};
}

std::vector<HandOverSave> levelHandOvers(std::shared_ptr<const level::LevelReport> report, std::string plot) {
  return {
      {"LevelExportPdf", QStringLiteral("导出 PDF…"), QStringLiteral("pdf"),
       [report, plot] {
         const Sheet sheet = level::levelSheet(*report);
         std::string bytes, why;
         sheetsPdf({&sheet, 1}, {&plot, 1}, bytes, why);
         return std::pair(std::move(bytes), std::move(why));
       }},
      {"LevelSaveXlsx", QStringLiteral("保存 Excel…"), QStringLiteral("xlsx"),
       [report] {
         level::HandoverFile book = level::levelWorkbook(*report);
         return std::pair(std::move(book.bytes), std::move(book.problem));
       }},
      {"LevelSaveDxf", QStringLiteral("保存 DXF…"), QStringLiteral("dxf"), [report] {
         level::HandoverFile drawing = level::levelDrawing(*report);
         return std::pair(std::move(drawing.bytes), std::move(drawing.problem));
       }}};
}

PaintReport networkPrinting(std::shared_ptr<const net::CalculatedNetwork> calculated, std::string plot) {
  return [calculated, plot](QPagedPaintDevice& device, std::string& why) {
    const Sheet sheet = net::networkSheet(calculated->report());
    return paintSheets({&sheet, 1}, {&plot, 1}, device, why);
  };
}

PaintReport levelPrinting(std::shared_ptr<const level::LevelReport> report, std::string plot) {
  return [report, plot](QPagedPaintDevice& device, std::string& why) {
    const Sheet sheet = level::levelSheet(*report);
    return paintSheets({&sheet, 1}, {&plot, 1}, device, why);
  };
}

}  // namespace kestavo::window
