#include "report/sheet_layout.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <optional>
#include <vector>

#include "report/plot.h"
#include "report/sheet_style.h"
#include "report/table_fit.h"
#include "standard/grade.h"

namespace kestavo {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMmPerInch = 25.4;
// Room inside a table's cell, points: across and above and below the text.
constexpr double kCellPadPt = 3;
constexpr double kCellPadVerticalPt = 1.5;
constexpr double kRulePt = 0.5;           // a table's lines
constexpr double kLineGapPt = 2;          // between paragraphs
constexpr double kSectionGapPt = 9;       // before a section's title
constexpr double kAfterTitlePt = 4;       // below a heading
constexpr double kFooterRoomPt = 18;      // kept free at a page's foot for the footer
constexpr double kFooterGapPt = 12;       // between the footer's name and its page number
// Added to a column's measured text: the PDF places each glyph to its
// device unit, and a word must not touch its cell's rule for that.
constexpr double kWordSlackPt = 0.5;
// A cell's text up to this wide is never wrapped (about six Chinese
// characters, a coordinate, 1/161577), nor a header's up to four and a half.
constexpr double kWholeCellPt = 60;
constexpr double kWholeHeaderPt = 40;
// A section shorter than this part of a page is never split (the
// sign-off, the known points): it moves whole to the next page.
constexpr double kKeepWholePart = 0.25;
QString qt(const std::string& text) { return QString::fromStdString(text); }

// Lays the sheets out page by page. Without a painter it only counts the
// pages, so that the footer can say how many there are.
class PageWriter {
 public:
  PageWriter(QPagedPaintDevice& device, QPainter* painter, int totalPages)
      : device_(device), painter_(painter), total_(totalPages),
        unit_(device.logicalDpiY() / kPointsPerInch), width_(device.width()),
        bottom_(device.height() - kFooterRoomPt * unit_) {}

  int pages() const { return page_; }
  bool ok() const { return ok_; }

  void sheet(const Sheet& sheet, const std::string& plotSvg) {
    if (page_ > 0) newPage();
    page_ = std::max(page_, 1);
    y_ = 0;
    footer_ = sheet.heading + (sheet.lines.empty() ? "" : "　" + sheet.lines[0]);
    const double titleHeight = textHeight(Style::Title, sheet.heading, width_);
    text(Style::Title, sheet.heading, QRectF(0, y_, width_, titleHeight));
    y_ += titleHeight + pt(kAfterTitlePt);
    for (const std::string& line : sheet.lines) paragraph(line);
    for (const SheetSection& s : sheet.sections) section(s, plotSvg);
  }

  // Draws the last page's footer.
  void finish() { footer(); }

 private:
  double pt(double points) const { return points * unit_; }

  double textHeight(Style style, const std::string& text, double width, int wrap = Qt::TextWordWrap) const {
    const QFontMetricsF metrics(fontFor(style), &device_);
    return metrics.boundingRect(QRectF(0, 0, width, 1e9), wrap, qt(text)).height();
  }
  // The width of a text's longest word, which wrapping cannot break: the
  // text laid out as narrow as it goes.
  double wordWidth(Style style, const std::string& text) const {
    const QFontMetricsF metrics(fontFor(style), &device_);
    return metrics.boundingRect(QRectF(0, 0, 1, 1e9), Qt::TextWordWrap, qt(text)).width();
  }
  // The width a text takes on one line (each of its lines when it has several).
  double textWidth(Style style, const std::string& text) const {
    const QFontMetricsF metrics(fontFor(style), &device_);
    double widest = 0;
    for (const QString& line : qt(text).split(QLatin1Char('\n')))
      widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
  }

  void text(Style style, const std::string& text, const QRectF& box, bool overLimit = false,
            int wrap = Qt::TextWordWrap) {
    if (!painter_) return;
    painter_->setFont(fontFor(style));
    painter_->setPen(overLimit ? kPrintOverLimitColour : QColor(Qt::black));
    painter_->drawText(box, wrap | Qt::AlignLeft | Qt::AlignTop, qt(text));
  }

  void newPage() {
    footer();
    if (painter_ && !device_.newPage()) ok_ = false;
    ++page_;
    y_ = 0;
  }

