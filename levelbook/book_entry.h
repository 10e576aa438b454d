#pragma once
// The levelling book as the phone and the desktop enter it: the readings
// typed cell by cell in the grade's observing order (后—前—前—后 for 三等,
// 后—后—前—前 for 四等), each station's computed cells and its checks in
// view as soon as the readings they need are typed, a station over a limit
// marked at once with what to do, the book kept as its file's text, and
// the sections handed to the level network as the levelling file. The
// front ends only show what this holds and hand it what was typed.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "levelbook/book_report.h"

namespace kestavo::levelbook {

// The columns of a station as typed: the points, then the readings in the
// file's order (a digital book's readings and distances in place of the
// hairs and faces), then the back staff's constant.
enum class BookField {
  Back,
  Front,
  BackUpper,
  BackLower,
  FrontUpper,
  FrontLower,
  BackBlack,
  BackRed,
  FrontBlack,
  FrontRed,
  BackK,
  Back1,
  Back2,
  Front1,
  Front2,
  BackDist,
  FrontDist,
};
const char* fieldName(BookField field);  // "后尺上丝"

// The readings of a station in the order they are observed.
std::vector<BookField> observingOrder(LevelGrade grade, BookKind kind);
std::string observingOrderName(LevelGrade grade, BookKind kind);  // "后—后—前—前"
// The columns of the entry table, left to right as they are typed: the
// points, the back staff's constant, then the readings in observing order.
std::vector<BookField> entryColumns(LevelGrade grade, BookKind kind);

// One computed cell or check as the station's view shows it.
struct ShownCell {
  std::string label;  // "后距", "视距差 d"
  std::string text;   // "37.4", "+0.8325"
};
struct ShownCheck {
  std::string text;  // "视距差 −0.2 m 合格"
  bool over = false;
};
struct StationView {
  std::vector<ShownCell> cells;    // only those whose readings are typed
  std::vector<ShownCheck> checks;  // only those that can be judged yet
  bool complete = false;           // every reading typed and readable
  bool over = false;
  std::string advice;   // "重测本站：视距差超限", or "" when within
  std::string problem;  // a typed reading that cannot be read
};

class BookEntry {
 public:
  explicit BookEntry(BookKind kind = BookKind::DoubleFace, LevelGrade grade = LevelGrade::Fourth,
                     LevelStandard standard = LevelStandard::Gb50026);

  BookKind kind() const { return kind_; }
  LevelGrade grade() const { return grade_; }
  LevelStandard standard() const { return standard_; }
  void setGrade(LevelGrade grade) { grade_ = grade; }
  void setStandard(LevelStandard standard) { standard_ = standard; }
  // The kind is chosen before the first reading: false once there is one.
  bool setKind(BookKind kind);
  std::size_t stations() const { return typed_.size(); }
  const std::string& typed(std::size_t station, BookField field) const;

  // Types `text` into the cell; a station past the last is added, its
  // back point the previous station's fore point, its constant the other
  // staff's.
  void type(std::size_t station, BookField field, std::string text);
  // The cell of `station` after `field` in the observing order (Enter),
  // past a constant already filled in from the last station; nothing after
  // the station's last reading.
  std::optional<BookField> next(std::size_t station, BookField field) const;

  StationView view(std::size_t station) const;

  // The book as its file (UTF-8 with a byte-order mark, CRLF), to keep on
  // the device; and the book again from such a text, or why not.
  std::string keptText() const;
  std::optional<std::string> restore(const std::string& text);

  // The sections of the stations typed whole, as the levelling file that
  // the level window opens (生成水准网); the problem when there are none.
  struct LevelFile {
    std::string text;
    std::string problem;
  };
  LevelFile levelFile() const;

 private:
  std::string bookText(bool completeOnly) const;
  std::optional<BookReport> judgedBook(std::string& problem) const;

  BookKind kind_;
  LevelGrade grade_;
  LevelStandard standard_;
  std::vector<std::array<std::string, 17>> typed_;  // by station, by BookField
};

}  // namespace kestavo::levelbook
