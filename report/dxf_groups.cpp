#include "report/dxf_groups.h"

#include "job/text_encoding.h"

namespace kestavo {
namespace {

// A character's width against the text's height, CJK and the rest.
constexpr double kWideCharWidth = 1.0;
constexpr double kNarrowCharWidth = 0.7;
constexpr char32_t kFirstWideCharacter = 0x2E80;  // CJK radicals onwards

}  // namespace

char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = length == 1 ? c : c & (0x7F >> length);
  for (int k = 1; k < length; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
  i += length;
  return cp;
}

std::string dxfText(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t cp = nextCodePoint(utf8, i);
    if (cp >= 0x20 && cp < 0x7F && cp != '%' && cp != '\\') {
      out += static_cast<char>(cp);
      continue;
    }
    // A character of GBK (two bytes of GB18030) as its bytes.
    if (cp >= 0x80) {
      const auto gb = utf8ToGb18030(utf8.substr(start, i - start));
      if (gb && gb->size() == 2) {
        out += *gb;
        continue;
      }
    }
    auto escape = [&](unsigned unit) {
      char code[12];
      std::snprintf(code, sizeof code, "\\U+%04X", unit);
      out += code;
    };
    if (cp > 0xFFFF) {  // beyond the basic plane: as its surrogate pair
      const char32_t v = cp - 0x10000;
      escape(0xD800 + (v >> 10));
      escape(0xDC00 + (v & 0x3FF));
    } else {
      escape(static_cast<unsigned>(cp));
    }
  }
  return out;
}

double dxfTextWidth(std::string_view utf8, double height) {
  double width = 0;
  for (std::size_t i = 0; i < utf8.size();) width += (nextCodePoint(utf8, i) >= kFirstWideCharacter ? kWideCharWidth : kNarrowCharWidth);
  return width * height;
}

}  // namespace kestavo