  void footer() {
    if (!painter_) return;
    const double height = textHeight(Style::Footer, "第", width_);
    const QRectF box(0, device_.height() - height, width_, height);
    painter_->setPen(QPen(kPrintRuleColour, pt(kRulePt)));
    painter_->drawLine(QPointF(0, box.top() - pt(2)), QPointF(width_, box.top() - pt(2)));
    const QString number = QStringLiteral("第 %1 页 共 %2 页").arg(page_).arg(total_);
    const QFontMetricsF metrics(fontFor(Style::Footer), &device_);
    // The sheet's name shortened where it would run into the page's number.
    const double room = width_ - metrics.horizontalAdvance(number) - pt(kFooterGapPt);
    const QString name = metrics.elidedText(qt(footer_), Qt::ElideRight, std::max(room, 0.0));
    painter_->setFont(fontFor(Style::Footer));
    painter_->drawText(box, Qt::AlignLeft | Qt::AlignTop, name);
    painter_->drawText(box, Qt::AlignRight | Qt::AlignTop, number);
  }

  // Moves to a new page unless `height` fits below, or the page is empty.
  void keep(double height) {
    if (y_ > 0 && y_ + height > bottom_) newPage();
  }

  void paragraph(const std::string& line) {
    const double height = textHeight(Style::Body, line, width_);
    keep(height);
    text(Style::Body, line, QRectF(0, y_, width_, height));
    y_ += height + pt(kLineGapPt);
  }

  // What each column needs: its longest text on one line, and at least
  // its longest word, a short text (a number, a name, a term) whole.
  std::vector<ColumnNeed> columnNeeds(const SheetTable& table) const {
    const double room = pt(2 * kCellPadPt + kRulePt) + pt(kWordSlackPt);
    auto least = [&](Style style, const std::string& text, double whole) {
      const double natural = textWidth(style, text);
      return std::max(wordWidth(style, text), natural <= whole ? natural : 0.0);
    };
    std::vector<ColumnNeed> needs(table.header.size());
    for (std::size_t c = 0; c < needs.size(); ++c) {
      ColumnNeed& need = needs[c];
      need.natural = textWidth(Style::HeaderCell, table.header[c]);
      need.least = least(Style::HeaderCell, table.header[c], pt(kWholeHeaderPt));
      for (const auto& row : table.rows)
        if (c < row.size()) {
          need.natural = std::max(need.natural, textWidth(Style::Cell, row[c]));
          need.least = std::max(need.least, least(Style::Cell, row[c], pt(kWholeCellPt)));
        }
      need.least = std::min(need.least, need.natural) + room;
      need.natural += room;
    }
    return needs;
  }

  static int wrapOf(const TablePart& part, std::size_t k) {
    return part.anywhere[k] ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
  }
  static const std::string& cellOf(const std::vector<std::string>& row, std::size_t c) {
    static const std::string none;
    return c < row.size() ? row[c] : none;
  }

  double rowHeight(const std::vector<std::string>& row, const TablePart& part, Style style) const {
    double tallest = textHeight(style, "第", width_);
    for (std::size_t k = 0; k < part.columns.size(); ++k)
      tallest = std::max(tallest, textHeight(style, cellOf(row, part.columns[k]),
                                             part.widths[k] - pt(2 * kCellPadPt), wrapOf(part, k)));
    return tallest + pt(2 * kCellPadVerticalPt);
  }

  void row(const std::vector<std::string>& cells, const TablePart& part, double height, Style style) {
    if (painter_) {
      double x = 0;
      for (std::size_t k = 0; k < part.columns.size(); ++k) {
        const QRectF box(x, y_, part.widths[k], height);
        painter_->setPen(QPen(kPrintRuleColour, pt(kRulePt)));
        painter_->setBrush(style == Style::HeaderCell ? QBrush(kPrintHeaderFill) : QBrush(Qt::NoBrush));
        painter_->drawRect(box);
        const std::string& cell = cellOf(cells, part.columns[k]);
        text(style, cell, box.adjusted(pt(kCellPadPt), pt(kCellPadVerticalPt), -pt(kCellPadPt), 0),
             cell == kOverLimit, wrapOf(part, k));
        x += part.widths[k];
      }
    }
    y_ += height;
  }

  struct Plot {
    QRectF box;  // at the page's left, its top at 0
  };
  std::optional<Plot> plot(const std::string& svg) const {
    if (svg.empty()) return std::nullopt;
    const double perMm = device_.logicalDpiX() / kMmPerInch;
    double width = width_, height = width_ * kPlotHeightUnits / kPlotWidthUnits;
    const auto w = svgMillimetres(svg, "width"), h = svgMillimetres(svg, "height");
    if (w && h) {
      width = *w * perMm;
      height = *h * perMm;
    }
    // Only a drawing wider than the page's text is made smaller.
    if (width > width_) {
      height *= width_ / width;
      width = width_;
    }
    return Plot{QRectF(0, 0, width, height)};
  }

