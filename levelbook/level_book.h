#pragma once
// The levelling field book as read: one station a row, its back and fore
// points (turning points included) and its readings, kept as typed and as
// millimetres. A book of double-face staffs (上丝, 下丝 and the black and
// red middle-hair readings of each staff, the back staff's red-face
// constant K) or a digital level's (two readings of each staff and the two
// sight lengths).
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestavo::levelbook {

enum class BookKind { DoubleFace, Digital };

// The constants of a pair of double-face staffs: the red face of one reads
// 4687 mm more than its black face, the other's 4787; K后 + K前 = 9474.
inline constexpr double kStaffConstants[] = {4687, 4787};
inline constexpr double kStaffPairSum = 9474;

// A reading as typed and its value in mm.
struct Reading {
  std::string text;
  double mm = 0;
};

// The readings of a double-face station, in the book's columns' order.
enum DoubleFaceReading {
  BackUpper,
  BackLower,
  FrontUpper,
  FrontLower,
  BackBlack,
  BackRed,
  FrontBlack,
  FrontRed
};
inline constexpr std::size_t kDoubleFaceReadings = 8;
// The readings of a digital station; the two distances are in metres.
enum DigitalReading { Back1, Back2, Front1, Front2 };
inline constexpr std::size_t kDigitalReadings = 4;

inline constexpr double kMmPerM = 1000;

struct StationRow {
  std::size_t line = 0;     // the file's line, for a refusal and the report
  std::string number;       // the station's own number as typed
  std::string back, front;  // the points the staffs stood on
  std::array<Reading, kDoubleFaceReadings> readings;  // DoubleFace: all; Digital: the first four
  Reading backK;                                      // DoubleFace: the back staff's constant, mm
  Reading backDist, frontDist;  // Digital: the sight lengths typed in metres, kept in mm
};

// The book's details: `#grade=`, `#standard=`, `#instrument=`, and what the
// sections need: `#turning=` names turning points that are not TP… or ZD…,
// `#known=名,高程` a benchmark's height for the levelling file.
struct BookDetails {
  std::string grade, standard, instrument, project, observer, recorder, date;
  std::vector<std::string> turning;
  std::vector<std::pair<std::string, std::string>> known;  // name, height as typed
};

struct LevelBook {
  BookKind kind = BookKind::DoubleFace;
  std::vector<StationRow> stations;
  BookDetails details;
};

}  // namespace kestavo::levelbook
