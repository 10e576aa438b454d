#include "job/job_file.h"

#include <vector>

#include "entry/reply_number.h"
#include "job/text_encoding.h"

namespace kestavo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNotOpened = "，没有打开。";

std::string lineText(std::size_t line) { return "第 " + std::to_string(line) + " 行"; }

// RFC 4180 records, split as they are read, each with the line it starts on.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  std::size_t line() const { return line_; }

  // A line that begins with `#`, taken whole (without its line end).
  bool comment(std::string& text) {
    if (atEnd() || text_[pos_] != '#') return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    text = std::string(text_.substr(pos_, end - pos_));
    if (text.ends_with('\r')) text.pop_back();
    pos_ = end + 1;
    ++line_;
    return true;
  }

  // The next record, or a problem with its line and column.
  bool next(std::vector<std::string>& fields, std::string& problem) {
    fields.clear();
    recordLine_ = line_;
    for (;;) {
      std::string field;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        ++pos_;
        for (;;) {
          if (pos_ >= text_.size()) {
            problem = quoting(fields.size() + 1);
            return false;
          }
          const char c = text_[pos_++];
          if (c == '"') {
            if (pos_ < text_.size() && text_[pos_] == '"') {
              field += '"';
              ++pos_;
              continue;
            }
            break;
          }
          if (c == '\n') ++line_;
          field += c;
        }
        if (pos_ < text_.size() && !isSeparator(text_[pos_])) {
          problem = quoting(fields.size() + 1);
          return false;
        }
      } else {
        while (pos_ < text_.size() && !isSeparator(text_[pos_])) {
          if (text_[pos_] == '"') {
            problem = quoting(fields.size() + 1);
            return false;
          }
          field += text_[pos_++];
        }
      }
      fields.push_back(std::move(field));
      if (pos_ >= text_.size()) return true;
      const char c = text_[pos_++];
      if (c == ',') continue;
      if (c == '\r') ++pos_;  // the \n that follows it
      ++line_;
      return true;
    }
  }

 private:
  // A field ends at a comma or a line end: \n or \r\n; a lone \r is no
  // line end and is taken as part of the value.
  bool isSeparator(char c) const {
    if (c == ',' || c == '\n') return true;
    return c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
  }

  std::string quoting(std::size_t column) const {
    return lineText(recordLine_) + "第 " + std::to_string(column) + " 列的引号不成对" +
           std::string(kNotOpened);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  std::size_t recordLine_ = 1;
};

bool allEmpty(const std::vector<std::string>& fields) {
  for (const auto& f : fields)
    if (!f.empty()) return false;
  return true;
}

JobFileRead refused(std::string problem) { return {std::nullopt, std::move(problem)}; }

}  // namespace

std::string guardedCell(const std::string& value) {
  if (value.empty()) return value;
  const char first = value.front();
  // A tab or a carriage return first is a formula's way in too, whatever
  // follows it; a plain signed number (a coordinate) stays a number.
  const bool formula = first == '\t' || first == '\r' ||
                       ((first == '=' || first == '+' || first == '-' || first == '@') &&
                        !readNumber(value).has_value());
  return formula || first == '\'' ? "'" + value : value;
}

std::string unguardedCell(std::string_view value) {
  if (value.starts_with('\'')) value.remove_prefix(1);
  return std::string(value);
}

