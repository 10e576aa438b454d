#pragma once
// The local date and time as text, for status lines and reports.
#include <string>

namespace kestavo {

// Now, in the local time zone, formatted by strftime: "%H:%M:%S" gives
// "16:05:12".
std::string localTimeText(const char* format);

}  // namespace kestavo
