#pragma once
// A file's full-width twin, as a Chinese keyboard in full-width mode types
// it: every ASCII digit, Latin letter, comma, full stop, plus and minus of
// its lines (not of its `#` lines) written as its full-width form U+FF0B
// to U+FF5A, encoded here byte by byte.
#include <cctype>
#include <string>

namespace kestavo::testing {

inline std::string fullWidthTwin(const std::string& text) {
  std::string out;
  bool comment = false, lineStart = true;
  for (const char c : text) {
    if (lineStart) comment = c == '#';
    lineStart = c == '\n';
    const auto u = static_cast<unsigned char>(c);
    if (comment || !(std::isalnum(u) || c == ',' || c == '.' || c == '+' || c == '-')) {
      out += c;
      continue;
    }
    const unsigned cp = u + 0xFEE0u;  // U+FF0B … U+FF5A
    out += static_cast<char>(0xEF);
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace kestavo::testing