  // A table's part with the heights of its header and rows.
  struct LaidPart {
    TablePart part;
    double header = 0;
    std::vector<double> rows;
    double firstRows() const { return header + (rows.empty() ? 0 : rows[0]); }
  };
  std::vector<LaidPart> layOutTable(const SheetTable& table) const {
    std::vector<LaidPart> laid;
    if (table.header.empty()) return laid;
    for (TablePart& part : fitTable(columnNeeds(table), width_)) {
      LaidPart p{std::move(part), 0, {}};
      p.header = rowHeight(table.header, p.part, Style::HeaderCell);
      for (const auto& r : table.rows) p.rows.push_back(rowHeight(r, p.part, Style::Cell));
      laid.push_back(std::move(p));
    }
    return laid;
  }

  // A part of a table, its header again on each new page.
  void table(const SheetTable& table, const LaidPart& p) {
    keep(p.firstRows());
    row(table.header, p.part, p.header, Style::HeaderCell);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      if (y_ + p.rows[r] > bottom_) {
        newPage();
        row(table.header, p.part, p.header, Style::HeaderCell);
      }
      row(table.rows[r], p.part, p.rows[r], Style::Cell);
    }
  }

  void section(const SheetSection& s, const std::string& plotSvg) {
    const std::vector<LaidPart> parts = layOutTable(s.table);
    const double titleHeight = textHeight(Style::Heading, s.title, width_) + pt(kAfterTitlePt);
    std::vector<double> lineHeights;
    for (const auto& line : s.lines) lineHeights.push_back(textHeight(Style::Body, line, width_) + pt(kLineGapPt));
    const auto drawing = s.plot ? plot(plotSvg) : std::nullopt;
    const double plotHeight = drawing ? drawing->box.height() + pt(kLineGapPt) : 0;
    const std::string continued = "续表：" + s.title;
    const double continuedHeight = pt(kSectionGapPt) + textHeight(Style::Body, continued, width_) + pt(kLineGapPt);

    double whole = titleHeight + plotHeight;
    for (double h : lineHeights) whole += h;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      whole += parts[k].header + (k > 0 ? continuedHeight : 0);
      for (double h : parts[k].rows) whole += h;
    }
    // What the title must not be parted from: a short section whole;
    // otherwise its lines, the drawing and the table's header with its
    // first row, or only its first line where those fill more than a page.
    double withTitle = whole;
    if (!(whole <= kKeepWholePart * bottom_)) {
      withTitle = titleHeight + plotHeight + (parts.empty() ? 0 : parts[0].firstRows());
      for (double h : lineHeights) withTitle += h;
      if (withTitle > bottom_) withTitle = titleHeight + (lineHeights.empty() ? plotHeight : lineHeights[0]);
    }
    if (y_ > 0) y_ += pt(kSectionGapPt);
    keep(withTitle);
    text(Style::Heading, s.title, QRectF(0, y_, width_, titleHeight));
    y_ += titleHeight;
    for (const auto& line : s.lines) paragraph(line);
    if (drawing) {
      keep(plotHeight);
      if (painter_) {
        QSvgRenderer renderer(QByteArray::fromStdString(plotSvg));
        renderer.render(painter_, drawing->box.translated(0, y_));
      }
      y_ += plotHeight;
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (k > 0) {
        // The next columns of the same rows, named as the section's.
        keep(continuedHeight + parts[k].firstRows());
        if (y_ > 0) y_ += pt(kSectionGapPt);
        paragraph(continued);
      }
      table(s.table, parts[k]);
    }
  }

  QPagedPaintDevice& device_;
  QPainter* painter_;
  int total_;
  double unit_;    // device units per point
  double width_;   // the text's width on the page, device units
  double bottom_;  // where the text ends, above the footer
  double y_ = 0;
  int page_ = 0;
  bool ok_ = true;
  std::string footer_;
};

}  // namespace

int layOutSheets(std::span<const Sheet> sheets, std::span<const std::string> plotSvgs,
                 QPagedPaintDevice& device, QPainter* painter, int totalPages, bool& ok) {
  static const std::string none;
  PageWriter pages(device, painter, totalPages);
  for (std::size_t i = 0; i < sheets.size(); ++i) pages.sheet(sheets[i], i < plotSvgs.size() ? plotSvgs[i] : none);
  pages.finish();
  ok = ok && pages.ok();
  return pages.pages();
}

}  // namespace kestavo