std::string csvField(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string writeJobFile(const Job& job) {
  // The details' columns only when a figure has one: a job without them is
  // written as it always was.
  bool details = false;
  for (const auto& figure : job.figures)
    for (const auto& d : figure.details) details = details || !d.empty();
  std::string out(kByteOrderMark);
  for (const auto& info : columnSpecs()) {
    if (info.column != Column::Name) out += ',';
    out += info.key;
  }
  if (details)
    for (const auto& info : detailSpecs()) out += std::string(",") + info.key;
  out += "\r\n";
  for (const auto& figure : job.figures) {
    for (int c = 0; c < kColumnCount; ++c) {
      if (c > 0) out += ',';
      out += csvField(guardedCell(figure.values[c]));
    }
    if (details)
      for (const auto& d : figure.details) out += "," + csvField(guardedCell(d));
    out += "\r\n";
  }
  return out;
}

CsvTable readCsvTable(std::string_view bytes, std::size_t maxBytes, bool commentLines) {
  CsvTable table;
  auto refuse = [&](std::string problem) {
    table.problem = std::move(problem);
    return table;
  };
  if (bytes.size() > maxBytes)
    return refuse("文件大于 " + std::to_string(maxBytes / (1024 * 1024)) + " MiB" + std::string(kNotOpened));
  std::string text;
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
    if (!isUtf8(bytes)) return refuse("文件以 UTF-8 标记开头，内容却不是 UTF-8" + std::string(kNotOpened));
    text = bytes;
  } else if (isUtf8(bytes)) {
    text = bytes;
  } else if (auto decoded = gb18030ToUtf8(bytes)) {
    text = std::move(*decoded);
  } else {
    return refuse("文件的编码既不是 UTF-8 也不是 GB18030" + std::string(kNotOpened));
  }

  CsvReader reader(text);
  std::vector<std::string> fields;
  std::string problem;
  std::string comment;
  auto commentTaken = [&] {
    const std::size_t line = reader.line();
    if (!commentLines || !reader.comment(comment)) return false;
    table.comments.push_back({line, std::move(comment)});
    return true;
  };
  // The header: the first row that is not blank.
  while (table.header.empty() && !reader.atEnd()) {
    if (commentTaken()) continue;
    const std::size_t line = reader.line();
    if (!reader.next(fields, problem)) return refuse(problem);
    if (!allEmpty(fields)) table.header = fields, table.headerLine = line;
  }
  while (!reader.atEnd()) {
    if (commentTaken()) continue;
    const std::size_t line = reader.line();
    if (!reader.next(fields, problem)) {
      table.rowsProblem = problem;
      break;
    }
    if (allEmpty(fields)) continue;  // a blank row
    if (fields.size() != table.header.size()) {
      table.rowsProblem = lineText(line) + "有 " + std::to_string(fields.size()) + " 个值，标题行有 " +
                          std::to_string(table.header.size()) + " 列" + std::string(kNotOpened);
      break;
    }
    for (auto& f : fields) f = unguardedCell(f);
    table.rows.push_back({line, std::move(fields)});
  }
  return table;
}

int CsvTable::column(const char* key, std::string& problem) const {
  int found = -1;
  for (std::size_t k = 0; k < header.size(); ++k) {
    if (header[k] != key) continue;
    if (found >= 0 && problem.empty())
      problem = lineText(headerLine) + "（标题行）的列“" + key + "”出现了两次" + std::string(kNotOpened);
    found = static_cast<int>(k);
  }
  return found;
}

std::string CsvTable::missing(const char* key) const {
  return lineText(headerLine) + "（标题行）缺少列“" + key + "”" + std::string(kNotOpened);
}

std::string refusedAt(std::size_t line, const std::string& what) {
  return lineText(line) + what + std::string(kNotOpened);
}

JobFileRead readJobFile(std::string_view bytes, std::size_t maxBytes) {
  const CsvTable table = readCsvTable(bytes, maxBytes);
  if (!table.problem.empty()) return refused(table.problem);
  std::string twice;
  int where[kColumnCount];
  for (const auto& info : columnSpecs()) {
    where[columnIndex(info.column)] = table.column(info.key, twice);
    if (!twice.empty()) return refused(twice);
    if (where[columnIndex(info.column)] < 0) return refused(table.missing(info.key));
  }
  // The details' columns are optional, in any order.
  int detailAt[kDetailCount];
  for (const auto& info : detailSpecs()) {
    detailAt[detailIndex(info.detail)] = table.column(info.key, twice);
    if (!twice.empty()) return refused(twice);
  }
  if (!table.rowsProblem.empty()) return refused(table.rowsProblem);
  if (table.rows.size() > kMaxJobFigures)
    return refused("文件中的图形多于 " + std::to_string(kMaxJobFigures) + " 个" + std::string(kNotOpened));

  Job job;
  for (const auto& [line, fields] : table.rows) {
    Figure& figure = job.figures.emplace_back();
    for (int c = 0; c < kColumnCount; ++c) figure.values[c] = fields[where[c]];
    for (int d = 0; d < kDetailCount; ++d)
      if (detailAt[d] >= 0) figure.details[d] = fields[detailAt[d]];
  }
  return {std::move(job), ""};
}

}  // namespace kestavo
