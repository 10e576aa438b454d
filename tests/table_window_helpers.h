#pragma once
// What the table windows' tests share: a file written, a command's output
// and CSV values for the same file, a table's row by name, a cell typed
// into as a user types.
#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "network/generated_networks.h"

namespace kestavo::window::testing {

// A connecting traverse of `legs` legs with noise, as its file.
inline std::string connectingTraverse(int legs) {
  net::testing::Noise noise;
  noise.direction = 1.5;
  noise.distanceA = 2;
  noise.distanceB = 2;
  noise.seed = 5;
  return net::testing::networkFileText(net::testing::connectingTraverse(legs, noise, false).network);
}

inline QString write(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
  const QString path = dir.filePath(QString::fromUtf8(name));
  std::ofstream(path.toStdString(), std::ios::binary) << bytes;
  return path;
}

// What a command writes in `format` for the file at `path`.
inline std::string commandOutput(const char* command, const char* format, const QString& path) {
  const std::string line = std::string(command) + " --format " + format + " '" + path.toStdString() + "'";
  std::string out;
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char piece[4096];
    for (std::size_t n; (n = fread(piece, 1, sizeof piece, pipe)) > 0;) out.append(piece, n);
    pclose(pipe);
  }
  return out;
}

// The values of what a command writes as CSV for `path`, by key: the
// value between the first comma and the last, its quotes undone.
inline std::map<std::string, std::string> commandCsv(const char* command, const QString& path) {
  std::map<std::string, std::string> values;
  const std::string out = commandOutput(command, "csv", path);
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find("\r\n", start);
    if (end == std::string::npos) end = out.size();
    const std::string row = out.substr(start, end - start);
    start = end + 2;
    const auto first = row.find(','), last = row.rfind(',');
    if (first == std::string::npos || first == last) continue;
    std::string value = row.substr(first + 1, last - first - 1);
    if (value.size() >= 2 && value.front() == '"') {
      value = value.substr(1, value.size() - 2);
      for (auto at = value.find("\"\""); at != std::string::npos; at = value.find("\"\"", at + 1)) value.erase(at, 1);
    }
    values[row.substr(0, first)] = value;
  }
  return values;
}

// The table's row whose first cell is `name`.
inline int rowNamed(QTableWidget* table, const QString& name) {
  for (int r = 0; r < table->rowCount(); ++r)
    if (table->item(r, 0) && table->item(r, 0)->text() == name) return r;
  return -1;
}

// The command's value as the table shows it: to the millimetre, or to
// 0.1 mm for a height.
inline QString shownMetres(const std::string& value, int decimals = 3) {
  return QString::number(std::stod(value), 'f', decimals);
}

// Types into a cell as a user does: the first key opens its editor, the
// rest go to the editor, Enter commits it.
inline void typeInto(QTableWidget* table, int row, int column, const QString& text) {
  table->setFocus();
  table->setCurrentCell(row, column);
  QTest::keyClicks(table, text.left(1));
  QWidget* editor = QApplication::focusWidget();
  QTest::keyClicks(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
  // The item view commits an editor's text on Enter at the next turn of the event loop.
  // A cell that never takes the text fails the comparison that follows.
  const bool committed =
      QTest::qWaitFor([&] { return table->item(row, column) && table->item(row, column)->text() == text; });
  if (!committed) qWarning("cell (%d, %d) did not take its text", row, column);
}

}  // namespace kestavo::window::testing
