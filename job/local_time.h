#pragma once
// The local date and time as text, for status lines and reports.
#include <string>

namespace kestavo {

// Now, in the local time zone: "16:05:12".
std::string localClockText();

// Now, in the local time zone: "2026-12-13 16:05:12".
std::string localDateTimeText();

}  // namespace kestavo
