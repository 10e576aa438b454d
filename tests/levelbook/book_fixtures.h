#pragma once
// Levelling books for the tests: a published student's 四等 book, and
// books made station by station from the values a check is to meet.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "levelbook/book_file.h"
#include "levelbook/book_report.h"

namespace kestavo::levelbook::test {

// 第六组《四等水准测量手簿（双面尺法）》, a surveying class's field book
// published as "四等水准测量手薄.doc" (https://m.taodocs.com/p-96953458.html,
// uploaded 2017-12-03), stations 1 to 9 as read: 上丝, 下丝 of each staff,
// the black and red middle-hair readings, in mm as the book writes them.
// The page gives no point names; the route is entered as A, ZD1…ZD8, B.
// The back staff's constant follows from the book's own K+黑−红 column.
inline const char* const kStudentBook =
    "station,back,front,back_upper,back_lower,front_upper,front_lower,back_black,back_red,front_"
    "black,front_red,"
    "back_K\r\n"
    "1,A,ZD1,1798,2048,1592,1805,1922,6605,1697,6485,4687\r\n"
    "2,ZD1,ZD2,5597,5861,2008,2293,943,5730,2051,6738,4787\r\n"
    "3,ZD2,ZD3,540,931,2421,2872,735,5421,2648,7430,4687\r\n"
    "4,ZD3,ZD4,6551,6899,6085,6267,1933,6725,1581,6275,4787\r\n"
    "5,ZD4,ZD5,1315,1826,6218,6737,1570,6255,1685,6476,4687\r\n"
    "6,ZD5,ZD6,6318,6929,6378,7003,1435,6222,2000,6689,4787\r\n"
    "7,ZD6,ZD7,1735,2241,6163,6611,1989,6672,1602,6389,4687\r\n"
    "8,ZD7,ZD8,6161,6585,6242,6711,1587,6373,1834,6519,4787\r\n"
    "9,ZD8,B,6302,6917,5582,6005,1918,6605,1005,5795,4687\r\n";

// A double-face station made to meet given values: the staff intercepts
// (mm; the sights are a tenth of them in m), K+黑−红 of each staff (mm)
// and the lowest hair's reading on each staff (mm).
struct DoubleFaceStation {
  int backIntercept, frontIntercept;
  int backKbr = 0, frontKbr = 0;
  int lowestMm = 1000;
};

// Stations in a chain BM1 → TP1 → … → BM2, the back staff's constant
// 4687 at odd stations and 4787 at even ones, as a pair of staffs
// alternates.
inline std::string doubleFaceBook(const std::vector<DoubleFaceStation>& stations,
                                  const std::string& details = "") {
  std::string out =
      details +
      "station,back,front,back_upper,back_lower,front_upper,front_lower,back_black,back_red,"
      "front_black,front_red,back_K\n";
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const DoubleFaceStation& s = stations[i];
    const int backK = i % 2 == 0 ? 4687 : 4787, frontK = 9474 - backK;
    const int backUpper = s.lowestMm, frontUpper = s.lowestMm + 100;
    const int backBlack = backUpper + s.backIntercept / 2,
              frontBlack = frontUpper + s.frontIntercept / 2;
    const std::string back = i == 0 ? "BM1" : "TP" + std::to_string(i);
    const std::string front = i + 1 == stations.size() ? "BM2" : "TP" + std::to_string(i + 1);
    char row[200];
    std::snprintf(row, sizeof row, "%zu,%s,%s,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", i + 1, back.c_str(),
                  front.c_str(), backUpper, backUpper + s.backIntercept, frontUpper,
                  frontUpper + s.frontIntercept, backBlack, backBlack + backK - s.backKbr,
                  frontBlack, frontBlack + frontK - s.frontKbr, backK);
    out += row;
  }
  return out;
}

// A digital level's station: the sights as typed (m) and the two readings
// of each staff (m, as typed).
struct DigitalStation {
  const char *backDist, *frontDist;
  const char *back1, *back2, *front1, *front2;
};

inline std::string digitalBook(const std::vector<DigitalStation>& stations,
                               const std::string& details = "") {
  std::string out =
      details + "station,back,front,back_1,back_2,front_1,front_2,back_dist,front_dist\n";
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const DigitalStation& s = stations[i];
    const std::string back = i == 0 ? "BM1" : "TP" + std::to_string(i);
    const std::string front = i + 1 == stations.size() ? "BM2" : "TP" + std::to_string(i + 1);
    out += std::to_string(i + 1) + "," + back + "," + front + "," + s.back1 + "," + s.back2 + "," +
           s.front1 + "," + s.front2 + "," + s.backDist + "," + s.frontDist + "\n";
  }
  return out;
}

inline BookReport judged(const std::string& text, std::optional<LevelGrade> grade = std::nullopt,
                         std::optional<LevelStandard> standard = std::nullopt) {
  BookRead read = readLevelBook(text);
  if (!read.book) throw std::runtime_error(read.problem);
  BookReportBuilt built = buildBookReport(std::move(*read.book), grade, standard);
  if (!built.report) throw std::runtime_error(built.problem);
  return std::move(*built.report);
}

}  // namespace kestavo::levelbook::test
