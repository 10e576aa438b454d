#pragma once
// The forms in which field books write an angle, turned into the packed
// DDD.MMSS text that the prompts take, and the check that a packed angle's
// minutes and seconds are below 60.
#include <optional>
#include <string>
#include <string_view>

namespace kestavo {

struct AngleText {
  std::string packed;   // the text for the cell: converted, or as typed
  std::string problem;  // empty, or why the angle cannot be taken
};

// D°M′S″ (also with ' and ", seconds optional, decimals of a second
// allowed), "D M S" and "D-M-S" become DDD.MMSS: 43°05′07.5″ gives
// "43.05075". Any other text is kept as typed. A minute or second of 60 or
// more is a problem, in these forms and in a plain packed angle alike.
AngleText fieldBookAngle(std::string_view typed);

// Why a packed angle text has a minute or second of 60 or more ("" when it
// has none, or is no plain decimal text): the digits as typed decide.
std::string minutesSecondsProblem(std::string_view packed);

}  // namespace kestavo
